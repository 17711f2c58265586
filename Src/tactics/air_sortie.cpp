/*
 * Runs an embarked unit's sortie, weapon changes and arrival at a map edge, all timed by the
 * troop's move count. takeoffTDairUnit refuses a damaged or submerged carrier, sets the took-off
 * flag and stores a wait chosen by experience in that count. stepTDtakeoff counts it down once a
 * turn, then calls launchTDcarried, which puts the unit on the map; the flag is cleared on launch
 * or when the carrier becomes unusable. changeTDpack and stepTDchangePack use the same count for a
 * weapon change, so a troop waits for one of these at a time.
 */
#include "tactics/air_sortie.h"

#include <array>

#include "Class/window_handles.h"
#include "data/data_module.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/drawing.h"
#include "shell/notices.h"
#include "tactics/unit_operations.h"
#include "tactics/unit_supply.h"

namespace {

// The speed type every unit placed on the map gets before its speed is recomputed.
constexpr WORD kFullSpeed = 0x8000;

// The wait before the unit is in the air, by experience: from a base in turns, from a carrier in
// tenths of the carrier type's take-off time.
struct SortieWait {
    // Rows are tried in order and the first whose bound exceeds the experience wins. With
    // experience 120 the {201, 10, 7} row gives 10 turns from a base, or 21 from a carrier with
    // take-off time 30 (30 × 7 / 10). Experience of 256 or more matches no row and leaves the
    // count as it was.
    int experienceBelow;
    WORD fromBase;
    WORD carrierTenths;
};
constexpr std::array<SortieWait, 5> kSortieWaits = {{
    {51, 15, 10},
    {101, 12, 8},
    {201, 10, 7},
    {250, 7, 6},
    {256, 5, 4},
}};

// The carrier troop of an embarked unit held by a ship; false for a base or none.
bool carrierShip(WORD country, WORD troop, WORD& ship) {
    // 0 is no carrier, bit 0x8000 a base, otherwise the ship's troop number plus one: 5 means ship
    // 4.
    const WORD carrier = getTDnoCarrier(country, troop);
    if (carrier == 0 || (carrier & 0x8000) != 0) return false;
    ship = static_cast<WORD>(carrier - 1);
    return ship < getMaxTroop(country);
}

// Counts a wait down; true while there was one, so that the turn's work waits too.
bool stillWaiting(WORD country, WORD troop) {
    // The wait lives in the move count, which supply also reads.
    const WORD wait = getTDmCount(country, troop);
    if (wait == 0) return false;
    setTDmCount(country, troop, static_cast<WORD>(wait - 1));
    return true;
}

void putOnMap(WORD country, WORD troop, const WORD* at, WORD altitudeClass) {
    setTDposition(country, troop, at);
    setTDcPosition(country, troop, altitudeClass);
    setTDspeedType(country, troop, kFullSpeed);
    // The speed type has to be set first, because adjustTDspeed works from it.
    adjustTDspeed(country, troop);
}

} // namespace

int takeoffTDairUnit(WORD country, WORD troop, int announce) {
    if (!checkTroopIndex(country, troop, "takeoffTDairUnit")) return 0;
    const WORD carrier = getTDnoCarrier(country, troop);
    const bool fromBase = (carrier & 0x8000) != 0;
    WORD ship = 0;
    if (carrierShip(country, troop, ship)) {
        // A damaged deck refuses the take-off. The notice names the flight deck for flight-deck
        // ship types and the catapult otherwise.
        if (checkTDstatusDamage(country, ship, kDamageDeck) != 0) {
            if (announce == 1) {
                const char* text = isFlightDeckKind(getUDtype(getTDnoUnit(country, ship)))
                                       ? sj("飛行甲板損傷のため出撃できません")
                                       : sj("射出機損傷のため出撃できません");
                NoticeDesc notice{-1, -1, 0, text, kDialogText, kDialogPanel, 1};
                showNotice(mainWindow(), &notice);
            }
            return 0;
        }
        // A carrier below the surface layer refuses without a notice.
        if (getTDcPosition(country, ship) < kSurfaceLayer) return 0;
    } else if (carrier != 0 && !fromBase) {
        // A carrier past the troop table (a damaged record) launches nothing.
        return 0;
    }
    if (checkTDtakeoff(country, troop) == 0) return 0;
    setTDfTakeoff(country, troop);
    const int experience = getTDexp(country, troop);
    // Only a ship supplies a take-off time. With no carrier the time is 0, so the wait becomes 0.
    const WORD takeoffTime =
        fromBase || carrier == 0 ? WORD{0} : getUDtimeTakeoff(getTDnoUnit(country, ship));
    for (const SortieWait& row : kSortieWaits) {
        if (experience >= row.experienceBelow) continue;
        setTDmCount(country, troop,
                    fromBase ? row.fromBase : static_cast<WORD>(takeoffTime * row.carrierTenths / 10));
        break;
    }
    return 1;
}

