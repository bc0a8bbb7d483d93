#pragma once

class QAction;
class QString;
class QUrl;
class QWebEngineView;
class QWidget;

namespace rt {

// What the web-browser control needs of Qt WebEngine. It lives in a module of its
// own, loaded with QLibrary once the first window is on screen: a program that
// links Qt WebEngine loads its libraries (well over 100 MB) before `main` runs,
// and pays for that before its first window at every start.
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

// Starts loading the module's libraries on a thread of its own, so that the
// engine is made sooner once it is asked for.
void preloadBrowserEngine();
// The engine, loaded on first use; null when the module cannot be loaded.
BrowserEngine *browserEngine();
// Where the module was looked for and why it failed; empty while it loads.
QString browserEngineError();
// The module file to load instead of the ones next to the program (tests).
void setBrowserEngineModule(const QString &file);

} // namespace rt

// what the module exports, under the name "dzBrowserEngine"
extern "C" using DzBrowserEngineEntry = rt::BrowserEngine * ();
