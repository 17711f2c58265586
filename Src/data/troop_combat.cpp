/*
 * Answers the battle code's questions about one troop by reading and writing its troop record
 * against the unit-type and armament tables. attackPowerOf resolves a slot to an armament, a shell
 * kind and an ammunition index, then works out range, hit power and the number of weapons firing,
 * stopping at the first step that rules the shot out. Rounds sit at one index per slot and shell
 * kind (slot × 3 + shell for ships, 0-2 for aircraft), and ammoIndexOf uses the same layout for
 * the round accessors. The overrun record borrows endurance sections 4-7 and one port-word bit,
 * and gSpecialArmament, set by resolveTDspecialArmament, decides whether slot 8 can fire.
 */
#include "data/troop_combat.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "data/country_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/state_resets.h"

namespace {

using Rec = TroopRecordKind;

// Search factor in percent by side (the player, everyone else), weather and night.
constexpr WORD kSearchFactor[2][6][2] = {
    {{100, 30}, {95, 20}, {30, 10}, {15, 5}, {30, 10}, {0, 0}},
    {{100, 12}, {95, 7}, {30, 5}, {15, 3}, {30, 7}, {0, 0}},
};

// Defence by attack kind and the unit type's gun endurance value.
constexpr WORD kDefence[2][16] = {
    {0, 95, 87, 78, 70, 57, 45, 38, 30, 25, 20, 15, 10, 8, 6, 3},
    {20, 65, 50, 40, 30, 28, 26, 25, 24, 23, 22, 21, 20, 20, 20, 20},
};

// Set in the port word while an overrun record is held: setTDarmyOverrun sets it,
// clearTDarmyOverrun clears it, and checkTDarmyOverrun and nextTDarmyOverrun test only this bit.
constexpr std::uint32_t kOverrunBit = 0x0002;
// Endurance sections the overrun record occupies: the value, map x, map y, and direction << 8 |
// target.
constexpr WORD kOverrunValue = 4, kOverrunX = 5, kOverrunY = 6, kOverrunTarget = 7;
// Seven weapon slots with three shell kinds each give indexes 0-20. The missile's index 18 is slot
// 6's first, and the missile refit is only offered when slot 6 is empty.
constexpr WORD kAmmoIndexes = 21;

// Armament number fired as slot 8, or kNoSpecialArmament, which makes attackPowerOf refuse that
// slot.
WORD gSpecialArmament = kNoSpecialArmament;
// Cleared at ResetStage::Values so a number from an earlier scenario does not last until
// resolveTDspecialArmament runs again.
const StateReset kStateReset(ResetStage::Values, [] { gSpecialArmament = kNoSpecialArmament; });

// Endurance sections are consecutive little-endian 16-bit words starting at kEndurance, so section
// 5 sits at kEndurance + 10.
WORD sectionOf(const BYTE* record, WORD section) {
    return loadLe16(record + troop_field::kEndurance + 2u * section);
}
void putSection(BYTE* record, WORD section, WORD value) {
    storeLe16(record + troop_field::kEndurance + 2u * section, value);
}

// Shell kind a slot fires: the troop's choice for guns (armament type 1) of ships and submarines.
WORD shellKindOf(const BYTE* record, BYTE kind, WORD unit, WORD slot) {
    // Other kinds, and the missile and special slots, fire shell kind 0.
    if (!isShipKind(kind) || slot >= kWeaponSlotCount) return 0;
    const WORD w = getUDwpNo(unit, slot);
    // Armament numbers are stored 1-based, with 0 for an empty slot; only gun-type armaments have
    // a shell choice.
    if (w == 0 || getWDtype(static_cast<WORD>(w - 1)) != kArmamentGun) return 0;
    // The chosen shell kind is one byte per slot, starting at kGunHead.
    return record[troop_field::kGunHead + slot];
}

// The ammunition index of a slot, or kAmmoIndexes when the slot has none.
WORD ammoIndexOf(const BYTE* record, WORD slot) {
    const WORD unit = unitOf(record);
    const BYTE kind = getUDtype(unit);
    // Aircraft keep rounds at indexes 0 and 1 for their first two slots, and every slot from 2 on
    // shares index 2: slot 5 reads index 2.
    if (isAircraftKind(kind)) return slot >= 3 ? WORD{2} : slot;
    // A ship's slot 2 firing shell kind 1 reads index 7.
    if (isShipKind(kind)) return static_cast<WORD>(slot * 3 + shellKindOf(record, kind, unit, slot));
    // Other kinds use only the first of each slot's three indexes.
    return static_cast<WORD>(slot * 3);
}

} // namespace

