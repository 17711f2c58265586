#include "tactics/target_fire.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <vector>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_movement.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "shell/random.h"
#include "shell/state_resets.h"
#include "strategy/map_geometry.h"
#include "tactics/attack_resolution.h"
#include "tactics/submarine_ambush.h"
#include "tactics/tactical_ai_memory.h"
#include "tactics/unit_operations.h"

namespace {

constexpr BYTE kMiddleAirLayer = 7;
// Beyond reach of anything but aircraft.
constexpr BYTE kTopLayer = 10;
// A slot whose charge count is above this has not reloaded yet.
constexpr BYTE kChargedCount = 59;
// Only charge times below this add a rate factor.
constexpr WORD kRateFactorCharge = 31;

BYTE kindOf(WORD country, WORD troop) {
    return getUDtype(getTDnoUnit(country, troop));
}

bool isMachineGun(BYTE type) {
    return type == 4 || type == 10;
}

// What a submarine may fire from below the surface.
bool isTorpedoOrRocket(BYTE type) {
    return type == 3 || type == 5 || type == 6 || type == 7 || type == 21;
}

// The map position of a participant or a map point: a building stands at its cell's centre. False
// for a building when the battle is at no base.
bool positionOf(WORD country, WORD troop, POINT* at) {
    if ((country & kLineOfFirePoint) != 0) {
        at->x = std::min<int>(country & ~kLineOfFirePoint, kLastMapUnit);
        at->y = std::min<int>(troop, kLastMapUnit);
        return true;
    }
    if (country == kBuildingCountry) {
        if (!isBaseBattle() || troop >= kBuildingsPerBase) return false;
        BYTE cell[2] = {0, 0};
        getBdDposition(getBattleBase(), troop, cell);
        at->x = cell[0] * kUnitsPerCell + kUnitsPerCell / 2;
        at->y = cell[1] * kUnitsPerCell + kUnitsPerCell / 2;
        return true;
    }
    WORD p[2] = {0, 0};
    getTDposition(country, troop, p);
    // A position off the map (a damaged save) is taken at the map's edge.
    at->x = std::min<int>(p[0], kLastMapUnit);
    at->y = std::min<int>(p[1], kLastMapUnit);
    return true;
}

bool shipCannotEnter(int cellX, int cellY) {
    return checkMGmove(getMCcode(static_cast<WORD>(cellX), static_cast<WORD>(cellY)), kSurfaceKindBit) == 0;
}

// The cells a ship's course from one end to the other would cross: a straight run along one cell
// row or column, else a step a cell along the longer axis, with the cell the line has just left
// on the shorter one when it crossed into another.
bool landBetween(POINT from, POINT to) {
    const int fx = from.x / kUnitsPerCell;
    const int fy = from.y / kUnitsPerCell;
    const int tx = to.x / kUnitsPerCell;
    const int ty = to.y / kUnitsPerCell;
    if (fx == tx || fy == ty) {
        for (int x = std::min(fx, tx); x <= std::max(fx, tx); ++x)
            for (int y = std::min(fy, ty); y <= std::max(fy, ty); ++y)
                if (shipCannotEnter(x, y)) return true;
        return false;
    }
    const bool alongX = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
    const int a1 = alongX ? from.x : from.y;
    const int a2 = alongX ? to.x : to.y;
    const int b1 = alongX ? from.y : from.x;
    const int b2 = alongX ? to.y : to.x;
    const int length = std::abs(a2 - a1);
    const int step = a2 > a1 ? 1 : -1;
    int lastCell = b1 / kUnitsPerCell;
    for (int s = 0;; s = std::min(s + kUnitsPerCell, length)) {
        const int a = (a1 + step * s) / kUnitsPerCell;
        const int b = (b1 + (b2 - b1) * s / length) / kUnitsPerCell;
        const bool hit = alongX ? shipCannotEnter(a, b) || (b != lastCell && shipCannotEnter(a, lastCell))
                                : shipCannotEnter(b, a) || (b != lastCell && shipCannotEnter(lastCell, a));
        if (hit) return true;
        lastCell = b;
        if (s == length) return false;
    }
}

// Whether the segment (a1, b1)-(a2, b2) passes a unit at (qa, qb): strictly between the ends on
// the first axis, and on the other within 4 units before to 3 after the unit. A segment with no
// length on the first axis never passes along it.
bool passesAlong(int a1, int b1, int a2, int b2, int qa, int qb) {
    if (a1 == a2 || qa <= std::min(a1, a2) || qa >= std::max(a1, a2)) return false;
    const int b = b1 + (b2 - b1) * (qa - a1) / (a2 - a1);
    return b >= qb - 4 && b <= qb + 3;
}

bool surfaceUnitBetween(WORD country, WORD troop, WORD targetCountry, WORD targetTroop, POINT from,
                        POINT to) {
    const bool targetIsTroop = targetCountry < kBuildingCountry;
    for (WORD i = 0; i < getTTTtroopCount(); ++i) {
        WORD c = 0;
        WORD t = 0;
        getTTTtroop(i, &c, &t);
        if ((c == country && t == troop) || (targetIsTroop && c == targetCountry && t == targetTroop))
            continue;
        if (checkTDenter(c, t) == 0 || getTDcPosition(c, t) != kSurfaceLayer) continue;
        POINT q{};
        positionOf(c, t, &q);
        if (passesAlong(from.x, from.y, to.x, to.y, q.x, q.y) ||
            passesAlong(from.y, from.x, to.y, to.x, q.y, q.x))
            return true;
    }
    return false;
}

// The rate factor of a quick-firing weapon. A charge time of 0 (a damaged armament table) fires at
// no faster rate than it says.
std::uint64_t rateFactor(WORD charge) {
    return charge != 0 && charge < kRateFactorCharge ? 60u / charge : 1u;
}

std::uint32_t saturated(std::uint64_t score) {
    return static_cast<std::uint32_t>(
        std::clamp<std::uint64_t>(score, 1, std::numeric_limits<std::uint32_t>::max()));
}

std::uint32_t weaponScore(WORD country, WORD troop, BYTE attackerKind, const WeaponShotInfo& shot) {
    std::uint64_t score = std::uint64_t{shot.attackPower} * shot.number * rateFactor(shot.charge);
    if (isAircraftKind(attackerKind) && shot.type == kArmamentMachineGun) score *= getTDavoid(country, troop);
    score *= shot.hitPower;
    return saturated(score);
}

// Distance in cells between two participants, rounded up, and the heading from the first to the
// second (starting from the troop's own course).
WORD cellsBetween(POINT from, POINT to, int* heading) {
    return static_cast<WORD>((getHeadingDistance(from, to, heading) + kUnitsPerCell - 1) / kUnitsPerCell);
}

} // namespace

