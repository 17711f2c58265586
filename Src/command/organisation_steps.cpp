/*
 * Applies single re-organisation steps to the troop, squadron (corps) and fleet tables through
 * their accessors. A squadron number below kSquadronsPerPower and a fleet number below
 * kFleetsPerCountry count as real; any other value means "none". After a ship or squadron moves,
 * the step recomputes the maximum speed of each squadron and fleet involved, and recalcFleet also
 * refreshes the fleet's scouting. Removal and the fleet exchanges rely on the flagship helpers.
 * Putting units ashore relies on searchBdDforUnit to find a building; when none is found the unit
 * is killed.
 */
#include "command/organisation_steps.h"

#include <algorithm>
#include <vector>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "shell/drawing.h"
#include "shell/notices.h"
#include "strategy/fleet_organisation.h"
#include "strategy/fleet_reorganisation.h"
#include "strategy/unit_moves.h"

namespace {

// Aircraft of this air kind are housed through searchBdDkind2 rather than at the airfield.
constexpr BYTE kSeaplaneAirKind = 1;
// Also the size of the key buffer in dissolveCorps.
constexpr std::size_t kMembersPerSquadron = 6;

bool inSquadron(WORD corps) {
    return corps < kSquadronsPerPower;
}
bool inFleet(WORD fleet) {
    return fleet < kFleetsPerCountry;
}

// The fleet of the troop's squadron; kCorpsOutsideFleet when it has none.
WORD fleetOfTroop(WORD country, WORD troop) {
    const WORD corps = getTDnoCorps(country, troop);
    // The fleet field is read only when the troop belongs to a real squadron.
    return inSquadron(corps) ? getCpDnoFleet(country, corps) : kCorpsOutsideFleet;
}

// Stationed in the base's building b (0-7).
void stationAt(WORD country, WORD troop, WORD base, WORD b) {
    setTDtype(country, troop, kAtBaseType);
    setTDnoCorps(country, troop, base);
    // The building is stored as b + 1 with kCarrierIsBuilding set, so building 0 is written as
    // kCarrierIsBuilding | 1.
    setTDnoCarrier(country, troop, static_cast<WORD>(kCarrierIsBuilding | (b + 1)));
}

// Everything the ship carries goes into the base's buildings; what finds none is lost.
void unloadEverything(WORD country, WORD ship, WORD base) {
    std::vector<WORD> carried(kLargestTroopBlock);
    // The count is capped at the buffer size, so a larger count from listTDcarried cannot run past
    // carried.
    const WORD n = std::min(listTDcarried(country, ship, carried.data(), 0), kLargestTroopBlock);
    for (WORD i = 0; i < n; ++i) {
        const WORD kc = unitKeyCountry(carried[i]);
        const WORD kt = unitKeyIndex(carried[i]);
        const WORD b = searchBdDforUnit(kc, kt, base);
        if (b == kNoBuilding)
            killTroopData(kc, kt, 0);
        else
            stationAt(kc, kt, base, b);
    }
}

void recalcFleet(WORD country, WORD fleet) {
    compFDmaxSpeed(country, fleet);
    refreshFDstrScout(country, fleet);
}

} // namespace

BYTE getUDcorpsKind(WORD type) {
    return squadronKindOfShip(getUDtype(type));
}

WORD searchBdDforUnit(WORD country, WORD troop, WORD base) {
    const WORD type = getTDnoUnit(country, troop);
    const BYTE kind = getUDtype(type);
    // Divisions go to the headquarters and aircraft go by their air kind; any other kind, ships
    // included, gets kNoBuilding.
    if (kind == kDivisionKind) return searchBdDkind(base, BuildingKind::Headquarters);
    if (isAircraftKind(kind))
        return getUDairKind(type) == kSeaplaneAirKind ? searchBdDkind2(base)
                                                      : searchBdDkind(base, BuildingKind::Airfield);
    return kNoBuilding;
}

int swapCorpsFlagship(WORD country, WORD corps, WORD troop) {
    const WORD old = getCpDnoFlagship(country, corps);
    if (old == troop) return 0;
    // The old holder is demoted and swaps sequence numbers with the new one only when it is a
    // valid troop number; otherwise the troop simply takes the role.
    if (old < getMaxTroop(country)) {
        const BYTE seq = getTDseqNo(country, troop);
        setTDseqNo(country, troop, getTDseqNo(country, old));
        setTDseqNo(country, old, seq);
        setTDtype(country, old, kMemberType);
    }
    setTDtype(country, troop, kFlagshipType);
    setCpDnoFlagship(country, corps, troop);
    return 1;
}