// Layers are written to out[0-3] for under water, out[4] for the surface and out[5-9] for the air,
// so out must hold kSearchLayers words.
void getTDscoutSkil(WORD country, WORD troop, WORD* out) {
    const BYTE* record = troopRecordAt(country, troop, "getTDscoutSkil");
    if (record == nullptr || out == nullptr) return;
    const BYTE weather = getUDweather();
    // Weather codes 0-5 select a row. Row 5 is all zeros, so every layer that no scout flag fixes
    // comes out 0.
    if (!checkRange(weather, 6, "天候", "getTDscoutSkil")) return;
    const WORD unit = unitOf(record);
    // The player uses the first table and everyone else the second; night selects the second
    // column. The player in weather 1 at night searches at 20 percent.
    const WORD w = kSearchFactor[country == 0 ? 0 : 1][weather][checkNightBattle() != 0 ? 1 : 0];
    const BYTE fs = record[troop_field::kScout];
    // The division truncates: 76 at 30 percent gives 22.
    auto part = [](std::uint32_t s, std::uint32_t pct) { return static_cast<WORD>(s * pct / 100); };

    // Bit 0x80 fixes the air layers from a strength of 110, whatever the weather and unit type: 0,
    // 99, 110, 88 and 55.
    if ((fs & 0x80) != 0) {
        const std::uint32_t s = 110;
        const WORD air[5] = {0, part(s, 90), static_cast<WORD>(s), part(s, 80), part(s, 50)};
        std::copy_n(air, 5, out + 5);
    } else {
        // A unit air search of 80 under a weather factor of 95 gives 76, spread as 22, 76, 38, 7
        // and 0 over layers 5-9.
        const std::uint32_t s = std::uint32_t{getUDscAir(unit)} * w / 100;
        const WORD air[5] = {part(s, 30), static_cast<WORD>(s), part(s, 50), part(s, 10), 0};
        std::copy_n(air, 5, out + 5);
    }
    // Bit 0x40 fixes the surface layer at 30; otherwise the unit type's surface search is scaled
    // by the factor.
    out[4] = (fs & 0x40) != 0 ? WORD{30} : static_cast<WORD>(std::uint32_t{getUDscWat(unit)} * w / 100);
    // Bit 0x20 fixes the underwater layers from a strength of 10: 3, 6, 10 and 10.
    if ((fs & 0x20) != 0) {
        const std::uint32_t s = 10;
        const WORD under[4] = {part(s, 30), part(s, 60), static_cast<WORD>(s), static_cast<WORD>(s)};
        std::copy_n(under, 4, out);
    } else {
        // Scaled underwater search does not reach layer 0 and reaches layer 3 in full.
        const std::uint32_t s = std::uint32_t{getUDscUnd(unit)} * w / 100;
        const WORD under[4] = {0, part(s, 30), part(s, 70), static_cast<WORD>(s)};
        std::copy_n(under, 4, out);
    }
}

// Range 12 reaches 9 under setting 1 and 6 under setting 2. Ranges up to 4 come back whole, and
// the division truncates: range 5 under setting 1 gives 3.
WORD longAttackReach(WORD range, int setting) {
    if (range <= 4) return range;
    switch (setting) {
    case 1:
        return static_cast<WORD>(range * 3 / 4);
    case 2:
        return static_cast<WORD>(range / 2);
    default:
        return range;
    }
}

