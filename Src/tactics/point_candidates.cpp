/*
 * Collects the troops and the base building near a tactical map point into gTacPointList, and
 * turns a click in the main window into such a point. collectTacUnitsNear rebuilds the list from
 * empty on every call. getTacPointEntry and listTacUnitsAtScreenPoint read whatever the last
 * collection left. listTacUnitsAtScreenPoint converts the click through tacClientToMap, collects
 * around the result, then encodes the first entries.
 */
#include "tactics/point_candidates.h"

#include <algorithm>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "shell/state_resets.h"

std::vector<TacPointEntry> gTacPointList;

namespace {

// Hands the Values reset stage a lambda that empties the shared list.
const StateReset kStateReset(ResetStage::Values, [] { gTacPointList.clear(); });

// Entries past the capacity are dropped without notice, so a collection never counts more than
// kTacPointListCapacity.
void append(const TacPointEntry& e) {
    if (gTacPointList.size() < kTacPointListCapacity) gTacPointList.push_back(e);
}

} // namespace

int collectTacUnitsNear(const WORD* point, DWORD* twoOwnAir) {
    gTacPointList.clear();
    if (twoOwnAir != nullptr) *twoOwnAir = 0;
    if (point == nullptr) return 0;
    // Half-width of the square in map units: 5 at view scale 1, 4 otherwise. For point {20, 3} at
    // scale 0 the square spans x 16..24 and y 0..7, with the top clamped from -1 to 0.
    const int h = getViewScale() == 1 ? 5 : 4;
    const int left = std::clamp<int>(point[0] - h, 0, kTacMapUnits);
    const int right = std::clamp<int>(point[0] + h, 0, kTacMapUnits);
    const int top = std::clamp<int>(point[1] - h, 0, kTacMapUnits);
    const int bottom = std::clamp<int>(point[1] + h, 0, kTacMapUnits);
    int ownAir = 0;
    for (WORD i = 0; i < getTTTtroopCount(); ++i) {
        WORD country = 0, troop = 0;
        getTTTtroop(i, &country, &troop);
        if (checkTDenter(country, troop) != 1) continue;
        // An enemy shows only while it is being scouted.
        if (checkJapanEnemy(country) == 1 && checkTDscout(country, troop) != 1) continue;
        if (checkTDfCarry(country, troop) == 1) continue;
        WORD at[2] = {0, 0};
        getTDposition(country, troop, at);
        // All four bounds are inclusive.
        if (at[0] < left || at[0] > right || at[1] < top || at[1] > bottom) continue;
        TacPointEntry e{static_cast<BYTE>(country), troop, 0, 0, 0};
        // Only the player's country 0 gets the own flags. ownAir counts its aircraft units, so the
        // second one found sets twoOwnAir and later ones leave it at 1.
        if (country == 0) {
            const BYTE kind = getUDtype(getTDnoUnit(country, troop));
            if (kind == kDivisionKind || (kind & kAircraftKindBit) != 0) e.ownGroup = e.ownMark = 1;
            if ((kind & kAircraftKindBit) != 0 && ++ownAir == 2 && twoOwnAir != nullptr) *twoOwnAir = 1;
        }
        append(e);
    }
    // The building is found by the cell holding the point (map units over 8), not by the square,
    // so point {20, 3} looks at cell {2, 0}. A result of 0 means no building; any other is the
    // index plus one.
    if (isBaseBattle()) {
        const BYTE cell[2] = {static_cast<BYTE>(point[0] / 8), static_cast<BYTE>(point[1] / 8)};
        const WORD building = searchBdDposition(getBattleBase(), cell);
        if (building != 0) append({kBuildingCountry, static_cast<WORD>(building - 1), 0, 0, 0});
    }
    return static_cast<int>(gTacPointList.size());
}

// A negative or past-the-end n gives a value-initialised entry with every field zero.
TacPointEntry getTacPointEntry(int n) {
    if (n < 0 || n >= static_cast<int>(gTacPointList.size())) return {};
    return gTacPointList[static_cast<std::size_t>(n)];
}

void tacClientToMap(int x, int y, int* mx, int* my) {
    const WORD scale = getViewScale();
    BYTE origin[2] = {0, 0};
    WORD view[2] = {0, 0};
    getViewOrigin(origin);
    getViewPosition(scale, view);
    // Each map unit covers 4 pixels at scale 0 and 2 otherwise. With origin cell 3 at scale 0, 10
    // pixels right of the view's left gives 3 × 8 + 10 / 4 = 26.
    const int pixels = scale == 0 ? 4 : 2;
    *mx = origin[0] * 8 + (x - view[0]) / pixels;
    *my = origin[1] * 8 + (y - view[1]) / pixels;
}

int listTacUnitsAtScreenPoint(int x, int y, DWORD* codes) {
    int mx = 0, my = 0;
    tacClientToMap(x, y, &mx, &my);
    // A point left of or above the view has no map position; nothing is there.
    if (mx < 0 || my < 0) return 0;
    const WORD point[2] = {static_cast<WORD>(mx), static_cast<WORD>(my)};
    const int count = collectTacUnitsNear(point, nullptr);
    // At most kTacPointCodes codes are written, and none when codes is null, yet the full count is
    // still returned.
    for (int i = 0; i < std::min<int>(count, kTacPointCodes) && codes != nullptr; ++i) {
        const TacPointEntry& e = gTacPointList[static_cast<std::size_t>(i)];
        // The index is stored plus one, so troop 5 of country 2 becomes 0x40000000 | 0x2000 | 6.
        codes[i] = e.country == kBuildingCountry
                       ? 0x80000000u | static_cast<DWORD>(e.index + 1)
                       : 0x40000000u | static_cast<DWORD>(e.country) << 12 | static_cast<DWORD>(e.index + 1);
    }
    return count;
}
