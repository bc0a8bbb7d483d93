/*
 * Runs the trade page as a user would, with clicks, typed text and double clicks, against a fresh
 * database for each test function. Edits gather in the buy and sell grids until a save button
 * writes that half and commits, while double clicks go through dz::MainFunctions to a recorder
 * that writes on the same transaction. The tests therefore compare what the grids hold, what the
 * database file holds and which messages were shown. init() sets the globals before the page
 * exists, and cleanup() destroys the page before clearing them.
 */
#include "TestWorkDir.h"
#include "ledger/TradePage.h"
#include "ledger/w_rurezad_tradequery.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataWindow.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MainFunctions.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Units.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kBuy = u"买进"_s;
const QString kSell = u"卖出"_s;

// Stands in for the main window: notes the quote and history calls, and appends
// the history row on the transaction as the main window does.
class RecordingMainFunctions : public dz::MainFunctions
{
public:
    void uf_display_webpage(const QString &strstockcode) override
    {
        calls << u"quote "_s + strstockcode;
    }
    // Leaves the row uncommitted, so it shares the fate of the page's next save: a commit keeps it
    // and a rollback drops it. aFailedSaveKeepsEveryChangeForTheNext() depends on this.
    void uf_append_history(const QString &stockcode, const QString &stockname) override
    {
        calls << u"history "_s + stockcode + u'|' + stockname;
        dz::sqlca->execute(u"INSERT INTO RURezadRecord (StockCode, StockName) VALUES (?, ?)"_s,
                           {stockcode, stockname});
    }
    // The calls in the order they came, as "quote code" or "history code|name". An unknown stock
    // leaves nothing after the bar.
    QStringList calls;
};

} // namespace

class TestTradePage : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorkDir> wd;
    std::unique_ptr<rt::Transaction> sqlca;
    std::unique_ptr<rt::MessageRecorder> boxes;
    // Registered with dz::setMainFunctions() as a plain pointer, so the registration has to be
    // cleared before this object goes.
    std::unique_ptr<RecordingMainFunctions> mainWindow;
    std::unique_ptr<TradePage> page;
    // The working day of the fixture. The lines and rates are dated relative to it, so changing it
    // means changing the literal dates in the expectations too.
    const QDate day{2024, 4, 2};

    // Reads from the database file and not through the page's transaction, so it shows what a save
    // has really committed.
    QVariantList stored(const QString &sql) { return TestWorkDir::column(wd->databaseFile(), sql); }
    int storedCount(const QString &table)
    {
        return stored(u"SELECT count(*) FROM "_s + table).value(0).toInt();
    }
    // Runs on the page's own transaction and does not commit; the caller has to, if the change
    // must outlast a rollback. A failed check leaves this helper but not the test that called it.
    void exec(const QString &sql, const QVariantList &args = {})
    {
        QCOMPARE(sqlca->execute(sql, args), 0);
    }
    // Stores the trade at midnight, since retrieving a day finds only lines with exactly that
    // time. Callers commit and then call retrieveDay() to bring it into the grid.
    void storeTrade(const QString &code, const QString &direction, const QDate &on,
                    const QString &memo = {})
    {
        exec(u"INSERT INTO RURezadTrade (stockcode, direction, tradetime, memo) "
             u"VALUES (?, ?, ?, ?)"_s,
             {code, direction, QDateTime(on, QTime(0, 0)), memo});
    }
    QStringList messages() const
    {
        QStringList out;
        // A box with another title is marked in the list, so comparing the texts checks the titles
        // as well.
        for (const auto &m : boxes->shown)
            out << (m.title == u"提示"_s ? m.text : u"wrong title: "_s + m.title);
        return out;
    }
    // The helpers below map a direction to its half of the page, so one test body can run for both
    // and can address the opposite half with !buying.
    rt::DataWindow *gridOf(bool buying) { return buying ? page->dw_stockbuy : page->dw_stocksale; }
    QPushButton *insertOf(bool buying) { return buying ? page->cb_insertbuy : page->cb_insertsale; }
    QPushButton *saveOf(bool buying) { return buying ? page->cb_buysave : page->cb_salesave; }
    // Gives null when the focus is not in a line edit, for example when no cell is being edited.
    static QLineEdit *editor() { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); }
    static QString currentColumn(rt::DataWindow *dw)
    {
        // An empty name means that no cell is current.
        const QModelIndex i = dw->view()->currentIndex();
        return i.isValid() ? dw->definition().shown.at(i.column()).name : QString();
    }
    static void makeCurrent(rt::DataWindow *dw, long row, const QString &column)
    {
        // Rows count from 1 in the grid's own calls but from 0 in the Qt model, hence the
        // subtraction. Focus goes to the view first so that the cell made current can open its
        // editor.
        dw->view()->setFocus();
        dw->view()->setCurrentIndex(
            dw->model()->index(int(row - 1), dw->definition().shownIndex(column)));
    }
    // Types into the cell that has the focus, so the caller must have made one current or inserted
    // a line. Without Enter the text stays in the open editor and has not reached the grid yet.
    static void typeInto(const QString &text, bool enter)
    {
        QLineEdit *e = editor();
        QVERIFY(e);
        e->selectAll();
        QTest::keyClicks(e, text);
        if (enter)
            QTest::keyClick(e, Qt::Key_Return);
    }