namespace {

// getTDwpAttackPower, or with threeQuarters the shot from three quarters of the range step 5 finds.
int attackPowerOf(WORD country, WORD troop, WORD slot, WORD targetKind, WORD distance, WORD relation,
                  WeaponShotInfo* out, bool threeQuarters) {
    // Both entry points report under getTDwpAttackPower's name. out is written step by step, so on
    // a refusal it holds whatever the earlier steps wrote.
    const BYTE* record = troopRecordAt(country, troop, "getTDwpAttackPower");
    if (record == nullptr || out == nullptr) return kShotCannot;
    // Accepts slots 0-8.
    if (!checkRange(slot, kSpecialSlot + 1, "武器番号", "getTDwpAttackPower")) return kShotCannot;
    const WORD unit = unitOf(record);
    const BYTE kind = getUDtype(unit);
    const BYTE fs = record[troop_field::kScout];

    // Step 1: the armament, 1-based.
    WORD w = 0;
    // The missile needs scout-flag bit 0x01. Its record byte is 0-based, so adding 1 puts it on
    // the same 1-based footing as the unit-type slots.
    if (slot == kMissileSlot) {
        if ((fs & 0x01) == 0) return kShotCannot;
        w = static_cast<WORD>(record[troop_field::kMissile] + 1);
    } else if (slot == kSpecialSlot) {
        // The special armament needs bit 0x04 and a resolved armament number.
        if ((fs & 0x04) == 0 || gSpecialArmament == kNoSpecialArmament) return kShotCannot;
        w = static_cast<WORD>(gSpecialArmament + 1);
    } else {
        w = getUDwpNo(unit, slot);
    }

    // Step 2: shell kind, the slot whose mounts are counted, the ammunition index, long attack.
    WORD shell = 0;
    WORD countSlot = slot;
    WORD ammo = static_cast<WORD>(slot * 3);
    // The value -1 keeps the whole range for kinds other than ships, because longAttackReach
    // treats every setting except 1 and 2 alike.
    int longAttack = -1;
    // An aircraft fires only slots 0-2; its slots from 3 on are reached through slot 2.
    if (isAircraftKind(kind)) {
        if (slot >= 3) return kShotCannot;
        if (slot == 2) {
            // An aircraft's slot 2 fires whichever slot its first shell-kind byte names.
            countSlot = record[troop_field::kGunHead];
            // A gun-head byte of 0 leaves w at 0, so an aircraft with no bomb-bay load cannot fire
            // slot 2.
            w = countSlot;
            if (countSlot != 0) w = getUDwpNo(unit, countSlot);
        }
        // Aircraft read rounds at index 0, 1 or 2, matching ammoIndexOf.
        ammo = slot;
    } else if (isShipKind(kind)) {
        // Only the player sets a long attack; other countries' troop numbers run past its rows.
        longAttack = country == 0 ? getTDlongAttack(country, troop) : 0;
        // Only the seven unit-type slots have a shell-kind choice; the missile and the special
        // armament fire their single kind.
        if (w != 0 && slot < kWeaponSlotCount && getWDtype(static_cast<WORD>(w - 1)) == kArmamentGun)
            shell = record[troop_field::kGunHead + slot];
        // For slots 7 and 8 this index is never read: step 4 uses the missile's fixed index and
        // gives the special armament unlimited rounds.
        ammo = static_cast<WORD>(slot * 3 + shell);
    }

    // Step 3.
    if (w == 0) return kShotCannot;
    const WORD armament = static_cast<WORD>(w - 1);
    const BYTE type = getWDtype(armament);
    out->armament = armament;
    out->type = type;

    // Step 4: rounds left.
    if (slot < kMissileSlot) {
        // A bad index is reported and refused before any byte outside the 21 round bytes is read.
        if (!checkRange(ammo, kAmmoIndexes, "武器番号", "getTDwpAttackPower")) return kShotCannot;
        out->restRounds = record[troop_field::kRestGun + ammo];
        if (out->restRounds == 0) return kShotCannot;
    } else if (slot == kMissileSlot) {
        out->restRounds = record[troop_field::kRestGun + kMissileAmmoIndex];
        if (out->restRounds == 0) return kShotCannot;
    } else {
        // The special armament never runs out of rounds.
        out->restRounds = 255;
    }

    // Step 5: power and range; a long attack shortens the reach but not the distance rules.
    out->attackPower = getWDgunAttPower(armament, shell);
    const WORD range = getWDrange(armament);
    out->range = range;
    // Range 20 gives a distance of 15. That is within the whole reach and within setting 1's reach
    // of 15, but beyond setting 2's reach of 10.
    if (threeQuarters) distance = static_cast<WORD>(range * 3 / 4);
    const WORD reach = longAttackReach(range, longAttack);

    // Step 6.
    std::uint32_t hit = getWDgunHitPower(armament, targetKind, shell);
    // When the target is out of range, only the raw hit power is added to steps 1-5; number and
    // charge keep whatever they held.
    if (reach < distance) {
        out->hitPower = static_cast<WORD>(hit);
        return kShotOutOfRange;
    }

    // Step 7: the hit power.
    if (hit == 99) {
        hit = 250;
    } else if (hit != 0) {
        // Shell kind 2 is multiplied by the country's vt factor when the country has vt.
        if (shell == 2 && checkCDvt(country) != 0) hit *= getCDvtFactor(country);
        // For bomb-carrying aircraft only, armament types 11 and 29 with an attack power of 50 or
        // less hit eight times harder against target class 0 and four times harder against the
        // others.
        if (isAircraftKind(kind) && (type == 11 || type == 29) && getUDbomb(unit) != 0 &&
            out->attackPower <= 50)
            hit *= targetKind == 0 ? 8 : 4;
        // Beyond 4 cells, between half and three quarters of the range the player keeps 80 percent
        // and others 75; farther out, 55 and 50. With range 20 and hit 40, distance 12 gives the
        // player 32 and distance 16 gives 22.
        if (distance > 4 && distance >= range / 2) {
            if (distance <= range * 3 / 4)
                hit = country == 0 ? hit * 4 / 5 : hit * 3 / 4;
            else
                hit = country == 0 ? hit * 11 / 20 : hit / 2;
        }
    }
    // Clamped because the vt and bomb multipliers can push the value past 16 bits.
    out->hitPower = static_cast<WORD>(std::min<std::uint32_t>(hit, 0xFFFF));

    // Step 8: how many fire.
    std::uint32_t number = 1;
    // The missile and special slots fire as a single weapon.
    if (slot < kMissileSlot) {
        // For ships, relation selects what percentage of the slot's mounts bears on the target;
        // other kinds fire all of them.
        const std::uint32_t pct = isShipKind(kind) ? getUDwpRelaNum(unit, countSlot, relation) : 100;
        std::uint32_t n = 0;
        // Ship guns use the mount count stored in the record for the slot, which fillAmmunition
        // sets from the unit type.
        if (isShipKind(kind) && type == 1) {
            n = record[troop_field::kParGun + slot];
        } else if (isSurfaceKind(kind) && type == 4) {
            // Mounts on deck go with the deck's endurance.
            n = getUDwpNum(unit, countSlot);
            const WORD endurance = getUDendurance(unit);
            // Eight mounts with the deck at 300 of 600 endurance gives 4.
            if (endurance != 0) n = n * sectionOf(record, kDeckSection) / endurance;
        } else {
            n = getUDwpNum(unit, countSlot);
        }
        // Rounds up: 3 mounts at 50 percent gives 2. A slot with no mounts gives 0 and is refused.
        number = (n * pct + 99) / 100;
    }
    if (number == 0) return kShotCannot;
    out->number = static_cast<WORD>(std::min<std::uint32_t>(number, 0xFFFF));

    // Step 9.
    out->charge = getWDcharge(armament);
    return kShotFires;
}

} // namespace

