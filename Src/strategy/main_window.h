// The main window: its procedure, which offers every message to the current game mode first, the
// mode switch, the menu commands, the new-game command and the about dialog.
#pragma once

#include "platform/win/messages.h"

// 0 opening screen, 1 strategic map, 2 tactical battle, 3 ship design, 4 ship performance test,
// 5 military exercise.
extern BYTE gMainMode;

// The main window's private messages.
inline constexpr UINT kMsgSetMode = 1025;       // wParam mode, lParam its argument
inline constexpr UINT kMsgStartUp = 1026;       // posted once by start-up
inline constexpr UINT kMsgModeEnter = 1027;     // to the new mode's handler
inline constexpr UINT kMsgEndProgram = 1028;    // destroys the main window
inline constexpr UINT kMsgModeLeave = 1060;     // to the old mode's handler
inline constexpr UINT kMsgDesignRequest = 1102; // a finished ship design for the strategic mode

inline constexpr int kAboutDialogId = 102;

// The game's own title, maker and about text (cp932).
const char* gameTitle();
const char* gameMakerName();

LRESULT mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// 1060 to the current mode, then 1025 (mode, argument) posted; the CD music stops unless the new
// mode is one of the map modes or ship design.
void postModeChange(int mode, LPARAM argument);
void startNewGame(HWND window, int scenario);
INT_PTR aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
