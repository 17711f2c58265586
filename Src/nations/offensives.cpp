/*
 * Runs the computer powers' naval offensives and the daily care of their fleets, squadrons and
 * aircraft. launchCompOffensive flags each fleet by the kinds of its deployed squadrons and
 * embarks divisions on transports. It then shuffles the task forces lying in port and splits them
 * between occupation-plan targets and the border bases ordered by rankBorderBases. runCompScouting
 * serves units in port through serveInPort, which uses supplyCompGroup, refitCompGroup and
 * sendCompToDock, and units at sea through continueCompRoute. It also sends aircraft out to scout
 * or cover and checks overruns for major and minor countries. All state lives in the data tables
 * reached through their accessors.
 */
#include "nations/offensives.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_membership.h"
#include "data/troop_movement.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "nations/daily_planning.h"
#include "nations/plan_selection.h"
#include "shell/random.h"
#include "strategy/base_networks.h"
#include "strategy/fleet_reorganisation.h"
#include "strategy/unit_moves.h"

namespace {

// Bits gathered per fleet in launchCompOffensive; a fleet is a task force only when both are set,
// that is, it holds at least one combat squadron and one transport squadron.
constexpr BYTE kCombatSquadronFlag = 0x02;
constexpr BYTE kTransportSquadronFlag = 0x01;
constexpr BYTE kTaskForce = kCombatSquadronFlag | kTransportSquadronFlag;
// Squadron kinds 1 through this value count as combat squadrons.
constexpr BYTE kLastCombatSquadron = 4;
// Divisions a transport squadron leaves at its base.
constexpr std::size_t kDivisionsKept = 2;
// The country that throws every task force at its plan.
constexpr WORD kPlanOnlyCountry = 3;
// Border bases among which a fleet of the border group picks.
constexpr std::size_t kBorderChoice = 3;
// A purchase of stock at a base that cannot supply its ships, and the points a country must have.
constexpr DWORD kStockPurchase = 1000;
// A stock purchase happens only when the country's points are above this floor, and never for
// country 0.
constexpr DWORD kPurchaseFloor = 5000;
// Percent chance that an aircraft of a cover-flying kind is sent on cover, given fair weather.
constexpr int kCoverOdds = 90;
// A scout action gets a slot drawn from 0 to kScoutSlots - 1.
constexpr int kScoutSlots = 8;
// Endurance of section 0 above which an overrun of a hostile base goes on.
constexpr WORD kOverrunEndurance = 149;
// Minor countries whose troops get overrun checks; the loop in runCompScouting stops at the first
// one that does not exist.
constexpr WORD kFirstMinorCountry = 5;
constexpr WORD kLastMinorCountry = 9;
// Sea movement slots read from a base's movement map in sendCompToDock.
constexpr WORD kSeaSlots = 6;
// Fleet members the route test counts against when the destination is friendly.
constexpr WORD kFriendlyDestinationSize = 4;

// Clamped to kMaxBases, so an index that passes this test also fits the fixed route arrays of
// kMaxBases.
WORD baseCount() {
    return std::min<WORD>(getSDnumBase(), kMaxBases);
}

bool countryExists(WORD country) {
    return country < getSDnumCountry();
}

// kNoOwner and countries that do not exist never count as at war; callers that treat an unowned
// base as hostile test kNoOwner themselves.
bool atWar(WORD country, WORD other) {
    return other < kNoOwner && countryExists(other) && getCDdiplo(country, other) == kRelationWar;
}

bool friendlyOwner(WORD country, WORD owner) {
    return owner < kNoOwner && countryExists(owner) && getCDdiplo(country, owner) == kRelationAlliance;
}

// Draws from 0 to n - 1, so n must be at least 1: n 0 would ask for the range 0 to -1.
WORD randomIndex(std::size_t n) {
    return static_cast<WORD>(getRandomRange(0, static_cast<int>(n) - 1));
}

// Positions and target slots pack two words into a DWORD: here x or the first leg in the low word,
// and y or the destination in the high word.
WORD lowWord(DWORD v) {
    return static_cast<WORD>(v & 0xFFFF);
}
WORD highWord(DWORD v) {
    return static_cast<WORD>(v >> 16);
}

// Reads one target slot of a fleet or squadron; v starts at 0, so 0 comes back if the accessor
// leaves it untouched.
DWORD targetSlot(WORD country, WORD unit, int isFleet, WORD slot) {
    DWORD v = 0;
    if (isFleet == 1)
        getFDstrTarget(country, unit, slot, &v);
    else
        getCpDstrTarget(country, unit, slot, &v);
    return v;
}

// The base in the first word of a unit's position (where it lies in port).
WORD portOf(WORD country, WORD unit, int isFleet) {
    DWORD p = 0;
    if (isFleet == 1)
        getFDposition(country, unit, &p);
    else
        getCpDposition(country, unit, &p);
    return lowWord(p);
}

BYTE weatherAt(DWORD point) {
    WORD xy[2] = {lowWord(point), highWord(point)};
    return getWeatherAt(xy);
}

BYTE baseWeather(WORD base) {
    WORD xy[2] = {};
    getBDposition(base, xy);
    return getWeatherAt(xy);
}

// The weather over a fleet or squadron: at its base while it lies in port (its position then holds
// the base, not a point), else at its position.
BYTE unitWeather(WORD country, WORD unit, int isFleet) {
    const bool inPort = isFleet == 1 ? checkFDstay(country, unit) == 1 : checkCpDstay(country, unit) == 1;
    if (inPort) {
        const WORD base = portOf(country, unit, isFleet);
        // A port index out of range gives storm weather, so checkTDfairWeather fails for such a
        // unit.
        return base < baseCount() ? baseWeather(base) : kStormWeather;
    }
    DWORD p = 0;
    if (isFleet == 1)
        getFDposition(country, unit, &p);
    else
        getCpDposition(country, unit, &p);
    return weatherAt(p);
}

bool deployedFleet(WORD country, WORD fleet) {
    return checkFDexistence(country, fleet) == 1 && checkFDnondeploy(country, fleet) == 0;
}

bool deployedSquadron(WORD country, WORD corps) {
    return checkCpDexistence(country, corps) == 1 && checkCpDnondeploy(country, corps) == 0;
}

// The squadrons a fleet (isFleet 1) or one squadron stands for.
std::vector<WORD> squadronsConcerned(WORD country, WORD unit, int isFleet) {
    if (isFleet == 1) return listSquadronsOf(country, unit, 0);
    return {unit};
}

// The ships of those squadrons, in troop order.
std::vector<WORD> shipsConcerned(WORD country, WORD unit, int isFleet) {
    // Flags the concerned squadrons first, so each troop is checked with one lookup; squadron
    // numbers out of range are dropped.
    std::array<bool, kSquadronsPerPower> concerned{};
    for (WORD s : squadronsConcerned(country, unit, isFleet))
        if (s < kSquadronsPerPower) concerned[s] = true;
    std::vector<WORD> ships;
    const WORD troops = getMaxTroop(country);
    for (WORD t = 0; t < troops; ++t) {
        if (checkTDexistence(country, t) != 1 || getTDtype(country, t) == kNoSquadronType) continue;
        if (!isShipKind(getUDtype(getTDnoUnit(country, t)))) continue;
        const BYTE corps = getTDnoCorps(country, t);
        if (corps < kSquadronsPerPower && concerned[corps]) ships.push_back(t);
    }
    return ships;
}

// For a fleet, the bits are cleared on the fleet and on every member squadron; for a squadron,
// only on that squadron.
void clearThink(WORD country, WORD unit, int isFleet, BYTE bits) {
    if (isFleet == 1) {
        bresetFDcompThink(country, unit, bits);
        for (WORD s : listSquadronsOf(country, unit, 0))
            bresetCpDcompThink(country, s, bits);
    } else {
        bresetCpDcompThink(country, unit, bits);
    }
}

// Puts the fleet on the route's first leg toward the destination when a route of more than the
// start itself exists.
void sailFleet(WORD country, WORD fleet, WORD start, WORD destination) {
    // route[0] is the start and route[1] the first leg, so a count of 1 or less means there is no
    // leg to take.
    std::array<BYTE, kMaxBases> route{};
    if (findBDseaRoute(country, start, destination, route) > 1)
        setFDcompTarget(country, fleet, start, route[1], destination);
}

// Swaps each entry in turn with a random one.
template <typename T> void shuffle(std::vector<T>& list) {
    // n must be at least 1 for randomIndex; launchCompOffensive calls this only when n is above 1.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i)
        std::swap(list[i], list[randomIndex(n)]);
}

// Divisions at the transport squadron's base go aboard its empty ships, the first n of them for a
// drawn n, while more than two remain there.
void embarkDivisions(WORD country, WORD corps, WORD base) {
    const std::vector<WORD> ships = listTroopsOf(country, corps, 0);
    if (ships.empty()) return;
    // The key buffer is sized to capacity for the accessor and then cut back to the count it
    // returns.
    std::vector<WORD> keys(kTroopListCapacity);
    keys.resize(static_cast<std::size_t>(getTDlistGroundAtBase(country, base, keys)));
    const std::vector<WORD> divisions = unitKeyIndices(keys);
    // n runs from 1 to the number of ships, and a ship skipped because it already carries
    // something still counts toward n. Example: five divisions and three empty ships with n 3 load
    // three divisions, leaving two. With three divisions only one loads, because the loop stops
    // once no more than kDivisionsKept remain.
    const auto n = static_cast<std::size_t>(getRandomRange(1, static_cast<int>(ships.size())));
    std::size_t next = 0;
    for (std::size_t i = 0; i < n && i < ships.size(); ++i) {
        if (divisions.size() - next <= kDivisionsKept) break;
        if (listTDcarried(country, ships[i], nullptr, 0) != 0) continue;
        loadTDonCarrier(country, divisions[next++], ships[i]);
    }
}

// The bases of the country's occupation plans that still have a port standing.
std::vector<WORD> planTargets(WORD country) {
    // The plan holds kPlanEntries pairs, each a kind byte and a base byte. Only occupation entries
    // whose base is in range and has a building found by searchBdDkind2 are kept.
    BYTE plan[2 * kPlanEntries] = {};
    getCDplan(country, plan);
    std::vector<WORD> out;
    for (int e = 0; e < kPlanEntries; ++e) {
        const WORD base = plan[2 * e + 1];
        if (plan[2 * e] == kPlanOccupation && base < baseCount() && searchBdDkind2(base) != kNoBuilding)
            out.push_back(base);
    }
    return out;
}

// The base where a division overruns an enemy position has become no target, or the division is
// worn out: it falls back by road, or is lost on a friendly base with nowhere to go.
void checkOverrun(WORD country, WORD troop) {
    // The base is in the low byte of the overrun value. The troop keeps going only when that base
    // is unowned or at war with it and section 0's endurance is above kOverrunEndurance. Otherwise
    // it moves to a random road-linked base. With no link it is killed if the base's owner is a
    // country not at war with it, which includes neutrals and not only allies; on an unowned base
    // nothing happens.
    if (checkTDarmyOverrun(country, troop) != 1) return;
    WORD value = 0;
    const WORD base = getTDarmyOverrun(country, troop, &value) & 0xFF;
    if (base >= baseCount()) return;
    const BYTE owner = getBDnoCountry(base);
    const bool enemy = owner == kNoOwner || atWar(country, owner);
    if (enemy && getTDendurance(country, troop, 0) > kOverrunEndurance) return;
    std::array<BYTE, kMaxBases> linked{};
    const int n = getBDlistRoadLinked(country, base, linked, 1);
    if (n > 0) {
        setTDactionMove(country, troop, linked[randomIndex(static_cast<std::size_t>(n))]);
        return;
    }
    if (owner < kNoOwner && countryExists(owner) && !atWar(country, owner)) killTroopData(country, troop, 1);
}

// Percent chance that an aircraft kind goes scouting; any kind not listed gets 0 and never scouts.
int scoutingOdds(BYTE kind) {
    switch (kind) {
    case 0x41:
    case 0x50:
    case 0x53:
        return 20;
    case 0x43:
    case 0x47:
    case 0x51:
    case 0x57:
        return 80;
    case 0x48:
        return 15;
    case 0x4A:
    case 0x4B:
        return 50;
    case 0x56:
        return 60;
    default:
        return 0;
    }
}

bool fliesCover(BYTE kind) {
    return kind == 0x40 || kind == 0x45 || kind == 0x49 || kind == 0x59;
}

// Cover kinds never scout. The odds are rolled before the weather is checked, and a failed roll or
// bad weather leaves the troop idle.
void sendAircraftOut(WORD country, WORD troop, BYTE kind) {
    if (fliesCover(kind)) {
        if (getRandomRange(0, 99) < kCoverOdds && checkTDfairWeather(country, troop) == 1)
            setTDactionCover(country, troop);
        return;
    }
    if (getRandomRange(0, 99) < scoutingOdds(kind) && checkTDfairWeather(country, troop) == 1)
        setTDactionScout(country, troop, static_cast<WORD>(getRandomRange(0, kScoutSlots - 1)));
}

// Care of a fleet or squadron in port by its thinking bits, the first that is set.
void serveInPort(WORD country, WORD unit, int isFleet) {
    // Only the first matching need is handled in a call. While supply is needed, supply and refit
    // both run, and the dock and leg needs wait for a later call. The supply bit clears only when
    // supplyCompGroup returns 1, and the aircraft bit only when at least one ship embarked
    // aircraft.
    const BYTE think = isFleet == 1 ? getFDcompThink(country, unit) : getCpDcompThink(country, unit);
    if ((think & kThinkNeedsSupply) != 0) {
        if (supplyCompGroup(country, unit, isFleet, 0) == 1) {
            if (isFleet == 1)
                bresetFDcompThink(country, unit, kThinkNeedsSupply);
            else
                bresetCpDcompThink(country, unit, kThinkNeedsSupply);
        }
        if (refitCompGroup(country, unit, isFleet) == 1)
            clearThink(country, unit, isFleet, kThinkNeedsAircraft);
        return;
    }
    if ((think & kThinkNeedsDock) != 0) {
        const WORD base = portOf(country, unit, isFleet);
        // With no dock status at this base, the unit is sent off and keeps its dock bit, so it is
        // served again when it lies in a port with a dock.
        if (base < baseCount() && (getBDstatus(base) & kBaseStatusDock) == 0) {
            sendCompToDock(country, unit, base, isFleet);
        } else {
            (void)supplyCompGroup(country, unit, isFleet, 1); // putting ships under repair serves them all
            clearThink(country, unit, isFleet, kThinkNeedsDock);
        }
        return;
    }
    if (isFleet == 1 && (think & kThinkMoreLegs) != 0) {
        const WORD base = portOf(country, unit, 1);
        // The final destination is the high word of target slot 2. A route shorter than 2 bases
        // means the unit has arrived, so the bit is dropped; otherwise the next leg is set.
        const WORD final = highWord(targetSlot(country, unit, 1, 2));
        std::array<BYTE, kMaxBases> route{};
        if (findBDseaRoute(country, base, final, route) < 2)
            bresetFDcompThink(country, unit, kThinkMoreLegs);
        else
            setFDcompTarget(country, unit, base, route[1], final);
    }
}

// Fleets lying in port are served only when their command check is not 1. At sea, a fleet
// continues its route unless slot 0's low word is kLegUnderWay. Squadrons are handled only when
// they belong to no fleet.
void serveCountryUnits(WORD country) {
    for (WORD f = 0; f < kFleetsPerCountry; ++f) {
        if (!deployedFleet(country, f)) continue;
        if (checkFDstay(country, f) == 1) {
            if (checkFDcommand(country, f) != 1) serveInPort(country, f, 1);
        } else if (lowWord(targetSlot(country, f, 1, 0)) != kLegUnderWay) {
            continueCompRoute(country, f, 1);
        }
    }
    for (WORD s = 0; s < kSquadronsPerPower; ++s) {
        if (!deployedSquadron(country, s) || getCpDnoFleet(country, s) != kCorpsOutsideFleet) continue;
        if (checkCpDstay(country, s) == 1) {
            if (checkCpDcommand(country, s) != 1) serveInPort(country, s, 0);
            continue;
        }
        // Each call, a submarine squadron at sea gets move setting 2 or 0 at random.
        if (getCpDkind(country, s) == kSubmarineSquadron)
            setCpDmove(country, s, getRandomRange(0, 1) == 0 ? 2 : 0);
        if (lowWord(targetSlot(country, s, 0, 0)) != kLegUnderWay) continueCompRoute(country, s, 0);
    }
}

} // namespace

