/*
 * Turns the choices in the air squadron list dialogs into selections, target picks and orders, and
 * counts the aircraft aboard a fleet's or squadron's ships. The scouting and corps handlers cut
 * the chosen keys to the count and clear any earlier multiple selection. They then select a lead
 * unit with kAirUnitBit set, start the pick, reset the map view through gCalls and end the dialog.
 * gCalls holds the yes/no question and the map view reset so a test can replace them, and a state
 * reset puts them back.
 */
#include "strategy/selection_handlers.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "data/corps_table.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_movement.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/notices.h"
#include "shell/popup_menus.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "strategy/strategic_map_view.h"
#include "strategy/target_picking.h"
#include "strategy/troop_action_popup.h"
#include "strategy/unit_moves.h"

namespace {

constexpr WORD kAirUnitBit = 0x4000;
constexpr WORD kNoTroop = 2040;

// ---- the game's popups and windows ----

int realYesNo(HWND window, const char* question) {
    YesNoDesc ask{-1, -1, 0, question, kPaletteWhite, kDialogPanel};
    return confirmYesNo(window, &ask);
}

// kRealCalls is what gCalls returns to, both on a state reset and when setSelectionCallsForTest
// gets null.
constexpr SelectionCalls kRealCalls{.yesNo = realYesNo, .resetMapView = resetStrMapView};
SelectionCalls gCalls = kRealCalls;
const StateReset kStateReset(ResetStage::Values, [] { gCalls = kRealCalls; });

WORD keyCountry(WORD key) {
    return static_cast<WORD>(key >> 12);
}
WORD keyIndex(WORD key) {
    return static_cast<WORD>(key & 0xFFF);
}

// The chosen keys, no more than were given.
std::span<const WORD> chosen(int count, std::span<const WORD> keys) {
    // Example: a count of 3 with 2 keys gives 2 keys, and a negative count gives none.
    return keys.first(std::min(keys.size(), static_cast<std::size_t>(std::max(count, 0))));
}

void clearMultiSelect() {
    setMultiSelect(0);
    clearUnitRefList();
}

} // namespace

// ---- the air squadron lists ----

void applyAirScoutSelection(HWND dialog, int count, std::span<const WORD> keys, int listedCount,
                            std::span<const WORD> listed) {
    const std::span<const WORD> picked = chosen(count, keys);
    if (picked.empty()) return;
    clearMultiSelect();
    const std::span<const WORD> scouts = chosen(listedCount, listed);
    ActionTargetList targets;
    buildActionTargetList(scouts.data(), &targets, static_cast<int>(scouts.size()));
    // The marks are cleared first, so only the listed units' current directions show.
    clearActionTargetMarks();
    for (int i = 0; i < static_cast<int>(scouts.size()); ++i) {
        const BYTE direction = getActionTargetOfList(i, &targets);
        if (direction < 8) setActionTargetMark(direction);
    }
    // With one chosen unit no reference list is built; with several, each is added, so the order
    // reaches all of them when the direction is clicked.
    if (picked.size() > 1) {
        for (WORD key : picked)
            addUnitRef(keyCountry(key), keyIndex(key));
        setMultiSelect(1);
    }
    setSelectedUnit(keyCountry(picked[0]), keyIndex(picked[0]) | kAirUnitBit);
    startAirScoutPick();
    gCalls.resetMapView();
    EndDialog(dialog, 0);
    freeActionTargetList(&targets);
}

void confirmDirectCover(HWND, int count, std::span<const WORD> keys) {
    const std::span<const WORD> picked = chosen(count, keys);
    if (picked.empty()) return;
    // The question is asked once for all chosen units, and any answer other than 1 sets cover
    // without continuing it.
    const bool goOn = gCalls.yesNo(mainWindow(), sj("直接援護を継続させますか")) == 1;
    for (WORD key : picked) {
        setTDactionCover(keyCountry(key), keyIndex(key));
        if (goOn) setTDstrActionContinue(keyCountry(key), keyIndex(key));
    }
}

void applyAirCorpsSelection(HWND dialog, int count, std::span<const WORD> keys) {
    const std::span<const WORD> picked = chosen(count, keys);
    if (picked.empty()) return;
    clearMultiSelect();
    const WORD country = keyCountry(picked[0]);
    WORD troop = keyIndex(picked[0]);
    if (picked.size() > 1) {
        // With several chosen, the lead troop is whatever addIdleAirUnitRefs returns rather than
        // the first key.
        troop = addIdleAirUnitRefs(country, static_cast<int>(picked.size()), picked);
        // Every unit chosen already has an order: there is none to lead the pick.
        if (troop == kNoTroop) {
            // The selection is cleared again and the function returns before EndDialog, so the
            // dialog stays open.
            clearMultiSelect();
            return;
        }
        setMultiSelect(1);
    }
    setSelectedUnit(country, troop | kAirUnitBit);
    startAirTargetPick();
    gCalls.resetMapView();
    EndDialog(dialog, 0);
}

// ---- aircraft aboard ----

DWORD countFDaircraft(WORD country, WORD unit, int fleetFlag, std::span<WORD> keys, int* keysWritten) {
    if (keysWritten != nullptr) *keysWritten = 0;
    const WORD troops = getMaxTroop(country);
    if (troops == 0) return 0;
    // These flags pick which squadrons' ships count. With fleetFlag 1, that is every existing
    // squadron subordinate to the unit; with any other value, it is the unit itself taken as a
    // squadron number, if that number is in range.
    std::array<bool, kSquadronsPerPower> marked{};
    if (fleetFlag == 1) {
        for (WORD corps = 0; corps < kSquadronsPerPower; ++corps)
            marked[corps] =
                checkCpDexistence(country, corps) == 1 && checkCpDsubordFor(country, corps, unit) == 1;
    } else if (unit < kSquadronsPerPower) {
        marked[unit] = true;
    }
    DWORD total = 0;
    std::size_t written = 0;
    // One buffer sized to the country's troop count serves every ship's carried list, and the
    // count read back is capped at that size.
    std::vector<WORD> aboard(troops);
    for (WORD t = 0; t < troops; ++t) {
        if (checkTDexistence(country, t) != 1 || getTDtype(country, t) == kNoSquadronType) continue;
        if ((getUDtype(getTDnoUnit(country, t)) & kShipKindBits) == 0) continue;
        const WORD corps = getTDnoCorps(country, t);
        if (corps >= kSquadronsPerPower || !marked[corps]) continue;
        const WORD n = std::min(listTDcarried(country, t, aboard.data(), 0), troops);
        for (WORD i = 0; i < n; ++i) {
            const WORD key = aboard[i];
            if ((getUDtype(getTDnoUnit(keyCountry(key), keyIndex(key))) & kAircraftKindBit) == 0) continue;
            total += getTDnum(keyCountry(key), keyIndex(key));
            // Strengths are summed for every aircraft found even after keys is full; only the key
            // writes stop.
            if (written < keys.size()) keys[written++] = key;
        }
    }
    if (keysWritten != nullptr) *keysWritten = static_cast<int>(written);
    return total;
}

void setSelectionCallsForTest(const SelectionCalls* calls) {
    gCalls = calls != nullptr ? *calls : kRealCalls;
}
