#pragma once

#include <QString>
#include <QStringList>

namespace rt {

// The runtime's internet service: opens an address in the user's default web
// browser. Tests install a recorder in place of the real browser.
class InternetService
{
public:
    virtual ~InternetService() = default;
    // Returns 1 when the address was handed to the browser, -1 otherwise.
    virtual int HyperlinkToURL(const QString &address) = 0;

    // nullptr restores the default browser. Not owned.
    static void install(InternetService *service);
};

// GetContextService("internet"): the service in force; other names give nullptr.
InternetService *GetContextService(const QString &name);

class InternetRecorder : public InternetService
{
public:
    int HyperlinkToURL(const QString &address) override
    {
        opened.append(address);
        return 1;
    }
    QStringList opened;
};

} // namespace rt
