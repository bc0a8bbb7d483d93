/*
 * Clicks a link label and checks which addresses it asks to have opened. A recorder stands in for
 * the internet service during each test, so a click ends up in a list instead of leaving the
 * program. The label's pointer and underline are checked as well.
 */
#include "platform/sys/InternetService.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/HyperlinkText.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

class TestHyperlinkText : public QObject
{
    Q_OBJECT

private slots:
    void init() { rt::InternetService::install(&m_recorder); }
    void cleanup()
    {
        rt::InternetService::install(nullptr);
        // The recorder is shared by all tests, so its list is emptied here; otherwise the next
        // test would start with old entries.
        m_recorder.opened.clear();
    }

    void clickOpensTheLinkAddressNotTheText()
    {
        rt::HyperlinkText link;
        link.setText(u"请登录这里"_s);
        link.setURL(u"http://127.0.0.1/注册?a=1&b=2"_s);
        link.resize(200, 30);
        link.show();
        // The simulated click needs a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&link));

        QTest::mouseClick(&link, Qt::LeftButton);
        QCOMPARE(m_recorder.opened, QStringList{u"http://127.0.0.1/注册?a=1&b=2"_s});

        // the link address is a property, as the window's create step sets it
        QVERIFY(link.setProperty("URL", u"http://127.0.0.1:8080"_s));
        QTest::mouseClick(&link, Qt::LeftButton);
        QCOMPARE(m_recorder.opened.last(), u"http://127.0.0.1:8080"_s);
        QCOMPARE(m_recorder.opened.size(), 2);
    }

    void onlyALeftClickWithAnAddressOpensAnything()
    {
        rt::HyperlinkText link;
        link.setText(u"link"_s);
        link.resize(200, 30);
        link.show();
        QVERIFY(QTest::qWaitForWindowExposed(&link));

        QTest::mouseClick(&link, Qt::LeftButton); // no address yet
        link.setURL(u"http://127.0.0.1"_s);
        QTest::mouseClick(&link, Qt::RightButton);
        // One check covers both clicks: the left one without an address and the right one with it.
        QVERIFY(m_recorder.opened.isEmpty());
    }

    void staysUnderlinedWithAHandPointerWhateverItsFont()
    {
        rt::HyperlinkText link;
        QVERIFY(link.font().underline());
        QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);

        // windows set the font from their control table after creating the control
        link.setFont(rt::makeFont(u"Tahoma"_s, 9));
        QVERIFY(link.font().underline());
        // The new size must arrive, so keeping the underline by ignoring the new font would fail.
        QCOMPARE(link.font().pointSize(), 9);
    }

private:
    rt::InternetRecorder m_recorder;
};

QTEST_MAIN(TestHyperlinkText)
#include "tst_hyperlinktext.moc"
