/*
 * Creates, refills, repairs, refits and destroys troops, and computes the costs, days and ranges
 * these need. A new troop takes the first free number in its country's range for its kind's family
 * and gets a zeroed record. fillEndurance and fillAmmunition then fill it from its unit type, and
 * refills reuse these helpers. Repairs and refits set the day counter and mark the squadron and
 * fleet through markCorpsInYard. killTroopData destroys what a troop carries before the troop
 * itself, then updates squadron, fleet and admiral. resetTDstrActions clears each phase's actions,
 * restoring overrunning divisions' actions from the overrun record.
 */
#include "data/troop_lifecycle.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/data_module.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_membership.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "shell/random.h"
#include "strategy/fleet_organisation.h"

namespace {

BYTE kindOf(WORD country, WORD troop) {
    return getUDtype(getTDnoUnit(country, troop));
}

// The record stays until the day step wipes it; only its state goes now.
void destroyTroop(WORD country, WORD troop) {
    // Every bit of the three status bytes is cleared before the delete flag is set.
    bresetTDstatus(country, troop, 0xFF);
    bresetTDstatus2(country, troop, 0xFF);
    bresetTDstatus3(country, troop, 0xFF);
    setTDdeleteFlag(country, troop);
}

} // namespace

BYTE getTDmaxScoutSkil(WORD country, WORD troop) {
    constexpr BYTE kFixedSurfaceSearch = 0x40;
    constexpr BYTE kFixedSurfaceSkill = 60;
    if (!checkTroopIndex(country, troop, "getTDmaxScoutSkil", TroopCountryBound::All)) return 0;
    // Scout-flag bit 0x40, which also fixes getTDscoutSkil's surface layer, gives 60 whatever the
    // unit type. The index check accepts every country, not only the scenario's.
    if ((getTDfScout(country, troop) & kFixedSurfaceSearch) != 0) return kFixedSurfaceSkill;
    return getUDscWat(getTDnoUnit(country, troop));
}

void killTroopData(WORD country, WORD troop, int refresh) {
    if (!checkTroopIndex(country, troop, "killTroopData")) return;
    const BYTE mode = getUDmode();
    // What it carries is taken as on the strategic map, whatever the battle has on the map.
    std::vector<WORD> carried(kLargestTroopBlock);
    // The mode is restored straight after the listing, so everything else runs in the caller's
    // mode.
    setUDmode(0);
    const WORD count = listTDcarried(country, troop, carried.data(), 0);
    setUDmode(mode);
    carried.resize(std::min<WORD>(count, kLargestTroopBlock));

    const BYTE kind = kindOf(country, troop);
    // Aircraft and divisions lead no squadron: there is nothing to bring up to date.
    if (isAircraftKind(kind) || kind == kDivisionKind) refresh = 0;

    for (WORD key : carried) {
        const WORD kc = unitKeyCountry(key);
        const WORD kt = unitKeyIndex(key);
        const BYTE kk = kindOf(kc, kt);
        const bool ship = isShipKind(kk);
        const WORD corps = getTDnoCorps(kc, kt);
        // Only in battle (mode 1) are carried troops that left or never boarded spared, and losses
        // counted.
        if (mode == 1) {
            // In battle, what has left the carrier or never came with it goes on by itself.
            if ((checkTDenter(kc, kt) == 1 && checkTDfCarry(kc, kt) == 0) || checkTDnonEnter(kc, kt) == 1) {
                setTDnoCarrier(kc, kt, 0);
                continue;
            }
            // Kind 1 counts its section 0 endurance as the loss; every other kind counts its
            // number.
            addUDlossCount(kc, kk, kk == 1 ? getTDendurance(kc, kt, 0) : getTDnum(kc, kt));
        }
        destroyTroop(kc, kt);
        // Each carried ship's own squadron is recomputed once the ship is gone.
        if (refresh == 1 && ship) refreshCorpsData(kc, corps);
    }

    // A troop of type 3 leads no squadron, and a stationed one (type 4) holds its base in the
    // squadron field: neither has a squadron to bring up to date.
    if (getTDtype(country, troop) == 3 || getTDtype(country, troop) == 4) refresh = 0;
    const WORD corps = getTDnoCorps(country, troop);
    // The fleet, and below it the admiral, are looked up before refreshCorpsData runs for the
    // squadron.
    const WORD fleet = refresh == 1 ? getCpDnoFleet(country, corps) : kNoFleet;
    destroyTroop(country, troop);
    if (refresh != 1) return;
    // Admiral numbers are 1-based with 0 for none, hence admiral - 1 below.
    const BYTE admiral = fleet < kFleetsPerCountry ? getFDnoAdmiral(country, fleet) : 0;
    // A fleet that went down with its last ship in battle loses its admiral too.
    if (refreshCorpsData(country, corps) == 0 && fleet < kFleetsPerCountry &&
        checkFDexistence(country, fleet) == 0 && mode == 1 && admiral != 0)
        setADstatus(static_cast<WORD>(admiral - 1), 3);
}

