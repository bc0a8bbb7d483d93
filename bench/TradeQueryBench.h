#pragma once

#include <QString>

namespace rt {
class Transaction;
}

namespace bench {

// The trade query window over every trade of `file`: its opening, up to the first
// painted lines, against the sqlite3 shell running the same SELECT; a query by
// code and one by name (the stock of `code`), each up to the first painted lines;
// then scrolling through the list.
void benchTradeQuery(rt::Transaction &t, const QString &file, const QString &code, int runs);

} // namespace bench