WORD getFleetFlagshipKey(WORD country, WORD fleet) {
    const WORD corps = getFDnoFlagship(country, fleet);
    // When the fleet's flagship squadron is not a real squadron, the key is built from
    // kNoTroopNumber.
    const WORD ship = inSquadron(corps) ? getCpDnoFlagship(country, corps) : kNoTroopNumber;
    return makeUnitKey(country, ship);
}

WORD getTDtopUnitKey(WORD country, WORD troop) {
    const WORD corps = getTDnoCorps(country, troop);
    const WORD fleet = fleetOfTroop(country, troop);
    if (inFleet(fleet)) return makeUnitKey(country, fleet);
    // A squadron outside any fleet is told apart from a fleet of the same number by
    // kSquadronKeyMark.
    return static_cast<WORD>(makeUnitKey(country, corps) | kSquadronKeyMark);
}

int checkTDcorpsFlagship(WORD country, WORD troop) {
    const WORD corps = getTDnoCorps(country, troop);
    // Only a troop in a real squadron whose type is no higher than kMemberType can be a flagship.
    if (!inSquadron(corps) || getTDtype(country, troop) > kMemberType) return 0;
    return getCpDnoFlagship(country, corps) == troop ? 1 : 0;
}

int checkTDfleetFlagship(WORD country, WORD troop) {
    if (checkTDcorpsFlagship(country, troop) == 0) return 0;
    const WORD fleet = fleetOfTroop(country, troop);
    if (!inFleet(fleet)) return 0;
    // The fleet stores its flagship as a squadron number, so it is compared with the troop's
    // squadron.
    return getFDnoFlagship(country, fleet) == getTDnoCorps(country, troop) ? 1 : 0;
}

int checkTDanyFlagship(WORD country, WORD troop) {
    return checkTDfleetFlagship(country, troop) == 1 || checkTDcorpsFlagship(country, troop) == 1 ? 1 : 0;
}

int checkFleetHasRoom(WORD country, WORD fleet) {
    return listSquadronsOf(country, fleet, 0).size() < kFleetSquadronCapacity ? 1 : 0;
}

int checkCorpsHasRoom(WORD country, WORD corps) {
    return listTroopsOf(country, corps, 0).size() < kMembersPerSquadron ? 1 : 0;
}

int setTDformationPos(WORD country, WORD troop, BYTE x, BYTE y) {
    const WORD place = formationPlace(x, y);
    if (inFleet(fleetOfTroop(country, troop)))
        setTDrelaFleet(country, troop, &place);
    else
        setTDfFlagship(country, troop, place);
    return 1;
}

int moveTDtoCorps(WORD country, WORD troop, WORD corps) {
    const WORD old = getTDnoCorps(country, troop);
    // The slot is the current member count: a squadron with three ships takes the newcomer at slot
    // 3.
    const auto slot = static_cast<WORD>(listTroopsOf(country, corps, 0).size());
    // The caller has checked that the squadron has room (checkCorpsHasRoom).
    (void)joinTDtoCorps(nullptr, country, corps, troop, slot);
    compCpDmaxSpeed(country, corps);
    // The old squadron loses a ship, so its speed is recomputed as well, if it was a real
    // squadron.
    if (inSquadron(old)) compCpDmaxSpeed(country, old);
    return 1;
}

int moveCpDtoFleet(WORD country, WORD corps, WORD fleet) {
    const WORD old = getCpDnoFleet(country, corps);
    appendCpDtoFleet(country, corps, fleet);
    recalcFleet(country, fleet);
    // The fleet the squadron came from is recalculated too, if there was one.
    if (inFleet(old)) recalcFleet(country, old);
    return 1;
}

