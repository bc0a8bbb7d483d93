#pragma once

#include "platform/grid/GridDefinition.h"

// The trade query's list: every recorded trade with its commission and stamp
// tax worked out from the rates stored in the row, and their sums. Read only.
const rt::GridDefinition &dw_stocktrade_report_list();
