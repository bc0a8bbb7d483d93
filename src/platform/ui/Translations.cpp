#include "platform/ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace rt {

void installChineseTranslations()
{
    static QTranslator *installed = nullptr;
    if (installed)
        return;
    auto *translator = new QTranslator(QCoreApplication::instance());
    // a missing translation leaves Qt's English texts: nothing else depends on it
    if (translator->load(u"qtbase_zh_CN"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        installed = translator;
    } else {
        delete translator;
    }
}

} // namespace rt
