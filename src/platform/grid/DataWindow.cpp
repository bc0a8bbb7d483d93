/*
 * Joins a DataStore to the widgets that show it: the lines, the totals row, a sideways scroll bar
 * and, where the definition asks for it, a pie chart. Changes to the rows go through the model,
 * and plain reads go straight to the store. Typed text is checked, announced by itemchanged and
 * only then set. A generation counter, raised by Retrieve, InsertRow and DeleteRow, shows whether
 * row numbers may have changed meaning during that signal. Mouse presses in the lines, header,
 * totals and editors end in emitClick, which reports them in units of the whole window.
 */
#include "platform/grid/DataWindow.h"

#include "platform/grid/CellInput.h"
#include "platform/grid/GridFormat.h"
#include "platform/grid/GridItemDelegate.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridPieView.h"
#include "platform/grid/GridTotalsBand.h"
#include "platform/grid/GridView.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Units.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QScrollBar>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace rt {

// The store refers to the definition without copying it, so the definition must outlive this
// widget.
DataWindow::DataWindow(const GridDefinition &definition, QWidget *parent)
    : QWidget(parent)
    , m_store(definition)
    , m_model(new GridModel(m_store, this))
    , m_view(new GridView(this, m_model, this))
    , m_delegate(new GridItemDelegate(this, m_model, this))
    , m_totals(new GridTotalsBand(this, m_model, this))
    , m_hbar(new QScrollBar(Qt::Horizontal, this))
{
    m_view->setObjectName(u"lines"_s);
    m_totals->setObjectName(u"totals"_s);
    m_hbar->setObjectName(u"hscroll"_s);
    m_view->setDelegate(m_delegate);
    // Qt's own selection is off; row marks are kept in the store and set through SelectRow.
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                            QAbstractItemView::EditKeyPressed);
    m_view->setTabKeyNavigation(true);
    m_view->setWordWrap(false);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->verticalScrollBar()->setTracking(true);
    m_hbar->setTracking(true);
    m_view->verticalHeader()->hide();
    // A header view receives its mouse events on its viewport, so the filter has to sit there and
    // not on the header itself.
    m_view->horizontalHeader()->viewport()->installEventFilter(this);
    // the cell font goes to the lines, their editors and the totals row
    const GridFonts &fonts = definition.fonts;
    if (fonts.cell.isSet()) {
        m_view->setFont(fonts.cell.font(m_view->font()));
        m_totals->setFont(m_view->font());
    }
    if (fonts.header.isSet())
        m_view->horizontalHeader()->setFont(fonts.header.font(m_view->horizontalHeader()->font()));
    layoutColumns();

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(m_view, 0, 0);
    grid->addWidget(m_totals, 1, 0);
    grid->addWidget(m_hbar, 2, 0);
    m_totals->setFixedHeight(unitsToPixelsY(definition.bands.summary));
    // The row appears if the band has a height or there is at least one totals object.
    m_totals->setVisible(definition.bands.summary > 0 || !definition.summary.isEmpty());

    // the lines scroll sideways by the bar under the totals, which move with them
    QScrollBar *inner = m_view->horizontalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, this, [this](int min, int max) {
        // The outer bar copies range and page step from the hidden inner one. It shows only if it
        // is wanted, there is something to scroll and no pie covers the lines.
        m_hbar->setRange(min, max);
        m_hbar->setPageStep(m_view->horizontalScrollBar()->pageStep());
        m_hbar->setVisible(m_hbarWanted && max > min && !m_pie);
    });
    connect(inner, &QScrollBar::valueChanged, m_hbar, &QScrollBar::setValue);
    connect(inner, &QScrollBar::valueChanged, m_totals, &GridTotalsBand::setOffset);
    // The two bars drive each other. This does not loop, because setValue emits valueChanged only
    // when the value really changes.
    connect(m_hbar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    m_hbar->hide();
    connect(m_model, &GridModel::totalsChanged, m_totals, qOverload<>(&QWidget::update));
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, m_totals,
            qOverload<>(&QWidget::update));

    if (definition.pie) {
        m_pie = new GridPieView(m_store, this);
        // The chart spans all three grid rows, covering the places of the lines, the totals and
        // the scroll bar.
        grid->addWidget(m_pie, 0, 0, 3, 1);
        m_view->hide();
        m_totals->hide();
        // the chart takes the focus in place of the hidden lines
        m_pie->setFocusPolicy(Qt::StrongFocus);
    }
    // Focus given to this widget goes on to the chart or to the lines, whichever is in use.
    setFocusProxy(m_pie ? static_cast<QWidget *>(m_pie) : m_view);
}

