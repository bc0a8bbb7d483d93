/*
 * Builds the buy grid and the sell grid over the same table, RURezadTrade, from one common
 * description. Each public function fills a Variant with its titles, places and formats, and
 * tradeGrid turns that into a definition, built once and then shared by reference. Charges, cost
 * and income are not stored: row functions derive them from count, price and the two rates kept
 * with the trade, and the summary band adds up the derived columns. The day and direction passed
 * to the query decide which trades appear.
 */
#include "ledger/TradeGridDefinitions.h"

#include "platform/grid/GridRow.h"

using namespace Qt::Literals::StringLiterals;
using rt::ColumnType;
using rt::EditKind;
using rt::GridNumber;
using rt::GridRow;

namespace {

// What tells the buy grid from the sell grid.
struct Variant
{
    QString name;
    QString countTitle;
    QString priceTitle;
    QString timeTitle;
    // Heads compute_4, which holds the cost in one grid and the income in the other.
    QString lastTitle;
    // Chooses between cost and income as the formula of compute_4, and leaves the note about
    // profit out of the buy grid.
    bool buying;
    // Used for the two charge columns of the rows; the totals below them have a fixed format of
    // their own.
    QString chargeFormat;
    QString lastFormat;
    // Places and widths from the trade time rightwards differ between the grids; the cells to its
    // left are common to both and stand in tradeGrid.
    int timeX;
    int compute1X;
    int compute1Width;
    int compute4Width;
    int memoX;
    int headerBand;
    int summaryBand;
    int cellHeight;
    int totalsY;
    // The title starts at 1522 and is right-aligned, so this width makes it end where the time
    // cell ends: 1522 + 389 = 1527 + 384 = 1911 in the buy grid.
    int totalsTitleWidth;
};

// Value of the trade before charges, the base for cost and income. The names in brackets must
// match the column names in tradeGrid.
GridNumber amount(const GridRow &r)
{
    return r[u"tradecount"] * r[u"tradeprice"];
}

GridNumber commission(const GridRow &r)
{
    // Uses the rate stored with the trade, so a later change in the rate table leaves this figure
    // as it was. For 1000 at 10 with 0.003 it is 30.
    return r[u"tradecount"] * r[u"tradeprice"] * r[u"feerate"];
}

GridNumber stampTax(const GridRow &r)
{
    return r[u"tradecount"] * r[u"taxrate"] * r[u"tradeprice"];
}

GridNumber cost(const GridRow &r)
{
    const GridNumber a = amount(r);
    // Both charges are worked out again from the stored columns instead of calling commission and
    // stampTax, so a change to either rule has to be made here and in income too. Bought 1000 at
    // 10 with rates 0.003 and 0: 10000 + 30 + 0 = 10030.
    return a + a * r[u"feerate"] + a * r[u"taxrate"];
}

GridNumber income(const GridRow &r)
{
    const GridNumber a = amount(r);
    // Charges lower what a sale brings in, where they raise what a purchase costs. Sold 1000 at 11
    // with rates 0.003 and 0.001: 11000 - 33 - 11 = 10956. Less the cost of 10030 from the
    // purchase above, the profit is 926.
    return a - a * r[u"feerate"] - a * r[u"taxrate"];
}

rt::GridDefinition tradeGrid(const Variant &v)
{
    const QString general = u"[general]"_s;
    // These can be the same for both grids because compute_1 ends at 2322 in each: 1920 + 402 when
    // buying, 1915 + 407 when selling. A change to either pair has to keep that sum.
    const int compute2X = 2331;
    const int compute2Width = 434;
    const int compute4X = 2775;
    // Each total names the derived column it sums and takes that column's x and width, so it
    // stands right below it. The numbers in the names do not run in parallel: compute_3 sums
    // compute_1, compute_6 sums compute_2 and compute_5 sums compute_4.
    std::vector<rt::SummaryItem> totals{
        {.name = u"t_4"_s,
         .text = u"总计:"_s,
         .x = 1522,
         .y = v.totalsY,
         .width = v.totalsTitleWidth,
         .height = 72,
         .alignment = Qt::AlignRight},
        {.name = u"compute_3"_s,
         .sumOf = u"compute_1"_s,
         .x = v.compute1X,
         .y = v.totalsY,
         .width = v.compute1Width,
         .height = 72,
         .format = u"#####0.00"_s},
        {.name = u"compute_6"_s,
         .sumOf = u"compute_2"_s,
         .x = compute2X,
         .y = v.totalsY,
         .width = compute2Width,
         .height = 72,
         .format = u"#####0.00"_s},
        {.name = u"compute_5"_s,
         .sumOf = u"compute_4"_s,
         .x = compute4X,
         .y = v.totalsY,
         .width = v.compute4Width,
         .height = 72,
         .format = u"#####0.00"_s},
    };
    // Tells the user that the income total is not yet profit, since the purchase cost is still to
    // come off. It takes the place and width of the sell grid's memo column, 3259 and 1381.
    if (!v.buying)
        totals.push_back({.name = u"t_6"_s,
                          .text = u"收益减去买进成本才是利润"_s,
                          .x = 3259,
                          .y = 76,
                          .width = 1381,
                          .height = 60,
                          .alignment = Qt::AlignLeft});

    // The query compares tradetime for equality, not as a range, so a trade is found only if its
    // stored time equals the value bound for the day. id, direction, feerate and taxrate are
    // selected though not shown: id is the key for updates, direction is written back, and the
    // rates feed the formulas. The compute columns exist only in the grid, so they take no input,
    // have no tab position and are missing from the writable list.
    return {
        .name = v.name,
        .select = u"SELECT id, stockcode, stockname, tradecount, memo, direction, tradetime, "
                  "feerate, taxrate, tradeprice FROM RURezadTrade "
                  "WHERE tradetime = :daTradeTime AND direction = :strDirection"_s,
        .arguments = {{u"daTradeTime"_s, ColumnType::Date}, {u"strDirection"_s, ColumnType::Char}},
        .columns = {{u"id"_s, ColumnType::Long},
                    {u"stockcode"_s, ColumnType::Char, 10},
                    {u"stockname"_s, ColumnType::Char, 50},
                    {u"tradecount"_s, ColumnType::Long},
                    {u"memo"_s, ColumnType::Char, 255},
                    {u"direction"_s, ColumnType::Char, 10},
                    {u"tradetime"_s, ColumnType::DateTime},
                    {u"feerate"_s, ColumnType::Real},
                    {u"taxrate"_s, ColumnType::Real},
                    {u"tradeprice"_s, ColumnType::Real}},
        .shown =
            {
                {.name = u"stockcode"_s,
                 .header = u"股票代码"_s,
                 .headerObject = u"stockcode_t"_s,
                 .x = 9,
                 .width = 329,
                 .format = general,
                 .edit = {.kind = EditKind::Text, .limit = 10},
                 .tab = 10},
                {.name = u"stockname"_s,
                 .header = u"名称"_s,
                 .headerObject = u"stockname_t"_s,
                 .x = 347,
                 .width = 439,
                 .format = general,
                 .edit = {.kind = EditKind::Text, .limit = 50},
                 .tab = 20},
                {.name = u"tradecount"_s,
                 .header = v.countTitle,
                 .headerObject = u"tradecount_t"_s,
                 .x = 795,
                 .width = 402,
                 .format = general,
                 .edit = {.kind = EditKind::WholeNumber},
                 .tab = 30},
                {.name = u"tradeprice"_s,
                 .header = v.priceTitle,
                 .headerObject = u"tradeprice_t"_s,
                 .x = 1207,
                 .width = 306,
                 .format = general,
                 .edit = {.kind = EditKind::Number},
                 .tab = 40},
                {.name = u"tradetime"_s,
                 .header = v.timeTitle,
                 .headerObject = u"t_1"_s,
                 .x = v.timeX,
                 .width = 384,
                 .format = u"[shortdate] [time]"_s,
                 .edit = {.kind = EditKind::Mask, .mask = u"yyyy/mm/dd"_s},
                 .tab = 50},
                {.name = u"compute_1"_s,
                 .header = u"手续费"_s,
                 .headerObject = u"t_2"_s,
                 .x = v.compute1X,
                 .width = v.compute1Width,
                 .format = v.chargeFormat,
                 .edit = {.kind = EditKind::None}},
                {.name = u"compute_2"_s,
                 .header = u"印花税"_s,
                 .headerObject = u"t_3"_s,
                 .x = compute2X,
                 .width = compute2Width,
                 .format = v.chargeFormat,
                 .edit = {.kind = EditKind::None}},
                {.name = u"compute_4"_s,
                 .header = v.lastTitle,
                 .headerObject = u"t_5"_s,
                 .x = compute4X,
                 .width = v.compute4Width,
                 .format = v.lastFormat,
                 .edit = {.kind = EditKind::None}},
                {.name = u"memo"_s,
                 .header = u"备注"_s,
                 .headerObject = u"memo_t"_s,
                 .x = v.memoX,
                 .width = 1381,
                 .alignment = Qt::AlignLeft,
                 .format = general,
                 .edit = {.kind = EditKind::Text, .limit = 255},
                 .tab = 60},
            },
        .computed = {{u"compute_1"_s, commission},
                     {u"compute_2"_s, stampTax},
                     {u"compute_4"_s,
                      v.buying ? rt::RowExpression(cost) : rt::RowExpression(income)}},
        .summary = QList<rt::SummaryItem>(totals.begin(), totals.end()),
        .bands = {.header = v.headerBand,
                  .detail = 92,
                  .summary = v.summaryBand,
                  .cell = v.cellHeight},
        .update = {.table = u"RURezadTrade"_s,
                   .key = u"id"_s,
                   .writable = {u"stockcode"_s, u"stockname"_s, u"tradecount"_s, u"memo"_s,
                                u"direction"_s, u"tradetime"_s, u"feerate"_s, u"taxrate"_s,
                                u"tradeprice"_s},
                   .identityKey = true,
                   .readBackKey = true},
    };
}

} // namespace

