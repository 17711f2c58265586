// The tactical side windows: the whole map (slot 6), the information window (slot 7), the result
// window (slot 8) and the list window (slot 9), the messages the battle sends them, and the
// information window's progress bar of the running row.
#pragma once

#include "platform/win/messages.h"

// To the information window: the six panel notices the battle sends (what each shows is the
// window's own), the panel rebuilt, and the progress bar changed.
inline constexpr UINT kMsgTacInfo1067 = WM_USER + 43;
inline constexpr UINT kMsgTacInfo1068 = WM_USER + 44;
inline constexpr UINT kMsgTacInfo1069 = WM_USER + 45;
inline constexpr UINT kMsgTacInfo1070 = WM_USER + 46;
inline constexpr UINT kMsgTacInfoRebuild = WM_USER + 47;
inline constexpr UINT kMsgTacInfoProgress = WM_USER + 67;
// To the whole-map window: frame the battle anew.
inline constexpr UINT kMsgTacHqRefresh = WM_USER + 56;

void openTacHq();
void openTacInfo();
void openTacResult();
void openTacList();

// Refreshes the page the list window shows (fleets, air units or troops).
void notifyTacListAll();

// The progress bar: n of n left, green; one unit counted off; turned red. Each posts
// kMsgTacInfoProgress to the information window when it is open.
void setTacInfoProgress(WORD n);
void stepTacInfoProgress();
void setTacInfoProgressRed();
struct TacInfoProgress {
    WORD total;
    WORD left;
    BYTE red;
};
TacInfoProgress getTacInfoProgress();
