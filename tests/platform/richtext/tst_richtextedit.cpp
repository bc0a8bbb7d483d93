/*
 * Drives rt::RichTextEdit from outside, with RTF strings, files, simulated keys and mouse clicks,
 * and checks the resulting document and widget state. RTF enters through PasteRTF or
 * InsertDocument, lands in the editor's QTextDocument, and is read back with the probe functions
 * as "text|property|value" lines or taken out again with SelectTextAll and CopyRTF. The cases
 * build their own editors, so they can run in any order. Those that depend on focus, visibility or
 * popups show the window and wait until it is exposed before they act.
 */
#include "DocProbe.h"
#include "TestWorkDir.h"
#include "platform/richtext/RichTextEdit.h"
#include "platform/richtext/TabRuler.h"
#include "platform/ui/KeyCode.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Two paragraphs that differ in each property probed below: a centred title, then an indented line
// with a left and a right tab stop. RTF counts font size in half points, so \fs32 is 16 pt and
// \fs22 is 11 pt. The last paragraph has no closing \par, so the document ends up with two blocks,
// not three.
const QString Formatted =
    uR"({\rtf1\ansi\ansicpg936{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}{\f1\fnil\fcharset134 \'ba\'da\'cc\'e5;}})"
    uR"({\colortbl;\red255\green0\blue0;})"
    uR"(\pard\qc\f1\fs32\b\cf1 \'b2\'d9\'c5\'cc\'bc\'c6\'bb\'ae\par)"
    uR"(\pard\li420\tx840\tqr\tx4200\f0\fs22\b0\cf0 \'d6\'d0\tab {\i\ul \'ce\'c4}\tab end})"_s;

// Values are in probe terms: indents and tab stops in twips, a right tab marked by "r". The needle
// is looked up by its first occurrence, so each one must not appear earlier in the text with
// another format. "end" shows that italic stops where its group closes.
const QStringList FormattedProbes = {u"操盘计划|family|黑体"_s,
                                     u"操盘计划|pt|16"_s,
                                     u"操盘计划|bold|1"_s,
                                     u"操盘计划|fg|#ff0000"_s,
                                     u"操盘计划|align|center"_s,
                                     u"中|family|宋体"_s,
                                     u"中|pt|11"_s,
                                     u"中|bold|0"_s,
                                     u"中|li|420"_s,
                                     u"中|tabs|840,4200r"_s,
                                     u"文|italic|1"_s,
                                     u"文|underline|1"_s,
                                     u"end|italic|0"_s};

} // namespace

// QtTest runs the private slots as cases; a slot whose name ends in _data fills the table of rows
// for the slot of the same name, which then runs once per row.
class TestRichTextEdit : public QObject
{
    Q_OBJECT

private slots:
    // A round trip through two editors: the first paste proves the reader, the second that CopyRTF
    // wrote down everything the probes look at.
    void copyAndPasteKeepFormattedChineseText()
    {
        rt::RichTextEdit from;
        QVERIFY(from.PasteRTF(Formatted) > 0);
        QString bad = probe::mismatch(from.document(), FormattedProbes);
        QVERIFY2(bad.isEmpty(), qPrintable(bad));

        // characterCount() includes the final paragraph separator, which is not selectable text.
        // Here that gives 4 + 1 + 7 = 12 characters: the title, the paragraph break, and the
        // second line with its two tabs.
        QCOMPARE(from.SelectTextAll(), from.document()->characterCount() - 1);
        const QString rtf = from.CopyRTF();

        rt::RichTextEdit to;
        // A default font unlike the pasted ones makes a lost font or size visible: if CopyRTF left
        // one out, the probes would meet Serif or 20 pt instead of the expected value.
        to.setDefaultFont(QFont(u"Serif"_s, 20));
        QCOMPARE(to.PasteRTF(rtf), from.document()->characterCount() - 1);
        QCOMPARE(probe::text(to.document()), u"操盘计划\n中\t文\tend"_s);
        bad = probe::mismatch(to.document(), FormattedProbes);
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
    }

