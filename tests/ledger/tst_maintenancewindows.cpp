/*
 * Drives the rate and the stock maintenance window through their buttons, cells and keys, then
 * checks the database file and the recorded messages. The init slot builds a work directory, a
 * connection, a fixed clock, a message recorder and a main window for each run, and cleanup takes
 * them down. A test calls open first: it sets the Kind and the window that the grid, click and
 * save helpers rely on. Cases that both windows share run once per window, told apart by the
 * "which" data column.
 */
#include "TestWorkDir.h"
#include "ledger/ChargeRates.h"
#include "ledger/w_rurezad_rate.h"
#include "ledger/w_rurezad_stock.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataWindow.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Convert.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Units.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// What tells the two windows apart in the cases they share.
struct Kind
{
    // Goes straight into the SQL text the tests build, so it must be a plain table name.
    QString table;
    // Object name by which findChild looks up the grid; the save button is found the same way.
    QString grid;
    QString saveButton;
    QString first, second; // the two columns a test fills
    // Values the two columns accept. The second is a double for the rate window and a text for the
    // stock window, which is why both are variants.
    QVariant firstValue, secondValue;
};

// Only "rate" selects the rate window; every other name gives the stock window. The branch in open
// has the same rule, so the two must stay in step.
Kind kindOf(const QString &window)
{
    if (window == u"rate")
        return {u"RURezadRate"_s, u"dw_stockrate"_s, u"cb_save"_s, u"class"_s,
                u"rate"_s,        u"印花税"_s,       0.001};
    return {u"RURezad"_s,   u"dw_stock"_s, u"cb_1"_s,    u"stockcode"_s,
            u"stockname"_s, u"600000"_s,   u"浦发银行"_s};
}

} // namespace

class TestMaintenanceWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorkDir> wd;
    // Also published as dz::sqlca for the windows, so it has to outlive them.
    std::unique_ptr<rt::Transaction> sqlca;
    std::unique_ptr<rt::MessageRecorder> boxes;
    std::unique_ptr<QWidget> mainWindow;
    // Today is 2024-04-02 in every run, so the start date a new rate gets can be compared with a
    // fixed text.
    rt::FixedClock clock{QDateTime(QDate(2024, 4, 2), QTime(10, 30))};
    // Becomes null once the window is deleted, so a test may delete the window itself and cleanup
    // can still delete through this pointer.
    QPointer<TableMaintenanceWindow> window;
    Kind kind;

    // Reads by way of the database file's path and not through sqlca, so the checks don't depend
    // on what the grid believes it has stored.
    QVariantList stored(const QString &sql) { return TestWorkDir::column(wd->databaseFile(), sql); }
    int storedCount() { return stored(u"SELECT count(*) FROM "_s + kind.table).value(0).toInt(); }
    QStringList messages() const
    {
        // A box with a title other than "提示" changes its text here, so a test that compares the
        // messages checks the titles as well.
        QStringList out;
        for (const auto &m : boxes->shown)
            out << (m.title == u"提示"_s ? m.text : u"wrong title: "_s + m.title);
        return out;
    }
    void open(const QString &which)
    {
        // Set before the window opens, since grid, save and storedCount read it. A second open in
        // the same test switches them all to the other table.
        kind = kindOf(which);
        if (which == u"rate")
            window = rt::Open<w_rurezad_rate>(mainWindow.get());
        else
            window = rt::Open<w_rurezad_stock>(mainWindow.get());
        QVERIFY(window);
        // QApplication::focusWidget() returns null while no window of the program is active, and
        // editor and the key tests depend on it.
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    rt::DataWindow *grid() const { return window->findChild<rt::DataWindow *>(kind.grid); }
    void click(const QString &button)
    {
        auto *b = window->findChild<QPushButton *>(button);
        QVERIFY2(b, qPrintable(button));
        b->click();
    }
    void save() { click(kind.saveButton); }
    void addFilledRow(const QVariant &first, const QVariant &second)
    {
        click(u"cb_insertbuy"_s);
        // The row count serves as the new row's number, which holds because the insert adds at the
        // end. Rows count from 1 in the grid's own calls but from 0 in model()->index.
        const long r = grid()->RowCount();
        grid()->SetItem(r, kind.first, first);
        grid()->SetItem(r, kind.second, second);
    }
    // Null when the focus is on something other than a line edit, such as the drop-down of a code
    // table cell.
    QLineEdit *editor() const { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); }
    QString currentColumn() const
    {
        // The view's column number is a position in the list of shown columns. A current cell must
        // exist: without one the column is -1, which is out of range for at().
        return grid()->definition().shown.at(grid()->view()->currentIndex().column()).name;
    }

    static void bothWindows()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("rate") << u"rate"_s;
        QTest::newRow("stock") << u"stock"_s;
    }

