/*
 * Tests the transaction class on real SQLite files: which files it opens, the indexes it adds, its
 * durability settings, commit and rollback, bound values, dates and new keys. All but the
 * date-reading test work in a directory of their own, and several compare two views of the data:
 * what the transaction sees, and what TestWorkDir reads from the file by its path, where
 * uncommitted writes do not show. Calls answer 0 for success, 100 for no row and -1 for an error,
 * whose text is then in SQLErrText. A transaction is open from the connection on and again after
 * each commit.
 */
#include "TestWorkDir.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

#include <time.h>

using namespace Qt::Literals::StringLiterals;

class TestTransaction : public QObject
{
    Q_OBJECT

private slots:
    void connectsToTheDeliveredDatabase()
    {
        TestWorkDir wd;
        rt::Transaction t;
        QCOMPARE(TestWorkDir::connect(t), 0);
        QVERIFY(t.isConnected());
        QVariantList row;
        // The single rule row shows that the delivered file was opened; a new, empty database
        // would have no such table.
        QCOMPARE(t.selectInto(u"SELECT count(*) FROM QZOperateRule"_s, {}, row), 0);
        QCOMPARE(row.value(0).toInt(), 1);
    }

    void refusesAFileThatIsNoDatabase_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("create");
        // SQLite creates a missing file by default when it opens one, so this row needs the check
        // on the file's existence at the end.
        QTest::newRow("missing file") << QByteArray() << false;
        // SQLite can open such a file without complaint and notice the content only on the first
        // read. The connection has to read something to be able to answer -1.
        QTest::newRow("garbage") << QByteArray(4096, 'x') << true;
        // The length is given because the literal contains zero bytes and would otherwise end at
        // the first one. With the padding the file has 20 + 2028 = 2048 bytes.
        QTest::newRow("access file header")
            << QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2028, '\0')
            << true;
    }
    void refusesAFileThatIsNoDatabase()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, create);
        // This directory starts without a database file, which the "missing file" row relies on.
        TestWorkDir wd({}, false);
        if (create) {
            // Closed at the end of the block, so the content is written out before the connection
            // reads it.
            QFile f(wd.databaseFile());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        rt::Transaction t;
        QCOMPARE(TestWorkDir::connect(t), -1);
        QVERIFY(!t.isConnected());
        QVERIFY(!t.SQLErrText.isEmpty());
        // a missing file must not have been created by the attempt
        QCOMPARE(QFile::exists(wd.databaseFile()), create);
    }

    void anExistingFileGainsTheTradeIndexesAndKeepsItsRows()
    {
        TestWorkDir wd;
        // Indexes that SQLite makes itself for a key or a UNIQUE column have no SQL text; the
        // condition leaves them out, and they could not be dropped below anyway.
        const QString indexes =
            u"SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'RURezadTrade' "
            u"AND sql IS NOT NULL ORDER BY name"_s;
        const QVariantList delivered = TestWorkDir::column(wd.databaseFile(), indexes);
        QCOMPARE(delivered, (QVariantList{u"RURezadTrade_stockcode"_s, u"RURezadTrade_stockname"_s,
                                          u"RURezadTrade_tradetime_direction"_s}));

        // a file made before the indexes: the connection adds them and changes nothing else
        for (const QVariant &index : delivered)
            QVERIFY(TestWorkDir::exec(wd.databaseFile(), u"DROP INDEX "_s + index.toString()));
        // Inserted while the indexes are gone, so adding them later has to cover rows that already
        // exist.
        QVERIFY(TestWorkDir::exec(
            wd.databaseFile(),
            u"INSERT INTO RURezadTrade (stockcode, stockname, direction, tradetime) VALUES "
            u"('600000', '浦发银行', '买进', '2010-03-05 00:00:00'), "
            u"('000001', '平安银行', '卖出', '2010-03-05 00:00:00')"_s));
        // Includes each table's SQL text, so a changed column would be noticed as well as an added
        // or lost table.
        const QString tables =
            u"SELECT type || ' ' || name || ' ' || sql FROM sqlite_master WHERE type = 'table' "
            u"ORDER BY name"_s;
        // Joined into one column for TestWorkDir::column. In SQL one NULL would make the whole
        // text NULL, which is why the rows above fill every column used here.
        const QString rows = u"SELECT id || stockcode || stockname || direction || tradetime "
                             u"FROM RURezadTrade ORDER BY id"_s;
        const QVariantList tablesBefore = TestWorkDir::column(wd.databaseFile(), tables);
        const QVariantList rowsBefore = TestWorkDir::column(wd.databaseFile(), rows);
        // Makes sure the indexes are really gone; otherwise the comparison after the connection
        // would prove nothing.
        QVERIFY(TestWorkDir::column(wd.databaseFile(), indexes).isEmpty());
        {
            rt::Transaction t;
            QCOMPARE(TestWorkDir::connect(t), 0);
            // the trade grids' day query, and the trade query by code or name, with and
            // without a direction, in the order the trade query asks for
            const QString list = u"EXPLAIN QUERY PLAN SELECT stockcode FROM RURezadTrade WHERE "_s;
            // Each entry holds a condition, the values for its placeholders in order, and the
            // index SQLite has to choose for it.
            const QList<std::tuple<QString, QStringList, QString>> queries{
                {u"tradetime = ? AND direction = ?"_s,
                 {u"2010-03-05 00:00:00"_s, u"买进"_s},
                 u"RURezadTrade_tradetime_direction"_s},
                {u"stockcode = ? ORDER BY tradetime DESC"_s,
                 {u"600000"_s},
                 u"RURezadTrade_stockcode"_s},
                {u"stockcode = ? AND direction = ? ORDER BY tradetime DESC"_s,
                 {u"600000"_s, u"买进"_s},
                 u"RURezadTrade_stockcode"_s},
                {u"stockname = ? ORDER BY tradetime DESC"_s,
                 {u"浦发银行"_s},
                 u"RURezadTrade_stockname"_s},
                {u"stockname = ? AND direction = ? ORDER BY tradetime DESC"_s,
                 {u"浦发银行"_s, u"卖出"_s},
                 u"RURezadTrade_stockname"_s}};
            for (const auto &[condition, values, index] : queries) {
                // Lives for one round only, so no statement is still open when the connection is
                // closed below.
                QSqlQuery plan(t.database());
                QVERIFY(plan.prepare(list + condition));
                for (const QString &v : values)
                    plan.addBindValue(v);
                QVERIFY(plan.exec());
                QStringList steps;
                // Column 3 of a query plan row is its readable description.
                while (plan.next())
                    steps << plan.value(3).toString();
                // The first step must name the index, as in "SEARCH RURezadTrade USING INDEX
                // RURezadTrade_stockcode (stockcode=?)". The " (" after the name keeps a longer
                // index name from matching. With no steps at all, value(0) is an empty text and
                // the check fails normally.
                QVERIFY2(steps.value(0).contains(u"USING INDEX "_s + index + u" ("_s),
                         qPrintable(condition + u": "_s + steps.join(u"; "_s)));
            }
            t.disconnect();
        }
        // The same names as delivered are back, while table definitions and rows are as they were
        // before the connection.
        QCOMPARE(TestWorkDir::column(wd.databaseFile(), indexes), delivered);
        QCOMPARE(TestWorkDir::column(wd.databaseFile(), tables), tablesBefore);
        QCOMPARE(TestWorkDir::column(wd.databaseFile(), rows), rowsBefore);

        // a file without the trade table still opens
        QVERIFY(TestWorkDir::exec(wd.databaseFile(), u"DROP TABLE RURezadTrade"_s));
        // Dropping the table took its indexes along. The connection must accept that there is
        // nothing to index instead of failing.
        rt::Transaction t;
        QCOMPARE(TestWorkDir::connect(t), 0);
    }

    void durableSettingsAreInForce()
    {
        TestWorkDir wd;
        rt::Transaction t;
        QCOMPARE(TestWorkDir::connect(t), 0);
        QVariantList row;
        // Asked through the transaction itself, because the synchronous setting belongs to a
        // connection and another one could give a different answer.
        QCOMPARE(t.selectInto(u"PRAGMA journal_mode"_s, {}, row), 0);
        QCOMPARE(row.value(0).toString().toLower(), u"delete"_s);
        QCOMPARE(t.selectInto(u"PRAGMA synchronous"_s, {}, row), 0);
        // 3 is SQLite's EXTRA level: in delete mode it also syncs the directory after the journal
        // is removed, so a commit outlasts a power failure right after it.
        QCOMPARE(row.value(0).toInt(), 3);
    }

    void pendingWritesAreInvisibleUntilCommit()
    {
        TestWorkDir wd;
        rt::Transaction t;
        QCOMPARE(TestWorkDir::connect(t), 0);
        QCOMPARE(t.execute(u"INSERT INTO RURezad (stockcode, stockname) VALUES (?, ?)"_s,
                           {u"600000"_s, u"浦发银行"_s}),
                 0);
        // The number of rows the last statement changed.
        QCOMPARE(t.SQLNRows, 1);
        const auto count = u"SELECT count(*) FROM RURezad"_s;
        // Read over another connection, which sees committed data only; the inserted row is still
        // pending.
        QCOMPARE(TestWorkDir::column(wd.databaseFile(), count).value(0).toInt(), 0);
        QCOMPARE(t.commit(), 0);
        QCOMPARE(TestWorkDir::column(wd.databaseFile(), count).value(0).toInt(), 1);

        // the transaction is open again after the commit: a rollback undoes the next write
        QCOMPARE(t.execute(u"DELETE FROM RURezad"_s), 0);
        QCOMPARE(t.rollback(), 0);
        QVariantList row;
        // The deleted row is back: the rollback undid the delete but not the insert committed
        // before it.
        QCOMPARE(t.selectInto(count, {}, row), 0);
        QCOMPARE(row.value(0).toInt(), 1);
    }

    void selectIntoReportsNoRowAndErrors()
    {
        TestWorkDir wd;
        rt::Transaction t;
        QCOMPARE(TestWorkDir::connect(t), 0);
        // A marker value: when no row is found, the caller's list must stay as it was.
        QVariantList row{u"kept"_s};
        QCOMPARE(
            t.selectInto(u"SELECT stockname FROM RURezad WHERE stockcode = ?"_s, {u"x"_s}, row),
            100);
        QCOMPARE(row.value(0).toString(), u"kept"_s);
        // The table does not exist, so this is an error, -1, and not the 100 of an empty result.
        QCOMPARE(t.execute(u"SELECT nothing FROM nowhere"_s), -1);
        QVERIFY(!t.SQLErrText.isEmpty());
    }

    void valuesAreBoundNeverSpliced()
    {
        TestWorkDir wd;
        rt::Transaction t;
        QCOMPARE(TestWorkDir::connect(t), 0);
        // Pasted into the statement's text, this would end the literal and go on with a DROP
        // TABLE. As a bound value it is plain text.
        const QString hostile = u"x'); DROP TABLE RURezad; --"_s;
        QCOMPARE(t.execute(u"INSERT INTO RURezad (stockcode, stockname) VALUES (?, ?)"_s,
                           {u"1"_s, hostile}),
                 0);
        QVariantList row;
        // Reading the text back unchanged also shows that the table is still there.
        QCOMPARE(
            t.selectInto(u"SELECT stockname FROM RURezad WHERE stockcode = ?"_s, {u"1"_s}, row), 0);
        QCOMPARE(row.value(0).toString(), hostile);
    }

    void datesAreStoredInOneCanonicalForm()
    {
        TestWorkDir wd;
        rt::Transaction t;
        QCOMPARE(TestWorkDir::connect(t), 0);
        const QDate day(2010, 3, 5);
        // A date without a time is bound; the file must then hold it as text with midnight added.
        QCOMPARE(t.execute(u"INSERT INTO QZOperationLog (StockDate) VALUES (?)"_s, {day}), 0);
        QCOMPARE(t.commit(), 0);
        QCOMPARE(TestWorkDir::column(wd.databaseFile(), u"SELECT StockDate FROM QZOperationLog"_s)
                     .value(0)
                     .toString(),
                 u"2010-03-05 00:00:00"_s);
        // SQLite compares these texts character by character, so the row is found only if the date
        // is written the same way in a condition as in an insert.
        QVariantList row;
        QCOMPARE(
            t.selectInto(u"SELECT count(*) FROM QZOperationLog WHERE StockDate = ?"_s, {day}, row),
            0);
        QCOMPARE(row.value(0).toInt(), 1);
        QCOMPARE(t.selectInto(u"SELECT StockDate FROM QZOperationLog"_s, {}, row), 0);
        QCOMPARE(rt::Transaction::toDateTime(row.value(0)), QDateTime(day, QTime(0, 0)));
    }

    // A stored text reads as the general parser reads it, near misses of the one
    // stored form included (they are left to the parser).
    void storedTextsReadAsTheParserReadsThem_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("text");
        // Rows that need no particular zone keep the one the process has; the last two name a zone
        // whose clocks change.
        const QString here = QString::fromLocal8Bit(qgetenv("TZ"));
        QTest::newRow("plain") << here << u"2010-03-05 14:07:09"_s;
        QTest::newRow("midnight") << here << u"2010-03-05 00:00:00"_s;
        QTest::newRow("last second") << here << u"1999-12-31 23:59:59"_s;
        QTest::newRow("leap day") << here << u"2024-02-29 09:30:00"_s;
        QTest::newRow("no such day") << here << u"2023-02-29 09:30:00"_s;
        QTest::newRow("month 13") << here << u"2023-13-01 09:30:00"_s;
        QTest::newRow("hour 24") << here << u"2023-01-01 24:00:00"_s;
        QTest::newRow("minute 60") << here << u"2023-01-01 10:60:00"_s;
        QTest::newRow("year 0") << here << u"0000-01-01 10:00:00"_s;
        QTest::newRow("blanks around") << here << u"  2010-03-05 14:07:09 "_s;
        // QChar counts full-width digits as digits too, so a reader that tests only for digits
        // could accept what the parser treats differently.
        QTest::newRow("full-width digits") << here << u"２０１０-03-05 14:07:09"_s;
        // Number conversion takes "+3" as 3, so reading each field as a number is not enough to
        // spot this one.
        QTest::newRow("sign in a field") << here << u"2010-+3-05 14:07:09"_s;
        QTest::newRow("ISO form") << here << u"2010-03-05T14:07:09"_s;
        QTest::newRow("day only") << here << u"2010-03-05"_s;
        // This time does not exist: on that day the clocks went from 02:00 straight to 03:00.
        QTest::newRow("clock put forward") << u"Europe/Berlin"_s << u"2021-03-28 02:30:00"_s;
        // This time occurs twice, once in summer time and once in standard time; both readers must
        // pick the same one.
        QTest::newRow("clock put back") << u"Europe/Berlin"_s << u"2021-10-31 02:30:00"_s;
    }

    void storedTextsReadAsTheParserReadsThem()
    {
        QFETCH(QString, zone);
        QFETCH(QString, text);
        const QByteArray was = qgetenv("TZ");
        // Needed beside the value, since qgetenv gives an empty result for an unset variable as
        // well as for an empty one.
        const bool had = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", zone.toLocal8Bit());
        // Makes the C library take up the changed TZ; setting the variable alone need not have an
        // effect.
        tzset();
        const QString s = text.trimmed();
        QDateTime want = QDateTime::fromString(s, u"yyyy-MM-dd HH:mm:ss"_s);
        if (!want.isValid())
            want = QDateTime::fromString(s, Qt::ISODate);
        // The last resort keeps the day when only the time is bad: "2023-01-01 10:60:00" reads as
        // midnight of that day. "2023-02-29" fails here too, so an invalid result is expected.
        if (!want.isValid() && QDate::fromString(s.left(10), u"yyyy-MM-dd"_s).isValid())
            want = QDateTime(QDate::fromString(s.left(10), u"yyyy-MM-dd"_s), QTime(0, 0));
        // Gets the text untrimmed, so the method has to deal with the blanks itself.
        const QDateTime got = rt::Transaction::toDateTime(text);
        // The zone is put back before comparing, because a failing QCOMPARE leaves the function at
        // once and later tests would run in the wrong zone.
        if (had)
            qputenv("TZ", was);
        else
            qunsetenv("TZ");
        tzset();
        QCOMPARE(got.isValid(), want.isValid());
        QCOMPARE(got, want);
        // Two QDateTime values are equal when they mean the same instant, even if one is local
        // time and the other UTC, so the kind of time is compared separately.
        QCOMPARE(got.timeSpec(), want.timeSpec());
    }

    void newKeysAreReadBackAndKeepGrowing()
    {
        TestWorkDir wd;
        rt::Transaction t;
        QCOMPARE(TestWorkDir::connect(t), 0);
        QList<qlonglong> ids;
        for (int i = 0; i < 3; ++i) {
            QSqlQuery q;
            QVERIFY(t.prepare(q,
                              u"INSERT INTO RURezadRecord (stockcode, stockname) VALUES (?, ?)"_s,
                              {QString::number(i), u"n"_s}));
            QVERIFY(t.exec(q));
            ids << t.lastInsertId(q).toLongLong();
            // Deletes the highest key so far. An ordinary SQLite key would be the highest plus
            // one: after 1 and 2, with 2 deleted, the third insert would get 2 again.
            if (i == 1) {
                QCOMPARE(t.execute(u"DELETE FROM RURezadRecord WHERE id = ?"_s, {ids.last()}), 0);
            }
        }
        // An id that could not be read would convert to 0 and fail here.
        QVERIFY(ids[0] > 0);
        QVERIFY(ids[1] > ids[0]);
        QVERIFY(ids[2] > ids[1]); // AUTOINCREMENT never reuses a deleted number
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestTransaction)
#include "tst_transaction.moc"
