// The performance readout of the working design: its weight, cost, speed, range and protection.
#pragma once

#include "platform/win/types.h"

// Recomputes and redraws the readout's lines. The figures come with the readout itself; until then
// a rebuilt layout has no readout to update.
void drowDesignPerformance();

// The readout's total weight and national-power cost of the working design, which the completion
// check holds against the hull's limit and the country's means. The readout's computation sets
// them; both 0 while nothing has.
DWORD getDesignWeight();
DWORD getDesignCost();
void setDesignTotals(DWORD weight, DWORD cost);