DataWindow::~DataWindow()
{
    // everything that shows the store goes before it
    delete m_pie;
    // Left to QWidget, the children would be deleted only after the members, m_store among them,
    // are gone. The model goes last because the view and the totals were built on it.
    delete m_view;
    delete m_totals;
    delete m_model;
}

// The left edge of the leftmost shown column. The columns need not be listed from left to right,
// so all are compared; with none, the start value would be meaningless and 0 is returned.
int DataWindow::originPixels() const
{
    int x = std::numeric_limits<int>::max();
    for (const ShownColumn &c : definition().shown)
        x = std::min(x, c.x);
    return definition().shown.isEmpty() ? 0 : unitsToPixelsX(x);
}

// Places the header sections by the definition's x positions. Sections are moved only visually:
// the logical index stays the index into definition().shown, which the click and edit methods rely
// on.
void DataWindow::layoutColumns()
{
    const GridDefinition &def = definition();
    QHeaderView *header = m_view->horizontalHeader();
    // the user may widen a column by its header's border; widths are not kept
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The style's own minimum would otherwise widen narrow columns and push later ones off their
    // x.
    header->setMinimumSectionSize(1);
    header->setHighlightSections(false);
    header->setTextElideMode(Qt::ElideNone);
    m_view->setTextElideMode(Qt::ElideNone);
    header->setDefaultAlignment(Qt::AlignCenter);
    QHeaderView *lines = m_view->verticalHeader();
    lines->setSectionResizeMode(QHeaderView::Fixed);
    lines->setMinimumSectionSize(1);
    lines->setDefaultSectionSize(std::max(1, unitsToPixelsY(def.bands.detail)));

    // left to right by x; a column reaches to where the next one starts
    QList<int> order;
    for (int i = 0; i < int(def.shown.size()); ++i)
        order << i;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return def.shown.at(a).x < def.shown.at(b).x; });
    for (int v = 0; v < int(order.size()); ++v) {
        const ShownColumn &c = def.shown.at(order.at(v));
        // A column at x 10 with width 80 whose neighbour starts at x 100 becomes 90 units wide.
        // Only the last column uses its own width.
        const int right =
            v + 1 < int(order.size()) ? def.shown.at(order.at(v + 1)).x : c.x + c.width;
        // Both edges are converted to pixels before subtracting, so rounding errors do not add up
        // across the columns. Columns that share an x still get one pixel.
        header->resizeSection(order.at(v),
                              std::max(1, unitsToPixelsX(right) - unitsToPixelsX(c.x)));
        // Positions left of v are already settled, so the section moves leftwards or stays and
        // does not disturb them.
        header->moveSection(header->visualIndex(order.at(v)), v);
    }
}

int DataWindow::SetTransObject(Transaction *transaction)
{
    return m_store.SetTransObject(transaction);
}

// The counter rises even if the retrieval then fails, since the old rows are gone in that case
// too.
long DataWindow::Retrieve(const QVariantList &arguments)
{
    ++m_generation;
    // on screen, the rows replaced are freed once the new lines are shown
    m_store.setKeepOldRows(m_view->isVisible());
    const long n = m_model->retrieve(arguments);
    if (m_store.holdsOldRows())
        m_view->releaseOldRowsAfterPaint();
    if (m_pie)
        m_pie->refresh();
    // The store has already made row 1 current; this brings the view's current cell and scroll
    // position in line with it.
    if (n > 0)
        placeCurrent(1);
    return n;
}

