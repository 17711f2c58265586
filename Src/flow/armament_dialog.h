// The armament dialog of a battle (template 161, "兵装"): the weapons a troop carries with their
// rounds left and the shells loaded, which the player changes for his own ships.
#pragma once

#include "platform/win/types.h"

// The troop's armament at (x, y) of the main window's client area; mode 1 lets the player change
// the shells. 0.
int runArmamentDialog(HWND parent, int x, int y, WORD country, WORD troop, int mode);
