// The Qt WebEngine side of the web-browser control, loaded at run time (see
// BrowserEngine.h). Only this module links Qt WebEngine.
#include "platform/browser/BrowserEngine.h"

#include <QQuickWindow>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

class Engine final : public rt::BrowserEngine
{
public:
    Engine()
    {
        // pages are drawn and composed on the CPU, as rt::prepareWebEngine arranges
        // for a program that does not link the engine
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    View createView(QWidget *parent) override
    {
        // a profile without a storage name is off the record: cache and cookies stay in memory
        auto *profile = new QWebEngineProfile(parent);
        auto *view = new QWebEngineView(parent);
        view->setPage(new QWebEnginePage(profile, view));
        // page text from memory has a local base, and its form posts to the service
        view->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
        return {view, view};
    }
    void load(QWebEngineView *view, const QUrl &url) override { view->load(url); }
    void setHtml(QWebEngineView *view, const QString &html, const QUrl &base) override
    {
        view->setHtml(html, base);
    }
    QAction *backAction(QWebEngineView *view) override
    {
        return view->page()->action(QWebEnginePage::Back);
    }
    QAction *forwardAction(QWebEngineView *view) override
    {
        return view->page()->action(QWebEnginePage::Forward);
    }
};

} // namespace

extern "C" Q_DECL_EXPORT rt::BrowserEngine *dzBrowserEngine()
{
    static Engine engine;
    return &engine;
}
