// The spoken scenes of the player's secret weapons in the tactical battle: the commander's line
// before a special weapon first fires, and the enemy's reactions to the weapon and its shock. Only
// what the attack animation calls is declared yet.
#pragma once

#include "platform/win/types.h"

// Before a shot of the player's troop with the armament: the first firing's line of a special
// weapon, which becomes the current special weapon.
void showSpecialWeaponFiring(WORD country, WORD troop, WORD armament);
// After the shot: the target's commander reacts to the rocket or the ray device.
void showEnemyWeaponReaction(WORD targetCountry, WORD targetTroop);
// After a hit: the target's commander reacts to the shock of the current special weapon.
void showEnemyShockReaction(WORD targetCountry, WORD targetTroop, WORD hit);
