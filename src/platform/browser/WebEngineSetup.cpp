#include "platform/browser/WebEngineSetup.h"

#include <QCoreApplication>

#include <unistd.h>

namespace rt {

void prepareWebEngine()
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace rt
