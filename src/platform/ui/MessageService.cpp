#include "platform/ui/MessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace rt {
namespace {

class QtMessageService : public MessageService
{
public:
    int show(const MessageRequest &r) override
    {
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
        for (auto b : order)
            box.addButton(b);
        const int def = qBound(1, r.defaultButton, int(order.size())) - 1;
        box.setDefaultButton(order.at(def));
        box.exec();
        const auto pressed = box.standardButton(box.clickedButton());
        const int idx = int(order.indexOf(pressed));
        // closing the box by its close button counts as the last (escape) button
        return idx >= 0 ? idx + 1 : int(order.size());
    }
};

MessageService *g_service = nullptr;

} // namespace

void MessageService::install(MessageService *service)
{
    g_service = service;
}

MessageService &MessageService::current()
{
    static QtMessageService qt;
    return g_service ? *g_service : qt;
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