int launchCompOffensive(WORD country) {
    // Always returns 1. Country 0 and countries that are not major powers do nothing.
    if (country == 0 || country >= kMajorPowerCount || !countryExists(country)) return 1;
    std::array<BYTE, kFleetsPerCountry> flags{};
    for (WORD s = 0; s < kSquadronsPerPower; ++s) {
        if (!deployedSquadron(country, s)) continue;
        const BYTE fleet = getCpDnoFleet(country, s);
        if (fleet >= kFleetsPerCountry) continue;
        const BYTE kind = getCpDkind(country, s);
        if (kind >= 1 && kind <= kLastCombatSquadron) flags[fleet] |= kCombatSquadronFlag;
        if (kind != kTransportSquadron) continue;
        flags[fleet] |= kTransportSquadronFlag;
        // Divisions board only at a base in range; a transport squadron still flags its fleet when
        // it has no such base.
        const WORD base = getUnitStayBase(country, s, 1);
        if (base < baseCount()) embarkDivisions(country, s, base);
    }

    std::vector<WORD> forces;
    for (WORD f = 0; f < kFleetsPerCountry; ++f)
        if (flags[f] == kTaskForce && checkFDstay(country, f) == 1 && checkFDcommand(country, f) != 1)
            forces.push_back(f);
    const std::size_t n = forces.size();
    // The plan group takes the first half of the shuffled forces, rounded up, and the border group
    // the rest. Example: five forces give three for plans and two for borders, starting at index
    // 3. kPlanOnlyCountry puts all five in the plan group.
    std::size_t planGroup = country == kPlanOnlyCountry ? n : (n + 1) / 2;
    std::size_t borderGroup = country == kPlanOnlyCountry ? 0 : n / 2;
    std::size_t borderStart = planGroup;
    if (n > 1) shuffle(forces);

    const std::vector<WORD> targets = planTargets(country);
    // With no plan targets, every force goes to the border group from index 0, kPlanOnlyCountry
    // included.
    if (targets.empty()) {
        borderGroup += planGroup;
        borderStart = 0;
    } else {
        for (std::size_t i = 0; i < planGroup; ++i) {
            const WORD fleet = forces[i];
            const WORD start = portOf(country, fleet, 1);
            const WORD target = targets[randomIndex(targets.size())];
            const BYTE owner = getBDnoCountry(target);
            // Each plan fleet draws its own target and sails only if that base is unowned or at
            // war; otherwise it stays in port this time.
            if (owner == kNoOwner || atWar(country, owner)) sailFleet(country, fleet, start, target);
        }
    }

    std::array<BYTE, kMaxBases> ranked{};
    const int m = rankBorderBases(country, ranked);
    // With no ranked border base the border group stays in port.
    if (m <= 0) return 1;
    // Each border fleet picks at random among the lowest-valued bases, up to kBorderChoice of
    // them.
    const std::size_t choice = std::min<std::size_t>(static_cast<std::size_t>(m), kBorderChoice);
    for (std::size_t i = borderStart; i < borderStart + borderGroup && i < n; ++i) {
        const WORD fleet = forces[i];
        sailFleet(country, fleet, portOf(country, fleet, 1), ranked[randomIndex(choice)]);
    }
    return 1;
}

