#include "tactics/battle_clock.h"

#include "battleui/tactical_info_window.h"
#include "data/runtime_state.h"

// The clock's milestones and the end test are not built yet: until they are, a battle goes on
// until the player leaves it from the menu.
int checkBattleEnd() {
    return 0;
}

// The per-turn damage update is not built yet: fires, flooding and engine damage stay as they are.
void updateTacTroopsPerTurn() {}

void requestTacBreak() {
    setUserBreak(1);
    setTacInfoProgressRed();
}
