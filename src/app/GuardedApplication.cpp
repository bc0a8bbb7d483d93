/*
 * Delivers events inside a catch-all: notify passes a caught failure to report, which shows a
 * message box while m_reporting blocks a second one.
 */
#include "app/GuardedApplication.h"

#include "platform/ui/MessageService.h"

#include <exception>

using namespace Qt::Literals::StringLiterals;

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        report();
    }
    // Reached only after an exception; the event counts as not handled.
    return false;
}

void GuardedApplication::report()
{
    // a second failure while the box is up is not told twice
    if (m_reporting)
        return;
    m_reporting = true;
    // A failure of the box itself is swallowed, so the flag is still cleared below.
    try {
        rt::MessageBox(u"错误提示"_s,
                       u"---程序内部出错，刚才的操作没有完成！程序继续运行，未保存的记录仍在。"_s,
                       rt::Icon::StopSign, rt::Buttons::OK);
    } catch (...) {
    }
    m_reporting = false;
}
