// Picking a troop on the tactical map from a list of the troops there.
#pragma once

#include "platform/win/types.h"

// The troop pick of the tactical bar's troop command: its result.
int selectTacTroop(HWND window);
