// What the battle tells the screen round its view, whose windows lie above it (battleui): the notices
// the tactical information window (slot 7) takes, the progress bar of the running row, the command
// bar and the information window brought up to date with the view mode, the view repainted, and
// whether the player's order input is open.
#pragma once

#include "platform/win/messages.h"

// Repaint the tactical view into the back buffer and onto the main window.
inline constexpr UINT kMsgTacRepaint = WM_USER + 55;

// The battle view: pixels of a cell at the large scale, and the client area round the view (the
// vertical scroll bar beside it, the command bar and the horizontal scroll bar above and below).
inline constexpr int kTacCellPixels = 32;
inline constexpr int kViewExtraWidth = 16;
inline constexpr int kViewExtraHeight = 44;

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

// 1 while the player's order input is open.
extern BYTE gTacInputOpen;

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

// Brings the command bar and the tactical information window up to date with the view mode.
void refreshTacPanels();
// refreshTacPanels, then the whole view repainted.
void redrawTacMap();
// The information window's notices (when it is open); 1070 carries a | b << 16 as its lParam.
void sendTacInfo1067();
void sendTacInfo1068();
void sendTacInfo1069();
void sendTacInfo1070(WPARAM wParam, WORD a, WORD b);
