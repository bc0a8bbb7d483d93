#pragma once

#include <QTableView>

namespace rt {

class DataWindow;
class GridItemDelegate;
class GridModel;

// The lines and the header row of a grid. Tab and Shift+Tab follow the tab
// order of the definition, line by line, and leave the grid past its last cell
// (before its first), the line going back to its first cell as a line does
// when Tab wraps, so that a line added next starts there; a grid with no
// column in the tab order is one stop. A
// click on a column outside it makes the row current without editing anything
// there. Only the lines on screen are painted.
class GridView : public QTableView
{
    Q_OBJECT

public:
    GridView(DataWindow *window, GridModel *model, QWidget *parent = nullptr);
    using QTableView::edit;

    void setDelegate(GridItemDelegate *delegate);
    // Hands the text of the open editor to the grid; false when it was refused.
    bool acceptText();
    // Closes the open editor, dropping what it holds.
    void dropEditor();
    // The shown columns in tab order.
    const QList<int> &tabColumns() const { return m_tabColumns; }
    // The column a row becomes current in: the current one if it takes part in
    // the tab order, else the first one that does.
    int currentTabColumn() const;
    // The current cell shows its editor while the grid has the focus.
    void editCurrent();
    // While set, Tab keeps to the cells of the grid: a key the grid is sent
    // (Enter acting as Tab) moves within it and never out of it.
    void setKeepTabInside(bool on) { m_keepTabInside = on; }
    // The rows the store set aside at its last retrieval are freed after the
    // next paint has reached the screen.
    void releaseOldRowsAfterPaint();

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Tab past the last cell (Shift+Tab before the first): the window's next control.
    void leave(bool next);
    void releaseOldRows();

    DataWindow *m_window;
    GridModel *m_model;
    GridItemDelegate *m_delegate = nullptr;
    QList<int> m_tabColumns;
    bool m_keepTabInside = false;
    bool m_releaseAfterPaint = false;
};

} // namespace rt
