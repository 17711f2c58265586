/*
 * Resolves one weapon shot of a tactical battle between troops and the battle base's buildings.
 * resolveAttack first handles the war declaration, a key-base raid flag and aircraft altitude.
 * runExchange then turns the shot held in gCurrentAttack into a hit rate, rolls, hits, damage and
 * spent rounds, and may let a surviving target answer once. Damage reaches buildings through
 * applyBuildingDamage and damageBaseAircraft, and troops through applyTroopDamage and
 * rollSecondaryDamage; chooseHitPart picks a ship's section, and loseTroop with cleanupTDloss
 * removes lost troops. The globals carry the shot between these steps: gSilentResolution turns off
 * messages, animation and logging for one call, and the radar and plan-objective flags set by
 * checkPlanTarget feed hitRate and buildingDefence.
 */
#include "tactics/attack_resolution.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "shell/random.h"
#include "shell/state_resets.h"
#include "shell/window_registry.h"
#include "strategy/fleet_organisation.h"
#include "strategy/map_geometry.h"
#include "strategy/stay_troops.h"
#include "strategy/unit_moves.h"
#include "strategy/unit_notices.h"
#include "tactics/attack_animation.h"
#include "tactics/damage_popup.h"
#include "tactics/tactical_result_log.h"
#include "tactics/target_fire.h"
#include "tactics/unit_operations.h"

// The shot being resolved, read as it stands when resolveAttack is called. runExchange reads its
// count, charge, rounds, type and armament. It then writes the final hit rate back into hitPower
// and may raise attackPower, so afterwards these fields no longer hold the weapon's own values.
WeaponShotInfo gCurrentAttack{};
// 1 while a silent resolveAttack call runs, 0 otherwise. A silent resolution skips the
// firing-position step, messages, popups, animation, logs and the target's answer, but still
// applies all damage.
DWORD gSilentResolution = 0;
// The last exchange's shots, capped at 0xFFFF, for the result log.
WORD gShotsFired = 0;
// The last exchange's successful rolls, capped at 0xFFFF; it is zeroed when checkOverrideKey is
// set, which turns the shot into a miss.
WORD gHitsScored = 0;
// Damage of the last shown hit, set just before playAttackShot; silent hits leave it unchanged.
WORD gAnimDamage = 0;
// Section struck by the last shown hit, read together with gAnimDamage by the shot animation.
WORD gAnimPart = 0;
// 1 while the battle base's radar keeps at least half its greatest endurance, as checkPlanTarget
// finds it; applyBuildingDamage clears it once the radar falls below half. While it is set, base
// fire and a base-role troop guarding its own base ignore the weather.
BYTE gRadarIntact = 0;
// Set by checkPlanTarget when the player's plan targets the battle base and that plan slot's
// support flag is set. It raises building defence against the player to 95 and doubles base fire
// on the player.
BYTE gPlanObjectiveSecured = 0;
// Set by checkPlanTarget when the base is an unsecured plan objective and the player's proponent
// value is 0; building defence against the player then becomes 60.
BYTE gPlanObjectivePending = 0;
// The battle's shot in progress and its plan objective belong to the game that fought it.
const StateReset kStateReset(ResetStage::Game, [] { resetAttackResolution(); });

