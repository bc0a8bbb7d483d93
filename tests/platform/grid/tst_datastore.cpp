/*
 * Runs rt::DataStore against a real SQLite database and checks both sides of a save: the marks the
 * store keeps on its rows and what SQL then finds in the tables. init() gives every case its own
 * work directory and transaction, and cleanup() drops them. Most tests load a grid with
 * Retrieve(), edit it, often through the scripted steps of apply(), call Update() and compare
 * marks, keys and table rows. Update() does not end the transaction, so commit or rollback stays
 * with the caller. Grid rows count from 1, while the row buffer behind rows() counts from 0.
 */
#include "GridFixtures.h"
#include "TestWorkDir.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataStore.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using rt::RowStatus;

namespace {

// Rows of a query on the grid's own connection, one text per row, columns
// joined by blanks and a null shown as "<null>".
QStringList rowsOf(rt::Transaction &t, const QString &sql)
{
    QStringList out;
    QSqlQuery q;
    if (!t.prepare(q, sql, {}) || !t.exec(q)) {
        qWarning("query failed: %s", qPrintable(t.SQLErrText));
        // A failed query yields one row that no expected list contains, so the comparison in the
        // caller fails instead of matching an empty table.
        return {u"<error>"_s};
    }
    while (q.next()) {
        QStringList cols;
        // The null test comes before the conversion because toString() turns a null into an empty
        // text: "e5 <null>" and "e5 " would otherwise look alike.
        for (int i = 0; i < q.record().count(); ++i)
            cols << (q.value(i).isNull() ? u"<null>"_s : q.value(i).toString());
        out << cols.join(u' ');
    }
    return out;
}

// Ordering by id makes the list comparable by position, with the seeded rows first and later
// inserts behind them.
QStringList stockRows(rt::Transaction &t)
{
    return rowsOf(t, u"SELECT stockcode, stockname FROM RURezad ORDER BY id"_s);
}

// The marker becomes an invalid QVariant, while an empty text stays a text, so a script can hand
// SetItem() either one.
QVariant nullOr(const QString &text)
{
    return text == u"<null>"_s ? QVariant() : QVariant(text);
}

// A scripted edit of the stock grid: "insert CODE NAME", "insertEmpty",
// "set ROW COLUMN VALUE", "delete ROW".
void apply(rt::DataStore &ds, const QStringList &ops)
{
    // The QtTest macros in here return from this function only. A caller that must not go on after
    // a bad step has to ask QTest::currentTestFailed().
    for (const QString &op : ops) {
        // Empty parts are kept, so "insert f6 " gives three words with an empty name, and w[2]
        // exists. A value in a script cannot contain a blank itself.
        const QStringList w = op.split(u' ');
        if (w[0] == u"insert"_s) {
            // Row 0 appends, and the number returned is the one the two SetItem() calls need.
            const long r = ds.InsertRow(0);
            QCOMPARE(ds.SetItem(r, u"stockcode", nullOr(w[1])), 1);
            QCOMPARE(ds.SetItem(r, u"stockname", nullOr(w[2])), 1);
        } else if (w[0] == u"insertEmpty"_s) {
            QVERIFY(ds.InsertRow(0) > 0);
        } else if (w[0] == u"set"_s) {
            // Row numbers are those at the time of the step: after "delete 1", "set 1" reaches
            // what used to be row 2.
            QCOMPARE(ds.SetItem(w[1].toLong(), w[2], nullOr(w[3])), 1);
        } else if (w[0] == u"delete"_s) {
            QCOMPARE(ds.DeleteRow(w[1].toLong()), 1);
        } else {
            QFAIL(qPrintable(u"unknown step "_s + op));
        }
    }
}

// Serves both as the seed, split at the blank, and as the expected output of stockRows(), so codes
// and names must stay free of blanks.
const QStringList kThreeStocks{u"a1 A"_s, u"b2 B"_s, u"c3 C"_s};

// Used as SQL text and also split at ", " into the list of writable columns. The separator must
// stay exactly that, also where the two literals join, and id must stay first because mid(1) drops
// it.
const QString kTradeColumns = u"id, stockcode, stockname, tradecount, memo, direction, tradetime, "
                              "feerate, taxrate, tradeprice"_s;

// Every column of the trade table, typed as the trade grids type them.
const rt::GridDefinition &allTradeColumns()
{
    using rt::ColumnType;
    // Built on the first call and kept for the run, so references to it stay valid. The columns
    // stand in the order of the select, which retrieveReadsExactlyWhatTheDriverReads() relies on
    // when it pairs them by position.
    static const rt::GridDefinition d{
        .name = u"dw_test_alltrade"_s,
        .select = u"SELECT "_s + kTradeColumns + u" FROM RURezadTrade ORDER BY id"_s,
        .columns = {{u"id"_s, ColumnType::Long},
                    {u"stockcode"_s, ColumnType::Char, 10},
                    {u"stockname"_s, ColumnType::Char, 50},
                    {u"tradecount"_s, ColumnType::Long},
                    {u"memo"_s, ColumnType::Char, 255},
                    {u"direction"_s, ColumnType::Char, 10},
                    {u"tradetime"_s, ColumnType::DateTime},
                    {u"feerate"_s, ColumnType::Real},
                    {u"taxrate"_s, ColumnType::Real},
                    {u"tradeprice"_s, ColumnType::Real}},
        .update = {.table = u"RURezadTrade"_s,
                   .key = u"id"_s,
                   .writable = kTradeColumns.split(u", "_s).mid(1),
                   .identityKey = true,
                   .readBackKey = true},
    };
    return d;
}

} // namespace

