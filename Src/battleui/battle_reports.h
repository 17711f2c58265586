// The battle reports shown on the strategic map: the one before a battle the player fights and
// the result reports after a battle.
#pragma once

#include "platform/win/types.h"

// The battle-occurred report over the window: base is the battle's base + 1, or 0 for a battle at
// the map point {x, y}.
void showBattleOccurredReport(HWND window, WORD base, const WORD* point);
// The result report of one side, over the window given.
void showBattleResultReport(HWND window);
