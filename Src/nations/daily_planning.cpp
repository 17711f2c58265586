/*
 * Plans the computer powers' day. makeUnitPosTable takes one snapshot of where each deployable
 * major-power fleet and squadron stands outside storms, and planComputerCountries passes that same
 * snapshot to every step. The steps run in a fixed order: ship attacks for each placed unit of the
 * major powers from country 1 on, then ground advances (on occupation plans, on the road fronts of
 * countries 1 and 4, for country 3, and for each minor country in use), then air strikes. Ground
 * advances order divisions from a target's road neighbours onto it, with odds drawn per division.
 * Air strikes go through BomberBases, which lets each bomber base serve at most one target a day,
 * first for base targets and then for scouted enemy units.
 */
#include "nations/daily_planning.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "data/base_table.h"
#include "data/event_references.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_membership.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "nations/plan_selection.h"
#include "shell/random.h"
#include "strategy/base_networks.h"
#include "strategy/map_geometry.h"
#include "strategy/strategic_map_units.h"
#include "strategy/unit_moves.h"

namespace {

// The attack action codes against a base, a fleet and a squadron, by day and by night; dayOrNight
// picks one of each pair.
constexpr BYTE kAttackBaseByDay = kActionDayAttack;
constexpr BYTE kAttackFleetByDay = 5;
constexpr BYTE kAttackSquadronByDay = 6;
constexpr BYTE kAttackBaseByNight = kActionNightAttack;
constexpr BYTE kAttackFleetByNight = 8;
constexpr BYTE kAttackSquadronByNight = 9;

// Divisions with less section-0 endurance than this (a full one has 500) do not advance.
constexpr WORD kAdvanceEndurance = 150;
// What each base of the road front keeps, and the odds in 100 that one of the rest goes.
constexpr std::size_t kFrontKeep = 4;
constexpr int kFrontOdds = 50;
// When a key base of kKeyBaseOverrides is the target, each neighbouring base keeps one division
// and every other able division goes (odds 100 in 100).
constexpr std::size_t kKeyBaseKeep = 1;
constexpr int kKeyBaseOdds = 100;

// The key bases that, while their progress flag is set and its closing flag clear, draw the
// advance and the strikes of countries 1 and 4, the later replacing the earlier.
struct KeyBaseOverride {
    ProgressFlag flag;
    ProgressFlag closed;
    const char* code;
};
// A key base counts for the advance only when it is on the country's road front, and for strikes
// only when its weather is fair.
constexpr KeyBaseOverride kKeyBaseOverrides[] = {
    {ProgressFlag::SanFranciscoTaken, ProgressFlag::SanFranciscoRetaken, "SFC"},
    {ProgressFlag::NewYorkTaken, ProgressFlag::NewYorkRetaken, "NYK"},
    {ProgressFlag::PanamaTaken, ProgressFlag::PanamaRetaken, "PNM"}};

// Country 1's strike modes: home-island targets and the raid base barred, the special raid, and
// normal strikes.
constexpr int kStrikeRestricted = 0;
constexpr int kStrikeSpecialRaid = 1;
constexpr int kStrikeNormal = 2;
constexpr std::size_t kRaidSize = 5;
// At most two base targets and two unit targets per country per day, after the shuffle.
constexpr std::size_t kMaxTargets = 2;

WORD baseCount() {
    // Clamped to the table's capacity, so base loops and the per-base vectors never pass
    // kMaxBases.
    return std::min<WORD>(getSDnumBase(), kMaxBases);
}

// Major-power loops written as `c < kMajorPowerCount && countryExists(c)` stop at the first
// missing country.
bool countryExists(WORD country) {
    return country < getSDnumCountry();
}

bool inUse(WORD country) {
    return countryExists(country) && checkCDenter(country) == 1;
}

bool atWar(WORD country, WORD other) {
    // Never true for the country itself or for an index past the country count.
    return countryExists(other) && other != country && getCDdiplo(country, other) == kRelationWar;
}

// An owner of no country, or one at war with the country.
bool hostileOwner(WORD country, WORD owner) {
    // Values below kNoOwner are countries; any value above it counts as neither unowned nor
    // hostile.
    return owner == kNoOwner || (owner < kNoOwner && atWar(country, owner));
}

BYTE weatherAt(DWORD point) {
    // A packed point holds x in the low word and y in the high word.
    WORD xy[2] = {static_cast<WORD>(point & 0xFFFF), static_cast<WORD>(point >> 16)};
    return getWeatherAt(xy);
}

BYTE baseWeather(WORD base) {
    WORD xy[2] = {};
    getBDposition(base, xy);
    return getWeatherAt(xy);
}

bool stormAt(WORD base) {
    return baseWeather(base) == kStormWeather;
}

bool fairAt(WORD base) {
    // An index at or past the base count is never fair, so a lookup that resolved to no base never
    // qualifies.
    return base < baseCount() && baseWeather(base) <= kFairWeatherLimit;
}

// Day with odds 1 in 5, else night.
BYTE dayOrNight(BYTE byDay, BYTE byNight) {
    return getRandomRange(0, 4) == 0 ? byDay : byNight;
}

WORD randomEntry(std::size_t n) {
    // Returns an index in 0..n-1, so n must not be zero; every caller checks for an empty list
    // first.
    return static_cast<WORD>(getRandomRange(0, static_cast<int>(n) - 1));
}

// The base's road neighbours on the node graph, in slot order.
std::vector<WORD> roadNeighbours(WORD base) {
    std::vector<WORD> out;
    for (WORD slot = 0; slot < kMovSlots; ++slot) {
        // Nodes are stored one-based with 0 meaning no link, and only road links count.
        const BYTE node = getBDnode(base, slot);
        if (node == 0 || checkBDnodeRoad(base, slot) != 1) continue;
        const WORD n = static_cast<WORD>(node - 1);
        if (n < baseCount()) out.push_back(n);
    }
    return out;
}

std::vector<WORD> divisionsAt(WORD country, WORD base) {
    std::vector<WORD> keys(kTroopListCapacity);
    // The buffer is sized to capacity, then cut to the count the list call returns before the keys
    // become troop indices.
    keys.resize(static_cast<std::size_t>(getTDlistGroundAtBase(country, base, keys)));
    return unitKeyIndices(keys);
}

bool canAdvance(WORD country, WORD troop) {
    // A division needs no standing action and at least 150 endurance in section 0.
    return getTDstrAction(country, troop) == 0 && getTDendurance(country, troop, 0) >= kAdvanceEndurance;
}

// Each division of the list, with the odds in 100 drawn for it, advances onto the base when it can.
void advanceDivisions(WORD country, std::span<const WORD> divisions, WORD target, int odds) {
    for (WORD troop : divisions) {
        // The roll is drawn before canAdvance, so every division in the list uses up one random
        // draw whether or not it can move.
        if (getRandomRange(0, 99) < odds && canAdvance(country, troop))
            orderTDtoTarget(country, troop, target, 0);
    }
}

// The country's divisions at its road neighbours of the target (not under storm, and passing
// `from`) advance onto it with the odds.
template <typename From> void advanceOnto(WORD country, WORD target, int odds, From from) {
    // A storm at the target stops the whole advance; a storm at a neighbour only stops that
    // neighbour's divisions.
    if (stormAt(target)) return;
    for (WORD n : roadNeighbours(target)) {
        if (getBDnoCountry(n) != country || !from(n) || stormAt(n)) continue;
        advanceDivisions(country, divisionsAt(country, n), target, odds);
    }
}

// The country's road front (linkMode 1) of the hostility.
std::vector<BYTE> roadFront(WORD country, int hostility) {
    std::vector<BYTE> list(kMaxBases);
    list.resize(static_cast<std::size_t>(listBDfront(country, 1, list, hostility)));
    return list;
}

// Swaps each entry in turn with a random one, then keeps the first kMaxTargets.
template <typename T> void shuffleAndCut(std::vector<T>& list) {
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i)
        std::swap(list[i], list[randomEntry(n)]);
    if (list.size() > kMaxTargets) list.resize(kMaxTargets);
}

