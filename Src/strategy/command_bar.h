// The command bar along the top of the main window (a toolbar of 22 pictogram buttons from bitmap
// 211, 28 pixels high) and the floating button (window slot 11) that mirrors its resume or update
// button so that it can be pressed while dialogs disable the rest of the bar.
//
// Bar modes pick which buttons are shown and enabled: 0 and 3 the tactical battle, 1 a target
// choice, 2 and 4 to 9 the strategic map's phases.
#pragma once

#include "platform/win/types.h"

inline constexpr int kCommandBarId = 211;
inline constexpr int kCommandBarHeight = 28;
inline constexpr int kCommandBarButtons = 22;
inline constexpr int kCommandBarEntries = 28; // the buttons and six separators

// Messages of the floating button: clear its pressed flag; take a command (lParam); move to its
// place for that command.
inline constexpr UINT kMsgFloatRelease = 1098;
inline constexpr UINT kMsgFloatCommand = 1099;
inline constexpr UINT kMsgFloatPlace = 1100;

// Makes the bar on the first call, then shows and enables its buttons for the mode and gives the
// floating button the last shown of 114, 153, 122 and 154.
void refreshCommandBar(int mode);
// Answers the bar's tool-tip request (WM_NOTIFY, TTN_NEEDTEXT) with the button's text.
void getCommandBarTip(HWND window, WPARAM wParam, LPARAM lParam);
// Deletes the bar's bitmap, destroys the bar and hides the floating button.
void closeCommandBar();
// Fits the bar to the main window's client width and puts the floating button back on it.
void resizeCommandBar();
// Between the update (122) and end-of-turn (154) buttons: which 1 shows 154.
void swapBarButtonsA(int which);
// Between the resume (114) and pause (153) buttons: which 1 shows 114, and the floating button
// takes the one shown, under every StrategyTurn setting.
void swapBarButtonsB(int which);
// Enables or disables the floating button only: the bar itself follows its owner.
void enableCommandBar(int flag);

// The bar window, null while there is none.
HWND getCommandBar();

LRESULT floatButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
