/*
 * Builds the definitions of the two history grids through one helper, so that both share the same
 * query, columns and update rule. They differ only in their name and in the width of the name
 * column, 567 against 558. Each is built on the first call and kept for the rest of the run, so
 * the returned reference stays valid.
 */
#include "quotes/HistoryGridDefinitions.h"

using namespace Qt::Literals::StringLiterals;
using rt::ColumnType;
using rt::EditKind;

namespace {

// Both lists read the whole history, newest first, and can write deletions only.
rt::GridDefinition historyList(const QString &name, int nameWidth)
{
    // The id is read but not shown. As the update key it ties a deletion to one row, even where
    // the same stock stands in the history several times.
    return {
        .name = name,
        .select = u"SELECT stockcode, stockname, id FROM RURezadRecord ORDER BY id DESC"_s,
        .columns = {{u"stockcode"_s, ColumnType::Char, 10},
                    {u"stockname"_s, ColumnType::Char, 50},
                    {u"id"_s, ColumnType::Long}},
        // both columns lie outside the tab order: no cell can be edited
        .shown = {{.name = u"stockcode"_s,
                   .header = u"代码"_s,
                   .headerObject = u"stockcode_t"_s,
                   .x = 9,
                   .width = 329,
                   .edit = {.kind = EditKind::None}},
                  {.name = u"stockname"_s,
                   .header = u"名称"_s,
                   .headerObject = u"stockname_t"_s,
                   .x = 347,
                   .width = nameWidth,
                   .edit = {.kind = EditKind::None}}},
        .update = {.table = u"RURezadRecord"_s, .key = u"id"_s, .identityKey = true},
    };
}

} // namespace

const rt::GridDefinition &dw_stockrecord()
{
    static const rt::GridDefinition d = historyList(u"dw_stockrecord"_s, 567);
    return d;
}

const rt::GridDefinition &dw_stockrecord_handle()
{
    static const rt::GridDefinition d = historyList(u"dw_stockrecord_handle"_s, 558);
    return d;
}
