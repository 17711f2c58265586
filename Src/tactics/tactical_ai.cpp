/*
 * Runs one country's computer turn in a tactical battle. It sorts the country's troops into
 * classes, surveys enemy troops and the battle's base into a threat picture and an ordered target
 * list, then calls the air, fleet, landing and ground order routines. The unit list, the target
 * list and the relations cache are shared state. runTacAI and runTacAIminor clear the lists, fill
 * them, give orders, and end through endRun, which empties them again. Between runs the views show
 * only what setTacAIUnits or setTacAITargets last stored, and tacAIRelation answers from the cache
 * only during that country's run.
 */
#include "tactics/tactical_ai.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/scenario_record.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "shell/random.h"
#include "shell/state_resets.h"
#include "tactics/tactical_ai_memory.h"
#include "tactics/tactical_air_orders.h"
#include "tactics/tactical_ground_orders.h"
#include "tactics/unit_operations.h"

namespace {

// The threat weight each standing building of a hostile base adds at its cell.
constexpr WORD kBuildingThreat = 300;
// A bit of getTDsAttack that keeps an enemy out of sight in the survey.
constexpr BYTE kUnseenAttackBit = 0x08;
// Own aircraft at the battle's base count as idle only while the base's getBDcts reads this value.
constexpr BYTE kNoCtsValue = 0;

std::vector<TacAIUnit> gTacAIUnits;
std::vector<TacAITarget> gTacAITargets;

// The relations of the running country, read once a run; unset outside one.
struct RunRelations {
    bool set = false;
    WORD country = 0;
    // Countries past the scenario's count keep the alliance fill.
    std::array<BYTE, kMaxCountries> toward{};
};
RunRelations gRelations;
// What the computer saw of the last battle it ran belongs to that battle's game.
const StateReset kStateReset(ResetStage::Game, [] {
    gTacAIUnits.clear();
    gTacAITargets.clear();
    gRelations = {};
});

// What a run counts besides its lists.
struct Picture {
    std::array<BYTE, kTacAIClassCount> classCounts{};
    // Enemy troops at war that have entered the battle.
    unsigned present = 0;
    // The present ones that are not carried, not flagged unseen, and on the map.
    unsigned inSight = 0;
    unsigned air = 0;
    unsigned carriers = 0;
    bool ships = false;
    // Keys of the first kTacAISubmarineLimit in-sight submarines; submarineCount counts all of
    // them and may run past the array.
    std::array<WORD, kTacAISubmarineLimit> submarines{};
    unsigned submarineCount = 0;
    // Existing divisions of country 0, counted even in the player's own run.
    unsigned playerGround = 0;
    unsigned ownGround = 0;
    bool baseFriendly = false;
};

bool inKinds(BYTE kind, std::initializer_list<int> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

bool isCarrierKind(BYTE kind) {
    return inKinds(kind, {130, 131, 132, 139, 143});
}

BYTE kindOf(WORD country, WORD troop) {
    return getUDtype(getTDnoUnit(country, troop));
}

bool atWar(WORD country) {
    return country < kMaxCountries && gRelations.toward[country] == kRelationWar;
}

// Every slot is reset to alliance first, so no value from an earlier run's country survives past
// the scenario's count.
void readRelations(WORD country) {
    gRelations.set = true;
    gRelations.country = country;
    const WORD countries = std::min<WORD>(getSDnumCountry(), kMaxCountries);
    gRelations.toward.fill(kRelationAlliance);
    for (WORD other = 0; other < countries; ++other)
        gRelations.toward[other] = getCDdiplo(country, other);
}

// The run's lists end with it: a returning aircraft between turns finds no deck here.
void endRun() {
    gTacAIUnits.clear();
    gTacAITargets.clear();
    gRelations.set = false;
}

// Step 2 of a major country's run: its troops with their classes.
void classifyOwnTroops(WORD country, Picture& picture) {
    const int base = tacBattleBase();
    const bool baseBattle = checkUDfGlobal(ProgressFlag::BaseBattle) != 0;
    for (WORD i = 0; i < getTTTtroopCount(); ++i) {
        WORD c = 0;
        WORD t = 0;
        getTTTtroop(i, &c, &t);
        if (c != country || checkTDexistence(c, t) == 0) continue;
        BYTE cls = 0;
        const BYTE kind = kindOf(c, t);
        if (checkTDnonEnter(c, t) != 0) {
            cls = kTacClassStrike;
        } else if (baseBattle && checkTDstayPort(c, t) != 0) {
            continue;
        } else if (isAircraftKind(kind) && getTDtype(c, t) == kAtBaseType && base >= 0 &&
                   getTDnoCorps(c, t) == base && getBDcts(static_cast<WORD>(base)) == kNoCtsValue) {
            cls = kTacClassIdle;
        } else {
            cls = tacAIClassOfKind(kind);
        }
        // A transport already on a landing operation counts as idle, so it does not add to the
        // transports that trigger orderTacLanding.
        if (cls == kTacClassTransport && getTDfOperation(c, t) == kOpLanding) cls = kTacClassIdle;
        // Past kTacAIUnitLimit the country's remaining troops are neither listed nor counted.
        if (gTacAIUnits.size() >= kTacAIUnitLimit) break;
        gTacAIUnits.push_back({cls, t});
        ++picture.classCounts[cls];
    }
}

// Steps 3 to 6: relations, ground counts, the threat picture and the ordered target list.
void takeThreatPicture(WORD country, Picture& picture) {
    // The cache is filled first, so every tacAIRelation call for this country during the run reads
    // it.
    readRelations(country);
    const int base = tacBattleBase();
    if (base >= 0) {
        const WORD owner = getBDnoCountry(static_cast<WORD>(base));
        picture.baseFriendly = owner == country || (owner < kMaxCountries && owner != kNoOwner &&
                                                    gRelations.toward[owner] == kRelationAlliance);
    }

    for (WORD i = 0; i < getTTTtroopCount(); ++i) {
        WORD c = 0;
        WORD t = 0;
        getTTTtroop(i, &c, &t);
        // When country 0 runs, its own divisions land in playerGround, leaving ownGround with its
        // allies only.
        if (c >= kMaxCountries || checkTDexistence(c, t) == 0 || kindOf(c, t) != kDivisionKind) continue;
        if (c == 0)
            ++picture.playerGround;
        else if (c == country || gRelations.toward[c] == kRelationAlliance)
            ++picture.ownGround;
    }

    // Buildings add threat only at a hostile base that has an owner. Each entered, unbroken
    // building adds kBuildingThreat at its cell's corner, so cell {3, 5} gives point {24, 40}.
    if (tacBaseIsHostile(country) && base >= 0 && getBDnoCountry(static_cast<WORD>(base)) != kNoOwner) {
        for (WORD b = 0; b < kBuildingsPerBase; ++b) {
            if (checkBdDenter(static_cast<WORD>(base), b) == 0 ||
                checkBdDbreak(static_cast<WORD>(base), b) != 0)
                continue;
            BYTE cell[2] = {0, 0};
            getBdDposition(static_cast<WORD>(base), b, cell);
            const WORD point[2] = {static_cast<WORD>(cell[0] * 8), static_cast<WORD>(cell[1] * 8)};
            addSectorThreat(point, kBuildingThreat);
        }
    }

    for (WORD i = 0; i < getTTTtroopCount(); ++i) {
        WORD c = 0;
        WORD t = 0;
        getTTTtroop(i, &c, &t);
        if (!atWar(c) || checkTDenter(c, t) == 0) continue;
        ++picture.present;
        WORD at[2] = {0, 0};
        getTDposition(c, t, at);
        // Carried, unseen or off-map troops count as present but not in sight; a coordinate at or
        // past kTacMapUnits counts as off the map.
        if (checkTDfCarry(c, t) != 0 || (getTDsAttack(c, t) & kUnseenAttackBit) != 0 ||
            at[0] >= kTacMapUnits || at[1] >= kTacMapUnits)
            continue;
        ++picture.inSight;
        const BYTE kind = kindOf(c, t);
        // Only non-aircraft become targets, adding their part-0 endurance as threat at their
        // position; aircraft only raise the air count.
        if (!isAircraftKind(kind)) {
            const WORD strength = getTDendurance(c, t, 0);
            if (gTacAITargets.size() < kTacAITargetLimit)
                gTacAITargets.push_back({static_cast<BYTE>(c), getUDatRankOfKind(kind), t, strength});
            addSectorThreat(at, strength);
        } else {
            ++picture.air;
        }
        if (isShipKind(kind)) picture.ships = true;
        if (isCarrierKind(kind)) ++picture.carriers;
        if (isSubmarineKind(kind)) {
            if (picture.submarineCount < kTacAISubmarineLimit)
                picture.submarines[picture.submarineCount] = makeUnitKey(c, t);
            ++picture.submarineCount;
        }
    }

    // Selection order: the player's computer weighs by priority then strength; the others take
    // the strongest or the weakest first, one draw for the whole list.
    auto& list = gTacAITargets;
    // Selection sort for the player. An entry takes the front only with a priority no higher and a
    // greater strength. Priorities 2, 1 with strengths 5, 9 put the second first; with strengths
    // 9, 5 the order stays.
    if (country == 0) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::size_t best = i;
            for (std::size_t j = i + 1; j < list.size(); ++j)
                if (list[j].priority <= list[best].priority && list[j].strength > list[best].strength)
                    best = j;
            std::swap(list[i], list[best]);
        }
    } else {
        // One draw decides the direction for the whole list. Only a strictly better strength
        // replaces the current best, so ties never displace it.
        const bool weakestFirst = getRandomRange(0, 1) == 1;
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::size_t best = i;
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                const bool better = weakestFirst ? list[j].strength < list[best].strength
                                                 : list[j].strength > list[best].strength;
                if (better) best = j;
            }
            std::swap(list[i], list[best]);
        }
    }
}