    void pasteReplacesTheSelection()
    {
        rt::RichTextEdit e;
        e.PasteRTF(uR"({\rtf1 one two three})"_s);
        QTextCursor c = e.editor()->textCursor();
        c.setPosition(4);
        c.setPosition(7, QTextCursor::KeepAnchor);
        e.editor()->setTextCursor(c);
        // The selection covers positions 4 to 7, the word "two". PasteRTF returns the number of
        // characters inserted, not the change in length, so the result is 1 although the text gets
        // shorter.
        QCOMPARE(e.PasteRTF(uR"({\rtf1 {\b 2}})"_s), 1);
        QCOMPARE(e.document()->toPlainText(), u"one 2 three"_s);
        QVERIFY(probe::mismatch(e.document(), {u"2|bold|1"_s}).isEmpty());
        // The cursor ends behind the pasted text: start 4 plus 1 character.
        QCOMPARE(e.editor()->textCursor().position(), 5);

        // text that is no RTF changes nothing, the selection included
        c.setPosition(0);
        c.setPosition(3, QTextCursor::KeepAnchor);
        e.editor()->setTextCursor(c);
        QCOMPARE(e.PasteRTF(u"plain"_s), -1);
        QCOMPARE(e.PasteRTF(QString()), -1);
        QCOMPARE(e.document()->toPlainText(), u"one 2 three"_s);
    }

    // The string mixes real Chinese characters with \'xx escapes. The characters must come through
    // as they are while the escape bytes are still decoded by code page 936; narrowing the whole
    // string to one encoding first would break one of the two.
    void pasteReadsRtfHeldInAUnicodeString()
    {
        rt::RichTextEdit e;
        QVERIFY(e.PasteRTF(uR"({\rtf1\ansicpg936 青鸾\'d6\'d0})"_s) > 0);
        QCOMPARE(e.document()->toPlainText(), u"青鸾中"_s);
    }

