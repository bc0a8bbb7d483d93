/*
 * Puts the rt helpers for INI profiles, paths, settings, text conversion and sealed secrets
 * through Qt Test and compares their results with fixed values. The file-based cases first make a
 * TestWorkDir, write their input through it and then pass rt a bare file name, so both sides must
 * resolve to the same folder. Each _data method fills a table whose rows Qt Test feeds, one at a
 * time, to the method it is named after.
 */
#include "TestWorkDir.h"
#include "platform/sys/Convert.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProtectedData.h"
#include "platform/sys/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

class TestSysFunctions : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the first case. Test mode moves the standard locations away from the user's own,
    // which matters because the secrets case loosens the permissions of a folder below
    // GenericConfigLocation.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // profileReads passes dflt as the default for each row, so an expected dflt means that nothing
    // was found.
    void profileReads_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // The two literals join to "list=a,b, c", so the space after the second comma belongs to
        // the stored value.
        const QByteArray ini = "; settings\n[timebar]\nyear=2010\nmonth=\nlist=a,b, "
                               "c\n[DIZUVURIROZ]\nCapFlowAccount=张三\n";
        QTest::newRow("missing file") << QByteArray() << u"timebar"_s << u"year"_s << u"dflt"_s;
        QTest::newRow("missing section") << ini << u"nothing"_s << u"year"_s << u"dflt"_s;
        QTest::newRow("missing key") << ini << u"timebar"_s << u"day"_s << u"dflt"_s;
        QTest::newRow("present") << ini << u"timebar"_s << u"year"_s << u"2010"_s;
        // The key exists with nothing after its equals sign, so the answer must be empty; dflt
        // here would mean that the key was taken for missing.
        QTest::newRow("empty value is not the default")
            << ini << u"timebar"_s << u"month"_s << QString();
        QTest::newRow("case of section and key") << ini << u"TIMEBAR"_s << u"YEAR"_s << u"2010"_s;
        QTest::newRow("commas are plain text") << ini << u"timebar"_s << u"list"_s << u"a,b, c"_s;
        // Lower-case names must find the mixed-case key and the upper-case section, and the value
        // must come back decoded.
        QTest::newRow("chinese value")
            << ini << u"dizuvuriroz"_s << u"capflowaccount"_s << u"张三"_s;
    }
    void profileReads()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        TestWorkDir wd({}, false);
        // Empty content stands for no file at all: nothing is written, so the read meets a missing
        // t.ini and not an empty one.
        if (!content.isEmpty())
            TestWorkDir::writeFile(wd.file(u"t.ini"_s), content);
        const QString got = rt::ProfileString(u"t.ini"_s, section, key, u"dflt"_s);
        // Emptiness is compared first, so a null and an empty result count alike when nothing is
        // expected.
        QCOMPARE(got.isEmpty(), expected.isEmpty());
        if (!expected.isEmpty())
            QCOMPARE(got, expected);
    }

    // Covers both ways of writing: the first call has to create new.ini, the later ones edit an
    // existing file. A return value of 1 means success.
    void profileWriteCreatesAndKeepsTheRest()
    {
        TestWorkDir wd({}, false);
        QCOMPARE(rt::SetProfileString(u"new.ini"_s, u"S"_s, u"k"_s, u"v"_s), 1);
        QCOMPARE(rt::ProfileString(u"new.ini"_s, u"S"_s, u"k"_s, {}), u"v"_s);

        TestWorkDir::writeFile(wd.file(u"Config.ini"_s),
                               "; keep me\n[DIZUVURIROZ]\nCapFlowAccount=abc\n\n[Other]\nx=1,2\n");
        // Adds a key to a section that is there under another case, while the next call replaces
        // the value of an existing key.
        QCOMPARE(
            rt::SetProfileString(u"Config.ini"_s, u"dizuvuriroz"_s, u"CapFlowPassword"_s, u"p"_s),
            1);
        QCOMPARE(
            rt::SetProfileString(u"Config.ini"_s, u"DIZUVURIROZ"_s, u"capflowaccount"_s, u"新"_s),
            1);
        // The raw bytes are needed because a comment line and the number of headers can't be seen
        // through ProfileString.
        const QByteArray after = TestWorkDir::readFile(wd.file(u"Config.ini"_s));
        QVERIFY(after.contains("; keep me"));
        QCOMPARE(rt::ProfileString(u"Config.ini"_s, u"Other"_s, u"x"_s, {}), u"1,2"_s);
        QCOMPARE(rt::ProfileString(u"Config.ini"_s, u"DIZUVURIROZ"_s, u"CapFlowAccount"_s, {}),
                 u"新"_s);
        QCOMPARE(rt::ProfileString(u"Config.ini"_s, u"DIZUVURIROZ"_s, u"CapFlowPassword"_s, {}),
                 u"p"_s);
        QCOMPARE(after.count("[DIZUVURIROZ]"), 1);
    }

    // a Config.ini from Windows: GBK bytes, CRLF ends, its own spacing and comments
    void windowsProfileReadsAndOnlyTheKeyChanges()
    {
        TestWorkDir wd({}, false);
        // GBK uses two bytes for each of these characters, so \xd0\xc2\xce\xc5 reads as the 新闻
        // expected below. The section is kept apart from the account text so that the byte
        // comparison after the writes can reuse it unchanged. The spaces around the equals sign
        // must not end up in the key or the value.
        const QByteArray settings = "[Settings]\r\n; \xd7\xa2\xca\xcd\r\n"
                                    "NewsPageAddress = http://127.0.0.1/\xd0\xc2\xce\xc5\r\n\r\n";
        const QByteArray account = "[DIZUVURIROZ]\r\nCapFlowAccount=\xd5\xc5\xc8\xfd\r\n";
        TestWorkDir::writeFile(wd.file(u"Config.ini"_s), settings + account);
        QCOMPARE(rt::ProfileString(u"Config.ini"_s, u"Settings"_s, u"NewsPageAddress"_s, {}),
                 u"http://127.0.0.1/新闻"_s);
        QCOMPARE(rt::ProfileString(u"Config.ini"_s, u"DIZUVURIROZ"_s, u"CapFlowAccount"_s, {}),
                 u"张三"_s);

        // The section is named in lower case here, yet the expected bytes keep the header's own
        // upper-case spelling.
        QCOMPARE(
            rt::SetProfileString(u"Config.ini"_s, u"dizuvuriroz"_s, u"CapFlowAccount"_s, u"李四"_s),
            1);
        QCOMPARE(rt::SetProfileString(u"Config.ini"_s, u"DIZUVURIROZ"_s, u"CapFlowPassword"_s,
                                      u"dzp1:x"_s),
                 1);
        // the other section keeps its bytes; the new values are GBK too, CRLF ended
        QCOMPARE(TestWorkDir::readFile(wd.file(u"Config.ini"_s)),
                 settings + "[DIZUVURIROZ]\r\nCapFlowAccount=\xc0\xee\xcb\xc4\r\n"
                            "CapFlowPassword=dzp1:x\r\n");
        QCOMPARE(rt::ProfileString(u"Config.ini"_s, u"DIZUVURIROZ"_s, u"CapFlowAccount"_s, {}),
                 u"李四"_s);
        // a line break in a value would smuggle in a key of its own
        QCOMPARE(rt::SetProfileString(u"Config.ini"_s, u"DIZUVURIROZ"_s, u"CapFlowAccount"_s,
                                      u"a\r\nCapFlowPassword=b"_s),
                 -1);
    }

    // Only the path text is compared, so the files need not exist. A leading dot folder disappears
    // too, as the second check shows.
    void backslashIsAFolderSeparator()
    {
        TestWorkDir wd({}, false);
        QCOMPARE(rt::resolvePath(u"DIZuvurIroz\\RURezadLogo.jpg"_s),
                 wd.file(u"DIZuvurIroz/RURezadLogo.jpg"_s));
        QCOMPARE(rt::resolvePath(u".\\RURezadHelp.rtf"_s), wd.file(u"RURezadHelp.rtf"_s));
    }

    void settingsHaveDefaultsAndOverrides()
    {
        TestWorkDir wd({}, false);
        // Asked before this case writes Config.ini, so the value has to come from a default.
        QCOMPARE(rt::Settings::value(u"DatabaseInterface"_s), u"SQLITE"_s);
        TestWorkDir::writeFile(wd.file(u"Config.ini"_s),
                               "[Settings]\nNewsPageAddress=http://127.0.0.1/news\n");
        QCOMPARE(rt::Settings::value(u"NewsPageAddress"_s), u"http://127.0.0.1/news"_s);
        // An unknown name gives an empty string, not an error.
        QCOMPARE(rt::Settings::value(u"NoSuchSetting"_s), QString());
    }

    // Each text goes through all three conversions. Text that a conversion can't read gives 0 as
    // integer and decimal, and 1900-01-01 as date.
    void conversions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<long>("integer");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QDate>("date");
        const QDate bad(1900, 1, 1);
        QTest::newRow("whole") << u"1000"_s << 1000L << u"1000"_s << bad;
        // Surrounding spaces are ignored and the integer drops the fraction: 10.25 becomes 10. The
        // full width row shows that this goes towards zero, since -12.5 becomes -12 and not -13.
        QTest::newRow("fraction") << u" 10.25 "_s << 10L << u"10.25"_s << bad;
        QTest::newRow("no number") << u"abc"_s << 0L << u"0"_s << bad;
        QTest::newRow("empty") << u""_s << 0L << u"0"_s << bad;
        // The number conversions take the whole text or nothing: 2010/03/05 gives 0, not the
        // leading 2010.
        QTest::newRow("date") << u"2010/03/05"_s << 0L << u"0"_s << QDate(2010, 3, 5);
        QTest::newRow("iso date") << u"2010-12-31"_s << 0L << u"0"_s << QDate(2010, 12, 31);
        // An impossible day falls back to 1900-01-01 and doesn't roll over to 2 March.
        QTest::newRow("no such day") << u"2010/02/30"_s << 0L << u"0"_s << bad;
        QTest::newRow("month 13") << u"2010/13/01"_s << 0L << u"0"_s << bad;
        // beyond the integer's range a number saturates instead of wrapping
        QTest::newRow("too large") << u"1e30"_s << std::numeric_limits<long>::max()
                                   << u"1000000000000000000000000000000"_s << bad;
        QTest::newRow("too small") << u"-1e30"_s << std::numeric_limits<long>::min()
                                   << u"-1000000000000000000000000000000"_s << bad;
        QTest::newRow("infinity") << u"inf"_s << 0L << u"0"_s << bad;
        // no text makes a conversion throw, run long or take memory without bound
        QTest::newRow("huge exponent")
            << u"1e9999999999"_s << std::numeric_limits<long>::max() << u"0"_s << bad;
        QTest::newRow("tiny") << u"1e-400"_s << 0L << u"0"_s << bad;
        // The conversions part ways here: Integer saturates at its upper limit, while the decimal
        // falls back to 0. The huge exponent row expects the same split.
        QTest::newRow("many digits")
            << QString(10000, u'9') << std::numeric_limits<long>::max() << u"0"_s << bad;
        QTest::newRow("hexadecimal") << u"0x10"_s << 0L << u"0"_s << bad;
        QTest::newRow("decimal comma") << u"10,5"_s << 0L << u"0"_s << bad;
        QTest::newRow("full width") << u"－１２．５"_s << -12L << u"-12.5"_s << bad;
    }
    void conversions()
    {
        QFETCH(QString, text);
        QFETCH(long, integer);
        QFETCH(QString, decimal);
        QFETCH(QDate, date);
        QCOMPARE(rt::Integer(text), integer);
        QCOMPARE(rt::decimalToString(rt::Dec(text)), decimal);
        QCOMPARE(rt::Date(text), date);
    }

    void dateEdgeCases()
    {
        // A null text gives a null date, unlike unreadable text, which gives 1900-01-01.
        QVERIFY(rt::Date(QString()).isNull());
        // 2010 is no leap year, so 29 February falls back; 2012 is one and keeps it.
        QCOMPARE(rt::Date(2010, 2, 29), QDate(1900, 1, 1));
        QCOMPARE(rt::Date(2012, 2, 29), QDate(2012, 2, 29));
        QCOMPARE(rt::String(QDate()), QString());
        // the short date reads the Chinese way, whatever the session's locale
        QCOMPARE(rt::String(QDate(2010, 3, 5)), u"2010/3/5"_s);
        QCOMPARE(rt::String(QDate(2024, 12, 25)), u"2024/12/25"_s);
        // Month, day and hour carry no leading zero, but minutes and seconds have two digits,
        // hence 9:30:05.
        QCOMPARE(rt::String(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 5))), u"2024/3/5 9:30:05"_s);
        QCOMPARE(rt::String(QDateTime()), QString());
        // Tabs and line breaks go as well as spaces, but only at the ends; the inner space stays.
        QCOMPARE(rt::Trim(u"  a b \t\n"_s), u"a b"_s);
        // decimal arithmetic is exact in base 10
        QCOMPARE(rt::decimalToString(rt::Dec(u"1000"_s) * rt::Dec(u"10"_s) * rt::Dec(u"0.003"_s)),
                 u"30"_s);
    }

    void secretsAreSealedPerUser()
    {
        TestWorkDir wd({}, false);
        const QString sealed = rt::protectSecret(u"pa55;word=张"_s);
        QVERIFY(rt::isProtected(sealed));
        QVERIFY(!sealed.contains(u"pa55"_s));
        QCOMPARE(rt::unprotectSecret(sealed), u"pa55;word=张"_s);
        QVERIFY(rt::protectSecret(u"x"_s) != rt::protectSecret(u"x"_s)); // fresh nonce each time
        // Text that was never sealed passes through unchanged, so a value stored in the clear can
        // still be read.
        QCOMPARE(rt::unprotectSecret(u"clear"_s), u"clear"_s);
        QString damaged = sealed;
        // Swaps one character for one that surely differs: A becomes B, anything else becomes A.
        // The damage must be noticed and answered with a null string.
        damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == u'A' ? u'B' : u'A';
        QVERIFY(rt::unprotectSecret(damaged).isNull());
        // The key file has to exist by now, since sealing and unsealing above needed the key.
        const QString keyFile =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            u"/DIZuvurIroz/secret.key"_s;
        QCOMPARE(QFile(keyFile).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        QCOMPARE(QFileInfo(keyFile).size(), 32);
        // the folder is private, also when it existed with looser modes before
        const QString folder = QFileInfo(keyFile).absolutePath();
        // Qt's permission flags use one hex digit each for owner, user, group and others, so
        // 0x7755 lets group and others read and enter the folder. The unprotectSecret call that
        // follows must bring it back to 0x7700.
        QFile::setPermissions(folder, QFileDevice::Permissions(0x7755));
        QCOMPARE(rt::unprotectSecret(sealed), u"pa55;word=张"_s);
        QCOMPARE(QFile(folder).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                                  QFileDevice::WriteUser | QFileDevice::ExeUser);
        // Hidden files are listed too, so a temporary file left beside the key would fail the
        // check.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"secret.key"_s});
    }
};

QTEST_GUILESS_MAIN(TestSysFunctions)
#include "tst_sysfunctions.moc"
