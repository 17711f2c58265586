#include "strategy/game_modes.h"

#include <array>

#include "shell/opening_screen.h"
#include "strategy/main_menu.h"
#include "strategy/main_window.h"
#include "strategy/strategic_mode.h"

// Tactical battle mode: not written yet.
LRESULT handleMainWindowMessage(HWND, UINT, WPARAM, LPARAM, int* handled) {
    *handled = 0;
    return 0;
}

// Ship design mode: not written yet.
LRESULT shipDesignModeProc(HWND, UINT, WPARAM, LPARAM, int* handled) {
    *handled = 0;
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
} // namespace

GameModeHandler gameModeHandler(BYTE mode) {
    return mode < kGameModeCount ? gHandlers[mode] : nullptr;
}

void setGameModeHandlerForTest(BYTE mode, GameModeHandler handler) {
    if (mode < kGameModeCount) gHandlers[mode] = handler ? handler : kRealHandlers[mode];
}
