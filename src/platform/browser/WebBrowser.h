#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QLabel;
class QMenu;
class QWindow;
class QWebEngineView;

namespace rt {

class BrowserEngine;

// The web-browser control: a real browser over Qt WebEngine. It navigates to an
// address or shows page text handed over from memory; either way the page's
// script runs and its forms post. It works in a private, off-the-record profile,
// so no page, cache or cookie is written to disk. Its context menu holds Back
// and Forward; key presses on the page are reported through `key` and still
// reach the page.
//
// Starting the browser engine takes longer than everything else a window does
// when it opens, so Qt WebEngine is loaded from a module of its own and the page
// view is made right after the first paint of the control or of its window (or
// when view() is first asked for); until then the control is an empty area, and
// what is navigated or loaded before then waits and goes to the view in order.
// Without the module the control says so in its area and shows no page.
class WebBrowser : public QWidget
{
    Q_OBJECT

public:
    explicit WebBrowser(QWidget *parent = nullptr);
    ~WebBrowser() override;

    void Navigate(const QString &address);
    // Relative references in the text (pictures, style sheets) resolve against
    // the working directory.
    void LoadPageText(const QString &pageText);

    // The page view; asking for it starts the engine at once. Null when the engine
    // cannot be loaded. Only code that links Qt WebEngine can use it.
    QWebEngineView *view() const;
    // The context menu as the user gets it; the caller owns it.
    QMenu *createContextMenu(QWidget *parent);

signals:
    // A key pressed while the page has the keyboard focus: the runtime's key code
    // and key flags (see KeyCode.h).
    void key(int keyCode, int keyFlags);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createView();
    void queueView();
    bool onScreen() const;
    void watchFocusProxy();
    void showContextMenu(const QPoint &pos);

    BrowserEngine *m_engine = nullptr;
    QWebEngineView *m_view = nullptr;
    QWidget *m_widget = nullptr; // m_view as a widget
    QLabel *m_missing = nullptr; // the message shown without the engine
    QPointer<QWidget> m_keySource;
    // what was asked for before the view existed: an address, or page text
    struct Pending
    {
        bool isPageText = false;
        QString text;
        QUrl base; // page text: the working directory when it was handed over
    };
    QList<Pending> m_pending;
    bool m_viewQueued = false;
    bool m_viewTried = false; // made, or failed for want of the engine
    // the window and its native window, until its first paint on screen starts the engine
    QPointer<QWidget> m_paintWatch;
    QPointer<QWindow> m_exposeWatch;
};

} // namespace rt
