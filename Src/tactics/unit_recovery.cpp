/*
 * Finishes the three ways a unit leaves the front: an aircraft unit landing on the carrier or base
 * its move target names, a transport putting its cargo ashore, and a returning unit choosing where
 * to head. recoverTDairUnit checks that the target can take the unit, applies night losses, stores
 * it aboard and restarts it with operation 1 and supply. unloadTDlanding lands each carried troop
 * and sends it at an unowned or enemy base. findTDreturnTarget sets a carrier or base as move
 * target or a map-edge exit point, or removes the unit.
 */
#include "tactics/unit_recovery.h"

#include <algorithm>
#include <array>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "shell/random.h"
#include "strategy/map_geometry.h"
#include "strategy/unit_moves.h"
#include "strategy/unit_notices.h"
#include "tactics/air_sortie.h"
#include "tactics/tactical_air_orders.h"
#include "tactics/unit_operations.h"

namespace {

// Any of these scout bits makes a night landing sure.
constexpr BYTE kNightSights = 0xE0;
// Experience at or above this never loses aircraft.
constexpr int kSureLanding = 201;

// Where a unit leaving the battle crosses the map edge, by the compass direction of its goal.
constexpr std::array<std::array<WORD, 2>, 8> kExitPoints = {{
    {256, 3},
    {508, 3},
    {509, 256},
    {509, 508},
    {256, 509},
    {3, 508},
    {3, 256},
    {3, 4},
}};

// Night landing: each aircraft is lost on a draw below (201 - experience) / 4 percent.
WORD nightLosses(WORD country, WORD troop, WORD count) {
    // Daytime landings lose nothing.
    if (checkNightBattle() == 0) return 0;
    int experience = getTDexp(country, troop);
    if ((getTDfScout(country, troop) & kNightSights) != 0) experience = 999;
    if (experience >= kSureLanding) return 0;
    // Experience 41 gives (201 − 41) / 4 = 40, so each aircraft is lost on a draw below 40.
    const int chance = (kSureLanding - experience) / 4;
    WORD lost = 0;
    for (WORD i = 0; i < count; ++i)
        if (chance > getRandomRange(0, 99)) ++lost;
    return lost;
}

// Refuses a landing: the aircraft takes the code and loses its carrier.
int refuseLanding(WORD country, WORD troop, BYTE code) {
    // Refused with code 1 when the base cannot serve or the carrier is gone, and with code 3 when
    // there is no room.
    applyTDoperation(country, troop, code);
    setTDnoCarrier(country, troop, 0);
    return 1;
}

} // namespace

int recoverTDairUnit(WORD country, WORD troop) {
    if (!checkTroopIndex(country, troop, "recoverTDairUnit")) return 1;
    const BYTE mc = getTDmCountry(country, troop);
    const WORD mt = getTDmTroop(country, troop);
    // Cleared first, so every path, refused or not, leaves no move target.
    setTDmCountry(country, troop, 0);
    setTDmTroop(country, troop, 0);
    const WORD type = getTDnoUnit(country, troop);
    const WORD count = getTDnum(country, troop);

    // At a base, aircraft need a working airport, or a working port for air kind 1; other kinds
    // land unchecked.
    if (mc == kBuildingTarget) {
        if (isAircraftKind(getUDtype(type))) {
            const WORD base = getBattleBase();
            const bool serves = isBaseBattle() && (checkEnableAirport(base) != 0 ||
                                                   (getUDairKind(type) == 1 && checkEnablePort(base) != 0));
            if (!serves) return refuseLanding(country, troop, kOpAttack);
        }
    } else if (mc != 0) {
        const WORD cc = static_cast<WORD>(mc - 1);
        const WORD ct = static_cast<WORD>(mt - 1);
        // The move target is one-based and has to be an existing troop.
        if (cc >= kTroopCountryCount || ct >= getMaxTroop(cc) || checkTDexistence(cc, ct) == 0)
            return refuseLanding(country, troop, kOpAttack);
        // Widened to DWORD so the need can't overflow: 12 aircraft needing 2 each need 24.
        if (DWORD{compTDrCarrier(cc, ct)} < DWORD{getUDrCarrier(type)} * count) {
            const BYTE carrierKind = getUDtype(getTDnoUnit(cc, ct));
            int event = kEventNoRoomAboard;
            // Deck damage picks the message, which depends on whether the carrier has a flight
            // deck.
            if (checkTDstatusDamage(cc, ct, kDamageDeck) != 0)
                event = isFlightDeckKind(carrierKind) ? kEventDeckDamaged : kEventCatapultDamaged;
            showTacUnitEvent(country, troop, event);
            return refuseLanding(country, troop, kOpStandBy);
        }
        // A carrier below kSurfaceLayer takes no aircraft now: unlike a refusal, the unit stands
        // by and keeps its carrier.
        if (getTDcPosition(cc, ct) < kSurfaceLayer) {
            applyTDoperation(country, troop, kOpStandBy);
            return 1;
        }
    }

    WORD at[2] = {0, 0};
    getTDposition(country, troop, at);
    setMCredrowAround(at[0], at[1]);

    WORD left = count;
    if (const WORD lost = nightLosses(country, troop, count); lost != 0) {
        // When every aircraft is lost the troop is removed and 0 is returned.
        if (lost == count) {
            showTacUnitEvent(country, troop, kEventLandingAllLost);
            addUDlossCount(country, kAircraftKindBit, count);
            killTroopData(country, troop, 1);
            return 0;
        }
        left = static_cast<WORD>(count - lost);
        // Endurance is reset to the type's value times the survivors, capped at 0xFFFF.
        const DWORD endurance = DWORD{getUDendurance(type)} * left;
        setTDendurance(country, troop, 0, static_cast<WORD>(std::min<DWORD>(endurance, 0xFFFF)));
        addUDlossCount(country, kAircraftKindBit, lost);
        setTDnum(country, troop, static_cast<BYTE>(left));
        setUnitEventValues(lost, 0);
        showTacUnitEvent(country, troop, kEventLandingLosses);
    }

    resetTDstatusMove(country, troop);
    setTDfCarry(country, troop);
    // Operation 1 after setting the carry flag restarts the unit aboard, with supply following.
    applyTDoperation(country, troop, kOpAttack);
    setTDsupply(country, troop);
    showTacUnitEvent(country, troop, kEventLanded);
    // Four aircraft are struck below in one go of three turns.
    const int wait = (1 + (int{left} - 1) / 4) * 3;
    // Nine aircraft wait (1 + 8 / 4) × 3 = 9 turns.
    setTDmCount(country, troop, static_cast<WORD>(wait));
    return 1;
}