namespace {

// Armament type of shell guns, the only armaments with a shell-kind choice.
constexpr BYTE kShellGun = 1;
// Armament type of a drop tank, which adds fuel instead of rounds.
constexpr BYTE kDropTank = 24;
// At 3000 s-points, technology removes all repair time before the one-day floor applies.
constexpr DWORD kRepairScale = 3000;

struct NumberRange {
    WORD ships[2]; // ships and submarines, first and one past the last
    WORD aircraft[2];
    WORD others[2];
};
// Country 1 numbers ships and submarines 0-499, aircraft 500-1439 and everything else 1440-2039.
// Countries 5-9 have only the last family.
constexpr NumberRange kNumberRanges[kTroopCountryCount] = {
    {{0, 250}, {250, 750}, {750, 850}}, {{0, 500}, {500, 1440}, {1440, 2040}},
    {{0, 200}, {200, 450}, {450, 600}}, {{0, 250}, {250, 950}, {950, 1550}},
    {{0, 0}, {0, 200}, {200, 400}},     {{0, 0}, {0, 0}, {0, 45}},
    {{0, 0}, {0, 0}, {0, 100}},         {{0, 0}, {0, 0}, {0, 25}},
    {{0, 0}, {0, 0}, {0, 80}},          {{0, 0}, {0, 0}, {0, 100}},
};
// Each country's three ranges follow one another and fill its block.
static_assert([] {
    for (std::size_t c = 0; c < kTroopCountryCount; ++c) {
        const NumberRange& r = kNumberRanges[c];
        if (r.ships[0] != 0 || r.aircraft[0] != r.ships[1] || r.others[0] != r.aircraft[1] ||
            r.others[1] != kTroopCapacity[c])
            return false;
    }
    return true;
}());

// The country's range of troop numbers for the kind's family.
const WORD* numberRange(WORD country, BYTE kind) {
    const NumberRange& r = kNumberRanges[country];
    // Ship kinds are tested before aircraft; anything else counts as others.
    return isShipKind(kind) ? r.ships : isAircraftKind(kind) ? r.aircraft : r.others;
}

// The armament in a weapon slot, or none.
constexpr WORD kNoArmament = 0xFFFF;
WORD slotArmament(WORD type, WORD slot) {
    const WORD stored = getUDwpNo(type, slot);
    // Stored numbers are 1-based: 0 is empty and 5 is armament 4.
    return stored == 0 ? kNoArmament : static_cast<WORD>(stored - 1);
}

// Full endurance of a gun slot: per-gun endurance times the guns.
DWORD gunSlotEndurance(WORD type, WORD slot) {
    // 40 per gun with 3 guns gives 120.
    return static_cast<DWORD>(getUDgunEndurance(type, slot)) * getUDwpGun(type, slot);
}

// Marks the troop's squadron, and its fleet, as holding a troop in the yard.
void markCorpsInYard(WORD country, WORD troop) {
    const WORD corps = getTDnoCorps(country, troop);
    // Only the major powers' squadrons get these status bits.
    if (corps >= kSquadronsPerPower || country >= kMajorPowerCount) return;
    bsetCpDstatus(country, corps, kCorpsUnderRepair);
    const WORD fleet = getCpDnoFleet(country, corps);
    if (fleet < kFleetsPerCountry) bsetFDstatus(country, fleet, kFleetUnderRepair);
}

// Endurance of every section as the unit type gives it (step shared by new and refilled troops).
void fillEndurance(WORD country, WORD troop, WORD type, bool byStrength) {
    const BYTE kind = getUDtype(type);
    // Surface kinds have kHullSections hull sections followed by one section per weapon slot.
    if (isSurfaceKind(kind)) {
        for (WORD s = 0; s < kHullSections; ++s)
            setTDendurance(country, troop, s, getUDendurance(type));
        for (WORD slot = 0; slot < kWeaponSlotCount; ++slot) {
            const WORD a = slotArmament(type, slot);
            // Non-gun armaments and empty slots get 0 endurance; sums above 16 bits are clamped.
            const DWORD value = a < kGunArmamentLimit ? gunSlotEndurance(type, slot) : 0;
            setTDendurance(country, troop, static_cast<WORD>(slot + kHullSections),
                           static_cast<WORD>(std::min<DWORD>(value, 0xFFFF)));
        }
        return;
    }
    DWORD value = getUDendurance(type);
    // Refills scale an aircraft troop by its strength: 60 per aircraft for 12 aircraft gives 720.
    // New troops hold 1 and pass false.
    if (byStrength && isAircraftKind(kind)) value *= getTDnum(country, troop);
    setTDendurance(country, troop, 0, static_cast<WORD>(std::min<DWORD>(value, 0xFFFF)));
}

// Ammunition and shell kinds as the unit type's weapons give them.
void fillAmmunition(WORD country, WORD troop, WORD type, bool resetGunHeads) {
    const BYTE kind = getUDtype(type);
    if (isAircraftKind(kind)) {
        // Slots 0 and 1 hold guns, with their own round counts at indexes 0 and 1.
        for (WORD slot = 0; slot < 2; ++slot)
            if (slotArmament(type, slot) != kNoArmament)
                setTDrestGun(country, troop, slot, getUDwpGun(type, slot));
        // Reset so an aircraft with no bomb-bay load is left with 0, which attackPowerOf reads as
        // having no slot 2 weapon.
        setTDkGunHead(country, troop, 0, 0);
        // The first bomb-bay load names the load the aircraft carries; a drop tank is fuel.
        for (WORD slot = 2; slot < kWeaponSlotCount; ++slot) {
            const WORD a = slotArmament(type, slot);
            if (a == kNoArmament) continue;
            // attackPowerOf fires slot 2 as the slot stored here.
            setTDkGunHead(country, troop, 0, static_cast<BYTE>(slot));
            if (getWDtype(a) == kDropTank)
                setTDfuel(country, troop,
                          static_cast<WORD>(std::min(getTDfuel(country, troop) + 600, 0xFFFF)));
            else
                setTDrestGun(country, troop, 2, getUDwpGun(type, slot));
            break;
        }
        return;
    }
    const bool ship = isShipKind(kind);
    for (WORD slot = 0; slot < kWeaponSlotCount; ++slot) {
        const WORD a = slotArmament(type, slot);
        if (a == kNoArmament) continue;
        const auto base = static_cast<WORD>(slot * 3);
        // Ship shell guns get 255 rounds for each shell kind that has attack power and 0 for the
        // others. The chosen kind is reset only when resetGunHeads asks for it.
        if (ship && getWDtype(a) == kShellGun) {
            if (resetGunHeads) setTDkGunHead(country, troop, slot, compWDgunHead(a));
            for (WORD j = 0; j < 3; ++j)
                setTDrestGun(country, troop, static_cast<WORD>(base + j),
                             getWDgunAttPower(a, j) != 0 ? 255 : 0);
            // The mount count attackPowerOf uses for ship guns.
            setTDparGun(country, troop, slot, getUDwpNum(type, slot));
        } else {
            // Other weapons keep a single round count at the slot's first index.
            setTDrestGun(country, troop, base, getUDwpGun(type, slot));
        }
    }
}

} // namespace