int getTDwpAttackPower(WORD country, WORD troop, WORD slot, WORD targetKind, WORD distance, WORD relation,
                       WeaponShotInfo* out) {
    // The distance is the caller's own.
    return attackPowerOf(country, troop, slot, targetKind, distance, relation, out, false);
}

// The first call at distance 0 fails only where this one does (steps 1 to 4, or no weapon firing,
// which no distance changes), and fills nothing the second does not fill again.
int getTDwpAttackPowerAtThreeQuarters(WORD country, WORD troop, WORD slot, WORD targetKind, WORD relation,
                                      WeaponShotInfo* out) {
    // The 0 passed here is replaced inside by three quarters of the armament's range.
    return attackPowerOf(country, troop, slot, targetKind, 0, relation, out, true);
}

WORD getTDavoid(WORD country, WORD troop) {
    const BYTE* record = troopRecordAt(country, troop, "getTDavoid");
    if (record == nullptr) return 0;
    const WORD unit = unitOf(record);
    int a = getUDavoid(unit);
    // A unit-type value of 99 skips every modifier.
    if (a == 99) return 99;
    const int e = record[troop_field::kExp] / 10;
    // The tens digit of experience moves the unit type's avoidance: experience 40 takes 6 off (not
    // below 0), and 150 adds 5 (up to 100).
    a = e < 10 ? std::max(0, a - (10 - e)) : std::min(100, a + e - 10);
    const BYTE kind = getUDtype(unit);
    // A bomb-carrying aircraft with bit 0x40 of its tactical up-down byte set doubles its
    // avoidance.
    if (isAircraftKind(kind) && getUDbomb(unit) != 0) {
        const BYTE* upDown =
            troopFieldAt(Rec::Tactical, tac_troop_field::kUpDown, country, troop, "getTDavoid");
        if (upDown != nullptr && (*upDown & 0x40) != 0) a *= 2;
    }
    // Any of the top three bits of status3 halves it.
    if ((record[troop_field::kStatus3] & 0xE0) != 0) a /= 2;
    // Capped at 98, so only the unit type's own 99 reports 99. Avoidance 50 at experience 40 gives
    // 44, doubling gives 88, and halving brings it back to 44.
    return static_cast<WORD>(std::min(a, 98));
}