// The ground step shared by both runs.
void orderGround(WORD country, const Picture& picture) {
    // Defends only at a friendly base with no enemy ships in sight and at least as many player
    // divisions as its own side has; otherwise it attacks.
    if (picture.baseFriendly && !picture.ships && picture.playerGround >= picture.ownGround)
        orderTacGroundDefence(country);
    else
        orderTacGroundAttack(country);
}

} // namespace

// The span points into the vector, so the next run or set call can invalidate it.
std::span<const TacAIUnit> viewTacAIUnits() {
    return gTacAIUnits;
}

// Units past kTacAIUnitLimit are dropped.
void setTacAIUnits(std::span<const TacAIUnit> units) {
    const std::size_t count = std::min<std::size_t>(units.size(), kTacAIUnitLimit);
    gTacAIUnits.assign(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(count));
}

void clearTacAIUnits() {
    gTacAIUnits.clear();
}

std::span<const TacAITarget> viewTacAITargets() {
    return gTacAITargets;
}

void setTacAITargets(std::span<const TacAITarget> targets) {
    const std::size_t count = std::min(targets.size(), kTacAITargetLimit);
    gTacAITargets.assign(targets.begin(), targets.begin() + static_cast<std::ptrdiff_t>(count));
}

// Any kind code outside every list falls to the scout class.
BYTE tacAIClassOfKind(BYTE kind) {
    if (inKinds(kind, {128, 129, 133, 134, 135, 136, 137, 138, 140, 141, 142, 145})) return 4;
    if (isCarrierKind(kind)) return 6;
    if (inKinds(kind, {144, 34})) return kTacClassTransport;
    if (inKinds(kind, {32, 33, 37})) return 7;
    if (inKinds(kind, {35, 36, 38})) return 8;
    if (inKinds(kind, {64, 69, 70, 89})) return kTacClassFighter;
    if (inKinds(kind, {65, 66, 68, 72, 73, 74, 75, 76, 78, 79, 80, 82, 83, 84, 85, 86, 88, 90, 91}))
        return kTacClassStrike;
    if (kind == 77) return kTacClassASW;
    if (kind == kDivisionKind) return kTacClassGround;
    return kTacClassScout;
}