int rankBorderBases(WORD country, std::span<BYTE> out) {
    std::array<BYTE, kMaxBases> border{};
    // A negative count from listBDborder is treated as none.
    const auto n = static_cast<std::size_t>(std::max(listBDborder(country, border, 0, 0), 0));
    std::vector<std::pair<BYTE, DWORD>> valued;
    for (std::size_t i = 0; i < n; ++i) {
        const BYTE b = border[i];
        const BYTE owner = getBDnoCountry(b);
        // The owner is cleared only while listBDreachable counts with the base taken out of the
        // country's hands. It is put back right after, and the order of these three calls must be
        // kept or the base stays unowned.
        setBDnoCountry(b, kNoOwner);
        valued.emplace_back(b, listBDreachable(country, 1));
        setBDnoCountry(b, owner);
    }
    // Selection sort: the first of the lowest values comes first.
    const std::size_t written = std::min(valued.size(), out.size());
    for (std::size_t i = 0; i < written; ++i) {
        std::size_t lowest = i;
        for (std::size_t j = i + 1; j < valued.size(); ++j)
            if (valued[j].second < valued[lowest].second) lowest = j;
        std::swap(valued[i], valued[lowest]);
        out[i] = valued[i].first;
    }
    return static_cast<int>(written);
}

// Returns 1. Each country loop stops at the first country that does not exist.
int runCompScouting() {
    // Units are served only for powers whose enter check is 1, but aircraft and overruns are
    // handled for every existing major power after country 0.
    for (WORD c = 1; c < kMajorPowerCount && countryExists(c); ++c)
        if (checkCDenter(c) == 1) serveCountryUnits(c);
    for (WORD c = 1; c < kMajorPowerCount && countryExists(c); ++c) {
        forEachExistingTroop(c, [c](WORD t) {
            const BYTE kind = getUDtype(getTDnoUnit(c, t));
            // An idle aircraft of a troop with a squadron type goes out; any other troop, busy
            // aircraft included, gets the overrun check instead.
            if (getTDtype(c, t) != kNoSquadronType && getTDstrAction(c, t) == 0 && isAircraftKind(kind))
                sendAircraftOut(c, t, kind);
            else
                checkOverrun(c, t);
        });
    }
    for (WORD c = kFirstMinorCountry; c <= kLastMinorCountry && countryExists(c); ++c) {
        forEachExistingTroop(c, [c](WORD t) {
            if (getTDtype(c, t) != kNoSquadronType) checkOverrun(c, t);
        });
    }
    return 1;
}

