/*
 * Refills a tactical unit from its unit type's figures. Both entry points start with fuel and
 * battery to capacity through fillFuelAndBattery. supplyTDunit then refills slots 0 and 1 and the
 * weapon named by head 0. restockTDunit refills every weapon slot instead. loadedArmamentType
 * tells an extra fuel tank apart from ordinary rounds.
 */
#include "tactics/unit_supply.h"

#include <algorithm>

#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "tactics/unit_operations.h"

namespace {

void fillFuelAndBattery(WORD country, WORD troop, WORD type) {
    setTDfuel(country, troop, getUDnFPoint(type));
    setTDelec(country, troop, getUDnEPoint(type));
}

} // namespace

BYTE loadedArmamentType(WORD country, WORD troop, WORD slot) {
    if (slot >= kWeaponSlotCount) return kNoArmamentType;
    const WORD armament = getUDwpNo(getTDnoUnit(country, troop), slot);
    // Weapon numbers sit one above the weapon table index so that 0 marks an empty slot; number 5
    // reads weapon record 4.
    return armament != 0 ? getWDtype(static_cast<WORD>(armament - 1)) : kNoArmamentType;
}

void supplyTDunit(WORD country, WORD troop, int announce) {
    if (!checkTroopIndex(country, troop, "supplyTDunit")) return;
    const bool inBattle = getUDmode() != 0;
    if (inBattle) {
        // In a battle, a nonzero wait means the unit isn't due yet, so nothing is refilled; a wait
        // of 2 takes three calls before supply happens.
        const WORD wait = getTDmCount(country, troop);
        if (wait != 0) {
            setTDmCount(country, troop, static_cast<WORD>(wait - 1));
            return;
        }
    }
    const WORD type = getTDnoUnit(country, troop);
    fillFuelAndBattery(country, troop, type);
    for (WORD slot = 0; slot < 2; ++slot)
        if (getUDwpNo(type, slot) != 0) compsetTDrestGun(country, troop, slot, getUDwpGun(type, slot));
    const WORD loaded = getTDkGunHead(country, troop, 0);
    if (loaded != 0 && loaded < kWeaponSlotCount) {
        if (loadedArmamentType(country, troop, loaded) == kExtraTankType) {
            // An unlimited tank stays unlimited, and a full one must not wrap round to a few points.
            const WORD fuel = getTDfuel(country, troop);
            if (fuel != kUnlimitedFuel)
                setTDfuel(
                    country, troop,
                    static_cast<WORD>(std::min<DWORD>(DWORD{fuel} + kExtraTankFuel, kUnlimitedFuel - 1)));
        } else {
            // The loaded weapon's rounds go to ammunition index 2, after the two fixed slots
            // refilled above.
            compsetTDrestGun(country, troop, 2, getUDwpGun(type, loaded));
        }
    }
    if (inBattle && announce != 0) {
        // The refill is silent outside a battle or with announce 0.
        resetTDsupply(country, troop);
        showTacUnitEvent(country, troop, kEventSupplied);
    }
}

void restockTDunit(WORD country, WORD troop) {
    if (!checkTroopIndex(country, troop, "restockTDunit")) return;
    const WORD type = getTDnoUnit(country, troop);
    fillFuelAndBattery(country, troop, type);
    for (WORD slot = 0; slot < kWeaponSlotCount; ++slot)
        if (getUDwpNo(type, slot) != 0)
            setTDrestGun(country, troop, static_cast<WORD>(3 * slot), getUDwpGun(type, slot));
}
