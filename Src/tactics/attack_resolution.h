// One attack at a time: the hit rate and the rolls of one weapon slot against one target, the part
// struck, the damage a troop or a building of the battle base takes, the secondary damage of a
// ship, the morale after a kill, the log of the exchange and the target's one answer. The same
// resolution serves the tactical battle and, silently, the delegated battles.
//
// A participant is (country, troop); country 10 is a building of the battle base (getBattleBase)
// with the building number in the troop field. Every return of resolveAttack leaves
// gSilentResolution at 0.
#pragma once

#include <cstdint>

#include "data/troop_combat.h"
#include "platform/win/types.h"

// The firing data of the attack in progress: the weapon choosers leave the chosen slot's record
// here, and the resolution changes its hit rate and power in place.
extern WeaponShotInfo gCurrentAttack;

// The attack in progress: the silent flag for the length of one call, the shots and hits of the
// latest exchange, and the damage and part the shot's animation shows.
extern DWORD gSilentResolution;
extern WORD gShotsFired;
extern WORD gHitsScored;
extern WORD gAnimDamage;
extern WORD gAnimPart;

// The battle base's flags, renewed by checkPlanTarget: its first radar facility stands at half its
// endurance or more; it is the objective of an active plan of the player's whose secret support
// (planSupportFlag) is set; it is the objective of an active plan without that support
// while the player has no proponent.
extern BYTE gRadarIntact;
extern BYTE gPlanObjectiveSecured;
extern BYTE gPlanObjectivePending;

// The participant country of a building of the battle base, and the base country of the log.
inline constexpr WORD kBaseParticipant = 10;

// Hit parts of a troop: the hull sections, the deck, weapon slots 0-6 as parts 5-11; 12 none.
inline constexpr WORD kPartStarboard = 0;
inline constexpr WORD kPartPort = 1;
inline constexpr WORD kPartBow = 2;
inline constexpr WORD kPartStern = 3;
inline constexpr WORD kPartDeck = 4;
inline constexpr WORD kPartFirstSlot = 5;
inline constexpr WORD kNoPart = 12;

// Damage status of a troop disabled by a type-17 weapon, and the magazine hits the damage report
// shows (not stored).
inline constexpr BYTE kStatusDisabled = 0x04;
inline constexpr WORD kMagazineStarboard = 0x400;
inline constexpr WORD kMagazinePort = 0x800;

// The amount that destroys every unit a building holds.
inline constexpr WORD kDestroyAllAircraft = 65535;

// Resolves one attack of the weapon slot on the target; gCurrentAttack holds the slot's record
// against this target. silent 1 (a delegated battle) shows, animates, logs and answers nothing.
void resolveAttack(WORD country, WORD troop, WORD slot, WORD targetCountry, WORD targetTroop, int silent);

// The part of the surface ship hit from the direction (0-7, relative to its heading) by the
// armament type; withSlots 1 lets its weapon slots be hit.
WORD chooseHitPart(WORD country, WORD troop, WORD direction, WORD type, int withSlots);

// Lowers the endurance of the troop's part by amount and handles its loss. 1 while the troop
// exists, 0 when it does not exist or has been lost.
int applyTroopDamage(WORD country, WORD troop, WORD part, WORD amount);

// The secondary damage of a surface ship hit on the part by the armament type: fire, flooding,
// engine or deck damage, or a magazine hit. status receives the bit set, the magazine's 0x400 /
// 0x800, or 0. 0 when a magazine explosion destroyed the ship, else 1.
int rollSecondaryDamage(WORD country, WORD troop, WORD part, WORD type, WORD* status);

// Clean-up of a lost troop before it is deleted: its squadron's or fleet's move count, the
// flagship role, and the units it carried that were not aboard.
void cleanupTDloss(WORD country, WORD troop);

// Morale and experience after the attacker destroyed a target of the unit kind.
void applyKillMorale(WORD country, WORD troop, WORD targetCountry, BYTE targetKind);

// One row of the aircraft a building's damage reached: the unit's key and its strength after and
// before. A building holds at most this many.
struct BaseAircraftRow {
    WORD key;
    WORD after;
    WORD before;
};
inline constexpr WORD kBaseAircraftRows = 2040;

// Lowers the battle base's building by amount; rows (kBaseAircraftRows of them) receive what
// damageBaseAircraft did. 0 when the building is destroyed.
int applyBuildingDamage(WORD building, WORD amount, BaseAircraftRow* rows, WORD* rowCount);
// Passes the amount to every unit the building carries; kDestroyAllAircraft destroys them.
void damageBaseAircraft(WORD building, WORD amount, BaseAircraftRow* rows, WORD* rowCount);

// The story flags a special-event weapon's hit sets.
void checkSpecialEventHit(WORD targetCountry, WORD targetTroop);

// Renews the battle base's three flags.
void checkPlanTarget();

// The module's variables as at start-up (tests).
void resetAttackResolution();