int checkTDfairWeather(WORD country, WORD troop) {
    BYTE weather = kStormWeather;
    // A troop at a base holds the base in its corps field and takes that base's weather.
    if (getTDtype(country, troop) == kAtBaseType) {
        const WORD base = getTDnoCorps(country, troop);
        if (base >= baseCount()) return 0;
        weather = baseWeather(base);
    } else {
        const WORD carrier = getTDnoCarrier(country, troop);
        // A carrier value of 0 or one flagged as a building means the troop is not aboard a ship,
        // so the answer is 0. Otherwise it is the ship's troop index plus 1: carrier 5 means troop
        // 4.
        if (carrier == 0 || (carrier & kCarrierIsBuilding) != 0) return 0;
        const auto ship = static_cast<WORD>(carrier - 1);
        if (ship >= getMaxTroop(country)) return 0;
        const WORD corps = getTDnoCorps(country, ship);
        if (corps >= kSquadronsPerPower || country >= kMajorPowerCount) return 0;
        const WORD fleet = getCpDnoFleet(country, corps);
        // A ship in a fleet takes the fleet's weather, and one in a squadron outside any fleet
        // takes the squadron's. Either must be deployed.
        if (fleet < kFleetsPerCountry) {
            if (!deployedFleet(country, fleet)) return 0;
            weather = unitWeather(country, fleet, 1);
        } else {
            if (!deployedSquadron(country, corps)) return 0;
            weather = unitWeather(country, corps, 0);
        }
    }
    return weather <= kFairWeatherLimit ? 1 : 0;
}

