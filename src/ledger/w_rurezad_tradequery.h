#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace rt {
class DataWindow;
}

// The trade query: every recorded trade, filtered by stock code or name and by
// direction, with the commission and stamp tax of each line and their sums.
// It only reads.
class w_rurezad_tradequery : public QWidget
{
    Q_OBJECT

public:
    explicit w_rurezad_tradequery(QWidget *parent = nullptr);

    QComboBox *ddlb_tradedirection;
    QLabel *st_tradedirection;
    QRadioButton *rb_stockname;
    QRadioButton *rb_stockcode;
    QPushButton *cb_query;
    QLineEdit *sle_codename;
    QGroupBox *gb_1;
    rt::DataWindow *dw_tradequery;
    QPushButton *cb_save;

    void onOpen();
    void cb_query_clicked();
    void cb_save_clicked();

protected:
    bool focusNextPrevChild(bool next) override;
};
