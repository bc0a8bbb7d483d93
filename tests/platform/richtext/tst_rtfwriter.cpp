/*
 * Checks the RTF writer both by reading its output back and by searching it for exact control
 * words. One helper fills a document with mixed formatting; the round-trip test writes that,
 * inserts the result into a second document and compares text and properties, while the byte-level
 * test looks at the same output directly. A table-driven test then writes parts of a short text by
 * position. The expected values repeat what the filling helper sets, so the two must change
 * together.
 */
#include "DocProbe.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <QImage>
#include <QTextImageFormat>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
QTextCharFormat chars(const QString &family, qreal pt, bool bold = false, bool italic = false)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(pt);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    return f;
}

// A document with every kind of formatting the system edits.
void fill(QTextDocument &doc)
{
    // The last paragraph carries no font of its own, so the round trip expects this default there:
    // Tahoma at 12 points.
    doc.setDefaultFont(QFont(u"Tahoma"_s, 12));
    QTextCursor c(&doc);

    QTextBlockFormat title;
    title.setAlignment(Qt::AlignHCenter);
    title.setBottomMargin(8); // 120 twips
    c.setBlockFormat(title);
    QTextCharFormat red = chars(u"黑体"_s, 16, true);
    red.setForeground(QColor(255, 0, 0));
    c.insertText(u"标题"_s, red);

    QTextBlockFormat body;
    body.setAlignment(Qt::AlignRight);
    body.setLeftMargin(48);  // 720
    body.setRightMargin(24); // 360
    body.setTextIndent(-24); // -360
    body.setTopMargin(16);   // 240
    // stops count from the first line, which starts at 24 px: 1800 twips from the margin
    body.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab),
                          QTextOption::Tab(288, QTextOption::RightTab),
                          QTextOption::Tab(320, QTextOption::CenterTab)});
    // At 15 twips to the pixel, the first line starts at 48 - 24 = 24 px, so the right tab lands
    // at (24 + 288) * 15 = 4680 twips and the centre tab at (24 + 320) * 15 = 5160, as the round
    // trip expects.
    c.insertBlock(body);
    QTextCharFormat under = chars(u"宋体"_s, 11, false, true);
    under.setFontUnderline(true);
    c.insertText(u"正文"_s, under);
    QTextCharFormat strike = chars(u"Courier New"_s, 9);
    strike.setFontStrikeOut(true);
    c.insertText(u"strike"_s, strike);
    QTextCharFormat marked = chars(u"宋体"_s, 10.5);
    marked.setBackground(QColor(255, 255, 0));
    marked.setForeground(QColor(0, 0, 255));
    c.insertText(u"\t高亮"_s, marked);

    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    c.insertBlock(justified);
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(Qt::green);
    doc.addResource(QTextDocument::ImageResource, QUrl(u"mem:pic"_s), img);
    QTextImageFormat pic;
    pic.setName(u"mem:pic"_s);
    pic.setWidth(60);
    pic.setHeight(40);
    c.insertImage(pic);
    c.insertText(u"{x}\\y\u2028café€😀\u00a0z"_s, chars(u"Arial"_s, 12));

    // Empty formats are passed explicitly, because insertBlock() without them would carry on the
    // justified alignment of the paragraph before.
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.insertText(u"默认"_s, QTextCharFormat());
}

// Returns the number of groups left open, 0 when they balance, or -1 as soon as a brace closes a
// group that was not opened. A backslash skips the character after it, so escaped braces and
// backslashes do not count: {\{} ends at 0.
int unbalancedBraces(const QByteArray &rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\')
            ++i;
        else if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth < 0)
            return -1;
    }
    return depth;
}
} // namespace

