/*
 * Arranges ships into squadrons and squadrons into fleets for the major powers. It writes
 * membership, sequence and relation slots, formation places and flagship roles through the data
 * accessors, then recomputes speed and scouting. The join, append and inherit calls move squadrons
 * into and out of fleets, and joinTDtoCorps, leaveTDfromCorps and disposeTDship move ships. The
 * refresh and recalc calls run after such changes: they delete empty squadrons and fleets and hand
 * the flagship role on. Membership is written before the ship or squadron lists are read back, so
 * each list reflects the change. A close-up hook, handed over at start-up, is called when a battle
 * leaves a fleet led by a squadron that was moving on its own.
 */
#include "strategy/fleet_organisation.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/data_module.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_membership.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "shell/start_up_hooks.h"
#include "strategy/unit_moves.h"

namespace {

constexpr BYTE kFleetMoveState = 3; // close up on the new flagship

// Handed over as the program starts (setFleetCloseUp): configuration, which no reset clears.
using FleetCloseUp = void (*)(WORD country, WORD fleet, int mode);
// Stays null until setFleetCloseUp is called, and while it is null the close-up call is skipped.
constinit FleetCloseUp gFleetCloseUpHook = nullptr;
const HookPoint kHookPoint(gFleetCloseUpHook, "setFleetCloseUp");

// Squadrons and fleets exist for the major powers the scenario plays.
bool powerOk(WORD country, std::string_view operation) {
    // The bound is the smaller of the major-power count and the scenario's troop country limit.
    // checkRange reports a failure under the given operation name.
    const WORD bound = std::min<WORD>(kMajorPowerCount, troopCountryLimit(TroopCountryBound::Scenario));
    return checkRange(country, bound, "国番号", operation);
}
// The country is checked first, and the other checks run only when it passes.
bool corpsOk(WORD country, WORD corps, std::string_view operation) {
    return powerOk(country, operation) && checkRange(corps, kSquadronsPerPower, "戦隊番号", operation);
}
bool fleetOk(WORD country, WORD fleet, std::string_view operation) {
    return powerOk(country, operation) && checkRange(fleet, kFleetsPerCountry, "艦隊番号", operation);
}
bool shipOk(WORD country, WORD troop, std::string_view operation) {
    return powerOk(country, operation) && checkTroopIndex(country, troop, operation);
}

// The squadron's ships by sequence number, renumbered 0, 1, 2 ... in that order.
std::vector<WORD> shipsInOrder(WORD country, WORD corps) {
    return listTroopsOf(country, corps, 1);
}

// The fleet's existing squadrons by relation slot.
std::vector<WORD> squadronsInOrder(WORD country, WORD fleet) {
    return listSquadronsOf(country, fleet, 1);
}

// Replaces the slot (low byte) and keeps what the high byte holds.
void setRelationSlot(WORD country, WORD corps, std::size_t slot) {
    // With a current value of 0x0305 and slot 2, the value written is 0x0302.
    const WORD value = static_cast<WORD>((getCpDrela(country, corps) & 0xFF00) | (slot & 0xFF));
    setCpDrela(country, corps, &value);
}

void setFleetPlace(WORD country, WORD troop, BYTE x, BYTE y) {
    const WORD place = formationPlace(x, y);
    setTDrelaFleet(country, troop, &place);
}

// Ship j of the squadron in fleet slot `slot` stands j lines behind the slot's head.
void layOutInFleet(WORD country, const std::vector<WORD>& ships, std::size_t slot) {
    // With slot 1, ship 2 stands at kFleetSlotY[1] + 2 × kLineStep. slot indexes the slot tables
    // directly, so it must be below kFleetSlots.
    for (std::size_t j = 0; j < ships.size(); ++j)
        setFleetPlace(country, ships[j], kFleetSlotX[slot],
                      static_cast<BYTE>(kFleetSlotY[slot] + kLineStep * j));
}

void recalcFleet(WORD country, WORD fleet) {
    compFDmaxSpeed(country, fleet);
    refreshFDstrScout(country, fleet);
}

// In battle the new flagship squadron is the first whose flagship is still fighting, when there
// is one; otherwise (and on the map) the first by relation slot.
WORD nextFlagshipSquadron(WORD country, const std::vector<WORD>& squadrons) {
    if (getUDmode() == 1) {
        for (WORD s : squadrons) {
            const WORD flagship = getCpDnoFlagship(country, s);
            // The flagship number is checked against the troop count before it is used with
            // checkTDenter.
            if (flagship < getMaxTroop(country) && checkTDenter(country, flagship) == 1) return s;
        }
    }
    // front() needs at least one squadron; every caller passes a list that is not empty.
    return squadrons.front();
}

// The squadron is deleted; its fleet is deleted with it when left empty, or else hands the
// flagship role on when the squadron held it.
void dropEmptySquadron(WORD country, WORD corps) {
    // The fleet is read first, while the squadron's record is still whole.
    const WORD fleet = getCpDnoFleet(country, corps);
    killCorpsData(country, corps);
    if (fleet >= kFleetsPerCountry) return;
    const BYTE flagship = getFDnoFlagship(country, fleet);
    // A zero result means the fleet was deleted for having no squadrons. A nonzero result here
    // means squadrons remain, which nextFlagshipSquadron needs.
    if (refreshFleetData(country, fleet) == 0 || flagship != corps) return;

    const WORD next = nextFlagshipSquadron(country, squadronsInOrder(country, fleet));
    setFDnoFlagship(country, fleet, static_cast<BYTE>(next));
    // A squadron that was moving on its own now leads the fleet, which must close up on it.
    if (getUDmode() == 1 && checkCpDindepend(country, next) == 1) {
        resetCpDindepend(country, next);
        compFDmaxSpeed(country, fleet);
        setFDfMove(country, fleet, kFleetMoveState);
        if (gFleetCloseUpHook != nullptr) gFleetCloseUpHook(country, fleet, 1);
    }
}

} // namespace

