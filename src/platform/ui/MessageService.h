#pragma once

#include <QList>
#include <QString>

namespace rt {

enum class Icon { Information, StopSign, Exclamation, Question, None };
enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

struct MessageRequest
{
    QString title;
    QString text;
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::OK;
    int defaultButton = 1;
};

// Message boxes go through this seam: the Qt implementation shows a modal box,
// tests install a recorder that notes what was shown and answers as scripted.
class MessageService
{
public:
    virtual ~MessageService() = default;
    // Returns the number of the button pressed, 1 for the first.
    virtual int show(const MessageRequest &request) = 0;

    // nullptr restores the real boxes. Not owned.
    static void install(MessageService *service);
    static MessageService &current();
};

// The captions of a button set, first button first, as the boxes show them.
QStringList buttonCaptions(Buttons buttons);

// The two forms of the runtime's message box.
int MessageBox(const QString &title, const QString &text);
int MessageBox(const QString &title, const QString &text, Icon icon, Buttons buttons,
               int defaultButton = 1);

class MessageRecorder : public MessageService
{
public:
    MessageRecorder() { install(this); }
    ~MessageRecorder() override { install(nullptr); }

    int show(const MessageRequest &request) override
    {
        shown.append(request);
        return answers.isEmpty() ? request.defaultButton : answers.takeFirst();
    }

    QList<MessageRequest> shown;
    QList<int> answers; // scripted button numbers, used in order
};

} // namespace rt
