// The battle-start notice, delegated battles and the sinking reports of a battle.
#pragma once

#include "platform/win/types.h"

// The report of the ships sunk in the battle that just ended.
void reportSinkings(HWND window);
