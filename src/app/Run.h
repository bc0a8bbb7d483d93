#pragma once

#include "app/GuardedApplication.h"
#include "app/dizuvuriroz.h"
#include "platform/ui/ImageFormatPreload.h"

#include <QApplication>

#include <concepts>
#include <functional>

namespace dz {

// What the run needs before the application object exists: the browser engine's
// settings, and the font configuration read beside the object's making.
void prepareApplication();

// What needs the application object: the faces the system names by their Windows
// names, and Qt's own texts in Simplified Chinese.
void completeApplication();

// The whole run. A benchmark watches the first paint through an application class
// of its own, derived from the program's; `ready` gets the application object
// before the main window opens.
template <std::derived_from<GuardedApplication> App = GuardedApplication>
int run(int argc, char **argv, const std::function<void(App &)> &ready = {})
{
    prepareApplication();
    App app(argc, argv);
    completeApplication();
    const rt::ImageFormatPreload imageFormats;
    if (ready)
        ready(app);
    dizuvuriroz application;
    application.create();
    int rc = 0;
    if (application.open(QApplication::arguments().mid(1).join(QLatin1Char(' '))))
        rc = app.exec();
    application.destroy();
    return rc;
}

} // namespace dz
