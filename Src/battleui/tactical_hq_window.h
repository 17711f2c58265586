// The tactical whole-map window (slot 6, "全体マップ" and the battle's place): the 64 x 64-cell battle
// map at 4 x 4 pixels a cell with the troops' marks and the squadrons' flags, and the white frame of
// the main view, which the player drags to move that view; or, in its second mode, where on the
// world map the battle is. A toolbar (dialog 207) switches the mode and the fleet, air and army
// layers.
#pragma once

#include "platform/win/messages.h"

inline constexpr int kTacHqWidth = 256;
inline constexpr int kTacHqHeight = 274;
inline constexpr int kTacHqToolbarHeight = 18;
inline constexpr int kTacHqPicture = 256;

inline constexpr int kTacHqToolbarDialog = 207;
inline constexpr int kTacHqModeButton = 1056;
inline constexpr int kTacHqFleetSwitch = 1057;
inline constexpr int kTacHqAirSwitch = 1058;
inline constexpr int kTacHqArmySwitch = 1059;

// Mode 0 the battle map, 1 the world position.
inline constexpr WORD kTacHqOverview = 0;
inline constexpr WORD kTacHqWorld = 1;

struct TacHqSwitches {
    BYTE fleet = 1;
    BYTE air = 1;
    BYTE army = 1;
};

LRESULT tacHqWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The whole battle map's terrain, 4 x 4 pixels a cell, into the drawing DC.
void drawTacMapOverview();
// The troops' marks and, with the fleet layer on, the squadrons' flags over the overview in the
// drawing DC, as the switches let them show.
void drawTacHqMarks(const TacHqSwitches& switches);

// What the open window holds (for its tests): the mode, the switches, the view frame last drawn
// (origin and size in cells), and the toolbar.
WORD getTacHqMode();
TacHqSwitches getTacHqSwitches();
RECT getTacHqFrame();
HWND getTacHqToolbar();