namespace {

// The log's attacker country of a row of a building's aircraft.
constexpr WORD kBuildingLossRow = 11;
// Roles read from getTDtype: a squadron's flagship and member troops, and a troop stationed at a
// base, whose squadron field then holds the base number.
constexpr BYTE kFlagshipRole = 0;
constexpr BYTE kMemberRole = 1;
constexpr BYTE kBaseRole = 4;

// Armament types with rules of their own (besides those of data/unit_types.h).
constexpr BYTE kDeepTorpedo = 12;
// Disables the target troop instead of damaging it.
constexpr BYTE kDisabler = 17;
constexpr BYTE kTorpedo20 = 20;
// Deals no damage; only checkSpecialEventHit's story flags follow.
constexpr BYTE kEventWeapon = 22;
// Sets fire on the target when it is not already burning.
constexpr BYTE kIncendiary = 23;

// Damage status bits.
constexpr BYTE kSquadronDisabled = 0x08;
// Status bits set on the squadron and the fleet of a disabled troop.
constexpr BYTE kFleetDisabled = 0x40;

// Unit event codes.
constexpr int kEventShipLost = 12;
constexpr int kEventAirLost = 13;
constexpr int kEventSubLost = 14;
constexpr int kEventDivisionLost = 15;
constexpr int kEventBuildingLost = 16;
constexpr int kEventMagazine = 19;
constexpr int kEventDisabled = 25;

// Hit rate in percent of the weather by side (0 the player, 1 the computer), day and night.
constexpr std::array<BYTE, 24> kWeatherSight = {
    100, 100, 90, 90, 50, 30, 10, 10, 10, 5, 0, 0, // the player
    100, 75,  90, 60, 50, 25, 10, 5,  10, 5, 0, 0, // the computer
};
// Number of weather codes in the table; each code has a day entry and a night entry per side.
constexpr BYTE kWeatherKinds = 6;

// The capitals whose headquarters a special-event weapon strikes, by the start of the base's code.
constexpr std::array<const char*, 4> kCapitalCodes = {"WST", "BRN", "LDN", "TKY"};

// Building defence by the battle base's owner, and when the player attacks a plan's objective.
constexpr WORD kDefenceSecured = 95;
// The plain owner defences in buildingDefence range from 70 to 90.
constexpr WORD kDefencePending = 60;

// Map marks of the aircraft whose machine guns fire in short bursts.
constexpr std::array<BYTE, 9> kBurstMarks = {12, 13, 14, 19, 20, 26, 27, 32, 33};
// The marks of the bombers that can drop the atomic bomb for countries 1 and 3; both marks also
// fire machine guns in bursts.
constexpr BYTE kBomberMark1 = 19;
constexpr BYTE kBomberMark3 = 32;

// One party of an exchange: a troop of a country or, with base set, a building of the battle base
// whose index troop then holds.
struct Side {
    WORD country = 0;
    WORD troop = 0;
    bool base = false;
    BYTE kind = 0; // 0 for a building
};

// The unit type's kind is read only for troops, since a building has no troop record.
Side sideOf(WORD country, WORD troop) {
    Side s{country, troop, country == kBaseParticipant, 0};
    if (!s.base) s.kind = getUDtype(getTDnoUnit(country, troop));
    return s;
}

// Returns kNoOwner outside a base battle; hitRate reads that as the computer's side and
// buildingDefence as its default case.
BYTE battleBaseOwner() {
    return isBaseBattle() ? getBDnoCountry(getBattleBase()) : kNoOwner;
}

// The three torpedo armaments; rollHullDamage weights flooding over fire for them.
bool isTorpedo(BYTE type) {
    return type == kArmamentTorpedo || type == kDeepTorpedo || type == kTorpedo20;
}

// The two torpedoes that strike below the waterline; computeDamage asks for the part's underwater
// defence for them.
bool isUnderwaterShot(BYTE type) {
    return type == kArmamentTorpedo || type == kDeepTorpedo;
}

// Armament types a submarine fires from its tube layer; any other type needs a layer value of at
// least kSurfaceLayer.
bool firesFromDepth(BYTE type) {
    return type == 3 || type == 5 || type == 6 || type == 7 || type == 21;
}

// Where a participant stands in map units: a building at its cell x 8.
void mapPointOf(const Side& s, WORD* at) {
    if (s.base) {
        BYTE cell[2] = {0, 0};
        getBdDposition(getBattleBase(), s.troop, cell);
        // A building at cell (3, 5) stands at (24, 40), in the same units getTDposition gives for
        // troops.
        at[0] = static_cast<WORD>(cell[0] * 8);
        at[1] = static_cast<WORD>(cell[1] * 8);
        return;
    }
    getTDposition(s.country, s.troop, at);
}

// The squadron of a troop that serves in one (flagship or member); kNoSquadron otherwise. A
// troop at a base keeps the base's number in the squadron field, which no squadron may be read by.
WORD squadronOf(WORD country, WORD troop) {
    // Only the major powers keep squadrons; troops of other countries have none.
    if (country >= kMajorPowerCount) return kNoSquadron;
    const BYTE role = getTDtype(country, troop);
    if (role != kFlagshipRole && role != kMemberRole) return kNoSquadron;
    const WORD corps = getTDnoCorps(country, troop);
    // A corps value of kSquadronsPerPower or more is a base number, not a squadron.
    return corps < kSquadronsPerPower ? corps : kNoSquadron;
}

// The fleet the squadron serves in, kNoFleet for none.
WORD fleetOfSquadron(WORD country, WORD corps) {
    // A squadron that is not subordinate (checkCpDsubord returns 0) has no fleet.
    if (corps >= kSquadronsPerPower || checkCpDsubord(country, corps) == 0) return kNoFleet;
    const WORD fleet = getCpDnoFleet(country, corps);
    return fleet < kNoFleet ? fleet : kNoFleet;
}

// The commander leading the fleet of a ship or submarine whose type shares a bit with kind; -1
// when there is none.
int fleetAdmiralFor(const Side& s) {
    if (s.base || !isShipKind(s.kind)) return -1;
    const WORD fleet = fleetOfSquadron(s.country, squadronOf(s.country, s.troop));
    if (fleet == kNoFleet) return -1;
    const BYTE admiral = getFDnoAdmiral(s.country, fleet);
    if (admiral == 0) return -1;
    // The fleet stores its admiral one-based, with 0 for none: a stored 3 names commander 2.
    const WORD no = static_cast<WORD>(admiral - 1);
    // The commander's type must share a bit with the troop's kind, so an admiral lends bonuses
    // only to the kinds of ship its type covers.
    return (getADtype(no) & s.kind) != 0 ? no : -1;
}

// The table index is night + 2 × weather + 12 × side: the computer at night in weather 2 reads
// entry 17, a rate of 25 percent.
int sightPercent(WORD side, int night) {
    BYTE weather = getUDweather();
    // A weather code past the table is a damaged save: read it as the worst weather there is.
    if (weather >= kWeatherKinds) weather = kWeatherKinds - 1;
    return kWeatherSight[static_cast<std::size_t>(night + 2 * weather + 12 * side)];
}

// Evasion of a troop target: doubled under its evasion bit, at most 98 but for the never-hit 99.
int evasionOf(const Side& t) {
    int v = getTDavoid(t.country, t.troop);
    // Doubling is capped at 98, so a troop with this bit set never keeps 99; an avoid of 30 with
    // the bit becomes 60.
    if ((getTDfScout(t.country, t.troop) & 0x08) != 0) v = std::min(v * 2, 98);
    // A value of 99 is returned as it is, without the admiral bonus; runExchange also cuts the
    // rolls against such a target to a tenth.
    if (v == 99) return v;
    if (const int admiral = fleetAdmiralFor(t); admiral >= 0) v += getADadjAvoid(static_cast<WORD>(admiral));
    // An evasion of 60 plus an admiral bonus of 5 gives 65; the sum is held to 98.
    return std::min(v, 98);
}

// Builds the shot's percent chance per roll from gCurrentAttack.hitPower: an admiral bonus by
// target class, then sight and weather, then experience, then the target's evasion. Example:
// hitPower 60 by day in clear weather for the player stays 60; experience 50 gives e = 5 and a
// rate of 55; a target evasion of 20 leaves 55 × 80 / 100 = 44. The result may exceed 100, and
// runExchange raises it to at least 1.
int hitRate(const Side& a, const Side& t) {
    // A hit power of 250 is a sure hit: the rate is 100 with no bonus, weather or evasion applied.
    if (gCurrentAttack.hitPower == 250) return 100;
    int rate = gCurrentAttack.hitPower;
    if (const int admiral = fleetAdmiralFor(a); admiral >= 0) {
        const WORD no = static_cast<WORD>(admiral);
        // Buildings and divisions get the land bonus, other kinds the bonus of their class; a kind
        // in none of the listed classes gets no bonus.
        if (t.base || t.kind == kDivisionKind)
            rate += getADadjLand(no);
        else if (isAircraftKind(t.kind))
            rate += getADadjAir(no);
        else if (isSurfaceKind(t.kind))
            rate += getADadjShip(no);
        else if (isSubmarineKind(t.kind))
            rate += getADadjSab(no);
    }
    const int night = checkNightBattle() != 0 ? 1 : 0;
    if (a.base) {
        // A building fires with its owner's side: the player's entry for owner 0 and the
        // computer's for every other owner, kNoOwner included. With the radar intact it ignores
        // the weather.
        if (gRadarIntact == 0) rate = rate * sightPercent(battleBaseOwner() == 0 ? 0 : 1, night) / 100;
    } else {
        const BYTE scout = getTDfScout(a.country, a.troop);
        // A base-role troop whose squadron field holds the battle base, fighting there with the
        // radar intact, sees by radar.
        const bool guardsItsBase = getTDtype(a.country, a.troop) == kBaseRole && isBaseBattle() &&
                                   getTDnoCorps(a.country, a.troop) == getBattleBase() && gRadarIntact != 0;
        // Bit 0x10 of the scout field halves the rate in place of the weather; any of the bits
        // 0xE0 lets the troop see at night as by day.
        if ((scout & 0x10) != 0)
            rate = rate * 50 / 100;
        else if (!guardsItsBase)
            rate = rate * sightPercent(a.country == 0 ? 0 : 1, (scout & 0xE0) != 0 ? 0 : night) / 100;
        // Experience counts except when a ship fires at aircraft.
        if (!(isShipKind(a.kind) && !t.base && isAircraftKind(t.kind))) {
            const int e = getTDexp(a.country, a.troop) / 10;
            // e is experience in tens: 30 gives e = 3 and takes 7 points off, never going below 0;
            // 150 gives e = 15 and adds 5.
            rate = e < 10 ? std::max(rate - (10 - e), 0) : rate + (e - 10);
        }
    }
    // Buildings have no evasion.
    if (!t.base) rate = rate * (100 - evasionOf(t)) / 100;
    // Buildings firing on the player's troops hit twice as often when the player's objective is
    // secured.
    if (a.base && t.country == 0 && gPlanObjectiveSecured != 0) rate *= 2;
    return rate;
}

// The declaration of war of the player's attack on a troop of the country; true when it was made.
bool declareWarOn(WORD target) {
    BYTE ally = 0;
    // A broken cooperation promise is marked before any other check, so it counts even when the
    // target is already at war with the player.
    if (getUDcoopRequest(0, &ally, nullptr) == 1 && ally == target) setUDfGlobal(ProgressFlag::BrokenPromise);
    // Nothing is declared against the player's own country or against an enemy already at war;
    // nothing changes and resolveAttack goes on.
    if (target == 0 || getCDdiplo(0, target) == kRelationWar) return false;
    if (getCDdiplo(0, target) == kRelationAlliance) {
        // An alliance is ended first: each side's troops staying at the other's bases are
        // withdrawn.
        withdrawStayTroops(0, target, 1);
        withdrawStayTroops(target, 0, 1);
    }
    setCDdiplo(0, target, kRelationWar);
    setCDdiplo(target, 0, kRelationWar);
    const int conf = getCDconf(target, 0);
    // The target's confidence toward the player drops by 50, and a value of -50 or lower goes
    // straight to -99: -30 becomes -80 and -60 becomes -99.
    setCDconf(target, 0, static_cast<signed char>(conf <= -50 ? -99 : conf - 50));
    return true;
}

bool isAirRaidKeyBase(WORD base) {
    // Scans every key base on the air raid list.
    for (int n = 0; n < kAirRaidKeyBaseCount; ++n)
        if (getAirRaidKeyBase(n) == base) return true;
    return false;
}

// The atomic bomb falls when the enemy's bomber strikes the player's capital; true when it fell.
bool dropsAtomicBomb(const Side& a, const Side& t, BYTE type) {
    // Only a troop attacking in a base battle at the player's capital can drop the bomb.
    if (a.base || !isBaseBattle() || getBattleBase() != getCDnoCapital(0)) return false;
    // The target must be a building or a division.
    if (!t.base && t.kind != kDivisionKind) return false;
    if (checkUDfGlobal(ProgressFlag::AtomicBombBarred) != 0 || type != kArmamentBomb) return false;
    const BYTE mark = getUDnoMark(getTDnoUnit(a.country, a.troop));
    // Each bomber needs its own country's progress flag as well as the right mark.
    const bool bomber =
        (a.country == 1 && checkUDfGlobal(ProgressFlag::AtomicBombCountry1) != 0 && mark == kBomberMark1) ||
        (a.country == 3 && checkUDfGlobal(ProgressFlag::AtomicBombCountry3) != 0 && mark == kBomberMark3);
    if (!bomber) return false;
    if (t.base) {
        const BuildingKind kind = getBdDkind(getBattleBase(), t.troop);
        // Of the buildings, only the headquarters and the capital draw the bomb.
        if (kind != BuildingKind::Headquarters && kind != BuildingKind::Capital) return false;
    }
    // runExchange returns at once after this, so the hit does no damage and the bomber spends no
    // rounds.
    drawAtomicBomb();
    return true;
}

WORD clampDamage(std::int64_t damage) {
    // Damage past 0xFFFF is held there, and negative values become 0.
    return static_cast<WORD>(std::clamp<std::int64_t>(damage, 0, 0xFFFF));
}

std::int64_t afterDefence(std::int64_t power, int defence) {
    // Defence is a percent taken off the power, and 100 or more leaves nothing: power 500 against
    // defence 70 gives 150.
    return power * std::max(100 - defence, 0) / 100;
}

int buildingDefence(const Side& a) {
    // The player's attack on a plan objective overrides the owner's defence: 95 when the objective
    // is secured, 60 when it is pending.
    if (a.country == 0 && gPlanObjectiveSecured != 0) return kDefenceSecured;
    if (a.country == 0 && gPlanObjectivePending != 0) return kDefencePending;
    // Any owner not listed, including the player and kNoOwner, gets 70.
    switch (battleBaseOwner()) {
    case 1:
    case 4:
        return 85;
    case 2:
        return 80;
    case 3:
        return 90;
    default:
        return 70;
    }
}

BYTE coverOf(const Side& t) {
    const WORD set = getMCterrainSet();
    WORD at[2] = {0, 0};
    getTDposition(t.country, t.troop, at);
    // Positions are in map units, eight to a cell, so a troop at (100, 42) reads cell (12, 5).
    return getTerrainCover(set, getMCcode(static_cast<WORD>(at[0] / 8), static_cast<WORD>(at[1] / 8)));
}

// amount is the damage after defence; part is the section hit (ships only, otherwise 0); before is
// the endurance or count before the hit, for popups and logs; special is 1 when a player's gun
// scores a below-waterline hit.
struct Damage {
    WORD amount = 0;
    WORD part = 0;
    WORD before = 0;
    WORD special = 0;
};

// Works out the damage of the given hits: power = attackPower × hits in 64 bits, reduced by the
// defence that fits the target's class, with the amount clamped to a WORD.
Damage computeDamage(const Side& a, const Side& t, WORD slot, WORD hits) {
    Damage d;
    const bool silent = gSilentResolution != 0;
    const BYTE type = gCurrentAttack.type;
    const std::int64_t power = std::int64_t{gCurrentAttack.attackPower} * hits;
    if (t.base) {
        d.amount = clampDamage(afterDefence(power, buildingDefence(a)));
        d.before = getBdDendurance(getBattleBase(), t.troop);
    } else if (isSurfaceKind(t.kind)) {
        // A player's gun whose slot gun-head value is 0 has an 8 percent chance of a special hit,
        // which picks the part and the defence as a torpedo would.
        if (a.country == 0 && type == kArmamentGun && slot < kWeaponSlotCount &&
            getTDkGunHead(a.country, a.troop, slot) == 0 && getRandomRange(0, 99) < 8)
            d.special = 1;
        // A silent resolution takes no positions, so the shot comes from direction 6.
        WORD direction = 6;
        if (!silent) {
            // The direction runs from the target toward the attacker and is measured against the
            // target's own heading.
            WORD from[2] = {0, 0}, to[2] = {0, 0};
            getTDposition(t.country, t.troop, from);
            mapPointOf(a, to);
            direction = static_cast<WORD>(getDirection8orRandom({from[0], from[1]}, {to[0], to[1]},
                                                                getTDfDirection(t.country, t.troop)));
        }
        d.part = chooseHitPart(t.country, t.troop, direction, d.special != 0 ? kArmamentTorpedo : type, 1);
        const WORD underwater = isUnderwaterShot(type) || d.special != 0 ? 1 : 0;
        // A special hit or an underwater torpedo reads the part's underwater defence.
        d.amount = clampDamage(afterDefence(power, getTDdeffence(t.country, t.troop, d.part, underwater)));
    } else if (isSubmarineKind(t.kind)) {
        // A submarine has a single defence, that of part 0.
        d.amount = clampDamage(afterDefence(power, getTDdeffence(t.country, t.troop, 0, 0)));
    } else if (isAircraftKind(t.kind)) {
        // Aircraft have no defence: the damage is the least of the power, hits × one aircraft's
        // endurance, and the unit's remaining endurance. Example: attackPower 40 × 3 hits = 120,
        // one aircraft's 30 gives a cap of 90, and 70 remaining gives 70.
        const std::int64_t cap = std::int64_t{hits} * getUDendurance(getTDnoUnit(t.country, t.troop));
        d.amount = clampDamage(std::min({power, cap, std::int64_t{getTDendurance(t.country, t.troop, 0)}}));
        d.before = getTDnum(t.country, t.troop);
    } else {
        // Divisions and other troops defend according to the attacker's kind.
        int defence = getTDdeffence(t.country, t.troop, 0, a.kind);
        // Terrain cover raises the defence by its own percent, to at most 99: defence 40 with
        // cover 50 becomes 60.
        if (!silent) defence = std::min(defence + defence * coverOf(t) / 100, 99);
        d.amount = clampDamage(afterDefence(power, defence));
        d.before = getTDendurance(t.country, t.troop, 0);
    }
    return d;
}

// The morale a kill moves: aircraft 2, submarines 1, divisions 5, other kinds as the table gives,
// and 1 for any unlisted kind.
BYTE killMorale(BYTE kind) {
    if (isAircraftKind(kind)) return 2;
    if (isSubmarineKind(kind)) return 1;
    if (kind == kDivisionKind) return 5;
    switch (kind) {
    case 0x82:
    case 0x83:
    case 0x84:
    case 0x8B:
    case 0x8F:
        return 7;
    case 0x80:
    case 0x81:
    case 0x89:
    case 0x8A:
    case 0x91:
        return 10;
    case 0x85:
    case 0x86:
    case 0x8C:
    case 0x8D:
        return 4;
    case 0x87:
    case 0x88:
    case 0x8E:
        return 2;
    default:
        return 1;
    }
}

void logBuildingHit(const GameDate& date, const Side& a, WORD building, WORD before, WORD after,
                    const BaseAircraftRow* rows, WORD rowCount) {
    // The date record's bytes serve as the log's time stamp.
    const BYTE* stamp = reinterpret_cast<const BYTE*>(&date);
    // One entry for the building, with the shot's counts and its endurance before and after.
    addTacResultAttack(stamp, a.country, a.troop, gCurrentAttack.armament, gShotsFired, kBaseParticipant,
                       building, gHitsScored, before, after);
    for (WORD i = 0; i < rowCount; ++i) {
        const BaseAircraftRow& row = rows[i];
        // Unchanged rows are left out; each changed row logs the unit's count before and after
        // under kBuildingLossRow.
        if (row.after == row.before) continue;
        addTacResultAttack(stamp, kBuildingLossRow, 0, 0, building, unitKeyCountry(row.key),
                           unitKeyIndex(row.key), 0, row.before, row.after);
    }
}

// Applies the damage to the building; the log entries follow unless silent.
void strikeBuilding(const Side& a, const Side& t, const Damage& d, const GameDate& date) {
    const bool silent = gSilentResolution != 0;
    std::unique_ptr<BaseAircraftRow[]> rows;
    WORD rowCount = 0;
    // The event weapon does no damage: the rows stay empty, so the log holds only the building's
    // own entry, with equal endurance before and after.
    if (gCurrentAttack.type == kEventWeapon) {
        checkSpecialEventHit(t.country, t.troop);
    } else {
        // The damage fills the rows from the first on and counts them; only those are read, so the
        // room for all of them is not cleared first.
        rows = std::make_unique_for_overwrite<BaseAircraftRow[]>(kBaseAircraftRows);
        // The popup shows only while the building stands; a destroyed building gets its loss
        // message from applyBuildingDamage.
        const int stands = applyBuildingDamage(t.troop, d.amount, rows.get(), &rowCount);
        if (stands != 0 && !silent) showDamagePopup(kBaseParticipant, t.troop, 0, 0, d.before);
    }
    // The log reads the endurance after the damage, so it must come after applyBuildingDamage.
    if (!silent)
        logBuildingHit(date, a, t.troop, d.before, getBdDendurance(getBattleBase(), t.troop), rows.get(),
                       rowCount);
}

// The squadron of a disabled troop is held back, and its fleet with it.
void disableTroop(const Side& t) {
    // Disabling deals no damage and does not count as a kill.
    setTDstatusDamage(t.country, t.troop, kStatusDisabled);
    if (gSilentResolution == 0) showUnitEventMessage(mainWindow(), 0, 0, t.country, t.troop, kEventDisabled);
    const WORD corps = squadronOf(t.country, t.troop);
    // A troop outside a squadron is the only thing marked.
    if (corps == kNoSquadron) return;
    bsetCpDstatus(t.country, corps, kSquadronDisabled);
    if (const WORD fleet = fleetOfSquadron(t.country, corps); fleet != kNoFleet)
        bsetFDstatus(t.country, fleet, kFleetDisabled);
}

// Applies the damage to the troop; true when it was destroyed.
bool strikeTroop(const Side& a, const Side& t, const Damage& d, const GameDate& date) {
    const bool silent = gSilentResolution != 0;
    const BYTE type = gCurrentAttack.type;
    bool destroyed = false;
    // The disabler and the event weapon skip damage, secondary rolls and kill morale.
    if (type == kDisabler) {
        disableTroop(t);
    } else if (type == kEventWeapon) {
        checkSpecialEventHit(t.country, t.troop);
    } else if (applyTroopDamage(t.country, t.troop, d.part, d.amount) == 0) {
        destroyed = true;
        applyKillMorale(a.country, a.troop, t.country, t.kind);
    } else {
        // Only a survivor has anything left to burn, flood or blow up.
        WORD status = 0;
        // rollSecondaryDamage returns 0 only when a magazine explosion sank the ship, which also
        // counts as a kill.
        if (rollSecondaryDamage(t.country, t.troop, d.part, type, &status) == 0) {
            destroyed = true;
            applyKillMorale(a.country, a.troop, t.country, t.kind);
        } else if (!silent) {
            showDamagePopup(t.country, t.troop, d.part, status, d.before);
        }
    }
    if (!silent) {
        // The logged value is the section hit for a ship and the endurance before the hit for
        // other troops.
        const WORD x = isShipKind(t.kind) ? d.part : d.before;
        addTacResultAttack(reinterpret_cast<const BYTE*>(&date), a.country, a.troop, gCurrentAttack.armament,
                           gShotsFired, t.country, t.troop, gHitsScored, x, 0);
    }
    return destroyed;
}

// The charge and the rounds the exchange used.
void spendRounds(const Side& a, WORD slot, DWORD rounds) {
    // A building has no charge or ammunition.
    if (a.base) return;
    // The slot's charge counter takes the shot's charge, held between 60 and 255.
    if (slot < kWeaponSlotCount)
        setTDcCount(a.country, a.troop, slot,
                    static_cast<BYTE>(std::clamp<WORD>(gCurrentAttack.charge, 60, 255)));
    // The missile's rounds are kept where slot 6's are; the special armament spends none.
    const WORD ammoSlot = slot < kWeaponSlotCount ? slot : slot == kMissileSlot ? WORD{6} : kSpecialSlot;
    if (ammoSlot != kSpecialSlot && gCurrentAttack.restRounds != kUnlimitedRounds) {
        const BYTE left = compgetTDrestGun(a.country, a.troop, ammoSlot);
        // Rounds left stop at 0: with 5 left and 8 fired, 0 remain.
        compsetTDrestGun(a.country, a.troop, ammoSlot, static_cast<BYTE>(left > rounds ? left - rounds : 0));
    }
    // An aircraft that fired clears its 0x02 attack bit.
    if (isAircraftKind(a.kind)) bresetTDsAttack(a.country, a.troop, 0x02);
}

bool mayAnswer(const Side& a, const Side& t, bool destroyed) {
    // A troop answers only when a troop attacked it in a non-silent exchange, and only if it
    // survived, still exists and is not in port.
    if (gSilentResolution != 0 || a.base || t.base || destroyed) return false;
    if (checkTDexistence(t.country, t.troop) == 0 || checkTDstayPort(t.country, t.troop) != 0) return false;
    // The attacker's scout check must return 1.
    if (checkTDscout(a.country, a.troop) != 1) return false;
    // Aircraft answer only aircraft.
    if (isAircraftKind(t.kind) && !isAircraftKind(a.kind)) return false;
    // A troop with attack bit 0x08, or one on a no-attack operation, holds its fire.
    if ((getTDsAttack(t.country, t.troop) & 0x08) != 0 || getTDfOperation(t.country, t.troop) == kOpNoAttack)
        return false;
    // A player's troop whose attack rank against the attacker's kind is 3 does not answer.
    if (t.country == 0 && getTDrankAttackOfKind(t.troop, a.kind) == 3) return false;
    return true;
}

// Runs one exchange in order: firing position, hit rate, rounds and rolls, hits, damage, spent
// rounds, then at most one answer. answer is true for the target's reply, which can draw no
// further reply.
void runExchange(const Side& a, const Side& t, WORD slot, bool answer) {
    const bool silent = gSilentResolution != 0;
    const BYTE type = gCurrentAttack.type;

    // Firing position.
    if (!silent && !a.base) {
        // A submarine whose layer value is below its tube layer moves there first; the move takes
        // its turn, and nothing is fired or spent.
        if (isSubmarineKind(a.kind)) {
            const BYTE layer = getTDcPosition(a.country, a.troop);
            if (firesFromDepth(type)) {
                const BYTE depth = getUDforTube(getTDnoUnit(a.country, a.troop));
                // A submarine that is answering fires from where it is.
                if (layer < depth && !answer) {
                    moveTDcPosition(a.country, a.troop, depth, 0);
                    return;
                }
            } else if (layer < kSurfaceLayer) {
                // Any other armament needs the surface layer; below it the submarine neither fires
                // nor moves.
                return;
            }
        }
        // A torpedo with no line of fire drops the attacker's target and fires nothing.
        if (type == kArmamentTorpedo && checkTacLineOfFire(a.country, a.troop, t.country, t.troop) == 0) {
            setTDtCountry(a.country, a.troop, 0);
            setTDtTroop(a.country, a.troop, 0);
            return;
        }
    }

    // The rate must be read before hitPower is overwritten below.
    int rate = hitRate(a, t);

    // Rounds: a charge of 0 would divide by nothing; it fires its plain count.
    DWORD rounds = gCurrentAttack.number;
    // A charge of 1 to 30 multiplies the count by 60 / charge in whole numbers: 2 rounds at charge
    // 20 fire 6, and at charge 25 fire 4; a charge of 31 or more fires the plain count.
    if (gCurrentAttack.charge != 0 && gCurrentAttack.charge < 31) rounds *= 60u / gCurrentAttack.charge;
    // The rounds are held to those left unless the weapon has unlimited rounds.
    if (gCurrentAttack.restRounds != kUnlimitedRounds && gCurrentAttack.restRounds < rounds)
        rounds = gCurrentAttack.restRounds;
    rate = std::max(rate, 1);
    // The final rate is kept in the shot, at least 1, so each roll keeps a one-in-a-hundred
    // chance.
    gCurrentAttack.hitPower = static_cast<WORD>(std::min(rate, 0xFFFF));

    // Shots and rolls.
    const DWORD strength = a.base ? 1 : getTDnum(a.country, a.troop);
    const DWORD shots = rounds * strength;
    gShotsFired = static_cast<WORD>(std::min<DWORD>(shots, 0xFFFF));
    DWORD rolls = shots;
    if (!a.base) {
        // A gun whose slot gun-head value is 2 rolls half as often, rounded up: 7 shots give 4
        // rolls.
        if (type == kArmamentGun && slot < kWeaponSlotCount && getTDkGunHead(a.country, a.troop, slot) == 2)
            rolls = (shots + 1) / 2;
        const BYTE mark = getUDnoMark(getTDnoUnit(a.country, a.troop));
        // Burst machine guns roll for 3 in every 20 shots: 40 shots give 6 rolls.
        if (type == kArmamentMachineGun &&
            std::find(kBurstMarks.begin(), kBurstMarks.end(), mark) != kBurstMarks.end())
            rolls = shots * 3 / 20;
        // An aircraft's machine-gun rolls are scaled further by its own avoid value, taken as a
        // percent.
        if (type == kArmamentMachineGun && isAircraftKind(a.kind))
            rolls = rolls * getTDavoid(a.country, a.troop) / 100;
    }
    // There is at least one roll, so even a tiny salvo may hit.
    rolls = std::max<DWORD>(rolls, 1);
    // A target with avoid 99 faces a tenth of the rolls, rounded up: 25 become 3.
    if (!t.base && getTDavoid(t.country, t.troop) == 99) rolls = (rolls + 9) / 10;

    DWORD hits = 0;
    // Each roll hits when a draw from 0 to 99 falls under the rate, so a rate of 100 or more hits
    // on every roll.
    for (DWORD i = 0; i < rolls; ++i)
        if (getRandomRange(0, 99) < rate) ++hits;
    gHitsScored = static_cast<WORD>(std::min<DWORD>(hits, 0xFFFF));

    // One shot in 50 is a heavy blow: attack power times 1.5 to 2.0. It is kept in gCurrentAttack
    // and used for this exchange's damage.
    if (getRandomRange(0, 49) == 0) {
        const std::int64_t power =
            std::int64_t{gCurrentAttack.attackPower} * (15 + getRandomRange(0, 5)) / 10;
        gCurrentAttack.attackPower = clampDamage(power);
    }
    // The override key turns the shot into a miss after the rolls and the heavy blow were drawn.
    if (checkOverrideKey() != 0) gHitsScored = 0;

    bool destroyed = false;
    if (gHitsScored == 0) {
        // A miss still plays its shot and spends its rounds.
        if (!silent) playAttackShot(a.country, a.troop, t.country, t.troop, gCurrentAttack.armament, 0, 0);
    } else {
        if (dropsAtomicBomb(a, t, type)) return;
        const Damage d = computeDamage(a, t, slot, gHitsScored);
        // The date stays zeroed when silent, since no log is written then.
        GameDate date{};
        if (!silent) {
            // The animation reads these globals, so they are set before playAttackShot.
            gAnimDamage = d.amount;
            gAnimPart = d.part;
            getUDdate(&date);
            playAttackShot(a.country, a.troop, t.country, t.troop, gCurrentAttack.armament, d.special, 1);
        }
        if (t.base)
            strikeBuilding(a, t, d, date);
        else
            destroyed = strikeTroop(a, t, d, date);
    }

    // Rounds are spent after the damage, and after a miss as well.
    spendRounds(a, slot, rounds);

    // Only the first exchange offers an answer, and only when mayAnswer allows it.
    if (answer || !mayAnswer(a, t, destroyed)) return;
    const int reply = chooseTroopWeapon(t.country, t.troop, a.country, a.troop, nullptr, false);
    // A negative weapon choice means the target has nothing to answer with.
    if (reply < 0) return;
    // The sides swap, and the index of the chosen weapon serves as the slot.
    runExchange(sideOf(t.country, t.troop), sideOf(a.country, a.troop), static_cast<WORD>(reply), true);
}

// The silent flag lasts for one call of resolveAttack, whichever way it returns.
struct SilentScope {
    // Any nonzero silent value counts as 1.
    explicit SilentScope(int silent) { gSilentResolution = silent != 0 ? 1 : 0; }
    // Cleared on every way out of resolveAttack, its early returns included.
    ~SilentScope() { gSilentResolution = 0; }
    SilentScope(const SilentScope&) = delete;
    SilentScope& operator=(const SilentScope&) = delete;
};

// Deletes a lost ship, aircraft unit or division with what the loss brings.
void loseTroop(WORD country, WORD troop, BYTE kind, int eventCode) {
    // The squadron and fleet are read before the troop is cleaned up and deleted, for the speed
    // refresh at the end.
    const WORD corps = squadronOf(country, troop);
    const WORD fleet = fleetOfSquadron(country, corps);
    cleanupTDloss(country, troop);
    // A lost ship adds its whole count to the loss tally of its kind.
    if (isShipKind(kind)) addUDlossCount(country, kind, getTDnum(country, troop));
    if (gSilentResolution == 0) {
        showUnitEventMessage(mainWindow(), 0, 0, country, troop, eventCode);
        WORD at[2] = {0, 0};
        getTDposition(country, troop, at);
        // The area around the lost troop is redrawn.
        setMCredrowAround(at[0], at[1]);
    }
    killTroopData(country, troop, 1);
    // The squadron's and fleet's speed is refreshed without the lost ship.
    if (isShipKind(kind) && corps != kNoSquadron) refreshFlCpSpeed(country, fleet, corps);
}

int lossEvent(BYTE kind) {
    // A troop in none of the aircraft, surface or submarine classes is reported as a lost
    // division.
    if (isAircraftKind(kind)) return kEventAirLost;
    if (isSurfaceKind(kind)) return kEventShipLost;
    if (isSubmarineKind(kind)) return kEventSubLost;
    return kEventDivisionLost;
}

// A submarine leading its fleet's flagship squadron takes the admiral down with it when lost under
// the surface.
void loseSubmarineAdmiral(WORD country, WORD troop) {
    // Only a flagship-role submarine below the surface layer takes its admiral down.
    if (getTDtype(country, troop) != kFlagshipRole || getTDcPosition(country, troop) >= kSurfaceLayer) return;
    const WORD corps = squadronOf(country, troop);
    const WORD fleet = fleetOfSquadron(country, corps);
    // Its squadron must be the fleet's flagship squadron.
    if (fleet == kNoFleet || getFDnoFlagship(country, fleet) != corps) return;
    const BYTE admiral = getFDnoAdmiral(country, fleet);
    if (admiral == 0) return;
    // The admiral gets status 3, and the fleet is left without one.
    setADstatus(static_cast<WORD>(admiral - 1), 3);
    setFDnoAdmiral(country, fleet, 0);
}

// The section's endurance when undamaged: the type's, or a weapon slot's endurance per gun times
// its guns.
std::uint32_t fullEndurance(WORD unit, WORD part) {
    // Parts before the first weapon slot use the type's endurance.
    if (part < kPartFirstSlot) return getUDendurance(unit);
    const WORD slot = static_cast<WORD>(part - kPartFirstSlot);
    // 20 per gun times 3 guns makes 60.
    return std::uint32_t{getUDgunEndurance(unit, slot)} * getUDwpGun(unit, slot);
}

// The guns left in a damaged weapon slot; a type without gun endurance or mounts keeps them.
void lowerSlotGuns(WORD country, WORD troop, WORD unit, WORD part, WORD left) {
    const WORD slot = static_cast<WORD>(part - kPartFirstSlot);
    const WORD endurance = getUDgunEndurance(unit, slot);
    const BYTE perMount = getUDwpGun(unit, slot);
    // A type with 0 endurance per gun or 0 guns per mount keeps its guns, which also avoids
    // dividing by 0.
    if (endurance == 0 || perMount == 0) return;
    // ceil(left / endurance) × (wpNum / perMount): 45 left at endurance 20 gives 3, and wpNum 6
    // over perMount 2 gives 3, so 9 guns.
    const std::uint32_t guns =
        (std::uint32_t{left} + endurance - 1) / endurance * (getUDwpNum(unit, slot) / perMount);
    // The count is only lowered here, never raised.
    if (guns < getTDparGun(country, troop, slot)) setTDparGun(country, troop, slot, static_cast<BYTE>(guns));
}

// Up to 20 damage statuses, drawn by a random index from 0 to 19. Entries left at 0 mean no
// damage, since setDamage ignores 0, so a short list means a smaller chance of damage.
struct PickList {
    std::array<BYTE, 20> entries{};
    std::size_t count = 0;
    // Entries past 20 are dropped.
    void add(BYTE status, int n) {
        for (int i = 0; i < n && count < entries.size(); ++i)
            entries[count++] = status;
    }
    // Checks all 20 entries, zeros included.
    bool any() const {
        return std::any_of(entries.begin(), entries.end(), [](BYTE e) { return e != 0; });
    }
};

// Sets the status bit (when there is one) and reports it.
void setDamage(WORD country, WORD troop, BYTE status, WORD* out) {
    // A status of 0 sets nothing and leaves *out unchanged.
    if (status == 0) return;
    setTDstatusDamage(country, troop, status);
    *out = status;
}

void fireOnIncendiary(WORD country, WORD troop, WORD* out) {
    // An incendiary lights a ship only if it is not already burning.
    if (checkTDstatusDamage(country, troop, kDamageFire) == 0) setDamage(country, troop, kDamageFire, out);
}

// A damaged ship's speed: a squadron's ships are evened out over the squadron; a ship of no
// squadron (aboard, in reserve or at a base) has only its own.
void updateSpeedAfterDamage(WORD country, WORD troop) {
    // Called after hull damage and from applyTroopDamage for an enemy ship badly damaged.
    if (squadronOf(country, troop) != kNoSquadron)
        updateCpDspeedOnDamage(country, troop);
    else
        adjustTDspeed(country, troop);
}

// Fire, flooding and engine damage of a hit on the hull.
void rollHullDamage(WORD country, WORD troop, WORD unit, WORD part, WORD type, WORD* out) {
    // Statuses the ship already has are left out of the list.
    const bool fire = checkTDstatusDamage(country, troop, kDamageFire) != 0;
    const bool flooding = checkTDstatusDamage(country, troop, kDamageFlooding) != 0;
    const bool engine = checkTDstatusDamage(country, troop, kDamageEngine) != 0;
    PickList list;
    const bool torpedo = isTorpedo(static_cast<BYTE>(type));
    // Hull sections other than the stern: k is 2 for torpedoes, otherwise 8. A torpedo lists fire
    // 4, flooding 15 and engine 1 of the 20 entries; a shell lists fire 16, flooding 3 and engine
    // 1. The bow gets no engine entry.
    if (part != kPartStern) {
        const int k = torpedo ? 2 : 8;
        if (!fire) list.add(kDamageFire, 2 * k);
        if (!flooding) list.add(kDamageFlooding, 19 - 2 * k);
        if (part != kPartBow && !engine) list.add(kDamageEngine, 1);
    } else {
        // The stern: k is 2 for torpedoes, otherwise 7, giving 18 fire and flooding entries plus
        // an engine entry.
        const int k = torpedo ? 2 : 7;
        if (!fire) list.add(kDamageFire, 2 * k);
        if (!flooding) list.add(kDamageFlooding, 18 - 2 * k);
        if (!engine) {
            list.add(kDamageEngine, 1);
            // Overwriting from entry 10 on gives an undamaged engine half the draws, whatever fire
            // or flooding entries stood there.
            std::fill(list.entries.begin() + 10, list.entries.end(), kDamageEngine);
        }
    }
    if (list.any()) {
        // When any entry is listed, an incendiary sets fire (if the ship is not burning) instead
        // of drawing.
        if (type == kIncendiary) {
            fireOnIncendiary(country, troop, out);
        } else {
            const std::int64_t full = getUDendurance(unit);
            // The chance is half the lost share of the type's endurance, in percent: 1000 in full
            // with 400 left in the part gives 30.
            const std::int64_t chance =
                full == 0 ? 0 : (full - getTDendurance(country, troop, part)) * 50 / full;
            if (getRandomRange(0, 99) < chance)
                setDamage(country, troop, list.entries[static_cast<std::size_t>(getRandomRange(0, 19))], out);
        }
    }
    // Speed is updated after every hull hit, with or without new damage.
    updateSpeedAfterDamage(country, troop);
}

void rollDeckDamage(WORD country, WORD troop, WORD unit, WORD type, WORD* out) {
    const bool fire = checkTDstatusDamage(country, troop, kDamageFire) != 0;
    PickList list;
    if (!fire) list.add(kDamageFire, 1);
    const BYTE kind = getUDtype(unit);
    const WORD deck = getTDendurance(country, troop, kPartDeck);
    // A carrier-capable type other than a transport lists deck damage, and a deck at 0 endurance
    // gets that damage outright.
    if (getUDrCarrier(unit) != 0 && kind != kTransportKind &&
        checkTDstatusDamage(country, troop, kDamageDeck) == 0) {
        list.add(kDamageDeck, 1);
        if (deck == 0) setDamage(country, troop, kDamageDeck, out);
    }
    // An incendiary sets fire and rolls nothing else.
    if (type == kIncendiary) {
        fireOnIncendiary(country, troop, out);
        return;
    }
    const std::int64_t full = getUDendurance(unit);
    // d is the percent of the type's endurance lost from the deck, and q is its square over 100: d
    // = 60 gives q = 36.
    const std::int64_t d = full == 0 ? 0 : (full - deck) * 100 / full;
    const std::int64_t q = d * d / 100;
    std::int64_t chance = d;
    // On a ship that is not burning and carries torpedoes, the chance becomes twice the torpedo
    // count of the last torpedo slot, replacing d.
    if (!fire)
        for (WORD slot = 0; slot < kWeaponSlotCount; ++slot) {
            const WORD w = getUDwpNo(unit, slot);
            if (w != 0 && getWDtype(static_cast<WORD>(w - 1)) == kArmamentTorpedo)
                chance = 2 * getUDwpNum(unit, slot);
        }
    const int r = getRandomRange(0, 99);
    // A draw at or past the chance does nothing.
    if (r >= chance) return;
    // Below the chance, a ship that is not burning catches fire when the draw is at least q; under
    // q a listed status is picked. With d = 60 and no torpedoes, a draw of 40 sets fire and a draw
    // of 20 picks fire or deck damage.
    if (!fire && r >= q)
        setDamage(country, troop, kDamageFire, out);
    else if (r < q && list.count != 0)
        setDamage(country, troop,
                  list.entries[static_cast<std::size_t>(getRandomRange(0, static_cast<int>(list.count) - 1))],
                  out);
}

// A gun's hit on a weapon slot may reach the magazine: 0 when the explosion sank the ship.
int rollMagazine(WORD country, WORD troop, WORD unit, WORD* out) {
    // The type's magazine rate is the percent chance the hit reaches the magazine; otherwise the
    // function returns 1 with no effect.
    if (getRandomRange(0, 99) >= getUDrateMag(unit)) return 1;
    const int r = getRandomRange(0, 99);
    // One time in five the ship explodes and is lost with the magazine message.
    if (r < 20) {
        loseTroop(country, troop, getUDtype(unit), kEventMagazine);
        return 0;
    }
    // Otherwise one side, chosen by the draw's parity, keeps a fifth of its endurance and at least
    // 1: 503 becomes 100.
    const WORD side = (r % 2 == 0) ? kPartStarboard : kPartPort;
    *out = side == kPartStarboard ? kMagazineStarboard : kMagazinePort;
    setTDendurance(country, troop, side, std::max<WORD>(getTDendurance(country, troop, side) / 5, 1));
    for (WORD slot = 0; slot < kWeaponSlotCount; ++slot) {
        const WORD w = getUDwpNo(unit, slot);
        // Weapons numbered 1 to 144 lose half their guns; other numbers are passed over.
        if (w < 1 || w > 144) continue;
        const BYTE half = static_cast<BYTE>(getUDwpNum(unit, slot) / 2);
        // Guns only go down, to half the type's count rounded down.
        if (getTDparGun(country, troop, slot) > half) setTDparGun(country, troop, slot, half);
    }
    return 1;
}

// Slot thresholds of the hit part bands.
using Bands = std::array<BYTE, kWeaponSlotCount>;
// Each entry is the exclusive upper draw of its slot's band; the last one ends where
// chooseHitPart's slot range ends.
constexpr Bands kFromAbove = {6, 12, 18, 24, 30, 36, 45};
constexpr Bands kDiagonal = {3, 6, 9, 12, 15, 18, 25};
constexpr Bands kSquare = {6, 12, 18, 24, 30, 36, 40};

struct HitTarget {
    // present marks the slots holding a weapon; all are false when chooseHitPart is called without
    // slots, so slotIn finds nothing.
    WORD country;
    WORD troop;
    std::array<bool, kWeaponSlotCount> present{};

