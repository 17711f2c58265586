// Who fires at whom, and with what: the target class by which armaments give their power and hit
// rate, the weapon slot a troop fires at a target, the line a torpedo needs to run, the troops'
// attack step with the targets they choose for themselves, the battle base's own fire, and the
// weapon choice of a battle fought without the player watching.
//
// A participant is (country, troop); country 10 is a building of the battle base, the troop field
// then holding the building number.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

// Target classes.
inline constexpr int kTargetSurface = 0;   // a surface ship or a surfaced submarine
inline constexpr int kTargetGround = 1;    // a building of the base or a division
inline constexpr int kTargetSubmerged = 2; // a submarine below the surface
// A non-aircraft firing at aircraft: below the middle level, at it, above it. Aircraft firing at
// aircraft always use the middle class.
inline constexpr int kTargetAirLow = 3;
inline constexpr int kTargetAirMiddle = 4;
inline constexpr int kTargetAirHigh = 5;

// Attacker country 10 is the battle base's gun.
int getTargetClass(WORD country, WORD troop, WORD targetCountry, WORD targetTroop);

// Results of chooseTroopWeapon besides a slot 0-8, from the worst: no weapon can fire at the
// target; one could, but the target is beyond its range; the usable ones are still charging.
inline constexpr int kNoWeapon = -1;
inline constexpr int kWeaponOutOfRange = -2;
inline constexpr int kWeaponCharging = -3;

// The slot the troop fires at the target (slots 0-7, and the special armament's slot 8 when
// allowSpecial), or one of the results above. The best slot's score goes to score (when not null;
// 0 when no slot fires) and its firing data to gCurrentAttack. Of equal scores the lower slot wins.
int chooseTroopWeapon(WORD country, WORD troop, WORD targetCountry, WORD targetTroop, std::uint32_t* score,
                      bool allowSpecial);

// Target country with this bit is a map point: x in the country's other bits, y in the troop field.
inline constexpr WORD kLineOfFirePoint = 0x8000;
// 1 when nothing stands between the troop and the target: at a base no cell a ship could not
// enter, and nowhere another entered troop on the surface across the line. 0 when blocked.
int checkTacLineOfFire(WORD country, WORD troop, WORD targetCountry, WORD targetTroop);

// One troop's attack in the attack phase of a turn: a ship in a submarine area runs the ambush
// first; then the troop keeps, drops or chooses its target and fires at it.
void runTroopAttack(WORD country, WORD troop);

// A ship's, submarine's or division's own choice among the troops and buildings it can fire at; 1
// when it set a target. Outside its minute (minute mod 5 = troop mod 5) it looks at aircraft only.
int chooseAutoTarget(WORD country, WORD troop);
// An aircraft unit's choice by its operation: a mission target while it has ammunition, else it
// stops attacking (0 either way); on cover, the nearest enemy aircraft around it (1 when set).
int chooseAirTarget(WORD country, WORD troop);
// Sets the mission's target and the route to it; always 0, as nothing is fired yet.
int chooseAirMissionTarget(WORD country, WORD troop);
// The best of slots 0-2 whatever the distance, or kNoWeapon; score and gCurrentAttack as for
// chooseTroopWeapon.
int chooseMissionWeapon(WORD country, WORD troop, WORD targetCountry, WORD targetTroop, std::uint32_t* score);

// The battle base's guns fire at the end of a turn: each standing headquarters and battery at the
// target it chooses.
void runBaseDefenceFire(WORD base);
// In minutes divisible by 3, the troop the building's gun scores highest against (never one at
// the top altitude); 1 when one was found.
int chooseBaseTarget(WORD base, WORD building, WORD* targetCountry, WORD* targetTroop);
// The armament a base gun's shot carries (in gCurrentAttack and the battle log): armaments count
// from 0, so base fire takes a number no armament has, and a reader of the log tells it by that.
inline constexpr WORD kBaseFireArmament = 0xFFFF;
// The score of the building's gun at the troop, 0 when it cannot reach or hit it; otherwise
// gCurrentAttack holds the gun's firing data (armament kBaseFireArmament).
std::uint32_t getBaseGunRecord(WORD base, WORD building, WORD targetCountry, WORD targetTroop);
// The same for a battle fought without the player watching: no distance, one firing.
std::uint32_t getBaseGunRecordAuto(WORD base, WORD targetCountry, WORD targetTroop);
// The weapon of slots 0-6 a troop fires in such a battle, or kNoWeapon; score and gCurrentAttack
// as for chooseTroopWeapon.
int chooseDelegatedWeapon(WORD country, WORD troop, WORD targetCountry, WORD targetTroop,
                          std::uint32_t* score);
// While one lives, chooseDelegatedWeapon keeps each slot's shot it worked out for an attacker, a
// target class and a bearing, and gives it again for the next target of that class and bearing
// instead of working it out anew. Its holder sees to it that nothing a shot is made of (the
// attacker's record, the unit, armament and country tables) changes while it lives: a target
// choice and its weapon choice, before the attack is made. Scopes do not nest.
class DelegatedShotMemo {
  public:
    DelegatedShotMemo();
    ~DelegatedShotMemo();
    DelegatedShotMemo(const DelegatedShotMemo&) = delete;
    DelegatedShotMemo& operator=(const DelegatedShotMemo&) = delete;
};
