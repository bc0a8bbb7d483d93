/*
 * Runs write, commit and reset in that order; the first failure skips the rest. Without a
 * transaction nothing is written.
 */
#include "platform/grid/GridSave.h"

#include "platform/db/Transaction.h"
#include "platform/grid/DataWindow.h"

namespace rt {

bool saveAndCommit(DataWindow &grid, Transaction *sqlca)
{
    if (sqlca && grid.Update(false) == 1 && sqlca->commit() == 0) {
        grid.ResetUpdate();
        return true;
    }
    if (sqlca)
        sqlca->rollback();
    return false;
}

} // namespace rt
