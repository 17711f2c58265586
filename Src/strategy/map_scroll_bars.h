// The scroll bars beside the map view: a vertical bar down the right edge below the command bar, a
// horizontal bar along the bottom and the 16 × 16 corner box (dialog 235) between them, all child
// windows of the main window. Their ranges and positions are in map cells.
#pragma once

#include "platform/win/types.h"

inline constexpr int kCornerBoxDialog = 235;

// Destroys any old bars and makes the three windows for the main client area, shown.
void createMapScrollBars();
void destroyMapScrollBars();

// The strategic map: 0 .. 799 across, 0 .. 400 − view height down; the position is the view's
// top-left cell.
void setStrategicScrollRange();
void setStrategicScrollPos();
// The tactical map: 0 .. 64 − view size on both bars for the current size; the position is the
// view origin.
void setTacticalScrollRange();
void setTacticalScrollPos();

// The bars, null while there are none.
HWND getMapHScrollBar();
HWND getMapVScrollBar();
HWND getMapCornerBox();
