#pragma once

#include <QTableView>

namespace rt {

class DataWindow;
class GridItemDelegate;
class GridModel;

// The lines and the header row of a grid. Tab and Shift+Tab follow the tab
// order of the definition; a click on a column outside it makes the row current
// without editing anything there. Only the lines on screen are painted.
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

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    DataWindow *m_window;
    GridModel *m_model;
    GridItemDelegate *m_delegate = nullptr;
    QList<int> m_tabColumns;
};

} // namespace rt
