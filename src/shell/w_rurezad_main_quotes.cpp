// The main window's share of the quotes: the quote function, the history
// append, and the look-up panel with the history list in the left column.
#include "platform/grid/DataWindow.h"
#include "platform/sys/InternetService.h"
#include "platform/ui/Globals.h"
#include "platform/ui/Window.h"
#include "quotes/QuoteLookup.h"
#include "quotes/QuoteSites.h"
#include "quotes/w_rurezad_analyse.h"
#include "shell/BasicDataPage.h"
#include "shell/w_rurezad_main.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

using namespace Qt::Literals::StringLiterals;

void w_rurezad_main::connectLookupPanel()
{
    // Enter in the edit runs the look-up itself; the button is no default button
    cb_findstock->setAutoDefault(false);
    cb_findstock->setDefault(false);
    connect(cb_findstock, &QPushButton::clicked, this, &w_rurezad_main::cb_findstock_clicked);
    connect(sle_stock, &QLineEdit::returnPressed, this, &w_rurezad_main::sle_stock_keyenter);
    connect(dw_stockrecord, &rt::DataWindow::clicked, this,
            [this](int, int, long row, const rt::GridObject &) { dw_stockrecord_clicked(row); });
    connect(
        dw_stockrecord, &rt::DataWindow::doubleclicked, this,
        [this](int, int, long row, const rt::GridObject &) { dw_stockrecord_doubleclicked(row); });
}

void w_rurezad_main::uf_display_webpage(const QString &strstockcode)
{
    const BasicDataPage *p = tabpage_5;
    // each button is tested on its own, in this order; exactly one is selected
    const std::pair<const QRadioButton *, QuoteSite> sites[] = {
        {p->rb_sina, QuoteSite::Sina},           {p->rb_yahoo, QuoteSite::Yahoo},
        {p->rb_eastmoney, QuoteSite::EastMoney}, {p->rb_jrj, QuoteSite::Jrj},
        {p->rb_hexun, QuoteSite::Hexun},         {p->rb_163, QuoteSite::NetEase},
        {p->rb_sohu, QuoteSite::Sohu},           {p->rb_cnfol, QuoteSite::Cnfol}};
    QString strurl;
    for (const auto &[button, site] : sites)
        if (button->isChecked())
            strurl = quoteAddress(site, strstockcode);
    if (p->rb_capflow->isChecked()) {
        openAnalysisWindow(strstockcode);
        return;
    }
    if (rt::InternetService *internet = rt::GetContextService(u"internet"_s))
        internet->HyperlinkToURL(strurl);
}

void w_rurezad_main::openAnalysisWindow(const QString &strstockcode)
{
    // the analysis-service window: opened with the code as its parameter and
    // without a parent window
    rt::OpenWithParm<w_rurezad_analyse>(strstockcode, nullptr);
}

void w_rurezad_main::uf_append_history(const QString &stockcode, const QString &stockname)
{
    insertHistoryRow(*dz::sqlca, stockcode, stockname);
    // the list is bound to the same connection for the run: the pending row shows
    // on top at once
    dw_stockrecord->Retrieve();
}

void w_rurezad_main::cb_findstock_clicked()
{
    lookUpQuote(*dz::sqlca, *this, sle_stock->text(), rb_code->isChecked(), LookupTrigger::Button);
}

void w_rurezad_main::sle_stock_keyenter()
{
    lookUpQuote(*dz::sqlca, *this, sle_stock->text(), rb_code->isChecked(), LookupTrigger::Enter);
}

void w_rurezad_main::dw_stockrecord_clicked(long row)
{
    if (row <= 0)
        return;
    dw_stockrecord->SelectRow(0, false);
    dw_stockrecord->SelectRow(row, true);
}

void w_rurezad_main::dw_stockrecord_doubleclicked(long row)
{
    if (row <= 0)
        return;
    dw_stockrecord->SelectRow(0, false);
    dw_stockrecord->SelectRow(row, true);
    uf_display_webpage(dw_stockrecord->GetItemString(row, u"StockCode"_s));
}
