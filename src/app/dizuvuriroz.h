#pragma once

#include <QString>

// The application object: creates the shared objects, connects the database and
// opens the main window; at the end of the run destroys what it created.
class dizuvuriroz
{
public:
    dizuvuriroz();
    ~dizuvuriroz();

    QString AppName;

    void create();
    // Returns true when the main window is open and the run goes on.
    bool open(const QString &commandline = QString());
    void destroy();
};
