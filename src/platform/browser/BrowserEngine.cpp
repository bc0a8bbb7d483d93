#include "platform/browser/BrowserEngine.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibrary>
#include <QStringList>

#include <future>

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

// where the module is looked for: next to the program (the build folder and an
// installed program keep it there), in the installed program's library folder,
// then where it is built (tests and benchmarks run from other folders)
QStringList modulePaths()
{
    if (!moduleOverride().isEmpty())
        return {moduleOverride()};
    const QString name = QStringLiteral(DZ_BROWSER_ENGINE_NAME);
    const QString here = QCoreApplication::applicationDirPath() + u'/';
    return {here + name, here + QStringLiteral(DZ_BROWSER_ENGINE_INSTALLED) + u'/' + name,
            QStringLiteral(DZ_BROWSER_ENGINE)};
}

std::future<void> &preloading()
{
    static std::future<void> loading;
    return loading;
}

} // namespace

void preloadBrowserEngine()
{
    if (preloading().valid())
        return;
    // only the libraries are mapped and relocated here; the engine is made on the
    // user-interface thread, which then finds the module loaded
    preloading() = std::async(std::launch::async, [paths = modulePaths()] {
        for (const QString &path : paths) {
            QLibrary module(path);
            if (QFile::exists(path) && module.load())
                return;
        }
    });
}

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
    if (preloading().valid())
        preloading().wait();
    const QStringList paths = modulePaths();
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