// Nothing in the definition limits it to purchases: the Variant sets titles, layout and the cost
// formula, and the direction argument given at retrieval picks the rows.
const rt::GridDefinition &dw_stockbuy()
{
    // The places depend on one another, with gaps of 9 units: the time cell ends at 1527 + 384 =
    // 1911 and compute_1 starts at 1920; compute_4 ends at 2775 + 571 = 3346 and the memo starts
    // at 3355.
    static const rt::GridDefinition d = tradeGrid({
        .name = u"dw_stockbuy"_s,
        .countTitle = u"买进数量"_s,
        .priceTitle = u"买入价"_s,
        .timeTitle = u"买进时间"_s,
        .lastTitle = u"成本"_s,
        .buying = true,
        .chargeFormat = u"#,##0.00"_s,
        .lastFormat = u"######0.00"_s,
        .timeX = 1527,
        .compute1X = 1920,
        .compute1Width = 402,
        .compute4Width = 571,
        .memoX = 3355,
        .headerBand = 84,
        .summaryBand = 120,
        .cellHeight = 80,
        .totalsY = 52,
        .totalsTitleWidth = 389,
    });
    return d;
}

// Reads the same table through the same query as the buy grid, but shows income as its last figure
// and carries the extra note in the summary band.
const rt::GridDefinition &dw_stocksale()
{
    // The narrower compute_4 pulls the memo to the left: 2775 + 475 = 3250, and with the gap of 9
    // it starts at 3259. The note in the summary band has that number written out in tradeGrid, so
    // moving the memo means changing it there as well.
    static const rt::GridDefinition d = tradeGrid({
        .name = u"dw_stocksale"_s,
        .countTitle = u"卖出数量"_s,
        .priceTitle = u"卖出价"_s,
        .timeTitle = u"卖出时间"_s,
        .lastTitle = u"收益"_s,
        .buying = false,
        .chargeFormat = u"#####0.00"_s,
        .lastFormat = u"#####0.00"_s,
        .timeX = 1522,
        .compute1X = 1915,
        .compute1Width = 407,
        .compute4Width = 475,
        .memoX = 3259,
        .headerBand = 80,
        .summaryBand = 140,
        .cellHeight = 84,
        .totalsY = 72,
        .totalsTitleWidth = 384,
    });
    return d;
}