    // A section with endurance 0 is destroyed.
    bool standing(WORD part) const { return getTDendurance(country, troop, part) != 0; }

    // The present slot whose band holds r and whose section stands; kNoPart for none.
    WORD slotIn(const Bands& bands, int r) const {
        int from = 0;
        for (WORD slot = 0; slot < kWeaponSlotCount; ++slot) {
            // An empty slot's band merges into the next present one, since from moves on only at
            // present slots: with slots 0 and 2 of kSquare present, slot 0 takes draws 0 to 5 and
            // slot 2 draws 6 to 17.
            if (!present[slot]) continue;
            const WORD part = static_cast<WORD>(slot + kPartFirstSlot);
            // A draw in the band of a destroyed section gives kNoPart.
            if (r >= from && r < bands[slot] && standing(part)) return part;
            from = bands[slot];
        }
        return kNoPart;
    }
};

bool isDiagonal(WORD direction) {
    // Odd directions are diagonal; even ones are square to the target.
    return direction % 2 == 1;
}

// Bow from ahead (directions 1 and 7), stern from behind (3 and 5).
WORD endFacing(WORD direction) {
    return direction == 1 || direction == 7 ? kPartBow : kPartStern;
}

} // namespace

void resolveAttack(WORD country, WORD troop, WORD slot, WORD targetCountry, WORD targetTroop, int silent) {
    // The silent flag holds for the whole call and is cleared however the call returns.
    const SilentScope scope(silent);
    const Side a = sideOf(country, troop);
    const Side t = sideOf(targetCountry, targetTroop);

    // Both sides must still be in the battle after a declaration of war: withdrawing the troops
    // that stayed at each other's bases may have taken either away.
    if (country == 0 && !t.base && declareWarOn(targetCountry) &&
        (checkTDenter(country, troop) == 0 || checkTDenter(targetCountry, targetTroop) == 0))
        return;

    // Any aircraft attack on a building of a player-held air raid key base sets the raid flag
    // before the shot is resolved.
    if (t.base && isAirRaidKeyBase(getBattleBase()) && battleBaseOwner() == 0 && isAircraftKind(a.kind))
        setUDfGlobal(ProgressFlag::KeyBaseAirRaid);

    // In a non-silent air battle, an aircraft must share its target's layer. Otherwise it moves to
    // that layer when its type's greatest height allows, and the call ends without firing.
    if (silent == 0 && !a.base && !t.base && isAircraftKind(a.kind) && isAircraftKind(t.kind)) {
        const BYTE layer = getTDcPosition(targetCountry, targetTroop);
        if (getTDcPosition(country, troop) != layer) {
            if (layer <= getUDmaxHi(getTDnoUnit(country, troop))) moveTDcPosition(country, troop, layer, 0);
            return;
        }
    }

    // The exchange starts with no answer given yet.
    runExchange(a, t, slot, false);
}

