// The player's policy and diplomacy dialog.
#pragma once

#include "platform/win/types.h"

// The diplomacy menu of the strategic map; 1 when at least one act was carried out. An act may
// set the game result.
int showDiplomacyMenu(HWND parent);