// Country 0 has 500 aircraft numbers; a country outside the table gets 0.
WORD troopNumbersFor(WORD country, BYTE kind) {
    if (country >= kTroopCountryCount) return 0;
    const WORD* range = numberRange(country, kind);
    return static_cast<WORD>(range[1] - range[0]);
}

WORD getTDnullNo(WORD country, BYTE kind) {
    if (!checkRange(country, troopCountryLimit(TroopCountryBound::Scenario), "国番号", "getTDnullNo"))
        return kNoTroopNumber;
    const WORD* range = numberRange(country, kind);
    // The scenario may hold fewer records than the range allows, so the search stops at
    // getMaxTroop.
    const WORD end = std::min(range[1], getMaxTroop(country));
    for (WORD t = range[0]; t < end; ++t)
        if (checkTDexistence(country, t) == 0) return t;
    return kNoTroopNumber;
}

// Any hull section below full, or any gun slot below its full slot endurance, needs repair.
BYTE checkTDneedRepair(WORD country, WORD troop) {
    if (!checkTroopIndex(country, troop, "checkTDneedRepair")) return 0;
    const WORD type = getTDnoUnit(country, troop);
    const BYTE kind = getUDtype(type);
    if (isSurfaceKind(kind)) {
        for (WORD s = 0; s < kHullSections; ++s)
            if (getTDendurance(country, troop, s) < getUDendurance(type)) return 1;
        for (WORD slot = 0; slot < kWeaponSlotCount; ++slot)
            if (slotArmament(type, slot) < kGunArmamentLimit &&
                getTDendurance(country, troop, static_cast<WORD>(slot + kHullSections)) <
                    gunSlotEndurance(type, slot))
                return 1;
    } else if (isAircraftKind(kind)) {
        // Aircraft compare against per-aircraft endurance times the current strength.
        if (getTDendurance(country, troop, 0) <
            static_cast<DWORD>(getUDendurance(type)) * getTDnum(country, troop))
            return 1;
    } else if (getTDendurance(country, troop, 0) < getUDendurance(type)) {
        return 1;
    }
    // Even with all endurance full, damage status bits 0xF0 still call for repair.
    return checkTDstatusDamage(country, troop, 0xF0) != 0 ? 1 : 0;
}

