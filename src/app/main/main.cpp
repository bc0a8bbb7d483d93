#include "app/GuardedApplication.h"
#include "app/dizuvuriroz.h"
#include "platform/browser/WebEngineSetup.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Translations.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    rt::prepareWebEngine();
    rt::prepareFonts();
    GuardedApplication app(argc, argv);
    rt::installFontSubstitutes();
    rt::installChineseTranslations();

    dizuvuriroz application;
    application.create();
    int rc = 0;
    if (application.open(QApplication::arguments().mid(1).join(QLatin1Char(' '))))
        rc = app.exec();
    application.destroy();
    return rc;
}
