// The spoken scenes of the player's secret weapons in the tactical battle: the commander's line
// before a special weapon first fires, and the enemy's reactions to the weapon and its shock.
#pragma once

#include "platform/win/types.h"

// The special weapon of the shot under way.
enum class SpecialWeapon : DWORD { None = 0, FirstGun = 1, SecondGun = 2, Rocket = 3, Ray = 4 };
SpecialWeapon getCurrentSpecialWeapon();

// Before a shot of the player's troop with the armament: the first firing's line of a special
// weapon, which becomes the current special weapon. Any other country's shot (a base's among them)
// only clears the current weapon.
void showSpecialWeaponFiring(WORD country, WORD troop, WORD armament);
// After the shot: the target's commander reacts to the rocket or the ray device.
void showEnemyWeaponReaction(WORD targetCountry, WORD targetTroop);
// After a hit: the target's commander reacts to the shock of the current special weapon, which
// is cleared.
void showEnemyShockReaction(WORD targetCountry, WORD targetTroop, WORD hit);
