#include "DocProbe.h"
#include "TestWorkDir.h"
#include "platform/richtext/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTextLayout>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
QByteArray imageHex(const QSize &size, const char *format)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    return data.toHex();
}

QTextDocument *read(const QByteArray &rtf, QObject *parent)
{
    auto *doc = new QTextDocument(parent);
    QTextCursor c(doc);
    if (!rt::RtfReader::insert(rtf, c))
        return nullptr;
    return doc;
}

// Reads `rtf` and checks it against the current row's "text" and "probes".
void readAndProbe(const QByteArray &rtf, QObject *parent)
{
    QFETCH(QString, text);
    QFETCH(QStringList, probes);
    QTextDocument *doc = read(rtf, parent);
    QVERIFY(doc);
    QCOMPARE(probe::text(doc), text);
    const QString bad = probe::mismatch(doc, probes);
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
}

QByteArray fixture(const QString &name)
{
    QFile f(TestWorkDir::sourceDir() + u"/tests/fixtures/rtf/"_s + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestRtfReader : public QObject
{
    Q_OBJECT

private slots:
    void readsTextAndFormatting_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("probes");

        QTest::newRow("GBK pairs decoded by the document code page")
            << QByteArray(
                   R"({\rtf1\ansi\ansicpg936{\fonttbl{\f0\fnil \'cb\'ce\'cc\'e5;}}\f0 \'d6\'d0\'ce\'c4})")
            << u"中文"_s << QStringList{u"中文|family|宋体"_s};
        QTest::newRow("GBK pairs decoded by the font charset in a Western document")
            << QByteArray(
                   R"({\rtf1\ansi{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}}\f0 \'d6\'d0})")
            << u"中"_s << QStringList{u"中|family|宋体"_s};
        QTest::newRow("Western font in a Chinese document decodes code page 1252")
            << QByteArray(
                   R"({\rtf1\ansi\ansicpg936{\fonttbl{\f0\fnil\fcharset134 X;}{\f1\fswiss\fcharset0 Arial;}})"
                   R"(\f0 \'d6\'d0\f1 caf\'e9 \'80})")
            << u"中café €"_s << QStringList{u"caf|family|Arial"_s};
        QTest::newRow("GBK trail byte written as a plain character")
            << QByteArray(R"({\rtf1\ansi\ansicpg936 \'81@\'81\'80})") << u"丂亐"_s << QStringList{};
        QTest::newRow("\\uN with \\uc1 fallbacks")
            << QByteArray(R"({\rtf1\uc1 \u20013?\u25991? ok})") << u"中文 ok"_s << QStringList{};
        QTest::newRow("\\uN with \\uc2 GBK fallbacks")
            << QByteArray(R"({\rtf1\ansi\ansicpg936\uc2 \u20013\'d6\'d0x})") << u"中x"_s
            << QStringList{};
        QTest::newRow("\\uc is scoped to its group")
            << QByteArray(R"({\rtf1{\uc2\u20013\'d6\'d0}\u25991?})") << u"中文"_s << QStringList{};
        QTest::newRow("\\uc0 skips nothing")
            << QByteArray(R"({\rtf1\uc0\u20013 x})") << u"中x"_s << QStringList{};
        QTest::newRow("negative \\uN and surrogate pairs")
            << QByteArray(R"({\rtf1\u-10179?\u-8704?\u-3913?})") << u"😀\uF0B7"_s << QStringList{};
        QTest::newRow("nested groups restore the outer format")
            << QByteArray(R"({\rtf1 a{\b b{\i c}d}e})") << u"abcde"_s
            << QStringList{u"a|bold|0"_s,   u"b|bold|1"_s, u"c|italic|1"_s, u"c|bold|1"_s,
                           u"d|italic|0"_s, u"d|bold|1"_s, u"e|bold|0"_s};
        QTest::newRow("ignorable and unknown destinations are skipped")
            << QByteArray(
                   R"({\rtf1 a{\*\unknowndest hidden {\b x}}b{\*\generator Foo;}c{\info{\title t}}d})")
            << u"abcd"_s << QStringList{u"b|bold|0"_s};
        QTest::newRow("unknown control words keep the text around them")
            << QByteArray(R"({\rtf1 a\foo123 b\bar c\*d})") << u"abcd"_s << QStringList{};
        QTest::newRow("character formatting")
            << QByteArray(
                   R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Courier New;}})"
                   R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
                   R"(\f0\fs20 plain \b bold\b0  \i ital\i0  \ul undr\ulnone  \strike strk\strike0  )"
                   R"({\f1\fs36 big} \cf1 red\cf0  \highlight2 hilite\highlight0  \cb1 shade})")
            << u"plain bold ital undr strk big red hilite shade"_s
            << QStringList{
                   u"plain|pt|10"_s,    u"plain|family|Arial"_s, u"plain|bold|0"_s,
                   u"bold|bold|1"_s,    u"ital|italic|1"_s,      u"undr|underline|1"_s,
                   u"strk|strike|1"_s,  u"big|pt|18"_s,          u"big|family|Courier New"_s,
                   u"red|fg|#ff0000"_s, u"hilite|bg|#0000ff"_s,  u"shade|bg|#ff0000"_s,
                   u"shade|fg|none"_s,  u"shade|bold|0"_s};
        QTest::newRow("\\plain, \\deff and automatic colours")
            << QByteArray(
                   R"({\rtf1\deff1{\fonttbl{\f0 Arial;}{\f1 Tahoma;}}{\colortbl;\red0\green128\blue0;})"
                   R"(\b\i\cf1 a\plain b\cf9 c})")
            << u"abc"_s << QStringList{u"a|fg|#008000"_s, u"a|family|Tahoma"_s, u"b|bold|0"_s,
                                       u"b|italic|0"_s,   u"b|family|Tahoma"_s, u"c|fg|none"_s};
        QTest::newRow("font table without inner groups or semicolon")
            << QByteArray(
                   R"({\rtf1{\fonttbl\f0\fswiss Arial;\f1\froman Times;}{\fonttbl{\f2 Last}}\f1 x\f2 y})")
            << u"xy"_s << QStringList{u"x|family|Times"_s, u"y|family|Last"_s};
        QTest::newRow("each text class keeps its own font, size, bold and italic")
            << QByteArray(R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 SimSun;}}\f0\fs20 )"
                          R"(\dbch\af1\ab\afs32 a{\loch b}{\hich\i c}\dbch\ai0 d\plain\dbch e})")
            << u"abcde"_s << QStringList{u"a|family|SimSun"_s, u"a|bold|1"_s,       u"a|pt|16"_s,
                                         u"b|family|Arial"_s,  u"b|bold|0"_s,       u"b|pt|10"_s,
                                         u"c|italic|1"_s,      u"c|family|Arial"_s, u"d|italic|0"_s,
                                         u"d|bold|1"_s,        u"e|bold|0"_s,       u"e|family|"_s};
        QTest::newRow("unset class properties come from the Western text's")
            << QByteArray(R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 SimSun;}})"
                          R"(\b\fs32\loch\af0\hich\af0\dbch\f1 x\loch y})")
            << u"xy"_s
            << QStringList{u"x|family|SimSun"_s, u"x|bold|1"_s, u"x|pt|16"_s, u"y|family|Arial"_s};
        QTest::newRow("complex-script properties stay with complex-script text")
            << QByteArray(R"({\rtf1\rtlch\ab\ai\afs40 \ltrch a\rtlch b\fcs0 c\fcs1\b0 d})")
            << u"abcd"_s
            << QStringList{u"a|bold|0"_s, u"a|italic|0"_s, u"b|bold|1"_s,  u"b|pt|20"_s,
                           u"c|bold|0"_s, u"d|bold|0"_s,   u"d|italic|1"_s};
        QTest::newRow("alignment and indents")
            << QByteArray(R"({\rtf1\pard\qc c\par\pard\qr r\par)"
                          R"(\pard\qj\li720\ri360\fi-360\sb120\sa240 j\par\pard l})")
            << u"c\nr\nj\nl"_s
            << QStringList{u"c|align|center"_s, u"r|align|right"_s, u"j|align|justify"_s,
                           u"j|li|720"_s,       u"j|ri|360"_s,      u"j|fi|-360"_s,
                           u"j|sb|120"_s,       u"j|sa|240"_s,      u"l|align|left"_s,
                           u"l|li|0"_s};
        QTest::newRow("paragraph properties last until \\pard")
            << QByteArray(R"({\rtf1\qc a\par b\par\pard c})") << u"a\nb\nc"_s
            << QStringList{u"b|align|center"_s, u"c|align|left"_s};
        QTest::newRow("tab stops")
            << QByteArray(
                   R"({\rtf1\pard\tx720\tqr\tx2880\tqc\tx4320\tqdec\tx5000 a\tab b\tab c\par\pard d})")
            << u"a\tb\tc\nd"_s << QStringList{u"a|tabs|720,2880r,4320c,5000d"_s, u"d|tabs|"_s};
        QTest::newRow("line breaks and special characters")
            << QByteArray(R"({\rtf1 a\line b\tab c\{\}\\\~\emdash\ldblquote q\rdblquote\
d})") << u"a\u2028b\tc{}\\\u00a0—“q”\nd"_s
            << QStringList{};
        QTest::newRow("field result kept, instruction dropped")
            << QByteArray(R"({\rtf1 see {\field{\*\fldinst HYPERLINK "x"}{\fldrslt {\ul here}}}.})")
            << u"see here."_s << QStringList{u"here|underline|1"_s};
        QTest::newRow("binary data is not text")
            << QByteArray("{\\rtf1 a\\bin4 {}\\\\b}") << u"ab"_s << QStringList{};
        QTest::newRow("PNG picture")
            << QByteArray("{\\rtf1 a{\\pict\\pngblip\\picw3\\pich2\\picwgoal900\\pichgoal600 " +
                          imageHex({3, 2}, "PNG") + "}b}")
            << u"a\uFFFCb"_s << QStringList{u"|image|900x600 3x2"_s};
        QTest::newRow("JPEG picture, scaled, without goal size")
            << QByteArray("{\\rtf1{\\pict\\jpegblip\\picscalex50\\picscaley200\n" +
                          imageHex({8, 4}, "JPEG") + "}}")
            << u"\uFFFC"_s << QStringList{u"|image|60x120 8x4"_s};
        QTest::newRow("picture from \\bin data")
            << QByteArray("{\\rtf1{\\pict\\pngblip\\bin" +
                          QByteArray::number(QByteArray::fromHex(imageHex({2, 2}, "PNG")).size()) +
                          " " + QByteArray::fromHex(imageHex({2, 2}, "PNG")) + "}}")
            << u"\uFFFC"_s << QStringList{u"|image|30x30 2x2"_s};
        QTest::newRow("metafile pictures are dropped")
            << QByteArray(R"({\rtf1 a{\pict\wmetafile8\picw10\pich10 010009000003}b})") << u"ab"_s
            << QStringList{};
    }
    void readsTextAndFormatting()
    {
        QFETCH(QByteArray, rtf);
        readAndProbe(rtf, this);
    }

    void readsWordProcessorFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("probes");
        QTest::newRow("WordPad, GBK")
            << u"wordpad-gbk.rtf"_s << u"操盘计划\n中文 黑体\ncafé\n"_s
            << QStringList{u"操盘|family|宋体"_s, u"操盘|pt|11"_s,  u"中文|bold|1"_s,
                           u"中文|pt|16"_s,       u"黑体|bold|0"_s, u"黑体|fg|#ff0000"_s,
                           u"caf|family|Arial"_s};
        QTest::newRow("Word, GBK, picture with metafile fallback")
            << u"word-gbk.rtf"_s << u"操盘计划\n计划\t中文link\n\uFFFC\n"_s
            << QStringList{u"操盘|family|黑体"_s,
                           u"操盘|bold|1"_s,
                           u"操盘|pt|16"_s,
                           u"操盘|fg|#ff0000"_s,
                           u"操盘|align|center"_s,
                           u"操盘|sa|200"_s,
                           u"计划\t|family|宋体"_s,
                           u"计划\t|bold|0"_s,
                           u"计划\t|align|justify"_s,
                           u"计划\t|fi|420"_s,
                           u"计划\t|tabs|2100,6300r"_s,
                           u"link|underline|1"_s,
                           u"link|fg|#0000ff"_s,
                           u"|image|120x45 4x3"_s};
        QTest::newRow("LibreOffice") << u"libreoffice.rtf"_s << u"中文italicunder plainyellow\n"_s
                                     << QStringList{u"中文|family|楷体"_s,
                                                    u"中文|pt|12"_s,
                                                    u"中文|align|right"_s,
                                                    u"中文|li|567"_s,
                                                    u"中文|ri|283"_s,
                                                    u"中文|sb|120"_s,
                                                    u"中文|sa|60"_s,
                                                    u"italic|italic|1"_s,
                                                    u"italic|strike|1"_s,
                                                    u"italic|fg|#008000"_s,
                                                    u"italic|family|Liberation Serif"_s,
                                                    u"under|underline|1"_s,
                                                    u"plain|underline|0"_s,
                                                    u"yellow|bg|#ffff00"_s};
        // Chinese and Western text each with its own font, size, bold and italic
        QTest::newRow("LibreOffice, per-script properties")
            << u"libreoffice-cjk.rtf"_s
            << u"操盘plan计划\n止损note\n仓位west正常\n全部all结束end\n粗体bold\n"_s
            << QStringList{u"操盘|bold|1"_s,   u"操盘|pt|16"_s,  u"操盘|family|黑体"_s,
                           u"plan|bold|0"_s,   u"plan|pt|12"_s,  u"plan|family|Liberation Serif"_s,
                           u"计划|bold|0"_s,   u"计划|pt|12"_s,  u"计划|family|宋体"_s,
                           u"止损|italic|1"_s, u"止损|pt|14"_s,  u"note|italic|0"_s,
                           u"note|pt|12"_s,    u"仓位|bold|0"_s, u"仓位|italic|0"_s,
                           u"仓位|pt|12"_s,    u"west|bold|1"_s, u"west|italic|0"_s,
                           u"west|pt|9"_s,     u"正常|bold|0"_s, u"全部|bold|1"_s,
                           u"全部|italic|1"_s, u"全部|pt|18"_s,  u"all|bold|1"_s,
                           u"all|italic|1"_s,  u"all|pt|18"_s,   u"结束|bold|0"_s,
                           u"结束|italic|0"_s, u"end|bold|0"_s,  u"粗体|bold|1"_s,
                           u"粗体|italic|1"_s, u"粗体|pt|15"_s,  u"bold|bold|0"_s,
                           u"bold|italic|0"_s, u"bold|pt|12"_s};
    }
    void readsWordProcessorFiles()
    {
        QFETCH(QString, file);
        const QByteArray data = fixture(file);
        QVERIFY(!data.isEmpty());
        readAndProbe(data, this);
    }

    void tabStopsLineUpWhereWordProcessorsPutThem()
    {
        // RTF measures stops from the margin, whatever the paragraph's indents
        QTextDocument *doc = read(R"({\rtf1\pard\li2520\fi-2100\tx2520 name\tab text\par)"
                                  R"(\pard\li720\fi360\tx2880 a\tab b})",
                                  this);
        QVERIFY(doc);
        doc->setDocumentMargin(0);
        doc->setTextWidth(2000);
        const QTextBlock first = doc->begin();
        doc->documentLayout()->blockBoundingRect(first); // lays the document out
        QCOMPARE(first.layout()->lineAt(0).cursorToX(5), 2520 / 15.0);
        QCOMPARE(first.next().layout()->lineAt(0).cursorToX(2), 2880 / 15.0);
    }

    void survivesMalformedInput_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");
        QTest::newRow("closing braces missing")
            << QByteArray(R"({\rtf1{\b bold{\i more)") << u"boldmore"_s;
        QTest::newRow("text after the document's end") << QByteArray(R"({\rtf1 a}}}b{)") << u"a"_s;
        QTest::newRow("truncated in the font table")
            << QByteArray(R"({\rtf1{\fonttbl{\f0\fcharset134 \'cb)") << QString();
        QTest::newRow("truncated in an escape") << QByteArray(R"({\rtf1 hello\'d)") << u"hello"_s;
        QTest::newRow("truncated after a backslash") << QByteArray("{\\rtf1 hi\\") << u"hi"_s;
        QTest::newRow("truncated after a GBK lead byte")
            << QByteArray(R"({\rtf1\ansicpg936 ok\'d6)") << u"ok"_s;
        QTest::newRow("truncated picture")
            << QByteArray(R"({\rtf1 a{\pict\pngblip 89504e47)") << u"a"_s;
        QTest::newRow("bad hex escapes") << QByteArray(R"({\rtf1 a\'zzb\'g1c})") << u"azzbg1c"_s;
        QTest::newRow("huge \\bin") << QByteArray(R"({\rtf1 a\bin2147483647 b})") << u"a"_s;
        QTest::newRow("negative \\bin") << QByteArray(R"({\rtf1 a\bin-5 b})") << u"ab"_s;
        QTest::newRow("huge numbers")
            << QByteArray(R"({\rtf1\fs99999999999999999999 \li-99999999999999\tx999999999999999 )"
                          R"(x\u99999999999?y\uc99999999999 z\f99999999999 w\cf-99999999 v})")
            << u"xyzwv"_s;
        QTest::newRow("control characters in the text")
            << QByteArray("{\\rtf1 a\x01\0b\x1f}", 11) << u"ab"_s;
        QTest::newRow("lone surrogate")
            << QByteArray(R"({\rtf1\u-10179?x\u-8704?})") << u"\uFFFDx\uFFFD"_s;
        QTest::newRow("endless control word")
            << QByteArray("{\\rtf1 \\" + QByteArray(100000, 'a') + " x}") << u"x"_s;
        QTest::newRow("destination words in the document's own group")
            << QByteArray(R"({\rtf1\*\foo a\pict b\fonttbl c})") << u"abc"_s;
        QTest::newRow("deep nesting, balanced") << QByteArray("{\\rtf1 " + QByteArray(200000, '{') +
                                                              "x" + QByteArray(200000, '}') + "y}")
                                                << u"xy"_s;
        QTest::newRow("deep nesting, unclosed")
            << QByteArray("{\\rtf1 " + QByteArray(200000, '{') + "\\b x") << u"x"_s;
        QByteArray tabs = "{\\rtf1 ";
        for (int i = 0; i < 5000; ++i)
            tabs += "\\tx" + QByteArray::number(i * 10);
        QTest::newRow("thousands of tab stops") << tabs + " t}" << u"t"_s;
    }
    void survivesMalformedInput()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        QTextDocument *doc = read(rtf, this);
        QVERIFY(doc);
        QCOMPARE(probe::text(doc), text);
        // a paragraph keeps at most a bounded number of stops, wherever they came from
        QVERIFY(doc->begin().blockFormat().tabPositions().size() <= 64);
    }

    // inputs built to find quadratic paths and unbounded state; each must read at once
    void survivesHostileInput_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("probes");
        QTest::newRow("100,000 nested groups, each setting formatting")
            << QByteArray("{\\rtf1 " + QByteArray("{\\b\\i\\fs30\\dbch\\ab ").repeated(100000) +
                          "x" + QByteArray(100000, '}') + "y}")
            << u"xy"_s << QStringList{u"x|bold|1"_s, u"x|pt|15"_s, u"y|bold|0"_s};
        QTest::newRow("\\bin2147483647 in a picture")
            << QByteArray(R"({\rtf1 a{\pict\pngblip\bin2147483647 b}c})") << u"a"_s
            << QStringList{};
        QTest::newRow("escape cut off after its quote")
            << QByteArray(R"({\rtf1 ab\')") << u"ab"_s << QStringList{};
        QTest::newRow("\\uc fallbacks stop at a group's end or start")
            << QByteArray(R"({\rtf1{\uc3\u20013 a}bc\uc5\u25991{x}y})") << u"中bc文xy"_s
            << QStringList{};
        constexpr int unicodeRun = 10 * 1024 * 1024 / 8; // 10 MB of "\u20013?"
        QTest::newRow("10 MB of one \\u run")
            << QByteArray("{\\rtf1\\b " + QByteArray("\\u20013?").repeated(unicodeRun) + "}")
            << QString(unicodeRun, QChar(0x4E2D)) << QStringList{u"中|bold|1"_s};
        QByteArray fonts = "{\\rtf1{\\fonttbl";
        for (int i = 0; i < 100000; ++i)
            fonts +=
                "{\\f" + QByteArray::number(i) + "\\fcharset134 F" + QByteArray::number(i) + ";}";
        QTest::newRow("font table of 100,000 entries")
            << fonts + "}\\f99999 x\\f7 \\'d6\\'d0}" << u"x中"_s
            << QStringList{u"x|family|F99999"_s, u"中|family|F7"_s};
        QTest::newRow("font table of 10 MB of semicolons")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0 A" + QByteArray(10 * 1024 * 1024, ';') +
                          "}}\\f0 x}")
            << u"x"_s << QStringList{u"x|family|A"_s};
    }
    void survivesHostileInput()
    {
        QFETCH(QByteArray, rtf);
        readAndProbe(rtf, this);
    }

    void clampsHugeValues()
    {
        QTextDocument *doc =
            read(R"({\rtf1\fs99999999999 \li-99999999999 \tx99999999999 x})", this);
        QVERIFY(doc);
        const QString bad =
            probe::mismatch(doc, {u"x|pt|1638"_s, u"x|li|-31680"_s, u"x|tabs|31680"_s});
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
    }

    void refusesTextThatIsNoRtf_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("plain text") << QByteArray("hello {\\rtf1 x}");
        QTest::newRow("brace only") << QByteArray("{\\rt");
    }
    void refusesTextThatIsNoRtf()
    {
        QFETCH(QByteArray, data);
        QTextDocument doc;
        QTextCursor c(&doc);
        c.insertText(u"keep"_s);
        QVERIFY(!rt::RtfReader::insert(data, c));
        QCOMPARE(doc.toPlainText(), u"keep"_s);
    }

    void insertsAtTheCursorOfADocument()
    {
        QTextDocument doc;
        QTextCursor c(&doc);
        c.insertText(u"leftright"_s);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        c.setBlockFormat(centred);

        // text alone keeps the paragraph it lands in as it was
        c.setPosition(4);
        QVERIFY(rt::RtfReader::insert(R"({\rtf1 {\b mid}})", c));
        QCOMPARE(doc.toPlainText(), u"leftmidright"_s);
        QCOMPARE(c.position(), 7);
        QString bad =
            probe::mismatch(&doc, {u"mid|bold|1"_s, u"left|align|center"_s, u"right|bold|0"_s});
        QVERIFY2(bad.isEmpty(), qPrintable(bad));

        // a paragraph mark splits it, and the pasted paragraph brings its own format
        QVERIFY(rt::RtfReader::insert(R"({\rtf1\pard\qr one\par\pard two})", c));
        QCOMPARE(probe::text(&doc), u"leftmidone\ntworight"_s);
        bad = probe::mismatch(&doc, {u"left|align|right"_s, u"two|align|left"_s});
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
    }

    void readsLiteralUnicodeText()
    {
        // RTF held in a Unicode string: its characters are text, its escapes code page bytes
        QTextDocument doc;
        QTextCursor c(&doc);
        const QByteArray rtf = u"{\\rtf1\\ansicpg936 中\\'ce\\'c4 é}"_s.toUtf8();
        QVERIFY(rt::RtfReader::insert(rtf, c, true));
        QCOMPARE(doc.toPlainText(), u"中文 é"_s);
    }
};

QTEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
