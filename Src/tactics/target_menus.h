// The popup menus that ask what a clicked point of the tactical map is to be for the selected
// troop: a move target, or a target of the kind its operation calls for.
#pragma once

#include "platform/win/types.h"

// Row 0 move target, 1 the operation's own kind (attack, escort, return), 2 attack (escort only);
// −1 when dismissed; 0 without a menu (operations 2, 3, 10 and 13).
int showTargetKindMenu(HWND parent, int x, int y, WORD country, WORD troop);
// Row 0 move target, 1 landing point; −1 when dismissed; 0 without a menu once a landing point is
// set.
int showLandingTargetMenu(HWND parent, int x, int y, WORD country, WORD troop);
