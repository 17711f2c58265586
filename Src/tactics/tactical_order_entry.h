// The player's tactical orders: a click on the map, the target pick's step back and its
// confirmation, and the developer's clearing of the enemy.
#pragma once

#include "platform/win/types.h"

// A left button press on the tactical view while the order input is open.
void forwardTacClick(HWND window, WPARAM wParam, LPARAM lParam);
// The right button in a target pick: 1 when a point was removed.
int stepBackTacPick();
// The target pick's confirmation (the bar's command 124).
void confirmTacTarget();
// With the developer key held at the end of the orders: every battle unit of the countries at war
// with the player is destroyed.
void annihilateTacEnemies();
