// The shots of the tactical battle on the main window's view: the projectile or beam from the
// shooter to the target, the explosion or splash, the battle movie beside it, and the atomic
// bomb's sequence that ends the game.
//
// Everything is drawn into the back buffer and pushed to the main window frame by frame, paced by
// waitTicks (sixtieths of a second); the waits dispatch messages, so the back buffer is taken only
// around each drawing step. The setting "RealFightMode" chooses how much is shown: 0 "詳細" and
// 1 "標準" the whole flight, 2 "簡易" the muzzle flash and the impact, 3 (any other word) nothing
// but the speakers' reaction lines. Without the main window and its back buffer nothing is shown.
#pragma once

#include <vector>

#include "platform/win/types.h"
#include "tactics/battle_movie_window.h"

// One shot of the attack resolution, hit or miss (hit 0); special 1 for a special hit. The
// damage and part shown are the resolution's gAnimDamage and gAnimPart. A building of the battle
// base (country 10) fires the base gun of gCurrentAttack.
void playAttackShot(WORD country, WORD troop, WORD targetCountry, WORD targetTroop, WORD armament,
                    WORD special, WORD hit);
// The picture of one shot of the armament type: the movie window, the flight or the beam, the
// impact. A target country with bit 15 set is a map point (x in its low bits, y in targetTroop).
void drawAttackAnimation(WORD country, WORD troop, WORD targetCountry, WORD targetTroop, WORD type,
                         WORD special, WORD hit);
// The atomic bomb falls on the player's capital: the screen whitens and darkens, and the game ends
// (game result 11).
void drawAtomicBomb();

// 1 while a shot or the bomb sequence plays: the view must not scroll under it.
extern BYTE gAnimating;
// 1 while the shot being shown destroys its target: its explosion sounds the destruction.
extern BYTE gTargetDestroyed;
// The explosion of the armament type at a view point (the top left of the picture, as
// mapToViewPos gives it): the splash for torpedoes (types 3 and 12), else the fire, each frame
// over the background it saved.
void drawExplosion(int x, int y, WORD type);

// The sprite's places in one flight, one a frame: along the line on the 2-pixel grid of its start,
// stepsPerFrame grid steps apart, and the end point itself last.
std::vector<POINT> flightFramePoints(POINT start, POINT end, int stepsPerFrame);

// The shot's movie window object, made empty on the heap for one shot.
AttackAnimationWindow* initAttackAnimationWindow();
// Closes its window with result 1, when it has one.
void closeAttackAnimationWindow(AttackAnimationWindow* window);
// freeAttackAnimationWindow, and the object itself freed when flags bit 0 is set.
void deleteAttackAnimationWindow(AttackAnimationWindow* window, UINT flags);
// The object's own end: a window still open is destroyed, so that no message reaches the object
// after it is gone.
void freeAttackAnimationWindow(AttackAnimationWindow* window);