bool isPlaced(DWORD p) {
    return p != kNotAtSea;
}

} // namespace

UnitPosTable makeUnitPosTable() {
    // Every slot starts at kNotAtSea, and a unit that is skipped or under storm keeps it, which
    // hides that unit from attacks and strikes today.
    UnitPosTable table{};
    for (auto& row : table.fleets)
        row.fill(kNotAtSea);
    for (auto& row : table.squadrons)
        row.fill(kNotAtSea);
    for (WORD c = 0; c < kMajorPowerCount && countryExists(c); ++c) {
        // Country 3 counts while Country3AtTokyo is set, even when it is not entered.
        if (checkCDenter(c) != 1 && !(c == 3 && checkUDfGlobal(ProgressFlag::Country3AtTokyo) == 1)) continue;
        for (WORD f = 0; f < kFleetsPerCountry; ++f) {
            if (checkFDexistence(c, f) != 1 || checkFDnondeploy(c, f) == 1 || checkFDstay(c, f) == 1)
                continue;
            DWORD p = 0;
            getFDposition(c, f, &p);
            if (weatherAt(p) != kStormWeather) table.fleets[c][f] = p;
        }
        for (WORD s = 0; s < kSquadronsPerPower; ++s) {
            // A squadron must also not be subordinate to be placed.
            if (checkCpDexistence(c, s) != 1 || checkCpDnondeploy(c, s) == 1 || checkCpDsubord(c, s) == 1 ||
                checkCpDstay(c, s) == 1)
                continue;
            DWORD p = 0;
            getCpDposition(c, s, &p);
            if (weatherAt(p) != kStormWeather) table.squadrons[c][s] = p;
        }
    }
    return table;
}

