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

// Resolves one attack of the slot on the target; gCurrentAttack must hold the slot's firing data
// against it. Silent (1) shows, logs and answers nothing.
void resolveAttack(WORD country, WORD troop, WORD slot, WORD targetCountry, WORD targetTroop, int silent);

// Tests the objectives of the national plans at the battle's base (its radar, its key buildings).
void checkPlanTarget();
