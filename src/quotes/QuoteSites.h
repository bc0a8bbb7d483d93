#pragma once

#include <QString>

// The eight public quote sites, in the order the quote function tests their buttons.
enum class QuoteSite { Sina, Yahoo, EastMoney, Jrj, Hexun, NetEase, Sohu, Cnfol };

// A code whose first character is "0" is a Shenzhen code; every other code,
// the empty one included, is a Shanghai code.
bool isShenzhenCode(const QString &code);

// The address of a stock's quote page on a site, with the site's host from the
// settings. The code is percent-encoded where it enters the address, so a code
// holding "/", "?", "#", "&" or a blank cannot change which page or parameters
// the address names; digits and letters pass unchanged.
QString quoteAddress(QuoteSite site, const QString &code);
