/*
 * Drives the journal page through its three editors and its save button, then compares the message
 * boxes and the QZOperationLog rows with what is expected. Each test gets its own database, and
 * the page reaches it through the globals dz::sqlca and dz::daworkdateglobal, which init() sets
 * before the page is built. The tests cover the first save of a day, later updates, loading a day,
 * and saves that must leave nothing behind.
 */
#include "TestWorkDir.h"
#include "ledger/JournalPage.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MessageService.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

class TestJournalPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorkDir> wd;
    std::unique_ptr<rt::Transaction> sqlca;
    std::unique_ptr<JournalPage> page;
    std::unique_ptr<rt::MessageRecorder> boxes;
    const QDate day{2010, 3, 5};

    // Reads by file path and not through sqlca, so the checks see what was committed, not what is
    // still pending on the page's transaction.
    QVariantList stored(const QString &sql) { return TestWorkDir::column(wd->databaseFile(), sql); }
    void type(const QString &plan, const QString &summary, const QString &lesson)
    {
        page->mle_beforemarketplan->setPlainText(plan);
        page->mle_aftermarketsummary->setPlainText(summary);
        page->mle_explesson->setPlainText(lesson);
    }
    // A box with another title adds an extra entry, so comparing the list of texts checks the
    // titles as well.
    QStringList messages() const
    {
        QStringList out;
        for (const auto &m : boxes->shown) {
            if (m.title != u"提示"_s)
                out << u"wrong title: "_s + m.title;
            out << m.text;
        }
        return out;
    }

private slots:
    void init()
    {
        wd = std::make_unique<TestWorkDir>();
        sqlca = std::make_unique<rt::Transaction>();
        QCOMPARE(TestWorkDir::connect(*sqlca), 0);
        dz::sqlca = sqlca.get();
        dz::daworkdateglobal = day;
        page = std::make_unique<JournalPage>();
        boxes = std::make_unique<rt::MessageRecorder>();
    }
    void cleanup()
    {
        // Taken down in reverse order: the page goes before the transaction it works on, and the
        // global is cleared before its target is destroyed.
        boxes.reset();
        page.reset();
        dz::sqlca = nullptr;
        sqlca.reset();
        wd.reset();
    }

    void blankNewDayStoresNothing()
    {
        // Spaces and a line break count as blank after trimming. With no row for the day yet, the
        // click writes nothing and shows no box.
        type(u"  "_s, u"\n"_s, QString());
        page->cb_save->click();
        QVERIFY(boxes->shown.isEmpty());
        QCOMPARE(stored(u"SELECT count(*) FROM QZOperationLog"_s).value(0).toInt(), 0);
    }

    void firstSaveCreatesTheRowThenUpdates()
    {
        type(u"  买入计划：观察 600000  "_s, QString(), QString());
        page->cb_save->click();
        QCOMPARE(messages(), QStringList{u"----保存完成！"_s});
        // stored trimmed and committed; the editor keeps what was typed
        QCOMPARE(stored(u"SELECT BeforeMarketPlan || '|' || AfterMarketSummary || '|' || ExpLesson "
                        u"FROM QZOperationLog WHERE StockDate = '2010-03-05 00:00:00'"_s),
                 QVariantList{u"买入计划：观察 600000||"_s});
        QCOMPARE(page->mle_beforemarketplan->toPlainText(), u"  买入计划：观察 600000  "_s);

        // A text of 100000 characters must come back whole, so neither the save nor the column may
        // cut it.
        const QString longText(100000, u'长');
        type(u"计划"_s, u"总结"_s, longText);
        page->cb_save->click();
        QCOMPARE(messages().last(), u"----更新成功！"_s);
        QCOMPARE(stored(u"SELECT count(*) FROM QZOperationLog"_s).value(0).toInt(), 1);
        QCOMPARE(stored(u"SELECT ExpLesson FROM QZOperationLog"_s).value(0).toString(), longText);

        // emptied editors clear the stored day
        type(QString(), QString(), QString());
        // Unlike a blank new day, a day that already has a row is still written. In SQL a NULL
        // part makes the whole concatenation NULL, so the empty result also shows that the three
        // columns hold empty texts.
        page->cb_save->click();
        QCOMPARE(messages().last(), u"----更新成功！"_s);
        QCOMPARE(
            stored(
                u"SELECT BeforeMarketPlan || AfterMarketSummary || ExpLesson FROM QZOperationLog"_s),
            QVariantList{QString()});
    }

    void loadDayFillsOrEmptiesTheEditors()
    {
        QVERIFY(TestWorkDir::exec(
            wd->databaseFile(),
            u"INSERT INTO QZOperationLog VALUES ('2010-03-05 00:00:00', '计划', NULL, '教训')"_s));
        page->loadDay(day);
        QCOMPARE(page->mle_beforemarketplan->toPlainText(), u"计划"_s);
        // The stored NULL appears as an empty editor.
        QCOMPARE(page->mle_aftermarketsummary->toPlainText(), QString());
        QCOMPARE(page->mle_explesson->toPlainText(), u"教训"_s);
        // The next day has no row, so the texts just loaded must disappear instead of staying
        // under the wrong date.
        page->loadDay(day.addDays(1));
        QCOMPARE(page->mle_beforemarketplan->toPlainText() + page->mle_explesson->toPlainText(),
                 QString());
        page->loadDay(QDate());
        QCOMPARE(page->mle_beforemarketplan->toPlainText(), QString());
    }

    // Saving a new day inserts the row and then updates it. RAISE(ABORT) undoes only the refused
    // update and keeps the transaction open, so the inserted row would remain pending without an
    // explicit rollback.
    void aFailingStatementRollsBack()
    {
        // the update fails after the insert went through: nothing of the save may stay
        QVERIFY(TestWorkDir::exec(wd->databaseFile(),
                                  u"CREATE TRIGGER refuse BEFORE UPDATE ON QZOperationLog "
                                  u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
        // Left uncommitted on purpose: it shows that the page's rollback covers the whole shared
        // transaction, not just its own statements.
        QCOMPARE(
            sqlca->execute(u"INSERT INTO RURezadRecord (stockcode, stockname) VALUES ('1', 'a')"_s),
            0);
        type(u"计划"_s, QString(), QString());
        page->cb_save->click();
        QCOMPARE(messages(), QStringList{u"---保存失败!"_s});
        QCOMPARE(stored(u"SELECT count(*) FROM QZOperationLog"_s).value(0).toInt(), 0);
        QVariantList row;
        QCOMPARE(sqlca->selectInto(u"SELECT count(*) FROM QZOperationLog"_s, {}, row), 0);
        QCOMPARE(row.value(0).toInt(), 0);
        // other pending work on the transaction went with the rollback
        QCOMPARE(sqlca->selectInto(u"SELECT count(*) FROM RURezadRecord"_s, {}, row), 0);
        QCOMPARE(row.value(0).toInt(), 0);
        QCOMPARE(page->mle_beforemarketplan->toPlainText(), u"计划"_s);
    }

    void noWorkingDayRefusesTheSave()
    {
        // Changed after the page was built, so the save has to read the global at the moment of
        // the click.
        dz::daworkdateglobal = QDate();
        type(u"计划"_s, QString(), QString());
        page->cb_save->click();
        QCOMPARE(messages(), QStringList{u"---保存失败!"_s});
        QCOMPARE(stored(u"SELECT count(*) FROM QZOperationLog"_s).value(0).toInt(), 0);
    }
};

QTEST_MAIN(TestJournalPage)
#include "tst_journalpage.moc"
