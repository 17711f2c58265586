// The settings of fleets, squadrons and divisions opened from the strategic map: their dialogs (not
// written yet) and the cruising range that the player's unit dialogs show and the daily movement
// limits a day's distance by.
#pragma once

#include "platform/win/types.h"

// The information window of a fleet or squadron from the map: key is country << 12 | number,
// place 1 puts the window beside the unit.
void openFDinfoFromMap(HWND window, WORD key, LPARAM place);
void openCpDinfoFromMap(HWND window, WORD key, LPARAM place);

// The overrun dialog of the division (troop of country) clicked on the map; 1 when it ordered
// something.
int openOverrunDialog(HWND window, WORD country, WORD troop);

// Cruising range in nautical miles at the unit's speed type: the smallest over its ships, fuel x
// 10 / consumption rounded up (consumption halved for units that burn little fuel, 0 counted as
// 1). kUnlimitedRange when every ship (or none) has unlimited fuel; a squadron's range is at most
// kSquadronRangeCap.
inline constexpr DWORD kUnlimitedRange = 0xFFFFFFFF;
inline constexpr DWORD kSquadronRangeCap = 65000;
DWORD compFDrange(WORD country, WORD fleet);
DWORD compCpDrange(WORD country, WORD corps);

// The consumption table's selector for a speed type: 2 (slow) 0x2000, 0 (full) 0x8000, any other
// 0x4000.
WORD fuelSelector(BYTE speedType);
