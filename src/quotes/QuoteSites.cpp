/*
 * Maps a stock code to its page on one of the quote sites. The first character decides the market,
 * and each site marks the market in its own way, by a prefix, a suffix or not at all.
 */
#include "quotes/QuoteSites.h"

#include "platform/sys/Settings.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

bool isShenzhenCode(const QString &code)
{
    return code.startsWith(u'0');
}

QString quoteAddress(QuoteSite site, const QString &code)
{
    const QString c = QString::fromLatin1(QUrl::toPercentEncoding(code));
    // The market is read from the code as given, not from its encoded form.
    const bool sz = isShenzhenCode(code);
    const auto host = [](const char16_t *setting) -> QString {
        return u"http://"_s + rt::Settings::value(QString::fromUtf16(setting));
    };
    switch (site) {
    case QuoteSite::Sina:
        return host(u"QuoteHostSina") + u"/realstock/company/"_s + (sz ? u"sz"_s : u"sh"_s) + c +
               u"/nc.shtml"_s;
    case QuoteSite::Yahoo:
        return host(u"QuoteHostYahoo") + u"/q?s="_s + c + (sz ? u".SZ"_s : u".SS"_s);
    case QuoteSite::EastMoney:
        return host(u"QuoteHostEastMoney") + u"/"_s + c + u".html"_s;
    case QuoteSite::Jrj:
        return host(u"QuoteHostJrj") + u"/cominfo/default_"_s + c + u".htm"_s;
    case QuoteSite::Hexun:
        return host(u"QuoteHostHexun") + u"/"_s + c + u".shtml"_s;
    // The market digit goes directly before the code: 000001 becomes 1000001, and 600000 becomes
    // 0600000.
    case QuoteSite::NetEase:
        return host(u"QuoteHost163") + (sz ? u"/1"_s : u"/0"_s) + c + u".html"_s;
    case QuoteSite::Sohu:
        return host(u"QuoteHostSohu") + u"/q/bc.php?code="_s + c;
    case QuoteSite::Cnfol:
        return host(u"QuoteHostCnfol") + u"/"_s + c + (sz ? u"k.html"_s : u"j.html"_s);
    }
    // Reached only with a value outside the enumeration, since each named site returns above; the
    // address is then a null string.
    return {};
}
