#pragma once

#include "platform/grid/DataStore.h"
#include "platform/grid/GridObject.h"

#include <QWidget>

class QScrollBar;

namespace rt {

struct CellInput;

class GridItemDelegate;
class GridModel;
class GridPieView;
class GridTotalsBand;
class GridView;
class Transaction;

// The grid control: a header row, the lines, the totals band and scroll bars
// over one definition, or its pie where the definition has one. The operations
// keep the runtime's names; rows count from 1. Events come as signals:
// itemchanged before an edited value enters its row (a handler may set other
// columns of the row), clicked and doubleclicked with the object under the
// mouse (row 0 outside the lines), and ue_keyenter for Enter when connected.
class DataWindow : public QWidget
{
    Q_OBJECT

public:
    explicit DataWindow(const GridDefinition &definition, QWidget *parent = nullptr);
    ~DataWindow() override;

    const GridDefinition &definition() const { return m_store.definition(); }
    DataStore &store() { return m_store; }
    GridModel *model() const { return m_model; }
    GridView *view() const { return m_view; }
    GridTotalsBand *totalsBand() const { return m_totals; }
    GridPieView *pieView() const { return m_pie; }

    int SetTransObject(Transaction *transaction);
    long Retrieve(const QVariantList &arguments = {});
    long InsertRow(long row);
    int DeleteRow(long row);
    int SetItem(long row, const QString &column, const QVariant &value);
    QString GetItemString(long row, const QString &column) const;
    GridNumber GetItemDecimal(long row, const QString &column) const;
    double GetItemNumber(long row, const QString &column) const;
    QDateTime GetItemDateTime(long row, const QString &column) const;
    QDate GetItemDate(long row, const QString &column) const;
    long RowCount() const { return m_store.RowCount(); }
    long GetRow() const { return m_store.GetRow(); }
    int ScrollToRow(long row);
    int SetFocus();
    int SelectRow(long row, bool select);
    bool IsSelected(long row) const { return m_store.IsSelected(row); }
    QString GetSQLSelect() const { return m_store.GetSQLSelect(); }
    int SetSQLSelect(const QString &select, const QVariantMap &bound = {});
    // Accepts the text being typed, then writes the pending changes; 1 or -1.
    // With `resetFlag` off the marks stay until ResetUpdate(), after the commit.
    int Update(bool resetFlag = true);
    int ResetUpdate();
    // Hands the text being typed to its row: 1, or -1 when it is refused.
    int AcceptText();

    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    void setScrollBars(bool horizontal, bool vertical);
    // Sends a key to the grid and returns once it has been handled, as a
    // handler does that makes Enter act as Tab.
    void sendKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // What a line shows in a column, and what a totals-band object shows.
    QString cellText(long row, const QString &column) const;
    QString totalText(const QString &object) const;

signals:
    void itemchanged(long row, const rt::GridObject &dwo, const QString &data);
    void clicked(int xpos, int ypos, long row, const rt::GridObject &dwo);
    void doubleclicked(int xpos, int ypos, long row, const rt::GridObject &dwo);
    void ue_keyenter();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // for the parts of the control
    friend class GridItemDelegate;
    friend class GridTotalsBand;
    friend class GridView;
    bool acceptEdit(long row, int shownColumn, const QString &text);
    // A typed text as a shown column takes it, in range of its result column.
    CellInput checkedInput(int shownColumn, const QString &text) const;
    // Why a shown column cannot take a typed text as it stands; empty when it can.
    QString refusal(int shownColumn, const QString &text) const;
    void tellRefusal(int shownColumn, const QString &text);
    bool raiseEnter();
    void raiseClick(QWidget *from, const QPoint &pos, const QModelIndex &index, bool doubleClick);
    void raiseTotalsClick(QWidget *from, const QPoint &pos, int item, bool doubleClick);
    void currentRowChanged(long row);
    int originPixels() const;

    void layoutColumns();
    void emitClick(QWidget *from, const QPoint &pos, long row, const GridObject &dwo,
                   bool doubleClick);
    void placeCurrent(long row);

    DataStore m_store;
    GridModel *m_model;
    GridView *m_view;
    GridItemDelegate *m_delegate;
    GridTotalsBand *m_totals;
    QScrollBar *m_hbar;
    GridPieView *m_pie = nullptr;
    bool m_hbarWanted = true;
    quint64 m_generation = 0; // grows whenever rows come or go
};

} // namespace rt