WORD compTDrepairDays(WORD country, WORD troop, WORD mask) {
    if (!checkTroopIndex(country, troop, "compTDrepairDays")) return 0;
    const WORD type = getTDnoUnit(country, troop);
    const BYTE kind = getUDtype(type);
    // Every 80 points of missing endurance is a day; a section above full needs none.
    auto daysFor = [](DWORD full, WORD now) -> DWORD { return full > now ? (full - now + 79) / 80 : 0; };
    DWORD days = 0;
    if (isSurfaceKind(kind)) {
        // Bit s of mask selects hull section s; the weapon sections follow from bit kHullSections
        // on.
        for (WORD s = 0; s < kHullSections; ++s)
            if ((mask & (1u << s)) != 0)
                days += daysFor(getUDendurance(type), getTDendurance(country, troop, s));
        for (WORD slot = 0; slot < kWeaponSlotCount; ++slot) {
            const auto section = static_cast<WORD>(slot + kHullSections);
            if ((mask & (1u << section)) != 0 && slotArmament(type, slot) < kGunArmamentLimit)
                days += daysFor(gunSlotEndurance(type, slot), getTDendurance(country, troop, section));
        }
    } else if (isAircraftKind(kind)) {
        days = daysFor(static_cast<DWORD>(getUDendurance(type)) * getTDnum(country, troop),
                       getTDendurance(country, troop, 0));
    } else {
        days = daysFor(getUDendurance(type), getTDendurance(country, troop, 0));
    }
    // Bit 0x1000 adds 15 days when damage status 0x20 is set.
    if ((mask & 0x1000) != 0 && checkTDstatusDamage(country, troop, 0x20) != 0) days += 15;
    // Technology shortens the yard time; from 3000 s-points on it cannot shorten it below a day.
    const DWORD sPoints = country < getSDnumCountry() ? getCDsPoint(country) : 0;
    const DWORD factor = sPoints < kRepairScale ? kRepairScale - sPoints : 0;
    // 1500 s-points halve the time: 10 days become 5.
    days = days * factor / kRepairScale;
    // Every result is at least one day, even when there is nothing to repair.
    return static_cast<WORD>(std::clamp<DWORD>(days, 1, 0xFFFF));
}

// The third argument is ignored.
void startTDrepair(WORD country, WORD troop, WORD, WORD mask) {
    if (!checkTroopIndex(country, troop, "startTDrepair")) return;
    // The days are computed from the mask before the mask is stored as the repair flags.
    setTDmCount(country, troop, compTDrepairDays(country, troop, mask));
    setTDflagRepair(country, troop, mask);
    setTDrepair(country, troop);
    markCorpsInYard(country, troop);
}