int getTargetClass(WORD country, WORD troop, WORD targetCountry, WORD targetTroop) {
    if (targetCountry == kBuildingCountry) return kTargetGround;
    const BYTE kind = kindOf(targetCountry, targetTroop);
    const BYTE layer = getTDcPosition(targetCountry, targetTroop);
    if (kind == kDivisionKind) return kTargetGround;
    if (isAircraftKind(kind)) {
        if (country != kBuildingCountry && isAircraftKind(kindOf(country, troop))) return kTargetAirMiddle;
        if (layer < kMiddleAirLayer) return kTargetAirLow;
        return layer == kMiddleAirLayer ? kTargetAirMiddle : kTargetAirHigh;
    }
    if (isSubmarineKind(kind) && layer < kSurfaceLayer) return kTargetSubmerged;
    return kTargetSurface;
}

int chooseTroopWeapon(WORD country, WORD troop, WORD targetCountry, WORD targetTroop, std::uint32_t* score,
                      bool allowSpecial) {
    if (score != nullptr) *score = 0;
    POINT from{};
    POINT to{};
    positionOf(country, troop, &from);
    if (!positionOf(targetCountry, targetTroop, &to)) return kNoWeapon;
    int heading = getTDfDirection(country, troop);
    const WORD distance = cellsBetween(from, to, &heading);
    const BYTE kind = kindOf(country, troop);
    if (!isAircraftKind(kind) && targetCountry != kBuildingCountry &&
        getTDcPosition(targetCountry, targetTroop) == kTopLayer)
        return kNoWeapon;

    const int targetClass = getTargetClass(country, troop, targetCountry, targetTroop);
    // Strafing and bombing runs on the ground are left to the bombs.
    const BYTE operation = getTDfOperation(country, troop);
    const bool noMachineGuns =
        targetClass == kTargetGround && (operation == kOpStrike || operation == kOpAirAttack);
    const bool submerged = isSubmarineKind(kind) && getTDcPosition(country, troop) < kSurfaceLayer;
    GameDate now{};
    getUDdate(&now);

    int result = kNoWeapon;
    std::uint32_t best = 0;
    const WORD lastSlot = allowSpecial ? kSpecialSlot : kMissileSlot;
    for (WORD slot = 0; slot <= lastSlot; ++slot) {
        WeaponShotInfo shot{};
        const int fires = getTDwpAttackPower(country, troop, slot, static_cast<WORD>(targetClass), distance,
                                             static_cast<WORD>(heading), &shot);
        if (fires == kShotOutOfRange) {
            if (shot.hitPower > 0 && result == kNoWeapon) result = kWeaponOutOfRange;
            continue;
        }
        if (fires != kShotFires || (submerged && !isTorpedoOrRocket(shot.type)) ||
            (noMachineGuns && isMachineGun(shot.type)) || shot.hitPower == 0)
            continue;
        if (shot.type == kArmamentTorpedo &&
            checkTacLineOfFire(country, troop, targetCountry, targetTroop) == 0)
            continue;
        const bool charging = (slot < kMissileSlot && getTDcCount(country, troop, slot) > kChargedCount) ||
                              (slot == kSpecialSlot && now.minute % 2 != 0);
        if (charging) {
            if (result < 0) result = kWeaponCharging;
            continue;
        }
        const std::uint32_t s = weaponScore(country, troop, kind, shot);
        if (s > best) {
            best = s;
            result = slot;
            gCurrentAttack = shot;
        }
    }
    if (score != nullptr) *score = best;
    return result;
}

