#pragma once

#include "platform/grid/GridDefinition.h"

// The buy/sell chart: the money of all recorded trades (count x price), summed
// per direction, as a pie with one slice per direction.
const rt::GridDefinition &dw_stocktrade_report_picture();
