// The shots of the tactical battle on the main window's view: the projectile or beam from the
// shooter to the target, the explosion or splash, the battle movie beside it, and the atomic
// bomb's sequence that ends the game. Only what the attack resolution calls is declared yet.
#pragma once

#include "platform/win/types.h"

// One shot of the attack resolution, hit or miss (hit 0); special 1 for a special hit. The
// damage and part shown are the resolution's gAnimDamage and gAnimPart.
void playAttackShot(WORD country, WORD troop, WORD targetCountry, WORD targetTroop, WORD armament,
                    WORD special, WORD hit);
// The atomic bomb falls on the player's capital: the screen whitens and darkens, and the game ends.
void drawAtomicBomb();

// 1 while a shot or the bomb sequence plays: the view must not scroll under it.
extern BYTE gAnimating;
// The explosion of the armament type at a view point (the top left of the picture, as
// mapToViewPos gives it): the splash for torpedoes (types 3 and 12), else the fire, each frame
// over the background it saved.
void drawExplosion(int x, int y, WORD type);