WORD getTDdeffence(WORD country, WORD troop, WORD section, WORD attackKind) {
    const BYTE* record = troopRecordAt(country, troop, "getTDdeffence");
    if (record == nullptr) return 0;
    const WORD unit = unitOf(record);
    const BYTE kind = getUDtype(unit);
    const BYTE gunEnd = getUDgunEnd(unit);
    // Divisions use gun endurance directly: 30 gives 15 against attack kinds 0 and 1, 27 against
    // 0x40, and 30 against anything else.
    if (kind == kDivisionKind) {
        if (attackKind == 0 || attackKind == 1) return static_cast<WORD>(gunEnd / 2);
        if (attackKind == 0x40) return static_cast<WORD>(gunEnd * 9 / 10);
        return gunEnd;
    }
    // Aircraft have no defence.
    if (isAircraftKind(kind)) return 0;
    if (isSurfaceKind(kind)) {
        // Sections from 5 on are weapon slots, each with its own defence from the unit type.
        if (section >= 5) return getUDgunDeffence(unit, static_cast<WORD>(section - 5));
        const BYTE defType = getUDdefType(unit);
        // Defence type 2 reads column 0: nothing against shells and 20 under water.
        const BYTE g = defType == 2 ? 0 : gunEnd;
        // Both come from the scenario's files: a row or column the table lacks is reported.
        if (!checkRange(g, 16, "装甲値", "getTDdeffence") ||
            !checkRange(attackKind, 2, "攻撃種類", "getTDdeffence"))
            return 0;
        // Gun endurance 3 gives 78 against shells and 40 under water.
        WORD d = kDefence[attackKind][g];
        // Defence type 1 halves the shell value in sections 2 and 3 and sets the underwater value
        // there to 20, so 78 becomes 39.
        if (defType == 1 && (section == 2 || section == 3))
            d = attackKind == 0 ? static_cast<WORD>(d / 2) : 20;
        return d;
    }
    // All remaining kinds take the shell row, whatever the attack kind.
    if (!checkRange(gunEnd, 16, "装甲値", "getTDdeffence")) return 0;
    return kDefence[0][gunEnd];
}

WORD protectionPercent(BYTE gunEnd, WORD attackKind) {
    // Reads the same table as getTDdeffence but returns 0 for a value outside it instead of
    // reporting.
    if (gunEnd >= 16 || attackKind >= 2) return 0;
    return kDefence[attackKind][gunEnd];
}

