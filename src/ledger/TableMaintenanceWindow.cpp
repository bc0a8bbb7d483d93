/*
 * Lays out a window of three buttons and a grid from a Layout and a grid definition, and lets the
 * user edit a whole table in it. The constructor leaves the grid unbound; onOpen must run
 * afterwards to give it the connection and fill it. Inserting and deleting change the grid's rows,
 * and save writes them to the table and commits. A derived window supplies the layout and may
 * preset new rows through fillNewRow.
 */
#include "ledger/TableMaintenanceWindow.h"

#include "platform/db/Transaction.h"
#include "platform/grid/DataWindow.h"
#include "platform/grid/GridSave.h"
#include "platform/grid/GridView.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Units.h"
#include "platform/ui/Window.h"

#include <QHeaderView>
#include <QIcon>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

TableMaintenanceWindow::TableMaintenanceWindow(const Layout &layout,
                                               const rt::GridDefinition &definition,
                                               QWidget *parent)
    : QWidget(parent, rt::WindowWithoutMaximizeBox)
{
    setObjectName(layout.name);
    setWindowTitle(layout.title);
    setWindowIcon(QIcon(rt::resolvePath(u"RURezad.ico"_s)));
    rt::centreOnScreen(this, layout.width, layout.height);
    // Fixes the size the window has at this point, so it has to follow centreOnScreen, which is
    // given the layout's width and height.
    if (!layout.resizable)
        setFixedSize(size());

    const QFont captions = rt::makeFont(u"宋体"_s, 10, true);
    m_save = rt::makeControl<QPushButton>(this, layout.saveName, u"保存"_s, captions, layout.save);
    m_delete =
        rt::makeControl<QPushButton>(this, u"cb_deletebuy"_s, u"删除"_s, captions, layout.remove);
    m_insert =
        rt::makeControl<QPushButton>(this, u"cb_insertbuy"_s, u"新增"_s, captions, layout.insert);
    m_grid = new rt::DataWindow(definition, this);
    m_grid->setObjectName(definition.name);
    m_grid->setScrollBars(false, true);
    m_grid->setFont(rt::makeFont(u"宋体"_s, layout.cellPoints));
    m_grid->view()->horizontalHeader()->setFont(rt::makeFont(u"宋体"_s, layout.headerPoints));
    rt::setUnitGeometry(m_grid, layout.grid.x(), layout.grid.y(), layout.grid.width(),
                        layout.grid.height());
    m_close = rt::makeControl<QPushButton>(this, u"cb_close"_s, u"Close"_s, font(), layout.close);
    // earlier controls lie on top: the grid hides the Close button
    rt::stackInCreationOrder({m_save, m_delete, m_insert, m_grid, m_close});
    // Esc presses this button even though the grid covers it, which leads to cb_close_clicked.
    rt::setCancelButton(m_close);
    rt::setTabOrders(this,
                     {{m_save, 40}, {m_delete, 30}, {m_insert, 20}, {m_grid, 10}, {m_close, 50}});

    connect(m_insert, &QPushButton::clicked, this, &TableMaintenanceWindow::insertRow);
    connect(m_delete, &QPushButton::clicked, this, &TableMaintenanceWindow::deleteRow);
    connect(m_save, &QPushButton::clicked, this, &TableMaintenanceWindow::save);
    connect(m_close, &QPushButton::clicked, this, &TableMaintenanceWindow::cb_close_clicked);
}

void TableMaintenanceWindow::onOpen()
{
    // The grid needs its connection before it can retrieve, so the order of these two calls
    // matters.
    m_grid->SetTransObject(dz::sqlca);
    m_grid->Retrieve();
}

void TableMaintenanceWindow::insertRow()
{
    // a cell that refuses its text keeps it, for the user to mend
    if (m_grid->AcceptText() != 1)
        return;
    m_grid->SetFocus();
    // Row 0 means append, so the row count read next is also the number of the new row.
    m_grid->InsertRow(0);
    const long introwcount = m_grid->RowCount();
    m_grid->ScrollToRow(introwcount);
    // Called last, when the row exists and can take values.
    fillNewRow(introwcount);
}

void TableMaintenanceWindow::deleteRow()
{
    // The result is not tested, unlike in insertRow: text that a cell refuses does not stop the
    // deletion.
    m_grid->AcceptText();
    // An empty grid has no current row to delete.
    if (m_grid->RowCount() == 0)
        return;
    const long introw = m_grid->GetRow();
    m_grid->DeleteRow(introw);
    m_grid->SetFocus();
}

void TableMaintenanceWindow::save()
{
    // The message follows the result of the write and the commit together.
    rt::MessageBox(u"提示"_s,
                   rt::saveAndCommit(*m_grid, dz::sqlca) ? u"---保存成功！"_s : u"---保存失败！"_s);
}

void TableMaintenanceWindow::cb_close_clicked()
{
    // Esc here ends the run, as in the main window
    if (dz::w_rurezad_main)
        dz::w_rurezad_main->close();
}

bool TableMaintenanceWindow::focusNextPrevChild(bool next)
{
    // The window's own tab chain goes first; Qt's default order is used when the chain does not
    // move the focus.
    return rt::focusNextInChain(this, next) || QWidget::focusNextPrevChild(next);
}
