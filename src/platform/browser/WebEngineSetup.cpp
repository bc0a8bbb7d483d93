#include "platform/browser/WebEngineSetup.h"

#include <QCoreApplication>

#include <unistd.h>

namespace rt {

void prepareWebEngine()
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt WebEngine is loaded after the application object exists (see WebBrowser),
    // so what it needs set before then is set here, without linking it: OpenGL
    // contexts shared across the application ...
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // ... and pages drawn and composed on the CPU (Qt Quick's software scene
    // graph). The windows that hold a page view then stay plain raster windows:
    // no OpenGL stack is brought up at start or for the first paint, and a window
    // does not recreate its native window when its view arrives.
    qputenv("QT_QUICK_BACKEND", "software");
    // The shared OpenGL context made when the application starts: without OpenGL
    // on the X11 platform that is a quick failure instead of loading the driver
    // (a setting made by the user is kept)
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    // The browser's own pages (errors, no connection) in Simplified Chinese, as
    // every text of the program, whatever the user's locale
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--lang")) {
        flags += flags.isEmpty() ? "--lang=zh-CN" : " --lang=zh-CN";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
}

} // namespace rt
