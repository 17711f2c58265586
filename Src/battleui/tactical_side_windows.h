// The tactical side windows other than the information window: the whole map (slot 6), the result
// window (slot 8) and the list window (slot 9).
#pragma once

#include "platform/win/messages.h"

// To the whole-map window: frame the battle anew.
inline constexpr UINT kMsgTacHqRefresh = WM_USER + 56;

// Each opens its window at the position keys of section "WINDOW" (the main window's top-left when
// missing); null when it could not be made. The list window (tactical_list_window.cpp) sizes itself
// to its page as it is made.
HWND openTacHq();
HWND openTacResult();
HWND openTacList();

// The toggles of the window menu: close the window when it is open, else open it.
void toggleTacHq();
void toggleTacInfo();
void toggleTacResult();
void toggleTacList();

// Refreshes the page the list window shows (fleets, air units or divisions), when it is open.
void notifyTacListAll();
