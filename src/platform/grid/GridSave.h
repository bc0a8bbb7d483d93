#pragma once

namespace rt {

class DataWindow;
class Transaction;

// A grid's save: writes its pending changes and commits them. The marks are
// cleared only once the commit went through; when the write or the commit
// fails, the transaction is rolled back and every edit stays pending, so that
// nothing of it becomes durable with a later commit and a retry writes it once.
bool saveAndCommit(DataWindow &grid, Transaction *sqlca);

} // namespace rt
