// The strategic HQ window (window slot 2, "全体マップ"): the whole map in one of three sizes with its
// layers, the frame of the main window's view (a press or drag there moves the view), a toolbar
// (dialog 169) with the size button, the layer switches and the base filter (dialogs 196 "表示基地"
// and 197 "範囲指定"), and in the large size an info line describing the mark under the mouse.
#pragma once

#include <array>

#include "command/strategic_hq_map.h"
#include "platform/win/messages.h"

// Posted by notifyStrHq: what the layers show has changed.
inline constexpr UINT kMsgStrHqRedraw = WM_USER + 71;

// Dialogs and toolbar controls.
inline constexpr int kHqToolbarDialog = 169;
inline constexpr int kHqBaseFilterDialog = 196;
inline constexpr int kHqRangeDialog = 197;
inline constexpr int kHqSizeButton = 1018;
inline constexpr int kHqFleetSwitch = 1019;
inline constexpr int kHqAirSwitch = 1020;
inline constexpr int kHqArmySwitch = 1021;
inline constexpr int kHqSupplySwitch = 1022;
inline constexpr int kHqBaseSwitch = 1023;
inline constexpr int kHqFilterButton = 1024;
inline constexpr int kHqFirstRangeBox = 1027;

LRESULT strHqWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The size the ini file asks for ("StrHqWindowSize": "大" 0, "中" 1, anything else 2).
int readStrHqSize();

// What the open window holds (for its tests); the defaults while it is closed.
HqLayerSwitches getStrHqSwitches();
const char* getStrHqInfoText();
// The view position whose frame is on screen, and the frames drawn.
POINT getStrHqDrawnView();
std::array<RECT, 2> getStrHqFrames();
HWND getStrHqToolbar();
// Reads the hit grid (map-area pixels); empty while the window is closed.
HqHit readStrHqGrid(int x, int y);
