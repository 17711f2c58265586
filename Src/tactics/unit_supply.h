// Supplying and restocking a tactical unit: fuel, battery and the rounds of its weapon slots.
#pragma once

#include "platform/win/types.h"

// The armament type of the unit type's weapon in slot, or kNoArmamentType for an empty slot or a
// slot past the seven a type has.
inline constexpr BYTE kNoArmamentType = 0xFF;
BYTE loadedArmamentType(WORD country, WORD troop, WORD slot);

// Armament type of an extra fuel tank: loaded, it adds fuel instead of rounds.
inline constexpr BYTE kExtraTankType = 24;
inline constexpr WORD kExtraTankFuel = 600;

// Fuel and battery to capacity, slots 0 and 1 and the loaded weapon reloaded. In a battle a unit
// still waiting only counts its wait down; with announce 1 the supply flag is cleared and the
// player told.
void supplyTDunit(WORD country, WORD troop, int announce);
// Fuel and battery to capacity and every weapon slot's rounds (slot s at ammunition index 3 s).
void restockTDunit(WORD country, WORD troop);
