// Who fires at whom, and with what: the target class by which armaments give their power and hit
// rate, the weapon slot a troop fires at a target, and the line a torpedo needs to run. Only the
// parts the attack resolution calls exist yet; the troops' attack step, the automatic targets and
// the battle base's own fire are still to come.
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

// Each troop's attack step of the attack row, and the battle base's own guns at the end of a turn.
void runTroopAttack(WORD country, WORD troop);
void runBaseDefenceFire(WORD base);

// The score of the battle base's gun at the troop in a battle fought without the player watching,
// 0 when it cannot reach or hit it; otherwise gCurrentAttack holds the gun's firing data.
std::uint32_t getBaseGunRecordAuto(WORD base, WORD targetCountry, WORD targetTroop);
// The weapon of slots 0-6 a troop fires in such a battle, or kNoWeapon; score and gCurrentAttack
// as for chooseTroopWeapon.
int chooseDelegatedWeapon(WORD country, WORD troop, WORD targetCountry, WORD targetTroop,
                          std::uint32_t* score);
