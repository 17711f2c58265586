// What the battle code asks of a troop: search values by layer, the firing data of one weapon,
// avoidance and defence, rounds left per weapon slot and shell kind, the air search value, the
// army overrun record and the repair flags. Country and troop are checked as for the field
// accessors and reported under each function's own name.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

// The firing data of one weapon, filled by getTDwpAttackPower. Kept in memory only, so it has its
// natural alignment: a packed record would trap every caller that binds a reference to a field.
struct WeaponShotInfo {
    WORD armament;    // 0-based armament number
    BYTE type;        // armament type
    WORD attackPower; // by the slot's shell kind
    WORD hitPower;    // after the distance, vt and bomb rules
    WORD range;       // as the armament gives it, before any long-attack shortening
    WORD number;      // weapons that fire
    WORD charge;
    WORD restRounds; // kUnlimitedRounds for the special armament
};
inline constexpr WORD kUnlimitedRounds = 255;

inline constexpr WORD kSearchLayers = 10;

// Search value for each layer 0-9 (under water, surface, air) under the battle's weather and
// light. On a range error, or a weather code the table has no row for, out is left as it was.
void getTDscoutSkil(WORD country, WORD troop, WORD* out);

// Weapon slot 0-6 of the unit type, 7 the troop's missile, 8 the special armament.
inline constexpr WORD kMissileSlot = 7;
inline constexpr WORD kSpecialSlot = 8;
// The ammunition index of the missile slot, where a refitted launcher keeps its rounds.
inline constexpr WORD kMissileAmmoIndex = 18;
// Results of getTDwpAttackPower.
inline constexpr int kShotOutOfRange = 0;
inline constexpr int kShotFires = 1;
inline constexpr int kShotCannot = 2;
// How far a weapon of this range reaches under the player's long attack setting (1 three quarters,
// 2 half of the range, anything else the whole range): only a range beyond 4 cells is shortened.
// A ship's shot and a base's gun both go by it.
WORD longAttackReach(WORD range, int setting);

// Fills out for a shot of weapon slot at a target of class targetKind at distance; relation
// selects the mount count by the target's bearing (0 ahead, 4 astern, any other abeam).
// 1 fires, 0 the target is beyond range, 2 the slot cannot fire (also after a range report).
int getTDwpAttackPower(WORD country, WORD troop, WORD slot, WORD targetKind, WORD distance, WORD relation,
                       WeaponShotInfo* out);
// The shot from three quarters of the armament's own range: what getTDwpAttackPower gives at that
// distance, the range taken from a first call at distance 0 unless that one cannot fire. One pass
// instead of the two.
int getTDwpAttackPowerAtThreeQuarters(WORD country, WORD troop, WORD slot, WORD targetKind, WORD relation,
                                      WeaponShotInfo* out);

// Avoidance 0-98, or 99 when the unit type has 99 (never hit).
WORD getTDavoid(WORD country, WORD troop);
// The protection in percent, against shells (attack kind 0) or underwater (1), of a unit type's
// gun-endurance class (0 to 15; 0 for no protection): the figure battle takes and the sheets and the
// ship design show. 0 outside the table.
WORD protectionPercent(BYTE gunEnd, WORD attackKind);
// Defence of hull section against an attack kind (0 or 1; 0x40 for divisions too).
WORD getTDdeffence(WORD country, WORD troop, WORD section, WORD attackKind);

// Rounds left for a weapon slot, at the slot's ammunition index.
BYTE compgetTDrestGun(WORD country, WORD troop, WORD slot);
void compsetTDrestGun(WORD country, WORD troop, WORD slot, BYTE value);
// 1 when slot 2 has rounds; when any of slots 0-2 has; when slot 0 or 1 has.
BYTE checkATDrestOpt(WORD country, WORD troop);
BYTE checkATDrestGun(WORD country, WORD troop);
BYTE checkATDrestMachine(WORD country, WORD troop);

// Air search strength from fuel and surface search, at most 1,000.
WORD compTDairScout(WORD country, WORD troop);

// A division overrunning a position keeps value, map position, target and direction in endurance
// sections 4-7. Target 225 records the value only.
inline constexpr WORD kOverrunNoTarget = 225;
void setTDarmyOverrun(WORD country, WORD troop, WORD target, BYTE direction, WORD value);
void clearTDarmyOverrun(WORD country, WORD troop);
BYTE checkTDarmyOverrun(WORD country, WORD troop);
// The first troop of the country from `from` on for which checkTDarmyOverrun answers 1, read
// straight from the country's block (the map asks this of every troop on each drawing); getMaxTroop
// of the country when there is none.
WORD nextTDarmyOverrun(WORD country, WORD from);
// Gives direction << 8 | target and writes the value to out.
WORD getTDarmyOverrun(WORD country, WORD troop, WORD* out);
void getTDarmyOverrunPos(WORD country, WORD troop, WORD* out);
// Records the troop's tactical position, kept 4 units inside the map's edges.
void copyTDarmyOverrunPos(WORD country, WORD troop);

// Repair flags, bits 0-13.
void setTDflagRepair(WORD country, WORD troop, WORD value);
WORD getTDflagRepair(WORD country, WORD troop);

// The special armament fired as slot 8: the first of armaments 144-267 whose name begins with
// "怪力線". The event references are resolved after every load and call this; until a scenario
// names one, slot 8 cannot fire.
inline constexpr WORD kNoSpecialArmament = 0xFFFF;
void resolveTDspecialArmament();
WORD getTDspecialArmament();
