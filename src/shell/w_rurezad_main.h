#pragma once

#include "platform/ui/MainFunctions.h"

#include <QMainWindow>

class QButtonGroup;
class QDate;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QRadioButton;
class QTabWidget;
class AnalysisPage;
class BasicDataPage;
class JournalPage;
class RulesPage;
class TradePage;
class u_timebar_98;
namespace rt {
class DataWindow;
class WebBrowser;
} // namespace rt
class m_rurezad_main;

// The main window: the hub of the system. Its client area holds, left, the
// calendar above the quote look-up panel and the history list; in the middle the
// group box with the working day framing the tab control; right, the news browser.
class w_rurezad_main : public QMainWindow, public dz::MainFunctions
{
    Q_OBJECT

public:
    explicit w_rurezad_main(QWidget *parent = nullptr);
    ~w_rurezad_main() override;

    void onOpen();
    // Extends the calendar's click: its selected date, or none, becomes the working day.
    void dw_timebar_clicked(int xpos, int ypos, int row, const QString &dwoName,
                            const QString &dwoType);

    // resize(sizetype, newwidth, newheight) in layout units of the client area
    void ue_resize(int sizetype, int newwidth, int newheight);
    void tab_1_selectionchanged(int oldindex, int newindex);
    void cb_close_clicked();
    void SetMicroHelp(const QString &text);
    QString productHint() const { return m_productHint; }

    // the quote function and the history append, for every page that shows a quote
    void uf_display_webpage(const QString &strstockcode) override;
    void uf_append_history(const QString &stockcode, const QString &stockname) override;
    // the quote look-up panel and the history list
    void cb_findstock_clicked();
    void sle_stock_keyenter();
    void dw_stockrecord_clicked(long row);
    void dw_stockrecord_doubleclicked(long row);

    m_rurezad_main *menu;
    QWidget *client;

    // direct controls, in creation order
    QMdiArea *mdi_1;
    rt::WebBrowser *ole_1;
    QLabel *st_34;
    QTabWidget *tab_1;
    QLabel *st_frame;
    QLabel *st_queryrecord;
    QRadioButton *rb_name;
    QRadioButton *rb_code;
    QLabel *st_2;
    QPushButton *cb_findstock;
    QLineEdit *sle_stock;
    rt::DataWindow *dw_stockrecord;
    QLabel *st_stockselect;
    QGroupBox *gb_2;
    QGroupBox *gb_1;
    u_timebar_98 *dw_timebar;
    QLabel *p_qzlogo;
    QPushButton *cb_close;

    // pages of tab_1
    JournalPage *tabpage_1;
    TradePage *tabpage_2;
    AnalysisPage *tabpage_3;
    RulesPage *tabpage_4;
    BasicDataPage *tabpage_5;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The pages of the working day, in the order of the start: caption, journal,
    // (at the start only, the look-up history,) trades, rules.
    void loadWorkingDay(const QDate &day, bool atStart);
    void createControls();
    void createPages();
    void connectLookupPanel();
    void openAnalysisWindow(const QString &strstockcode);
    QButtonGroup *m_lookupBy;
    int m_previousTab = 1;
    QString m_productHint; // read once: the resize handler writes it on every resize
};
