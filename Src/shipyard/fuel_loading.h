// The fuel loading window: fuel taken aboard one fleet or squadron from a base's stock.
#pragma once

#include "Class/window_object.h"
#include "platform/win/types.h"

// The caller makes the window, runs it and destroys it.
class FuelLoadWindow : public WindowObject {};

// Runs the window modally for the fleet or squadron (key country << 12 | number, with 0x100 for a
// squadron) at the base; its result.
LONG runFuelLoadWindow(FuelLoadWindow& window, HWND owner, WORD key, WORD base, int, int);