namespace {
struct RefitPrice {
    BYTE flag;
    DWORD cost;
    WORD days;
};
// Cost and days add up over the flags set: air search plus engine costs 650 and takes 23 days.
// Flags not in the table add nothing.
constexpr RefitPrice kRefitPrices[] = {
    {kRefitAirSearch, 150, 3}, {kRefitFlag10, 100, 1},  {kRefitFlag08, 250, 2},
    {kRefitSpecial, 4000, 60}, {kRefitEngine, 500, 20}, {kRefitMissile, 2000, 30},
};
// Armament types a missile refit cannot share the ship with.
constexpr BYTE kMissileClash[] = {5, 6, 7, 21};
} // namespace

DWORD compTDremodelCost(BYTE flags) {
    DWORD cost = 0;
    for (const RefitPrice& p : kRefitPrices)
        if ((flags & p.flag) != 0) cost += p.cost;
    return cost;
}

WORD compTDremodelDays(BYTE flags) {
    WORD days = 0;
    for (const RefitPrice& p : kRefitPrices)
        if ((flags & p.flag) != 0) days = static_cast<WORD>(days + p.days);
    return days;
}

BYTE getTDremodelAble(WORD country, WORD troop) {
    if (!checkTroopIndex(country, troop, "getTDremodelAble")) return 0;
    const BYTE record = getTDfScout(country, troop);
    const WORD status2 = getCDstatus2(country);
    const WORD type = getTDnoUnit(country, troop);
    BYTE able = 0;
    // The search set is offered while any of its bits is missing, if the country's status2 bit
    // 0x20 allows it.
    if ((record & kRefitSearchSet) != kRefitSearchSet && (status2 & 0x20) != 0) able |= kRefitSearchSet;
    if ((record & kRefitFlag10) == 0 && (status2 & 0x04) != 0) able |= kRefitFlag10;
    if ((record & kRefitFlag08) == 0 && (status2 & 0x02) != 0) able |= kRefitFlag08;
    // The engine refit needs s-points of at least the unit's nEnter value plus 240, or plus 480
    // when the engine has already been refitted.
    if (ableTDremodel(country, troop) == 1) {
        const DWORD needed =
            static_cast<DWORD>(getUDnEnter(type)) + ((record & kRefitEngine) != 0 ? 480 : 240);
        if (getCDsPoint(country) >= needed) able |= kRefitEngine;
    }
    const BYTE kind = getUDtype(type);
    // Missiles go only to kinds 0x80, 0x81 and heavy cruisers, with status2 bit 0x100 set and an
    // empty slot 6, where the missile's index 18 lies.
    if ((record & kRefitMissile) == 0 && (kind == 0x80 || kind == 0x81 || kind == kHeavyCruiserKind) &&
        (status2 & 0x100) != 0 && getUDwpNo(type, 6) == 0) {
        bool clash = false;
        // An armament of any clashing type in any slot rules the refit out.
        for (WORD slot = 0; slot < kWeaponSlotCount && !clash; ++slot) {
            const WORD a = slotArmament(type, slot);
            if (a != kNoArmament)
                clash = std::ranges::find(kMissileClash, getWDtype(a)) != std::end(kMissileClash);
        }
        if (!clash) able |= kRefitMissile;
    }
    return able;
}

void incTDremodel(WORD country, WORD troop) {
    if (!checkTroopIndex(country, troop, "incTDremodel")) return;
    // The first call sets status3 bit 0x02, and every later call sets bit 0x01.
    if ((getTDstatus3(country, troop) & 0x02) == 0)
        bsetTDstatus3(country, troop, 0x02);
    else
        bsetTDstatus3(country, troop, 0x01);
}