// Countries at or past kMaxCountries always read as allied. The cache answers only while it is set
// for this same country; otherwise the diplomacy table is read.
BYTE tacAIRelation(WORD country, WORD other) {
    if (other >= kMaxCountries) return kRelationAlliance;
    if (gRelations.set && gRelations.country == country) return gRelations.toward[other];
    return getCDdiplo(country, other);
}

// -1 outside a base battle.
int tacBattleBase() {
    return isBaseBattle() ? getBattleBase() : -1;
}

bool tacBaseIsHostile(WORD country) {
    const int base = tacBattleBase();
    if (base < 0) return false;
    const WORD owner = getBDnoCountry(static_cast<WORD>(base));
    // An unowned base counts as hostile; an owner at or past kMaxCountries does not.
    return owner == kNoOwner || (owner < kMaxCountries && tacAIRelation(country, owner) == kRelationWar);
}

void runTacAI(WORD country) {
    const bool scoutSwitch = checkUDflag15() != 0;
    const bool strikeSwitch = checkUDflag8() != 0;
    // The player's country runs only with at least one switch on, and each switch then gates its
    // own orders.
    if (country == 0 && !scoutSwitch && !strikeSwitch) return;
    if (country >= getSDnumCountry() || country >= kMaxCountries) return;

    Picture picture;
    gTacAIUnits.clear();
    gTacAITargets.clear();
    classifyOwnTroops(country, picture);
    // With nothing listed, the run ends before clearTacAIMemory, so the memory of the earlier run
    // stays.
    if (gTacAIUnits.empty()) {
        endRun();
        return;
    }
    // Cleared before takeThreatPicture adds sector threats; runTacAIminor has no such step.
    clearTacAIMemory();
    takeThreatPicture(country, picture);

    const bool player = country == 0;
    const BYTE weather = getUDweather();
    if (weather == 0 || weather == 1) {
        // With 7 present, 7 / 2 = 3, so 2 in sight launches scouts and 3 does not.
        if (picture.inSight < picture.present / 2 && (!player || scoutSwitch))
            launchTacScouts(country, picture.classCounts);
        if (!player || strikeSwitch) {
            orderTacStrikes(country);
            if (picture.carriers > 0 || picture.air > 0) launchTacPatrols(country);
            if (picture.submarineCount > 0) {
                // Only the stored keys are passed, at most kTacAISubmarineLimit, even when more
                // submarines were counted.
                const auto count = std::min<std::size_t>(picture.submarineCount, kTacAISubmarineLimit);
                launchTacASW(country, std::span<const WORD>(picture.submarines.data(), count));
            }
        }
        if (!player) orderIdleAirPatrols(country);
    }
    // Fleet, landing and ground orders go only to computer countries. A run for the player never
    // gives them, and neither do idle air patrols or mustering.
    if (!player) {
        // Strikers gather only when no enemy at all is in sight.
        if (picture.inSight == 0) musterTacStrikers(country);
        orderTacFleetMoves(country);
        if (picture.classCounts[kTacClassTransport] > 0) orderTacLanding(country);
        if (picture.classCounts[kTacClassGround] > 0) orderGround(country, picture);
    }
    endRun();
}

// Every entered troop of the country is listed as ground, whatever its kind, with no switch or
// weather test; the run only surveys and orders ground.
void runTacAIminor(WORD country) {
    if (country >= getSDnumCountry() || country >= kMaxCountries) return;
    Picture picture;
    gTacAIUnits.clear();
    gTacAITargets.clear();
    for (WORD i = 0; i < getTTTtroopCount(); ++i) {
        WORD c = 0;
        WORD t = 0;
        getTTTtroop(i, &c, &t);
        if (c != country || checkTDenter(c, t) == 0) continue;
        if (gTacAIUnits.size() >= kTacAIUnitLimit) break;
        gTacAIUnits.push_back({kTacClassGround, t});
        ++picture.classCounts[kTacClassGround];
    }
    if (gTacAIUnits.empty()) {
        endRun();
        return;
    }
    // The weights add to those the last run left.
    takeThreatPicture(country, picture);
    orderGround(country, picture);
    endRun();
}
