/*
 * Exercises the window that maintains the look-up history, opened from page 5 beside a main window
 * showing the same table. Deleting a row changes the window's grid alone; saving sends the
 * deletions through the shared transaction and commits, or rolls back when the database refuses.
 * Clearing works on the table directly after a question. Because look-ups append on that same
 * transaction, the tests compare what it sees (historyCount), what is committed (durableHistory),
 * and what each grid shows (rows, history).
 */
#include "QuotesFixture.h"
#include "WindowTestMain.h"
#include "quotes/w_rurezad_findrecord_handle.h"
#include "shell/BasicDataPage.h"

#include <QLineEdit>
#include <QPushButton>

class TestHistoryWindow : public QObject
{
    Q_OBJECT

    QuotesFixture f;
    // Becomes null when the window is destroyed, whether by cleanup() or by a test that closes
    // everything.
    QPointer<w_rurezad_findrecord_handle> w;

    // The maintenance window's own grid; f.history() reads the list in the main window, which is
    // filled separately.
    QStringList rows() const { return QuotesFixture::rowsOf(w->dw_stockrecord_handle); }
    void openWindow()
    {
        f.win->tabpage_5->cb_findrecord->click();
        w = rt::windowRef<w_rurezad_findrecord_handle>();
        QVERIFY(w);
    }
    // The trigger fires for each row to be deleted, so a save without pending deletions still
    // succeeds. f.run() commits it, and so the rollback of a failed save does not remove it. The
    // same commit also makes pending look-ups durable.
    void refuseDeletes()
    {
        f.run({u"CREATE TRIGGER refuse BEFORE DELETE ON RURezadRecord "
               u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s});
    }

private slots:
    // Rows are inserted as A, B, C and shown newest first, so C is on top. setUp() read the main
    // list while the table was empty, hence the second Retrieve(); the window is opened last so
    // that its grid finds all three rows.
    void init()
    {
        f.setUp();
        f.run({u"INSERT INTO RURezad (stockcode, stockname) VALUES ('600000', '浦发银行')"_s,
               u"INSERT INTO RURezadRecord (stockcode, stockname) VALUES ('600000', 'A')"_s,
               u"INSERT INTO RURezadRecord (stockcode, stockname) VALUES ('000001', 'B')"_s,
               u"INSERT INTO RURezadRecord (stockcode, stockname) VALUES ('600001', 'C')"_s});
        f.win->dw_stockrecord->Retrieve();
        openWindow();
    }
    // The window is a child of the main window and would go with it; deleting it first clears the
    // pointer and keeps it from outliving anything it uses. After a test that closed it, this
    // deletes null, which does nothing.
    void cleanup()
    {
        delete w.data();
        f.tearDown();
    }

