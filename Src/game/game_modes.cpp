#include "game/game_modes.h"

#include <array>

#include "flow/exercise_mode.h"
#include "flow/ship_test_mode.h"
#include "game/strategic_mode.h"
#include "game/tactical_mode.h"
#include "platform/win/message_queue.h"
#include "shell/state_resets.h"
#include "shipyard/design_mode.h"
#include "strategy/main_menu.h"
#include "strategy/main_mode.h"
#include "strategy/opening_screen.h"

// Ship design mode: the design screen of the shipyard, which posts its entry's message (the map's
// design command, or an event's request) back with the type it made or -1.
LRESULT shipDesignModeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
    return designModeProc(window, message, wParam, lParam, handled);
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
