/*
 * Runs a page with two grids, the buys and the sells of one day, through one set of handlers. Each
 * grid with its buttons, direction, rate look-ups and messages is described by a Half, and wire
 * connects its signals to handlers that receive that Half. bind has to give the grids their
 * connection before retrieveDay fills them. Lines are then added, edited and deleted in a grid and
 * reach the table when that half is saved. Typing a stock code looks up its name, and a double
 * click shows the quote.
 */
#include "ledger/TradePage.h"

#include "ledger/ChargeRates.h"
#include "ledger/TradeGridDefinitions.h"
#include "ledger/w_rurezad_tradequery.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataWindow.h"
#include "platform/grid/GridSave.h"
#include "platform/sys/Convert.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MainFunctions.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Units.h"
#include "platform/ui/Window.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

using RateLookUp = rt::Decimal (*)(rt::Transaction &, const QDate &);

// What tells the buy half from the sell half.
struct TradePage::Half
{
    rt::DataWindow *grid;
    QPushButton *insert;
    QPushButton *remove;
    QPushButton *save;
    // The opposite half, whose open cell has to be accepted when a button of this half is pressed.
    // It is null until both halves exist.
    TradePage::Half *other;
    // Both the retrieval argument and the value written into new lines, so a saved line comes back
    // in the grid it was entered in.
    QString direction;
    // Plain functions of ChargeRates, each already fixed to one charge and direction, so
    // insertLine need not know which half it serves.
    RateLookUp commission;
    RateLookUp stampTax;
    // The texts saveLines shows after a successful and a failed save.
    QString saved;
    QString failed;
};

namespace {

rt::DataWindow *grid(QWidget *page, const rt::GridDefinition &definition, int x, int y, int width,
                     int height)
{
    auto *dw = new rt::DataWindow(definition, page);
    dw->setObjectName(definition.name);
    dw->setScrollBars(true, true);
    rt::setUnitGeometry(dw, x, y, width, height);
    return dw;
}

} // namespace

TradePage::TradePage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"tabpage_2"_s);
    const QFont song = rt::makeFont(u"宋体"_s, 10);
    const QFont label = rt::makeFont(u"黑体"_s, 10, false, true);

    cb_salesave = rt::makeControl<QPushButton>(this, u"cb_salesave"_s, u"保存"_s, song,
                                               {1280, 1192, 343, 88});
    st_36 = rt::makeControl<QLabel>(this, u"st_36"_s, u"（双击记录可显示即时行情）"_s, song,
                                    {1646, 1208, 786, 60});
    cb_tradequery = rt::makeControl<QPushButton>(this, u"cb_tradequery"_s, u"交易记录查询"_s, song,
                                                 {1979, 12, 457, 84});
    // The leading :: is needed: inside the class, the plain name means the grid member and hides
    // the function that returns its definition.
    dw_stocksale = grid(this, ::dw_stocksale(), 5, 1292, 2473, 1092);
    cb_deletesale = rt::makeControl<QPushButton>(this, u"cb_deletesale"_s, u"删除"_s, song,
                                                 {713, 1192, 297, 88});
    cb_insertsale = rt::makeControl<QPushButton>(this, u"cb_insertsale"_s, u"新增"_s, song,
                                                 {407, 1192, 297, 88});
    cb_deletebuy =
        rt::makeControl<QPushButton>(this, u"cb_deletebuy"_s, u"删除"_s, song, {713, 12, 297, 84});
    cb_insertbuy =
        rt::makeControl<QPushButton>(this, u"cb_insertbuy"_s, u"新增"_s, song, {407, 12, 297, 84});
    st_5 = rt::makeControl<QLabel>(this, u"st_5"_s, u"卖出记录："_s, label, {5, 1212, 416, 64});
    cb_buysave =
        rt::makeControl<QPushButton>(this, u"cb_buysave"_s, u"保存"_s, song, {1280, 12, 343, 84});
    dw_stockbuy = grid(this, ::dw_stockbuy(), 5, 104, 2473, 1056);
    st_4 = rt::makeControl<QLabel>(this, u"st_4"_s, u"买入记录："_s, label, {9, 20, 434, 72});
    rt::stackInCreationOrder({cb_salesave, st_36, cb_tradequery, dw_stocksale, cb_deletesale,
                              cb_insertsale, cb_deletebuy, cb_insertbuy, st_5, cb_buysave,
                              dw_stockbuy, st_4});
    // Tab reads the page as it is laid out: the buy half's row of buttons and its
    // grid, then the sell half's
    rt::setTabOrders(this, {{cb_salesave, 80},
                            {cb_tradequery, 40},
                            {dw_stocksale, 90},
                            {cb_deletesale, 70},
                            {cb_insertsale, 60},
                            {cb_deletebuy, 20},
                            {cb_insertbuy, 10},
                            {cb_buysave, 30},
                            {dw_stockbuy, 50}});

    // The values follow the order of the fields in Half. The link to the other half is left null
    // because the sell half does not exist yet.
    m_buy.reset(new Half{dw_stockbuy, cb_insertbuy, cb_deletebuy, cb_buysave, nullptr, u"买进"_s,
                         ChargeRates::commissionForBuying, ChargeRates::stampTaxForBuying,
                         u"---买入记录保存成功！"_s, u"---买入记录保存失败！"_s});
    m_sell.reset(new Half{dw_stocksale, cb_insertsale, cb_deletesale, cb_salesave, nullptr,
                          u"卖出"_s, ChargeRates::commissionForSelling,
                          ChargeRates::stampTaxForSelling, u"---卖出记录保存成功！"_s,
                          u"---卖出记录保存失败！"_s});
    // The links are set before wire, since the handlers connected there use them.
    m_buy->other = m_sell.get();
    m_sell->other = m_buy.get();
    wire(*m_buy);
    wire(*m_sell);
    connect(cb_tradequery, &QPushButton::clicked, this, &TradePage::cb_tradequery_clicked);
}

