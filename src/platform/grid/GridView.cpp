#include "platform/grid/GridView.h"

#include "platform/grid/DataWindow.h"
#include "platform/grid/GridItemDelegate.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Units.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace rt {

namespace {

// The header row is as high as the definition's header band. The view asks its
// header's size hint at every change of model, font or columns, shown or not, and
// only to keep the header within its fixed height: measuring each title in its
// font for that (with the font's faces loaded for it) changes nothing.
class GridHeader : public QHeaderView
{
public:
    GridHeader(int height, QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
        // as the view's own header is
        setSectionsClickable(true);
        setHighlightSections(true);
        setFixedHeight(height);
    }

    QSize sizeHint() const override
    {
        if (minimumHeight() == maximumHeight())
            return {length(), maximumHeight()};
        return QHeaderView::sizeHint();
    }
};

} // namespace

GridView::GridView(DataWindow *window, GridModel *model, QWidget *parent)
    : QTableView(parent)
    , m_window(window)
    , m_model(model)
{
    const GridDefinition &def = model->store().definition();
    setHorizontalHeader(new GridHeader(unitsToPixelsY(def.bands.header), this));
    setModel(model);
    for (qsizetype i = 0; i < def.shown.size(); ++i)
        if (def.shown.at(i).tab > 0)
            m_tabColumns << int(i);
    std::stable_sort(m_tabColumns.begin(), m_tabColumns.end(),
                     [&](int a, int b) { return def.shown.at(a).tab < def.shown.at(b).tab; });
}

void GridView::setDelegate(GridItemDelegate *delegate)
{
    m_delegate = delegate;
    setItemDelegate(delegate);
}

bool GridView::acceptText()
{
    // With no editor open there is nothing to refuse.
    if (!m_delegate || !m_delegate->editor())
        return true;
    // The commit runs at once, so lastAccepted() then tells of this very text.
    commitData(m_delegate->editor());
    return m_delegate->lastAccepted();
}

void GridView::dropEditor()
{
    if (m_delegate && m_delegate->editor())
        closeEditor(m_delegate->editor(), QAbstractItemDelegate::RevertModelCache);
}

int GridView::currentTabColumn() const
{
    const int c = currentIndex().column();
    if (m_tabColumns.contains(c))
        return c;
    // Without a tab order the current column is kept, or 0 when no cell is current.
    return m_tabColumns.isEmpty() ? std::max(c, 0) : m_tabColumns.first();
}

// Handles Tab and Backtab; other moves stay with the table.
QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if ((action != MoveNext && action != MovePrevious) || m_tabColumns.isEmpty())
        return QTableView::moveCursor(action, modifiers);
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return QTableView::moveCursor(action, modifiers);
    int row = current.row();
    qsizetype pos = m_tabColumns.indexOf(current.column());
    if (action == MoveNext) {
        // From a column outside the tab order (pos is -1), Tab goes to the first tab column of the
        // same row, and Backtab to the last one of the row above.
        if (pos < 0 || pos + 1 < m_tabColumns.size()) {
            pos = pos < 0 ? 0 : pos + 1;
        } else if (row + 1 < m_model->rowCount()) {
            ++row;
            pos = 0;
        } else {
            return current; // the last cell stays the last cell
        }
    } else {
        if (pos > 0) {
            --pos;
        } else if (row > 0) {
            --row;
            pos = m_tabColumns.size() - 1;
        } else {
            return current;
        }
    }
    return m_model->index(row, m_tabColumns.at(pos));
}

bool GridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // already editing there: moving on by Tab asks a second time
    if (m_delegate && m_delegate->editor() && m_delegate->editorIndex() == index)
        return true;
    return QTableView::edit(index, trigger, event);
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    // The table sees Enter only when the window has not handled it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        m_window->raiseEnter()) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // The window hears of the click before the current cell moves.
    m_window->raiseClick(viewport(), event->position().toPoint(), index, false);
    if (index.isValid() && !m_tabColumns.contains(index.column()) && !m_tabColumns.isEmpty()) {
        // the row becomes current; the column stays one of the tab order
        setCurrentIndex(m_model->index(index.row(), currentTabColumn()));
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    m_window->raiseClick(viewport(), event->position().toPoint(), index, true);
    QTableView::mouseDoubleClickEvent(event);
}

void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // a refused text keeps its cell: the user is told, and the grid stays there
    if (m_delegate && previous.isValid() && current != previous &&
        m_delegate->editorIndex() == previous && m_delegate->holdsRefusedText()) {
        commitData(m_delegate->editor());
        selectionModel()->setCurrentIndex(previous, QItemSelectionModel::NoUpdate);
        return;
    }
    QTableView::currentChanged(current, previous);
    m_window->currentRowChanged(current.isValid() ? current.row() + 1 : 0);
    editCurrent();
}

void GridView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // Focus that returns for another reason, such as the window being activated, opens no editor.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
        event->reason() == Qt::MouseFocusReason)
        editCurrent();
}

bool GridView::focusNextPrevChild(bool next)
{
    const QModelIndex current = currentIndex();
    if (!m_tabColumns.isEmpty() && current.isValid()) {
        const QModelIndex to = moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
        if (to.isValid() && to != current) {
            setCurrentIndex(to);
            return true;
        }
        if (m_keepTabInside)
            return true;
        // past the last cell
        leave(next);
        return true;
    }
    // no cell to go to: the window's next control
    return QWidget::focusNextPrevChild(next);
}

void GridView::leave(bool next)
{
    QWidget::focusNextPrevChild(next);
    const QModelIndex current = currentIndex();
    if (next && current.isValid() && !m_tabColumns.isEmpty())
        setCurrentIndex(m_model->index(current.row(), m_tabColumns.first()));
}

void GridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool moving = hint == QAbstractItemDelegate::EditNextItem ||
                        hint == QAbstractItemDelegate::EditPreviousItem;
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    if (moving && !m_keepTabInside && (!m_delegate || m_delegate->lastAccepted()) &&
        moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier) == currentIndex()) {
        // Tab in the last cell (Shift+Tab in the first) leaves the grid
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        leave(next);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

void GridView::releaseOldRowsAfterPaint()
{
    m_releaseAfterPaint = true;
    // should no paint come (the window minimised meanwhile), they go all the same
    QTimer::singleShot(1000, this, &GridView::releaseOldRows);
}

void GridView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (m_releaseAfterPaint) {
        m_releaseAfterPaint = false;
        // queued: it runs once this paint has been flushed to the screen
        QMetaObject::invokeMethod(this, &GridView::releaseOldRows, Qt::QueuedConnection);
    }
}

void GridView::releaseOldRows()
{
    m_releaseAfterPaint = false;
    m_model->store().releaseOldRows();
}

void GridView::editCurrent()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !(current.flags() & Qt::ItemIsEditable) || state() == EditingState)
        return;
    // an editor takes the focus: open one only where the focus already is
    const QWidget *focus = QApplication::focusWidget();
    if (focus && (focus == this || isAncestorOf(focus)))
        QAbstractItemView::edit(current);
}

} // namespace rt
