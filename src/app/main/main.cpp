#include "app/dizuvuriroz.h"
#include "platform/ui/Fonts.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char *argv[])
{
    // Qt WebEngine refuses its sandbox as root; ordinary users keep it
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    rt::installFontSubstitutes();

    dizuvuriroz application;
    application.create();
    int rc = 0;
    if (application.open(QApplication::arguments().mid(1).join(QLatin1Char(' '))))
        rc = app.exec();
    application.destroy();
    return rc;
}