// Picks the ship section a hit strikes, from a draw of 0 to 99, by armament family and direction,
// passing over sections already at 0 endurance. withSlots 0 leaves the weapon slots out.
WORD chooseHitPart(WORD country, WORD troop, WORD direction, WORD type, int withSlots) {
    HitTarget target{country, troop};
    if (withSlots != 0) {
        const WORD unit = getTDnoUnit(country, troop);
        for (WORD slot = 0; slot < kWeaponSlotCount; ++slot) {
            const WORD w = getUDwpNo(unit, slot);
            // Weapon numbers 1 to 124 count as mounted here.
            target.present[slot] = w >= 1 && w <= 124;
        }
    }
    const int r = getRandomRange(0, 99);

    // Fire from above (types 6, bombs and 29): slots under 45, deck under 70, bow under 80, stern
    // under 90, then port under 95 and starboard above that. A pick that misses falls to the next
    // test: a draw of 50 on a destroyed deck goes to the bow.
    if (type == 6 || type == kArmamentBomb || type == 29) {
        if (r < 45)
            if (const WORD part = target.slotIn(kFromAbove, r); part != kNoPart) return part;
        if (r < 70 && target.standing(kPartDeck)) return kPartDeck;
        if (r < 80 && target.standing(kPartBow)) return kPartBow;
        if (r < 90 && target.standing(kPartStern)) return kPartStern;
        return r < 95 ? kPartPort : kPartStarboard;
    }

    if (type == kArmamentTorpedo || type == kDeepTorpedo) {
        if (isDiagonal(direction)) {
            // A diagonal torpedo strikes the end it faces one time in five, or port when that end
            // is gone.
            if (r < 20) return target.standing(endFacing(direction)) ? endFacing(direction) : kPartPort;
            // Otherwise it strikes a side: port from directions 5 and 7, starboard from 1 and 3.
            return direction == 5 || direction == 7 ? kPartPort : kPartStarboard;
        }
        // Square: bow under 15, stern under 55, otherwise port from direction 6 and starboard from
        // any other; a draw of 30 on a destroyed stern goes to the side.
        if (r < 15 && target.standing(kPartBow)) return kPartBow;
        if (r < 55 && target.standing(kPartStern)) return kPartStern;
        return direction == 6 ? kPartPort : kPartStarboard;
    }

    // Other fire from a diagonal: slots under 25 (port when no slot is found), deck under 30, the
    // facing end under 40 (port when that end is gone), otherwise the side.
    if (isDiagonal(direction)) {
        if (r < 25) {
            const WORD part = target.slotIn(kDiagonal, r);
            return part != kNoPart ? part : kPartPort;
        }
        if (r < 30 && target.standing(kPartDeck)) return kPartDeck;
        if (r < 40) return target.standing(endFacing(direction)) ? endFacing(direction) : kPartPort;
        return direction == 5 || direction == 7 ? kPartPort : kPartStarboard;
    }

    // Square: slots under 40, deck under 50, bow under 55, stern under 60, otherwise the side.
    if (r < 40)
        if (const WORD part = target.slotIn(kSquare, r); part != kNoPart) return part;
    if (r < 50 && target.standing(kPartDeck)) return kPartDeck;
    if (r < 55 && target.standing(kPartBow)) return kPartBow;
    if (r < 60 && target.standing(kPartStern)) return kPartStern;
    return direction == 6 ? kPartPort : kPartStarboard;
}