long DataWindow::InsertRow(long row)
{
    ++m_generation;
    return m_model->insertRow(row);
}

int DataWindow::DeleteRow(long row)
{
    ++m_generation;
    // Both numbers are taken before the model deletes, since row 0 means the current row and that
    // may change meanwhile.
    const long deleted = row == 0 ? m_store.GetRow() : row;
    long current = m_store.GetRow();
    // (the lines make the line above current while the row goes; the grid's own
    // rule is put back below)
    const int rc = m_model->deleteRow(row);
    if (rc != 1)
        return rc;
    // the current line stays the current line; when it is the one deleted, the
    // next line takes its place, or the last when it was the last
    if (current > deleted)
        --current;
    // With row 5 of 8 current, deleting row 3 leaves 4 current and deleting row 5 keeps 5,
    // formerly row 6. Deleting row 8 while it is current gives min(8, 7) = 7. An emptied grid
    // gives 0 and nothing is placed.
    current = std::min(current, RowCount());
    if (current > 0)
        placeCurrent(current);
    return rc;
}

int DataWindow::SetItem(long row, const QString &column, const QVariant &value)
{
    return m_model->setItem(row, column, value);
}

QString DataWindow::GetItemString(long row, const QString &column) const
{
    return m_store.GetItemString(row, column);
}

GridNumber DataWindow::GetItemDecimal(long row, const QString &column) const
{
    return m_store.GetItemDecimal(row, column);
}

double DataWindow::GetItemNumber(long row, const QString &column) const
{
    return m_store.GetItemNumber(row, column);
}

QDateTime DataWindow::GetItemDateTime(long row, const QString &column) const
{
    return m_store.GetItemDateTime(row, column);
}

QDate DataWindow::GetItemDate(long row, const QString &column) const
{
    return m_store.GetItemDate(row, column);
}

// Sets the current row in the store and in the view, staying in the current tab column. The row
// must lie between 1 and RowCount().
void DataWindow::placeCurrent(long row)
{
    m_store.SetRow(row);
    const QModelIndex index = m_model->index(int(row - 1), m_view->currentTabColumn());
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
}

int DataWindow::ScrollToRow(long row)
{
    // std::clamp needs its lower bound not to exceed the upper one, so an empty grid is turned
    // away first. In a grid of 20 rows, 0 goes to row 1 and 500 to row 20.
    if (RowCount() == 0)
        return -1;
    placeCurrent(std::clamp(row, 1L, RowCount()));
    return 1;
}

int DataWindow::SetFocus()
{
    m_view->setFocus(Qt::OtherFocusReason);
    m_view->editCurrent();
    return 1;
}

int DataWindow::SelectRow(long row, bool select)
{
    return m_model->selectRow(row, select);
}

int DataWindow::SetSQLSelect(const QString &select, const QVariantMap &bound)
{
    return m_store.SetSQLSelect(select, bound);
}

int DataWindow::AcceptText()
{
    return m_view->acceptText() ? 1 : -1;
}

int DataWindow::Update(bool resetFlag)
{
    // Text in an open editor is not in the store yet. It is taken over first, and if it is refused
    // nothing is written.
    if (AcceptText() != 1)
        return -1;
    return m_model->update(resetFlag);
}

int DataWindow::ResetUpdate()
{
    return m_model->resetUpdate();
}

void DataWindow::setReadOnly(bool readOnly)
{
    // The editor goes first, so that none stays open over lines that take no more input.
    if (readOnly)
        m_view->dropEditor();
    m_model->setReadOnly(readOnly);
}

bool DataWindow::isReadOnly() const
{
    return m_model->isReadOnly();
}

