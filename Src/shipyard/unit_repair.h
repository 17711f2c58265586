// Repair and refit of fleets and squadrons at a base.
#pragma once

#include "platform/win/types.h"

inline constexpr int kRepairMode = 0;
inline constexpr int kRefitMode = 1;

// The choice of the fleet's squadrons to repair (mode 0) or refit (mode 1) at the base.
void selectFleetRepair(HWND window, WORD country, WORD fleet, WORD base, int mode);
// Repair (mode 0) or refit (mode 1) of one squadron at the base.
void enterCorpsRepair(HWND window, WORD country, WORD corps, WORD base, int mode);