// Only slots 0-6 are accepted; an aircraft slot from 3 on resolves to the shared index 2.
BYTE compgetTDrestGun(WORD country, WORD troop, WORD slot) {
    const BYTE* record = troopRecordAt(country, troop, "compgetTDrestGun");
    if (record == nullptr || !checkRange(slot, kWeaponSlotCount, "武器番号", "compgetTDrestGun")) return 0;
    const WORD index = ammoIndexOf(record, slot);
    if (!checkRange(index, kAmmoIndexes, "武器番号", "compgetTDrestGun")) return 0;
    return record[troop_field::kRestGun + index];
}

// Writes the index that compgetTDrestGun reads. For a ship gun that is the count for the currently
// chosen shell kind, so changing the shell choice changes which byte is written.
void compsetTDrestGun(WORD country, WORD troop, WORD slot, BYTE value) {
    BYTE* record = troopRecordAt(country, troop, "compgetTDrestGun");
    if (record == nullptr || !checkRange(slot, kWeaponSlotCount, "武器番号", "compgetTDrestGun")) return;
    const WORD index = ammoIndexOf(record, slot);
    if (!checkRange(index, kAmmoIndexes, "武器番号", "compgetTDrestGun")) return;
    record[troop_field::kRestGun + index] = value;
}

BYTE checkATDrestOpt(WORD country, WORD troop) {
    // The troop is checked under this function's name before the slot read repeats the check.
    if (!checkTroopIndex(country, troop, "checkATDrestOpt")) return 0;
    // Slot 2 reads an aircraft's bomb-bay load, or the rounds of the third slot's chosen shell.
    return compgetTDrestGun(country, troop, 2) != 0 ? 1 : 0;
}

BYTE checkATDrestGun(WORD country, WORD troop) {
    if (!checkTroopIndex(country, troop, "checkATDrestGun")) return 0;
    // Stops at the first slot that has rounds.
    for (WORD slot = 0; slot < 3; ++slot)
        if (compgetTDrestGun(country, troop, slot) != 0) return 1;
    return 0;
}

BYTE checkATDrestMachine(WORD country, WORD troop) {
    if (!checkRange(country, troopCountryLimit(TroopCountryBound::Scenario), "国番号",
                    "checkATDrestMachine") ||
        !checkRange(troop, getMaxTroop(country), "部隊番号", "checkATDrestMAchine"))
        return 0;
    return compgetTDrestGun(country, troop, 0) != 0 || compgetTDrestGun(country, troop, 1) != 0 ? 1 : 0;
}

WORD compTDairScout(WORD country, WORD troop) {
    const BYTE* record = troopRecordAt(country, troop, "compTDairScout");
    if (record == nullptr) return 0;
    const std::uint32_t fuel = loadLe16(record + troop_field::kFuel);
    // Divides before multiplying: fuel 400 with surface search 50 gives 100 × 50 / 10 = 500, and
    // fuel below 4 gives 0.
    const std::uint32_t value = fuel / 4 * getUDscWat(unitOf(record)) / 10;
    return static_cast<WORD>(std::min<std::uint32_t>(value, 1000));
}

void setTDarmyOverrun(WORD country, WORD troop, WORD target, BYTE direction, WORD value) {
    BYTE* record = troopRecordAt(country, troop, "setTDarmyOverrun");
    if (record == nullptr) return;
    // With target 225 only the value is written; the bit, target and position keep what they held.
    if (target != kOverrunNoTarget) {
        BYTE* word = record + troop_field::kPortWord;
        storeLe16(word, static_cast<WORD>(loadLe16(word) | kOverrunBit));
        // Direction 3 at target 0x12 stores 0x0312; only the low byte of the target is kept.
        putSection(record, kOverrunTarget, static_cast<WORD>(direction * 256 + (target & 0xFF)));
        // 512 lies outside the 4-508 range that copyTDarmyOverrunPos writes.
        putSection(record, kOverrunX, 512);
        putSection(record, kOverrunY, 512);
    }
    putSection(record, kOverrunValue, value);
}

void clearTDarmyOverrun(WORD country, WORD troop) {
    BYTE* record = troopRecordAt(country, troop, "clearTDarmyOverrun");
    if (record == nullptr) return;
    BYTE* word = record + troop_field::kPortWord;
    storeLe16(word, static_cast<WORD>(loadLe16(word) & ~kOverrunBit));
    for (WORD section : {kOverrunTarget, kOverrunX, kOverrunY, kOverrunValue})
        putSection(record, section, 0);
}

