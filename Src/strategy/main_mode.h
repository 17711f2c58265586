// The main window's game mode and what its modes share of it: the mode byte, the private messages
// the main window and the mode handlers pass each other, the window's cursors and the mode change.
// The window's procedure and its menu commands are game/main_window.h.
#pragma once

#include "platform/win/messages.h"

// 0 opening screen, 1 strategic map, 2 tactical battle, 3 ship design, 4 ship performance test,
// 5 military exercise.
extern BYTE gMainMode;
// gMainMode's opening screen, the mode a finished test or exercise goes back to.
inline constexpr WPARAM kOpeningMode = 0;

// The main window's private messages.
inline constexpr UINT kMsgSetMode = WM_USER + 1;    // wParam mode, lParam its argument
inline constexpr UINT kMsgStartUp = WM_USER + 2;    // posted once by start-up
inline constexpr UINT kMsgModeEnter = WM_USER + 3;  // to the new mode's handler
inline constexpr UINT kMsgEndProgram = WM_USER + 4; // destroys the main window
// The strategic day's cycle: the end of the game; start timer 5; enter the next phase; a further
// step of the current phase (lParam its argument); the current phase again after a load.
inline constexpr UINT kMsgGameEnd = WM_USER + 5;
inline constexpr UINT kMsgDayTimer = WM_USER + 6;
inline constexpr UINT kMsgNextPhase = WM_USER + 7;
inline constexpr UINT kMsgPhaseStep = WM_USER + 8;
inline constexpr UINT kMsgPhaseReenter = WM_USER + 9;
// Resent to the mode that takes them: a ship design made from the map's command (lParam the
// design, or -1) for the strategic mode, one made from the ship test for the test, and the
// strategic map view to open.
inline constexpr UINT kMsgDesignDone = WM_USER + 10;
inline constexpr UINT kMsgTestDesignDone = WM_USER + 11;
inline constexpr UINT kMsgOpenMapView = WM_USER + 12;
// The end of a battle, resent to the strategic map, the ship test or the military exercise.
inline constexpr UINT kMsgBattleDone = WM_USER + 13;
inline constexpr UINT kMsgTestBattleDone = WM_USER + 14;
inline constexpr UINT kMsgExerciseBattleDone = WM_USER + 15;
inline constexpr UINT kMsgEndBattle = WM_USER + 16;     // to the tactical mode: end the battle
inline constexpr UINT kMsgModeLeave = WM_USER + 36;     // to the old mode's handler
inline constexpr UINT kMsgMapRedraw = WM_USER + 49;     // the map view (and the HQ's frame of it) redrawn
inline constexpr UINT kMsgBattleLeave = WM_USER + 54;   // to the tactical mode: before another mode
inline constexpr UINT kMsgBattleToMenu = WM_USER + 72;  // to the tactical mode: back to the main menu
inline constexpr UINT kMsgDesignRequest = WM_USER + 78; // a finished ship design for the strategic mode

// The main window's cursors, loaded when it is made: the program's cursor 216, its cursor 217 (the
// map being dragged) and the system arrow.
inline constexpr int kMainCursorMark = 0;
inline constexpr int kMainCursorDrag = 1;
inline constexpr int kMainCursorArrow = 2;
// Loads them; the main window does so when it is made.
void loadMainCursors();
// Null for another index, or before the window exists.
HCURSOR getMainCursor(int which);

// kMsgModeLeave to the current mode, then kMsgSetMode (mode, argument) posted; the CD music stops unless the
// new mode is one of the map modes or ship design.
void postModeChange(int mode, LPARAM argument);
