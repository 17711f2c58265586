// The settings dialogs of fleets, squadrons and divisions opened from the strategic map.
#pragma once

#include "platform/win/types.h"

// The information window of a fleet or squadron from the map: key is country << 12 | number,
// place 1 puts the window beside the unit.
void openFDinfoFromMap(HWND window, WORD key, LPARAM place);
void openCpDinfoFromMap(HWND window, WORD key, LPARAM place);