int joinCpDtoFleet(HWND, WORD country, WORD fleet, WORD corps, WORD slot) {
    if (slot >= kFleetSlots) return 0;
    if (!fleetOk(country, fleet, "joinCpDtoFleet") || !corpsOk(country, corps, "joinCpDtoFleet")) return 0;
    // The new slot is written into the low byte of the relation and the high byte is kept. Slot 0
    // makes the squadron the flagship only when it has ships.
    setCpDnoFleet(country, corps, fleet);
    setRelationSlot(country, corps, slot);
    const std::vector<WORD> ships = shipsInOrder(country, corps);
    if (slot == 0 && !ships.empty()) setFDnoFlagship(country, fleet, static_cast<BYTE>(corps));
    layOutInFleet(country, ships, slot);

    // The squadron is put in port at the country's home base. The window handle is not used, and
    // the result is 1 on success and 0 on a bad slot or number.
    putCpDinPort(country, corps, getCDnoBase(country));
    compFDmaxSpeed(country, fleet);
    return 1;
}

void appendCpDtoFleet(WORD country, WORD corps, WORD fleet) {
    if (!fleetOk(country, fleet, "appendCpDtoFleet") || !corpsOk(country, corps, "appendCpDtoFleet")) return;
    // The squadron takes the next free slot, and the first squadron in an empty fleet becomes its
    // flagship. A full fleet is left unchanged.
    const std::size_t n = squadronsInOrder(country, fleet).size();
    if (n >= kFleetSlots) return;
    if (n == 0) setFDnoFlagship(country, fleet, static_cast<BYTE>(corps));
    const WORD relation = static_cast<WORD>(n);
    // Unlike setRelationSlot, the whole relation word is written, so its high byte becomes 0.
    setCpDrela(country, corps, &relation);
    setCpDnoFleet(country, corps, fleet);
    if (checkFDstay(country, fleet) == 1) bsetCpDstatus(country, corps, kCorpsInPort);

    // The squadron takes over the fleet's position, targets, long move, direction and speed type.
    DWORD point = 0;
    getFDposition(country, fleet, &point);
    setCpDposition(country, corps, &point);
    for (WORD i = 0; i < kStrTargetCount; ++i) {
        getFDstrTarget(country, fleet, i, &point);
        setCpDstrTarget(country, corps, i, &point);
    }
    setCpDlongMove(country, corps, getFDlongMove(country, fleet));
    setCpDstrDirection(country, corps, getFDstrDirection(country, fleet));
    setCpDtypeSpeed(country, corps, getFDtypeSpeed(country, fleet));
    // resetFleetRelation runs last, once the squadron's fleet and slot are written, so it lays out
    // all the squadrons together.
    resetFleetRelation(country, fleet);
}