    void opensFromPageFive()
    {
        QCOMPARE(w->parentWidget(), f.win.data());
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), u"行情查询记录维护"_s);
        // Equal minimum and maximum sizes mean the user cannot resize the window.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(rows(), (QStringList{u"600001 C"_s, u"000001 B"_s, u"600000 A"_s}));
        QCOMPARE(w->cb_deletebuy->text(), u"删除"_s);
        QCOMPARE(w->cb_save->text(), u"保存"_s);
        QCOMPARE(w->cb_clear->text(), u"清空"_s);
        // the hidden Close lies under the grid
        QVERIFY(w->dw_stockrecord_handle->geometry().contains(w->cb_close->geometry()));
        QVERIFY(w->childAt(w->cb_close->geometry().center()) != w->cb_close);
        // a second press brings the open window to the front
        f.win->tabpage_5->cb_findrecord->click();
        QCOMPARE(rt::windowRef<w_rurezad_findrecord_handle>().data(), w.data());
    }

    void deleteThenSave()
    {
        w->cb_deletebuy->click(); // the current row, the newest
        // Works without selecting anything, as the row after the deleted one becomes current:
        // first C goes, then B.
        w->cb_deletebuy->click();
        QCOMPARE(rows(), QStringList{u"600000 A"_s});
        // the grid takes the focus
        QVERIFY(w->focusWidget() && w->dw_stockrecord_handle->isAncestorOf(w->focusWidget()));
        // nothing leaves the grid before the save
        QCOMPARE(f.historyCount(), 3);
        QCOMPARE(f.history().size(), 3);

        w->cb_save->click();
        QCOMPARE(f.messages(), QStringList{u"提示: ---保存成功！"_s});
        QCOMPARE(f.durableHistory(), QStringList{u"600000 A"_s});
        // The save also refreshes the main window's list, which still showed three rows just
        // before.
        QCOMPARE(f.history(), QStringList{u"600000 A"_s});
        QCOMPARE(rows(), QStringList{u"600000 A"_s});
    }

    void deleteOnAnEmptyGridDoesNothing()
    {
        f.run({u"DELETE FROM RURezadRecord"_s});
        // The open window still shows the rows it read earlier, so it is replaced by one that
        // reads the empty table.
        delete w.data();
        openWindow();
        QCOMPARE(w->dw_stockrecord_handle->RowCount(), 0L);
        w->cb_deletebuy->click();
        w->cb_save->click();
        // One message in all: pressing delete without a row said nothing, and saving nothing
        // counts as success.
        QCOMPARE(f.messages(), QStringList{u"提示: ---保存成功！"_s});
        QCOMPARE(f.history(), QStringList());
    }

    void aFailedSaveKeepsTheDeletionsForTheNextTry()
    {
        refuseDeletes();
        w->cb_deletebuy->click();
        w->cb_save->click();
        QCOMPARE(f.messages(), QStringList{u"提示: ---保存失败！"_s});
        // The row is gone from the grid but still remembered as deleted, so the second save can
        // send the same deletion without the user repeating it.
        QCOMPARE(w->dw_stockrecord_handle->store().DeletedCount(), 1L);
        QCOMPARE(rows().size(), 2);
        QCOMPARE(f.durableHistory().size(), 3);

        f.run({u"DROP TRIGGER refuse"_s});
        w->cb_save->click();
        // value(1) is the second message; were there none, it would give an empty string and the
        // comparison would fail without reading past the list.
        QCOMPARE(f.messages().value(1), u"提示: ---保存成功！"_s);
        QCOMPARE(f.durableHistory(), (QStringList{u"000001 B"_s, u"600000 A"_s}));
    }

    void pendingAppendsFollowTheSharedTransaction()
    {
        // "保存" with nothing pending commits the look-ups made meanwhile
        f.win->sle_stock->setText(u"600000"_s);
        f.win->cb_findstock->click();
        QCOMPARE(f.history().value(0), u"600000 浦发银行"_s);
        QCOMPARE(f.durableHistory().size(), 3);
        w->cb_save->click();
        QCOMPARE(f.messages(), QStringList{u"提示: ---保存成功！"_s});
        QCOMPARE(f.durableHistory().value(0), u"600000 浦发银行"_s);

        // a failed save rolls back what is pending, the appends included
        refuseDeletes();
        // Looked up after the trigger is in place, because creating the trigger commits and would
        // make this append durable too. The count is then 3 from init(), 1 committed by the first
        // save and 1 pending.
        f.win->cb_findstock->click();
        QCOMPARE(f.historyCount(), 5);
        w->cb_deletebuy->click();
        w->cb_save->click();
        QCOMPARE(f.messages().value(1), u"提示: ---保存失败！"_s);
        // The pending append is lost with the rollback, the committed one stays, and the refused
        // deletion removes nothing: 5 - 1 = 4.
        QCOMPARE(f.historyCount(), 4);
    }

    void deletingARowAlreadyGoneIsNoFailure()
    {
        // the newest row goes elsewhere (cleared, or its append rolled back)
        f.run({u"DELETE FROM RURezadRecord WHERE stockcode = '600001'"_s});
        // The grid has not been read again and still has C as its current row. Its DELETE then
        // matches no row in the table, which the save must accept as done.
        w->cb_deletebuy->click();
        w->cb_save->click();
        QCOMPARE(f.messages(), QStringList{u"提示: ---保存成功！"_s});
        QCOMPARE(f.durableHistory(), (QStringList{u"000001 B"_s, u"600000 A"_s}));
        QCOMPARE(w->dw_stockrecord_handle->store().DeletedCount(), 0L);
    }

    void clearAsksFirst()
    {
        w->cb_deletebuy->click();
        // Answers are button numbers counted from 1: here 2 is 取消, which is also the default
        // button, and 1 is 确定.
        f.boxes->answers = {2};
        w->cb_clear->click();
        QCOMPARE(f.boxes->shown.size(), 1);
        // A reference into the recorder's list, to be used only before the next box is recorded,
        // since growing the list may move its elements.
        const rt::MessageRequest &ask = f.boxes->shown[0];
        QCOMPARE(ask.title, u"警告"_s);
        QCOMPARE(ask.text, u"---将从数据库里直接清空所有的行情查询记录,要清空吗!"_s);
        QCOMPARE(ask.icon, rt::Icon::Exclamation);
        QCOMPARE(rt::buttonCaptions(ask.buttons), (QStringList{u"确定"_s, u"取消"_s}));
        QCOMPARE(ask.defaultButton, 2);
        // declined: the history and the pending deletion stay
        QCOMPARE(f.historyCount(), 3);
        QCOMPARE(w->dw_stockrecord_handle->store().DeletedCount(), 1L);
        QCOMPARE(rows().size(), 2);

        // a pending look-up is committed with the clear, and cleared with it
        f.win->sle_stock->setText(u"600000"_s);
        f.win->cb_findstock->click();
        f.boxes->answers = {1};
        w->cb_clear->click();
        // The second box is the repeated question; a successful clear shows no message of its own.
        QCOMPARE(f.boxes->shown.size(), 2);
        QCOMPARE(f.durableHistory(), QStringList());
        QCOMPARE(rows(), QStringList());
        QCOMPARE(f.history(), QStringList());
        QCOMPARE(w->dw_stockrecord_handle->store().DeletedCount(), 0L);

        // a later look-up starts the history again; the open window does not see it
        f.win->cb_findstock->click();
        QCOMPARE(f.history(), QStringList{u"600000 浦发银行"_s});
        QCOMPARE(rows(), QStringList());
    }

    // In SQLite RAISE(FAIL) stops the statement but keeps the rows it has already changed, whereas
    // the ABORT used in refuseDeletes() undoes them. The clear must therefore restore the deleted
    // row itself, and without rolling back the whole transaction, which would take the pending
    // append along.
    void aFailedClearUndoesOnlyItself()
    {
        // the clear stops at its second row, after deleting the first: none of
        // it may stay, and the look-up appended meanwhile stays pending
        f.run({u"CREATE TRIGGER refuse BEFORE DELETE ON RURezadRecord "
               u"WHEN OLD.stockcode = '000001' BEGIN SELECT RAISE(FAIL, 'refused'); END"_s});
        f.win->sle_stock->setText(u"600000"_s);
        f.win->cb_findstock->click();
        QCOMPARE(f.historyCount(), 4);
        f.boxes->answers = {1};
        w->cb_clear->click();
        QCOMPARE(f.historyCount(), 4);
        // The grid held three rows when it was opened; the fourth is the look-up, so the grid has
        // been read again after the failure.
        QCOMPARE(rows().size(), 4);
        QCOMPARE(f.history().value(0), u"600000 浦发银行"_s);
        QCOMPARE(f.durableHistory().size(), 3); // nothing committed, nothing lost
        // the next commit makes the append durable, whole
        w->cb_save->click();
        // The trigger is still there, but with no deletion pending nothing sets it off.
        QCOMPARE(f.messages().last(), u"提示: ---保存成功！"_s);
        QCOMPARE(f.durableHistory(),
                 (QStringList{u"600000 浦发银行"_s, u"600001 C"_s, u"000001 B"_s, u"600000 A"_s}));
    }

    void clearOnAnEmptyHistory()
    {
        f.run({u"DELETE FROM RURezadRecord"_s});
        f.boxes->answers = {1};
        // The window still shows the three rows read by init(). The question comes even when the
        // table is empty, and afterwards both grids are empty.
        w->cb_clear->click();
        QCOMPARE(f.boxes->shown.size(), 1);
        QCOMPARE(rows(), QStringList());
        QCOMPARE(f.history(), QStringList());
    }

    void escEndsTheRun()
    {
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, Qt::Key_Escape);
        // Esc in this window closes the main window as well, and the destruction may need further
        // turns of the event loop, hence the retry.
        QTRY_VERIFY(f.win.isNull());
        QVERIFY(w.isNull());
    }
};

DZ_WINDOW_TEST_MAIN(TestHistoryWindow)
#include "tst_historywindow.moc"
