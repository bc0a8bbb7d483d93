#include "platform/ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace rt {

void installChineseTranslations()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Qt's own and its browser engine's; a missing catalogue leaves Qt's English
    // texts, and nothing else depends on it
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString &catalogue : {u"qtbase_zh_CN"_s, u"qtwebengine_zh_CN"_s}) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(catalogue, folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

} // namespace rt