int planComputerCountries() {
    const UnitPosTable table = makeUnitPosTable();
    // Ship attacks start at country 1, while the table also holds country 0's units as possible
    // targets.
    for (WORD c = 1; c < kMajorPowerCount && countryExists(c); ++c) {
        if (checkCDenter(c) != 1 && !(c == 3 && checkUDfGlobal(ProgressFlag::Country3AtTokyo) == 1)) continue;
        for (WORD f = 0; f < kFleetsPerCountry; ++f)
            if (isPlaced(table.fleets[c][f])) pickCompUnitAttack(c, f, 1, table);
        for (WORD s = 0; s < kSquadronsPerPower; ++s)
            if (isPlaced(table.squadrons[c][s])) pickCompUnitAttack(c, s, 0, table);
    }
    // The advances run after every ship attack and before any air strike; countries 1 and 4
    // advance on their fronts after their plan advances.
    for (WORD c = 1; c < kMajorPowerCount && countryExists(c); ++c)
        advanceCompArmiesOnPlan(c);
    advanceCompArmyToFront(1);
    advanceCompArmyToFront(4);
    advanceCountry3Army();
    for (WORD c = kMajorPowerCount; c < kMaxCountries; ++c)
        if (inUse(c)) advanceMinorArmy(c);
    for (WORD c = 1; c < kMajorPowerCount && countryExists(c); ++c)
        planCompAirStrikes(c, table);
    return 1;
}