int checkTacLineOfFire(WORD country, WORD troop, WORD targetCountry, WORD targetTroop) {
    POINT from{};
    POINT to{};
    positionOf(country, troop, &from);
    if (!positionOf(targetCountry, targetTroop, &to)) return 0;
    if (isBaseBattle() && landBetween(from, to)) return 0;
    return surfaceUnitBetween(country, troop, targetCountry, targetTroop, from, to) ? 0 : 1;
}

namespace {

// Attack-state bits.
constexpr BYTE kMayAttack = 0x80;
constexpr BYTE kNeverTargeted = 0x08;
constexpr BYTE kTargetVanished = 0x02;

// The troop status of an aircraft unit flying a mission to its target, and the route point that
// follows the target.
constexpr BYTE kMissionStatus = 0x40;
constexpr WORD kFollowTargetPoint = 0xF0BF;

// The player's rank that keeps a troop from ever choosing the target, and the first rank that
// counts for nothing.
constexpr WORD kNeverRank = 3;
constexpr WORD kNoRank = 8;
// Room for every troop of a battle and every building, with a margin.
constexpr std::size_t kCandidateRows = 2040;

struct Candidate {
    WORD country;
    WORD troop;
    WORD rank;
    std::uint32_t score;
};

// The winner: the lowest rank below 8, then the higher score, then the earlier row; a score of 0
// never wins. Null when none qualifies.
const Candidate* bestCandidate(const std::vector<Candidate>& rows) {
    const Candidate* best = nullptr;
    for (const Candidate& c : rows) {
        if (c.score == 0 || c.rank >= kNoRank) continue;
        if (best == nullptr || c.rank < best->rank || (c.rank == best->rank && c.score > best->score))
            best = &c;
    }
    return best;
}

bool atWar(WORD a, WORD b) {
    return a < kMaxCountries && b < kMaxCountries && getCDdiplo(a, b) == kRelationWar;
}

bool buildingStands(WORD base, WORD building) {
    return checkBdDenter(base, building) != 0 && checkBdDbreak(base, building) == 0;
}

// Who a troop may pick: entered, of a country at war with it, seen, not aboard another and not
// kept out of every choice.
bool mayBeChosen(WORD country, WORD c, WORD t) {
    return checkTDenter(c, t) != 0 && atWar(country, c) && checkTDscout(c, t) != 0 &&
           checkTDfCarry(c, t) == 0 && (getTDsAttack(c, t) & kNeverTargeted) == 0;
}

struct CandidateSearch {
    bool troops = true;    // any troop at all
    bool surface = true;   // troops other than aircraft
    bool buildings = true; // the battle base's buildings
};

// Scores the troops and buildings the search allows with score(targetCountry, targetTroop, &score)
// (false when nothing fires) and ranks them by the player's settings for country 0, by the
// computer's defaults for the others.
template <typename Score>
std::vector<Candidate> gatherCandidates(WORD country, WORD troop, CandidateSearch search, Score score) {
    std::vector<Candidate> rows;
    rows.reserve(kCandidateRows);
    auto add = [&](WORD c, WORD t, WORD rank, std::uint32_t s) {
        if (country == 0 && rank == kNeverRank) return;
        if (rows.size() < kCandidateRows) rows.push_back({c, t, rank, s});
    };
    const WORD count = search.troops ? getTTTtroopCount() : 0;
    for (WORD i = 0; i < count; ++i) {
        WORD c = 0;
        WORD t = 0;
        getTTTtroop(i, &c, &t);
        if (!mayBeChosen(country, c, t)) continue;
        const BYTE kind = kindOf(c, t);
        if (!search.surface && !isAircraftKind(kind)) continue;
        std::uint32_t s = 0;
        if (!score(c, t, &s)) continue;
        add(c, t, country == 0 ? getTDrankAttackOfKind(troop, kind) : getDefaultRankOfKind(kind), s);
    }
    if (!search.buildings || !isBaseBattle()) return rows;
    const WORD base = getBattleBase();
    const BYTE owner = getBDnoCountry(base);
    if (owner < kMaxCountries && !atWar(country, owner)) return rows;
    for (WORD b = 0; b < kBuildingsPerBase; ++b) {
        if (!buildingStands(base, b)) continue;
        std::uint32_t s = 0;
        if (!score(kBuildingCountry, b, &s)) continue;
        const BuildingKind kind = getBdDkind(base, b);
        add(kBuildingCountry, b,
            country == 0 ? getTDrankAttackMapped(troop, kindByte(kind))
                         : getDefaultRankMapped(kindByte(kind)),
            s);
    }
    return rows;
}

void setTarget(WORD country, WORD troop, WORD targetCountry, WORD targetTroop) {
    setTDtCountry(country, troop, static_cast<WORD>(targetCountry + 1));
    setTDtTroop(country, troop, static_cast<WORD>(targetTroop + 1));
}

void clearTarget(WORD country, WORD troop) {
    setTDtCountry(country, troop, 0);
    setTDtTroop(country, troop, 0);
}

// The slot the troop fires at its set target, or a negative result when it holds its fire; a
// target it can no longer fire at is dropped. An aircraft unit keeps a target beyond its reach to
// fly to it.
int aimAtTarget(WORD country, WORD troop, bool aircraft, WORD* targetCountry, WORD* targetTroop) {
    auto drop = [&](bool vanished) {
        if (vanished && aircraft) bsetTDsAttack(country, troop, kTargetVanished);
        clearTarget(country, troop);
        return kNoWeapon;
    };
    const WORD code = getTDtCountry(country, troop);
    const WORD number = static_cast<WORD>(getTDtTroop(country, troop) - 1);
    if (code == kBuildingTarget) {
        const WORD base = getBattleBase();
        if (!isBaseBattle() || number >= kBuildingsPerBase || !buildingStands(base, number))
            return drop(true);
        *targetCountry = kBuildingCountry;
    } else {
        // A target no troop could be (a damaged save) has gone as surely as one that left.
        const WORD c = static_cast<WORD>(code - 1);
        if (code > kMaxCountries || number >= getMaxTroop(c) || checkTDenter(c, number) == 0)
            return drop(true);
        if (c != country && checkTDscout(c, number) == 0) return drop(false);
        *targetCountry = c;
    }
    *targetTroop = number;
    const int slot = chooseTroopWeapon(country, troop, *targetCountry, number, nullptr, true);
    if (slot == kNoWeapon || (slot == kWeaponOutOfRange && !aircraft)) clearTarget(country, troop);
    return slot;
}

// A ship in a submarine area: the area is laid afresh and the ship runs the ambush. True when the
// ship was lost.
bool lostInAmbush(WORD country, WORD troop) {
    POINT at{};
    positionOf(country, troop, &at);
    const WORD x = static_cast<WORD>(at.x / kUnitsPerCell);
    const WORD y = static_cast<WORD>(at.y / kUnitsPerCell);
    if (checkMCsubmarineArea(x, y) == 0) return false;
    killMCsubmarineArea(x, y);
    return rollTacHit(country, troop) == 0;
}

struct BaseGun {
    WORD charge;
    WORD range;
    WORD power;
    WORD firings; // shots of a turn's fire
    BYTE hitRate[6];
};

// The guns of the base's buildings by the owner: anyone's, the strongest owner's, the middle ones'.
constexpr BaseGun kBaseGunTable[3] = {
    {180, 10, 15, 6, {5, 20, 0, 1, 1, 1}},
    {180, 20, 30, 9, {18, 35, 0, 1, 2, 1}},
    {180, 15, 15, 12, {12, 30, 0, 1, 2, 1}},
};
constexpr BYTE kBaseGunType = 1;

// The owner of the base, a value past the countries (a damaged save) taken as nobody.
WORD baseOwner(WORD base) {
    const BYTE owner = getBDnoCountry(base);
    return owner < kMaxCountries ? owner : kNoOwner;
}

// The base gun's range; the player's guns reach as far as the long attack set for the battle lets
// a ship's.
WORD baseGunRange(WORD owner, const BaseGun& gun) {
    return owner != 0 ? gun.range : longAttackReach(gun.range, getUDatlong());
}

// The gun's score at the target, 0 when it has no hit rate there; gCurrentAttack gets its record.
std::uint32_t baseGunScore(WORD base, WORD building, WORD targetCountry, WORD targetTroop, const BaseGun& gun,
                           WORD firings, const WORD* distance) {
    const WORD owner = baseOwner(base);
    const auto targetClass =
        static_cast<std::size_t>(getTargetClass(kBuildingCountry, building, targetCountry, targetTroop));
    const WORD hit = gun.hitRate[targetClass];
    const WORD range = baseGunRange(owner, gun);
    if (hit == 0 || (distance != nullptr && range < *distance)) return 0;
    gCurrentAttack = WeaponShotInfo{kBaseFireArmament, kBaseGunType, gun.power,       hit, range,
                                    firings,           gun.charge,   kUnlimitedRounds};
    return saturated(std::uint64_t{gun.power} * firings * hit / 100);
}

} // namespace

