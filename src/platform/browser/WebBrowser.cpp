#include "platform/browser/WebBrowser.h"

#include "platform/ui/KeyCode.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

using namespace Qt::Literals::StringLiterals;

namespace rt {

WebBrowser::WebBrowser(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

WebBrowser::~WebBrowser()
{
    // the page must go before its profile
    delete m_view;
}

QWebEngineView *WebBrowser::view() const
{
    if (!m_view)
        const_cast<WebBrowser *>(this)->createView();
    return m_view;
}

void WebBrowser::queueView()
{
    if (m_view || m_viewQueued)
        return;
    m_viewQueued = true;
    if (m_paintWatch)
        m_paintWatch->removeEventFilter(this);
    QTimer::singleShot(0, this, [this] {
        if (!m_view)
            createView();
    });
}

bool WebBrowser::event(QEvent *event)
{
    // the window is on screen first; the engine starts in the next round of events.
    // The control may lie outside a small screen and never paint itself, so the
    // first paint of its window counts as well.
    if (event->type() == QEvent::Paint) {
        queueView();
    } else if (event->type() == QEvent::Show && !m_view && !m_viewQueued && !m_paintWatch) {
        m_paintWatch = window();
        m_paintWatch->installEventFilter(this);
    }
    return QWidget::event(event);
}

void WebBrowser::createView()
{
    // a profile without a storage name is off the record: cache and cookies stay in memory
    m_profile = new QWebEngineProfile(this);
    m_view = new QWebEngineView(this);
    m_view->setObjectName(u"view"_s);
    m_view->setPage(new QWebEnginePage(m_profile, m_view));
    // page text from memory has a local base, and its form posts to the service
    m_view->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, &WebBrowser::showContextMenu);
    layout()->addWidget(m_view);

    // focus and Tab reach the view where they reached the control
    const bool hadFocus = hasFocus();
    setFocusProxy(m_view);
    setTabOrder(this, m_view);
    if (hadFocus)
        m_view->setFocus();

    // the view hands its keyboard focus to a render widget that it creates, and
    // replaces, on its own; the view is watched so the current one is always found
    m_view->installEventFilter(this);
    watchFocusProxy();
    if (isVisible())
        m_view->show();

    const QList<Pending> pending = std::exchange(m_pending, {});
    for (const Pending &p : pending) {
        if (p.isPageText)
            m_view->setHtml(p.text, p.base);
        else
            Navigate(p.text);
    }
}

void WebBrowser::Navigate(const QString &address)
{
    if (!m_view) {
        m_pending.append({false, address, {}});
        return;
    }
    m_view->load(QUrl::fromUserInput(address));
}

void WebBrowser::LoadPageText(const QString &pageText)
{
    const QUrl base = QUrl::fromLocalFile(QDir::currentPath() + u'/');
    if (!m_view) {
        m_pending.append({true, pageText, base});
        return;
    }
    m_view->setHtml(pageText, base);
}

QMenu *WebBrowser::createContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    QWebEnginePage *page = view()->page();
    QAction *back = page->action(QWebEnginePage::Back);
    back->setText(u"返回"_s);
    QAction *forward = page->action(QWebEnginePage::Forward);
    forward->setText(u"前进"_s);
    menu->addAction(back);
    menu->addAction(forward);
    return menu;
}

void WebBrowser::showContextMenu(const QPoint &pos)
{
    QMenu *menu = createContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_view->mapToGlobal(pos));
}

void WebBrowser::watchFocusProxy()
{
    QWidget *proxy = m_view->focusProxy();
    if (proxy == m_keySource)
        return;
    if (m_keySource)
        m_keySource->removeEventFilter(this);
    m_keySource = proxy;
    if (proxy)
        proxy->installEventFilter(this);
}

bool WebBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_paintWatch && event->type() == QEvent::UpdateRequest) {
        queueView();
    } else if (watched == m_view) {
        watchFocusProxy();
    } else if (watched == m_keySource && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<const QKeyEvent *>(event);
        const QPointer<WebBrowser> alive = this;
        emit key(runtimeKeyCode(k->key()), runtimeKeyFlags(k->modifiers()));
        // an owner may react by deleting the control; then the key has no page left
        if (!alive)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace rt
