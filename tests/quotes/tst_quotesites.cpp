/*
 * Tests how a quote address is built from a site and a stock code, with no window involved. One
 * test compares complete addresses for plain, lettered and empty codes. The other feeds in codes
 * full of URL characters and compares the structure of the result with that of an ordinary code,
 * then decodes the address to see that the code survived. The host names come from a Config.ini
 * written before each test, so that file has to exist before an address is asked for.
 */
#include "TestWorkDir.h"
#include "quotes/QuoteSites.h"

#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

// Lets the enum travel through the test's data table, which stores its values as QVariant.
Q_DECLARE_METATYPE(QuoteSite)

namespace {

// The sites that the test with odd codes runs through. The names serve only to say in a failure
// message which site it was.
const QList<std::pair<QuoteSite, QString>> kSites{
    {QuoteSite::Sina, u"sina"_s},           {QuoteSite::Yahoo, u"yahoo"_s},
    {QuoteSite::EastMoney, u"eastmoney"_s}, {QuoteSite::Jrj, u"jrj"_s},
    {QuoteSite::Hexun, u"hexun"_s},         {QuoteSite::NetEase, u"163"_s},
    {QuoteSite::Sohu, u"sohu"_s},           {QuoteSite::Cnfol, u"cnfol"_s}};

// What an address names: host, path segments, parameter names, fragment.
QString shapeOf(const QString &address)
{
    // Strict parsing reports a malformed address as invalid, where the tolerant mode would quietly
    // repair it, for example a stray percent sign.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return u"invalid: "_s + url.errorString();
    QStringList keys;
    for (const auto &[key, value] : QUrlQuery(url).queryItems())
        keys << key;
    // The path's slashes are counted in encoded form, so an escaped %2F does not count as a
    // separator. The Sina address of 000001 gives "http|sina.test|4||", the Yahoo one
    // "http|yahoo.test|1|s|".
    return url.scheme() + u"|"_s + url.host() + u"|"_s +
           QString::number(url.path(QUrl::FullyEncoded).count(u'/')) + u"|"_s + keys.join(u',') +
           u"|"_s + (url.hasFragment() ? u"#"_s : QString());
}

} // namespace

class TestQuoteSites : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorkDir> wd;