// Mode 1 starts repair of all sections on each ship that needs it and returns 1. Mode 0 returns 0
// at the first ship for which supplyTDatBase returns nonzero, after a possible stock purchase. It
// returns 1 when no ship does so, which includes no ships or a port out of range.
int supplyCompGroup(WORD country, WORD unit, int isFleet, int mode) {
    const WORD base = portOf(country, unit, isFleet);
    for (WORD ship : shipsConcerned(country, unit, isFleet)) {
        if (mode == 1) {
            if (checkTDneedRepair(country, ship) == 1) startTDrepair(country, ship, 0, kAllSections);
            continue;
        }
        if (base >= baseCount() || supplyTDatBase(country, ship, base, 1) == 0) continue;
        const DWORD points = getCDcPoint(country);
        // Example: 5200 points and a stock of 900 become 4200 points and a stock of 1900, unless
        // kMaxBaseStock is lower. The points are taken in full even when the stock is capped.
        if (country != 0 && points > kPurchaseFloor) {
            // The stock cannot rise past what a base holds.
            setBDcts(base,
                     static_cast<WORD>(std::min<DWORD>(getBDcts(base) + kStockPurchase, kMaxBaseStock)));
            setCDcPoint(country, points - kStockPurchase);
        }
        return 0;
    }
    return 1;
}

