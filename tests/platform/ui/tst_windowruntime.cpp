/*
 * Checks the window side of rt: opening and reusing windows, cancel buttons, stacking, layout
 * units, fonts, message boxes and Qt's translated texts. The window cases share the global
 * dz::message, through which a parameter travels from OpenWithParm to the new window's onOpen. It
 * is created before the first case and deleted after the last, and windows may be opened only in
 * between. QPointers show when a window is really gone, because they turn null on its deletion.
 */
#include "TestWorkDir.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Units.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// A window that reads its parameter in its open handler.
class w_probe : public QWidget
{
public:
    explicit w_probe(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }
    // Copies the parameter at once, since dz::message is shared and the next opening may overwrite
    // it. The counter tells a real opening from a window merely brought forward.
    void onOpen()
    {
        parm = dz::message->StringParm;
        ++opened;
    }
    QString parm;
    int opened = 0;
};

// A window class that shows one window per parameter.
class w_perparm : public w_probe
{
public:
    // Asks the rt open functions for a window per parameter; w_probe doesn't declare it and gets a
    // single window for the class.
    static constexpr bool OneWindowPerParm = true;
    using w_probe::w_probe;
};

class TestWindowRuntime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Cases close their last visible window on purpose, which by default would make the
        // application quit in the middle of the run.
        QApplication::setQuitOnLastWindowClosed(false);
        dz::message = new rt::Message;
    }
    void cleanupTestCase()
    {
        delete dz::message;
        dz::message = nullptr;
    }

    void oneReferencePerWindowClass()
    {
        QWidget parent;
        parent.show();
        QPointer<w_probe> first = rt::OpenWithParm<w_probe>(u"600000"_s, &parent);
        QVERIFY(first && first->isVisible());
        QCOMPARE(first->parm, u"600000"_s);
        QCOMPARE(first->parentWidget(), &parent);
        // The parent owns the window, yet it must remain a top-level window and not be embedded in
        // the parent.
        QVERIFY(first->isWindow());
        // opening it again brings the same window to the front and runs no second open
        QCOMPARE(rt::Open<w_probe>(&parent), first.data());
        QCOMPARE(first->opened, 1);

        // once closed, the reference is free for a new window
        first->close();
        // Deletion after close may wait for the event loop, so the check keeps retrying while
        // events are processed.
        QTRY_VERIFY(first.isNull());
        QVERIFY(rt::windowRef<w_probe>().isNull());
        QPointer<w_probe> second = rt::Open<w_probe>(nullptr);
        QVERIFY(second && second != first);
        QVERIFY(second->parentWidget() == nullptr);
        // Without a parent nothing else deletes this window, and a leftover would still hold the
        // class's reference.
        delete second.data();
    }

    void oneWindowPerParameterWhereTheClassAsks()
    {
        QPointer<w_perparm> a = rt::OpenWithParm<w_perparm>(u"600000"_s);
        QPointer<w_perparm> b = rt::OpenWithParm<w_perparm>(u"000001"_s);
        QVERIFY(a && b && a != b);
        QCOMPARE(b->parm, u"000001"_s);
        // The class reference follows the window opened or brought forward last: b here, and a
        // again after its parameter is reused.
        QCOMPARE(rt::windowRef<w_perparm>().data(), b.data());
        // a parameter whose window is open brings it forward, without a second open
        QCOMPARE(rt::OpenWithParm<w_perparm>(u"600000"_s), a.data());
        QCOMPARE(a->opened, 1);
        QCOMPARE(rt::windowRef<w_perparm>().data(), a.data());
        // a closed window's parameter opens a new one; the others stay
        a->close();
        QTRY_VERIFY(a.isNull());
        QPointer<w_perparm> again = rt::OpenWithParm<w_perparm>(u"600000"_s);
        QVERIFY(again && again->parm == u"600000"_s);
        QVERIFY(b);
        // Closing a must not disturb the entry for 000001, which still leads to b.
        QCOMPARE(rt::OpenWithParm<w_perparm>(u"000001"_s), b.data());
        delete again.data();
        delete b.data();
    }

    void childWindowsCloseWithTheirParent()
    {
        auto *parent = new QWidget;
        // Closing destroys the parent as well, so this heap object needs no delete of its own.
        parent->setAttribute(Qt::WA_DeleteOnClose);
        parent->show();
        QPointer<w_probe> child = rt::Open<w_probe>(parent);
        QVERIFY(child);
        parent->close();
        QTRY_VERIFY(child.isNull());
    }

    void escapePressesTheCancelButtonAnywhere()
    {
        QWidget w;
        auto *ok = new QPushButton(u"OK"_s, &w);
        auto *cancel = new QPushButton(u"Close"_s, &w);
        auto *other = new QPushButton(u"other"_s, &w);
        other->move(0, 40);
        rt::setCancelButton(cancel);
        int pressed = 0;
        connect(cancel, &QPushButton::clicked, [&] { ++pressed; });
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The focus sits on a button other than the cancel button, so Escape has to find its way
        // to cancel from elsewhere.
        other->setFocus();
        QTest::keyClick(other, Qt::Key_Escape);
        QCOMPARE(pressed, 1);
        // Return on another button must not count as cancelling, so the counter stays at 1.
        QTest::keyClick(ok, Qt::Key_Return);
        QCOMPARE(pressed, 1);
    }

    // Qt puts later siblings on top by default. The button lies wholly inside the logo's area, so
    // after restacking its centre must belong to the logo, which was created first.
    void earlierControlsLieOnTop()
    {
        QWidget w;
        auto *logo = new QWidget(&w);
        auto *button = new QPushButton(&w);
        rt::setUnitGeometry(logo, 0, 0, 400, 400);
        rt::setUnitGeometry(button, 40, 40, 100, 100);
        rt::stackInCreationOrder({logo, button});
        QCOMPARE(w.childAt(button->geometry().center()), logo);
    }

    void layoutUnits()
    {
        const double scale = QGuiApplication::primaryScreen()->logicalDotsPerInchX() / 96.0;
        // Horizontal and vertical units differ in size: 457 across and 400 down both make 100
        // pixels at 96 dpi, or 125 at 120 dpi.
        QCOMPARE(rt::unitsToPixelsX(457), qRound(100 * scale));
        QCOMPARE(rt::unitsToPixelsY(400), qRound(100 * scale));
        QWidget parent;
        auto *w = new QWidget(&parent);
        rt::setUnitGeometry(w, 1143, 180, 2533, 2524);
        // The units must come back exactly, which pixels alone can't give: at 96 dpi, 2533 units
        // are about 554.3 pixels, and 554 pixels would convert back to about 2532.
        QCOMPARE(rt::unitGeometry(w), QRect(1143, 180, 2533, 2524));
        rt::setUnitHeight(w, 2726);
        rt::setUnitX(w, 1174);
        QCOMPARE(rt::unitGeometry(w), QRect(1174, 180, 2533, 2726));
        QCOMPARE(w->height(), rt::unitsToPixelsY(2726));
        rt::setUnitHeight(w, -40); // too low a window: shown with no height, nothing breaks
        QCOMPARE(w->height(), 0);
        // The negative height is remembered in units although the widget itself is 0 pixels high.
        QCOMPARE(rt::unitGeometry(w).height(), -40);
    }

    void windowsFacesKeepTheirAdvanceWidths_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("em"); // the designed face's advance of each character
        // The Chinese and the English name of each face must give the same widths: half an em for
        // digits and punctuation, a full em for Chinese characters.
        for (const QString &face : {u"宋体"_s, u"SimSun"_s, u"黑体"_s, u"SimHei"_s}) {
            QTest::addRow("%s: digits", qPrintable(face)) << face << u"0123456789"_s << 0.5;
            QTest::addRow("%s: / : ,", qPrintable(face)) << face << u"/:,"_s << 0.5;
            QTest::addRow("%s: Chinese", qPrintable(face)) << face << u"买进卖出"_s << 1.0;
        }
        QTest::newRow("Tahoma: digits") << u"Tahoma"_s << u"0123456789"_s << 1114.0 / 2048;
        QTest::newRow("Tahoma: Chinese") << u"Tahoma"_s << u"买进卖出"_s << 1.0;
    }
    void windowsFacesKeepTheirAdvanceWidths()
    {
        QFETCH(QString, face);
        QFETCH(QString, text);
        QFETCH(double, em);
        // The substitutes are installed before the font is made, so that the Windows face names
        // can resolve to them.
        rt::installFontSubstitutes();
        QFont font = rt::makeFont(face, 10);
        font.setPixelSize(1000); // no hinting to round the advances
        // Average advance per character in ems: ten digits measuring 5000 pixels give 5000 / 10 /
        // 1000 = 0.5.
        const double each = QFontMetricsF(font).horizontalAdvance(text) / text.size() / 1000;
        // The tolerance is relative: for 0.5 em, 0.485 to 0.515 passes.
        QVERIFY2(qAbs(each - em) <= 0.03 * em,
                 qPrintable(u"%1 em in %2"_s.arg(each).arg(QFontInfo(font).family())));
    }

    void messageBoxesGoThroughTheRecorder()
    {
        rt::MessageRecorder boxes;
        // Only the first box has a prepared answer; the second finds none left and returns 1.
        boxes.answers = {2};
        QCOMPARE(rt::MessageBox(u"警告"_s, u"text"_s, rt::Icon::Question, rt::Buttons::YesNo, 2),
                 2);
        // With just a title and a text, the box defaults to the information icon and a single OK
        // button, as the recorded entries confirm.
        QCOMPARE(rt::MessageBox(u"提示"_s, u"---保存成功!"_s), 1);
        QCOMPARE(boxes.shown.size(), 2);
        QCOMPARE(boxes.shown[0].buttons, rt::Buttons::YesNo);
        QCOMPARE(boxes.shown[0].defaultButton, 2);
        QCOMPARE(boxes.shown[1].icon, rt::Icon::Information);
        QCOMPARE(boxes.shown[1].buttons, rt::Buttons::OK);
    }

    // under LANG=C.UTF-8 Qt would speak English in the edit fields' context menus
    void qtsOwnTextsAreChinese()
    {
        rt::installChineseTranslations();
        QLineEdit edit;
        edit.setText(u"600519"_s);
        // The caller owns the menu that createStandardContextMenu returns, hence the unique_ptr.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        const QRegularExpression han(u"\\p{Han}"_s);
        int items = 0;
        for (const QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            ++items;
            QVERIFY2(action->text().contains(han), qPrintable(action->text()));
        }
        // Without a minimum count, an empty menu would pass because the loop had nothing to check.
        QVERIFY(items >= 5);
    }
};

QTEST_MAIN(TestWindowRuntime)
#include "tst_windowruntime.moc"
