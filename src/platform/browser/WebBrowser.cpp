#include "platform/browser/WebBrowser.h"

#include "platform/ui/KeyCode.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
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
    // a profile without a storage name is off the record: cache and cookies stay in memory
    m_profile = new QWebEngineProfile(this);
    m_view = new QWebEngineView(this);
    m_view->setObjectName(u"view"_s);
    m_view->setPage(new QWebEnginePage(m_profile, m_view));
    // page text from memory has a local base, and its form posts to the service
    m_view->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, &WebBrowser::showContextMenu);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);

    // the view hands its keyboard focus to a render widget that it creates, and
    // replaces, on its own; the view is watched so the current one is always found
    m_view->installEventFilter(this);
    watchFocusProxy();
}

WebBrowser::~WebBrowser()
{
    // the page must go before its profile
    delete m_view;
}

void WebBrowser::Navigate(const QString &address)
{
    m_view->load(QUrl::fromUserInput(address));
}

void WebBrowser::LoadPageText(const QString &pageText)
{
    m_view->setHtml(pageText, QUrl::fromLocalFile(QDir::currentPath() + u'/'));
}

QMenu *WebBrowser::createContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    QWebEnginePage *page = m_view->page();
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
    if (watched == m_view) {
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