void pickCompUnitAttack(WORD country, WORD unit, int isFleet, const UnitPosTable& table) {
    const DWORD p = isFleet == 1 ? table.fleets[country][unit] : table.squadrons[country][unit];
    if (isFleet == 1) {
        DWORD slot = 0;
        // The base of the fleet's target slot 2 is read from the high word.
        getFDstrTarget(country, unit, 2, &slot);
        WORD b = static_cast<WORD>(slot >> 16);
        if (country == 3 && checkUDfGlobal(ProgressFlag::Country3AtTokyo) == 1) b = getEventBaseRef("TKY");
        if (b < baseCount() && checkPosNearWrap(p, getBDpositionPoint(b)) == 1) {
            const BYTE owner = getBDnoCountry(b);
            // An unbroken base of a hostile or no owner near the fleet is attacked, and the unit
            // search is skipped.
            if (hostileOwner(country, owner) && checkBdDbreak(b, 0) == 0) {
                setFlagshipAction(country, unit, dayOrNight(kAttackBaseByDay, kAttackBaseByNight), owner, b);
                return;
            }
            // Next to a neutral base the fleet gets a long move, then still looks for enemy units.
            if (owner < kNoOwner && countryExists(owner) && getCDdiplo(country, owner) == kRelationNeutral)
                setNextLongMove(country, unit, 1);
        }
    }
    // A squadron is named with kSquadronBit so setFlagshipAction can tell it from a fleet.
    const WORD mover = isFleet == 1 ? unit : static_cast<WORD>(unit | kSquadronBit);
    // Countries go in ascending order, each one's fleets before its squadrons, and the first
    // placed enemy within reach is attacked.
    for (WORD c = 0; c < kMajorPowerCount; ++c) {
        if (!atWar(country, c)) continue;
        for (WORD f = 0; f < kFleetsPerCountry; ++f) {
            const DWORD q = table.fleets[c][f];
            if (!isPlaced(q) || checkPosNearWrap(p, q) != 1) continue;
            setFlagshipAction(country, mover, dayOrNight(kAttackFleetByDay, kAttackFleetByNight), c, f);
            return;
        }
        for (WORD s = 0; s < kSquadronsPerPower; ++s) {
            const DWORD q = table.squadrons[c][s];
            if (!isPlaced(q) || checkPosNearWrap(p, q) != 1) continue;
            setFlagshipAction(country, mover, dayOrNight(kAttackSquadronByDay, kAttackSquadronByNight), c, s);
            return;
        }
    }
}

void advanceCompArmiesOnPlan(WORD country) {
    BYTE plan[2 * kPlanEntries] = {};
    // The plan holds kPlanEntries pairs of kind and base.
    getCDplan(country, plan);
    for (int entry = 0; entry < kPlanEntries; ++entry) {
        const WORD target = plan[2 * entry + 1];
        if (plan[2 * entry] != kPlanOccupation || target >= baseCount()) continue;
        if (!hostileOwner(country, getBDnoCountry(target))) continue;
        // Only divisions at neighbours where getBDcts is nonzero join a plan advance.
        advanceOnto(country, target, kFrontOdds, [](WORD n) { return getBDcts(n) != 0; });
    }
}

void advanceCountry3Army() {
    constexpr WORD kCountry = 3;
    if (!countryExists(kCountry)) return;
    // Country 3's front is drawn with hostility 1, while countries 1 and 4 use hostility 0.
    const std::vector<BYTE> front = roadFront(kCountry, 1);
    if (front.empty()) return;
    const WORD target = front[randomEntry(front.size())];
    advanceOnto(kCountry, target, kFrontOdds, [](WORD) { return true; });
}

void advanceCompArmyToFront(WORD country) {
    if (!countryExists(country)) return;
    const std::vector<BYTE> front = roadFront(country, 0);
    if (front.empty()) return;
    // For example, with SFC and then PNM active and both on the front, the target ends as PNM with
    // keep 1 and odds 100.
    WORD target = front[randomEntry(front.size())];
    std::size_t keep = kFrontKeep;
    int odds = kFrontOdds;
    for (const KeyBaseOverride& o : kKeyBaseOverrides) {
        const WORD key = getEventBaseRef(o.code);
        if (checkUDfGlobal(o.flag) != 1 || checkUDfGlobal(o.closed) == 1) continue;
        if (std::find(front.begin(), front.end(), key) == front.end()) continue;
        target = key;
        keep = kKeyBaseKeep;
        odds = kKeyBaseOdds;
    }
    if (stormAt(target)) return;
    const WORD capital = getCDnoCapital(country);
    const WORD home = getCDnoBase(country);
    for (WORD n : roadNeighbours(target)) {
        // The capital and the home base never send divisions.
        if (getBDnoCountry(n) != country || n == capital || n == home || stormAt(n)) continue;
        const std::vector<WORD> divisions = divisionsAt(country, n);
        // The last `keep` divisions of each base stay.
        if (divisions.size() <= keep) continue;
        // With six divisions at a neighbour and keep 4, the first two each roll 50 in 100; with a
        // key base as target, the first five all go if able.
        advanceDivisions(country, std::span(divisions).first(divisions.size() - keep), target, odds);
    }
}