void inheritFleetOrders(WORD country, WORD corps, int relay) {
    if (!corpsOk(country, corps, "inheritFleetOrders")) return;
    const WORD fleet = getCpDnoFleet(country, corps);
    if (fleet >= kFleetsPerCountry) return;

    // The squadron is taken out of the fleet before the fleet's list is read, so that list is
    // taken after it has left.
    setCpDnoFleet(country, corps, kCorpsOutsideFleet);
    if (checkFDstay(country, fleet) == 1) bsetCpDstatus(country, corps, kCorpsInPort);
    DWORD point = 0;
    getFDposition(country, fleet, &point);
    setCpDposition(country, corps, &point);
    // The squadron keeps the fleet's position, direction and speed type, but its targets and long
    // move are cleared.
    for (WORD i = 0; i < kStrTargetCount; ++i)
        setCpDstrTarget(country, corps, i, &kNoStrTarget);
    setCpDlongMove(country, corps, 0);
    setCpDstrDirection(country, corps, getFDstrDirection(country, fleet));
    setCpDtypeSpeed(country, corps, getFDtypeSpeed(country, fleet));

    const std::vector<WORD> rest = squadronsInOrder(country, fleet);
    for (std::size_t i = 0; i < rest.size(); ++i)
        setRelationSlot(country, rest[i], i);
    recalcFleet(country, fleet);

    // Without squadrons left, the fleet's flagship is set to kNoSquadron and it is not deleted
    // here.
    if (rest.empty()) {
        setFDnoFlagship(country, fleet, static_cast<BYTE>(kNoSquadron));
        return;
    }
    if (getFDnoFlagship(country, fleet) == corps)
        setFDnoFlagship(country, fleet, static_cast<BYTE>(rest.front()));
    // Only with relay 1 are the remaining squadrons' formation places laid out again.
    if (relay == 1) resetFleetRelation(country, fleet);
}

int joinTDtoCorps(HWND, WORD country, WORD corps, WORD troop, WORD slot) {
    if (slot >= kFleetSlots) return 0;
    if (!corpsOk(country, corps, "joinTDtoCorps") || !shipOk(country, troop, "joinTDtoCorps")) return 0;
    setTDnoCorps(country, troop, corps);
    // The slot becomes the sequence number and a place in the squadron's line. Slot 2 stands at
    // kCorpsLineY + 2 × kLineStep.
    setTDseqNo(country, troop, static_cast<BYTE>(slot));
    setTDfFlagship(country, troop,
                   formationPlace(kJoinedShipX, static_cast<BYTE>(kCorpsLineY + kLineStep * slot)));
    if (slot == 0) {
        setTDtype(country, troop, kFlagshipType);
        setCpDnoFlagship(country, corps, troop);
    } else {
        setTDtype(country, troop, kMemberType);
    }
    // The return value is 1 on success and 0 on a bad slot or number.
    compCpDmaxSpeed(country, corps);
    return 1;
}

void leaveTDfromCorps(WORD country, WORD troop) {
    if (!shipOk(country, troop, "leaveTDfromCorps")) return;
    const WORD corps = getTDnoCorps(country, troop);
    // The ship keeps its squadron number. renumberCorpsMembers then closes the gap in the
    // squadron's line.
    setTDtype(country, troop, kNoSquadronType);
    // A ship that was in no squadron leaves none behind to close up.
    if (corps < kSquadronsPerPower) renumberCorpsMembers(country, corps);
}

