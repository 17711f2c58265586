/*
 * Acts on the fleets and squadrons at the supply dialog's base. selectFleetForFuelLoad opens the
 * unit selection list, then acts on the button that closed it: leaving port, fuel loading, the
 * repair-or-refit menu, direct repair or refit, or organising. Every popup and notification goes
 * through gCalls, a table of function pointers that starts as the game's own. Each action that
 * changes units ends by refreshing the supply dialog, the map view and the list window's base and
 * fleet pages.
 */
#include "shipyard/base_fleet_choice.h"

#include <algorithm>
#include <array>
#include <string>

#include "Class/window_handles.h"
#include "command/fleet_organize_dialog.h"
#include "command/status_notices.h"
#include "command/unit_selection_dialog.h"
#include "data/list_filters.h"
#include "data/troop_records.h"
#include "data/unit_lists.h"
#include "platform/sys/cp932.h"
#include "platform/win/window.h"
#include "shell/popup_menus.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "shipyard/base_supply_dialog.h"
#include "shipyard/fuel_loading.h"
#include "shipyard/unit_repair.h"
#include "strategy/strategic_map_view.h"
#include "strategy/unit_moves.h"

namespace {

// What the list window's pages are told after units at a base changed: every base of the player,
// and every fleet and squadron number.
constexpr WORD kFleetNumbers = 16;
constexpr WORD kSquadronNumbers = 96;

// ---- the game's popups and windows ----

int realRepairOrRefit(HWND window, int x, int y) {
    // A two-line popup at the point. Under the BaseFleetCalls contract the answer is 0 for repair,
    // 1 for refit and -1 when the popup is closed.
    return selectTextMenu(window, x, y, {" 修理", " 改装"}, 6);
}

void realLoadFuel(HWND window, WORD key, WORD base) {
    FuelLoadWindow fuel;
    runFuelLoadWindow(fuel, window, key, base, 0, 0);
}

constexpr BaseFleetCalls kRealCalls{
    .selectFleetsAtBase = selectFleetsAtBase,
    .repairOrRefit = realRepairOrRefit,
    .loadFuel = realLoadFuel,
    .repairFleet = selectFleetRepair,
    .repairSquadron = enterCorpsRepair,
    .organize = runFleetOrganizeDialog,
    .refreshSupply = refreshSupplyDialog,
    .notifyListBase = notifyStrListBase,
    .notifyListFleet = notifyStrListFleet,
    .resetMapView = resetStrMapView,
};
// The live table every call goes through. setBaseFleetCallsForTest replaces it, and the values
// reset puts kRealCalls back, so a test's table does not outlive the reset.
BaseFleetCalls gCalls = kRealCalls;
const StateReset kStateReset(ResetStage::Values, [] { gCalls = kRealCalls; });

// The chosen keys, no more than were given.
std::span<const WORD> chosen(int count, std::span<const WORD> keys) {
    // Negative counts become 0 and counts past the keys are cut. A count of -2 gives no keys; a
    // count of 5 with 3 keys gives all 3.
    return keys.first(std::min(keys.size(), static_cast<std::size_t>(std::max(count, 0))));
}

// The list window's base and fleet pages, after units at the base changed.
void tellListWindow() {
    gCalls.notifyListBase(0, kAnyBase);
    gCalls.notifyListFleet(0, kFleetNumbers, kSquadronNumbers);
}

// Repair (mode 0) or refit (1) of each chosen fleet or squadron at the supply dialog's base.
void repairChosen(HWND dialog, int mode, std::span<const WORD> keys) {
    const WORD base = getSupplyDialogBase();
    for (WORD key : keys) {
        // kNoFormationKey is the list's line for no existing formation, which has nothing to
        // repair.
        if (key == kNoFormationKey) continue;
        // The low byte is the fleet or squadron number; unitKeyCountry takes the country from the
        // key's top bits.
        const WORD number = static_cast<WORD>(key & 0xFF);
        if ((key & kSquadronKeyMark) != 0)
            gCalls.repairSquadron(dialog, unitKeyCountry(key), number, base, mode);
        else
            gCalls.repairFleet(dialog, unitKeyCountry(key), number, base, mode);
    }
    gCalls.resetMapView();
    gCalls.refreshSupply(dialog, 0);
    tellListWindow();
}

} // namespace