private slots:
    void init()
    {
        wd = std::make_unique<TestWorkDir>(QStringList{}, false);
        // the hosts come from the settings, never from the code
        TestWorkDir::writeFile(
            wd->file(u"Config.ini"_s),
            "[Settings]\r\nQuoteHostSina=sina.test\r\nQuoteHostYahoo=yahoo.test\r\n"
            "QuoteHostEastMoney=em.test\r\nQuoteHostJrj=jrj.test\r\n"
            "QuoteHostHexun=hexun.test\r\nQuoteHost163=163.test\r\n"
            "QuoteHostSohu=sohu.test\r\nQuoteHostCnfol=cnfol.test\r\n");
    }
    void cleanup() { wd.reset(); }

    void addresses_data()
    {
        QTest::addColumn<QuoteSite>("site");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        // Keeps the order of the values the same as that of the columns declared above.
        const auto row = [](const char *name, QuoteSite site, const QString &code,
                            const QString &expected) {
            QTest::newRow(name) << site << code << expected;
        };
        using S = QuoteSite;
        row("sina sz", S::Sina, u"000001"_s,
            u"http://sina.test/realstock/company/sz000001/nc.shtml"_s);
        row("sina sh", S::Sina, u"600000"_s,
            u"http://sina.test/realstock/company/sh600000/nc.shtml"_s);
        // The first character is the letter O and not a zero, so the code falls on the sh side.
        row("sina letter", S::Sina, u"O0001"_s,
            u"http://sina.test/realstock/company/shO0001/nc.shtml"_s);
        // With no first character to look at, an empty code also counts as sh, and the address is
        // still built around it.
        row("sina empty", S::Sina, QString(), u"http://sina.test/realstock/company/sh/nc.shtml"_s);
        // Yahoo marks the market behind the code, .SZ for a leading zero and .SS otherwise.
        row("yahoo sz", S::Yahoo, u"000001"_s, u"http://yahoo.test/q?s=000001.SZ"_s);
        row("yahoo sh", S::Yahoo, u"600000"_s, u"http://yahoo.test/q?s=600000.SS"_s);
        row("yahoo letter", S::Yahoo, u"O0001"_s, u"http://yahoo.test/q?s=O0001.SS"_s);
        row("yahoo empty", S::Yahoo, QString(), u"http://yahoo.test/q?s=.SS"_s);
        row("eastmoney sz", S::EastMoney, u"000001"_s, u"http://em.test/000001.html"_s);
        row("eastmoney sh", S::EastMoney, u"600000"_s, u"http://em.test/600000.html"_s);
        row("eastmoney letter", S::EastMoney, u"O0001"_s, u"http://em.test/O0001.html"_s);
        row("eastmoney empty", S::EastMoney, QString(), u"http://em.test/.html"_s);
        row("jrj sz", S::Jrj, u"000001"_s, u"http://jrj.test/cominfo/default_000001.htm"_s);
        row("jrj sh", S::Jrj, u"600000"_s, u"http://jrj.test/cominfo/default_600000.htm"_s);
        row("jrj letter", S::Jrj, u"O0001"_s, u"http://jrj.test/cominfo/default_O0001.htm"_s);
        row("jrj empty", S::Jrj, QString(), u"http://jrj.test/cominfo/default_.htm"_s);
        row("hexun sz", S::Hexun, u"000001"_s, u"http://hexun.test/000001.shtml"_s);
        row("hexun sh", S::Hexun, u"600000"_s, u"http://hexun.test/600000.shtml"_s);
        row("hexun letter", S::Hexun, u"O0001"_s, u"http://hexun.test/O0001.shtml"_s);
        row("hexun empty", S::Hexun, QString(), u"http://hexun.test/.shtml"_s);
        // This site wants a digit in front of the code: 1 for a leading zero, otherwise 0. So
        // 000001 becomes 1000001 and 600000 becomes 0600000.
        row("163 sz", S::NetEase, u"000001"_s, u"http://163.test/1000001.html"_s);
        row("163 sh", S::NetEase, u"600000"_s, u"http://163.test/0600000.html"_s);
        row("163 letter", S::NetEase, u"O0001"_s, u"http://163.test/0O0001.html"_s);
        row("163 empty", S::NetEase, QString(), u"http://163.test/0.html"_s);
        row("sohu sz", S::Sohu, u"000001"_s, u"http://sohu.test/q/bc.php?code=000001"_s);
        row("sohu sh", S::Sohu, u"600000"_s, u"http://sohu.test/q/bc.php?code=600000"_s);
        row("sohu letter", S::Sohu, u"O0001"_s, u"http://sohu.test/q/bc.php?code=O0001"_s);
        row("sohu empty", S::Sohu, QString(), u"http://sohu.test/q/bc.php?code="_s);
        // Here the market is a letter after the code, k for a leading zero and j otherwise.
        row("cnfol sz", S::Cnfol, u"000001"_s, u"http://cnfol.test/000001k.html"_s);
        row("cnfol sh", S::Cnfol, u"600000"_s, u"http://cnfol.test/600000j.html"_s);
        row("cnfol letter", S::Cnfol, u"O0001"_s, u"http://cnfol.test/O0001j.html"_s);
        row("cnfol empty", S::Cnfol, QString(), u"http://cnfol.test/j.html"_s);
        // only the first character decides the market
        row("sina zero later", S::Sina, u"100000"_s,
            u"http://sina.test/realstock/company/sh100000/nc.shtml"_s);
        // The blank is the first character, so the zero behind it does not count and the letter is
        // j. The code is not trimmed; its blank is escaped as %20.
        row("cnfol blank first", S::Cnfol, u" 00001"_s, u"http://cnfol.test/%2000001j.html"_s);
    }
    void addresses()
    {
        QFETCH(QuoteSite, site);
        QFETCH(QString, code);
        QFETCH(QString, expected);
        QCOMPARE(quoteAddress(site, code), expected);
    }

    void aCodeCannotChangeWhatTheAddressNames_data()
    {
        QTest::addColumn<QString>("code");
        // Left as it is, this would add path segments, and the ".." would remove one again.
        QTest::newRow("slash") << u"60/../0"_s;
        QTest::newRow("question mark") << u"6?s=1"_s;
        QTest::newRow("ampersand") << u"6&code=9"_s;
        QTest::newRow("hash") << u"0#x"_s;
        QTest::newRow("blank") << u"60 00"_s;
        // The percent sign itself has to be escaped, or the receiver would decode %2F into a slash
        // that nobody typed.
        QTest::newRow("percent") << u"6%2F0"_s;
        // In a query, form decoding turns a bare plus into a blank, so it matters most for the
        // sites that take the code as a parameter.
        QTest::newRow("plus") << u"6+0"_s;
        QTest::newRow("chinese") << u"浦发"_s;
        QTest::newRow("all at once") << u"0/?&# 1"_s;
    }
    void aCodeCannotChangeWhatTheAddressNames()
    {
        QFETCH(QString, code);
        // An ordinary code with the same kind of first character supplies the structure to compare
        // with.
        const QString market = code.startsWith(u'0') ? u"000001"_s : u"600000"_s;
        for (const auto &[site, name] : kSites) {
            const QString address = quoteAddress(site, code);
            QVERIFY2(!address.contains(u' '), qPrintable(address));
            // If "6?s=1" went into the Sina path unescaped, the path would end at the question
            // mark: the shape would be "http|sina.test|3|s|" instead of "http|sina.test|4||".
            QCOMPARE(shapeOf(address), shapeOf(quoteAddress(site, market)));
            // and the site still receives the code as typed
            const QUrl url(address);
            const QUrlQuery query(url);
            // Where the address has a query, the code is the value of its first parameter;
            // otherwise it sits in the path. Both are fully decoded, to be compared with the typed
            // text.
            const QString received = query.isEmpty()
                                         ? url.path(QUrl::FullyDecoded)
                                         : query.queryItems(QUrl::FullyDecoded).value(0).second;
            // Looks for the code inside the text because a path also holds fixed parts and market
            // marks, such as sh in front of it.
            QVERIFY2(received.contains(code), qPrintable(name + u": "_s + received));
        }
    }
};

// Addresses and settings need no widgets, so the tests run without a GUI application or a display.
QTEST_GUILESS_MAIN(TestQuoteSites)
#include "tst_quotesites.moc"
