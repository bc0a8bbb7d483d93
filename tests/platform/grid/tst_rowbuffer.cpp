/*
 * Checks that the packed row store gives back each value with its type and null state, and keeps
 * current values, originals and row states apart. Rows get in by two ways: one at a time through
 * appendStored, setUnmarked and insertNew, or in bulk through a Loader that shares equal texts
 * between rows. Later set() calls change a row while its original stays readable, until
 * markSaved() makes the current values the new originals. Row and column indexes start at 0.
 */
#include "platform/grid/RowBuffer.h"
#include "platform/grid/RowLoader.h"

#include <QDateTime>
#include <QTimeZone>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;
using rt::RowBuffer;
using rt::RowStatus;

namespace {

// Same type, same null-ness, same value: what a cell gave before it was packed.
void verifySame(const QVariant &got, const QVariant &want)
{
    // A failed check returns from this helper only, so the calling test carries on with its next
    // comparison.
    QCOMPARE(got.isValid(), want.isValid());
    QCOMPARE(got.typeId(), want.typeId());
    QCOMPARE(got.isNull(), want.isNull());
    // Qt counts a null QString and an empty one as equal, so the final comparison would miss a
    // mix-up of the two.
    if (want.typeId() == QMetaType::QString)
        QCOMPARE(got.toString().isNull(), want.toString().isNull());
    // NaN is unequal even to itself and needs its own check. Date-times are equal when they name
    // the same moment, so local time turned into UTC would also slip through without comparing the
    // time spec.
    if (want.typeId() == QMetaType::Double && std::isnan(want.toDouble()))
        QVERIFY(std::isnan(got.toDouble()));
    else if (want.typeId() == QMetaType::QDateTime)
        QCOMPARE(got.toDateTime().timeSpec(), want.toDateTime().timeSpec());
    if (!(want.typeId() == QMetaType::Double && std::isnan(want.toDouble())))
        QCOMPARE(got, want);
}

} // namespace

