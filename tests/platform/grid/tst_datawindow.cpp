/*
 * Drives rt::DataWindow in a real, active window with simulated keys and clicks, and checks the
 * cells, the current row, the signals raised and the messages shown. init() builds a trade grid
 * with three empty rows, and its handlers record item changes and clicks in lists that the tests
 * compare. The helpers turn a row number and a column name into an open editor, typed text or a
 * click position. Editors are found through the application's focus widget, so the window must be
 * active before a test starts. Tests that need stored rows open a work directory and transaction
 * of their own. Grid rows count from 1 and model rows from 0.
 */
#include "GridFixtures.h"
#include "TestWorkDir.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataWindow.h"
#include "platform/grid/GridFormat.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridPieView.h"
#include "platform/grid/GridTotalsBand.h"
#include "platform/grid/GridView.h"
#include "platform/ui/MessageService.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QScrollBar>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// One record for both kinds of signal. For an item change, type holds the value the cell still had
// while the handler ran and data the new text. For a click, type is the kind of object and data is
// empty or "double".
struct Event
{
    long row;
    QString name;
    QString type;
    QString data;
};

} // namespace

class TestDataWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_top;
    // Owned by m_top as its child widget, so it is never deleted here.
    rt::DataWindow *m_dw = nullptr;
    // Its list of shown messages lets the tests count what the user was told. cleanup() empties
    // it, so the count starts at 0 in every case.
    rt::MessageRecorder m_boxes;
    QList<Event> m_changes;
    QList<Event> m_clicks;

    // The grid's current cell, as the shown column's name.
    QString currentColumn() const
    {
        // The view's column number counts the shown columns, which is why it is looked up in the
        // definition's shown list.
        const QModelIndex i = m_dw->view()->currentIndex();
        return i.isValid() ? m_dw->definition().shown.at(i.column()).name : QString();
    }
    // Without a current cell the index row is -1, so this gives 0, the same number GetRow() uses
    // for no row.
    long currentRow() const { return m_dw->view()->currentIndex().row() + 1; }

    // Makes the cell current and lets the grid open the editor by itself, as it would for a user.
    // The result is null when the cell takes no editor, for example in a read-only grid.
    QWidget *openEditor(long row, const QString &column)
    {
        m_dw->SetFocus();
        const int c = m_dw->definition().shownIndex(column);
        m_dw->view()->setCurrentIndex(m_dw->model()->index(int(row - 1), c));
        QWidget *editor = QApplication::focusWidget();
        // Focus that stayed on the view means that no editor was opened.
        return editor && editor != m_dw->view() ? editor : nullptr;
    }

    // Enters a text the way a user does and leaves the cell with Tab, which is what hands the text
    // to the grid.
    void type(long row, const QString &column, const QString &text)
    {
        QWidget *editor = openEditor(row, column);
        QVERIFY2(editor, qPrintable(u"no editor in "_s + column));
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // A drop-down is chosen by the text it displays, "sell", and not by the stored value
            // "S".
            box->setCurrentIndex(box->findText(text));
        } else {
            // Selecting the old text first makes the typed keys replace it. Any editor that is not
            // a drop-down is taken to be a line edit.
            static_cast<QLineEdit *>(editor)->selectAll();
            QTest::keyClicks(editor, text);
        }
        QTest::keyClick(editor, Qt::Key_Tab);
    }

    // The position is relative to the view's viewport, so clicks have to be sent to the viewport
    // and not to the view.
    QPoint cellCentre(long row, const QString &column) const
    {
        const int c = m_dw->definition().shownIndex(column);
        return m_dw->view()->visualRect(m_dw->model()->index(int(row - 1), c)).center();
    }