// QtTest calls the private slots by itself. A slot with a _data partner runs once per data row,
// with init() and cleanup() around each of those runs.
class TestDataStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorkDir> m_wd;
    // Declared after the directory, so it is destroyed before it, the same order that cleanup()
    // keeps.
    std::unique_ptr<rt::Transaction> m_t;

    // Inserts with plain SQL rather than through a grid, so a fault in Update() cannot spoil the
    // starting rows.
    void seedStocks()
    {
        for (const QString &row : kThreeStocks) {
            const QStringList w = row.split(u' ');
            QCOMPARE(m_t->execute(u"INSERT INTO RURezad (stockcode, stockname) VALUES (?, ?)"_s,
                                  {w[0], w[1]}),
                     0);
        }
        // Committed so that a rollback() in a test takes back the grid's writes but not the seed.
        QCOMPARE(m_t->commit(), 0);
    }

private slots:
    void init()
    {
        // New objects for each case: rows, triggers or open transactions of one case cannot reach
        // the next.
        m_wd = std::make_unique<TestWorkDir>();
        m_t = std::make_unique<rt::Transaction>();
        QCOMPARE(TestWorkDir::connect(*m_t), 0);
    }
    void cleanup()
    {
        // The transaction goes first, while its work directory still exists.
        m_t.reset();
        m_wd.reset();
    }

    void updateWritesEachKindOfChange_data()
    {
        // "ops" is a script for apply() and "expected" the whole table afterwards, in the form
        // stockRows() gives.
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("insert") << QStringList{u"insert d4 D"_s}
                                << kThreeStocks + QStringList{u"d4 D"_s};
        // One row is given a null and the other an empty text, yet both names end as null in the
        // table: the store does not write an empty text as such.
        QTest::newRow("insert leaves empty columns out")
            << QStringList{u"insert e5 <null>"_s, u"insert f6 "_s}
            << kThreeStocks + QStringList{u"e5 <null>"_s, u"f6 <null>"_s};
        QTest::newRow("new row holding no value is not written")
            << QStringList{u"insertEmpty"_s} << kThreeStocks;
        QTest::newRow("update") << QStringList{u"set 2 stockname Bee"_s}
                                << QStringList{u"a1 A"_s, u"b2 Bee"_s, u"c3 C"_s};
        // The column name is spelled in another case on purpose, since names are matched
        // regardless of case.
        QTest::newRow("update to empty") << QStringList{u"set 2 StockName <null>"_s}
                                         << QStringList{u"a1 A"_s, u"b2 <null>"_s, u"c3 C"_s};
        QTest::newRow("delete") << QStringList{u"delete 1"_s} << QStringList{u"b2 B"_s, u"c3 C"_s};
        // Row 4 is the one just appended behind the three seeded rows. It has no table row yet, so
        // dropping it leaves nothing to delete.
        QTest::newRow("delete of a new row writes nothing")
            << QStringList{u"insert d4 D"_s, u"delete 4"_s} << kThreeStocks;
        QTest::newRow("changed then deleted row is only deleted")
            << QStringList{u"set 3 stockname Cee"_s, u"delete 3"_s}
            << QStringList{u"a1 A"_s, u"b2 B"_s};
        // Traced: "delete 1" leaves b2 and c3, "set 1" turns b2 into bb, and the insert becomes
        // row 3. Its name is changed again before the save, so the table gets a single new row "d4
        // Dee".
        QTest::newRow("mixed") << QStringList{u"delete 1"_s, u"set 1 stockcode bb"_s,
                                              u"insert d4 D"_s, u"set 3 stockname Dee"_s}
                               << QStringList{u"bb B"_s, u"c3 C"_s, u"d4 Dee"_s};
        QTest::newRow("nothing to do") << QStringList{} << kThreeStocks;
    }
    void updateWritesEachKindOfChange()
    {
        QFETCH(QStringList, ops);
        QFETCH(QStringList, expected);
        seedStocks();
        // The argument asks for the keys of new rows to be read back after an insert.
        // aRowWithoutItsKeyIsNeverReportedSaved() also runs with false.
        const auto def = fixtures::stocks(true);
        rt::DataStore ds(def);
        ds.SetTransObject(m_t.get());
        QCOMPARE(ds.Retrieve(), 3L);
        apply(ds, ops);
        // A failed check inside apply() has only left apply(), so without this the save would run
        // on a half-edited grid.
        if (QTest::currentTestFailed())
            return;

        // The result is 1 also when there is nothing to write.
        QCOMPARE(ds.Update(), 1);
        QCOMPARE(m_t->commit(), 0);
        QCOMPARE(stockRows(*m_t), expected);
        QCOMPARE(ds.DeletedCount(), 0L);
        // A new row without a value does not count as modified, so this holds for "insertEmpty"
        // too, although that row is still in the grid.
        QCOMPARE(ds.ModifiedCount(), 0L);
        for (long r = 1; r <= ds.RowCount(); ++r) {
            const bool empty = ds.GetItemString(r, u"stockcode").isEmpty() &&
                               ds.GetItemString(r, u"stockname").isEmpty();
            // a new row that held nothing is still waiting to be filled in
            QCOMPARE(ds.GetItemStatus(r), empty ? RowStatus::New : RowStatus::NotModified);
        }
        // a second save has nothing left to write
        QCOMPARE(ds.Update(), 1);
        QCOMPARE(m_t->commit(), 0);
        // A row written twice would show here, for instance as a second "d4 D".
        QCOMPARE(stockRows(*m_t), expected);
    }

    // The triggers stop the save at different kinds of write, so the marks are checked whichever
    // writes went through before the failure.
    void failedUpdateKeepsEveryMarkAndRetriesOnce_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("the delete fails") << u"BEFORE DELETE ON RURezad"_s;
        QTest::newRow("the update fails") << u"BEFORE UPDATE ON RURezad"_s;
        // The condition lets d4 in and stops e5, so the failure comes after one insert has already
        // succeeded and been given a key.
        QTest::newRow("the second insert fails")
            << u"BEFORE INSERT ON RURezad WHEN NEW.stockcode = 'e5'"_s;
    }
    void failedUpdateKeepsEveryMarkAndRetriesOnce()
    {
        QFETCH(QString, trigger);
        seedStocks();
        // In SQLite, RAISE(ABORT) undoes the failing statement but leaves the transaction open.
        // Writes made earlier in the same Update() therefore stay pending until the rollback
        // below.
        QCOMPARE(m_t->execute(u"CREATE TRIGGER refuse "_s + trigger +
                              u" BEGIN SELECT RAISE(ABORT, 'refused'); END"_s),
                 0);
        // Committed, because SQLite rolls back schema changes as well: the rollback further down
        // would remove the trigger and DROP TRIGGER would then fail.
        QCOMPARE(m_t->commit(), 0);
        const auto def = fixtures::stocks(true);
        rt::DataStore ds(def);
        ds.SetTransObject(m_t.get());
        QCOMPARE(ds.Retrieve(), 3L);
        // Afterwards row 1 is b2 with a new name, row 2 the untouched c3, and rows 3 and 4 are the
        // new d4 and e5.
        apply(ds, {u"delete 1"_s, u"set 1 stockname Bee"_s, u"insert d4 D"_s, u"insert e5 E"_s});

        QCOMPARE(ds.Update(), -1);
        QVERIFY(!ds.lastError().isEmpty());
        // The delete stays pending even in the cases where its own statement succeeded, since the
        // rollback brings the table row back. The same goes for the marks below.
        QCOMPARE(ds.DeletedCount(), 1L);
        QCOMPARE(ds.GetItemStatus(1), RowStatus::DataModified);
        QCOMPARE(ds.GetItemStatus(2), RowStatus::NotModified);
        QCOMPARE(ds.GetItemStatus(3), RowStatus::NewModified);
        QCOMPARE(ds.GetItemStatus(4), RowStatus::NewModified);
        // a key the database gave an insert that will be rolled back is not kept
        QVERIFY(ds.GetItemString(3, u"id").isEmpty());
        QCOMPARE(m_t->rollback(), 0);

        // the same writes go through once the cause is gone
        QCOMPARE(m_t->execute(u"DROP TRIGGER refuse"_s), 0);
        QCOMPARE(ds.Update(), 1);
        QCOMPARE(m_t->commit(), 0);
        // Each new row appears once: the first attempt left nothing behind, and the second did not
        // skip d4.
        QCOMPARE(stockRows(*m_t), (QStringList{u"b2 Bee"_s, u"c3 C"_s, u"d4 D"_s, u"e5 E"_s}));
        // Only now does the grid hold a key for d4, and it must be the one the table really has.
        QCOMPARE(ds.GetItemString(3, u"id"),
                 rowsOf(*m_t, u"SELECT id FROM RURezad WHERE stockcode = 'd4'"_s).value(0));
        QCOMPARE(ds.GetItemString(4, u"id"),
                 rowsOf(*m_t, u"SELECT id FROM RURezad WHERE stockcode = 'e5'"_s).value(0));
    }

    void newKeysAreReadBackAndAddressLaterWrites()
    {
        const auto def = fixtures::stocks(true);
        rt::DataStore ds(def);
        ds.SetTransObject(m_t.get());
        // The table starts empty, so the ids found later belong to the two inserts alone.
        QCOMPARE(ds.Retrieve(), 0L);
        apply(ds, {u"insert a1 A"_s, u"insert b2 B"_s});
        QCOMPARE(ds.Update(), 1);
        const QStringList ids = rowsOf(*m_t, u"SELECT id FROM RURezad ORDER BY id"_s);
        QCOMPARE(ids.size(), 2);
        // Ordered by id, the first key belongs to the row inserted first. A swap of the two would
        // make the later writes hit the wrong rows.
        QCOMPARE(ds.GetItemString(1, u"ID"), ids[0]);
        QCOMPARE(ds.GetItemString(2, u"id"), ids[1]);
        QCOMPARE(ds.GetItemStatus(1), RowStatus::NotModified); // the key is no edit

        // One row is changed and the other deleted without a new retrieval, so both statements
        // depend on the keys that were read back.
        QCOMPARE(ds.SetItem(2, u"stockname", u"Bee"_s), 1);
        QCOMPARE(ds.DeleteRow(1), 1);
        QCOMPARE(ds.Update(), 1);
        // Read on the same connection, which sees its own writes without a commit.
        QCOMPARE(stockRows(*m_t), QStringList{u"b2 Bee"_s});
    }

    // Two ways for a saved row to lose its table row: the grid never learned the key, or the key
    // matches nothing any more.
    void aRowWithoutItsKeyIsNeverReportedSaved_data()
    {
        QTest::addColumn<bool>("readBack");
        QTest::addColumn<bool>("deleteBehindTheGrid");
        QTest::newRow("key not read back") << false << false;
        QTest::newRow("row deleted behind the grid") << true << true;
    }
    void aRowWithoutItsKeyIsNeverReportedSaved()
    {
        QFETCH(bool, readBack);
        QFETCH(bool, deleteBehindTheGrid);
        const auto def = fixtures::stocks(readBack);
        rt::DataStore ds(def);
        ds.SetTransObject(m_t.get());
        QCOMPARE(ds.Retrieve(), 0L);
        apply(ds, {u"insert a1 A"_s});
        // The insert itself succeeds in both cases. The missing key matters only for the next
        // write to that row.
        QCOMPARE(ds.Update(), 1);
        if (deleteBehindTheGrid)
            QCOMPARE(m_t->execute(u"DELETE FROM RURezad"_s), 0);
        QCOMPARE(ds.SetItem(1, u"stockname", u"Aye"_s), 1);
        // An UPDATE that matches no row is no error in SQL, so the store has to notice it and
        // answer -1. Otherwise the edit would be lost while the row looked saved.
        QCOMPARE(ds.Update(), -1);
        QCOMPARE(ds.GetItemStatus(1), RowStatus::DataModified);
    }

    void deletingARowAlreadyGoneCountsAsDone()
    {
        seedStocks();
        const auto def = fixtures::stocks(true);
        rt::DataStore ds(def);
        ds.SetTransObject(m_t.get());
        QCOMPARE(ds.Retrieve(), 3L);
        QCOMPARE(m_t->execute(u"DELETE FROM RURezad WHERE stockcode = 'a1'"_s), 0);
        QCOMPARE(m_t->commit(), 0);
        // The first step removes a1, which the table no longer has, the second removes b2, and the
        // third reaches c3, by then row 1. Unlike an update, a delete that finds no row has
        // already reached its goal.
        apply(ds, {u"delete 1"_s, u"delete 1"_s, u"set 1 stockname Cee"_s});

        // the gone row does not stop the others from being written
        QCOMPARE(ds.Update(), 1);
        QCOMPARE(ds.DeletedCount(), 0L);
        QCOMPARE(ds.GetItemStatus(1), RowStatus::NotModified);
        QCOMPARE(m_t->commit(), 0);
        QCOMPARE(stockRows(*m_t), QStringList{u"c3 Cee"_s});
    }

    void retrieveDropsPendingWork()
    {
        seedStocks();
        const auto def = fixtures::stocks(true);
        rt::DataStore ds(def);
        ds.SetTransObject(m_t.get());
        QCOMPARE(ds.Retrieve(), 3L);
        // Leaves one pending delete, one changed row and one new row, so the next Retrieve() has
        // each kind of work to discard.
        apply(ds, {u"delete 1"_s, u"set 1 stockname Bee"_s, u"insert d4 D"_s});
        QCOMPARE(ds.Retrieve(), 3L);
        QCOMPARE(ds.DeletedCount(), 0L);
        QCOMPARE(ds.ModifiedCount(), 0L);
        // Row 2 is b2 again, because the deleted a1 has come back as row 1.
        QCOMPARE(ds.GetItemString(2, u"stockname"), u"B"_s);
        QCOMPARE(ds.Update(), 1);
        QCOMPARE(m_t->commit(), 0);
        // If any discarded edit had survived the retrieval, the Update() above would have written
        // it.
        QCOMPARE(stockRows(*m_t), kThreeStocks);
    }

    void marksFollowEdits()
    {
        seedStocks();
        const auto def = fixtures::stocks(true);
        rt::DataStore ds(def);
        ds.SetTransObject(m_t.get());
        QCOMPARE(ds.Retrieve(), 3L);
        // A retrieval that finds rows makes the first one current.
        QCOMPARE(ds.GetRow(), 1L);
        QCOMPARE(ds.SetItem(2, u"STOCKNAME", u"Bee"_s), 1);
        QCOMPARE(ds.GetItemStatus(2), RowStatus::DataModified);
        QCOMPARE(ds.GetItemString(2, u"StockName"), u"Bee"_s);
        // The buffer counts from 0, so index 1 is grid row 2. It keeps the retrieved value beside
        // the edited one and marks changes per column.
        QCOMPARE(ds.rows().original(1, def.columnIndex(u"stockname")).toString(), u"B"_s);
        QVERIFY(!ds.rows().isChanged(1, def.columnIndex(u"stockcode")));

        // An appended row is New until a value is set, and then becomes NewModified, as the steps
        // below show.
        QCOMPARE(ds.InsertRow(0), 4L);
        QCOMPARE(ds.GetItemStatus(4), RowStatus::New);
        QCOMPARE(ds.InsertRow(1), 1L); // before the first row
        QCOMPARE(ds.GetItemString(2, u"stockcode"), u"a1"_s);
        QCOMPARE(ds.SetItem(1, u"stockcode", u"z9"_s), 1);
        QCOMPARE(ds.GetItemStatus(1), RowStatus::NewModified);
        // Row 1 is the unsaved z9, which only disappears. The next DeleteRow(1) hits the retrieved
        // a1, which must also leave the table and is therefore counted.
        QCOMPARE(ds.DeleteRow(1), 1);
        QCOMPARE(ds.DeletedCount(), 0L);
        QCOMPARE(ds.DeleteRow(1), 1);
        QCOMPARE(ds.DeletedCount(), 1L);
        // Three retrieved and two inserted rows, less two deleted ones.
        QCOMPARE(ds.RowCount(), 3L);

        // refused: no such row or column, or a value the column cannot hold
        QCOMPARE(ds.SetItem(9, u"stockname", u"x"_s), -1);
        QCOMPARE(ds.SetItem(1, u"nosuch", u"x"_s), -1);
        QCOMPARE(ds.SetItem(1, u"id", u"abc"_s), -1);
        // Row 1 is b2 by now, and its mark comes from the earlier change to "Bee". The refused
        // calls neither cleared nor raised it.
        QCOMPARE(ds.GetItemStatus(1), RowStatus::DataModified);
    }

    void retrieveByDayListsOnlyThatDaysMidnightRows()
    {
        const QDate day(2024, 3, 5);
        const auto add = [&](const QString &code, const QVariant &time) {
            QCOMPARE(
                m_t->execute(u"INSERT INTO RURezadTrade (stockcode, tradetime) VALUES (?, ?)"_s,
                             {code, time}),
                0);
        };
        // Of these four rows, two carry the day at midnight: "day", given as a plain date, and
        // "day2", given with the time 00:00. "morning" has the right day but the time 10:30, and
        // "next" is a day later.
        add(u"day"_s, day);
        add(u"morning"_s, QDateTime(day, QTime(10, 30)));
        add(u"next"_s, day.addDays(1));
        add(u"day2"_s, QDateTime(day, QTime(0, 0)));
        QCOMPARE(m_t->commit(), 0);

        rt::DataStore ds(fixtures::trades());
        ds.SetTransObject(m_t.get());
        QCOMPARE(ds.Retrieve({day}), 2L);
        QCOMPARE(ds.GetItemString(1, u"stockcode"), u"day"_s);
        QCOMPARE(ds.GetItemString(2, u"stockcode"), u"day2"_s);
        QCOMPARE(ds.GetItemDateTime(1, u"tradetime"), QDateTime(day, QTime(0, 0)));
        // a date and time argument counts as its day
        QCOMPARE(ds.Retrieve({QDateTime(day, QTime(15, 0))}), 2L);
        // No match gives 0, which callers can tell from the -1 of a failed retrieval.
        QCOMPARE(ds.Retrieve({day.addDays(2)}), 0L);
    }

    void retrieveFailsCleanly()
    {
        seedStocks();
        const auto def = fixtures::stocks(true);
        rt::DataStore unbound(def);
        // No transaction has been set on this store.
        QCOMPARE(unbound.Retrieve(), -1L);

        rt::DataStore ds(fixtures::trades());
        ds.SetTransObject(m_t.get());
        QCOMPARE(ds.Retrieve({}), -1L); // the argument is missing
        rt::DataStore broken(def);
        broken.SetTransObject(m_t.get());
        QCOMPARE(broken.Retrieve(), 3L);
        // The new select is accepted although the table does not exist. That shows only when
        // Retrieve() runs it.
        QCOMPARE(broken.SetSQLSelect(u"SELECT id, stockcode, stockname FROM NoSuchTable"_s), 1);
        QCOMPARE(broken.Retrieve(), -1L);
        // The three rows of the earlier retrieval are gone after the failed one, so no stale rows
        // stay on show.
        QCOMPARE(broken.RowCount(), 0L);
        // A literal that is never closed is refused at once, before any retrieval.
        QCOMPARE(broken.SetSQLSelect(u"SELECT 'unclosed FROM RURezad"_s), -1);
    }

    void sqlSelectKeepsValuesBound()
    {
        seedStocks();
        const auto def = fixtures::stocks(true);
        rt::DataStore ds(def);
        ds.SetTransObject(m_t.get());
        // Pasted into the SQL between quotes, this text would make the condition true for every
        // row. Bound as a value, it is only an odd name.
        const QString hostile = u"x' OR '1'='1"_s;
        QCOMPARE(ds.Retrieve(), 3L);
        QCOMPARE(ds.SetItem(2, u"stockname", hostile), 1);
        QCOMPARE(ds.Update(), 1);

        const QString design = ds.GetSQLSelect();
        QCOMPARE(design, def.select);
        const QString filtered =
            u"SELECT id, stockcode, stockname FROM RURezad WHERE stockname = :name"_s;
        QCOMPARE(ds.SetSQLSelect(filtered, {{u"name"_s, hostile}}), 1);
        QCOMPARE(ds.GetSQLSelect(), filtered);
        // Exactly the row that was given the name comes back. With the value pasted into the text
        // it would be three.
        QCOMPARE(ds.Retrieve(), 1L);
        QCOMPARE(ds.GetItemString(1, u"stockcode"), u"b2"_s);
        // a ':' inside a literal is text, not a placeholder
        QCOMPARE(ds.SetSQLSelect(
                     u"SELECT id, stockcode, stockname FROM RURezad WHERE stockname <> ':name'"_s),
                 1);
        QCOMPARE(ds.Retrieve(), 3L);
        // Setting the select again without values also drops the value given for :name before. The
        // call succeeds and the retrieval fails.
        QCOMPARE(ds.SetSQLSelect(filtered), 1); // no value for :name
        QCOMPARE(ds.Retrieve(), -1L);
        QCOMPARE(ds.SetSQLSelect(design), 1);
        QCOMPARE(ds.Retrieve(), 3L);
    }

    void datesAreWrittenInTheStoredForm()
    {
        rt::DataStore ds(fixtures::trades());
        ds.SetTransObject(m_t.get());
        const QDate day(2024, 3, 5);
        QCOMPARE(ds.Retrieve({day}), 0L);
        const long r = ds.InsertRow(0);
        // A plain date goes into a date and time column and is expected to become midnight of that
        // day.
        QCOMPARE(ds.SetItem(r, u"tradetime", day), 1);
        QCOMPARE(ds.SetItem(r, u"tradeprice", 12.35), 1);
        QCOMPARE(ds.Update(), 1);
        // Compared with a text literal in SQL, so the stored form itself is checked and not a
        // value converted on the way back.
        QCOMPARE(
            rowsOf(*m_t,
                   u"SELECT count(*) FROM RURezadTrade WHERE tradetime = '2024-03-05 00:00:00'"_s),
            QStringList{u"1"_s});
        // The stored form must also match what the retrieval by day looks for, or a saved row
        // would vanish from its own day.
        QCOMPARE(ds.Retrieve({day}), 1L);
        QCOMPARE(ds.GetItemString(1, u"tradeprice"), u"12.35"_s);
    }

    void retrieveReadsExactlyWhatTheDriverReads()
    {
        // 14 characters repeated 300 times give 4200, far beyond the 255 of the memo column, so a
        // cut during the retrieval would show.
        const QString longText = QString(u"长文本 long text "_s).repeated(300);
        const QDateTime morning(QDate(2024, 3, 5), QTime(10, 30, 15));
        // The count in the first row is 2^53 + 1 = 9007199254740993, the first whole number a
        // double cannot hold, so a detour through a double would change it. -0.0 and 1e-300 probe
        // the sign of zero and very small values.
        const QList<QVariantList> rows{
            // empty texts and nulls side by side, a long text, awkward reals
            {u""_s, QVariant(), qlonglong(1) << 53 | 1, longText, u"买进"_s, QDate(2024, 3, 5),
             1e-300, -0.0, 0.1 + 0.2},
            {QVariant(), u""_s, QVariant(), longText, u"买进"_s, morning, QVariant(), 0.001, 12.35},
            // a text where a number belongs, a whole number where a real does
            {u"600000"_s, u"浦发银行"_s, u"abc"_s, u"x"_s, u"卖出"_s, QVariant(), 0.003, 7, 3}};
        for (const QVariantList &row : rows)
            QCOMPARE(m_t->execute(u"INSERT INTO RURezadTrade (stockcode, stockname, tradecount, "
                                  "memo, direction, tradetime, feerate, taxrate, tradeprice) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                                  row),
                     0);

        rt::DataStore ds(allTradeColumns());
        ds.SetTransObject(m_t.get());
        QCOMPARE(ds.Retrieve(), 3L);
        QCOMPARE(m_t->SQLCode, 0L);
        // The same select run directly through the driver supplies the expected values.
        QSqlQuery q;
        QVERIFY(m_t->prepare(q, allTradeColumns().select, {}) && m_t->exec(q));
        for (long r = 1; q.next(); ++r) {
            for (int c = 0; c < q.record().count(); ++c) {
                const QString where = u"row %1 column %2"_s.arg(r).arg(c);
                const QVariant want = q.value(c);
                const QVariant got = ds.GetItemValue(r, allTradeColumns().columns.at(c).name);
                // Types are compared apart from values, because QVariant can call a whole 7 and a
                // real 7.0 equal.
                QVERIFY2(got.typeId() == want.typeId(), qPrintable(where));
                QVERIFY2(got.isNull() == want.isNull(), qPrintable(where));
                // A null QString and an empty one compare equal, so the difference needs its own
                // check.
                QVERIFY2(got.toString().isNull() == want.toString().isNull(), qPrintable(where));
                QVERIFY2(got == want, qPrintable(where));
            }
        }
        QCOMPARE(ds.GetItemString(1, u"memo"), longText);
        QCOMPARE(ds.GetItemNumber(1, u"tradeprice"), 0.1 + 0.2);
        QCOMPARE(ds.GetItemDateTime(2, u"tradetime"), morning);
        // The first row has a null name and the second an empty one. The grid must keep them apart
        // after reading, even though it writes both as null.
        QVERIFY(ds.GetItemValue(1, u"stockname").isNull());
        QVERIFY(!ds.GetItemValue(2, u"stockname").toString().isNull());
    }

    void aSharedTextChangesInOneRowOnly()
    {
        // Three rows with one and the same name: if equal texts are stored once, an edit must
        // still not reach the other rows.
        for (const char *code : {"a1", "a2", "a3"})
            QCOMPARE(m_t->execute(u"INSERT INTO RURezad (stockcode, stockname) VALUES (?, ?)"_s,
                                  {QString::fromLatin1(code), u"平安银行"_s}),
                     0);
        const auto def = fixtures::stocks(true);
        rt::DataStore ds(def);
        ds.SetTransObject(m_t.get());
        QCOMPARE(ds.Retrieve(), 3L);
        QCOMPARE(ds.SetItem(2, u"stockname", u"招商银行"_s), 1);
        QCOMPARE(ds.GetItemString(1, u"stockname"), u"平安银行"_s);
        QCOMPARE(ds.GetItemString(3, u"stockname"), u"平安银行"_s);
        // Index 1 is the edited row itself, whose retrieved name must survive beside the new one.
        QCOMPARE(ds.rows().original(1, def.columnIndex(u"stockname")).toString(), u"平安银行"_s);
        QCOMPARE(ds.GetItemStatus(1), RowStatus::NotModified);
        QCOMPARE(ds.Update(), 1);
        QCOMPARE(m_t->commit(), 0);
        QCOMPARE(stockRows(*m_t),
                 (QStringList{u"a1 平安银行"_s, u"a2 招商银行"_s, u"a3 平安银行"_s}));
    }

    void savedRealsAndDatesReadBackUnchanged()
    {
        rt::DataStore ds(allTradeColumns());
        ds.SetTransObject(m_t.get());
        QCOMPARE(ds.Retrieve(), 0L);
        // An odd time down to the second, so a loss of the time part or a rounding to minutes
        // would show.
        const QDateTime when(QDate(2024, 3, 5), QTime(14, 59, 58));
        const long r = ds.InsertRow(0);
        QCOMPARE(ds.SetItem(r, u"tradeprice", 0.1 + 0.2), 1);
        QCOMPARE(ds.SetItem(r, u"feerate", 1.0 / 3.0), 1);
        QCOMPARE(ds.SetItem(r, u"tradetime", when), 1);
        QCOMPARE(ds.SetItem(r, u"memo", u""_s), 1); // an empty text is left out: null
        QCOMPARE(ds.Update(), 1);
        // Reading again replaces the row in memory with what the table returns.
        QCOMPARE(ds.Retrieve(), 1L);
        // a real is single precision in the file: the row holds at once what the
        // file holds, in the shortest decimal of the single
        QCOMPARE(ds.GetItemNumber(1, u"tradeprice"), 0.3);
        QCOMPARE(ds.GetItemString(1, u"feerate"), u"0.33333334"_s);
        QCOMPARE(ds.GetItemDateTime(1, u"tradetime"), when);
        QVERIFY(ds.GetItemValue(1, u"memo").isNull());
    }

    void sumsFollowTheRowsShown()
    {
        const QDate day(2024, 3, 5);
        // The fee of a row is count times price times rate: 1000 * 10 * 0.003 = 30. The second row
        // has no price and so no fee at all, not a fee of 0.
        for (const auto &[count, price] : {std::pair{1000, QVariant(10.0)}, {100, QVariant()}})
            QCOMPARE(m_t->execute(
                         u"INSERT INTO RURezadTrade (tradecount, tradeprice, feerate, tradetime) "
                         "VALUES (?, ?, 0.003, ?)"_s,
                         {count, price, day}),
                     0);
        QCOMPARE(m_t->commit(), 0);
        rt::DataStore ds(fixtures::trades());
        ds.SetTransObject(m_t.get());
        QCOMPARE(ds.Retrieve({day}), 2L);
        // The index of the total asked for, which follows the fee column.
        const int sum = 1;
        QCOMPARE(ds.sum(sum).toString(), u"30"_s); // the row without a price adds nothing
        QVERIFY(ds.GetItemDecimal(2, u"fee").isEmpty());

        const long r = ds.InsertRow(0); // unsaved rows count at once
        ds.SetItem(r, u"tradecount", 200);
        ds.SetItem(r, u"tradeprice", 5);
        ds.SetItem(r, u"feerate", 0.001);
        // The new row adds 200 * 5 * 0.001 = 1 to the 30.
        QCOMPARE(ds.sum(sum).toString(), u"31"_s);
        ds.SetItem(2, u"tradeprice", 1.5);
        // With a price, the second row now adds 100 * 1.5 * 0.003 = 0.45.
        QCOMPARE(ds.sum(sum).toString(), u"31.45"_s);
        QCOMPARE(ds.DeleteRow(1), 1); // deleted rows do not
        // The deleted first row takes its 30 away again.
        QCOMPARE(ds.sum(sum).toString(), u"1.45"_s);
        // After the delete, row 1 is the one worth 0.45. Without a count its fee is empty again,
        // which leaves the 1 of the unsaved row.
        ds.SetItem(1, u"tradecount", QVariant());
        QCOMPARE(ds.sum(sum).toString(), u"1"_s);
    }
};

// Runs without a GUI application, since the store needs no window.
QTEST_GUILESS_MAIN(TestDataStore)
#include "tst_datastore.moc"