int makeFleetFlagship(WORD country, WORD troop) {
    const WORD corps = getTDnoCorps(country, troop);
    // A troop outside any squadron is left alone and still reports 1.
    if (!inSquadron(corps)) return 1;
    const WORD fleet = getCpDnoFleet(country, corps);
    swapCorpsFlagship(country, corps, troop);
    // Its result is ignored: a troop that is already the squadron's flagship still makes its
    // squadron the fleet's flagship.
    if (inFleet(fleet)) setFDnoFlagship(country, fleet, static_cast<BYTE>(corps));
    return 1;
}

int removeTDship(WORD country, WORD troop) {
    const WORD top = getTDtopUnitKey(country, troop);
    const WORD corps = getTDnoCorps(country, troop);
    const bool squadronTop = (top & kSquadronKeyMark) != 0;
    const WORD topUnit = squadronTop ? corps : unitKeyIndex(top);
    // The base is looked up for the fleet or, with flag 1, for a squadron outside any fleet.
    const WORD base = getUnitStayBase(country, topUnit, squadronTop ? 1 : 0);

    if (base != kPlaceAtSea && base == getCDnoBase(country)) {
        if (getUDtype(getTDnoUnit(country, troop)) == kTransportKind) {
            disposeTDship(country, troop);
        } else {
            unloadEverything(country, troop, base);
            leaveTDfromCorps(country, troop);
        }
    } else {
        const std::vector<WORD> ships =
            inSquadron(corps) ? listTroopsOf(country, corps, 1) : std::vector<WORD>{};
        // Before the ship is killed, the first other listed ship takes over the flagship role. The
        // survivors are then numbered from 0 in list order: removing 10 from 10, 11, 12 leaves 11
        // as flagship with sequence 0 and 12 with sequence 1.
        if (checkTDcorpsFlagship(country, troop) == 1 && ships.size() > 1) {
            const auto next =
                std::find_if(ships.begin(), ships.end(), [troop](WORD s) { return s != troop; });
            setCorpsFlagship(country, *next);
        }
        killTroopData(country, troop, 0);
        BYTE seq = 0;
        for (WORD s : ships)
            if (s != troop) setTDseqNo(country, s, seq++);
    }
    if (inSquadron(corps)) compCpDmaxSpeed(country, corps);
    // When the top unit is a fleet, that fleet's speed is recomputed too.
    if (!squadronTop) compFDmaxSpeed(country, topUnit);
    return 1;
}

int detachCpDfromFleet(WORD country, WORD corps) {
    const WORD fleet = getCpDnoFleet(country, corps);
    // The fleet's flagship key is read before inheritFleetOrders and applied again afterwards
    // through makeFleetFlagship. It is set to 0 and never used when there is no fleet.
    const WORD held = inFleet(fleet) ? getFleetFlagshipKey(country, fleet) : 0;
    inheritFleetOrders(country, corps, 0);
    if (inFleet(fleet)) makeFleetFlagship(country, unitKeyIndex(held));
    renumberCorpsMembers(country, corps);
    return 1;
}

int swapTDships(WORD country1, WORD troop1, WORD country2, WORD troop2) {
    if (getUDcorpsKind(getTDnoUnit(country1, troop1)) != getUDcorpsKind(getTDnoUnit(country2, troop2)))
        return 0;
    const WORD s1 = getTDnoCorps(country1, troop1);
    const WORD s2 = getTDnoCorps(country2, troop2);
    const bool flagship1 = inSquadron(s1) && getCpDnoFlagship(country1, s1) == troop1;
    const bool flagship2 = inSquadron(s2) && getCpDnoFlagship(country2, s2) == troop2;

    // Every field of both ships is read before any is written, so the second ship's values are not
    // overwritten before they are copied.
    WORD place1 = 0, place2 = 0;
    getTDrelaFleet(country1, troop1, &place1);
    getTDrelaFleet(country2, troop2, &place2);
    const BYTE seq1 = getTDseqNo(country1, troop1), seq2 = getTDseqNo(country2, troop2);
    const BYTE type1 = getTDtype(country1, troop1), type2 = getTDtype(country2, troop2);
    setTDnoCorps(country1, troop1, s2);
    setTDnoCorps(country2, troop2, s1);
    setTDrelaFleet(country1, troop1, &place2);
    setTDrelaFleet(country2, troop2, &place1);
    setTDseqNo(country1, troop1, seq2);
    setTDseqNo(country2, troop2, seq1);
    setTDtype(country1, troop1, type2);
    setTDtype(country2, troop2, type1);

    // The flagship role stays with the position: squadron s1's flagship becomes troop2 and
    // squadron s2's becomes troop1.
    if (flagship1) setCpDnoFlagship(country1, s1, troop2);
    if (flagship2) setCpDnoFlagship(country2, s2, troop1);
    if (inSquadron(s1)) compCpDmaxSpeed(country1, s1);
    if (inSquadron(s2)) compCpDmaxSpeed(country2, s2);
    return 1;
}

