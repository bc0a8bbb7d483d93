#include "platform/browser/BrowserEngine.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibrary>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace rt {

namespace {

QString &moduleOverride()
{
    static QString file;
    return file;
}

QString &engineError()
{
    static QString error;
    return error;
}

} // namespace

void setBrowserEngineModule(const QString &file)
{
    moduleOverride() = file;
}

QString browserEngineError()
{
    return engineError();
}

BrowserEngine *browserEngine()
{
    static BrowserEngine *engine = nullptr;
    static bool tried = false;
    if (tried)
        return engine;
    tried = true;
    // next to the program (the build folder and an installed program keep it
    // there), in the installed program's library folder, then where it is built
    // (tests and benchmarks run from other folders)
    const QString name = QStringLiteral(DZ_BROWSER_ENGINE_NAME);
    const QString here = QCoreApplication::applicationDirPath() + u'/';
    const QStringList paths =
        moduleOverride().isEmpty()
            ? QStringList{here + name,
                          here + QStringLiteral(DZ_BROWSER_ENGINE_INSTALLED) + u'/' + name,
                          QStringLiteral(DZ_BROWSER_ENGINE)}
            : QStringList{moduleOverride()};
    QStringList errors;
    for (const QString &path : paths) {
        if (!QFile::exists(path)) {
            errors << path + u": not found"_s;
            continue;
        }
        QLibrary module(path);
        if (auto *entry =
                reinterpret_cast<DzBrowserEngineEntry *>(module.resolve("dzBrowserEngine"))) {
            engine = entry();
            return engine;
        }
        errors << module.errorString();
    }
    engineError() = errors.join(u"; "_s);
    qWarning("the browser engine module cannot be loaded: %s", qPrintable(engineError()));
    return nullptr;
}

} // namespace rt
