#pragma once

#include <QPointer>
#include <QWidget>

class QMenu;
class QWebEngineProfile;
class QWebEngineView;

namespace rt {

// The web-browser control: a real browser over Qt WebEngine. It navigates to an
// address or shows page text handed over from memory; either way the page's
// script runs and its forms post. It works in a private, off-the-record profile,
// so no page, cache or cookie is written to disk. Its context menu holds Back
// and Forward; key presses on the page are reported through `key` and still
// reach the page.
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

    QWebEngineView *view() const { return m_view; }
    // The context menu as the user gets it; the caller owns it.
    QMenu *createContextMenu(QWidget *parent);

signals:
    // A key pressed while the page has the keyboard focus: the runtime's key code
    // and key flags (see KeyCode.h).
    void key(int keyCode, int keyFlags);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchFocusProxy();
    void showContextMenu(const QPoint &pos);

    QWebEngineProfile *m_profile = nullptr;
    QWebEngineView *m_view = nullptr;
    QPointer<QWidget> m_keySource;
};

} // namespace rt
