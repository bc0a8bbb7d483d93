#pragma once

#include <QString>

namespace rt {
class Transaction;
}
namespace dz {
class MainFunctions;
}

// Where a look-up of the quote box came from: the two differ in one message.
enum class LookupTrigger { Button, Enter };

// The look-up of the quote box: checks the typed code or name (trimmed for the
// comparison only) against RURezad, opens its quote through the main window and
// appends it to the history. A look-up by name appends nothing when the history
// already holds that name. Unknown stocks get an information box and change nothing.
void lookUpQuote(rt::Transaction &sqlca, dz::MainFunctions &main, const QString &typed, bool byCode,
                 LookupTrigger trigger);

// One row into the look-up history on the open transaction; nothing is committed.
void insertHistoryRow(rt::Transaction &sqlca, const QString &stockcode, const QString &stockname);
