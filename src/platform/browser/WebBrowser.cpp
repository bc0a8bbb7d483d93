#include "platform/browser/WebBrowser.h"

#include "platform/browser/BrowserEngine.h"
#include "platform/ui/KeyCode.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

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
    delete m_widget;
}

QWebEngineView *WebBrowser::view() const
{
    if (!m_viewTried)
        const_cast<WebBrowser *>(this)->createView();
    return m_view;
}

void WebBrowser::queueView()
{
    if (m_viewTried || m_viewQueued)
        return;
    m_viewQueued = true;
    if (m_paintWatch)
        m_paintWatch->removeEventFilter(this);
    if (m_exposeWatch)
        m_exposeWatch->removeEventFilter(this);
    QTimer::singleShot(0, this, [this] {
        if (!m_viewTried)
            createView();
    });
}

bool WebBrowser::onScreen() const
{
    // a window manager maps a window some time after it is shown: what is painted
    // before then is not seen
    const QWindow *handle = window()->windowHandle();
    return handle && handle->isExposed();
}

bool WebBrowser::event(QEvent *event)
{
    // the window is on screen first; the engine starts in the next round of events.
    // The control may lie outside a small screen and never paint itself, so the
    // first paint of its window counts as well.
    if (event->type() == QEvent::Paint) {
        if (onScreen())
            queueView();
    } else if (event->type() == QEvent::Show && !m_viewTried && !m_viewQueued && !m_paintWatch) {
        // the window is built and its pictures and drivers are loaded: the engine's
        // libraries load beside its first paint, not after it
        preloadBrowserEngine();
        m_paintWatch = window();
        m_paintWatch->installEventFilter(this);
        // the window is painted as it is exposed, too
        m_exposeWatch = m_paintWatch->windowHandle();
        if (m_exposeWatch)
            m_exposeWatch->installEventFilter(this);
    }
    return QWidget::event(event);
}

void WebBrowser::createView()
{
    m_viewTried = true;
    m_engine = browserEngine();
    if (!m_engine) {
        // the rest of the program goes on without pages
        m_pending.clear();
        m_missing = new QLabel(u"网页浏览组件（"_s + QStringLiteral(DZ_BROWSER_ENGINE_NAME) +
                                   u"）无法载入，网页不能显示。请检查本程序的安装。"_s,
                               this);
        m_missing->setObjectName(u"browserMissing"_s);
        m_missing->setAlignment(Qt::AlignCenter);
        m_missing->setWordWrap(true);
        layout()->addWidget(m_missing);
        if (isVisible())
            m_missing->show();
        return;
    }
    const BrowserEngine::View v = m_engine->createView(this);
    m_view = v.page;
    m_widget = v.widget;
    m_widget->setObjectName(u"view"_s);
    m_widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_widget, &QWidget::customContextMenuRequested, this, &WebBrowser::showContextMenu);
    layout()->addWidget(m_widget);

    // focus and Tab reach the view where they reached the control
    const bool hadFocus = hasFocus();
    setFocusProxy(m_widget);
    setTabOrder(this, m_widget);
    if (hadFocus)
        m_widget->setFocus();

    // the view hands its keyboard focus to a render widget that it creates, and
    // replaces, on its own; the view is watched so the current one is always found
    m_widget->installEventFilter(this);
    watchFocusProxy();
    if (isVisible())
        m_widget->show();

    const QList<Pending> pending = std::exchange(m_pending, {});
    for (const Pending &p : pending) {
        if (p.isPageText)
            m_engine->setHtml(m_view, p.text, p.base);
        else
            Navigate(p.text);
    }
}

void WebBrowser::Navigate(const QString &address)
{
    if (!m_view) {
        if (!m_viewTried)
            m_pending.append({false, address, {}});
        return;
    }
    m_engine->load(m_view, QUrl::fromUserInput(address));
}

void WebBrowser::LoadPageText(const QString &pageText)
{
    const QUrl base = QUrl::fromLocalFile(QDir::currentPath() + u'/');
    if (!m_view) {
        if (!m_viewTried)
            m_pending.append({true, pageText, base});
        return;
    }
    m_engine->setHtml(m_view, pageText, base);
}

QMenu *WebBrowser::createContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    if (!view())
        return menu;
    QAction *back = m_engine->backAction(m_view);
    back->setText(u"返回"_s);
    QAction *forward = m_engine->forwardAction(m_view);
    forward->setText(u"前进"_s);
    menu->addAction(back);
    menu->addAction(forward);
    return menu;
}

void WebBrowser::showContextMenu(const QPoint &pos)
{
    QMenu *menu = createContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_widget->mapToGlobal(pos));
}

void WebBrowser::watchFocusProxy()
{
    QWidget *proxy = m_widget->focusProxy();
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
    if (((watched == m_paintWatch && event->type() == QEvent::UpdateRequest) ||
         (watched == m_exposeWatch && event->type() == QEvent::Expose)) &&
        onScreen()) {
        queueView();
    } else if (m_widget && watched == m_widget) {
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
