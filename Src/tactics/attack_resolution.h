// One attack at a time: the hit, the part struck, and the damage a troop or a building takes; and
// the national-plan objectives a battle at a base tests. Only what other modules call is declared
// yet.
#pragma once

#include "data/troop_combat.h"
#include "platform/win/types.h"

// The firing data of the attack in progress: the weapon choosers leave the chosen slot's record
// here, and the resolution changes its hit rate and power in place.
extern WeaponShotInfo gCurrentAttack;

// Lowers the endurance of the troop's part by amount and handles its loss. 1 while the troop
// exists, 0 when it does not exist or has been lost.
int applyTroopDamage(WORD country, WORD troop, WORD part, WORD amount);

// Hit parts of a troop: the hull sections, the deck, weapon slots 0-6 as parts 5-11.
inline constexpr WORD kPartStarboard = 0;

// The part of the surface ship hit from the direction (0-7, relative to its heading) by the
// armament type; withSlots 1 lets its weapon slots be hit.
WORD chooseHitPart(WORD country, WORD troop, WORD direction, WORD type, int withSlots);

// The secondary damage of a surface ship hit on the part by the armament type: fire, flooding,
// engine or deck damage, or a magazine hit. status receives the bit set, the magazine's 0x400 /
// 0x800, or 0. 0 when a magazine explosion destroyed the ship, else 1.
int rollSecondaryDamage(WORD country, WORD troop, WORD part, WORD type, WORD* status);

// Tests the objectives of the national plans at the battle's base (its radar, its key buildings).
void checkPlanTarget();