int applyTDremodel(WORD country, WORD troop, BYTE flags) {
    if (!checkTroopIndex(country, troop, "applyTDremodel")) return 0;
    const DWORD cost = compTDremodelCost(flags);
    const DWORD points = getCDcPoint(country);
    // Paying more than the country has would wrap its points around to the top of the scale.
    if (cost > points) return 0;
    // The days come from all flags together, so one yard stay covers every refit asked for.
    setTDmCount(country, troop, compTDremodelDays(flags));
    setCDcPoint(country, points - cost);
    setTDremodel(country, troop);
    markCorpsInYard(country, troop);
    const WORD type = getTDnoUnit(country, troop);
    if ((flags & kRefitMissile) != 0)
        setTDrestGun(country, troop, kMissileAmmoIndex, scoutPlaneRounds(getUDtype(type)));
    // The flags become scout-flag bits that the search and attack code read.
    bsetTDfScout(country, troop, flags);
    if ((flags & kRefitEngine) != 0) {
        // Adds 5-7 percent of the type's speed entry 4: 6 percent of 300 adds 18. The total is
        // capped at 255.
        const int bonus = getTDupSpeed(country, troop) + getRandomRange(5, 7) * getUDspMax(type, 4) / 100;
        setTDupSpeed(country, troop, static_cast<BYTE>(std::min(bonus, 255)));
        incTDremodel(country, troop);
    }
    // An air search refit recomputes the search strength of the squadron and of its fleet.
    if ((flags & kRefitAirSearch) != 0) {
        const WORD corps = getTDnoCorps(country, troop);
        if (corps < kSquadronsPerPower && country < kMajorPowerCount) {
            compCpDstrScout(country, corps);
            const WORD fleet = getCpDnoFleet(country, corps);
            if (fleet < kFleetsPerCountry) refreshFDstrScout(country, fleet);
        }
    }
    return 1;
}

WORD compTDmaxRange(WORD country, WORD troop, WORD targetKind) {
    if (!checkTroopIndex(country, troop, "compTDmaxRange")) return 0;
    const WORD type = getTDnoUnit(country, troop);
    // Only ship kinds have a firing range here; other kinds return 0.
    if (!isShipKind(getUDtype(type))) return 0;
    const BYTE record = getTDfScout(country, troop);
    WORD best = 0;
    // Slots 0-8 are numbered as in attackPowerOf: 7 is the refitted missile and 8 the special
    // armament.
    for (WORD slot = 0; slot < 9; ++slot) {
        WORD a = kNoArmament;
        if (slot < kWeaponSlotCount)
            a = slotArmament(type, slot);
        else if (slot == 7 && (record & kRefitMissile) != 0)
            a = getTDnoMissile(country, troop);
        else if (slot == 8 && (record & kRefitSpecial) != 0)
            a = getTDspecialArmament();
        // Empty slots and an unresolved special armament give numbers past the table and are
        // skipped.
        if (a >= kArmamentCount) continue;
        const BYTE shell =
            slot < kWeaponSlotCount && getWDtype(a) == kShellGun ? getTDkGunHead(country, troop, slot) : 0;
        if (shell >= kWarheadKinds) continue;
        // Unit-type slots need rounds of the chosen shell; the missile and the special armament
        // are not checked for rounds.
        if (slot < kWeaponSlotCount && getTDrestGun(country, troop, static_cast<WORD>(slot * 3 + shell)) == 0)
            continue;
        // A weapon counts only if it can hit this target class, and the longest such range wins.
        if (getWDgunHitPower(a, targetKind, shell) != 0) best = std::max<WORD>(best, getWDrange(a));
    }
    return best;
}

void copyTDtarget(WORD toCountry, WORD toTroop, WORD fromCountry, WORD fromTroop) {
    const WORD countries = troopCountryLimit(TroopCountryBound::Scenario);
    if (!checkRange(toCountry, countries, "コピー先国番号", "copyTDtarget") ||
        !checkRange(toTroop, getMaxTroop(toCountry), "コピー先搭載部隊番号", "copyTDtarget") ||
        !checkRange(fromCountry, countries, "コピー元国番号", "copyTDtarget") ||
        !checkRange(fromTroop, getMaxTroop(fromCountry), "コピー元搭載先部隊番号", "copyTDtarget"))
        return;
    for (WORD slot = 0; slot < 4; ++slot) {
        WORD point[2] = {};
        getTDtarget(fromCountry, fromTroop, point, slot);
        setTDtarget(toCountry, toTroop, point, slot);
    }
    setTDtCountry(toCountry, toTroop, getTDtCountry(fromCountry, fromTroop));
    setTDtTroop(toCountry, toTroop, getTDtTroop(fromCountry, fromTroop));
    // A troop landing or boarding keeps the place it is bound for.
    const BYTE operation = getTDfOperation(toCountry, toTroop);
    if (operation != 6 && operation != 20) {
        setTDmCountry(toCountry, toTroop, getTDmCountry(fromCountry, fromTroop));
        setTDmTroop(toCountry, toTroop, getTDmTroop(fromCountry, fromTroop));
    }
}