int chooseAutoTarget(WORD country, WORD troop) {
    GameDate now{};
    getUDdate(&now);
    // The troops take turns over five minutes to look at everything; in between only aircraft
    // come quickly enough to need an answer.
    const bool full = now.minute % 5 == troop % 5;
    CandidateSearch search;
    search.troops = getTDnoUnit(country, troop) != getB30TypeRef();
    search.surface = full;
    search.buildings = full;
    const std::vector<Candidate> rows =
        gatherCandidates(country, troop, search, [country, troop](WORD c, WORD t, std::uint32_t* score) {
            return chooseTroopWeapon(country, troop, c, t, score, true) >= 0;
        });
    const Candidate* best = bestCandidate(rows);
    if (best == nullptr) return 0;
    setTarget(country, troop, best->country, best->troop);
    return 1;
}

int chooseAirTarget(WORD country, WORD troop) {
    const BYTE operation = getTDfOperation(country, troop);
    switch (operation) {
    case 4:
    case 5:
    case 17:
    case 19:
        if (checkATDrestOpt(country, troop) != 0)
            chooseAirMissionTarget(country, troop);
        else
            bresetTDsAttack(country, troop, kMayAttack);
        return 0;
    case 8:
    case 18:
        break;
    default:
        return 0;
    }
    const int reach = (operation == kOpAirCover ? 24 : 4) * kUnitsPerCell;
    POINT at{};
    positionOf(country, troop, &at);
    const int left = std::clamp<int>(at.x - reach, 0, kLastMapUnit);
    const int right = std::clamp<int>(at.x + reach, 0, kLastMapUnit);
    const int top = std::clamp<int>(at.y - reach, 0, kLastMapUnit);
    const int bottom = std::clamp<int>(at.y + reach, 0, kLastMapUnit);
    bool found = false;
    WORD nearest = 0;
    WORD targetCountry = 0;
    WORD targetTroop = 0;
    for (WORD i = 0; i < getTTTtroopCount(); ++i) {
        WORD c = 0;
        WORD t = 0;
        getTTTtroop(i, &c, &t);
        if (checkTDenter(c, t) == 0 || !atWar(country, c) || checkTDscout(c, t) == 0 ||
            checkTDfCarry(c, t) != 0 || !isAircraftKind(kindOf(c, t)))
            continue;
        POINT q{};
        positionOf(c, t, &q);
        if (q.x < left || q.x > right || q.y < top || q.y > bottom) continue;
        int heading = 0;
        const WORD distance = cellsBetween(at, q, &heading);
        if (found && distance >= nearest) continue;
        found = true;
        nearest = distance;
        targetCountry = c;
        targetTroop = t;
        if (distance < 2) break;
    }
    if (!found) return 0;
    setTarget(country, troop, targetCountry, targetTroop);
    setTDstatusMove(country, troop);
    return 1;
}

