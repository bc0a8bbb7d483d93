/*
 * Checks that the rules page loads a formatted text from the database, saves it back and reports
 * success or failure. Each test gets its own work directory, a transaction published through
 * dz::sqlca, a message recorder and a shown page. Edits go in through the page's editor, and the
 * outcome is read three ways: from the editor, from the recorded messages and from the database
 * file itself. Comparing these tells a real save from one that only claims to have worked.
 */
#include "TestWorkDir.h"
#include "ledger/RulesPage.h"
#include "platform/db/Transaction.h"
#include "platform/richtext/RichTextEdit.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MessageService.h"

#include <QApplication>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

class TestRulesPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorkDir> wd;
    std::unique_ptr<rt::Transaction> sqlca;
    std::unique_ptr<rt::MessageRecorder> boxes;
    // Turns null if the page is deleted elsewhere, which keeps the delete in cleanup harmless.
    QPointer<RulesPage> page;

    // Asks the database file, not the page, what is stored. With no row the list is empty and
    // value(0) gives an invalid variant, so the result is an empty string.
    QString storedRule()
    {
        return TestWorkDir::column(wd->databaseFile(), u"SELECT OperateRule FROM QZOperateRule"_s)
            .value(0)
            .toString();
    }
    QString text() const { return page->rte_operaterule->document()->toPlainText(); }

private slots:
    void init()
    {
        // One test closes a main window, and closing the last visible window would otherwise ask
        // the application to quit.
        QApplication::setQuitOnLastWindowClosed(false);
        wd = std::make_unique<TestWorkDir>();
        sqlca = std::make_unique<rt::Transaction>();
        QCOMPARE(TestWorkDir::connect(*sqlca), 0);
        dz::sqlca = sqlca.get();
        boxes = std::make_unique<rt::MessageRecorder>();
        // Built without a parent, so cleanup deletes it, and after dz::sqlca is set, since it is
        // handed no connection.
        page = new RulesPage;
        page->show();
    }
    void cleanup()
    {
        delete page.data();
        boxes.reset();
        dz::sqlca = nullptr;
        sqlca.reset();
        wd.reset();
    }

    void theEditorShowsItsBarsWithThePage()
    {
        // the page was made off screen and shown after
        QVERIFY(QTest::qWaitForWindowExposed(page));
        QVERIFY(page->rte_operaterule->findChild<QToolBar *>(u"toolbar"_s)->isVisible());
        QVERIFY(page->rte_operaterule->findChild<QWidget *>(u"tabbar"_s)->isVisible());
    }

    void formattingSurvivesSaveAndLoad()
    {
        QTextEdit *edit = page->rte_operaterule->editor();
        QTextCursor c(edit->document());
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setFontPointSize(16);
        c.insertText(u"止损原则"_s, bold);
        QTextBlockFormat tabs;
        tabs.setTabPositions({QTextOption::Tab(120, QTextOption::LeftTab)});
        // The plain character format keeps the bold 16 point type from running on into the second
        // paragraph.
        c.insertBlock(tabs, QTextCharFormat());
        c.insertText(u"一\t亏损百分之八坚决卖出"_s);

        page->cb_saverule->click();
        QCOMPARE(boxes->shown.size(), 1);
        QCOMPARE(boxes->shown[0].title, u"提示"_s);
        QCOMPARE(boxes->shown[0].text, u"---保存成功!"_s);
        // Formatting can only come back if the stored value is RTF and not plain text.
        QVERIFY(storedRule().startsWith(u"{\\rtf"_s));
        // the whole document stays selected after the save
        QCOMPARE(edit->textCursor().selectedText().size(), text().size());

        // edits after the save are dropped by the next load, which shows what is stored
        edit->textCursor().insertText(u"未保存"_s);
        // The insert above replaced the whole selection, so the editor holds just those three
        // characters until this load.
        page->loadRules();
        QCOMPARE(text(), u"止损原则\n一\t亏损百分之八坚决卖出"_s);
        const QTextBlock first = edit->document()->begin();
        QTextCursor at(first);
        // charFormat() describes the character before the cursor, so the cursor steps past the
        // first one.
        at.movePosition(QTextCursor::NextCharacter);
        QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
        QCOMPARE(at.charFormat().fontPointSize(), 16.0);
        const auto stops = first.next().blockFormat().tabPositions();
        QCOMPARE(stops.size(), 1);
        // The tab stop may shift slightly on its way through the stored text: 121.5 would pass,
        // 122 would not.
        QVERIFY(qAbs(stops[0].position - 120) < 2);
    }

    void anEmptiedEditorStoresAnEmptyDocument()
    {
        QVERIFY(TestWorkDir::exec(wd->databaseFile(),
                                  u"UPDATE QZOperateRule SET OperateRule = '{\\rtf1 old}'"_s));
        page->loadRules();
        QCOMPARE(text(), u"old"_s);
        page->rte_operaterule->SelectTextAll();
        page->rte_operaterule->Clear();
        page->cb_saverule->click();
        QCOMPARE(boxes->shown.last().text, u"---保存成功!"_s);
        // Even an empty text is stored as an RTF document, not as an empty string.
        QVERIFY(storedRule().startsWith(u"{\\rtf"_s));
        page->loadRules();
        QCOMPARE(text(), QString());
    }

    void aFailedSaveKeepsTheEdits_data()
    {
        QTest::addColumn<QString>("sabotage");
        // The trigger makes the database itself report an error on the update.
        QTest::newRow("update refused") << u"CREATE TRIGGER refuse BEFORE UPDATE ON QZOperateRule "
                                           u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s;
        // Here the update raises no error but matches no row, and that has to count as a failed
        // save too.
        QTest::newRow("the row is lost") << u"DELETE FROM QZOperateRule"_s;
    }
    void aFailedSaveKeepsTheEdits()
    {
        QFETCH(QString, sabotage);
        QVERIFY(TestWorkDir::exec(wd->databaseFile(), sabotage));
        page->rte_operaterule->editor()->setPlainText(u"新规则"_s);
        page->cb_saverule->click();
        QCOMPARE(boxes->shown.size(), 1);
        QCOMPARE(boxes->shown[0].text, u"---保存失败!"_s);
        QCOMPARE(text(), u"新规则"_s);
        // Also holds for the lost row, where storedRule() returns an empty string.
        QVERIFY(!storedRule().contains(u"新规则"_s));
    }

    void escapeInTheEditorClosesTheMainWindow()
    {
        // The attribute deletes the window on close, so this pointer turning null proves that it
        // was closed.
        QPointer<QWidget> main = new QWidget;
        main->setAttribute(Qt::WA_DeleteOnClose);
        main->show();
        dz::w_rurezad_main = main.data();
        QTest::keyClick(page->rte_operaterule->editor(), Qt::Key_Escape);
        // Deletion after a close is deferred to the event loop, so the check has to be retried.
        QTRY_VERIFY(main.isNull());
        // other keys are the editor's
        page->rte_operaterule->editor()->setFocus();
        QTest::keyClicks(page->rte_operaterule->editor(), u"ab"_s);
        QCOMPARE(text(), u"ab"_s);
    }
};

QTEST_MAIN(TestRulesPage)
#include "tst_rulespage.moc"
