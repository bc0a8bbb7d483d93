/*
 * Builds two grid definitions over real tables, each joining a SELECT, the types of its columns,
 * the visible layout and the rules for writing back. Entries in the column list stand in the same
 * order as in the SELECT. Both definitions fetch the key id without showing it and leave it out of
 * the writable columns, because the database numbers it. stocks() makes a new definition on each
 * call so that a test can choose whether keys are read back; trades() hands out one shared
 * constant.
 */
#pragma once

#include "platform/grid/GridDefinition.h"
#include "platform/grid/GridRow.h"

#include <QString>

// Small definitions over the delivered tables, for the engine's own tests.
namespace fixtures {

using namespace Qt::Literals::StringLiterals;

// RURezad: id numbered by the database; read back or not.
inline rt::GridDefinition stocks(bool readBack)
{
    // Designated initialisers have to follow the order in which the members are declared, so
    // entries cannot be moved about freely. The edit limits of 10 and 50 repeat the lengths of the
    // Char columns and should change with them. With readBackKey false the database still numbers
    // a new row, but the grid does not learn the number, so a later change to that row has no key
    // to address it by and its save fails.
    return {
        .name = u"dw_test_stock"_s,
        .select = u"SELECT id, stockcode, stockname FROM RURezad ORDER BY id"_s,
        .columns = {{u"id"_s, rt::ColumnType::Long},
                    {u"stockcode"_s, rt::ColumnType::Char, 10},
                    {u"stockname"_s, rt::ColumnType::Char, 50}},
        .shown = {{.name = u"stockcode"_s,
                   .header = u"code"_s,
                   .headerObject = u"stockcode_t"_s,
                   .x = 9,
                   .width = 311,
                   .edit = {.kind = rt::EditKind::Text, .limit = 10},
                   .tab = 10},
                  {.name = u"stockname"_s,
                   .header = u"name"_s,
                   .headerObject = u"stockname_t"_s,
                   .x = 329,
                   .width = 599,
                   .edit = {.kind = rt::EditKind::Text, .limit = 50},
                   .tab = 20}},
        .update = {.table = u"RURezad"_s,
                   .key = u"id"_s,
                   .writable = {u"stockcode"_s, u"stockname"_s},
                   .identityKey = true,
                   .readBackKey = readBack},
    };
}

// RURezadTrade by day: every edit style, a computed column outside the tab
// order placed between editable ones, and a sum.
inline const rt::GridDefinition &trades()
{
    // Tab numbers deliberately disagree with the layout: price (20) comes before count (30)
    // although it is drawn to its right. The fee has no edit style and no tab number. feerate is
    // selected and writable but not shown, since the fee needs it. The argument name "day" must
    // match :day in the SELECT, where the test for equality finds only rows stored with exactly
    // that time.
    static const rt::GridDefinition d{
        .name = u"dw_test_trade"_s,
        .select = u"SELECT id, stockcode, tradecount, tradeprice, feerate, tradetime, direction "
                  "FROM RURezadTrade WHERE tradetime = :day ORDER BY id"_s,
        .arguments = {{u"day"_s, rt::ColumnType::Date}},
        .columns = {{u"id"_s, rt::ColumnType::Long},
                    {u"stockcode"_s, rt::ColumnType::Char, 10},
                    {u"tradecount"_s, rt::ColumnType::Long},
                    {u"tradeprice"_s, rt::ColumnType::Real},
                    {u"feerate"_s, rt::ColumnType::Real},
                    {u"tradetime"_s, rt::ColumnType::DateTime},
                    {u"direction"_s, rt::ColumnType::Char, 10}},
        .shown = {{.name = u"stockcode"_s,
                   .header = u"code"_s,
                   .headerObject = u"stockcode_t"_s,
                   .x = 9,
                   .width = 300,
                   .edit = {.kind = rt::EditKind::Text, .limit = 6},
                   .tab = 10},
                  {.name = u"fee"_s,
                   .header = u"fee"_s,
                   .headerObject = u"fee_t"_s,
                   .x = 320,
                   .width = 300,
                   .format = u"#,##0.00"_s,
                   .edit = {.kind = rt::EditKind::None}},
                  {.name = u"tradecount"_s,
                   .header = u"count"_s,
                   .headerObject = u"tradecount_t"_s,
                   .x = 630,
                   .width = 300,
                   .edit = {.kind = rt::EditKind::WholeNumber},
                   .tab = 30},
                  {.name = u"tradeprice"_s,
                   .header = u"price"_s,
                   .headerObject = u"tradeprice_t"_s,
                   .x = 940,
                   .width = 300,
                   .edit = {.kind = rt::EditKind::Number},
                   .tab = 20},
                  {.name = u"tradetime"_s,
                   .header = u"day"_s,
                   .headerObject = u"tradetime_t"_s,
                   .x = 1250,
                   .width = 400,
                   .format = u"[shortdate] [time]"_s,
                   .edit = {.kind = rt::EditKind::Mask, .mask = u"yyyy/mm/dd"_s},
                   .tab = 40},
                  {.name = u"direction"_s,
                   .header = u"direction"_s,
                   .headerObject = u"direction_t"_s,
                   .x = 1660,
                   .width = 300,
                   .edit = {.kind = rt::EditKind::DropDown,
                            .codeTable = {{u"buy"_s, u"B"_s}, {u"sell"_s, u"S"_s}, {u""_s, u""_s}}},
                   .tab = 50}},
        .computed = {{u"fee"_s,
                      [](const rt::GridRow &r) {
                          // The fee is worked out from the row and is not a selected column. A
                          // count of 1000 at 10 with a rate of 0.003 gives 30; a row without a
                          // price has an empty fee. The summary's fee_sum refers to it by name, so
                          // the two names must stay equal.
                          return r[u"tradecount"] * r[u"tradeprice"] * r[u"feerate"];
                      }}},
        .summary =
            {{.name = u"total_t"_s, .text = u"total"_s, .x = 9, .y = 8, .width = 300, .height = 60},
             {.name = u"fee_sum"_s,
              .sumOf = u"fee"_s,
              .x = 320,
              .y = 8,
              .width = 300,
              .height = 60,
              .format = u"#####0.00"_s}},
        .bands = {.header = 80, .detail = 88, .summary = 80},
        .update = {.table = u"RURezadTrade"_s,
                   .key = u"id"_s,
                   .writable = {u"stockcode"_s, u"tradecount"_s, u"tradeprice"_s, u"feerate"_s,
                                u"tradetime"_s, u"direction"_s},
                   .identityKey = true,
                   .readBackKey = true},
    };
    // The static object is built on the first call and lives until the program ends, so the
    // reference may be kept by a store for as long as it likes.
    return d;
}

} // namespace fixtures
