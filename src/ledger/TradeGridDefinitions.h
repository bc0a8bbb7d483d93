#pragma once

#include "platform/grid/GridDefinition.h"

// The trade page's two grids over RURezadTrade: one day's buys and one day's
// sells, each retrieved with (day, direction).
const rt::GridDefinition &dw_stockbuy();
const rt::GridDefinition &dw_stocksale();