WORD selectFleetForFuelLoad(HWND dialog) {
    const WORD base = getSupplyDialogBase();
    const POINT at = quarterInside(dialog);
    const std::string title = sj("艦隊戦隊選択");
    std::array<WORD, kFleetsAtBaseCapacity> buffer{};
    // Starts as cancel, so a list that sets no button falls to the default branch and changes
    // nothing.
    int button = kUnitSelectCancel;
    const int n = gCalls.selectFleetsAtBase(dialog, title.c_str(), at.x, at.y, base, buffer.data(), &button);
    // n may be negative or larger than the buffer, so chosen clamps it before any branch reads
    // keys.
    const std::span<const WORD> keys = chosen(n, buffer);
    switch (button) {
    case kUnitSelectLeavePort:
        leaveFleetsFromPort(dialog, static_cast<int>(keys.size()), keys);
        return kNoChosenKey;
    case kUnitSelectSupply:
        for (WORD key : keys)
            if (key != kNoFormationKey) gCalls.loadFuel(dialog, key, base);
        gCalls.refreshSupply(dialog, 0);
        return kNoChosenKey;
    case kUnitSelectRepairMenu:
        selectRepairOrRefit(dialog, static_cast<int>(keys.size()), keys);
        return kNoChosenKey;
    case kUnitSelectRepair:
    case kUnitSelectRefit:
        // These buttons skip the popup menu and go straight to the mode they name.
        repairChosen(dialog, button == kUnitSelectRepair ? kRepairMode : kRefitMode, keys);
        return kNoChosenKey;
    case kUnitSelectOrganize:
        // The dialog itself refuses 編成 with more than one chosen.
        if (keys.size() != 1) return kNoChosenKey;
        // An existing formation is handed back, and runShips then opens its info window. Only the
        // no-formation line opens the organize dialog here, at this base.
        if (keys[0] != kNoFormationKey) return keys[0];
        gCalls.organize(dialog, 0, kFleetNumbers, base);
        tellListWindow();
        return kNoChosenKey;
    default:
        return kNoChosenKey;
    }
}

void leaveFleetsFromPort(HWND dialog, int count, std::span<const WORD> keys) {
    const std::span<const WORD> picked = chosen(count, keys);
    // A count of 0 or less returns before anything is refreshed.
    if (picked.empty()) return;
    for (WORD key : picked) {
        if (key == kNoFormationKey) continue;
        const WORD number = static_cast<WORD>(key & 0xFF);
        if ((key & kSquadronKeyMark) != 0)
            stopCpDmove(unitKeyCountry(key), number);
        else
            stopFDmove(unitKeyCountry(key), number);
    }
    gCalls.refreshSupply(dialog, 0);
    gCalls.resetMapView();
    tellListWindow();
}

void selectRepairOrRefit(HWND dialog, int count, std::span<const WORD> keys) {
    const std::span<const WORD> picked = chosen(count, keys);
    if (picked.empty()) return;
    const POINT at = quarterInside(dialog);
    const int mode = gCalls.repairOrRefit(mainWindow(), at.x, at.y);
    // Any other answer, such as -1 when the menu is closed, leaves the units as they were.
    if (mode != kRepairMode && mode != kRefitMode) return;
    repairChosen(dialog, mode, picked);
}

void setBaseFleetCallsForTest(const BaseFleetCalls* calls) {
    // Null puts the game's calls back. Otherwise the table is copied, so the caller's struct need
    // not outlive the call.
    gCalls = calls != nullptr ? *calls : kRealCalls;
}
