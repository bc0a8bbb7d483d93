#include "app/GuardedApplication.h"
#include "platform/ui/MessageService.h"

#include <QPushButton>
#include <QtTest>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

// A control whose handler throws, as a library's error would make it.
class Throwing : public QObject
{
public:
    int seen = 0;
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User) {
            ++seen;
            throw std::runtime_error("decimal exponent out of range");
        }
        return QObject::event(e);
    }
};

} // namespace

class TestEventGuard : public QObject
{
    Q_OBJECT

private slots:
    void anExceptionEndsTheHandlerNotTheRun()
    {
        rt::MessageRecorder boxes;
        QWidget window;
        auto *button = new QPushButton(u"计算"_s, &window);
        int clicks = 0;
        connect(button, &QPushButton::clicked, &window, [&] {
            ++clicks;
            throw std::runtime_error("boom");
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // a click through the event loop, twice: each is told, the run goes on
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
        QCOMPARE(boxes.shown.size(), 2);
        QCOMPARE(boxes.shown.first().title, u"错误提示"_s);
        QCOMPARE(boxes.shown.first().text,
                 u"---程序内部出错，刚才的操作没有完成！程序继续运行，未保存的记录仍在。"_s);
        QVERIFY(window.isVisible());

        // a posted event, delivered by the loop itself
        Throwing target;
        QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        QCOMPARE(target.seen, 1);
        QCOMPARE(boxes.shown.size(), 3);
        // and the loop still delivers what comes next
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 3);
    }
};

int main(int argc, char **argv)
{
    GuardedApplication app(argc, argv);
    TestEventGuard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_eventguard.moc"