    // the rules page's load and save: redraw off, select all, clear, paste, redraw on
    void reloadReplacesTheWholeDocument_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("text");
        QTest::newRow("stored document") << Formatted << u"操盘计划\n中\t文\tend"_s;
        QTest::newRow("empty text") << QString() << QString();
        // Even an empty editor yields RTF, and loading that must give an empty document again,
        // without a stray paragraph.
        QTest::newRow("RTF of an emptied editor") << rt::RichTextEdit().CopyRTF() << QString();
    }
    void reloadReplacesTheWholeDocument()
    {
        QFETCH(QString, stored);
        QFETCH(QString, text);
        rt::RichTextEdit e;
        e.PasteRTF(uR"({\rtf1 unsaved edits\par more})"_s);
        e.SetRedraw(false);
        QVERIFY(!e.updatesEnabled());
        e.SelectTextAll();
        // Clear returns the number of characters removed: "unsaved edits" is 13, the paragraph
        // break 1 and "more" 4, which makes 18.
        QCOMPARE(e.Clear(), 18);
        // The result is not compared, because the "empty text" row is refused with -1. In that row
        // the document is empty only because Clear ran first.
        e.PasteRTF(stored);
        e.SetRedraw(true);
        QVERIFY(e.updatesEnabled());
        QCOMPARE(probe::text(e.document()), text);
    }

    void typingAfterSelectAllReplacesTheDocument()
    {
        rt::RichTextEdit e;
        e.PasteRTF(Formatted);
        e.SelectTextAll();
        QTest::keyClicks(e.editor(), u"x"_s);
        QCOMPARE(e.document()->toPlainText(), u"x"_s);
    }

    void insertDocument_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<bool>("replace");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("replace with the file")
            << QByteArray(R"({\rtf1 {\b new}\par doc})") << true << 1 << u"new\ndoc"_s;
        // With the cursor at position 2 the new text splits the old word: "ol" + "new" + "d text".
        QTest::newRow("insert at the cursor")
            << QByteArray(R"({\rtf1 {\b new}})") << false << 1 << u"olnewd text"_s;
        QTest::newRow("missing file") << QByteArray() << true << -1 << u"old text"_s;
        QTest::newRow("file that is no RTF")
            << QByteArray("old style help") << true << -1 << u"old text"_s;
        // QByteArray("") is empty but not null, so this row writes a file of zero bytes, while the
        // null QByteArray() of "missing file" writes none. Both must fail with -1 and leave the
        // text alone.
        QTest::newRow("empty file") << QByteArray("") << true << -1 << u"old text"_s;
    }
    void insertDocument()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, replace);
        QFETCH(int, result);
        QFETCH(QString, text);
        TestWorkDir wd({}, false);
        // Tests isNull(), not isEmpty(), to keep the "missing file" and "empty file" rows apart.
        if (!content.isNull())
            TestWorkDir::writeFile(wd.file(u"help.rtf"_s), content);

        rt::RichTextEdit e;
        e.PasteRTF(uR"({\rtf1 old text})"_s);
        QTextCursor c = e.editor()->textCursor();
        c.setPosition(2);
        e.editor()->setTextCursor(c);
        // named the Windows way, relative to the working directory
        QCOMPARE(e.InsertDocument(u".\\help.rtf"_s, replace), result);
        QCOMPARE(probe::text(e.document()), text);
        // Only a replacing load has to put the cursor at the start, so that the reader begins at
        // the top of the new document.
        if (result == 1 && replace)
            QCOMPARE(e.editor()->textCursor().position(), 0);
    }

    // Loads the same name twice with a rewrite in between; content kept from the first load would
    // show up as "first".
    void insertDocumentShowsTheFileAsItIsNow()
    {
        TestWorkDir wd({}, false);
        rt::RichTextEdit e;
        TestWorkDir::writeFile(wd.file(u"help.rtf"_s), R"({\rtf1 first})");
        QCOMPARE(e.InsertDocument(u"help.rtf"_s, true), 1);
        TestWorkDir::writeFile(wd.file(u"help.rtf"_s), R"({\rtf1 second})");
        QCOMPARE(e.InsertDocument(u"help.rtf"_s, true), 1);
        QCOMPARE(e.document()->toPlainText(), u"second"_s);
    }

    // the help window's load: redraw off, select all, clear, load the file, redraw on, display only
    void helpDocumentLoadsWithItsFormatting()
    {
        TestWorkDir wd({u"RURezadHelp.rtf"_s}, false);
        QFile file(wd.file(u"RURezadHelp.rtf"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray raw = file.readAll();
        QVERIFY(raw.startsWith("{\\rtf1\\ansi\\ansicpg936"));
        // The file must be pure ASCII, with its Chinese text written as escapes, so that what is
        // read depends on the RTF decoding alone and not on the encoding of raw bytes.
        QVERIFY(std::all_of(raw.begin(), raw.end(), [](char c) { return (c & 0x80) == 0; }));

        rt::RichTextEdit e;
        e.SetRedraw(false);
        e.SelectTextAll();
        e.Clear();
        QCOMPARE(e.InsertDocument(u".\\RURezadHelp.rtf"_s, true), 1);
        e.SetRedraw(true);
        e.setDisplayOnly(true);

        const QString text = e.document()->toPlainText();
        for (const QString &topic : {u"操盘计划"_s, u"交易记录"_s, u"智能分析"_s, u"经验总结"_s,
                                     u"基础数据"_s, u"日历"_s, u"计算器"_s, u"DIZuvurIrozDB.mdb"_s})
            QVERIFY2(text.contains(topic), qPrintable(topic));
        // The needles that end in a tab find the topic's entry in the indented list, where the
        // name is followed by a tab, and not an earlier mention of the same name.
        const QString bad =
            probe::mismatch(e.document(), {u"一、概述|bold|1"_s, u"一、概述|pt|14"_s,
                                           u"一、概述|fg|#003399"_s, u"主窗口分为三栏|bold|0"_s,
                                           u"主窗口分为三栏|pt|10.5"_s, u"注意|fg|#c00000"_s,
                                           u"操盘计划\t|tabs|2520"_s, u"操盘计划\t|li|2520"_s});
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
    }

    void displayOnlyRefusesChanges()
    {
        rt::RichTextEdit e;
        e.setToolBarShown(true);
        e.PasteRTF(uR"({\rtf1 read me})"_s);
        e.setDisplayOnly(true);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        // Gives Ctrl+V something to insert; with an empty clipboard the unchanged text would prove
        // nothing.
        QApplication::clipboard()->setText(u"pasted"_s);

        QTextEdit *edit = e.editor();
        edit->setFocus();
        // Backspace needs text before the cursor and Delete needs text after it, so the keys are
        // tried at the end first and Delete again at the start.
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, u"abc"_s);
        for (Qt::Key k : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return, Qt::Key_Tab})
            QTest::keyClick(edit, k);
        edit->moveCursor(QTextCursor::Start);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e.document()->toPlainText(), u"read me"_s);

        // reading still works: selecting by keyboard, and copying
        QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(edit->textCursor().selectedText(), u"re"_s);
        QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(e.document()->toPlainText(), u"read me"_s);

        // The menu has no parent, so the unique_ptr owns it. It is built while "re" is still
        // selected and the clipboard holds text: cut and paste are therefore disabled by the
        // display-only state, not for want of something to work on.
        std::unique_ptr<QMenu> menu(e.createPopMenu(nullptr));
        const auto enabled = [&](const char *name) {
            return menu->findChild<QAction *>(QString::fromLatin1(name))->isEnabled();
        };
        QVERIFY(enabled("copy"));
        QVERIFY(enabled("selectAll"));
        QVERIFY(!enabled("cut"));
        QVERIFY(!enabled("paste"));
        QVERIFY(!enabled("delete"));
        QVERIFY(!enabled("undo"));
        QVERIFY(!e.findChild<QToolBar *>(u"toolbar"_s)->isEnabled());
    }

    void keySignalComesBeforeTheEditorActs()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *cancel = new QPushButton(u"Close"_s, &window);
        rt::setCancelButton(cancel);
        auto *e = new rt::RichTextEdit(&window);
        layout->addWidget(cancel);
        layout->addWidget(e);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        e->editor()->setFocus();

        QSignalSpy spy(e, &rt::RichTextEdit::key);
        QSignalSpy cancelled(cancel, &QPushButton::clicked);
        // A marker that no editor text equals, so that "signal never came" differs from "text was
        // still empty".
        QString textAtSignal = u"<none>"_s;
        connect(e, &rt::RichTextEdit::key, this, [&](int key) {
            if (key == 'A')
                textAtSignal = e->document()->toPlainText();
        });

        // the modifier key itself comes first, as a key of its own
        QTest::keyClick(e->editor(), 'A', Qt::ShiftModifier);
        // One click with Shift gives two signals: Shift as 16, then the letter as its upper-case
        // character code, with the modifier alongside.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy[0][0].toInt(), 16);
        QCOMPARE(spy[1][0].toInt(), int('A'));
        QCOMPARE(spy[1][1].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
        // Empty at the time of the signal, "A" afterwards: the handler ran before the character
        // was inserted.
        QCOMPARE(textAtSignal, QString());
        QCOMPARE(e->document()->toPlainText(), u"A"_s);

        // Esc goes to the editor's handler, not to the window's cancel button
        spy.clear();
        QTest::keyClick(e->editor(), Qt::Key_Escape);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toInt(), int(rt::KeyEscape));
        QCOMPARE(spy[0][1].value<Qt::KeyboardModifiers>(), Qt::NoModifier);
        QCOMPARE(cancelled.count(), 0);

        e->setDisplayOnly(true);
        QTest::keyClick(e->editor(), Qt::Key_Escape);
        // The spy was not cleared since the first Esc, so 2 means one more signal: keys are still
        // reported when the editor is display only.
        QCOMPARE(spy.count(), 2);
    }

    // A child widget's isVisible() is false until its window is shown, whatever was set before.
    // The rows thus check that the last setting is remembered and takes effect on show().
    void toolBarShowsAsLastSetBeforeTheEditorIsShown_data()
    {
        QTest::addColumn<QList<bool>>("settings");
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown") << QList<bool>{true} << true;
        QTest::newRow("shown, then not") << QList<bool>{true, false} << false;
        QTest::newRow("not, then shown") << QList<bool>{false, true} << true;
    }
    void toolBarShowsAsLastSetBeforeTheEditorIsShown()
    {
        QFETCH(QList<bool>, settings);
        QFETCH(bool, shown);
        rt::RichTextEdit e;
        for (bool on : settings)
            e.setToolBarShown(on);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        auto *bar = e.findChild<QToolBar *>(u"toolbar"_s);
        QCOMPARE(bar->isVisible(), shown);
        // on screen it follows at once
        e.setToolBarShown(!shown);
        QCOMPARE(bar->isVisible(), !shown);
        e.setToolBarShown(shown);
        QCOMPARE(bar->isVisible(), shown);
    }

    void toolBarFormatsTheSelection()
    {
        rt::RichTextEdit e;
        e.setToolBarShown(true);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.PasteRTF(uR"({\rtf1 word})"_s);
        e.SelectTextAll();

        auto *bar = e.findChild<QToolBar *>(u"toolbar"_s);
        QVERIFY(bar->isVisible());
        bar->findChild<QAction *>(u"bold"_s)->trigger();
        bar->findChild<QAction *>(u"italic"_s)->trigger();
        bar->findChild<QAction *>(u"underline"_s)->trigger();
        bar->findChild<QAction *>(u"alignCenter"_s)->trigger();
        auto *size = bar->findChild<QComboBox *>(u"size"_s);
        size->setCurrentText(u"20"_s);
        // setCurrentText does not emit textActivated, which QComboBox keeps for a choice made by
        // the user, so the signal is emitted by hand.
        emit size->textActivated(u"20"_s);

        const QString bad = probe::mismatch(
            e.document(), {u"word|bold|1"_s, u"word|italic|1"_s, u"word|underline|1"_s,
                           u"word|align|center"_s, u"word|pt|20"_s});
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
        QVERIFY(e.CopyRTF().contains(u"\\qc"_s));

        // the buttons follow the text under the cursor
        bar->findChild<QAction *>(u"bold"_s)->trigger();
        QVERIFY(!bar->findChild<QAction *>(u"bold"_s)->isChecked());
        e.editor()->moveCursor(QTextCursor::End);
        e.PasteRTF(uR"({\rtf1 {\b b}})"_s);
        QVERIFY(bar->findChild<QAction *>(u"bold"_s)->isChecked());
    }

    void tabBarShowsAndSetsTheParagraphsTabStops()
    {
        rt::RichTextEdit e;
        e.setTabBarShown(true);
        e.resize(600, 300);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.PasteRTF(uR"({\rtf1\pard\tx1440\tqr\tx2880 tabbed\par\pard plain})"_s);
        auto *ruler = e.findChild<rt::TabRuler *>(u"tabbar"_s);
        QVERIFY(ruler->isVisible());

        e.editor()->moveCursor(QTextCursor::Start);
        // The ruler follows the cursor's paragraph: two stops in the first one, none in the
        // second, where \pard has reset them.
        QCOMPARE(ruler->tabs().size(), 2);
        QCOMPARE(ruler->tabs()[1].type, QTextOption::RightTab);
        e.editor()->moveCursor(QTextCursor::End);
        QVERIFY(ruler->tabs().isEmpty());

        // a click sets a stop on the nearest quarter centimetre, a second click removes it
        const int x = ruler->origin() + 96; // one inch: 2.54 cm, so 2.5 cm
        QTest::mouseClick(ruler, Qt::LeftButton, {}, QPoint(x, ruler->height() / 2));
        const QList<QTextOption::Tab> set = e.editor()->textCursor().blockFormat().tabPositions();
        QCOMPARE(set.size(), 1);
        // A pixel is 15 twips here, as in the probes. The click at 2.54 cm snaps to 2.5 cm, which
        // is 2.5 / 2.54 * 1440 = 1417.3 twips, rounded to 1417.
        QCOMPARE(std::lround(set[0].position * 15), std::lround(2.5 / 2.54 * 1440));
        e.SelectTextAll();
        // The trailing space makes sure the number ends there, so a longer one such as \tx14170
        // would not match.
        QVERIFY(e.CopyRTF().contains(u"\\tx1417 "_s));
        // Ends the selection of the whole text, made for CopyRTF, so that the next click concerns
        // the last paragraph alone.
        e.editor()->moveCursor(QTextCursor::End);
        // Two pixels to the left is about 2.49 cm, which still snaps to 2.5 cm and so hits the
        // same stop without being exactly on it.
        QTest::mouseClick(ruler, Qt::LeftButton, {}, QPoint(x - 2, ruler->height() / 2));
        QVERIFY(e.editor()->textCursor().blockFormat().tabPositions().isEmpty());

        e.setDisplayOnly(true);
        QTest::mouseClick(ruler, Qt::LeftButton, {}, QPoint(x, ruler->height() / 2));
        // The paragraph had no stops left, so a click that still worked would have added one.
        QVERIFY(e.editor()->textCursor().blockFormat().tabPositions().isEmpty());
    }

    void popMenuOnlyWhenShown()
    {
        rt::RichTextEdit e;
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        QVERIFY(!e.isPopMenuShown());
        QWidget *viewport = e.editor()->viewport();
        const auto rightClick = [&] {
            QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5),
                                 viewport->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(viewport, &ev);
        };
        rightClick();
        QVERIFY(!QApplication::activePopupWidget());

        e.setPopMenuShown(true);
        // The call returns while the menu is open, so the editor has to pop it up without
        // blocking; a menu run in its own event loop would hold the test here.
        rightClick();
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QStringList items;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                items << a->text();
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // arguments of the QCOMPARE macro.
        QCOMPARE(items, (QStringList{u"撤销"_s, u"重做"_s, u"剪切"_s, u"复制"_s, u"粘贴"_s,
                                     u"删除"_s, u"全选"_s}));
        menu->close();
    }

    void defaultFontAndOptions()
    {
        rt::RichTextEdit e;
        e.setDefaultFont(QFont(u"宋体"_s, 11));
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        QVERIFY(!e.findChild<QToolBar *>(u"toolbar"_s)->isVisible());
        QVERIFY(!e.findChild<rt::TabRuler *>(u"tabbar"_s)->isVisible());

        QTest::keyClicks(e.editor(), u"typed"_s);
        e.SelectTextAll();
        const QString rtf = e.CopyRTF();
        // The font name is written as GBK bytes under charset 134, and 11 pt becomes \fs22. The
        // text was typed, not pasted, so both can only come from the default font.
        QVERIFY(rtf.contains(u"{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"_s));
        QVERIFY(rtf.contains(u"{\\f0\\fs22 typed}"_s));

        e.setWordWrap(false);
        QCOMPARE(e.editor()->lineWrapMode(), QTextEdit::NoWrap);
        e.setVScrollBar(true);
        // Switching the scroll bar on means "as needed", not permanently visible.
        QCOMPARE(e.editor()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    }
};

// Creates the QApplication that widgets need before any slot runs, the _data slots included, one
// of which builds an editor. The .moc include must follow because the Q_OBJECT class is defined in
// this source file.
QTEST_MAIN(TestRichTextEdit)
#include "tst_richtextedit.moc"
