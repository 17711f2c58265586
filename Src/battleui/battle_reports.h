// The battle result reports shown on the strategic map after a battle.
#pragma once

#include "platform/win/types.h"

// The result report of one side, over the window given.
void showBattleResultReport(HWND window);
