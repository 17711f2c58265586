#include "flow/developer_commands.h"

#include "data/country_table.h"
#include "data/game_state.h"

std::uint32_t getStrMapMusicTrack() {
    if (checkUDfGlobal(92)) return 9;
    if (!checkUDfGlobal(0)) return 5;
    if (getCDdiplo(0, 1) != kRelationWar) return 6;
    return 5;
}

// The developer's menu is not written yet: nothing opens.
void runDebugMenu(HWND) {}
