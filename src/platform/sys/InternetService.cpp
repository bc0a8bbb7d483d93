/*
 * Opens addresses through the desktop unless another service is installed; GetContextService()
 * chooses on each call, so an install affects the next lookup, not pointers already handed out.
 */
#include "platform/sys/InternetService.h"

#include <QDesktopServices>
#include <QUrl>

namespace rt {
namespace {

class DesktopBrowser : public InternetService
{
public:
    int HyperlinkToURL(const QString &address) override
    {
        // Also accepts text without a scheme, as typed into an address bar.
        const QUrl url = QUrl::fromUserInput(address);
        if (!url.isValid())
            return -1;
        return QDesktopServices::openUrl(url) ? 1 : -1;
    }
};

InternetService *g_installed = nullptr;

} // namespace

void InternetService::install(InternetService *service)
{
    g_installed = service;
}

InternetService *GetContextService(const QString &name)
{
    if (name.compare(QLatin1String("internet"), Qt::CaseInsensitive) != 0)
        return nullptr;
    static DesktopBrowser desktop;
    return g_installed ? g_installed : &desktop;
}

} // namespace rt
