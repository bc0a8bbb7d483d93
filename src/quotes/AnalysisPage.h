#pragma once

#include <QWidget>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace rt {
class DataWindow;
}

// Page 3 of the main window's tab control, "智能分析": the analysis look-up, which
// finds a stock by code or name, records it in the look-up history and opens the
// analysis service for it, and the pie of bought against sold money. The profit
// calculator builds its controls onto this page too.
class AnalysisPage : public QWidget
{
    Q_OBJECT

public:
    explicit AnalysisPage(QWidget *parent = nullptr);

    // cb_analyse clicked, and Enter in sle_stockcode
    void uf_analyse();

    QGroupBox *gb_5;
    QRadioButton *rb_stockcode;
    QRadioButton *rb_stockname;
    QLineEdit *sle_stockcode;
    QPushButton *cb_analyse;
    QLabel *st_3;
    QLabel *st_8;
    QLabel *st_9;
    rt::DataWindow *dw_stocktrade_report_picture;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QButtonGroup *m_lookupBy;
};