int swapCpDbetweenFleets(WORD country1, WORD corps1, WORD country2, WORD corps2) {
    const WORD f1 = getCpDnoFleet(country1, corps1);
    const WORD f2 = getCpDnoFleet(country2, corps2);
    // Both fleets' flagship keys are saved before the moves and restored afterwards, so each fleet
    // keeps the same flagship ship.
    WORD k1 = 0, k2 = 0;
    if (inFleet(f1)) {
        k1 = getFleetFlagshipKey(country1, f1);
        inheritFleetOrders(country1, corps1, 0);
    }
    if (inFleet(f2)) {
        k2 = getFleetFlagshipKey(country2, f2);
        inheritFleetOrders(country2, corps2, 0);
        // corps1 enters f2 before corps2 enters f1. Each is appended after the fleet's last
        // squadron.
        moveCpDtoFleet(country1, corps1, f2);
    }
    if (inFleet(f1)) moveCpDtoFleet(country2, corps2, f1);
    if (inFleet(f1)) {
        makeFleetFlagship(country1, unitKeyIndex(k1));
        compFDmaxSpeed(country1, f1);
    }
    if (inFleet(f2)) {
        makeFleetFlagship(country2, unitKeyIndex(k2));
        compFDmaxSpeed(country2, f2);
    }
    return 1;
}

int dissolveFleet(WORD country, WORD fleet) {
    const std::vector<WORD> squadrons = listSquadronsOf(country, fleet, 0);
    if (squadrons.empty()) return 1;
    // At most kFleetSquadronCapacity squadrons are released. Each is passed to inheritFleetOrders
    // with 1 and is followed by changeFDflagship, and the fleet record is refreshed once at the
    // end.
    for (std::size_t i = 0; i < std::min(squadrons.size(), kFleetSquadronCapacity); ++i) {
        inheritFleetOrders(country, squadrons[i], 1);
        changeFDflagship(country, fleet);
    }
    refreshFleetData(country, fleet);
    return 1;
}

int dissolveCorps(WORD country, WORD corps) {
    std::vector<WORD> keys(kMembersPerSquadron);
    const int n = getTDlistSubordFor(country, corps, keys, 0);
    // A squadron with no members returns 1 without refreshCorpsData.
    if (n <= 0) return 1;
    for (int i = 0; i < n; ++i)
        removeTDship(unitKeyCountry(keys[static_cast<std::size_t>(i)]),
                     unitKeyIndex(keys[static_cast<std::size_t>(i)]));
    refreshCorpsData(country, corps);
    return 1;
}

int deleteCorps(WORD country, WORD corps) {
    return dissolveCorps(country, corps);
}

int unloadTDtoBase(WORD country, WORD troop, WORD base) {
    const WORD b = searchBdDforUnit(country, troop, base);
    if (b == kNoBuilding) return deleteTroop(country, troop);
    stationAt(country, troop, base, b);
    // The unit's strategic action is reset to 0 once it is stationed.
    setTDstrAction(country, troop, 0);
    return 1;
}

int deleteTroop(WORD country, WORD troop) {
    killTroopData(country, troop, 0);
    return 1;
}

void showOrgNotice(HWND owner, int x, int y, const char* text) {
    NoticeDesc desc{
        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0, text, kPaletteWhite, kDialogPanel, 1};
    // A null owner falls back to the main window.
    showNotice(owner != nullptr ? owner : mainWindow(), &desc);
}

int confirmOrgAction(HWND owner, int x, int y, const char* text) {
    YesNoDesc desc{
        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0, text, kPaletteWhite, kDialogPanel};
    // The yes/no answer is passed through unchanged; a null owner falls back to the main window
    // here too.
    return confirmYesNo(owner != nullptr ? owner : mainWindow(), &desc);
}
