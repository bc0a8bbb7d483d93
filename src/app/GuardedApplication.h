#pragma once

#include <QApplication>

// The event loop's last guard: an exception that escapes a handler ends the
// handler, not the run. The user is told in a message box, and every window
// with its unsaved lines stays as it was. Handlers are written so that none
// throws; this only catches what slipped through (a library's error).
class GuardedApplication : public QApplication
{
    Q_OBJECT

public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    void report();

    bool m_reporting = false;
};
