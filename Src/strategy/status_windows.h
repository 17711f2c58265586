// The four status windows of each map mode: headquarters, information, results and lists.
#pragma once

#include "platform/win/messages.h"

// The notices the strategic information window (slot 3) takes: its panel renewed; the cursor cell
// (wParam 1 redraws it even unchanged, lParam x | y << 16); the cursor lines changed; the command
// bar's state changed (two notices, for the pick's text and for its distances); the pick's route
// changed; the pick ended.
inline constexpr UINT kMsgInfoPanelUpdate = WM_USER + 37;
inline constexpr UINT kMsgInfoCursorCell = WM_USER + 38;
inline constexpr UINT kMsgInfoCursorLines = WM_USER + 39;
inline constexpr UINT kMsgInfoBarState = WM_USER + 40;
inline constexpr UINT kMsgInfoPickState = WM_USER + 41;
inline constexpr UINT kMsgInfoRouteChanged = WM_USER + 42;
inline constexpr UINT kMsgInfoPickEnd = WM_USER + 68;

void toggleStrHq();
void toggleStrInfo();
void toggleStrResult();
void toggleStrList();
void openStrHq();
void openStrInfo();
void openStrResult();
void openStrList();
void toggleTacHq();
void toggleTacInfo();
void toggleTacResult();
void toggleTacList();

// Opens each of a map mode's four status windows (headquarters, information, results, lists) that
// the ini section "WINDOW" does not mark "FALSE" under "HQ", "INFO", "RESULT", "LIST". A key the
// file lacks reads as `missing`: the strategic map keeps such a window shut ("FALSE"), a battle
// opens it ("TRUE").
void openStatusWindowsFromIni(void (*const open[4])(), const char* missing);