void disposeTDship(WORD country, WORD troop) {
    if (!shipOk(country, troop, "disposeTDship")) return;
    const WORD corps = getTDnoCorps(country, troop);
    // A ship in no squadron lies in reserve at the home base, whatever squadron it last had.
    const bool inSquadron = corps < kSquadronsPerPower && getTDtype(country, troop) <= kMemberType;
    DWORD position = getCDnoBase(country);
    if (inSquadron) getCpDposition(country, corps, &position);
    // The low 16 bits of the position are used as the base for everything put ashore.
    const auto base = static_cast<WORD>(position & 0xFFFF);

    // Everything aboard goes ashore: leaving any of it on the ship would delete it with the ship.
    std::vector<WORD> carried(kLargestTroopBlock);
    // The count is capped to the buffer size, so any carried units past kLargestTroopBlock are
    // left out.
    const WORD count = std::min(listTDcarried(country, troop, carried.data(), 0), kLargestTroopBlock);
    for (WORD i = 0; i < count; ++i) {
        // Carried units are stored under a key that unitKeyCountry and unitKeyIndex split into a
        // country and a troop number, which may differ from the ship's country.
        const WORD kc = unitKeyCountry(carried[i]);
        const WORD kt = unitKeyIndex(carried[i]);
        setTDtype(kc, kt, kAtBaseType);
        setTDnoCorps(kc, kt, base);
        setTDnoCarrier(kc, kt, 0);
    }

    // The disposed ship is returned to the production stock of the unit type that searchUDkind144
    // finds, when there is one.
    const WORD transport = searchUDkind144(country);
    if (transport < kScenarioUnitTypes) {
        const WORD stock = getPNnum(country, transport);
        // The count below "unlimited" stays there rather than turning into it.
        if (stock < kUnlimitedStock - 1) setPNnum(country, transport, static_cast<WORD>(stock + 1));
    }
    killTroopData(country, troop, 0);
    // The squadron is renumbered after the ship is deleted, so the gap it left is closed.
    if (inSquadron) renumberCorpsMembers(country, corps);
}

// Returns 1 whatever happens, even when a check fails.
int setCorpsFlagship(WORD country, WORD troop) {
    if (!shipOk(country, troop, "setCorpsFlagship")) return 1;
    const WORD corps = getTDnoCorps(country, troop);
    if (!checkRange(corps, kSquadronsPerPower, "戦隊番号", "setCorpsFlagship")) return 1;
    const WORD previous = getCpDnoFlagship(country, corps);
    // The old flagship is demoted to a member only when it is another ship with a valid troop
    // number.
    if (previous != troop && previous < getMaxTroop(country)) setTDtype(country, previous, kMemberType);
    setTDtype(country, troop, kFlagshipType);
    setCpDnoFlagship(country, corps, troop);
    return 1;
}

void renumberCorpsMembers(WORD country, WORD corps) {
    if (!corpsOk(country, corps, "renumberCorpsMembers")) return;
    const std::vector<WORD> ships = shipsInOrder(country, corps);
    for (std::size_t i = 0; i < ships.size(); ++i) {
        const WORD t = ships[i];
        // The first ship in sequence becomes the flagship, and every ship is placed along the
        // squadron line one kLineStep apart.
        if (i == 0) {
            setTDtype(country, t, kFlagshipType);
            setCpDnoFlagship(country, corps, t);
        } else {
            setTDtype(country, t, kMemberType);
        }
        setTDfFlagship(country, t,
                       formationPlace(kCorpsLineX, static_cast<BYTE>(kCorpsLineY + kLineStep * i)));
    }
}

void resetFleetRelation(WORD country, WORD fleet) {
    if (!fleetOk(country, fleet, "resetFleetRelation") || checkFDexistence(country, fleet) == 0) return;
    const std::vector<WORD> squadrons = squadronsInOrder(country, fleet);
    if (squadrons.empty()) return;
    // The first squadron by relation slot takes the fleet's flagship role.
    setFDnoFlagship(country, fleet, static_cast<BYTE>(squadrons.front()));
    // A damaged fleet may list more squadrons than it has slots: those past the last slot keep
    // their places rather than reading past the slot table.
    for (std::size_t i = 0; i < squadrons.size(); ++i) {
        setRelationSlot(country, squadrons[i], i);
        if (i < kFleetSlots) layOutInFleet(country, shipsInOrder(country, squadrons[i]), i);
    }
}