int chooseAirMissionTarget(WORD country, WORD troop) {
    const std::vector<Candidate> rows = gatherCandidates(
        country, troop, CandidateSearch{}, [country, troop](WORD c, WORD t, std::uint32_t* score) {
            return chooseMissionWeapon(country, troop, c, t, score) >= 0;
        });
    const Candidate* best = bestCandidate(rows);
    if (best == nullptr) return 0;
    setTarget(country, troop, best->country, best->troop);
    bsetTDstatus(country, troop, kMissionStatus);
    // The flight: into the target's sector, on to the target, and about the sector again.
    WORD target[2] = {0, 0};
    compTDtPosition(country, troop, target);
    const WORD sector = sectorOfTacPoint(target);
    for (WORD slot = 0; slot < 3; ++slot) {
        WORD point[2] = {kFollowTargetPoint, kFollowTargetPoint};
        if (slot != 1) {
            point[0] = target[0];
            point[1] = target[1];
            randomPointInSector(sector, point);
            clampTacPosition(point);
        }
        setTDtarget(country, troop, point, slot);
    }
    return 0;
}

int chooseMissionWeapon(WORD country, WORD troop, WORD targetCountry, WORD targetTroop,
                        std::uint32_t* score) {
    if (score != nullptr) *score = 0;
    POINT from{};
    POINT to{};
    positionOf(country, troop, &from);
    if (!positionOf(targetCountry, targetTroop, &to)) return kNoWeapon;
    int heading = getTDfDirection(country, troop);
    cellsBetween(from, to, &heading);
    const int targetClass = getTargetClass(country, troop, targetCountry, targetTroop);
    const BYTE operation = getTDfOperation(country, troop);
    const bool noMachineGuns =
        targetClass == kTargetGround && (operation == kOpStrike || operation == kOpAirAttack);
    const bool aircraft = isAircraftKind(kindOf(country, troop));

    int result = kNoWeapon;
    std::uint32_t best = 0;
    for (WORD slot = 0; slot < 3; ++slot) {
        WeaponShotInfo shot{};
        if (getTDwpAttackPower(country, troop, slot, static_cast<WORD>(targetClass), 0,
                               static_cast<WORD>(heading), &shot) != kShotFires ||
            shot.hitPower == 0 || (noMachineGuns && isMachineGun(shot.type)))
            continue;
        std::uint64_t s = std::uint64_t{shot.attackPower} * shot.number * rateFactor(shot.charge);
        if (aircraft && shot.type == kArmamentMachineGun) s = s * getTDavoid(country, troop) / 100;
        const std::uint32_t total = saturated(s * shot.hitPower / 100);
        if (total > best) {
            best = total;
            result = slot;
            gCurrentAttack = shot;
        }
    }
    if (score != nullptr) *score = best;
    return result;
}