class TestRtfWriter : public QObject
{
    Q_OBJECT

private slots:
    void roundTripKeepsTextAndFormatting()
    {
        QTextDocument doc;
        fill(doc);
        const QByteArray rtf = rt::RtfWriter(&doc).write();

        QTextDocument back; // its own default font differs, so nothing comes from defaults
        back.setDefaultFont(QFont(u"Serif"_s, 20));
        QTextCursor c(&back);
        QVERIFY(rt::RtfReader::insert(rtf, c));

        QCOMPARE(probe::text(&back), probe::text(&doc));
        // Entries read as text, property and expected value, with indents, spacing and tabs in
        // twips and font sizes in points. The image entry has no text and gives the display size
        // in twips (60 px * 15 = 900), then the size in pixels.
        const QString bad = probe::mismatch(&back, {u"标题|bold|1"_s,
                                                    u"标题|pt|16"_s,
                                                    u"标题|family|黑体"_s,
                                                    u"标题|fg|#ff0000"_s,
                                                    u"标题|align|center"_s,
                                                    u"标题|sa|120"_s,
                                                    u"正文|italic|1"_s,
                                                    u"正文|underline|1"_s,
                                                    u"正文|bold|0"_s,
                                                    u"正文|family|宋体"_s,
                                                    u"正文|pt|11"_s,
                                                    u"正文|align|right"_s,
                                                    u"正文|li|720"_s,
                                                    u"正文|ri|360"_s,
                                                    u"正文|fi|-360"_s,
                                                    u"正文|sb|240"_s,
                                                    u"正文|tabs|1800,4680r,5160c"_s,
                                                    u"strike|strike|1"_s,
                                                    u"strike|family|Courier New"_s,
                                                    u"strike|pt|9"_s,
                                                    u"高亮|bg|#ffff00"_s,
                                                    u"高亮|fg|#0000ff"_s,
                                                    u"高亮|pt|10.5"_s,
                                                    u"{x}|align|justify"_s,
                                                    u"|image|900x600 3x2"_s,
                                                    u"默认|family|Tahoma"_s,
                                                    u"默认|pt|12"_s,
                                                    u"默认|bold|0"_s});
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
    }

    void writesWhatWordProcessorsRead()
    {
        QTextDocument doc;
        fill(doc);
        const QByteArray rtf = rt::RtfWriter(&doc).write();

        QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg936\\deff0"));
        // The cast matters where char is signed: a byte of 0x80 or more would be negative there
        // and pass a plain comparison.
        for (char b : rtf)
            QVERIFY2(static_cast<unsigned char>(b) < 0x80, "RTF text must be 7-bit");
        QCOMPARE(unbalancedBraces(rtf), 0);
        // Chinese face names in GBK under the Chinese charset, the way Word writes them
        QVERIFY(rtf.contains("\\fcharset134 \\'ba\\'da\\'cc\\'e5;}"));
        QVERIFY(rtf.contains("\\fcharset0 Tahoma;}"));
        // The first entry of the colour table is left empty, which RTF takes as the automatic
        // colour, so red is number 1.
        QVERIFY(rtf.contains("{\\colortbl;\\red255\\green0\\blue0;"));
        // every non-ASCII character as \uN with an ASCII fallback for \uc1
        QVERIFY(rtf.contains("\\uc1"));
        // RTF takes these numbers as signed 16-bit values, so 39064 is written as 39064 - 65536 =
        // -26472.
        QVERIFY(rtf.contains("\\u26631?\\u-26472?")); // 标题, the second above 32767
        QVERIFY(rtf.contains("caf\\u233e\\u8364?"));  // é falls back to e
        // Both surrogate halves are written, each with its own fallback: 0xD83D is 55357, and less
        // 65536 that gives -10179.
        QVERIFY(rtf.contains("\\u-10179?\\u-8704?")); // a character beyond 16 bits
        QVERIFY(rtf.contains("\\{x\\}\\\\y\\line "));
        QVERIFY(rtf.contains("{\\pict\\pngblip\\picw3\\pich2\\picwgoal900\\pichgoal600"));
    }

    // Positions are those of QTextDocument, where a paragraph mark takes one place: the mark after
    // abc is at 3 and d is at 4. The end is exclusive, so 2 to 5 gives c, the mark and d.
    void writesOnlyTheGivenRange_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("text");
        QTest::newRow("inside one paragraph") << 1 << 3 << u"bc"_s;
        QTest::newRow("across a paragraph mark") << 2 << 5 << u"c\nd"_s;
        QTest::newRow("up to the start of a paragraph") << 0 << 4 << u"abc\n"_s;
        // Equal ends still have to give RTF that the reader accepts, just without text.
        QTest::newRow("nothing") << 2 << 2 << QString();
        // An end of -1 stands for the end of the document.
        QTest::newRow("whole document") << 0 << -1 << u"abc\ndef"_s;
    }
    void writesOnlyTheGivenRange()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, text);
        QTextDocument doc;
        QTextCursor(&doc).insertText(u"abc\ndef"_s);
        QTextDocument back;
        QTextCursor c(&back);
        QVERIFY(rt::RtfReader::insert(rt::RtfWriter(&doc).write(from, to), c));
        QCOMPARE(probe::text(&back), text);
    }
};

QTEST_MAIN(TestRtfWriter)
#include "tst_rtfwriter.moc"
