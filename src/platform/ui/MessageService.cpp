/*
 * Shows message boxes and reports the answer as a button number counted from 1. Both MessageBox
 * forms build a request and give it to the current service, which is the installed one or, with
 * none installed, the Qt box. The Qt box takes its buttons and its captions from two separate
 * lists that must agree position by position.
 */
#include "platform/ui/MessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace rt {
namespace {

class QtMessageService : public MessageService
{
public:
    int show(const MessageRequest &r) override
    {
        // The active window becomes the parent, so the modal box belongs to it; with no active
        // window the box has no parent.
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(r.title);
        box.setText(r.text);
        switch (r.icon) {
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::StopSign:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case Icon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        }
        // The position in this list, not the place on screen, gives the returned number: Qt may
        // lay the buttons out differently on each desktop.
        QList<QMessageBox::StandardButton> order;
        switch (r.buttons) {
        case Buttons::OK:
            order = {QMessageBox::Ok};
            break;
        case Buttons::OKCancel:
            order = {QMessageBox::Ok, QMessageBox::Cancel};
            break;
        case Buttons::YesNo:
            order = {QMessageBox::Yes, QMessageBox::No};
            break;
        case Buttons::YesNoCancel:
            order = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
            break;
        case Buttons::RetryCancel:
            order = {QMessageBox::Retry, QMessageBox::Cancel};
            break;
        case Buttons::AbortRetryIgnore:
            order = {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
            break;
        }
        // Captions are matched by index, so a change to a button set here needs the same change in
        // buttonCaptions.
        const QStringList captions = buttonCaptions(r.buttons);
        for (qsizetype i = 0; i < order.size(); ++i)
            box.addButton(order.at(i))->setText(captions.value(i));
        // The number is clamped before it becomes an index: 5 with YesNo gives 2, so index 1, No;
        // 0 gives index 0, Yes.
        const int def = qBound(1, r.defaultButton, int(order.size())) - 1;
        box.setDefaultButton(order.at(def));
        box.exec();
        const auto pressed = box.standardButton(box.clickedButton());
        // indexOf gives -1 when the clicked button is not in the list. For YesNoCancel, No is
        // index 1 and returns 2, while -1 returns 3.
        const int idx = int(order.indexOf(pressed));
        // closing the box by its close button counts as the last (escape) button
        return idx >= 0 ? idx + 1 : int(order.size());
    }
};

// Borrowed pointer: whoever installs a service must install nullptr before destroying it, as
// MessageRecorder does in its destructor.
MessageService *g_service = nullptr;

} // namespace

void MessageService::install(MessageService *service)
{
    g_service = service;
}

MessageService &MessageService::current()
{
    // Created on the first call, whether or not another service is installed.
    static QtMessageService qt;
    return g_service ? *g_service : qt;
}

QStringList buttonCaptions(Buttons buttons)
{
    // the system speaks Chinese whatever the locale of the machine
    switch (buttons) {
    case Buttons::OK:
        return {u"确定"_s};
    case Buttons::OKCancel:
        return {u"确定"_s, u"取消"_s};
    case Buttons::YesNo:
        return {u"是"_s, u"否"_s};
    case Buttons::YesNoCancel:
        return {u"是"_s, u"否"_s, u"取消"_s};
    case Buttons::RetryCancel:
        return {u"重试"_s, u"取消"_s};
    case Buttons::AbortRetryIgnore:
        return {u"中止"_s, u"重试"_s, u"忽略"_s};
    }
    return {};
}

int MessageBox(const QString &title, const QString &text)
{
    return MessageService::current().show({title, text, Icon::Information, Buttons::OK, 1});
}

int MessageBox(const QString &title, const QString &text, Icon icon, Buttons buttons,
               int defaultButton)
{
    return MessageService::current().show({title, text, icon, buttons, defaultButton});
}

} // namespace rt
