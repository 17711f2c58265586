/*
 * Runs the order phase's production and design commands. Each builds a Shift-JIS item list, opens
 * a select menu and dispatches on the chosen item. The production menu's items are enabled by a
 * mask that depends on the country's home base. The design command checks the day's flags and
 * c-points before it switches to the design mode or runs the aircraft improvement. Music changes
 * for the dialog unless the finale flag is set, and after a deployment dialog or the aircraft
 * improvement the map's track plays again.
 */
#include "shipyard/yard_commands.h"

#include <cstdint>
#include <string>

#include "command/status_notices.h"
#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "platform/sys/cp932.h"
#include "shell/cd_music.h"
#include "shell/drawing.h"
#include "shell/notices.h"
#include "shell/popup_menus.h"
#include "shell/settings.h"
#include "shell/window_registry.h"
#include "shipyard/aircraft_improvement.h"
#include "shipyard/deployment_dialogs.h"
#include "strategy/command_bar.h"
#include "strategy/country_select.h"
#include "strategy/main_menu.h"
#include "strategy/main_mode.h"
#include "strategy/strategic_map_view.h"

namespace {

// The design command's menu, its notices and the rules of the day.
// The design menu opens just below the command bar, clear of its buttons and the floating one.
constexpr std::int16_t kDesignMenuX = 360;
constexpr std::int16_t kDesignMenuY = kCommandBarHeight;
constexpr int kDesignMusicTrack = 7;

// Shows one dialog-coloured notice with the Shift-JIS form of text; the design command uses it for
// its refusals.
void showCommandNotice(HWND window, const char* text) {
    NoticeDesc notice{-1, -1, 0, sj(text), kDialogText, kDialogPanel, 1};
    showNotice(window, &notice);
}

} // namespace

int openProductionMenu(HWND window, int country) {
    // The top three bits enable the items in menu order: the highest bit is ships, the next
    // aircraft, the next divisions. Divisions are always enabled.
    std::uint32_t mask = 0x20000000; // divisions
    const BYTE home = getCDnoBase(static_cast<WORD>(country));
    // A home base held by another country leaves only divisions enabled. Ships need a usable port,
    // and aircraft need a port or an airport.
    if (getBDnoCountry(home) == country) {
        const bool port = checkEnablePort(home) != 0;
        if (port) mask |= 0x80000000;
        if (port || checkEnableAirport(home) > 0) mask |= 0x40000000;
    }
    // Each item is followed by its own NUL, so the menu reads the three strings back to back from
    // one buffer; appending '\0' as a char keeps the zeros inside the std::string.
    std::string items;
    for (const char* item : {" 艦船", "航空機", " 師団"}) {
        items += sj(item);
        items += '\0';
    }
    SelectMenuDesc menu{};
    menu.x = 360;
    menu.y = 16;
    menu.count = 3;
    menu.itemWidth = 6;
    menu.items = items.c_str();
    menu.mask = mask;
    const int chosen = selectMenu(window, &menu, nullptr);
    // A cancelled menu gives a negative choice, so no music changes and no dialog opens.
    if (chosen < 0) return 0;
    // The dialog music starts before the dialog unless the finale flag is set; runDeployCommand
    // brings back the map's track afterwards.
    if (checkUDfGlobal(ProgressFlag::Finale) == 0) playCDTrack(7, 0);
    switch (chosen) {
    case 0:
        openShipDeployDialog(window, country);
        break;
    case 1:
        openAirDeployDialog(window, country);
        break;
    default:
        openDivisionDeployDialog(window, country);
        break;
    }
    return 1;
}

void runDeployCommand(HWND window) {
    int country = 0;
    // Without the override key, country stays 0. With it, a cancelled pick or a country outside
    // the major powers ends the command.
    if (checkOverrideKey() == 1) {
        if (selectCountry(window, 224, 32, &country) != 1) return;
        if (country < 0 || country >= kMajorPowerCount) return;
    }
    // The map music returns only when a dialog ran, so a cancelled menu leaves the music as it
    // was.
    if (openProductionMenu(window, country) == 1 && checkUDfGlobal(ProgressFlag::Finale) == 0)
        playCDTrack(static_cast<int>(getStrMapMusicTrack()), 0);
}
void runDesignCommand(HWND window) {
    std::string items;
    for (const char* item : {" 艦船設計", "航空機改良"}) {
        items += sj(item);
        items += '\0';
    }
    SelectMenuDesc menu{};
    menu.x = kDesignMenuX;
    menu.y = kDesignMenuY;
    menu.count = 2;
    menu.itemWidth = 10;
    menu.items = items.c_str();
    const int chosen = selectMenu(window, &menu, nullptr);
    // Ship design is refused when today's design flag is set or country 0 holds fewer than
    // kDesignCost c-points; for example, 49 points shows the second notice.
    if (chosen == 0) {
        if (checkUDfGlobal(ProgressFlag::ShipDesigned) != 0) {
            showCommandNotice(window, "１日に１度しか行えません");
        } else if (getCDcPoint(0) < kDesignCost) {
            showCommandNotice(window, "艦船設計には国力Ｐが５０必要です");
        } else {
            if (checkUDfGlobal(ProgressFlag::Finale) == 0) playCDTrack(kDesignMusicTrack, 0);
            // The points are paid and the day's design marked only when a design comes back.
            enableStrategicMenu(1);
            // The mode change is posted, so this command returns before the design mode starts.
            postModeChange(3, kMsgDesignDone);
        }
    } else if (chosen == 1) {
        if (checkUDfGlobal(ProgressFlag::AircraftImprovedToday) != 0) {
            showCommandNotice(window, "１日に１度しか行えません");
            return;
        }
        if (checkUDfGlobal(ProgressFlag::Finale) == 0) playCDTrack(kDesignMusicTrack, 0);
        // Only a finished improvement (1) refreshes country 0's list and uses up the day's
        // improvement; a cancelled one can be tried again the same day.
        if (openImproveAircraft(window) == 1) {
            notifyStrListCountry(0);
            setUDfGlobal(ProgressFlag::AircraftImprovedToday);
        }
        if (checkUDfGlobal(ProgressFlag::Finale) == 0)
            playCDTrack(static_cast<int>(getStrMapMusicTrack()), 0);
        // Whatever the result, the strategic map view is opened and reset after the dialog.
        openStrMapView();
        resetStrMapView();
    }
}
