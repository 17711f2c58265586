// One attack at a time: the hit, the part struck, and the damage a troop or a building takes. Only
// what other modules call is declared yet.
#pragma once

#include "data/troop_combat.h"
#include "platform/win/types.h"

// The firing data of the attack in progress: the weapon choosers leave the chosen slot's record
// here, and the resolution changes its hit rate and power in place.
extern WeaponShotInfo gCurrentAttack;

// Lowers the endurance of the troop's part by amount and handles its loss. 1 while the troop
// exists, 0 when it does not exist or has been lost.
int applyTroopDamage(WORD country, WORD troop, WORD part, WORD amount);

// Resolves one attack of the weapon slot on the target; gCurrentAttack holds the slot's record
// against this target. silent 1 (a delegated battle) shows, animates, logs and answers nothing.
void resolveAttack(WORD country, WORD troop, WORD slot, WORD targetCountry, WORD targetTroop, int silent);

// Clean-up of a lost troop before it is deleted: its squadron's or fleet's move count, the
// flagship role, and the units it carried that were not aboard.
void cleanupTDloss(WORD country, WORD troop);

// Renews the battle base's flags (radar standing, plan objective secured or pending).
void checkPlanTarget();
