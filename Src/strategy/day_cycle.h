// The strategic day cycle's state that the map view and the map's orders share with the strategic
// mode (game/strategic_mode.h), which drives the cycle: whether it waits for the player, timer 5,
// the window's minimising and restoring, the new game's start and the messages that open a
// window from the map.
#pragma once

#include "platform/win/messages.h"

inline constexpr UINT_PTR kDayTimerId = 5;

// Messages to the main window that open a window from the map: a base's supply dialog, a fleet's
// or a squadron's information (wParam the base or the key country << 12 | number, lParam passed on).
inline constexpr UINT kMsgMapBaseWindow = WM_USER + 64;
inline constexpr UINT kMsgMapFleetWindow = WM_USER + 65;
inline constexpr UINT kMsgMapSquadronWindow = WM_USER + 66;

// The state itself, kept by this module and reached only through these; all of it is 0 at start-up.

// 1 while the cycle waits for the player.
BYTE getStrPauseFlag();
void setStrPauseFlag(BYTE flag);
// 1 while timer 5 runs for the cycle; openStrMapView forgets it.
BYTE getDayTimerRunning();
void setDayTimerRunning();
void clearDayTimerRunning();
// 1 while the end-of-game sequence runs.
BYTE getStrEnding();
void setStrEnding(BYTE flag);
BYTE getStrRestoring();
void setStrRestoring(BYTE flag);
BYTE getStrMinimizing();
void setStrMinimizing(BYTE flag);

// Set when a new game starts from the menu and cleared when the mode starts; meanwhile a resize of
// the main window does not redraw the map.
void setStrNewGameFlag();
void resetStrNewGameFlag();
int checkStrNewGameFlag();
