/*
 * Describes two editable grids as data: the query that fills them, the type of each column, the
 * look of each cell and the way edits go back to the table. A definition is built on the first
 * call of its function and then handed out by reference for the rest of the run. Columns, cells
 * and writable fields are tied together by name, so renaming one means renaming it in each list.
 */
#include "ledger/MaintenanceGridDefinitions.h"

using namespace Qt::Literals::StringLiterals;
using rt::ColumnType;
using rt::EditKind;

namespace {

// Inserts leave the key to the database and read its number back, so that a row
// saved in this opening of the window can still be changed or deleted.
rt::UpdateSettings wholeTable(const QString &table, const QStringList &writable)
{
    // Both grids select id without showing it, because it is the key by which a changed or deleted
    // row is found in the table.
    return {.table = table,
            .key = u"id"_s,
            .writable = writable,
            .identityKey = true,
            .readBackKey = true};
}

} // namespace

// These are the rows ChargeRates reads. The drop-down values for class and direction must stay the
// exact texts bound there, or a look-up finds no row and answers 0. The newest date is sought over
// both directions of a class: if buying and selling are dated the 1st and buying alone gets a row
// for the 10th, selling gives 0 from the 11th on, so both directions need a row at each new date.
const rt::GridDefinition &dw_stockrate()
{
    // Cells are placed by hand with a gap of 9 or 10 units: class ends at 9 + 352 = 361 and rate
    // starts at 370. Widening one means moving those to its right.
    static const rt::GridDefinition d{
        .name = u"dw_stockrate"_s,
        .select = u"SELECT id, class, rate, usetime, direction FROM RURezadRate"_s,
        .columns = {{u"id"_s, ColumnType::Long},
                    {u"class"_s, ColumnType::Char, 10},
                    {u"rate"_s, ColumnType::Real},
                    {u"usetime"_s, ColumnType::DateTime},
                    {u"direction"_s, ColumnType::Char, 10}},
        .shown = {{.name = u"class"_s,
                   .header = u"类型"_s,
                   .headerObject = u"class_t"_s,
                   .x = 9,
                   .width = 352,
                   .edit = {.kind = EditKind::DropDown,
                            .codeTable = {{u"手续费"_s, u"手续费"_s}, {u"印花税"_s, u"印花税"_s}}},
                   .tab = 10},
                  {.name = u"rate"_s,
                   .header = u"费率"_s,
                   .headerObject = u"rate_t"_s,
                   .x = 370,
                   .width = 256,
                   .format = u"[general]"_s,
                   .edit = {.kind = EditKind::Number},
                   .tab = 20},
                  {.name = u"usetime"_s,
                   .header = u"生效时间"_s,
                   .headerObject = u"usetime_t"_s,
                   .x = 635,
                   .width = 475,
                   .format = u"[shortdate] [time]"_s,
                   .edit = {.kind = EditKind::Mask, .mask = u"YYYY/MM/DD"_s},
                   .tab = 30},
                  {.name = u"direction"_s,
                   .header = u"收取方向"_s,
                   .headerObject = u"direction_t"_s,
                   .x = 1120,
                   .width = 352,
                   .edit = {.kind = EditKind::DropDown,
                            .codeTable = {{u"买进"_s, u"买进"_s},
                                          {u"卖出"_s, u"卖出"_s},
                                          {QString(), QString()}}},
                   .tab = 40}},
        .bands = {.header = 88, .detail = 84, .cell = 76},
        .update = wholeTable(u"RURezadRate"_s,
                             {u"id"_s, u"class"_s, u"rate"_s, u"usetime"_s, u"direction"_s}),
    };
    return d;
}

// The edit limits of 10 and 50 repeat the Char lengths of the columns and have to change with
// them.
const rt::GridDefinition &dw_stock()
{
    static const rt::GridDefinition d{
        .name = u"dw_stock"_s,
        .select = u"SELECT id, stockcode, stockname FROM RURezad"_s,
        .columns = {{u"id"_s, ColumnType::Long},
                    {u"stockcode"_s, ColumnType::Char, 10},
                    {u"stockname"_s, ColumnType::Char, 50}},
        .shown = {{.name = u"stockcode"_s,
                   .header = u"代码"_s,
                   .headerObject = u"stockcode_t"_s,
                   .x = 9,
                   .width = 311,
                   .edit = {.kind = EditKind::Text, .limit = 10},
                   .tab = 10},
                  {.name = u"stockname"_s,
                   .header = u"名称"_s,
                   .headerObject = u"stockname_t"_s,
                   .x = 329,
                   .width = 599,
                   .edit = {.kind = EditKind::Text, .limit = 50},
                   .tab = 20}},
        .bands = {.header = 80, .detail = 88, .cell = 80},
        .update = wholeTable(u"RURezad"_s, {u"id"_s, u"stockcode"_s, u"stockname"_s}),
    };
    return d;
}
