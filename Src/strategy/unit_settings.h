// The settings of a fleet or squadron that the player's unit dialogs show and change. Of them the
// cruising range is here so far: the daily movement limits a day's distance by it.
#pragma once

#include "platform/win/types.h"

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
