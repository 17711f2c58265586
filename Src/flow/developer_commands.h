// The developer commands and the strategic map's music choice that lives beside them.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

// The game track of the strategic map: 9 once progress flag 92 is set; 5 before flag 0 is set;
// then 6 while country 0 is not at war with country 1, else 5.
std::uint32_t getStrMapMusicTrack();

// The developer's menu of the strategic map.
void runDebugMenu(HWND window);