private slots:
    void init()
    {
        // Windows come and go between the tests, and closing the last visible one would otherwise
        // make the application quit.
        QApplication::setQuitOnLastWindowClosed(false);
        wd = std::make_unique<TestWorkDir>(QStringList{u"RURezad.ico"_s});
        sqlca = std::make_unique<rt::Transaction>();
        QCOMPARE(TestWorkDir::connect(*sqlca), 0);
        dz::sqlca = sqlca.get();
        rt::Clock::install(&clock);
        boxes = std::make_unique<rt::MessageRecorder>();
        mainWindow = std::make_unique<QWidget>();
        dz::w_rurezad_main = mainWindow.get();
        // Shown so that the Esc test can see it disappear; a main window that was never shown
        // would count as hidden from the start.
        mainWindow->show();
    }
    void cleanup()
    {
        // The window goes first, while its parent, the connection and the clock still exist. After
        // that each global is cleared before the object it points to is destroyed, and the work
        // directory goes last, once the connection to the database in it is closed.
        delete window.data();
        dz::w_rurezad_main = nullptr;
        mainWindow.reset();
        boxes.reset();
        rt::Clock::install(nullptr);
        dz::sqlca = nullptr;
        sqlca.reset();
        wd.reset();
    }

    void windowAndControls_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("controls");
        // In the units of rt::unitGeometry, not in pixels.
        QTest::addColumn<QRect>("gridPlace");
        QTest::addColumn<bool>("resizable");
        QTest::newRow("rate") << u"rate"_s << u"费率设置"_s
                              << QStringList{u"cb_save"_s, u"cb_deletebuy"_s, u"cb_insertbuy"_s,
                                             u"dw_stockrate"_s, u"cb_close"_s}
                              << QRect(14, 12, 1577, 1244) << false;
        QTest::newRow("stock") << u"stock"_s << u"股票权证资料维护"_s
                               << QStringList{u"cb_1"_s, u"cb_deletebuy"_s, u"cb_insertbuy"_s,
                                              u"dw_stock"_s, u"cb_close"_s}
                               << QRect(9, 12, 1033, 1252) << true;
    }
    void windowAndControls()
    {
        QFETCH(QString, which);
        QFETCH(QString, title);
        QFETCH(QStringList, controls);
        QFETCH(QRect, gridPlace);
        QFETCH(bool, resizable);
        open(which);
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(window->parentWidget(), mainWindow.get());
        QVERIFY(window->isWindow());
        QVERIFY(!window->isModal());
        QVERIFY(!window->windowIcon().isNull());
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        // A window whose minimum and maximum size are equal cannot be resized.
        QCOMPARE(window->minimumSize() == window->maximumSize(), !resizable);
        // earlier controls lie on top: the stacking runs against the creation order
        QStringList order;
        // Children come in creation order and prepend reverses them: the expected list ends with
        // cb_close, so that button must be created first. Children that are not widgets are left
        // out.
        for (QObject *o : window->children())
            if (o->isWidgetType())
                order.prepend(o->objectName());
        QCOMPARE(order, controls);
        QCOMPARE(rt::unitGeometry(grid()), gridPlace);
        auto *insert = window->findChild<QPushButton *>(u"cb_insertbuy"_s);
        QCOMPARE(insert->text(), u"新增"_s);
        QVERIFY(insert->font().bold());
        QCOMPARE(insert->font().family(), u"宋体"_s);
        if (resizable) {
            // the controls keep their places
            const QRect button = insert->geometry();
            window->resize(window->size() + QSize(200, 150));
            QCOMPARE(rt::unitGeometry(grid()), gridPlace);
            QCOMPARE(insert->geometry(), button);
        }
        // a second opening brings the open window forward
        QPointer<TableMaintenanceWindow> first = window;
        open(which);
        QCOMPARE(window.data(), first.data());
    }

    void savingWithNothingToWrite_data() { bothWindows(); }
    void savingWithNothingToWrite()
    {
        QFETCH(QString, which);
        open(which);
        click(u"cb_deletebuy"_s); // an empty grid: nothing happens
        QVERIFY(boxes->shown.isEmpty());
        save();
        // a row added and deleted again leaves nothing to write
        click(u"cb_insertbuy"_s);
        click(u"cb_deletebuy"_s);
        QCOMPARE(grid()->RowCount(), 0L);
        save();
        // Exactly two messages, one per save: a save with nothing to write still reports success,
        // and neither delete says a word.
        QCOMPARE(messages(), (QStringList{u"---保存成功！"_s, u"---保存成功！"_s}));
        QCOMPARE(storedCount(), 0);
    }

    void aNewRowSavedUntouched()
    {
        // a new rate starts today, so it is written even with nothing typed
        open(u"rate"_s);
        click(u"cb_insertbuy"_s);
        QCOMPARE(grid()->GetRow(), 1L);
        QVERIFY(grid()->isAncestorOf(QApplication::focusWidget()));
        save();
        // In SQL a null operand makes the whole joined text null, so coalesce turns the empty
        // columns into 'none' and keeps the date readable.
        QCOMPARE(stored(u"SELECT usetime || '|' || coalesce(class, 'none') || '|' || "
                        u"coalesce(rate, 'none') || '|' || coalesce(direction, 'none') "
                        u"FROM RURezadRate"_s),
                 QVariantList{u"2024-04-02 00:00:00|none|none|none"_s});
        delete window.data();
        // an empty stock row is not written
        open(u"stock"_s);
        click(u"cb_insertbuy"_s);
        save();
        // Counts the stock table, since the second open has switched the Kind. The recorder was
        // not cleared in between, so the messages below cover both windows.
        QCOMPARE(storedCount(), 0);
        QCOMPARE(messages(), (QStringList{u"---保存成功！"_s, u"---保存成功！"_s}));
    }

    void aRowSavedInThisOpeningCanBeEditedAndDeleted_data() { bothWindows(); }
    void aRowSavedInThisOpeningCanBeEditedAndDeleted()
    {
        QFETCH(QString, which);
        open(which);
        addFilledRow(kind.firstValue, kind.secondValue);
        save();
        const QVariantList ids = stored(u"SELECT id FROM "_s + kind.table);
        QCOMPARE(ids.size(), 1);
        // The database assigns the id, and after the save the row in the grid must carry the same
        // one.
        QCOMPARE(grid()->GetItemString(1, u"id"_s), ids[0].toString());

        grid()->SetItem(1, kind.second, which == u"rate" ? QVariant(0.0005) : u"浦发"_s);
        save();
        QCOMPARE(stored(u"SELECT "_s + kind.second + u" FROM "_s + kind.table),
                 QVariantList{which == u"rate" ? QVariant(0.0005) : QVariant(u"浦发"_s)});

        click(u"cb_deletebuy"_s);
        save();
        QCOMPARE(storedCount(), 0);
        // One success message for each of the three saves: the insert, the update and the delete.
        QCOMPARE(messages(), QStringList(3, u"---保存成功！"_s));
    }

    void aFailedSaveThenASuccessfulOneStoresEachChangeOnce_data() { bothWindows(); }
    void aFailedSaveThenASuccessfulOneStoresEachChangeOnce()
    {
        QFETCH(QString, which);
        // Needed before open, because the row must be in the table when the window opens and loads
        // its grid.
        kind = kindOf(which);
        QCOMPARE(sqlca->execute(u"INSERT INTO "_s + kind.table + u" ("_s + kind.first + u", "_s +
                                    kind.second + u") VALUES (?, ?)"_s,
                                {kind.firstValue, kind.secondValue}),
                 0);
        // Fires on inserts only, and only for the value 'bad'. The update of the existing row
        // would succeed on its own, so the save fails halfway through its changes.
        QCOMPARE(sqlca->execute(u"CREATE TRIGGER refuse BEFORE INSERT ON "_s + kind.table +
                                u" WHEN NEW."_s + kind.first +
                                u" = 'bad' BEGIN SELECT RAISE(ABORT, 'refused'); END"_s),
                 0);
        QCOMPARE(sqlca->commit(), 0);
        open(which);
        QCOMPARE(grid()->RowCount(), 1L);
        grid()->SetItem(1, kind.first, which == u"rate" ? u"手续费"_s : u"000001"_s);
        addFilledRow(u"bad"_s, kind.secondValue);
        save();
        QCOMPARE(storedCount(), 1);
        // The first row still has its old value: the update was undone along with the refused
        // insert.
        QCOMPARE(stored(u"SELECT "_s + kind.first + u" FROM "_s + kind.table),
                 QVariantList{kind.firstValue});
        // Both changes, the edited row and the new one, remain pending after the failure, so the
        // next save can send them again.
        QCOMPARE(grid()->store().ModifiedCount(), 2L);

        grid()->SetItem(2, kind.first, kind.firstValue);
        save();
        QCOMPARE(messages(), (QStringList{u"---保存失败！"_s, u"---保存成功！"_s}));
        // Two rows in total: the update was applied to the existing row and the corrected row was
        // inserted once. A repeated insert would show up as a third value.
        QCOMPARE(stored(u"SELECT "_s + kind.first + u" FROM "_s + kind.table + u" ORDER BY id"_s),
                 (QVariantList{which == u"rate" ? u"手续费"_s : u"000001"_s, kind.firstValue}));
        QCOMPARE(grid()->store().ModifiedCount(), 0L);
    }

    void rateCellsTakeOnlyWhatFits()
    {
        open(u"rate"_s);
        click(u"cb_insertbuy"_s);
        rt::DataWindow *dw = grid();
        // the two drop-downs over their code tables
        QCOMPARE(currentColumn(), u"class"_s);
        auto *box = qobject_cast<QComboBox *>(QApplication::focusWidget());
        QVERIFY(box);
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        QCOMPARE(entries, (QStringList{u"手续费"_s, u"印花税"_s}));
        box->setCurrentIndex(1);
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(dw->GetItemString(1, u"class"_s), u"印花税"_s);

        // a rate that is no number cannot leave its cell: it stays as typed and
        // the user is told why, on Tab and again when the save asks for it
        QCOMPARE(currentColumn(), u"rate"_s);
        QVERIFY(editor());
        // The letters do enter the cell; the check comes on leaving it, not at each key.
        QTest::keyClicks(editor(), u"abc-"_s);
        QCOMPARE(editor()->text(), u"abc-"_s);
        QTest::keyClick(editor(), Qt::Key_Tab);
        QCOMPARE(currentColumn(), u"rate"_s);
        QCOMPARE(dw->GetItemString(1, u"rate"_s), QString());
        click(u"cb_save"_s);
        const QString refused = u"---费率：不是数字（只能输入数字、一个小数点和正负号）！"_s;
        QCOMPARE(messages(), (QStringList{refused, refused, u"---保存失败！"_s}));
        QCOMPARE(storedCount(), 0);
        editor()->setText(u"0.0005"_s);
        QTest::keyClick(editor(), Qt::Key_Tab);
        QCOMPARE(dw->cellText(1, u"rate"_s), u"0.0005"_s);

        // the start date through its mask, shown as short date and time
        QCOMPARE(currentColumn(), u"usetime"_s);
        QVERIFY(editor());
        // The cell already holds today's date. Selecting it lets the eight digits replace it, and
        // the mask supplies the separators.
        editor()->selectAll();
        QTest::keyClicks(editor(), u"20230827"_s);
        QTest::keyClick(editor(), Qt::Key_Tab);
        QCOMPARE(dw->GetItemDateTime(1, u"usetime"_s), QDateTime(QDate(2023, 8, 27), QTime(0, 0)));
        QVERIFY(dw->cellText(1, u"usetime"_s).startsWith(rt::shortDate(QDate(2023, 8, 27)) + u' '));

        QCOMPARE(currentColumn(), u"direction"_s);
        box = qobject_cast<QComboBox *>(QApplication::focusWidget());
        QVERIFY(box);
        QCOMPARE(box->count(), 3);
        // The third entry is empty, so a rate row can also be left without a direction.
        QCOMPARE(box->itemText(2), QString());
        box->setCurrentIndex(1);
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(dw->cellText(1, u"direction"_s), u"卖出"_s);
        click(u"cb_save"_s);
        // No coalesce here: a column left null would make the whole text null and fail the
        // comparison.
        QCOMPARE(stored(u"SELECT class || '|' || rate || '|' || usetime || '|' || direction "
                        u"FROM RURezadRate"_s),
                 QVariantList{u"印花税|0.0005|2023-08-27 00:00:00|卖出"_s});
    }

    void aRateStoredTodayAppliesFromTomorrow()
    {
        open(u"rate"_s);
        click(u"cb_insertbuy"_s);
        grid()->SetItem(1, u"class"_s, u"手续费"_s);
        grid()->SetItem(1, u"rate"_s, 0.003);
        grid()->SetItem(1, u"direction"_s, u"买进"_s);
        save();
        const QDate today = rt::Clock::today();
        // The new row starts on the fixed today, 2024-04-02: a purchase that day finds no rate and
        // gets 0, one on 2024-04-03 gets 0.003.
        QVERIFY(ChargeRates::commissionForBuying(*sqlca, today) == 0);
        QVERIFY(ChargeRates::commissionForBuying(*sqlca, today.addDays(1)) == rt::Decimal("0.003"));
    }

    void stockCellsStopAtTheirLimitsAndCodesMayRepeat()
    {
        open(u"stock"_s);
        for (int i = 0; i < 2; ++i) {
            click(u"cb_insertbuy"_s);
            // the new row becomes current in the column the cursor was in
            grid()->view()->setCurrentIndex(grid()->model()->index(i, 0));
            QVERIFY(editor());
            // Two characters more than the column takes: of 12 sixes 10 stay, and below, of 52
            // letters 50 stay. Tab then moves on to the name in the same row.
            QTest::keyClicks(editor(), QString(12, u'6'));
            QTest::keyClick(editor(), Qt::Key_Tab);
            QVERIFY(editor());
            QTest::keyClicks(editor(), QString(52, u'n'));
            QTest::keyClick(editor(), Qt::Key_Tab);
        }
        save();
        // A new window loads its rows from the database, so the lengths checked are the stored
        // ones and not those left in the old grid. Both rows come back although their codes are
        // equal.
        delete window.data();
        open(u"stock"_s);
        QCOMPARE(grid()->RowCount(), 2L);
        for (long r = 1; r <= 2; ++r) {
            QCOMPARE(grid()->GetItemString(r, u"stockcode"_s), QString(10, u'6'));
            QCOMPARE(grid()->GetItemString(r, u"stockname"_s), QString(50, u'n'));
        }
    }

    void escEndsTheRun_data() { bothWindows(); }
    void escEndsTheRun()
    {
        QFETCH(QString, which);
        open(which);
        addFilledRow(kind.firstValue, kind.secondValue);
        // Sent to whichever widget has the focus after the insert, so Esc has to work from inside
        // the grid.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Esc hides the main window too, not just the maintenance window, and the unsaved row is
        // dropped without a question or a message.
        QVERIFY(!mainWindow->isVisible());
        QCOMPARE(storedCount(), 0);
        QVERIFY(boxes->shown.isEmpty());
    }
};

// Supplies main with a QApplication and runs init and cleanup around each data row. The moc file
// is included below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestMaintenanceWindows)
#include "tst_maintenancewindows.moc"