private slots:
    void init()
    {
        wd = std::make_unique<TestWorkDir>();
        sqlca = std::make_unique<rt::Transaction>();
        QCOMPARE(TestWorkDir::connect(*sqlca), 0);
        dz::sqlca = sqlca.get();
        // Set again for each test, because noLineWithoutAWorkingDay() leaves an invalid date
        // behind.
        dz::daworkdateglobal = day;
        boxes = std::make_unique<rt::MessageRecorder>();
        mainWindow = std::make_unique<RecordingMainFunctions>();
        dz::setMainFunctions(mainWindow.get());

        const QString rate = u"INSERT INTO RURezadRate (class, rate, usetime, direction) "
                             u"VALUES (?, ?, ?, ?)"_s;
        // Dated a month before the working day, so these are the rates the new lines must carry.
        // There is no stamp tax row for buying, which is why a buy line gets a tax rate of 0.
        const QDateTime march(QDate(2024, 3, 1), QTime(0, 0));
        exec(rate, {u"手续费"_s, 0.0003, march, kBuy});
        exec(rate, {u"手续费"_s, 0.0003, march, kSell});
        exec(rate, {u"印花税"_s, 0.001, march, kSell});
        // dated the working day itself: in force from the next day on
        exec(rate, {u"手续费"_s, 0.0009, QDateTime(day, QTime(0, 0)), kBuy});
        // Were this row picked up, new lines would show 0.0009 instead of 0.0003.
        exec(rate, {u"手续费"_s, 0.0009, QDateTime(day, QTime(0, 0)), kSell});
        const QString stock = u"INSERT INTO RURezad (stockcode, stockname) VALUES (?, ?)"_s;
        exec(stock, {u"600000"_s, u"浦发银行"_s});
        // The same code a second time under another name lets aTypedCodeFillsTheName() show which
        // of the two rows wins.
        exec(stock, {u"600000"_s, u"浦发银行(重复)"_s});
        exec(stock, {u"000001"_s, u"平安银行"_s});
        // Committed before the page starts to work, so that a rollback in a test cannot take the
        // rates and stocks away.
        QCOMPARE(sqlca->commit(), 0);

        page = std::make_unique<TradePage>();
        // The grids need their transaction before the first retrieval.
        page->bind(*sqlca);
        page->retrieveDay(day);
        page->resize(700, 640);
        page->show();
        QApplication::setActiveWindow(page.get());
        // Cell editors are found through the focus widget, so no test may start before the window
        // is active.
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
    }
    void cleanup()
    {
        // The page goes first, while the recorder, the message boxes and the connection it may
        // call on still exist. Each global pointer is cleared before the object behind it is
        // destroyed.
        page.reset();
        dz::setMainFunctions(nullptr);
        mainWindow.reset();
        boxes.reset();
        dz::sqlca = nullptr;
        sqlca.reset();
        wd.reset();
    }

    void controlsOfThePage()
    {
        QCOMPARE(page->objectName(), u"tabpage_2"_s);
        // earlier controls lie on top: the stacking runs against the creation order
        QStringList order;
        // Child widgets are listed with the bottom one first, so prepending puts the topmost
        // control at the head of the list. Children that are not widgets are left out.
        for (QObject *o : page->children())
            if (o->isWidgetType())
                order.prepend(o->objectName());
        QCOMPARE(order, (QStringList{u"cb_salesave"_s, u"st_36"_s, u"cb_tradequery"_s,
                                     u"dw_stocksale"_s, u"cb_deletesale"_s, u"cb_insertsale"_s,
                                     u"cb_deletebuy"_s, u"cb_insertbuy"_s, u"st_5"_s,
                                     u"cb_buysave"_s, u"dw_stockbuy"_s, u"st_4"_s}));
        QCOMPARE(rt::unitGeometry(page->dw_stocksale), QRect(5, 1292, 2473, 1092));
        QCOMPARE(rt::unitGeometry(page->cb_tradequery), QRect(1979, 12, 457, 84));
        QCOMPARE(rt::unitGeometry(page->st_5), QRect(5, 1212, 416, 64));
        QCOMPARE(page->st_36->text(), u"（双击记录可显示即时行情）"_s);
        for (QWidget *w : QList<QWidget *>{page->cb_salesave, page->cb_insertbuy, page->st_36}) {
            QCOMPARE(w->font().family(), u"宋体"_s);
            QCOMPARE(w->font().pointSize(), 10);
        }
        for (QLabel *l : {page->st_4, page->st_5}) {
            QCOMPARE(l->font().family(), u"黑体"_s);
            QVERIFY(l->font().italic());
        }
        QCOMPARE(page->dw_stockbuy->definition().name, u"dw_stockbuy"_s);
        QCOMPARE(page->dw_stocksale->definition().name, u"dw_stocksale"_s);
        QVERIFY(page->dw_stockbuy->view()->verticalScrollBar()->hasTracking());
        QCOMPARE(page->dw_stocksale->view()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    }

    void newLinesCarryTheDayAndItsRates_data()
    {
        QTest::addColumn<bool>("buying");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("saved");
        QTest::newRow("buy") << true << u"0.0003"_s << u"0"_s << u"---买入记录保存成功！"_s;
        QTest::newRow("sell") << false << u"0.0003"_s << u"0.001"_s << u"---卖出记录保存成功！"_s;
    }
    void newLinesCarryTheDayAndItsRates()
    {
        QFETCH(bool, buying);
        QFETCH(QString, fee);
        QFETCH(QString, tax);
        QFETCH(QString, saved);
        rt::DataWindow *dw = gridOf(buying);
        const QString direction = buying ? kBuy : kSell;
        insertOf(buying)->click();
        insertOf(buying)->click();
        // The second click appends a further line and makes it current; the first line, though
        // still empty, is kept.
        QCOMPARE(dw->RowCount(), 2L);
        QCOMPARE(dw->GetRow(), 2L);
        QCOMPARE(currentColumn(dw), u"stockcode"_s);
        QVERIFY(dw->isAncestorOf(QApplication::focusWidget()));
        // a pending line of the other half stays out of this half's save
        insertOf(!buying)->click();
        for (long r = 1; r <= 2; ++r) {
            QCOMPARE(dw->GetItemDateTime(r, u"tradetime"_s), QDateTime(day, QTime(0, 0)));
            QCOMPARE(dw->GetItemString(r, u"direction"_s), direction);
            // The values come from the March rates. Buying expects 0.0003 and 0, selling 0.0003
            // and 0.001.
            QCOMPARE(dw->GetItemString(r, u"feerate"_s), fee);
            QCOMPARE(dw->GetItemString(r, u"taxrate"_s), tax);
            QCOMPARE(dw->GetItemString(r, u"stockcode"_s), QString());
        }

        saveOf(buying)->click();
        QCOMPARE(messages(), QStringList{saved});
        // Joining with || gives NULL as soon as one part is NULL, so the empty code and count are
        // replaced by a word to keep the row readable.
        const QVariantList rows = stored(
            u"SELECT direction || '|' || tradetime || '|' || feerate || '|' || taxrate || '|' || "
            u"coalesce(stockcode, 'none') || '|' || coalesce(tradecount, 'none') FROM "
            u"RURezadTrade ORDER BY id"_s);
        // A zero rate reads 0 in the grid, but SQLite writes the stored real number as 0.0 when it
        // is joined to text.
        const QString line = direction + u"|2024-04-02 00:00:00|"_s + fee + u'|' +
                             (tax == u"0"_s ? u"0.0"_s : tax) + u"|none|none"_s;
        QCOMPARE(rows, (QVariantList{line, line}));
        const QVariantList ids = stored(u"SELECT id FROM RURezadTrade ORDER BY id"_s);
        // After the save each line carries the key of its own database row, which later updates
        // and deletions need.
        QCOMPARE(dw->GetItemString(1, u"id"_s), ids.value(0).toString());
        QCOMPARE(dw->GetItemString(2, u"id"_s), ids.value(1).toString());
        QCOMPARE(gridOf(!buying)->RowCount(), 1L);
        // The other half still has its line waiting, so its own save button can write it later.
        QCOMPARE(gridOf(!buying)->store().ModifiedCount(), 1L);

        // nothing left to write: committed and reported all the same
        saveOf(buying)->click();
        QCOMPARE(messages(), (QStringList{saved, saved}));
        // Saving again must not insert the same lines a second time.
        QCOMPARE(storedCount(u"RURezadTrade"_s), 2);
    }

    void deletingLines()
    {
        rt::DataWindow *dw = page->dw_stockbuy;
        page->cb_deletebuy->click(); // an empty grid: nothing at all
        QVERIFY(boxes->shown.isEmpty());

        storeTrade(u"600000"_s, kBuy, day);
        QCOMPARE(sqlca->commit(), 0);
        page->retrieveDay(day);
        QCOMPARE(dw->RowCount(), 1L);
        page->cb_insertbuy->click();
        // The inserted line is the current one, so the button removes it and leaves the stored
        // line.
        page->cb_deletebuy->click(); // the unsaved line goes, leaving nothing to write
        QCOMPARE(dw->RowCount(), 1L);
        // A line that never reached the database leaves no deletion to carry out, so the count
        // stays at 0.
        QCOMPARE(dw->store().DeletedCount(), 0L);
        dw->ScrollToRow(1);
        page->cb_deletebuy->click();
        QCOMPARE(dw->RowCount(), 0L);
        QVERIFY(dw->isAncestorOf(QApplication::focusWidget()));
        // The row disappears from the grid at once but from the table only with the save below.
        QCOMPARE(storedCount(u"RURezadTrade"_s), 1);
        page->cb_buysave->click();
        QCOMPARE(messages(), QStringList{u"---买入记录保存成功！"_s});
        QCOMPARE(storedCount(u"RURezadTrade"_s), 0);
    }

    void aTypedCodeFillsTheName_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("known code") << u"000001"_s << u"平安银行"_s;
        QTest::newRow("a code kept twice gives the first entered") << u"600000"_s << u"浦发银行"_s;
        QTest::newRow("unknown code empties the name") << u"999999"_s << QString();
        // The trailing blank is part of the lookup, so "600000 " finds no stock although 600000
        // exists.
        QTest::newRow("the code as typed, blanks kept") << u"600000 "_s << QString();
    }
    void aTypedCodeFillsTheName()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        for (const bool buying : {true, false}) {
            rt::DataWindow *dw = gridOf(buying);
            insertOf(buying)->click();
            // A leftover name makes the difference visible between filling the name, emptying it
            // and not touching it.
            dw->SetItem(1, u"stockname"_s, u"旧名称"_s);
            // Inserting a line already puts the cursor in its code cell, so typing can start at
            // once.
            typeInto(code, true);
            QCOMPARE(dw->GetItemString(1, u"stockcode"_s), code);
            QCOMPARE(dw->GetItemString(1, u"stockname"_s), name);
            // Enter moved on like Tab
            QCOMPARE(currentColumn(dw), u"stockname"_s);
            QVERIFY(editor());
            QCOMPARE(editor()->objectName(), u"stockname"_s);
            // The name is filled in before the next editor opens. Otherwise that editor would
            // still hold the old name and could write it back.
            QCOMPARE(editor()->text(), name);
        }
    }

    void enterInTheRemarkCellActsAsTab()
    {
        rt::DataWindow *dw = page->dw_stocksale;
        page->cb_insertsale->click();
        page->cb_insertsale->click();
        // The remark is the last cell of a line, so Tab from here leads to the first cell of the
        // next line.
        makeCurrent(dw, 1, u"memo"_s);
        typeInto(u"stop loss"_s, true);
        QCOMPARE(dw->GetItemString(1, u"memo"_s), u"stop loss"_s);
        QCOMPARE(dw->GetRow(), 2L);
        QCOMPARE(currentColumn(dw), u"stockcode"_s);
        // the last cell of the last line stays where it is
        makeCurrent(dw, 2, u"memo"_s);
        typeInto(u"add more"_s, true);
        QCOMPARE(dw->GetItemString(2, u"memo"_s), u"add more"_s);
        QCOMPARE(dw->GetRow(), 2L);
        QCOMPARE(currentColumn(dw), u"memo"_s);
        // Enter at the very end must not append a line.
        QCOMPARE(dw->RowCount(), 2L);
    }

    void textBeingTypedIsAcceptedBeforeAButtonActs()
    {
        page->cb_insertsale->click();
        // The code is left in the open editor without Enter.
        typeInto(u"600000"_s, false);
        // click() runs the button's action without moving the focus, so the open editor gets no
        // focus change to make it hand over its text. The page has to take the text in itself
        // before it acts.
        page->cb_insertbuy->click();
        typeInto(u"000001"_s, false);
        // the buy save takes the sell grid's text too, but writes only its own lines
        page->cb_buysave->click();
        QCOMPARE(messages(), QStringList{u"---买入记录保存成功！"_s});
        QCOMPARE(stored(u"SELECT stockcode || '|' || stockname FROM RURezadTrade"_s),
                 QVariantList{u"000001|平安银行"_s});
        // Accepting the text also ran the name lookup, just as Enter would have.
        QCOMPARE(page->dw_stocksale->GetItemString(1, u"stockname"_s), u"浦发银行"_s);
        // The sell line is complete in its grid but still unsaved, because each save writes one
        // half.
        QCOMPARE(page->dw_stocksale->store().ModifiedCount(), 1L);
    }

    void doubleClick_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("code in the stock table")
            << u"600000"_s << u"line"_s
            << QStringList{u"quote 600000"_s, u"history 600000|浦发银行"_s};
        // An unknown code still asks for a quote and is still noted in the history, with an empty
        // name.
        QTest::newRow("code missing from it")
            << u"999999"_s << u"line"_s << QStringList{u"quote 999999"_s, u"history 999999|"_s};
        QTest::newRow("no code") << QString() << u"line"_s << QStringList{};
        // A code of blanks counts as no code, so neither call is made.
        QTest::newRow("blanks only") << u"   "_s << u"line"_s << QStringList{};
        QTest::newRow("title row") << u"600000"_s << u"title"_s << QStringList{};
        // The line does have a code here, so silence must come from the place clicked and not from
        // missing data.
        QTest::newRow("below the last line") << u"600000"_s << u"below"_s << QStringList{};
    }
    void doubleClick()
    {
        QFETCH(QString, code);
        QFETCH(QString, where);
        QFETCH(QStringList, calls);
        rt::DataWindow *dw = page->dw_stockbuy;
        page->cb_insertbuy->click();
        // A null code leaves the cell as the insert made it, while the blanks case does set a
        // value.
        if (!code.isNull())
            dw->SetItem(1, u"stockcode"_s, code);
        // Taken after the line is set up, so the comparison at the end detects a change made by
        // the double click itself.
        const long modified = dw->store().ModifiedCount();
        rt::GridView *view = dw->view();
        // The count column is chosen so that the click does not land on the code itself; a double
        // click anywhere in the line has to use that line's code.
        const QModelIndex cell = dw->model()->index(0, dw->definition().shownIndex(u"tradecount"));
        if (where == u"title")
            QTest::mouseDClick(view->horizontalHeader()->viewport(), Qt::LeftButton, {},
                               QPoint(view->visualRect(cell).center().x(), 5));
        else if (where == u"below")
            QTest::mouseDClick(
                view->viewport(), Qt::LeftButton, {},
                QPoint(view->visualRect(cell).center().x(), view->viewport()->height() - 3));
        else
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                               view->visualRect(cell).center());
        QCOMPARE(mainWindow->calls, calls);
        QVariantList history;
        // The history row is not committed yet, so it is counted on the transaction that wrote it
        // and not in the file as stored() would do.
        sqlca->selectInto(u"SELECT count(*) FROM RURezadRecord"_s, {}, history);
        QCOMPARE(history.value(0).toInt(), calls.isEmpty() ? 0 : 1);
        // Showing a quote must not mark the line as changed, or the next save would write it
        // without need.
        QCOMPARE(dw->store().ModifiedCount(), modified);
        QVERIFY(boxes->shown.isEmpty());
    }

    void aFailedSaveKeepsEveryChangeForTheNext()
    {
        storeTrade(u"600000"_s, kBuy, day, u"a"_s);
        storeTrade(u"000001"_s, kBuy, day, u"b"_s);
        // Refuses one particular insert, so the save fails on the new line while the update and
        // the deletion beside it would be accepted by themselves.
        exec(u"CREATE TRIGGER refuse_bad BEFORE INSERT ON RURezadTrade WHEN NEW.stockcode = 'bad' "
             u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
        QCOMPARE(sqlca->commit(), 0);
        page->retrieveDay(day);
        rt::DataWindow *dw = page->dw_stockbuy;
        QCOMPARE(dw->RowCount(), 2L);
        // Takes a row counted from 1 and clicks the middle of its first column; the model counts
        // from 0.
        auto doubleClickLine = [&](long row) {
            const QModelIndex cell = dw->model()->index(int(row - 1), 0);
            QTest::mouseDClick(dw->view()->viewport(), Qt::LeftButton, {},
                               dw->view()->visualRect(cell).center());
        };

        doubleClickLine(1); // a history row pending on the transaction
        // Three kinds of change wait for one save: an edited line, a deleted line and a new line
        // with the refused code.
        dw->SetItem(1, u"memo"_s, u"a2"_s);
        dw->ScrollToRow(2);
        page->cb_deletebuy->click();
        page->cb_insertbuy->click();
        // With the second line deleted, the inserted one has become row 2.
        dw->SetItem(2, u"stockcode"_s, u"bad"_s);
        page->cb_buysave->click();
        QCOMPARE(messages(), QStringList{u"---买入记录保存失败！"_s});
        // Both rows are as they were before the save. The edit and the deletion were undone
        // together with the refused insert.
        QCOMPARE(stored(u"SELECT stockcode || '|' || memo FROM RURezadTrade ORDER BY id"_s),
                 (QVariantList{u"600000|a"_s, u"000001|b"_s}));
        // The rollback covers the whole transaction, so it takes the history row of the double
        // click with it.
        QCOMPARE(storedCount(u"RURezadRecord"_s), 0);
        QCOMPARE(dw->RowCount(), 2L);
        // The grid must still know all it has to write: one deletion, plus the edited and the new
        // line as modified. Had the failed save cleared these marks, the next one would leave
        // changes out.
        QCOMPARE(dw->store().DeletedCount(), 1L);
        QCOMPARE(dw->store().ModifiedCount(), 2L);

        // With the code corrected, the second save has to carry the earlier edit and deletion too,
        // without the user repeating them.
        dw->SetItem(2, u"stockcode"_s, u"600036"_s);
        // The first history row was rolled back, so a second double click puts one on the
        // transaction again. This time the commit keeps it.
        doubleClickLine(1);
        page->cb_buysave->click();
        QCOMPARE(messages(), (QStringList{u"---买入记录保存失败！"_s, u"---买入记录保存成功！"_s}));
        // The remark of the new line is NULL and would blank the whole joined text, so it is
        // turned into an empty string.
        QCOMPARE(stored(u"SELECT stockcode || '|' || coalesce(memo, '') FROM RURezadTrade "
                        u"ORDER BY id"_s),
                 (QVariantList{u"600000|a2"_s, u"600036|"_s}));
        QCOMPARE(stored(u"SELECT stockcode || '|' || stockname FROM RURezadRecord"_s),
                 QVariantList{u"600000|浦发银行"_s});
        // After the successful save nothing is left waiting, so a further save would write no
        // line.
        QCOMPARE(dw->store().ModifiedCount(), 0L);
        QCOMPARE(dw->store().DeletedCount(), 0L);
    }

    void noLineWithoutAWorkingDay()
    {
        // An invalid date stands for no day chosen. Each insert button must then show the hint and
        // leave its grid empty.
        dz::daworkdateglobal = QDate();
        page->cb_insertbuy->click();
        page->cb_insertsale->click();
        QCOMPARE(page->dw_stockbuy->RowCount(), 0L);
        QCOMPARE(page->dw_stocksale->RowCount(), 0L);
        const QString hint = u"---查询或设置数据时请先选择日期!"_s;
        QCOMPARE(messages(), (QStringList{hint, hint}));
    }

    void retrievingADayListsItsLinesAndDropsPendingOnes()
    {
        storeTrade(u"600000"_s, kBuy, day);
        storeTrade(u"000001"_s, kSell, day);
        // The purchase of the next day must stay out of the list.
        storeTrade(u"600036"_s, kBuy, day.addDays(1));
        QCOMPARE(sqlca->commit(), 0);
        page->cb_insertbuy->click();
        // The empty line inserted just before is discarded by the retrieval, so one stored line
        // remains where there would otherwise be two.
        page->retrieveDay(day);
        QCOMPARE(page->dw_stockbuy->RowCount(), 1L);
        QCOMPARE(page->dw_stockbuy->GetItemString(1, u"stockcode"_s), u"600000"_s);
        QCOMPARE(page->dw_stocksale->RowCount(), 1L);
        QCOMPARE(page->dw_stocksale->GetItemString(1, u"stockcode"_s), u"000001"_s);
        // An invalid date matches no line, so both grids end up empty instead of keeping the last
        // day shown.
        page->retrieveDay(QDate());
        QCOMPARE(page->dw_stockbuy->RowCount(), 0L);
        QCOMPARE(page->dw_stocksale->RowCount(), 0L);
    }

    // the query window opens with the main window as its parent, once
    void theQueryButtonOpensTheTradeQuery()
    {
        QWidget mainWindow;
        // The page finds the parent for the query window through this global. It points to a local
        // widget, so it has to be cleared before the function returns.
        dz::w_rurezad_main = &mainWindow;
        page->cb_tradequery->click();
        QPointer<w_rurezad_tradequery> query = rt::windowRef<w_rurezad_tradequery>();
        QVERIFY(query);
        QCOMPARE(query->parentWidget(), &mainWindow);
        QVERIFY(query->isVisible());
        page->cb_tradequery->click();
        // A second click must find the window already open, so the reference still leads to the
        // same object.
        QCOMPARE(rt::windowRef<w_rurezad_tradequery>().data(), query.data());
        // The window goes before its parent, which is a local object, leaves scope.
        delete query.data();
        dz::w_rurezad_main = nullptr;
    }
};

QTEST_MAIN(TestTradePage)
#include "tst_tradepage.moc"