void advanceMinorArmy(WORD country) {
    std::vector<WORD> own;
    // Only entered bases the minor country owns can be the starting base.
    for (WORD b = 0; b < baseCount(); ++b)
        if (checkBDenter(b) == 1 && getBDnoCountry(b) == country) own.push_back(b);
    if (own.empty()) return;
    const WORD start = own[randomEntry(own.size())];
    std::vector<WORD> candidates;
    for (WORD n : roadNeighbours(start)) {
        const BYTE owner = getBDnoCountry(n);
        // An unowned neighbour is never a candidate, unlike in hostileOwner.
        if (owner < kNoOwner && atWar(country, owner)) candidates.push_back(n);
    }
    WORD target = kMaxBases;
    int odds = kFrontOdds;
    // A roll of 50..99 passes, so a candidate is drawn 50 times in 100.
    if (!candidates.empty() && getRandomRange(0, 99) > 49)
        target = candidates[randomEntry(candidates.size())];
    const WORD kil = getEventBaseRef("KIL");
    // Kiel replaces the draw, at full odds, only when it is an enemy neighbour of the start and
    // country 3 does not own it.
    if (checkUDfGlobal(ProgressFlag::KielTargeted) == 1 && kil != kNoBaseRef && getBDnoCountry(kil) != 3 &&
        std::find(candidates.begin(), candidates.end(), kil) != candidates.end()) {
        target = kil;
        odds = kKeyBaseOdds;
    }
    // No enemy neighbour drawn: the division stays where it is today.
    if (target == kMaxBases) return;
    // Divisions come from every owned road neighbour of the target, not only from the starting
    // base.
    advanceOnto(country, target, odds, [](WORD) { return true; });
}

namespace {

int strikeMode(WORD country) {
    // Only country 1's mode varies with the date and flags.
    if (country != 1) return kStrikeNormal;
    if (checkGameDate(4, 17, 5, 1) == 1) return kStrikeNormal;
    // While raid bombers are based and both window tests pass, the raid is flown once and strikes
    // are normal after it; any other case is restricted.
    if (checkUDfGlobal(ProgressFlag::RaidBombersBased) == 1 && checkGameDate(4, 17, 4, 18) == 1 &&
        checkGameDate(5, 17, 4, 30) == 1)
        return checkUDfGlobal(ProgressFlag::SpecialRaidFlown) == 1 ? kStrikeNormal : kStrikeSpecialRaid;
    return kStrikeRestricted;
}

bool basedAircraft(WORD country, WORD troop) {
    // Exists, is stationed at a base, is an aircraft type and has no standing action.
    return checkTDexistence(country, troop) == 1 && getTDtype(country, troop) == kAtBaseType &&
           isAircraftKind(getUDtype(getTDnoUnit(country, troop))) && getTDstrAction(country, troop) == 0;
}

DWORD milesBetween(DWORD a, DWORD b) {
    const POINT from{static_cast<LONG>(a & 0xFFFF), static_cast<LONG>(a >> 16)};
    const POINT to{static_cast<LONG>(b & 0xFFFF), static_cast<LONG>(b >> 16)};
    int code = 0;
    return mapMiles(static_cast<DWORD>(getMapDistance(from, to, &code)));
}

// Country 1's raid of the heavy bombers at "KSH" on the home islands, in fair weather over all
// four bases: at most five bombers, on "KRE", "NGY" and three times "TKY".
void flySpecialRaid() {
    const WORD raidBase = getEventBaseRef("KSH");
    const WORD targets[kRaidSize] = {getEventBaseRef("KRE"), getEventBaseRef("NGY"), getEventBaseRef("TKY"),
                                     getEventBaseRef("TKY"), getEventBaseRef("TKY")};
    // Weather is checked at the raid base and at each of the three distinct targets.
    for (WORD b : {raidBase, targets[2], targets[0], targets[1]})
        if (!fairAt(b)) return;
    const WORD bomber = getB30TypeRef();
    std::size_t sent = 0;
    // The first five matching bombers in troop order take KRE, NGY and then TKY three times.
    for (WORD t = 0; t < getMaxTroop(1) && sent < kRaidSize; ++t) {
        if (!basedAircraft(1, t) || getTDnoCorps(1, t) != raidBase || getTDnoUnit(1, t) != bomber) continue;
        setTDactionAttack(1, t, kAttackBaseByDay, 0, targets[sent++]);
    }
    // The flag is set whenever the weather passes, even if fewer than five bombers were sent; a
    // weather failure leaves it clear for another try.
    setUDfGlobal(ProgressFlag::SpecialRaidFlown);
}

// The bomber bases of the day: the based aircraft without orders at each base in fair weather,
// and the base's reach, the largest of their radii; reach 0 for a base without them.
struct BomberBases {
    std::vector<std::vector<WORD>> troops;
    std::vector<DWORD> reach;