// Takes amount off one section's endurance and handles what follows: aircraft lost, the troop lost
// when a hull section reaches 0, guns lost on a weapon slot, and an enemy ship's speed. Returns 0
// when the troop was lost or did not exist, and 1 when it still stands.
int applyTroopDamage(WORD country, WORD troop, WORD part, WORD amount) {
    if (checkTDexistence(country, troop) == 0) return 0;
    const WORD unit = getTDnoUnit(country, troop);
    const BYTE kind = getUDtype(unit);
    const WORD endurance = getTDendurance(country, troop, part);
    // Endurance stops at 0.
    const WORD left = amount > endurance ? WORD{0} : static_cast<WORD>(endurance - amount);
    // A division's loss tally grows by the endurance it actually lost, not by the full amount.
    if (kind == kDivisionKind) addUDlossCount(country, kind, static_cast<WORD>(endurance - left));
    setTDendurance(country, troop, part, left);

    if (isAircraftKind(kind)) {
        // A type without endurance per aircraft keeps its count: there is nothing to divide by.
        const WORD each = getUDendurance(unit);
        const BYTE had = getTDnum(country, troop);
        if (each != 0) {
            // The aircraft left are the remaining endurance over one aircraft's, rounded up and
            // never more than before: 70 left at 30 each keeps 3 of 5, a loss of 2.
            const BYTE keeps =
                static_cast<BYTE>(std::min<std::uint32_t>((std::uint32_t{left} + each - 1) / each, had));
            setTDnum(country, troop, keeps);
            addUDlossCount(country, kind, static_cast<WORD>(had - keeps));
            // A unit with no aircraft left is marked for its carrier.
            if (keeps == 0) markCarrierLossThink(country, troop);
        }
    }

    // Only hull sections up to the stern destroy the troop when they reach 0; a destroyed deck or
    // weapon slot does not.
    if (part <= kPartStern && left == 0) {
        // A lost division has the plan and radar flags worked out anew.
        if (kind == kDivisionKind) checkPlanTarget();
        if (isSubmarineKind(kind)) loseSubmarineAdmiral(country, troop);
        loseTroop(country, troop, kind, lossEvent(kind));
        return 0;
    }

    // A hit weapon slot keeps only the guns its endurance covers.
    if (part >= kPartFirstSlot && part < kNoPart) lowerSlotGuns(country, troop, unit, part, left);
    // An enemy ship whose section falls below three quarters of its full endurance reacts: 590
    // left of 800 qualifies, since 2360 < 2400.
    if (isShipKind(kind) && country != 0 && std::uint32_t{left} * 4 < fullEndurance(unit, part) * 3) {
        // Only a squadron has a loss to mark; a ship of none keeps just its own speed.
        if (squadronOf(country, troop) != kNoSquadron) markCpDlossThink(country, troop);
        updateSpeedAfterDamage(country, troop);
    }
    return 1;
}