void unloadTDlanding(WORD country, WORD troop) {
    if (!checkTroopIndex(country, troop, "unloadTDlanding")) return;
    // Sized by the count: outside a battle the list is the whole country block.
    std::vector<WORD> keys(listTDcarried(country, troop, nullptr, 0));
    // The second call fills the list, and its count trims it.
    keys.resize(listTDcarried(country, troop, keys.data(), 0));
    for (WORD key : keys) {
        const WORD kc = unitKeyCountry(key);
        const WORD kt = unitKeyIndex(key);
        // The transport lands at the surface on the map, where what it carries always goes ashore.
        (void)launchTDcarried(kc, kt);
        if (isBaseBattle()) {
            const WORD base = getBattleBase();
            const BYTE owner = getBDnoCountry(base);
            // Landed troops are sent at the base when it has no owner or its owner is at war with
            // their country.
            if (owner == kNoOwner || getCDdiplo(owner, kc) == kRelationWar)
                orderTDtoTarget(kc, kt, base, checkNightBattle());
        }
        setTDnoCarrier(kc, kt, 0);
        showTacUnitEvent(kc, kt, kEventWentAshore);
    }
    // After unloading, the transport goes to its lowest class with a forced move and drops its
    // attack target.
    moveTDcPosition(country, troop, getUDmaxLow(getTDnoUnit(country, troop)), 1);
    setTDtCountry(country, troop, 0);
    setTDtTroop(country, troop, 0);
}

int findTDreturnTarget(WORD country, WORD troop) {
    if (!checkTroopIndex(country, troop, "findTDreturnTarget")) return 1;
    // Each pass either sets a target and returns 1, or, for a computer country, tries
    // autoEmbarkAirUnits and looks again.
    for (;;) {
        WORD carrier = getTDnoCarrier(country, troop);
        bool leaving = false;
        POINT goal{0, 0};
        // For this type the corps field holds the home base; a unit based elsewhere than the
        // battle's base leaves the map.
        if (getTDtype(country, troop) == kAtBaseType) {
            const WORD home = getTDnoCorps(country, troop);
            if (home != getBattleBase()) {
                WORD p[2] = {0, 0};
                getBDposition(home, p);
                goal = {p[0], p[1]};
                leaving = true;
            }
        } else if (carrier != 0 && (carrier & 0x8000) == 0) {
            const WORD ship = static_cast<WORD>(carrier - 1);
            if (checkTDentryMap(country, ship) == 0) {
                // A carrier off the map in no squadron has no place to fly to: no return target.
                const WORD squadron = getTDnoCorps(country, ship);
                if (squadron >= kNoSquadron) {
                    carrier = 0;
                } else {
                    DWORD p = 0;
                    getCpDposition(country, squadron, &p);
                    goal = {LOWORD(p), HIWORD(p)};
                    leaving = true;
                }
            }
        }
        if (leaving) {
            const DWORD battle = getUDbattlePos();
            int code = 0;
            // Only the low three bits of the code from getMapDistance pick one of the eight exit
            // points.
            getMapDistance({LOWORD(battle), HIWORD(battle)}, goal, &code);
            clrTDtarget(country, troop);
            const auto& exit = kExitPoints[static_cast<std::size_t>(code) & 7];
            setTDtarget(country, troop, exit.data(), 0);
            return 1;
        }
        if (carrier != 0) {
            if ((carrier & 0x8000) != 0) {
                setTDmCountry(country, troop, kBuildingTarget);
                setTDmTroop(country, troop, static_cast<WORD>(carrier & 0x7FFF));
            } else {
                setTDmCountry(country, troop, static_cast<WORD>(country + 1));
                setTDmTroop(country, troop, carrier);
            }
            return 1;
        }
        // The player's unit with no carrier is left with no return target.
        if (country == 0) return 1;
        // A berth found gives the unit a carrier or a base, so the next pass ends.
        if (autoEmbarkAirUnits(country, troop) == 0 || getTDnoCarrier(country, troop) == 0) {
            // With no berth the unit is removed and 0 is returned.
            killTroopData(country, troop, 1);
            return 0;
        }
    }
}
