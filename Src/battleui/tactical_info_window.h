// The tactical information window (slot 7): the battle's date, clock and weather, the unit panel's
// lines and the progress bar of the running row. Only what other modules use is here yet.
#pragma once

#include "platform/win/messages.h"

// The six panel notices the battle sends (what each shows is the window's own), the panel rebuilt,
// and the progress bar changed.
inline constexpr UINT kMsgTacInfo1067 = WM_USER + 43;
inline constexpr UINT kMsgTacInfo1068 = WM_USER + 44;
inline constexpr UINT kMsgTacInfo1069 = WM_USER + 45;
inline constexpr UINT kMsgTacInfo1070 = WM_USER + 46;
inline constexpr UINT kMsgTacInfoRebuild = WM_USER + 47;
// The unit panel's lines changed (the painter's getTacPanelShownLine holds them).
inline constexpr UINT kMsgTacInfoPanel = WM_USER + 48;
inline constexpr UINT kMsgTacInfoProgress = WM_USER + 67;

// The window itself is not written yet: no window (null).
HWND openTacInfo();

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