class TestRowBuffer : public QObject
{
    Q_OBJECT

private slots:
    void everyValueReadsBackAsStored_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("nothing") << QVariant();
        // Unlike the row before, this variant has a type; the null and the type must both survive.
        QTest::newRow("null text") << QVariant(QMetaType::fromType<QString>());
        QTest::newRow("null number") << QVariant(QMetaType::fromType<qlonglong>());
        QTest::newRow("null date") << QVariant(QMetaType::fromType<QDateTime>());
        QTest::newRow("empty text") << QVariant(u""_s);
        // Here the variant holds a value and only the string inside it is null, which differs from
        // the typed null above.
        QTest::newRow("null QString inside") << QVariant(QString());
        QTest::newRow("long text") << QVariant(QString(5000, u'股'));
        // The lowest 64-bit number: a store that reserved it as a marker for "no value" would fail
        // here.
        QTest::newRow("whole number") << QVariant(qlonglong(std::numeric_limits<qint64>::min()));
        QTest::newRow("int") << QVariant(-7);
        QTest::newRow("real") << QVariant(0.1 + 0.2);
        QTest::newRow("negative zero") << QVariant(-0.0);
        QTest::newRow("tiny real") << QVariant(std::numeric_limits<double>::denorm_min());
        QTest::newRow("not a number") << QVariant(std::nan(""));
        QTest::newRow("date") << QVariant(QDate(2024, 3, 5));
        QTest::newRow("ancient date") << QVariant(QDate(-4000, 1, 1));
        QTest::newRow("invalid date") << QVariant(QDate());
        QTest::newRow("local date and time")
            << QVariant(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59, 999)));
        QTest::newRow("date and time in UTC")
            << QVariant(QDateTime(QDate(2024, 3, 5), QTime(10, 30), QTimeZone::utc()));
        // The length is given because the first byte is zero; read as a C string the array would
        // be empty.
        QTest::newRow("bytes") << QVariant(QByteArray("\0\1x", 3));
        QTest::newRow("flag") << QVariant(true);
    }
    void everyValueReadsBackAsStored()
    {
        QFETCH(QVariant, value);
        RowBuffer rows(2);
        // Writes into column 1 of the new row without marking it as changed. Column 0 is left
        // alone and has to read as an invalid variant.
        rows.setUnmarked(rows.appendStored(), 1, value);
        verifySame(rows.value(0, 1), value);
        verifySame(rows.value(0, 0), QVariant());

        // set on a stored row: the original stays as read
        rows.set(0, 0, value);
        rows.set(0, 1, u"changed"_s);
        verifySame(rows.value(0, 0), value);
        verifySame(rows.original(0, 1), value);
        verifySame(rows.original(0, 0), QVariant());
        QVERIFY(rows.isChanged(0, 0) && rows.isChanged(0, 1));

        // and through the loader, which shares texts by content
        RowBuffer loaded(1);
        {
            RowBuffer::Loader load(loaded);
            // Three equal rows: the second and third bring a text the loader has already met.
            for (int i = 0; i < 3; ++i) {
                load.beginRow();
                load.setValue(0, value);
            }
        }
        for (int i = 0; i < 3; ++i)
            verifySame(loaded.value(i, 0), value);
    }

    void sharedTextsChangeOneRowAtATime()
    {
        RowBuffer rows(2);
        {
            RowBuffer::Loader load(rows);
            const QStringList names{u"平安银行"_s, u"万科A"_s, u"平安银行"_s, u""_s, u"平安银行"_s};
            for (const QString &name : names) {
                load.beginRow();
                const QByteArray utf8 = name.toUtf8();
                // The text goes in as UTF-8 bytes with their length, along with a callable that
                // can supply the same text as a QString.
                load.setText(0, utf8.constData(), size_t(utf8.size()), [&] { return name; });
                load.setNull(1, QMetaType::QString);
            }
        }
        QCOMPARE(rows.rowCount(), 5);
        // Rows 0, 2 and 4 were loaded with the same text. Writing to row 2 must give it a text of
        // its own and leave the other two as they were.
        rows.set(2, 0, u"招商银行"_s);
        QCOMPARE(rows.value(0, 0).toString(), u"平安银行"_s);
        QCOMPARE(rows.value(2, 0).toString(), u"招商银行"_s);
        QCOMPARE(rows.original(2, 0).toString(), u"平安银行"_s);
        QCOMPARE(rows.value(4, 0).toString(), u"平安银行"_s);
        QVERIFY(!rows.value(3, 0).toString().isNull()); // an empty text is no null
        QVERIFY(rows.value(3, 1).isNull());
        QCOMPARE(rows.status(2), RowStatus::DataModified);
        QCOMPARE(rows.status(0), RowStatus::NotModified);

        // a deleted row keeps its originals; new rows come and go around it
        rows.remove(2);
        QCOMPARE(rows.deletedCount(), 1);
        // The deleted row is kept with the text that was read, not with the one set afterwards, so
        // the row can still be recognised by its stored values.
        QCOMPARE(rows.deletedOriginal(0, 0).toString(), u"平安银行"_s);
        const qsizetype added = rows.insertNew(1);
        rows.set(added, 0, u"新股"_s);
        QCOMPARE(rows.status(added), RowStatus::NewModified);
        // Deleting row 2 and inserting at 1 pushes the text loaded into row 1 to index 2.
        QCOMPARE(rows.value(2, 0).toString(), u"万科A"_s);
        // After saving, the deleted row is forgotten and the added one counts as stored: its
        // current text is now its original.
        rows.markSaved({});
        QCOMPARE(rows.deletedCount(), 0);
        QCOMPARE(rows.status(added), RowStatus::NotModified);
        QVERIFY(!rows.isChanged(added, 0));
        QCOMPARE(rows.original(added, 0).toString(), u"新股"_s);
    }

    void manyRowsAndTextsStayApart()
    {
        // past one block of cells and past the first sizes of the text table
        const int n = 5000;
        RowBuffer rows(3);
        {
            RowBuffer::Loader load(rows);
            for (int i = 0; i < n; ++i) {
                load.beginRow();
                load.setInt64(0, i);
                // Only 1500 different texts for 5000 rows, so row 1500 brings "0" again and must
                // find the first one, even after the table has grown.
                load.setValue(1, QString::number(i % 1500));
                // Quarters are exact in binary, so the values can be compared for equality.
                load.setDouble(2, i / 4.0);
            }
        }
        QCOMPARE(rows.rowCount(), n);
        for (int i = 0; i < n; i += 7) {
            QCOMPARE(rows.value(i, 0), QVariant(qlonglong(i)));
            QCOMPARE(rows.value(i, 1), QVariant(QString::number(i % 1500)));
            QCOMPARE(rows.value(i, 2), QVariant(i / 4.0));
        }
        const qsizetype last = rows.insertNew(rows.rowCount());
        rows.set(last, 0, 1LL);
        QCOMPARE(rows.value(last, 0), QVariant(1LL));
        // Writing to the appended row must not reach into the row before it.
        QCOMPARE(rows.value(n - 1, 0), QVariant(qlonglong(n - 1)));
    }
};

QTEST_GUILESS_MAIN(TestRowBuffer)
#include "tst_rowbuffer.moc"
