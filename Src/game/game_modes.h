// The handlers of the game modes that the main window offers every message to first. Each takes
// (window, message, wParam, lParam, out handled) and sets handled to 1 when it took the message.
#pragma once

#include "platform/win/types.h"

using GameModeHandler = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled);

inline constexpr int kGameModeCount = 6;

// Mode 0 is the opening screen (openingModeProc), mode 1 the strategic map (runStrMapPhase), mode 2
// the tactical battle (handleMainWindowMessage, in game/tactical_mode), mode 3 the ship design
// (shipDesignModeProc, the shipyard's design screen: it posts its entry's message, kMsgDesignDone
// or kMsgDesignRequest, back with the type made or -1), mode 4 the ship performance test
// (shipTestHandler, flow/ship_test_mode), mode 5 the military exercise (exerciseWindowHook,
// flow/exercise_mode).
LRESULT shipDesignModeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled);

// The handler of a mode, or null for a byte outside 0 to 5.
GameModeHandler gameModeHandler(BYTE mode);

// Lets a test watch the messages one mode's handler is given; null puts the real one back.
void setGameModeHandlerForTest(BYTE mode, GameModeHandler handler);