    explicit BomberBases(WORD country) : troops(baseCount()), reach(baseCount(), 0) {
        // Per base, -1 means not yet checked, 0 foul and 1 fair, so each base's weather is read at
        // most once.
        std::vector<int> fair(baseCount(), -1);
        // Only a troop that exists is based aircraft: the walk takes them from the membership
        // index for a country of the table (nothing here makes or loses a troop).
        const bool indexed = troopRecordInRange(country, 0) != nullptr;
        for (WORD t = indexed ? nextExistingTroop(country, 0) : 0; t < getMaxTroop(country);
             t = indexed ? nextExistingTroop(country, static_cast<WORD>(t + 1)) : static_cast<WORD>(t + 1)) {
            if (!basedAircraft(country, t)) continue;
            const WORD b = getTDnoCorps(country, t);
            if (b >= baseCount()) continue;
            if (fair[b] < 0) fair[b] = fairAt(b) ? 1 : 0;
            if (fair[b] == 0) continue;
            troops[b].push_back(t);
            // A base's reach is its longest-ranged troop, so a target within reach is always
            // reached by at least one of them.
            reach[b] = std::max(reach[b], compStrikeRadius(getTDfuel(country, t)));
        }
    }

    // The first base of the base order with reach left that passes `qualifies` sends its troops
    // whose radius reaches the point; the base serves no further target today. A base without
    // reach is passed over before its distance is measured.
    template <typename Qualifies, typename Send>
    void strike(WORD country, DWORD point, Qualifies qualifies, Send send) {
        for (WORD b = 0; b < baseCount(); ++b) {
            // A base already used today, or one with no bombers, has reach 0.
            if (reach[b] == 0) continue;
            const DWORD d = milesBetween(point, getBDpositionPoint(b));
            if (!qualifies(b, d)) continue;
            for (WORD t : troops[b])
                if (compStrikeRadius(getTDfuel(country, t)) >= d) send(t);
            // The base is spent even if none of its troops had the range.
            reach[b] = 0;
            return;
        }
    }
};

// The hostile bases the country's bombers may strike today, before the shuffle.
std::vector<WORD> baseTargets(WORD country) {
    std::vector<WORD> list;
    auto add = [&list](WORD b) {
        // Every added base must be fair; the same base may be added twice and can then draw two
        // strikes.
        if (fairAt(b)) list.push_back(b);
    };
    BYTE plan[2 * kPlanEntries] = {};
    getCDplan(country, plan);
    for (int entry = 0; entry < kPlanEntries; ++entry) {
        const BYTE kind = plan[2 * entry];
        const WORD b = plan[2 * entry + 1];
        if ((kind == kPlanOccupation || kind == kPlanDestruction) && b < baseCount() &&
            hostileOwner(country, getBDnoCountry(b)))
            add(b);
    }
    for (WORD c = 0; c < kMajorPowerCount && countryExists(c); ++c) {
        BYTE ally = 0, entry = 0;
        // A base is added from another power's plan entry when that power's cooperation request
        // names this country.
        if (c == country || getUDcoopRequest(c, &ally, &entry) != 1 || ally != country ||
            entry >= kPlanEntries)
            continue;
        BYTE theirs[2 * kPlanEntries] = {};
        getCDplan(c, theirs);
        add(theirs[2 * entry + 1]);
    }
    for (WORD c = 0; c < kMajorPowerCount; ++c) {
        // The home base and capital of each entered enemy are added while that enemy still owns
        // them.
        if (!atWar(country, c) || checkCDenter(c) != 1) continue;
        for (WORD b : {static_cast<WORD>(getCDnoBase(c)), static_cast<WORD>(getCDnoCapital(c))})
            if (b < baseCount() && getBDnoCountry(b) == c) add(b);
    }
    return list;
}

bool homeIslandTarget(WORD base) {
    // The bases barred to country 1 in restricted mode.
    for (const char* code : {"TKY", "KRE", "NGY", "MRK", "SPR"})
        if (getEventBaseRef(code) == base) return true;
    return false;
}

} // namespace

