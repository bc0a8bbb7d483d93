/*
 * Shows the look-up history in a grid and lets the user delete from it. Single deletions stay in
 * the grid until cb_save_clicked writes and commits them, while cb_clear_clicked deletes all rows
 * in the database directly, guarded by a savepoint. Both work on the shared dz::sqlca, which may
 * also carry uncommitted history rows, and then reload the main window's list through
 * retrieveMainList. onOpen must run after construction to connect the grid and fill it.
 */
#include "quotes/w_rurezad_findrecord_handle.h"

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
#include "quotes/HistoryGridDefinitions.h"

#include <QHeaderView>
#include <QIcon>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// The three visible buttons share a column at x 1088 and one size, so only y differs.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption, int y)
{
    return rt::makeControl<QPushButton>(parent, name, caption, rt::makeFont(u"宋体"_s, 10, true),
                                        {1088, y, 297, 92});
}

// The history list of the main window follows every change made here.
void retrieveMainList()
{
    if (!dz::w_rurezad_main)
        return;
    // The list is found by its object name, so renaming that control would end the refresh without
    // any error.
    if (auto *list = dz::w_rurezad_main->findChild<rt::DataWindow *>(u"dw_stockrecord"_s))
        list->Retrieve();
}

} // namespace

w_rurezad_findrecord_handle::w_rurezad_findrecord_handle(QWidget *parent)
    : QWidget(parent, rt::WindowWithoutMaximizeBox)
{
    setObjectName(u"w_rurezad_findrecord_handle"_s);
    setWindowTitle(u"行情查询记录维护"_s);
    setWindowIcon(QIcon(rt::resolvePath(u"RURezad.ico"_s)));
    rt::centreOnScreen(this, 1454, 1316);
    // Takes over the size set by centreOnScreen, hence the order of these two lines.
    setFixedSize(size());

    cb_clear = button(this, u"cb_clear"_s, u"清空"_s, 628);
    cb_save = button(this, u"cb_save"_s, u"保存"_s, 316);
    cb_deletebuy = button(this, u"cb_deletebuy"_s, u"删除"_s, 140);

    // The :: picks the definition function; the member of the same name hides it here.
    dw_stockrecord_handle = new rt::DataWindow(::dw_stockrecord_handle(), this);
    dw_stockrecord_handle->setObjectName(u"dw_stockrecord_handle"_s);
    dw_stockrecord_handle->setScrollBars(false, true);
    dw_stockrecord_handle->setFont(rt::makeFont(u"Tahoma"_s, 9));
    dw_stockrecord_handle->view()->horizontalHeader()->setFont(rt::makeFont(u"宋体"_s, 11));
    rt::setUnitGeometry(dw_stockrecord_handle, 14, 8, 1010, 1220);

    // The button spans x 334 to 791 and y 768 to 900, wholly inside the grid's 14 to 1024 and 8 to
    // 1228. It exists for Esc, which presses it as the cancel button.
    cb_close = rt::makeControl<QPushButton>(this, u"cb_close"_s, u"Close"_s,
                                            rt::makeFont(u"Tahoma"_s, 12), {334, 768, 457, 132});
    rt::setCancelButton(cb_close);

    // earlier controls lie on top: the grid covers the hidden Close button
    rt::stackInCreationOrder({cb_clear, cb_save, cb_deletebuy, dw_stockrecord_handle, cb_close});
    // Tab goes from the grid (10) to delete (30), then clear and save, both 40 and so in creation
    // order, then Close (50).
    rt::setTabOrders(this, {{cb_clear, 40},
                            {cb_save, 40},
                            {cb_deletebuy, 30},
                            {dw_stockrecord_handle, 10},
                            {cb_close, 50}});

    connect(cb_clear, &QPushButton::clicked, this, &w_rurezad_findrecord_handle::cb_clear_clicked);
    connect(cb_save, &QPushButton::clicked, this, &w_rurezad_findrecord_handle::cb_save_clicked);
    connect(cb_deletebuy, &QPushButton::clicked, this,
            &w_rurezad_findrecord_handle::cb_deletebuy_clicked);
    connect(cb_close, &QPushButton::clicked, this, &w_rurezad_findrecord_handle::cb_close_clicked);
}

void w_rurezad_findrecord_handle::onOpen()
{
    // The grid needs its transaction before it can retrieve.
    dw_stockrecord_handle->SetTransObject(dz::sqlca);
    dw_stockrecord_handle->Retrieve();
}

void w_rurezad_findrecord_handle::cb_deletebuy_clicked()
{
    // An empty grid has no current row to delete.
    if (dw_stockrecord_handle->RowCount() == 0)
        return;
    // Removes the row from the grid only; the table keeps it until the save.
    dw_stockrecord_handle->DeleteRow(dw_stockrecord_handle->GetRow());
    dw_stockrecord_handle->SetFocus();
}

void w_rurezad_findrecord_handle::cb_save_clicked()
{
    // The main list is reloaded only after a successful commit, since before that its rows have
    // not changed.
    if (rt::saveAndCommit(*dw_stockrecord_handle, dz::sqlca)) {
        rt::MessageBox(u"提示"_s, u"---保存成功！"_s);
        retrieveMainList();
    } else {
        // the deleted rows stay deleted in the grid, so the next save tries again
        rt::MessageBox(u"提示"_s, u"---保存失败！"_s);
    }
}

void w_rurezad_findrecord_handle::cb_clear_clicked()
{
    // Result 1 is OK; any other answer leaves the table and the grid as they are.
    if (rt::MessageBox(u"警告"_s, u"---将从数据库里直接清空所有的行情查询记录,要清空吗!"_s,
                       rt::Icon::Exclamation, rt::Buttons::OKCancel, 2) != 1)
        return;
    // The clear undoes only its own work when it fails: history rows appended
    // meanwhile and not yet committed stay pending. A clear whose commit failed
    // is undone at once, or a later commit would make it durable.
    rt::Transaction &sqlca = *dz::sqlca;
    static const QString point = u"dz_clear"_s;
    // Remembers whether the savepoint was really set, because only then can the work be undone
    // back to it.
    const bool own = sqlca.savepoint(point) == 0;
    // Three ways lead on from here. Delete and commit succeed: nothing is undone. The delete
    // succeeds but the commit fails: the first branch undoes it. The delete fails: the commit is
    // skipped and the second branch returns to the savepoint, if there is one.
    if (sqlca.execute(u"DELETE FROM RURezadRecord"_s) == 0 && sqlca.commit() != 0) {
        // The full rollback is the last resort, as it also drops the pending history rows that the
        // savepoint would have kept.
        if (!own || sqlca.rollbackTo(point) != 0)
            sqlca.rollback();
    } else if (own && sqlca.SQLCode != 0) {
        sqlca.rollbackTo(point);
    }
    // Reloading after every outcome makes both lists show what the table holds, so after a failed
    // clear the rows appear again.
    dw_stockrecord_handle->Retrieve();
    retrieveMainList();
}

void w_rurezad_findrecord_handle::cb_close_clicked()
{
    // Esc here ends the run, as in the other windows
    if (dz::w_rurezad_main)
        dz::w_rurezad_main->close();
}

bool w_rurezad_findrecord_handle::focusNextPrevChild(bool next)
{
    // The base class takes over only when no control of the chain can take the focus.
    return rt::focusNextInChain(this, next) || QWidget::focusNextPrevChild(next);
}
