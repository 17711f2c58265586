// The tactical information window (slot 7, "情報"): the battle's date, clock and weather, the map
// point under the cursor with its distance from the selected unit, what the player is picking, the
// unit panel's lines and the progress bar of the running row. Each notice redraws its own field
// straight onto the window; what the fields show lives on while the window is closed.
#pragma once

#include "platform/win/messages.h"

inline constexpr int kTacInfoSlot = 7;
inline constexpr int kTacInfoWidth = 336;
inline constexpr int kTacInfoHeight = 170;

// The notices the battle sends, each named for the field it redraws. The point notice carries
// wParam force (1: redraw the point shown, the arguments unused) and lParam x | y << 16 in map
// units; x 0xFFFF is no point.
inline constexpr UINT kMsgTacInfoDate = WM_USER + 43;
inline constexpr UINT kMsgTacInfoTime = WM_USER + 44;
inline constexpr UINT kMsgTacInfoWeather = WM_USER + 45;
inline constexpr UINT kMsgTacInfoPoint = WM_USER + 46;
inline constexpr UINT kMsgTacInfoPicking = WM_USER + 47;
// The unit panel's lines changed (the painter's getTacPanelShownLine holds them).
inline constexpr UINT kMsgTacInfoPanel = WM_USER + 48;
inline constexpr UINT kMsgTacInfoProgress = WM_USER + 67;

inline constexpr WORD kTacInfoNoPoint = 0xFFFF;

// Opens the window at "TACINFOPOSX"/"TACINFOPOSY"; null when it could not be made.
HWND openTacInfo();
LRESULT tacInfoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The progress bar: n of n left, green; one unit counted off; turned red (the turn cycle stops at
// the next order wait). Each posts kMsgTacInfoProgress to the window when it is open.
void setTacInfoProgress(WORD n);
void stepTacInfoProgress();
void setTacInfoProgressRed();
struct TacInfoProgress {
    WORD total;
    WORD left;
    BYTE red;
};
TacInfoProgress getTacInfoProgress();
// The bar's width in pixels (0-320) for the counters.
int tacInfoBarWidth(const TacInfoProgress& progress);
// The map point the window shows (x kTacInfoNoPoint: none).
POINT getTacInfoPoint();