void planCompAirStrikes(WORD country, const UnitPosTable& table) {
    const int mode = strikeMode(country);
    const WORD bsl = getEventBaseRef("BSL");
    // Country 2 makes no strikes on enemy units while it owns BSL.
    const bool unitStrikes = !(country == 2 && bsl != kNoBaseRef && getBDnoCountry(bsl) == 2);
    if (mode == kStrikeSpecialRaid) flySpecialRaid();
    // The bomber bases are gathered after the raid is flown, and base strikes and unit strikes
    // share them, so a base used on a base target cannot strike a unit.
    BomberBases bases(country);
    if (mode != kStrikeSpecialRaid) {
        std::vector<WORD> targets = baseTargets(country);
        shuffleAndCut(targets);
        if (country == 1) {
            for (const KeyBaseOverride& o : kKeyBaseOverrides) {
                const WORD key = getEventBaseRef(o.code);
                // A single active fair key base replaces the whole target list, the last such one
                // winning.
                if (checkUDfGlobal(o.flag) == 1 && checkUDfGlobal(o.closed) != 1 && fairAt(key))
                    targets = {key};
            }
        }
        const WORD raidBase = getEventBaseRef("KSH");
        for (WORD target : targets) {
            if (mode == kStrikeRestricted && homeIslandTarget(target)) continue;
            bases.strike(
                country, getBDpositionPoint(target),
                [&](WORD b, DWORD d) {
                    // Each qualifying base passes a 1 in 3 roll, so a near base can be skipped for
                    // a farther one, or the target left unstruck; KSH serves only in normal mode.
                    return getRandomRange(0, 2) == 0 && getBDcts(b) != 0 &&
                           (b != raidBase || mode == kStrikeNormal) && bases.reach[b] >= d;
                },
                [&](WORD t) { setTDactionAttack(country, t, kAttackBaseByDay, 0, target); });
        }
    }
    if (!unitStrikes) return;
    std::vector<WORD> targets;
    for (WORD c = 0; c < kMajorPowerCount; ++c) {
        if (!atWar(country, c)) continue;
        for (WORD f = 0; f < kFleetsPerCountry; ++f) {
            const DWORD p = table.fleets[c][f];
            // An enemy unit is a target only if placed, scouted by this country and in fair
            // weather.
            if (isPlaced(p) && checkFDstatusScout(c, f, country) == 1 && weatherAt(p) <= kFairWeatherLimit)
                targets.push_back(makeUnitKey(c, f));
        }
        for (WORD s = 0; s < kSquadronsPerPower; ++s) {
            const DWORD p = table.squadrons[c][s];
            if (isPlaced(p) && checkCpDstatusScout(c, s, country) == 1 && weatherAt(p) <= kFairWeatherLimit)
                targets.push_back(makeUnitKey(c, static_cast<WORD>(kSquadronKeyMark | s)));
        }
    }
    shuffleAndCut(targets);
    for (WORD key : targets) {
        const WORD c = unitKeyCountry(key);
        const WORD index = unitKeyIndex(key);
        // The squadron mark travels in the key's index, and the low byte is the unit number.
        const bool squadron = (index & kSquadronKeyMark) != 0;
        const WORD unit = static_cast<WORD>(index & 0xFF);
        const DWORD p = squadron ? table.squadrons[c][unit] : table.fleets[c][unit];
        const BYTE action = squadron ? dayOrNight(kAttackSquadronByDay, kAttackSquadronByNight)
                                     : dayOrNight(kAttackFleetByDay, kAttackFleetByNight);
        // Unlike base strikes, unit strikes draw no roll per base.
        bases.strike(
            country, p, [&](WORD b, DWORD d) { return getBDcts(b) != 0 && bases.reach[b] >= d; },
            [&](WORD t) { setTDactionAttack(country, t, action, c, unit); });
    }
}
