#pragma once

#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace rt {
class Transaction;

// The runtime's message object: carries the text parameter of a window opened
// with a parameter.
struct Message
{
    QString StringParm;
    double DoubleParm = 0;
};
} // namespace rt

// The application's globals; they live for the whole run. The application object
// creates `message` and `sqlca`; the main window sets the working day.
namespace dz {
extern rt::Message *message;
extern rt::Transaction *sqlca;
extern QDate daworkdateglobal;           // null while the calendar selects no day
extern QPointer<QWidget> w_rurezad_main; // the one main window
} // namespace dz
