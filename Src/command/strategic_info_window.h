// The strategic information window (window slot 3, "情報"): six sunken panes beside the map with the
// game date, the phase of the day, the map cell under the pointer, what the player is picking, the
// pick's route length and its distance to the pointer, and three lines of running text.
//
// The text it shows is its own copy of the cursor lines (map_commands.h), taken when it is told
// they changed: six lines of 48 bytes and a status line of 32, each whole; the pending lines are emptied
// by the copy. The copy lives on while the window is closed.
#pragma once

#include "platform/win/messages.h"

inline constexpr int kStrInfoWidth = 336;
inline constexpr int kStrInfoHeight = 112;

LRESULT strInfoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Every pane onto the drawing DC.
void drawStrInfoPanes();

// The shown copy: a line (0-6; the status line is 6) and its colour.
const char* getStrInfoShownLine(int line);
DWORD getStrInfoShownColor();
