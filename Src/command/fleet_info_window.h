// The fleet and squadron information window.
#pragma once

#include "platform/win/types.h"

// The developer's shortcut from the strategic map: the window for the player's first fleet; 1 when
// it ran.
int showFleetInfoWindow(HWND owner);
