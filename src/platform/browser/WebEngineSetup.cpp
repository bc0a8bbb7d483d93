#include "platform/browser/WebEngineSetup.h"

#include <QQuickWindow>

#include <unistd.h>

namespace rt {

void prepareWebEngine()
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Pages are drawn and composed on the CPU. The windows that hold a page view
    // then stay plain raster windows: no OpenGL stack is brought up at start or
    // for the first paint, and a window does not recreate its native window when
    // its view arrives.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Qt WebEngine makes an OpenGL context for sharing when the application starts;
    // without OpenGL on the X11 platform that is a quick failure instead of
    // loading the driver (a setting made by the user is kept)
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}

} // namespace rt