// Rolls secondary damage for the hit section of a surface ship. status receives the status set, 0
// for none, and may be null. Returns 0 only when a magazine explosion sank the ship.
int rollSecondaryDamage(WORD country, WORD troop, WORD part, WORD type, WORD* status) {
    WORD dummy = 0;
    WORD* out = status != nullptr ? status : &dummy;
    *out = 0;
    const WORD unit = getTDnoUnit(country, troop);
    // Only surface ships take secondary damage.
    if (!isSurfaceKind(getUDtype(unit))) return 1;
    if (part <= kPartStern) {
        rollHullDamage(country, troop, unit, part, type, out);
    } else if (part == kPartDeck) {
        rollDeckDamage(country, troop, unit, type, out);
    } else if (part < kNoPart && type == kArmamentGun) {
        return rollMagazine(country, troop, unit, out);
    } else if (type == kIncendiary) {
        fireOnIncendiary(country, troop, out);
    }
    return 1;
}

void cleanupTDloss(WORD country, WORD troop) {
    // Detaches a troop about to be deleted: its squadron's movement flags, its flagship role and
    // the units it carries.
    const BYTE role = getTDtype(country, troop);
    const WORD corps = squadronOf(country, troop);
    // For a moving or turning troop, the move flag is cleared for the whole fleet when its
    // squadron follows one, and otherwise only for this troop in the squadron.
    if (corps != kNoSquadron &&
        (checkTDstatusMove(country, troop) != 0 || checkTDstatusTurn(country, troop) != 0)) {
        const WORD fleet = fleetOfSquadron(country, corps);
        if (fleet != kNoFleet && checkCpDindepend(country, corps) == 0)
            resetFDfTroop(country, fleet);
        else
            resetCpDfTroop(country, corps, troop);
    }
    // A lost flagship hands the role to the first other member-role troop still subordinate to the
    // squadron; when there is none, no flagship is set.
    if (role == kFlagshipRole && corps != kNoSquadron) {
        for (WORD member : troopsOfSquadron(country, corps)) {
            if (member == troop || checkTDsubordFor(country, member, corps) == 0) continue;
            if (getTDtype(country, member) != kMemberRole) continue;
            setCorpsFlagship(country, member);
            break;
        }
    }
    // Outside a battle a carrier of country 1 may list up to 2,040 units.
    std::vector<WORD> carried(listTDcarried(country, troop, nullptr, 1));
    // The list is sized by a first call, filled by a second, then trimmed to what the second call
    // returned.
    carried.resize(listTDcarried(country, troop, carried.data(), 1));
    for (WORD key : carried) {
        const WORD c = unitKeyCountry(key);
        const WORD t = unitKeyIndex(key);
        // Units not flagged as carried lose their carrier; flagged units keep it.
        if (checkTDfCarry(c, t) == 0) setTDnoCarrier(c, t, 0);
    }
}