void runTroopAttack(WORD country, WORD troop) {
    const BYTE kind = kindOf(country, troop);
    if ((isSurfaceKind(kind) || isSubmarineKind(kind)) && lostInAmbush(country, troop)) return;
    if ((checkTDstayPort(country, troop) != 0 && checkUDfGlobal(ProgressFlag::BaseBattle) != 0) ||
        getTDfOperation(country, troop) == kOpLanding)
        return; // a landing troop holds its fire
    const bool aircraft = isAircraftKind(kind);
    WORD targetCountry = 0;
    WORD targetTroop = 0;
    const bool mayAttack = (getTDsAttack(country, troop) & kMayAttack) != 0;
    int slot = kNoWeapon;
    if (getTDtCountry(country, troop) != 0) {
        if (!mayAttack) return;
        slot = aimAtTarget(country, troop, aircraft, &targetCountry, &targetTroop);
    }
    // A troop without a target, or one that has just dropped its target, looks for another.
    if (getTDtCountry(country, troop) == 0) {
        const int chosen = aircraft ? chooseAirTarget(country, troop) : chooseAutoTarget(country, troop);
        if (chosen != 0 && getTDtCountry(country, troop) != 0 && mayAttack)
            slot = aimAtTarget(country, troop, aircraft, &targetCountry, &targetTroop);
    }
    if (slot < 0) return;
    resolveAttack(country, troop, static_cast<WORD>(slot), targetCountry, targetTroop, 0);
    if (checkTDenter(country, troop) != 0) checkTDammunition(country, troop);
}