void DataWindow::setScrollBars(bool horizontal, bool vertical)
{
    // The wish is remembered because the range handler decides again whenever the columns or the
    // window change size.
    m_hbarWanted = horizontal;
    m_view->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const QScrollBar *inner = m_view->horizontalScrollBar();
    m_hbar->setVisible(horizontal && inner->maximum() > inner->minimum() && !m_pie);
}

// Delivers the press and the release synchronously, so whatever the key causes has happened by the
// time this returns.
void DataWindow::sendKey(int key, Qt::KeyboardModifiers modifiers)
{
    const QString text = key == Qt::Key_Tab                              ? u"\t"_s
                         : key == Qt::Key_Return || key == Qt::Key_Enter ? u"\r"_s
                                                                         : QString();
    // The receiver is looked up anew for each event: the press may open, close or replace the
    // editor, and the release must not go to a widget that is gone.
    auto target = [this]() -> QWidget * {
        QWidget *editor = m_delegate->editor();
        return editor ? editor : m_view;
    };
    // a key sent by a handler moves within the grid, never out of it
    m_view->setKeepTabInside(true);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target(), &release);
    m_view->setKeepTabInside(false);
}

// Takes the name of a shown column and returns the text as displayed; an unknown column or row
// gives an empty string.
QString DataWindow::cellText(long row, const QString &column) const
{
    const int c = definition().shownIndex(column);
    if (c < 0 || row < 1 || row > RowCount())
        return {};
    return m_model->displayText(int(row - 1), c);
}

QString DataWindow::totalText(const QString &object) const
{
    const auto &items = definition().summary;
    for (int i = 0; i < int(items.size()); ++i)
        if (items.at(i).name.compare(object, Qt::CaseInsensitive) == 0)
            return m_totals->itemText(i);
    return {};
}

// Checks a text in two stages: readCellText judges how it reads, then normalise judges whether the
// column's type can hold the value. 3000000000 is a whole number, for example, but more than a
// 32-bit Long takes. A cell with no result column behind it passes through the first stage only.
CellInput DataWindow::checkedInput(int shownColumn, const QString &text) const
{
    const int c = m_model->dataColumn(shownColumn);
    const ResultColumn *data = c >= 0 ? &definition().columns.at(c) : nullptr;
    CellInput input = readCellText(definition().shown.at(shownColumn), data, text);
    if (input.ok && data && !DataStore::normalise(input.value, data->type)) {
        input.ok = false;
        input.reason = u"数值超出范围"_s;
    }
    return input;
}

QString DataWindow::refusal(int shownColumn, const QString &text) const
{
    const CellInput input = checkedInput(shownColumn, text);
    return input.ok ? QString() : input.reason;
}

// Says nothing if the text is accepted, or if it was refused without a reason.
void DataWindow::tellRefusal(int shownColumn, const QString &text)
{
    const QString reason = refusal(shownColumn, text);
    if (!reason.isEmpty())
        MessageBox(u"提示"_s, refusalText(definition().shown.at(shownColumn), reason));
}

// Returns true only once the value is in the row. Both checks come before the signal, so
// itemchanged is not raised for a text the column refuses.
bool DataWindow::acceptEdit(long row, int shownColumn, const QString &text)
{
    const ShownColumn &col = definition().shown.at(shownColumn);
    if (m_model->dataColumn(shownColumn) < 0 || row < 1 || row > RowCount())
        return false;
    // the item error of the runtime: the text stays in its cell and the user is
    // told why; nothing is rounded, cut or dropped on the way in
    const CellInput input = checkedInput(shownColumn, text);
    if (!input.ok) {
        if (!input.reason.isEmpty())
            MessageBox(u"提示"_s, refusalText(col, input.reason));
        return false;
    }

    // During itemchanged the store still holds the old value and the new one comes as text. A
    // handler may set other cells freely, since SetItem leaves the counter alone, but an insert,
    // delete or retrieval makes this edit fail: the same row number could now mean another row.
    const quint64 generation = m_generation;
    emit itemchanged(row, GridObject{col.name, u"column"_s}, text);
    // the handler may have retrieved or deleted rows: the text has no row left
    if (generation != m_generation || row > RowCount())
        return false;
    return m_model->setItem(row, col.name, input.value) == 1;
}

