/*
 * Describes a list of trades with two computed charges per line and their totals below. The select
 * fetches the raw fields, the two functions turn each row into its charges, and the summary adds
 * those up. The pieces find each other by name: compute_1 and compute_2 must be spelled alike in
 * the shown columns, the computed list and the sums.
 */
#include "ledger/TradeQueryDefinition.h"

#include "platform/grid/GridRow.h"

using namespace Qt::Literals::StringLiterals;
using rt::ColumnType;
using rt::GridNumber;
using rt::GridRow;

namespace {

// The rate counts as a fraction, not a percentage: 1000 shares at 12.50 with a rate of 0.003 give
// 37.50. The function rounds nothing itself; the two decimals come from the column's format.
GridNumber commission(const GridRow &r)
{
    return r[u"tradecount"] * r[u"tradeprice"] * r[u"feerate"];
}

GridNumber stampTax(const GridRow &r)
{
    return r[u"tradecount"] * r[u"tradeprice"] * r[u"taxrate"];
}

// Every column made here has no editor, so the cells can't be typed in.
rt::ShownColumn listColumn(const QString &name, const QString &header, const QString &object, int x,
                           int width, const QString &format = u"[general]"_s)
{
    return {.name = name,
            .header = header,
            .headerObject = object,
            .x = x,
            .width = width,
            .format = format,
            .edit = {.kind = rt::EditKind::None}};
}

// Takes the same x and width as the column it totals, so that the sum stands under it. From y 52 a
// height of 64 ends at 116, inside the summary band of 120.
rt::SummaryItem sumItem(const QString &name, const QString &of, int x, int width)
{
    return {.name = name,
            .sumOf = of,
            .x = x,
            .y = 52,
            .width = width,
            .height = 64,
            .format = u"#,##0.00"_s};
}

} // namespace

const rt::GridDefinition &dw_stocktrade_report_list()
{
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference. The select must stay free of WHERE and ORDER BY, because the query window appends
    // both to it. feerate and taxrate are fetched though not shown, since the charges need them.
    static const rt::GridDefinition d{
        .name = u"dw_stocktrade_report_list"_s,
        .select = u"SELECT stockcode, stockname, tradecount, tradeprice, tradetime, direction, "
                  "feerate, taxrate FROM RURezadTrade"_s,
        .columns = {{u"stockcode"_s, ColumnType::Char, 10},
                    {u"stockname"_s, ColumnType::Char, 50},
                    {u"tradecount"_s, ColumnType::Long},
                    {u"tradeprice"_s, ColumnType::Real},
                    {u"tradetime"_s, ColumnType::DateTime},
                    {u"direction"_s, ColumnType::Char, 10},
                    {u"feerate"_s, ColumnType::Real},
                    {u"taxrate"_s, ColumnType::Real}},
        .shown = {listColumn(u"direction"_s, u"交易方向"_s, u"direction_t"_s, 9, 334),
                  listColumn(u"stockcode"_s, u"股票代码"_s, u"stockcode_t"_s, 352, 352),
                  listColumn(u"stockname"_s, u"名称"_s, u"stockname_t"_s, 713, 379),
                  listColumn(u"tradecount"_s, u"数量"_s, u"tradecount_t"_s, 1102, 329),
                  listColumn(u"tradeprice"_s, u"价格"_s, u"tradeprice_t"_s, 1440, 238),
                  listColumn(u"tradetime"_s, u"交易时间"_s, u"tradetime_t"_s, 1687, 325,
                             u"[shortdate] [time]"_s),
                  listColumn(u"compute_1"_s, u"手续费"_s, u"t_1"_s, 2021, 347, u"#,##0.00"_s),
                  listColumn(u"compute_2"_s, u"印花税"_s, u"t_2"_s, 2377, 338, u"#,##0.00"_s)},
        .computed = {{u"compute_1"_s, commission}, {u"compute_2"_s, stampTax}},
        .summary = {{.name = u"t_3"_s,
                     .text = u"费率成本:"_s,
                     .x = 1687,
                     .y = 56,
                     .width = 325,
                     .height = 68,
                     .alignment = Qt::AlignRight},
                    sumItem(u"compute_3"_s, u"compute_1"_s, 2021, 347),
                    sumItem(u"compute_4"_s, u"compute_2"_s, 2377, 338)},
        .bands = {.header = 80, .detail = 96, .summary = 120, .cell = 88},
        .fonts = {.header = {u"宋体"_s, 11}, .cell = {u"Tahoma"_s, 10}},
        // newest day first, as the query asks the database for
        .sort = {{u"tradetime"_s, true}},
    };
    return d;
}