void resetTDstrActions(int mode) {
    const WORD countries = troopCountryLimit(TroopCountryBound::Scenario);
    for (WORD c = 0; c < countries; ++c) {
        const WORD count = getMaxTroop(c);
        // Every existing troop of the country is visited each phase: its work, action and target
        // bytes are read and cleared in its record (none of them is a field the membership index
        // follows); a troop that overruns takes its new action through the accessors.
        const std::span<BYTE> block = troopBlockInRange(c);
        // The direct path is used only when the block spans every record of the country.
        if (block.size() >= static_cast<std::size_t>(count) * kTroopRecordSize) {
            for (WORD t = nextExistingTroop(c, 0); t < count; t = nextExistingTroop(c, t + 1)) {
                BYTE* record = block.data() + static_cast<std::size_t>(t) * kTroopRecordSize;
                // Work is cleared before the continue check, in the same order as the accessor
                // path below.
                if (mode == 0) record[troop_field::kWork] = 0;
                // Bit 0x80 of the action byte marks an action that continues, and such an action
                // is left alone.
                if ((record[troop_field::kAction] & 0x80) != 0) continue;
                const BYTE action = static_cast<BYTE>(record[troop_field::kAction] & 0x7F);
                if (mode == 0 && checkTDarmyOverrun(c, t) != 0) {
                    WORD value = 0;
                    const WORD target = getTDarmyOverrun(c, t, &value);
                    // A nonzero overrun value gives action 7 and zero gives action 4, aimed at the
                    // stored target.
                    setTDstrAction(c, t, value != 0 ? 7 : 4);
                    setTDstrActionTarget(c, t, target);
                } else if (mode == 0 || (mode == 1 && (action == 12 || action == 13))) {
                    record[troop_field::kAction] = 0;
                    storeLe16(record + troop_field::kActionTarget, 0);
                }
            }
            continue;
        }
        // The same rules, applied through the accessors when the block is too short.
        for (WORD t = nextExistingTroop(c, 0); t < count; t = nextExistingTroop(c, t + 1)) {
            if (mode == 0) setTDwWork(c, t, 0);
            if (checkTDstrActionContinue(c, t) != 0) continue;
            if (mode == 0) {
                if (checkTDarmyOverrun(c, t) != 0) {
                    WORD value = 0;
                    const WORD target = getTDarmyOverrun(c, t, &value);
                    setTDstrAction(c, t, value != 0 ? 7 : 4);
                    setTDstrActionTarget(c, t, target);
                } else {
                    setTDstrAction(c, t, 0);
                    setTDstrActionTarget(c, t, 0);
                }
            } else if (mode == 1) {
                const BYTE action = getTDstrAction(c, t);
                if (action == 12 || action == 13) {
                    setTDstrAction(c, t, 0);
                    setTDstrActionTarget(c, t, 0);
                }
            }
        }
    }
}

void setTDlandinPoint(WORD country, WORD troop, const WORD* point) {
    BYTE* x =
        troopFieldAt(TroopRecordKind::Tactical, tac_troop_field::kTTroop, country, troop, "setTDlandinPoint");
    if (x == nullptr || point == nullptr) return;
    // The y value goes in the kMTroop field of the same tactical record, found from x's address.
    BYTE* y = x - tac_troop_field::kTTroop + tac_troop_field::kMTroop;
    storeLe16(x, point[0]);
    storeLe16(y, point[1]);
}

void getTDlandinPoint(WORD country, WORD troop, WORD* point) {
    const BYTE* x =
        troopFieldAt(TroopRecordKind::Tactical, tac_troop_field::kTTroop, country, troop, "getTDlandinPoint");
    if (x == nullptr || point == nullptr) return;
    point[0] = loadLe16(x);
    point[1] = loadLe16(x - tac_troop_field::kTTroop + tac_troop_field::kMTroop);
}