void runBaseDefenceFire(WORD base) {
    for (WORD b = 0; b < kBuildingsPerBase; ++b) {
        if (!buildingStands(base, b)) continue;
        const BuildingKind kind = getBdDkind(base, b);
        if (!isArmedBuilding(kind)) continue;
        WORD targetCountry = 0;
        WORD targetTroop = 0;
        if (chooseBaseTarget(base, b, &targetCountry, &targetTroop) == 0) continue;
        getBaseGunRecord(base, b, targetCountry, targetTroop);
        resolveAttack(kBuildingCountry, b, 0, targetCountry, targetTroop, 0);
    }
}

int chooseBaseTarget(WORD base, WORD building, WORD* targetCountry, WORD* targetTroop) {
    GameDate now{};
    getUDdate(&now);
    if (now.minute % 3 != 0) return 0;
    const WORD owner = baseOwner(base);
    std::uint32_t best = 0;
    for (WORD i = 0; i < getTTTtroopCount(); ++i) {
        WORD c = 0;
        WORD t = 0;
        getTTTtroop(i, &c, &t);
        if (checkTDenter(c, t) == 0 || (owner != kNoOwner && !atWar(owner, c)) || checkTDfCarry(c, t) != 0 ||
            checkTDscout(c, t) == 0 || (getTDsAttack(c, t) & kNeverTargeted) != 0 ||
            getTDcPosition(c, t) == kTopLayer)
            continue;
        const std::uint32_t score = getBaseGunRecord(base, building, c, t);
        if (score <= best) continue;
        best = score;
        *targetCountry = c;
        *targetTroop = t;
    }
    return best > 0 ? 1 : 0;
}

std::uint32_t getBaseGunRecord(WORD base, WORD building, WORD targetCountry, WORD targetTroop) {
    if (building >= kBuildingsPerBase) return 0;
    const WORD owner = baseOwner(base);
    const BaseGun& gun = kBaseGunTable[owner == 3 ? 1 : owner == 1 || owner == 4 || owner == 6 ? 2 : 0];
    BYTE cell[2] = {0, 0};
    getBdDposition(base, building, cell);
    const POINT from{cell[0] * kUnitsPerCell + kUnitsPerCell / 2,
                     cell[1] * kUnitsPerCell + kUnitsPerCell / 2};
    POINT to{};
    if (!positionOf(targetCountry, targetTroop, &to)) return 0;
    int heading = 0;
    const WORD distance = cellsBetween(from, to, &heading);
    return baseGunScore(base, building, targetCountry, targetTroop, gun, gun.firings, &distance);
}

std::uint32_t getBaseGunRecordAuto(WORD base, WORD targetCountry, WORD targetTroop) {
    const WORD owner = baseOwner(base);
    const BaseGun& gun = kBaseGunTable[owner == 3 ? 1 : owner == 1 || owner == 4 ? 2 : 0];
    return baseGunScore(base, 0, targetCountry, targetTroop, gun, 1, nullptr);
}

