// The day or night choice of an attack order: a two-item popup menu.
#pragma once

#include "platform/win/types.h"

// " 昼戦" / " 夜戦" at (x, y) of the main window's client area: 0 day battle, 1 night battle, -1
// closed without a choice (the caller abandons the order).
int selectDayNightBattle(HWND owner, int x, int y);
