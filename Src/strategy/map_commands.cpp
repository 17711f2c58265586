#include "strategy/map_commands.h"

#include "Class/window_handles.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "flow/developer_commands.h"
#include "nations/country_select.h"
#include "platform/win/message_queue.h"
#include "shell/cd_music.h"
#include "shell/settings.h"
#include "shell/window_registry.h"
#include "strategy/command_bar.h"
#include "strategy/status_windows.h"
#include "strategy/strategic_mode.h"
#include "strategy/unit_notices.h"

namespace {
int commandBarState() {
    const BYTE step = getUDdayStep();
    if (getStrPauseFlag() == 0) {
        const bool everyPhase = getStrategyTurn() == 0;
        if (step == 0) return everyPhase ? 8 : 6;
        return everyPhase ? 9 : 7;
    }
    const BYTE viewMode = getViewMode();
    if (viewMode == 0) return step == 0 ? 2 : 4;
    return viewMode == 8 ? 5 : 1;
}
} // namespace

void setStrCommandBarState() {
    refreshCommandBar(commandBarState());
    if (HWND info = getWindowHandle(3)) {
        SendMessageA(info, kMsgInfoPickState, 0, 0);
        SendMessageA(info, kMsgInfoPanelUpdate, 0, 0);
        SendMessageA(info, kMsgInfoBarState, 0, 0);
    }
}

void runDeployCommand(HWND window) {
    int country = 0;
    if (checkOverrideKey() == 1) {
        if (selectCountry(window, 224, 32, &country) != 1) return;
        if (country < 0 || country >= kMajorPowerCount) return;
    }
    if (openProductionMenu(window, country) == 1 && checkUDfGlobal(92) == 0)
        playCDTrack(static_cast<int>(getStrMapMusicTrack()), 0);
}
