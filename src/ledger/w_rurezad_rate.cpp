/*
 * Sets up the rate maintenance window by handing a fixed layout and a grid definition to its base
 * class, and dates new rows.
 */
#include "ledger/w_rurezad_rate.h"

#include "ledger/MaintenanceGridDefinitions.h"
#include "platform/grid/DataWindow.h"
#include "platform/sys/Clock.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const TableMaintenanceWindow::Layout kLayout{
    .name = u"w_rurezad_rate"_s,
    .title = u"费率设置"_s,
    .width = 1966,
    .height = 1348,
    .resizable = false,
    .saveName = u"cb_save"_s,
    .save = {1641, 412, 297, 92},
    .remove = {1641, 220, 297, 92},
    .insert = {1641, 60, 297, 92},
    .grid = {14, 12, 1577, 1244},
    .close = {608, 768, 457, 132},
    .headerPoints = 11,
    .cellPoints = 10,
};

} // namespace

// The base is constructed first, so its control pointers can be copied into this window's own
// names.
w_rurezad_rate::w_rurezad_rate(QWidget *parent)
    : TableMaintenanceWindow(kLayout, ::dw_stockrate(), parent)
    , cb_save(m_save)
    , cb_deletebuy(m_delete)
    , cb_insertbuy(m_insert)
    , dw_stockrate(m_grid)
    , cb_close(m_close)
{
}

void w_rurezad_rate::fillNewRow(long row)
{
    // a new rate starts today
    const QDate datradetime = rt::Clock::today();
    // Takes the clock's date at midnight, not the working day that the trade page uses.
    dw_stockrate->SetItem(row, u"UseTime"_s, QDateTime(datradetime, QTime(0, 0)));
}
