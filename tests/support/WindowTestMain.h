#pragma once

#include "platform/browser/WebEngineSetup.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Translations.h"

#include <QApplication>
#include <QtTest>

// QTEST_MAIN for tests whose windows hold a browser control: WebEngine must be
// prepared before the application object exists.
#define DZ_WINDOW_TEST_MAIN(TestObject)                                                            \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        rt::prepareWebEngine();                                                                    \
        QApplication app(argc, argv);                                                              \
        rt::installFontSubstitutes();                                                              \
        rt::installChineseTranslations();                                                          \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