private slots:
    void init()
    {
        m_top = std::make_unique<QWidget>();
        m_top->resize(900, 500);
        m_dw = new rt::DataWindow(fixtures::trades(), m_top.get());
        m_dw->setGeometry(0, 0, 900, 500);
        m_changes.clear();
        m_clicks.clear();
        // Reads the cell inside the handler, because the value before the change can be seen only
        // then. The connections end with the grid, so handlers a test adds do not last into the
        // next case.
        connect(m_dw, &rt::DataWindow::itemchanged, this,
                [this](long row, const rt::GridObject &dwo, const QString &data) {
                    m_changes << Event{row, dwo.name, m_dw->GetItemString(row, dwo.name), data};
                });
        const auto click = [this](int, int, long row, const rt::GridObject &dwo) {
            m_clicks << Event{row, dwo.name, dwo.type, {}};
        };
        connect(m_dw, &rt::DataWindow::clicked, this, click);
        connect(m_dw, &rt::DataWindow::doubleclicked, this,
                [this](int, int, long row, const rt::GridObject &dwo) {
                    m_clicks << Event{row, dwo.name, dwo.type, u"double"_s};
                });
        m_top->show();
        QApplication::setActiveWindow(m_top.get());
        // Until the window is active the application has no focus widget, and openEditor() would
        // find no editor.
        QVERIFY(QTest::qWaitForWindowActive(m_top.get()));
        // Three new rows without values, enough for a first, a middle and a last row.
        for (int i = 0; i < 3; ++i)
            QVERIFY(m_dw->InsertRow(0) > 0);
    }
    void cleanup()
    {
        // Deletes the grid too, so m_dw points to nothing valid until init() sets it again.
        m_top.reset();
        m_boxes.shown.clear();
    }

    void itemchangedComesBeforeTheValueEnters()
    {
        QCOMPARE(m_dw->SetItem(1, u"stockcode"_s, u"old"_s), 1);
        QVERIFY(m_changes.isEmpty()); // SetItem raises no item change
        // the handler may fill other columns of the row
        connect(m_dw, &rt::DataWindow::itemchanged, this,
                [this](long row, const rt::GridObject &dwo, const QString &data) {
                    // The SetItem() below raises no item change, so this handler is not called
                    // again by its own write.
                    if (dwo.name == u"stockcode"_s)
                        m_dw->SetItem(row, u"direction"_s, data.left(1));
                });
        type(1, u"stockcode"_s, u"S600"_s);
        // One entry for the typed code, and none for the direction that the handler filled in.
        QCOMPARE(m_changes.size(), 1);
        QCOMPARE(m_changes[0].row, 1L);
        QCOMPARE(m_changes[0].name, u"stockcode"_s);
        QCOMPARE(m_changes[0].type, u"old"_s); // what the row held while the event ran
        QCOMPARE(m_changes[0].data, u"S600"_s);
        QCOMPARE(m_dw->GetItemString(1, u"stockcode"_s), u"S600"_s);
        QCOMPARE(m_dw->GetItemString(1, u"direction"_s), u"S"_s);
        // The cell displays the text that belongs to the stored "S".
        QCOMPARE(m_dw->cellText(1, u"direction"_s), u"sell"_s);

        // passing through a cell without changing it raises nothing
        m_changes.clear();
        // The same text typed again counts as no change.
        type(1, u"stockcode"_s, u"S600"_s);
        QVERIFY(m_changes.isEmpty());
    }

    void tabFollowsTheTabOrder()
    {
        QVERIFY(openEditor(2, u"stockcode"_s));
        // The tab order of the grid after stockcode. It differs from a plain walk through the
        // shown columns, since fee is left out.
        const QStringList forward{u"tradeprice"_s, u"tradecount"_s, u"tradetime"_s, u"direction"_s};
        for (const QString &next : forward) {
            m_dw->sendKey(Qt::Key_Tab);
            QCOMPARE(currentColumn(), next);
            QCOMPARE(currentRow(), 2L);
            QVERIFY(QApplication::focusWidget() != m_dw->view()); // an editor is open there
        }
        // From the last column of the order, Tab goes on to the first one in the next row, and the
        // back tab below returns the same way.
        m_dw->sendKey(Qt::Key_Tab);
        QCOMPARE(currentRow(), 3L);
        QCOMPARE(currentColumn(), u"stockcode"_s);
        m_dw->sendKey(Qt::Key_Backtab);
        QCOMPARE(currentRow(), 2L);
        QCOMPARE(currentColumn(), u"direction"_s);
        // the last cell of the last row stays where it is
        QVERIFY(openEditor(3, u"direction"_s));
        m_dw->sendKey(Qt::Key_Tab);
        QCOMPARE(currentRow(), 3L);
        QCOMPARE(currentColumn(), u"direction"_s);
        // a column outside the tab order is never edited, a click only picks its row
        QVERIFY(!(m_dw->model()->flags(m_dw->model()->index(0, 1)) & Qt::ItemIsEditable));
        // Fee is computed and takes no editor. The click moves the grid to row 1 but leaves the
        // current column at direction.
        QTest::mouseClick(m_dw->view()->viewport(), Qt::LeftButton, {}, cellCentre(1, u"fee"_s));
        QCOMPARE(currentRow(), 1L);
        QCOMPARE(currentColumn(), u"direction"_s);
    }

    void editStylesCheckWhatIsTyped_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // GetItemString afterwards; "<kept>" when refused
        // The editor takes six characters, so the last two keystrokes have no effect and the rest
        // is accepted as a valid text.
        QTest::newRow("text stops at its limit") << u"stockcode"_s << u"ABCDEFGH"_s << u"ABCDEF"_s;
        // the keystroke filter drops nothing that would change the value
        QTest::newRow("whole number refuses a fraction")
            << u"tradecount"_s << u"12a3.5"_s << u"<kept>"_s;
        QTest::newRow("number refuses a second point")
            << u"tradeprice"_s << u"1.2.5x"_s << u"<kept>"_s;
        // A lone minus sign may be the start of a number, so it can be typed, but it is no number
        // when the cell is left.
        QTest::newRow("half a number is refused") << u"tradeprice"_s << u"-"_s << u"<kept>"_s;
        // 2024 is a leap year and 2023 is not, so 29 February passes here and is refused in the
        // next row.
        QTest::newRow("mask takes a real date")
            << u"tradetime"_s << u"20240229"_s << u"2024-02-29 00:00:00"_s;
        QTest::newRow("mask refuses a day that does not exist")
            << u"tradetime"_s << u"20230229"_s << u"<kept>"_s;
        QTest::newRow("mask refuses month 13") << u"tradetime"_s << u"20231301"_s << u"<kept>"_s;
        QTest::newRow("mask refuses half a date") << u"tradetime"_s << u"202312"_s << u"<kept>"_s;
        // The mask skips the letters, and the digits left over form 20231201.
        QTest::newRow("mask letters are no input")
            << u"tradetime"_s << u"2023ab1201"_s << u"2023-12-01 00:00:00"_s;
        QTest::newRow("drop-down stores the value") << u"direction"_s << u"sell"_s << u"S"_s;
    }
    void editStylesCheckWhatIsTyped()
    {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // The cell starts with a value its column can hold, so that "<kept>" proves something: a
        // date for tradetime, "B" for direction and "7" for the others.
        const QVariant before =
            column == u"tradetime"_s ? QVariant(QDate(2020, 1, 2)) : QVariant(u"7"_s);
        QCOMPARE(m_dw->SetItem(1, column, column == u"direction"_s ? QVariant(u"B"_s) : before), 1);
        // Read back from the grid, because the text it gives for a date differs from what was set.
        const QString kept = m_dw->GetItemString(1, column);
        type(1, column, typed);
        if (stored == u"<kept>"_s) {
            QCOMPARE(m_dw->GetItemString(1, column), kept);
            QVERIFY(m_changes.isEmpty());
            // type() has already pressed Tab, so the unchanged column shows that the move was
            // refused.
            QCOMPARE(currentColumn(), column); // Tab does not leave a refused text
            // the editor keeps the text as typed, and the user is told
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(editor);
            // Strips the blanks and separators that the mask adds: half a date shown as
            // "2023/12/__" becomes "202312" again. For the other columns nothing is removed.
            QCOMPARE(editor->text().remove(u'_').remove(u'/'), typed);
            // One attempt to leave gives one message, not a second one for the focus change that
            // follows.
            QCOMPARE(m_boxes.shown.size(), 1);
        } else {
            QCOMPARE(m_dw->GetItemString(1, column), stored);
            QCOMPARE(m_changes.size(), 1);
        }
    }

    // Whichever way the user tries to leave a refused text (a click on another
    // line, a key that moves the cell, the focus going elsewhere, a handler
    // moving to another row), the editor stays open with the text, in its cell,
    // and the user is told once for each try.
    void aRefusedTextKeepsItsCell_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::newRow("click on another line") << u"click"_s;
        QTest::newRow("arrow key") << u"down"_s;
        QTest::newRow("focus elsewhere") << u"focus"_s;
        QTest::newRow("ScrollToRow") << u"scroll"_s;
    }
    void aRefusedTextKeepsItsCell()
    {
        QFETCH(QString, leave);
        // A second place for the focus, laid over the lower edge of the grid. The window owns it
        // and deletes it.
        auto *other = new QLineEdit(m_top.get());
        other->setGeometry(0, 460, 100, 30);
        other->show();
        QWidget *editor = openEditor(1, u"tradecount"_s);
        QVERIFY(editor);
        // A fraction in a whole-number column: it can be typed but not accepted.
        QTest::keyClicks(editor, u"1.5"_s);
        // ScrollToRow(2) answers 1 even though the grid stays on row 1, so its result does not
        // tell whether the row has moved.
        if (leave == u"click"_s)
            QTest::mouseClick(m_dw->view()->viewport(), Qt::LeftButton, {},
                              cellCentre(3, u"stockcode"_s));
        else if (leave == u"down"_s)
            QTest::keyClick(editor, Qt::Key_Down);
        else if (leave == u"focus"_s)
            other->setFocus(Qt::MouseFocusReason);
        else
            QCOMPARE(m_dw->ScrollToRow(2), 1);
        QCoreApplication::processEvents(); // a refusal on leaving is told once settled
        QCOMPARE(m_boxes.shown.size(), 1);
        QCOMPARE(m_boxes.shown.first().text, u"---count：必须是整数！"_s);
        QCOMPARE(currentRow(), 1L);
        QCOMPARE(currentColumn(), u"tradecount"_s);
        // The grid's own row number and the view's current cell must agree. If only one of them
        // had moved, later calls would work on another row than the one on show.
        QCOMPARE(m_dw->GetRow(), 1L);
        // The very same editor widget, not a new one opened on the old cell, which would have lost
        // the typed text.
        QCOMPARE(QApplication::focusWidget(), editor);
        QCOMPARE(static_cast<QLineEdit *>(editor)->text(), u"1.5"_s);
        QVERIFY(m_changes.isEmpty());
        // mended, the text is taken and the grid moves on as asked
        static_cast<QLineEdit *>(editor)->setText(u"15"_s);
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(m_dw->GetItemString(1, u"tradecount"_s), u"15"_s);
        // Still the message from the first attempt: the mended text raises none.
        QCOMPARE(m_boxes.shown.size(), 1);
    }

    void clearingAMaskedDateEmptiesTheCell()
    {
        QCOMPARE(m_dw->SetItem(1, u"tradetime"_s, QDate(2024, 1, 5)), 1);
        QWidget *editor = openEditor(1, u"tradetime"_s);
        QVERIFY(editor);
        // The editor shows the date in the form of its mask, not in the form GetItemString()
        // gives.
        QCOMPARE(static_cast<QLineEdit *>(editor)->text(), u"2024/01/05"_s);
        // An emptied mask is a valid answer and clears the value, whereas a date typed halfway is
        // refused.
        static_cast<QLineEdit *>(editor)->clear();
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(m_dw->GetItemString(1, u"tradetime"_s), QString());
    }

    void enterUserEventSendsTabSynchronously()
    {
        bool nameFilledBeforeTabReturned = false;
        // Stands in for a handler that fills one column from another. It copies the typed text
        // into direction.
        connect(m_dw, &rt::DataWindow::itemchanged, this,
                [this](long row, const rt::GridObject &, const QString &data) {
                    m_dw->SetItem(row, u"direction"_s, data);
                });
        connect(m_dw, &rt::DataWindow::ue_keyenter, this, [&] {
            m_dw->sendKey(Qt::Key_Tab);
            // This holds only if Tab has closed the editor, raised itemchanged and run the handler
            // above before sendKey() returns. A key that was merely queued would leave direction
            // empty here.
            nameFilledBeforeTabReturned = m_dw->GetItemString(1, u"direction"_s) == u"B"_s;
        });
        QWidget *editor = openEditor(1, u"stockcode"_s);
        QVERIFY(editor);
        QTest::keyClicks(editor, u"B"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(nameFilledBeforeTabReturned);
        // The cell has moved one step on, so Enter added no move of its own to the one made by
        // Tab.
        QCOMPARE(currentColumn(), u"tradeprice"_s);
        QCOMPARE(m_changes.size(), 1);
    }

    void updateAcceptsTheTextBeingTyped()
    {
        // Declared before the transaction, so the directory outlives the connection.
        TestWorkDir wd;
        rt::Transaction t;
        QCOMPARE(TestWorkDir::connect(t), 0);
        m_dw->SetTransObject(&t);
        // The retrieval also discards the three rows from init(), so the next insert is row 1.
        QCOMPARE(m_dw->Retrieve({QDate(2024, 3, 5)}), 0L);
        QCOMPARE(m_dw->InsertRow(0), 1L);
        QWidget *editor = openEditor(1, u"stockcode"_s);
        QVERIFY(editor);
        QTest::keyClicks(editor, u"600000"_s);
        // Called while the editor is still open. The save has to take over the typed text first,
        // or it would write a row without its code.
        QCOMPARE(m_dw->Update(), 1);
        QCOMPARE(m_changes.size(), 1);
        QCOMPARE(t.commit(), 0);
        // Reads from the database file and not through the transaction, so the commit has to come
        // first.
        QCOMPARE(TestWorkDir::column(wd.databaseFile(), u"SELECT stockcode FROM RURezadTrade"_s),
                 QVariantList{u"600000"_s});
        // leaving the cell afterwards does not hand the same text over again
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(m_changes.size(), 1);
    }

    void clicksNameTheirObject()
    {
        // Gives row 1 a fee of 100 * 2 * 0.01 = 2, the total checked at the end.
        m_dw->SetItem(1, u"tradecount"_s, 100);
        m_dw->SetItem(1, u"tradeprice"_s, 2);
        m_dw->SetItem(1, u"feerate"_s, 0.01);
        QWidget *lines = m_dw->view()->viewport();
        QTest::mouseClick(lines, Qt::LeftButton, {}, cellCentre(2, u"fee"_s));
        QHeaderView *header = m_dw->view()->horizontalHeader();
        const int codeSection = m_dw->definition().shownIndex(u"stockcode");
        // The title above a column is an object of its own, stockcode_t, and belongs to row 0 like
        // anything outside the lines.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(codeSection) + 5, 5));
        // Near the lower edge, well below the three lines, where the click belongs to the grid
        // itself.
        QTest::mouseClick(lines, Qt::LeftButton, {}, QPoint(5, lines->height() - 3));
        rt::GridTotalsBand *totals = m_dw->totalsBand();
        QTest::mouseClick(totals, Qt::LeftButton, {}, totals->itemRect(1).center());
        QTest::mouseDClick(lines, Qt::LeftButton, {}, cellCentre(3, u"stockcode"_s));
        // the second click of a double click lands on the editor the first one opened
        QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));

        const QList<std::tuple<long, QString, QString>> expected{
            {2, u"fee"_s, u"compute"_s},
            {0, u"stockcode_t"_s, u"text"_s},
            {0, u"datawindow"_s, u"datawindow"_s},
            {0, u"fee_sum"_s, u"compute"_s},
            {3, u"stockcode"_s, u"column"_s}};
        QList<std::tuple<long, QString, QString>> got;
        bool doubled = false;
        for (const Event &e : m_clicks) {
            // Double clicks are set apart from the list, and only their row and column are
            // remembered.
            if (e.data == u"double"_s) {
                doubled = e.row == 3 && e.name == u"stockcode"_s;
                continue;
            }
            // A double click can also report plain clicks on the same cell, so equal neighbours
            // are counted once.
            if (got.isEmpty() || got.last() != std::tuple{e.row, e.name, e.type})
                got << std::tuple{e.row, e.name, e.type};
        }
        QCOMPARE(got, expected);
        QVERIFY(doubled);
        QCOMPARE(m_dw->totalText(u"fee_sum"_s), u"2.00"_s);
        QCOMPARE(m_dw->totalText(u"total_t"_s), u"total"_s);
    }

    void selectionAndReadOnly()
    {
        QCOMPARE(m_dw->SelectRow(2, true), 1);
        QVERIFY(m_dw->IsSelected(2) && !m_dw->IsSelected(1));
        // Row 0 stands for the whole grid here, for selecting as well as for clearing. Row 9 does
        // not exist and is refused.
        QCOMPARE(m_dw->SelectRow(0, true), 1);
        QVERIFY(m_dw->IsSelected(1) && m_dw->IsSelected(3));
        QCOMPARE(m_dw->SelectRow(0, false), 1);
        QVERIFY(!m_dw->IsSelected(2));
        QCOMPARE(m_dw->SelectRow(9, true), -1);

        QVERIFY(openEditor(1, u"stockcode"_s));
        // Switched while an editor is open on row 1. Afterwards neither the open editor nor a new
        // one may hold the focus.
        m_dw->setReadOnly(true);
        QVERIFY(!openEditor(2, u"stockcode"_s));
        QVERIFY(!(m_dw->model()->flags(m_dw->model()->index(0, 0)) & Qt::ItemIsEditable));
        m_dw->setReadOnly(false);
        QVERIFY(openEditor(2, u"stockcode"_s));
    }

    void scrollToRowMakesItCurrent()
    {
        // Together with the rows from init() this makes 203, far more than fit into the window.
        for (int i = 0; i < 200; ++i)
            m_dw->InsertRow(0);
        QCOMPARE(m_dw->ScrollToRow(150), 1);
        QCOMPARE(m_dw->GetRow(), 150L);
        QCOMPARE(currentRow(), 150L);
        // The row must be visible as well as current, so the centre of its cell has to lie inside
        // the viewport.
        QVERIFY(m_dw->view()->viewport()->rect().contains(cellCentre(150, u"stockcode"_s)));
        // A number past the end goes to the last row instead of failing.
        QCOMPARE(m_dw->ScrollToRow(9999), 1);
        QCOMPARE(m_dw->GetRow(), m_dw->RowCount());
        QCOMPARE(m_dw->DeleteRow(0), 1); // the current row
        // The deleted row was the last one, so the current row has to step back to the new last
        // row.
        QCOMPARE(m_dw->GetRow(), m_dw->RowCount());
    }

    // A retrieval on screen replaces every line the view shows, however many it
    // had: the lines, their positions, the current row and the totals are those
    // of the new rows, fewer or more.
    void aRetrievalReplacesTheLinesShown()
    {
        TestWorkDir wd;
        rt::Transaction t;
        QCOMPARE(TestWorkDir::connect(t), 0);
        const QDate many(2024, 3, 5), few(2024, 3, 6);
        // Each of these rows has a fee of 100 * 10 * 0.001 = 1, so the day adds up to 40.00. The
        // three rows of the other day have 2 each, which gives 6.00.
        for (int i = 0; i < 40; ++i)
            QCOMPARE(t.execute(u"INSERT INTO RURezadTrade (stockcode, tradecount, tradeprice, "
                               "feerate, tradetime, direction) VALUES (?, 100, 10, 0.001, ?, "
                               "'buy')"_s,
                               {QString::number(600000 + i), many}),
                     0);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(t.execute(u"INSERT INTO RURezadTrade (stockcode, tradecount, tradeprice, "
                               "feerate, tradetime, direction) VALUES (?, 200, 10, 0.001, ?, "
                               "'sell')"_s,
                               {QString::number(300000 + i), few}),
                     0);
        m_dw->SetTransObject(&t);
        // Checks one state of the screen from several sides: the grid, the model, the line
        // positions and the total. The checks return from the lambda only, so a failed one does
        // not stop the steps after it.
        const auto shows = [this](long rows, const QString &first, const QString &sum) {
            QHeaderView *lines = m_dw->view()->verticalHeader();
            QCOMPARE(m_dw->RowCount(), rows);
            QCOMPARE(m_dw->model()->rowCount(), int(rows));
            QCOMPARE(lines->count(), int(rows));
            // The height of all lines together. Positions left over from a longer list would make
            // it too large.
            QCOMPARE(lines->length(), int(rows) * lines->defaultSectionSize());
            QCOMPARE(m_dw->GetRow(), rows > 0 ? 1L : 0L);
            QCOMPARE(currentRow(), rows > 0 ? 1L : 0L);
            QCOMPARE(m_dw->view()->verticalScrollBar()->value(), 0);
            // Asks the view what lies at the first line, so it tests what is drawn there and not
            // only what the model holds.
            const QModelIndex top = m_dw->view()->indexAt(cellCentre(1, u"stockcode"_s));
            QCOMPARE(top.isValid() ? top.data().toString() : QString(), first);
            QCOMPARE(m_dw->totalText(u"fee_sum"_s), sum);
        };
        QCOMPARE(m_dw->Retrieve({many}), 40L);
        shows(40, u"600000"_s, u"40.00"_s);
        // Scrolls far down first, so the shorter list must reset both the scroll position and the
        // current row, which no longer exists.
        QCOMPARE(m_dw->ScrollToRow(35), 1);
        QCOMPARE(m_dw->Retrieve({few}), 3L);
        shows(3, u"300000"_s, u"6.00"_s);
        // 200 pixels below the third line there must be no remains of the 40 earlier ones.
        QVERIFY(!m_dw->view()->indexAt(cellCentre(3, u"stockcode"_s) + QPoint(0, 200)).isValid());
        // The same number of rows again, where a check on the count alone would not notice that
        // the lines were replaced.
        QCOMPARE(m_dw->Retrieve({few}), 3L);
        shows(3, u"300000"_s, u"6.00"_s);
        QCOMPARE(m_dw->Retrieve({many}), 40L);
        shows(40, u"600000"_s, u"40.00"_s);
        // A day without rows leaves no current row, and the total shows 0.00 instead of the last
        // sum.
        QCOMPARE(m_dw->Retrieve({few.addDays(1)}), 0L);
        shows(0, QString(), u"0.00"_s);
    }

    void pieSlicesAreLabelledByTheRule()
    {
        TestWorkDir wd;
        rt::Transaction t;
        QCOMPARE(TestWorkDir::connect(t), 0);
        // A grid whose rows are drawn as a pie: one column names the slice and the other gives its
        // size.
        const rt::GridDefinition pie{
            .name = u"dw_test_pie"_s,
            .select = u"SELECT direction, sum(tradecount * tradeprice) AS expr1001 "
                      "FROM RURezadTrade GROUP BY direction"_s,
            .columns = {{u"direction"_s, rt::ColumnType::Char, 10},
                        {u"expr1001"_s, rt::ColumnType::Number}},
            .pie = rt::PiePresentation{.name = u"gr_1"_s,
                                       .category = u"direction"_s,
                                       .value = u"expr1001"_s,
                                       .title = u"money"_s,
                                       .label =
                                           [](const rt::PieSlice &s) {
                                               // With a single series the label is the share in
                                               // percent. Only with several series would it be the
                                               // name of the series.
                                               return s.seriesCount > 1
                                                          ? s.series
                                                          : rt::GridFormat::number(
                                                                s.percentOfSeries, u"0.00%");
                                           }},
        };
        rt::DataWindow dw(pie);
        dw.SetTransObject(&t);
        // With GROUP BY an empty table gives no groups, so there are no rows and no slices, but
        // the title is set all the same.
        QCOMPARE(dw.Retrieve(), 0L);
        QCOMPARE(dw.pieView()->series()->count(), 0);
        QCOMPARE(dw.pieView()->chart()->title(), u"money"_s);
        // The sums are 300 * 2.5 = 750 and 100 * 2.5 = 250, which makes shares of 75 and 25
        // percent.
        for (const auto &[direction, count] : {std::pair{u"B"_s, 300}, {u"S"_s, 100}})
            QCOMPARE(t.execute(u"INSERT INTO RURezadTrade (direction, tradecount, tradeprice) "
                               "VALUES (?, ?, 2.5)"_s,
                               {direction, count}),
                     0);
        QCOMPARE(dw.Retrieve(), 2L);
        QStringList labels;
        for (QPieSlice *s : dw.pieView()->series()->slices())
            labels << s->label();
        // The select sets no order for its groups, so the labels are sorted before they are
        // compared.
        labels.sort();
        QCOMPARE(labels, (QStringList{u"25.00%"_s, u"75.00%"_s}));
    }
};

// Creates a full QApplication, which the widgets here need.
QTEST_MAIN(TestDataWindow)
#include "tst_datawindow.moc"
