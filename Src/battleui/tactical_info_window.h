// The tactical information window (slot 7, "情報"): the battle's date, clock and weather, the map
// point under the cursor with its distance from the selected unit, what the player is picking, the
// unit panel's lines and the progress bar of the running row. Each notice (tactics/battle_panels.h)
// redraws its own field straight onto the window; what the fields show lives on while the window is
// closed.
#pragma once

#include "platform/win/messages.h"
#include "tactics/battle_panels.h"

inline constexpr int kTacInfoWidth = 336;
inline constexpr int kTacInfoHeight = 170;

// Opens the window at "TACINFOPOSX"/"TACINFOPOSY"; null when it could not be made.
HWND openTacInfo();
LRESULT tacInfoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The bar's width in pixels (0-320) for the counters.
int tacInfoBarWidth(const TacInfoProgress& progress);
// The map point the window shows (x kTacInfoNoPoint: none).
POINT getTacInfoPoint();