// Every ship of every concerned squadron is tried, with no early stop; the result is 1 when any of
// them embarked aircraft.
int refitCompGroup(WORD country, WORD unit, int isFleet) {
    int any = 0;
    for (WORD s : squadronsConcerned(country, unit, isFleet))
        for (WORD ship : listTroopsOf(country, s, 0))
            if (embarkCompAircraft(country, ship) == 1) any = 1;
    return any;
}

void continueCompRoute(WORD country, WORD unit, int isFleet) {
    if (isFleet != 1) {
        // A squadron outside a fleet takes its next long move only while it needs a dock.
        if ((getCpDcompThink(country, unit) & kThinkNeedsDock) != 0) setNextLongMove(country, unit, 0);
        return;
    }
    const std::vector<WORD> squadrons = listSquadronsOf(country, unit, 0);
    const auto n = static_cast<WORD>(squadrons.size());
    WORD needDock = 0;
    for (WORD s : squadrons)
        if ((getCpDcompThink(country, s) & kThinkNeedsDock) != 0) ++needDock;
    const WORD final = highWord(targetSlot(country, unit, 1, 2));
    const BYTE owner = final < baseCount() ? getBDnoCountry(final) : kNoOwner;
    const WORD size = friendlyOwner(country, owner) ? kFriendlyDestinationSize : n;
    // A fleet moves on when at least half its squadrons need a dock, or when its destination is
    // not allied and it has fewer than four squadrons. Example: five squadrons, two needing a
    // dock, hostile destination: 5 > 4 and 5 is not below 4, so it waits. An empty fleet always
    // moves, since 0 <= 0.
    if (n <= 2 * needDock || size < kFriendlyDestinationSize) setNextLongMove(country, unit, 1);
}