TradePage::~TradePage()
{
    // the grids outlive the halves while the page tears its children down: an
    // editor closing then must not reach a handler
    dw_stockbuy->disconnect(this);
    // The halves are members and are destroyed right after this body, while the grids are children
    // and are deleted later by the QWidget base. Cutting the connections here keeps the handlers
    // from using a Half that is gone.
    dw_stocksale->disconnect(this);
}

void TradePage::wire(Half &h)
{
    // The lambdas hold the Half by reference, so it must stay at the same address as long as the
    // connections exist. The halves live on the heap and are not replaced after the constructor.
    connect(h.insert, &QPushButton::clicked, this, [this, &h] { insertLine(h); });
    connect(h.remove, &QPushButton::clicked, this, [this, &h] { deleteLine(h); });
    connect(h.save, &QPushButton::clicked, this, [this, &h] { saveLines(h); });
    connect(h.grid, &rt::DataWindow::ue_keyenter, this, [this, &h] { keyEnter(h); });
    connect(h.grid, &rt::DataWindow::itemchanged, this,
            [this, &h](long row, const rt::GridObject &dwo, const QString &data) {
                nameLookUp(h, row, dwo.name, data);
            });
    // The position of the double click is not needed; the row alone decides which stock is shown.
    connect(h.grid, &rt::DataWindow::doubleclicked, this,
            [this, &h](int, int, long row, const rt::GridObject &) { showQuote(h, row); });
}

void TradePage::bind(rt::Transaction &sqlca)
{
    dw_stockbuy->SetTransObject(&sqlca);
    dw_stocksale->SetTransObject(&sqlca);
}

void TradePage::retrieveDay(const QDate &day)
{
    // The arguments go in the order the grid definitions expect: day, then direction.
    dw_stockbuy->Retrieve({day, m_buy->direction});
    dw_stocksale->Retrieve({day, m_sell->direction});
}

void TradePage::acceptTyping(const Half &h)
{
    // a click on a button takes the focus from the grid, which hands over its text
    h.other->grid->AcceptText();
}