// Adds the kind's kill morale to every entered troop of the attacker's country, up to 99, and
// takes it from every entered troop of the target's country, down to 0: 95 plus 7 gives 99. A
// building attacker only lowers the target side's morale and gains no experience; an attacking
// troop gains 10 experience, up to 250.
void applyKillMorale(WORD country, WORD troop, WORD targetCountry, BYTE targetKind) {
    const int value = killMorale(targetKind);
    for (WORD i = 0; i < getTTTtroopCount(); ++i) {
        WORD c = 0, t = 0;
        getTTTtroop(i, &c, &t);
        if ((c != country || country == kBaseParticipant) && c != targetCountry) continue;
        if (checkTDenter(c, t) == 0) continue;
        const int morale = getTDmorale(c, t);
        if (c == country)
            setTDmorale(c, t, static_cast<BYTE>(std::min(morale + value, 99)));
        else
            setTDmorale(c, t, static_cast<BYTE>(std::max(morale - value, 0)));
    }
    if (country != kBaseParticipant)
        setTDexp(country, troop, static_cast<BYTE>(std::min(getTDexp(country, troop) + 10, 250)));
}

// Damages a building of the battle base and the aircraft it holds, with rows and rowCount
// receiving the aircraft changes. Returns 1 while the building stands and 0 when it is destroyed.
int applyBuildingDamage(WORD building, WORD amount, BaseAircraftRow* rows, WORD* rowCount) {
    *rowCount = 0;
    const WORD base = getBattleBase();
    const BuildingKind kind = getBdDkind(base, building);
    const WORD endurance = getBdDendurance(base, building);
    const bool aircraftHeld = holdsAircraft(kind);
    // Only damage past the endurance destroys all held aircraft, takes the radar out and sets a
    // major-power owner's capital points to three quarters, at least 20: 100 becomes 75. Damage
    // exactly equal to the endurance brings it to 0 through the other branch.
    if (amount > endurance) {
        setBdDendurance(base, building, 0);
        if (aircraftHeld) damageBaseAircraft(building, kDestroyAllAircraft, rows, rowCount);
        if (kind == BuildingKind::Radar) gRadarIntact = 0;
        const BYTE owner = getBDnoCountry(base);
        if (kind == BuildingKind::Capital && owner < kMajorPowerCount)
            setCDmPoint(owner, static_cast<WORD>(std::max(getCDmPoint(owner) * 3 / 4, 20)));
    } else {
        const WORD left = static_cast<WORD>(endurance - amount);
        setBdDendurance(base, building, left);
        if (aircraftHeld) damageBaseAircraft(building, amount, rows, rowCount);
        // A radar below half its greatest endurance counts as out.
        if (kind == BuildingKind::Radar && 2u * left < getBdDmaxEndu(base, building)) gRadarIntact = 0;
    }
    // A building at 0 is reported lost.
    if (getBdDendurance(base, building) != 0) return 1;
    if (gSilentResolution == 0) showUnitEventMessage(mainWindow(), 0, 0, base, building, kEventBuildingLost);
    return 0;
}

