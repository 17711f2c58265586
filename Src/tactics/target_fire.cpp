#include "tactics/target_fire.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "data/base_table.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "strategy/game_date.h"
#include "strategy/map_geometry.h"
#include "tactics/attack_resolution.h"
#include "tactics/tactical_map.h"
#include "tactics/tactical_troop_table.h"
#include "tactics/terrain_attributes.h"

namespace {

constexpr WORD kBuildingCountry = 10;
constexpr BYTE kSurfaceLayer = 4;
constexpr BYTE kMiddleAirLayer = 7;
// Beyond reach of anything but aircraft.
constexpr BYTE kTopLayer = 10;
constexpr int kCellUnits = 8;
constexpr int kLastMapUnit = kTacMapSide * kCellUnits - 1;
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
        const BYTE base = getUDselBase();
        if (base == 0 || troop >= kBuildingsPerBase) return false;
        BYTE cell[2] = {0, 0};
        getBdDposition(static_cast<WORD>(base - 1), troop, cell);
        at->x = cell[0] * kCellUnits + kCellUnits / 2;
        at->y = cell[1] * kCellUnits + kCellUnits / 2;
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
    const int fx = from.x / kCellUnits;
    const int fy = from.y / kCellUnits;
    const int tx = to.x / kCellUnits;
    const int ty = to.y / kCellUnits;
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
    int lastCell = b1 / kCellUnits;
    for (int s = 0;; s = std::min(s + kCellUnits, length)) {
        const int a = (a1 + step * s) / kCellUnits;
        const int b = (b1 + (b2 - b1) * s / length) / kCellUnits;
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

std::uint32_t weaponScore(WORD country, WORD troop, BYTE attackerKind, const WeaponShotInfo& shot) {
    std::uint64_t score = std::uint64_t{shot.attackPower} * shot.number;
    // A charge time of 0 (a damaged armament table) fires at no faster rate than it says.
    if (shot.charge != 0 && shot.charge < kRateFactorCharge) score *= 60u / shot.charge;
    if (isAircraftKind(attackerKind) && shot.type == 10) score *= getTDavoid(country, troop);
    score *= shot.hitPower;
    return static_cast<std::uint32_t>(
        std::clamp<std::uint64_t>(score, 1, std::numeric_limits<std::uint32_t>::max()));
}

} // namespace

int getTargetClass(WORD country, WORD troop, WORD targetCountry, WORD targetTroop) {
    if (targetCountry == kBuildingCountry) return kTargetGround;
    const BYTE kind = kindOf(targetCountry, targetTroop);
    const BYTE layer = getTDcPosition(targetCountry, targetTroop);
    if (kind == 1) return kTargetGround;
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
    const WORD distance =
        static_cast<WORD>((getHeadingDistance(from, to, &heading) + kCellUnits - 1) / kCellUnits);
    const BYTE kind = kindOf(country, troop);
    if (!isAircraftKind(kind) && targetCountry != kBuildingCountry &&
        getTDcPosition(targetCountry, targetTroop) == kTopLayer)
        return kNoWeapon;

    const int targetClass = getTargetClass(country, troop, targetCountry, targetTroop);
    // Strafing and bombing runs on the ground are left to the bombs.
    const BYTE operation = getTDfOperation(country, troop);
    const bool noMachineGuns = targetClass == kTargetGround && (operation == 4 || operation == 17);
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
        if (shot.type == 3 && checkTacLineOfFire(country, troop, targetCountry, targetTroop) == 0) continue;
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
    if (getUDselBase() != 0 && landBetween(from, to)) return 0;
    return surfaceUnitBetween(country, troop, targetCountry, targetTroop, from, to) ? 0 : 1;
}

// The attack step and the base's guns are not written yet: no troop fires and the base's guns keep
// silent.
void runTroopAttack(WORD, WORD) {}

void runBaseDefenceFire(WORD) {}

std::uint32_t getBaseGunRecordAuto(WORD, WORD, WORD) {
    // Missing: the guns' firing data in a delegated battle; until built no gun finds a target.
    return 0;
}

int chooseDelegatedWeapon(WORD, WORD, WORD, WORD, std::uint32_t* score) {
    // Missing: the weapon choice of a delegated battle; until built no troop has a weapon to fire.
    if (score != nullptr) *score = 0;
    return kNoWeapon;
}