void TradePage::insertLine(Half &h)
{
    // The other grid is settled first and its result ignored; a refusal in this half's own grid,
    // tested next, stops the insert.
    acceptTyping(h);
    if (h.grid->AcceptText() != 1)
        return; // the cell keeps what it refused, for the user to mend
    // Read once, so the rates and the stored trade day belong to the same date.
    const QDate datradetime = dz::daworkdateglobal;
    // a line without a day would be listed under no day and lost to the user
    if (datradetime.isNull()) {
        rt::MessageBox(u"提示"_s, u"---查询或设置数据时请先选择日期!"_s);
        return;
    }
    // Both rates stay 0 when there is no connection or no rate applies; the line is still inserted
    // and shows them.
    rt::Decimal defeerate = 0;
    rt::Decimal detaxrate = 0;
    if (dz::sqlca) {
        // The rates are those in force before the trade day: for a trade on 10 May, a rate dated
        // 10 May is not used yet, while one dated 9 May is. They are copied into the line, so it
        // carries its own rates from then on.
        defeerate = h.commission(*dz::sqlca, datradetime);
        detaxrate = h.stampTax(*dz::sqlca, datradetime);
    }
    h.grid->SetFocus();
    // Row 0 appends, which makes the row count below the number of the new line.
    h.grid->InsertRow(0);
    const long introwcount = h.grid->RowCount();
    h.grid->ScrollToRow(introwcount);
    // The time is midnight, so the column holds the bare day.
    h.grid->SetItem(introwcount, u"TradeTime"_s, QDateTime(datradetime, QTime(0, 0)));
    h.grid->SetItem(introwcount, u"Direction"_s, h.direction);
    h.grid->SetItem(introwcount, u"FeeRate"_s, rt::decimalToString(defeerate));
    h.grid->SetItem(introwcount, u"TaxRate"_s, rt::decimalToString(detaxrate));
}

void TradePage::deleteLine(Half &h)
{
    acceptTyping(h);
    // The result is ignored, so a cell that refuses its text does not prevent the deletion.
    h.grid->AcceptText();
    // With no lines there is no current row for the call below.
    if (h.grid->RowCount() == 0)
        return;
    h.grid->DeleteRow(h.grid->GetRow());
    h.grid->SetFocus();
}

void TradePage::saveLines(Half &h)
{
    acceptTyping(h);
    // Just this half's grid is handed over; unsaved lines in the other grid wait for its own save
    // button.
    rt::MessageBox(u"提示"_s, rt::saveAndCommit(*h.grid, dz::sqlca) ? h.saved : h.failed);
}

int TradePage::keyEnter(Half &h)
{
    // Enter moves on like Tab; the grid itself does nothing with it
    h.grid->sendKey(Qt::Key_Tab);
    return 1;
}

void TradePage::nameLookUp(Half &h, long row, const QString &column, const QString &data)
{
    // The comparison is case sensitive: the signal has to deliver the column name in lower case,
    // though the SetItem and GetItemString calls here write names in mixed case.
    if (column != u"stockcode"_s)
        return;
    // Stays empty when the code is not found, so the SetItem below clears the name and no name of
    // an earlier code remains beside the new one.
    QString strstockname;
    QVariantList into;
    // a code kept twice gives the name entered first
    if (dz::sqlca &&
        dz::sqlca->selectInto(u"SELECT StockName FROM RURezad WHERE StockCode = ? ORDER BY id"_s,
                              {data}, into) == 0)
        strstockname = into.value(0).toString();
    h.grid->SetItem(row, u"StockName"_s, strstockname);
}

void TradePage::showQuote(Half &h, long row)
{
    // Rows count from 1; a double click outside the lines arrives with a row of 0 or less.
    if (row <= 0)
        return;
    const QString strstockcode = h.grid->GetItemString(row, u"StockCode"_s);
    // Trimming serves this test alone; the code is passed on as the grid holds it.
    if (rt::Trim(strstockcode).isEmpty())
        return;
    dz::MainFunctions *main = dz::mainFunctions();
    // The web page is requested before the database look-up, so it does not depend on the code
    // being listed in RURezad.
    if (main)
        main->uf_display_webpage(strstockcode);

    // The history entry falls back on the grid's code and an empty name. When RURezad has the
    // code, its own spelling and name replace them.
    QString strcode = strstockcode;
    QString strname;
    QVariantList into;
    if (dz::sqlca &&
        dz::sqlca->selectInto(
            u"SELECT StockCode, StockName FROM RURezad WHERE StockCode = ? ORDER BY id"_s,
            {strstockcode}, into) == 0) {
        strcode = into.value(0).toString();
        strname = into.value(1).toString();
    }
    if (main)
        main->uf_append_history(strcode, strname);
}

void TradePage::cb_tradequery_clicked()
{
    // the trade query window, opened with the main window as its parent
    rt::Open<w_rurezad_tradequery>(dz::w_rurezad_main);
}