void stepTDtakeoff(WORD country, WORD troop) {
    // The wait is counted down before anything else, so the launch comes on the turn after the
    // count reaches 0.
    if (!checkTroopIndex(country, troop, "stepTDtakeoff") || stillWaiting(country, troop)) return;
    WORD ship = 0;
    // The carrier can be damaged or dive during the wait. Then the sortie is called off and the
    // unit stays aboard.
    if (carrierShip(country, troop, ship) && (checkTDstatusDamage(country, ship, kDamageDeck) != 0 ||
                                              getTDcPosition(country, ship) < kSurfaceLayer)) {
        resetTDfTakeoff(country, troop);
        return;
    }
    // A failed launch keeps the flag, so it is tried again next turn.
    if (launchTDcarried(country, troop) == 1) {
        resetTDfTakeoff(country, troop);
        showTacUnitEvent(country, troop, kEventAllLaunched);
    }
}

int launchTDcarried(WORD country, WORD troop) {
    if (!checkTroopIndex(country, troop, "launchTDcarried")) return 0;
    WORD at[2] = {0, 0};
    // The carrier's position must lie on the tactical map, or nothing is placed.
    if (compTDcaPosition(country, troop, at) == 0 || at[0] >= kTacMapUnits || at[1] >= kTacMapUnits) return 0;
    WORD heading = 0;
    WORD ship = 0;
    if (carrierShip(country, troop, ship)) {
        if (getTDcPosition(country, ship) < kSurfaceLayer) return 0;
        heading = getTDfDirection(country, ship);
    }
    // The carry flag is cleared before placement. A division that finds no landing cell is still
    // put at the carrier's own place.
    resetTDfCarry(country, troop);
    if (!isAircraftKind(getUDtype(getTDnoUnit(country, troop)))) {
        // A division goes ashore on the first neighbouring cell that allows a landing.
        constexpr std::array<std::array<int, 2>, 4> kAround = {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
        // Cell coordinates. The move below shifts by one whole cell, so the offset inside the cell
        // is kept.
        const int cx = at[0] / kUnitsPerCell;
        const int cy = at[1] / kUnitsPerCell;
        for (const auto& d : kAround) {
            const int nx = cx + d[0];
            const int ny = cy + d[1];
            if (nx < 0 || ny < 0 || nx >= kTacMapSide || ny >= kTacMapSide) continue;
            if (checkMGlanding(getMCcode(static_cast<WORD>(nx), static_cast<WORD>(ny))) == 0) continue;
            at[0] = static_cast<WORD>(at[0] + d[0] * kUnitsPerCell);
            at[1] = static_cast<WORD>(at[1] + d[1] * kUnitsPerCell);
            break;
        }
        // A landed division stands on the surface, loses its target and is set to attack.
        putOnMap(country, troop, at, kSurfaceLayer);
        clrTDtarget(country, troop);
        applyTDoperation(country, troop, kOpAttack);
        setTDfDirection(country, troop, heading);
        return 1;
    }
    putOnMap(country, troop, at, kLaunchClass);
    setTDfDirection(country, troop, heading);
    return 1;
}

void cancelTDtakeoff(WORD country, WORD troop) {
    if (!checkTroopIndex(country, troop, "cancelTDtakeoff")) return;
    resetTDfTakeoff(country, troop);
    setTDmCount(country, troop, 0);
}

int changeTDpack(WORD country, WORD troop, BYTE kind) {
    if (!checkTroopIndex(country, troop, "changeTDpack")) return 0;
    if (getUDmode() != 0) {
        if (checkTDsupply(country, troop) != 0 || checkTDfTakeoff(country, troop) != 0) return 0;
        setTDchangePack(country, troop);
        setTDmCount(country, troop, kChangePackWait);
    }
    setTDkGunHead(country, troop, 0, kind);
    // The supply only counts a wait down: with none it reloads in full.
    const WORD kept = getTDmCount(country, troop);
    setTDmCount(country, troop, 0);
    supplyTDunit(country, troop, 0);
    // This restores the wait set above (kChangePackWait in a battle), which supply would otherwise
    // have counted down.
    setTDmCount(country, troop, kept);
    return 1;
}

void stepTDchangePack(WORD country, WORD troop) {
    if (!checkTroopIndex(country, troop, "stepTDchangePack") || stillWaiting(country, troop)) return;
    resetTDchangePack(country, troop);
    showTacUnitEvent(country, troop, kEventPackChanged);
}

int loadTDgunHead(WORD country, WORD troop, WORD gunClass, BYTE kind) {
    setTDkGunHead(country, troop, gunClass, kind);
    // 255 is the full reload count.
    setTDcCount(country, troop, gunClass, 255);
    return 1;
}

void placeTacTroop(WORD country, WORD troop, WORD heading) {
    if (!checkTroopIndex(country, troop, "placeTacTroop") || !checkRange(heading, 8, "方向", "placeTacTroop"))
        return;
    // The edge behind the heading: a unit facing up enters at the bottom.
    constexpr std::array<std::array<WORD, 2>, 8> kEdgePoints = {{
        {256, 508},
        {4, 508},
        {4, 256},
        {4, 4},
        {256, 4},
        {508, 4},
        {508, 256},
        {508, 508},
    }};
    setTDfDirection(country, troop, heading);
    // Bit 0x08 of the second status word is cleared before the unit appears.
    bresetTDstatus2(country, troop, 0x08);
    // It enters at its unit type's highest altitude class.
    putOnMap(country, troop, kEdgePoints[heading].data(), getUDmaxHi(getTDnoUnit(country, troop)));
    applyTDoperation(country, troop, kOpAttack);
}
