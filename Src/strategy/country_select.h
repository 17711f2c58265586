// Picking a country from the scenario's country list (a popup of rows with the names), for the
// developer's commands and the building repair.
#pragma once

#include "platform/win/types.h"

// 1 with the country in *country when one was picked at (x, y) of the main client area, 0 when
// the player cancelled.
int selectCountry(HWND parent, int x, int y, int* country);