// Returns 0 only when the squadron had no ships and was deleted; it returns 1 for every other
// case, including bad numbers.
int refreshCorpsData(WORD country, WORD corps) {
    // A troop carried aboard names no squadron; destroying it leaves none to bring up to date,
    // which is no error.
    if (!powerOk(country, "refreshCorpsData")) return 1;
    if (corps == kAboardCorps) return 1;
    if (!corpsOk(country, corps, "refreshCorpsData")) return 1;
    const std::vector<WORD> ships = shipsInOrder(country, corps);
    if (ships.empty()) {
        dropEmptySquadron(country, corps);
        return 0;
    }
    const WORD flagship = getCpDnoFlagship(country, corps);
    // When the recorded flagship is no longer among the ships, the first ship takes the role and
    // every ship's type is written again.
    if (std::find(ships.begin(), ships.end(), flagship) == ships.end()) {
        setCpDnoFlagship(country, corps, ships.front());
        for (WORD t : ships)
            setTDtype(country, t, t == ships.front() ? kFlagshipType : kMemberType);
    }
    compCpDmaxSpeed(country, corps);
    compCpDstrScout(country, corps);
    const WORD fleet = getCpDnoFleet(country, corps);
    // A squadron inside a fleet also has that fleet's speed and scouting recomputed.
    if (fleet < kFleetsPerCountry) recalcFleet(country, fleet);
    return 1;
}

// True only when the squadron lists no ships but some troop still names it while being neither at
// a base nor in no squadron.
bool heldByOtherTroops(WORD country, WORD corps) {
    if (!shipsInOrder(country, corps).empty()) return false;
    const WORD count = getMaxTroop(country);
    for (WORD t = nextSquadronCandidate(country, corps, 0); t < count;
         t = nextSquadronCandidate(country, corps, static_cast<WORD>(t + 1))) {
        const BYTE type = getTDtype(country, t);
        if (getTDnoCorps(country, t) == corps && type != kAtBaseType && type != kNoSquadronType) return true;
    }
    return false;
}

// Returns 0 only when the fleet had no squadrons and was deleted.
int refreshFleetData(WORD country, WORD fleet) {
    if (!fleetOk(country, fleet, "refreshFleetData")) return 1;
    if (squadronsInOrder(country, fleet).empty()) {
        killFleetData(country, fleet);
        return 0;
    }
    recalcFleet(country, fleet);
    return 1;
}

// Unlike refreshFleetData, an empty fleet is left in place and 0 is returned, as it is for a bad
// number.
int recalcFleetData(WORD country, WORD fleet) {
    if (!fleetOk(country, fleet, "recalcFleetData")) return 0;
    if (squadronsInOrder(country, fleet).empty()) return 0;
    recalcFleet(country, fleet);
    return 1;
}

// A squadron with ships is refreshed. An empty one is not deleted here: when it holds its fleet's
// flagship role, the role passes to another squadron.
int recalcCorpsData(WORD country, WORD corps) {
    if (!corpsOk(country, corps, "recalcCorpsData")) return 1;
    if (!shipsInOrder(country, corps).empty()) return refreshCorpsData(country, corps);
    const WORD fleet = getCpDnoFleet(country, corps);
    if (fleet >= kFleetsPerCountry || getFDnoFlagship(country, fleet) != corps) return 1;
    std::vector<WORD> others = squadronsInOrder(country, fleet);
    // The squadron is removed from the list in case the fleet still lists it.
    std::erase(others, corps);
    if (!others.empty())
        setFDnoFlagship(country, fleet, static_cast<BYTE>(nextFlagshipSquadron(country, others)));
    recalcFleetData(country, fleet);
    return 1;
}

int checkFleetNameFree(WORD country, WORD fleet, const char* name) {
    // The name is zero-padded, or cut, to kFleetNameBytes, and all of those bytes are compared.
    std::array<BYTE, kFleetNameBytes> wanted{};
    if (name != nullptr) std::memcpy(wanted.data(), name, strnlen(name, kFleetNameBytes));
    for (WORD f = 0; f < kFleetsPerCountry; ++f) {
        // The fleet's own entry and fleets that do not exist are skipped. The result is 0 when
        // another fleet has the same name, otherwise 1.
        if (f == fleet || checkFDexistence(country, f) != 1) continue;
        const BYTE* other = pgetFDsName(country, f);
        if (other != nullptr && std::memcmp(other, wanted.data(), kFleetNameBytes) == 0) return 0;
    }
    return 1;
}

void setFleetCloseUp(void (*closeUp)(WORD country, WORD fleet, int mode)) {
    gFleetCloseUpHook = closeUp;
}
