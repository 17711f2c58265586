// Ship designs asked for by the strategic mode and answered from the ship design mode.
#pragma once

#include "platform/win/types.h"

void completeDesignRequest();
// An ally's request for a ship design, offered by an event script: 0 when the player took one up
// (the game then goes into the ship design mode), else 1.
int startDesignRequestEvent(HWND window);
