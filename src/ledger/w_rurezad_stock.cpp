/*
 * Sets up the stock maintenance window from a fixed layout and a grid definition; the behaviour
 * comes from the base class.
 */
#include "ledger/w_rurezad_stock.h"

#include "ledger/MaintenanceGridDefinitions.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// saveName matches the member cb_1, which points to the save button.
const TableMaintenanceWindow::Layout kLayout{
    .name = u"w_rurezad_stock"_s,
    .title = u"股票权证资料维护"_s,
    .width = 1522,
    .height = 1380,
    .resizable = true, // the controls keep their places
    .saveName = u"cb_1"_s,
    .save = {1111, 416, 297, 92},
    .remove = {1111, 224, 297, 92},
    .insert = {1111, 64, 297, 92},
    .grid = {9, 12, 1033, 1252},
    .close = {283, 604, 457, 132},
    .headerPoints = 11,
    .cellPoints = 11,
};

} // namespace

// These members are second names for the base's controls, not further widgets.
w_rurezad_stock::w_rurezad_stock(QWidget *parent)
    : TableMaintenanceWindow(kLayout, ::dw_stock(), parent)
    , cb_1(m_save)
    , cb_deletebuy(m_delete)
    , cb_insertbuy(m_insert)
    , dw_stock(m_grid)
    , cb_close(m_close)
{
}
