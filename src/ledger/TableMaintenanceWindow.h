#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

class QPushButton;
namespace rt {
class DataWindow;
struct GridDefinition;
} // namespace rt

// A window that keeps one whole table in one editable grid: "新增", "删除" and
// "保存" beside the grid, and a hidden "Close" under it that Esc presses. The rate
// and stock windows are made from it.
class TableMaintenanceWindow : public QWidget
{
    Q_OBJECT

public:
    // Places of the controls are in layout units.
    struct Layout
    {
        QString name;
        QString title;
        int width, height;
        bool resizable;
        QString saveName;
        QRect save, remove, insert, grid, close;
        int headerPoints, cellPoints;
    };

    // binds the grid to sqlca and fills it with the whole table
    void onOpen();
    void insertRow();
    void deleteRow();
    void save();
    void cb_close_clicked();

protected:
    bool focusNextPrevChild(bool next) override;
    TableMaintenanceWindow(const Layout &layout, const rt::GridDefinition &definition,
                           QWidget *parent);
    // what a new row holds before the user types anything
    virtual void fillNewRow(long row) { Q_UNUSED(row); }

    // controls, in creation order
    QPushButton *m_save;
    QPushButton *m_delete;
    QPushButton *m_insert;
    rt::DataWindow *m_grid;
    QPushButton *m_close;
};