// Deals the amount to each aircraft unit the building holds, or destroys them all for
// kDestroyAllAircraft. It writes one row for each unit flagged as carried, up to
// kBaseAircraftRows.
void damageBaseAircraft(WORD building, WORD amount, BaseAircraftRow* rows, WORD* rowCount) {
    *rowCount = 0;
    // Outside a base battle no rows are written.
    if (battleBaseOwner() == kNoOwner) return;
    // The units a building holds are listed from the battle's troop table.
    const BYTE mode = getUDmode();
    // The troop listing is taken in mode 1, and the previous mode is restored afterwards.
    setUDmode(1);
    std::vector<WORD> units(listTDcarried(building, kBaseHolder, nullptr, 1));
    units.resize(listTDcarried(building, kBaseHolder, units.data(), 1));
    setUDmode(mode);
    // Units beyond the room in rows are left untouched.
    if (units.size() > kBaseAircraftRows) units.resize(kBaseAircraftRows);

    for (WORD key : units) {
        const WORD c = unitKeyCountry(key);
        const WORD t = unitKeyIndex(key);
        // Units not flagged as carried write no row; a full destruction detaches them from the
        // building.
        if (checkTDfCarry(c, t) == 0) {
            if (amount == kDestroyAllAircraft) setTDnoCarrier(c, t, 0);
            continue;
        }
        const WORD before = getTDnum(c, t);
        WORD after = 0;
        // A full destruction counts every aircraft as lost and deletes the unit.
        if (amount == kDestroyAllAircraft) {
            addUDlossCount(c, kAircraftKindBit, before);
            killTroopData(c, t, 0);
        } else if (applyTroopDamage(c, t, 0, amount) != 0) {
            after = getTDnum(c, t);
        }
        rows[(*rowCount)++] = {key, after, before};
    }
}

// Sets the story flags of a special-event weapon hit on a capital building, country 1's
// headquarters, or a ship whose fleet has an admiral.
void checkSpecialEventHit(WORD targetCountry, WORD targetTroop) {
    if (targetCountry == kBaseParticipant) {
        if (!isBaseBattle()) return;
        const WORD base = getBattleBase();
        const BuildingKind kind = getBdDkind(base, targetTroop);
        if (kind == BuildingKind::Capital) {
            const BYTE* code = pgetBDnamebase(base);
            // The first three characters of the base's name code decide which capital flag is set.
            for (std::size_t i = 0; code != nullptr && i < kCapitalCodes.size(); ++i)
                if (std::memcmp(code, kCapitalCodes[i], 3) == 0) setUDfGlobal(capitalHitFlag(i));
        }
        if (kind == BuildingKind::Headquarters && getBDnoCountry(base) == 1) {
            // Only the first listed key base still held by country 1 is compared; invalid key
            // bases and those it no longer holds are passed over.
            for (int n = 0; n < kCountry1KeyBaseCount; ++n) {
                const WORD key = getCountry1KeyBase(n);
                if (key == kNoBaseRef || getBDnoCountry(key) != 1) continue;
                if (key == base) setUDfGlobal(ProgressFlag::AmericaHqHit);
                break;
            }
        }
        return;
    }
    const Side t = sideOf(targetCountry, targetTroop);
    // Only ships in a fleet with an admiral can raise a flag.
    if (!isShipKind(t.kind)) return;
    const WORD fleet = fleetOfSquadron(targetCountry, squadronOf(targetCountry, targetTroop));
    if (fleet == kNoFleet) return;
    const BYTE admiral = getFDnoAdmiral(targetCountry, fleet);
    if (admiral == 0) return;
    // The admiral's name decides the flag, if there is one.
    if (const std::optional<ProgressFlag> flag =
            getAdmiralHitFlag(pgetADname(static_cast<WORD>(admiral - 1))))
        setUDfGlobal(*flag);
}

// Works out the radar and plan-objective flags for the battle afresh; outside a base battle all
// three stay 0.
void checkPlanTarget() {
    gRadarIntact = 0;
    gPlanObjectiveSecured = 0;
    gPlanObjectivePending = 0;
    if (!isBaseBattle()) return;
    const WORD base = getBattleBase();
    // A base without a radar leaves gRadarIntact at 0; a radar at exactly half its greatest
    // endurance counts as intact.
    if (const WORD radar = searchBdDkind(base, BuildingKind::Radar); radar < kBuildingsPerBase)
        gRadarIntact = 2u * getBdDendurance(base, radar) >= getBdDmaxEndu(base, radar) ? 1 : 0;
    BYTE plan[6] = {};
    // The plan holds three pairs, each an active flag and a target base.
    getCDplan(0, plan);
    bool objective = false;
    for (WORD slot = 0; slot < 3; ++slot) {
        if (plan[slot * 2] == 0 || plan[slot * 2 + 1] != base) continue;
        objective = true;
        // Any active slot aimed at this base with its support flag set secures the objective.
        if (checkUDfGlobal(planSupportFlag(slot)) != 0) gPlanObjectiveSecured = 1;
    }
    // The objective is pending only when no slot secures it and the player's proponent value is 0.
    if (gPlanObjectiveSecured == 0 && objective && getCDproponent(0) == 0) gPlanObjectivePending = 1;
}

// Clears every shot and battle flag; kStateReset runs it when a game is reset.
void resetAttackResolution() {
    gCurrentAttack = WeaponShotInfo{};
    gSilentResolution = 0;
    gShotsFired = gHitsScored = gAnimDamage = gAnimPart = 0;
    gRadarIntact = gPlanObjectiveSecured = gPlanObjectivePending = 0;
}