void initTDtactics(WORD country, WORD troop) {
    if (!checkTroopIndex(country, troop, "initTDtactics")) return;
    // Clears the top four status bits and all of status2.
    bresetTDstatus(country, troop, 0xF0);
    bresetTDstatus2(country, troop, 0xFF);
}

int compTDcaPosition(WORD country, WORD troop, WORD* out) {
    if (!checkTroopIndex(country, troop, "compTDcaPosition") || out == nullptr) return 0;
    const WORD carrier = getTDnoCarrier(country, troop);
    // 0 means the troop is not carried.
    if (carrier == 0) return 0;
    // Bit 15 marks a building of the battle's base, numbered from 1.
    if ((carrier & 0x8000) != 0) {
        const WORD building = carrier & 0x7FFF;
        if (!isBaseBattle() || building == 0 || building > kBuildingsPerBase) return 0;
        BYTE cell[2] = {};
        getBdDposition(getBattleBase(), static_cast<WORD>(building - 1), cell);
        // Building cell (3, 7) gives point (28, 60), the centre of an 8-unit cell.
        out[0] = static_cast<WORD>(cell[0] * 8 + 4);
        out[1] = static_cast<WORD>(cell[1] * 8 + 4);
        return 1;
    }
    // Otherwise the carrier is a troop of the same country, numbered from 1.
    getTDposition(country, static_cast<WORD>(carrier - 1), out);
    return 1;
}

WORD newTroopData(WORD country, WORD corps, WORD unitType) {
    if (!checkRange(unitType, kUnitTypeCount, "兵器番号", "newTroopData")) return kNoTroopNumber;
    const BYTE kind = getUDtype(unitType);
    // When the range is full, kNoTroopNumber is returned and nothing is written.
    const WORD troop = getTDnullNo(country, kind);
    if (troop == kNoTroopNumber) return kNoTroopNumber;
    BYTE* record = troopRecordAt(country, troop, "newTroopData");
    if (record == nullptr) return kNoTroopNumber;
    // The record is zeroed and troopRecordWritten is called before any accessor writes a field.
    std::memset(record, 0, kTroopRecordSize);
    troopRecordWritten(country, troop);
    bsetTDstatus(country, troop, 0x01);
    setTDnoCorps(country, troop, corps);
    setTDnoUnit(country, troop, unitType);
    if (const BYTE* name = pgetUDsName(unitType)) setTDsName(country, troop, name);
    // A new troop holds one member, so its endurance is not scaled by strength.
    fillEndurance(country, troop, unitType, false);
    setTDnum(country, troop, 1);
    setTDfuel(country, troop, getUDnFPoint(unitType));
    setTDelec(country, troop, getUDnEPoint(unitType));
    setTDdecSpeed(country, troop, 0);
    setTDdecSpeed2(country, troop, 0);
    setTDmorale(country, troop, 80);
    setTDexp(country, troop, 0);
    bsetTDfScout(country, troop, getUDelect(unitType));
    fillAmmunition(country, troop, unitType, true);
    // Only the player's troops get their attack settings initialised.
    if (country == 0) initTDattack(country, troop);
    return troop;
}

void refillTroopData(WORD country, WORD troop) {
    // Numbers with no troop are left untouched.
    if (!checkTroopIndex(country, troop, "refillTroopData") || checkTDexistence(country, troop) == 0) return;
    const WORD type = getTDnoUnit(country, troop);
    // Unlike a new troop, an aircraft troop's endurance is scaled by its current number.
    fillEndurance(country, troop, type, true);
    setTDfuel(country, troop, getUDnFPoint(type));
    setTDelec(country, troop, getUDnEPoint(type));
    bsetTDfScout(country, troop, getUDelect(type));
    // During a military exercise the shells chosen for it stay loaded.
    fillAmmunition(country, troop, type, checkUDfGlobal(ProgressFlag::Exercise) == 0);
}

void refillScenarioTroops() {
    const WORD countries = troopCountryLimit(TroopCountryBound::Scenario);
    for (WORD country = 0; country < countries; ++country) {
        const WORD max = getMaxTroop(country);
        // Every number up to getMaxTroop is passed, and refillTroopData skips the empty ones.
        for (WORD troop = 0; troop < max; ++troop)
            refillTroopData(country, troop);
    }
}