// Returns whether anything is connected to ue_keyenter, so that the caller can tell whether the
// key was handed on.
bool DataWindow::raiseEnter()
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&DataWindow::ue_keyenter);
    if (!isSignalConnected(signal))
        return false;
    emit ue_keyenter();
    return true;
}

void DataWindow::emitClick(QWidget *from, const QPoint &pos, long row, const GridObject &dwo,
                           bool doubleClick)
{
    // pos is relative to the widget that was hit. mapTo needs that widget to lie inside this one,
    // and makes the result count from this window's corner before it is turned into units.
    const QPoint p = from->mapTo(this, pos);
    const int x = pixelsToUnitsX(p.x());
    const int y = pixelsToUnitsY(p.y());
    if (doubleClick)
        emit doubleclicked(x, y, row, dwo);
    else
        emit clicked(x, y, row, dwo);
}

void DataWindow::raiseClick(QWidget *from, const QPoint &pos, const QModelIndex &index,
                            bool doubleClick)
{
    // A press beside the cells reports row 0 and the object name "datawindow".
    if (!index.isValid()) {
        emitClick(from, pos, 0, {u"datawindow"_s, u"datawindow"_s}, doubleClick);
        return;
    }
    const ShownColumn &col = definition().shown.at(index.column());
    // A shown column without a result column behind it is reported as a computed one.
    const QString type = m_model->dataColumn(index.column()) >= 0 ? u"column"_s : u"compute"_s;
    emitClick(from, pos, index.row() + 1, {col.name, type}, doubleClick);
}

// Totals belong to no line, so the row is 0 for all of them. An object that sums something is
// reported as "compute", a plain one as "text".
void DataWindow::raiseTotalsClick(QWidget *from, const QPoint &pos, int item, bool doubleClick)
{
    if (item < 0) {
        emitClick(from, pos, 0, {u"datawindow"_s, u"datawindow"_s}, doubleClick);
        return;
    }
    const SummaryItem &s = definition().summary.at(item);
    emitClick(from, pos, 0, {s.name, s.sumOf.isEmpty() ? u"text"_s : u"compute"_s}, doubleClick);
}

// Row 0 is ignored: a view that has no current line for a moment does not change the store's
// current row.
void DataWindow::currentRowChanged(long row)
{
    if (row > 0)
        m_store.SetRow(row);
}

// Only listens: the event is passed on in every case, so the header can still resize columns and
// the editor can still place its cursor.
bool DataWindow::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool dbl = event->type() == QEvent::MouseButtonDblClick;
    if (!press && !dbl)
        return QWidget::eventFilter(watched, event);
    // The cast gives null for an object that is no widget, and editor() may be null as well. The
    // editor branch therefore tests widget first, or two nulls would count as a match.
    auto *widget = qobject_cast<QWidget *>(watched);
    const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
    if (widget == m_view->horizontalHeader()->viewport()) {
        // logicalIndexAt allows for the sections having been moved, so the result can index
        // definition().shown directly. It is -1 to the right of the last column.
        const int section = m_view->horizontalHeader()->logicalIndexAt(pos);
        if (section < 0)
            emitClick(widget, pos, 0, {u"datawindow"_s, u"datawindow"_s}, dbl);
        else
            emitClick(widget, pos, 0, {definition().shown.at(section).headerObject, u"text"_s},
                      dbl);
    } else if (widget && widget == m_delegate->editor()) {
        // an open editor covers its cell
        raiseClick(widget, pos, m_view->indexAt(widget->geometry().center()), dbl);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace rt