void sendCompToDock(WORD country, WORD unit, WORD base, int isFleet) {
    if (base >= baseCount()) return;
    WORD destination = kMaxBases;
    std::vector<WORD> ports;
    for (WORD slot = 0; slot < kSeaSlots; ++slot) {
        // A head value is a base index plus 1, and 0 marks an empty slot.
        const BYTE head = getMovHead(base, slot);
        if (head == 0) continue;
        const auto n = static_cast<WORD>(head - 1);
        if (n >= baseCount() || checkBDenter(n) != 1 || checkBDstayPort(n) != 0) continue;
        const BYTE owner = getBDnoCountry(n);
        // Secret bases are skipped unless the country owns them, and every candidate must also
        // pass friendlyOwner.
        if (checkBDscecret(n) == 1 && owner != country) continue;
        if (!friendlyOwner(country, owner)) continue;
        // The last neighbouring base with a dock wins. Without one, a random dockless candidate is
        // used, and without any candidate the country's own base from getCDnoBase.
        if ((getBDstatus(n) & kBaseStatusDock) != 0)
            destination = n;
        else
            ports.push_back(n);
    }
    if (destination == kMaxBases)
        destination = ports.empty() ? getCDnoBase(country) : ports[randomIndex(ports.size())];
    std::array<BYTE, kMaxBases> route{};
    if (findBDseaRoute(country, base, destination, route) <= 1) return;
    // A fleet gets the full target, with its first leg and destination; a squadron is only sent
    // along the first leg.
    if (isFleet == 1)
        setFDcompTarget(country, unit, base, route[1], destination);
    else
        sendCpDalongRoute(country, unit, base, route[1]);
}
