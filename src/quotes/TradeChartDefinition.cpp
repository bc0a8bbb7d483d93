/*
 * Defines the trade pie as data: a grouped SELECT, its two result columns and a pie presentation
 * that refers to those columns by name.
 */
#include "quotes/TradeChartDefinition.h"

#include "platform/grid/GridFormat.h"

using namespace Qt::Literals::StringLiterals;
using rt::ColumnType;

const rt::GridDefinition &dw_stocktrade_report_picture()
{
    // Built once, on the first call, so the returned reference stays valid for the rest of the
    // run. A column name must agree in the SELECT, the column list and the pie. Trades of 100 at
    // 10.5 and 200 at 11 in one direction give one row with 3250.
    static const rt::GridDefinition d{
        .name = u"dw_stocktrade_report_picture"_s,
        .select = u"SELECT direction, SUM(tradecount * tradeprice) AS expr1001 "
                  u"FROM RURezadTrade GROUP BY direction"_s,
        .columns = {{u"direction"_s, ColumnType::Char, 10}, {u"expr1001"_s, ColumnType::Number}},
        // the chart's own title size
        .fonts = {.title = {u"Tahoma"_s, 0, true}},
        .pie =
            rt::PiePresentation{
                .name = u"gr_1"_s,
                .category = u"direction"_s,
                .value = u"expr1001"_s,
                .title = u"交易资金分布图"_s,
                // several series show their names; the one series its shares
                .label =
                    [](const rt::PieSlice &s) {
                        return s.seriesCount > 1 ? s.series
                                                 : rt::GridFormat::number(
                                                       rt::GridNumber(s.percentOfSeries), u"0.00%");
                    },
            },
    };
    return d;
}
