#include "strategy/game_modes.h"

#include <array>

#include "platform/win/message_queue.h"
#include "shell/state_resets.h"
#include "strategy/main_menu.h"
#include "strategy/main_window.h"
#include "strategy/opening_screen.h"
#include "strategy/strategic_mode.h"

// Ship design mode: its screens are not written yet, so it answers its entry at once with "no
// design made" (-1) through the message it was entered for (the map's design command, or an
// event's request), and the main window turns back to the strategic map.
LRESULT shipDesignModeProc(HWND window, UINT message, WPARAM, LPARAM lParam, int* handled) {
    *handled = 0;
    if (message != kMsgModeEnter) return 0;
    if (lParam == kMsgDesignDone || lParam == kMsgDesignRequest) {
        PostMessageA(window, static_cast<UINT>(lParam), 0, -1);
        *handled = 1;
    }
    return 0;
}

// Ship performance test: not written yet.
LRESULT shipTestHandler(HWND, UINT, WPARAM, LPARAM, int* handled) {
    *handled = 0;
    return 0;
}

// Military exercise: not written yet.
LRESULT exerciseWindowHook(HWND, UINT, WPARAM, LPARAM, int* handled) {
    *handled = 0;
    return 0;
}

namespace {
constexpr std::array<GameModeHandler, kGameModeCount> kRealHandlers = {
    openingModeProc,    runStrMapPhase,  handleMainWindowMessage,
    shipDesignModeProc, shipTestHandler, exerciseWindowHook,
};
std::array<GameModeHandler, kGameModeCount> gHandlers = kRealHandlers;
const StateReset kStateReset(ResetStage::Values, [] { gHandlers = kRealHandlers; });
} // namespace

GameModeHandler gameModeHandler(BYTE mode) {
    return mode < kGameModeCount ? gHandlers[mode] : nullptr;
}

void setGameModeHandlerForTest(BYTE mode, GameModeHandler handler) {
    if (mode < kGameModeCount) gHandlers[mode] = handler ? handler : kRealHandlers[mode];
}
