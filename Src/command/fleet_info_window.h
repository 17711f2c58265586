// The fleet and squadron information window.
#pragma once

#include "Class/window_object.h"
#include "platform/win/types.h"

// The window of one fleet, squadron or base's forces; the caller makes it, runs it and destroys it.
class FleetInfoWindow : public WindowObject {};

// Page 3 asks for the page shown last.
inline constexpr BYTE kFleetInfoLastPage = 3;

// Runs the window modally for the country's fleet (kind 0) or squadron (kind 1) at the page; its
// result, 1 when the caller should close too.
LONG runFleetInfoWindow(FleetInfoWindow& window, HWND owner, WORD country, WORD unit, DWORD kind, BYTE page);

// The developer's shortcut from the strategic map: the window for the player's first fleet; 1 when
// it ran.
int showFleetInfoWindow(HWND owner);
