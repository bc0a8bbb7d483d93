#pragma once

class QAction;
class QString;
class QUrl;
class QWebEngineView;
class QWidget;

namespace rt {

// What the web-browser control needs of Qt WebEngine. It lives in a module of its
// own (dz_browser_engine), loaded when the first page view is made: a program
// that links Qt WebEngine pays for it at every start, before its first window.
class BrowserEngine
{
public:
    struct View
    {
        QWidget *widget = nullptr; // the same object as `page`
        QWebEngineView *page = nullptr;
    };

    // A view over a new off-the-record profile, both children of `parent`. The
    // view must be deleted before its profile.
    virtual View createView(QWidget *parent) = 0;
    virtual void load(QWebEngineView *view, const QUrl &url) = 0;
    virtual void setHtml(QWebEngineView *view, const QString &html, const QUrl &base) = 0;
    virtual QAction *backAction(QWebEngineView *view) = 0;
    virtual QAction *forwardAction(QWebEngineView *view) = 0;

protected:
    ~BrowserEngine() = default;
};

// The engine, loaded on first use from the build folder or next to the program;
// null (with a warning) when the module cannot be found.
BrowserEngine *browserEngine();

} // namespace rt

// what the module exports
extern "C" using DzBrowserEngineEntry = rt::BrowserEngine * ();
