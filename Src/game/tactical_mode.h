// The tactical mode of the main window (game mode 2): entering and leaving the battle screen, the
// battle's turn as the ten rows of TacPhaseTable, the player's order input, and the mouse, scroll,
// size and command messages of the tactical view. handleMainWindowMessage is its handler, one of the
// main window's modes (game/game_modes.h).
//
// One pass through rows 1 to 9 is one minute of battle time. The rows are driven by messages to the
// main window: kMsgTacNextRow moves to the row's next and calls its handler with (0, lParam),
// kMsgTacStep calls the current row again with (1, lParam) and kMsgTacResume with (1, 1). Timer 5
// paces the rows that end by starting it; the rows of TacPhaseHoldTable (3, 4 and 8) drive
// themselves one troop a message and the timer never moves them on.
#pragma once

#include "game/strategic_mode.h"
#include "platform/win/messages.h"
#include "tactics/battle_panels.h"

inline constexpr UINT kMsgTacNextRow = WM_USER + 17;
inline constexpr UINT kMsgTacStep = WM_USER + 18;
inline constexpr UINT kMsgTacResume = WM_USER + 19;

inline constexpr UINT_PTR kTacPhaseTimerId = 5;
inline constexpr int kTacPhaseRows = 10;

// Rows: 0 none, 1 order wait, 2 fleets, 3 aircraft (six passes), 4 the other troops, 5 the
// per-turn update, 6 order wait, 7 attack set-up, 8 attacks, 9 turn end.
extern const PhaseStep TacPhaseTable[kTacPhaseRows];
extern const DWORD TacPhaseHoldTable[kTacPhaseRows];

extern BYTE gTacPhase;
// The troop of the air passes; gTacSubStep counts the passes there and is the troop of rows 4 and 8.
extern WORD gTacCursor;
extern WORD gTacSubStep;
// Set when timer 5 could not be started and the row was moved on by a message in its place.
extern BYTE gTacTimerFlag;

// Timer 5's interval for the game speed setting: 10, 50 or 100 ms.
UINT tacPhaseInterval();
// Starts timer 5; when that fails, a row that does not hold is moved on at once.
void startPhaseTimer();

// resume 1 for a battle loaded from a save.
void enterTacticalMode(LPARAM resume);
// kind 1 applies the battle's result; any kind but 0 leaves the battle for good (the game is no
// longer in a battle when saved).
void endTacticalBattle(LPARAM kind);
// Destroys the side windows (slots 6 to 9) that exist.
void closeTacSidePanels();

// The rows' handlers.
int runTacOrderWait(DWORD step, DWORD argument);
int runTacFleetMovePhase(DWORD step, DWORD argument);
int runTacAirMovePhase(DWORD step, DWORD argument);
int runTacSurfaceMovePhase(DWORD step, DWORD argument);
int runTacTurnUpdatePhase(DWORD step, DWORD argument);
int beginTacAttackPhase(DWORD step, DWORD argument);
int runTacAttackPhase(DWORD step, DWORD argument);
int runTacTurnEndPhase(DWORD step, DWORD argument);

// The window handling's state as a fresh process has it (the battle's own goes with each game).
void resetTacticalModeState();

// A charge counter's count-down of one turn: 1 to 60 run out, 255 becomes 240, others lose 60.
BYTE countDownCharge(BYTE count);

// The mode's handler: sets handled to 1 when it took the message.
LRESULT handleMainWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled);
