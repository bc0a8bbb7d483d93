#pragma once

#include "platform/grid/GridDefinition.h"

// The look-up history, newest first; the list itself never writes.
const rt::GridDefinition &dw_stockrecord();

// The same history in the maintenance window: saving it writes the deletions.
const rt::GridDefinition &dw_stockrecord_handle();
