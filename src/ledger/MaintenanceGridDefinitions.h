#pragma once

#include "platform/grid/GridDefinition.h"

// The grids of the two maintenance windows, each over one whole table.
const rt::GridDefinition &dw_stockrate(); // RURezadRate: class, rate, start date, direction
const rt::GridDefinition &dw_stock();     // RURezad: code and name