BYTE checkTDarmyOverrun(WORD country, WORD troop) {
    const BYTE* record = troopRecordAt(country, troop, "checkTDarmyOverrun");
    if (record == nullptr) return 0;
    return (loadLe16(record + troop_field::kPortWord) & kOverrunBit) != 0 ? 1 : 0;
}

WORD nextTDarmyOverrun(WORD country, WORD from) {
    if (country >= kTroopCountryCount) return 0;
    const WORD count = kTroopCapacity[country];
    // An unallocated block, or a start at or past the end, returns the capacity, meaning none was
    // found.
    if (!troopRecords().allocated() || from >= count) return count;
    // The country's records lie one after another: the first looked at found once, the rest by
    // stepping (the map's unit list walks every troop of every country this way).
    const BYTE* record = troopRecordOf(country, from);
    for (WORD troop = from; troop < count; ++troop, record += kTroopRecordSize)
        if ((loadLe16(record + troop_field::kPortWord) & kOverrunBit) != 0) return troop;
    return count;
}

WORD getTDarmyOverrun(WORD country, WORD troop, WORD* out) {
    const BYTE* record = troopRecordAt(country, troop, "getTDarmyOverrun");
    if (record == nullptr) return 0;
    // out may be null when only the target is wanted.
    if (out != nullptr) *out = sectionOf(record, kOverrunValue);
    return sectionOf(record, kOverrunTarget);
}

void getTDarmyOverrunPos(WORD country, WORD troop, WORD* out) {
    const BYTE* record = troopRecordAt(country, troop, "getTDarmyOverrunPos");
    if (record == nullptr || out == nullptr) return;
    out[0] = sectionOf(record, kOverrunX);
    out[1] = sectionOf(record, kOverrunY);
}

void copyTDarmyOverrunPos(WORD country, WORD troop) {
    BYTE* record = troopRecordAt(country, troop, "copyTDarmyOverrunPos");
    if (record == nullptr) return;
    const BYTE* position =
        troopFieldAt(Rec::Tactical, tac_troop_field::kPosition, country, troop, "copyTDarmyOverrunPos");
    if (position == nullptr) return;
    // An x of 2 becomes 4, and 510 becomes 508.
    auto inside = [](WORD v) { return std::clamp<WORD>(v, 4, 508); };
    putSection(record, kOverrunX, inside(loadLe16(position)));
    putSection(record, kOverrunY, inside(loadLe16(position + 2)));
}

void setTDflagRepair(WORD country, WORD troop, WORD value) {
    BYTE* record = troopRecordAt(country, troop, "setTDflagRepair");
    if (record == nullptr) return;
    BYTE* word = record + troop_field::kRepairWord;
    // Bits 14 and 15 of the word are kept: a value of 0x4005 stores 0x0005 beside them.
    storeLe16(word, static_cast<WORD>((loadLe16(word) & 0xC000) | (value & 0x3FFF)));
}

WORD getTDflagRepair(WORD country, WORD troop) {
    const BYTE* record = troopRecordAt(country, troop, "getTDflagRepair");
    if (record == nullptr) return 0;
    return static_cast<WORD>(loadLe16(record + troop_field::kRepairWord) & 0x3FFF);
}

void resolveTDspecialArmament() {
    // Cleared first so a scenario without a matching name leaves slot 8 unable to fire.
    gSpecialArmament = kNoSpecialArmament;
    // sj gives the name in the byte encoding that the stored armament names are compared in.
    const std::string_view wanted = sj("怪力線");
    // Only armaments after the gun armaments are searched, and the first prefix match wins.
    for (WORD a = kGunArmamentCount; a < kArmamentCount; ++a) {
        char name[kArmamentNameBufferSize] = {};
        getWDsName(a, name);
        if (std::strncmp(name, wanted.data(), wanted.size()) == 0) {
            gSpecialArmament = a;
            return;
        }
    }
}

WORD getTDspecialArmament() {
    return gSpecialArmament;
}