namespace {

// A slot's shot from three quarters of its range, as chooseDelegatedWeapon weighs it: fires is
// false when the slot cannot fire, is out of that reach or hits nothing.
struct DelegatedShot {
    bool fires = false;
    WeaponShotInfo shot{};
};
struct DelegatedShotKey {
    WORD country;
    WORD troop;
    WORD targetClass;
    WORD heading;
    bool operator==(const DelegatedShotKey&) const = default;
};
struct DelegatedShots {
    DelegatedShotKey key;
    std::array<DelegatedShot, kMissileSlot> slots;
};
// The shots kept while a DelegatedShotMemo lives; a handful of keys (target classes by bearings).
std::vector<DelegatedShots> gDelegatedShots;
bool gDelegatedShotsKept = false;
const StateReset kDelegatedShotsReset(ResetStage::Values, [] {
    gDelegatedShots.clear();
    gDelegatedShotsKept = false;
});

DelegatedShots workOutDelegatedShots(const DelegatedShotKey& key) {
    DelegatedShots shots{key, {}};
    for (WORD slot = 0; slot < kMissileSlot; ++slot) {
        // The shot from three quarters of the armament's range.
        WeaponShotInfo shot{};
        if (getTDwpAttackPowerAtThreeQuarters(key.country, key.troop, slot, key.targetClass, key.heading,
                                              &shot) != kShotFires ||
            shot.hitPower == 0)
            continue;
        shots.slots[slot] = {true, shot};
    }
    return shots;
}

// The bearing as the shots see it: only a ship's mounts are counted by it, and only as ahead (0),
// astern (4) or abeam (any other).
WORD shotBearing(BYTE kind, WORD heading) {
    if (!isShipKind(kind)) return 0;
    return heading == 0 || heading == 4 ? heading : WORD{2};
}

const DelegatedShots& delegatedShots(const DelegatedShotKey& key, DelegatedShots& scratch) {
    if (!gDelegatedShotsKept) {
        scratch = workOutDelegatedShots(key);
        return scratch;
    }
    for (const DelegatedShots& kept : gDelegatedShots)
        if (kept.key == key) return kept;
    gDelegatedShots.push_back(workOutDelegatedShots(key));
    return gDelegatedShots.back();
}

} // namespace

DelegatedShotMemo::DelegatedShotMemo() {
    gDelegatedShots.clear();
    gDelegatedShotsKept = true;
}

DelegatedShotMemo::~DelegatedShotMemo() {
    gDelegatedShots.clear();
    gDelegatedShotsKept = false;
}

int chooseDelegatedWeapon(WORD country, WORD troop, WORD targetCountry, WORD targetTroop,
                          std::uint32_t* score) {
    if (score != nullptr) *score = 0;
    static constexpr WORD kHeadings[4] = {0, 6, 2, 4};
    const BYTE kind = kindOf(country, troop);
    const bool aircraft = isAircraftKind(kind);
    const WORD heading = aircraft ? 0 : kHeadings[std::clamp(getRandomRange(0, 3), 0, 3)];
    const auto targetClass = static_cast<WORD>(getTargetClass(country, troop, targetCountry, targetTroop));
    const bool atBuilding = targetCountry == kBuildingCountry;
    DelegatedShots scratch;
    const DelegatedShots& shots =
        delegatedShots({country, troop, targetClass, shotBearing(kind, heading)}, scratch);

    // The target's evasion and defence, and the attacker's own avoidance, read once when first
    // needed (a building's evasion is drawn for each slot).
    bool targetRead = false;
    std::uint64_t targetEvasion = 0;
    std::uint64_t targetFactor = 20;
    int ownAvoid = -1;
    int result = kNoWeapon;
    std::uint32_t best = 0;
    for (WORD slot = 0; slot < kMissileSlot; ++slot) {
        if (!shots.slots[slot].fires) continue;
        const WeaponShotInfo& shot = shots.slots[slot].shot;
        std::uint64_t evasion = 0;
        std::uint64_t factor = 20;
        if (atBuilding) {
            evasion = static_cast<std::uint64_t>(std::clamp(getRandomRange(10, 50), 0, 100));
        } else {
            if (!targetRead) {
                targetEvasion = getTDavoid(targetCountry, targetTroop);
                if ((getTDfScout(targetCountry, targetTroop) & 0x08) != 0)
                    targetEvasion = std::min<std::uint64_t>(targetEvasion * 2, 98);
                targetFactor = 100u - std::min<WORD>(getTDdeffence(targetCountry, targetTroop, 0, 0), 100);
                targetRead = true;
            }
            evasion = targetEvasion;
            factor = targetFactor;
        }
        evasion = std::min<std::uint64_t>(evasion, 100);
        std::uint64_t s =
            std::uint64_t{shot.attackPower} * factor * shot.number / 10 * rateFactor(shot.charge);
        if (aircraft && shot.type == kArmamentMachineGun) {
            if (ownAvoid < 0) ownAvoid = getTDavoid(country, troop);
            s = s * static_cast<std::uint64_t>(ownAvoid) / 100;
        }
        s = s * (std::uint64_t{shot.hitPower} * (100 - evasion) / 100) / 100;
        const std::uint32_t total = saturated(s);
        if (total > best) {
            best = total;
            result = slot;
            gCurrentAttack = shot;
        }
    }
    if (score != nullptr) *score = best;
    return result;
}
