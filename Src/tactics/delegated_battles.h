// Battles the player does not fight on the map: the battle-start notice and the automatic
// resolution of a delegated battle or of the rest of a tactical one; and the sinking reports of a
// battle. Only what other modules call is declared yet.
#pragma once

#include "platform/win/types.h"

// A battle the tactical map does not show: marks the countries that took part, shows the notice
// of the battle and resolves it; the caller goes on.
void showBattleNotice();

// Resolves the current battle's combat without the map: mode 1 for a delegated battle, 0 to
// finish a tactical battle the player has left.
void runAutoCombat(int mode);

// The report of the ships sunk in the battle that just ended.
void reportSinkings(HWND window);
