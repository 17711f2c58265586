// What a tactical unit's operation code means for its state: the altitude class, the attack-state
// bits and the targets set when an operation is given, the operation kept going after each move
// and on arrival, and the return home when fuel or ammunition runs out.
//
// Codes: 0 none, 1 attack (refined by the unit's kind into 4, 12 or 17), 2 landing, 3 stand by,
// 4 air attack with a strike load, 5 attack, 6 return, 7 patrol, 8 escort, 9 anti-submarine,
// 10 no attack, 11 surfaced, 12 submerged, 13 normal, 14 base defence, 17 air attack of other air
// units, 18 air superiority, 19 automatic bombing, 20 return given while attack-state bit 0x02
// was set. Codes 5, 9, 15 and 16 only store the code here; 15 and 16 have no name, as no order
// gives them. The order dialog's embark button gives one code more (kOpEmbark), which is no
// operation: it opens the choice of a carrier to board, and no troop stores it.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

inline constexpr BYTE kOpAttack = 1;
inline constexpr BYTE kOpLanding = 2;
inline constexpr BYTE kOpStandBy = 3;
inline constexpr BYTE kOpStrike = 4;
inline constexpr BYTE kOpAttackAction = 5;
inline constexpr BYTE kOpReturn = 6;
inline constexpr BYTE kOpPatrol = 7;
inline constexpr BYTE kOpEscort = 8;
inline constexpr BYTE kOpAntiSubmarine = 9;
inline constexpr BYTE kOpNoAttack = 10;
inline constexpr BYTE kOpSurfaced = 11;
inline constexpr BYTE kOpSubmerged = 12;
inline constexpr BYTE kOpNormal = 13;
inline constexpr BYTE kOpBaseDefence = 14;
inline constexpr BYTE kOpAirAttack = 17;
inline constexpr BYTE kOpAirCover = 18;
inline constexpr BYTE kOpAutoBombing = 19;
inline constexpr BYTE kOpReturnAttacked = 20;
// The embark button's code: not an operation, the transport choice.
inline constexpr BYTE kOpEmbark = 21;

// An aircraft unit with less fuel than this turns for home.
inline constexpr WORD kLowFuel = 100;

// Unit event codes raised here and by the sortie.
inline constexpr int kEventReturning = 10;
inline constexpr int kEventSupplied = 11;
inline constexpr int kEventBatteryEmpty = 31;

// Gives the troop the operation; a return (6) that removed the troop stores nothing.
void applyTDoperation(WORD country, WORD troop, BYTE code);
// The corps's operation to each of its ships and submarines that have entered the battle.
void applyCpDoperation(WORD country, WORD corps);
// Keeps the operation going after a move; 0 when the troop was lost landing, else 1.
int stepTDoperation(WORD country, WORD troop);
// The operation's work on arrival at a point; 0 when the troop was lost landing, else 1.
int checkTDoperationArrival(WORD country, WORD troop);
// After the troop fired: out of the ammunition its operation needs, it stops attacking.
void checkTDammunition(WORD country, WORD troop);
// 1 while the operation is 6, 8 or 20.
int checkTDreturning(WORD country, WORD troop);
// 1 while the operation is 2, 4, 17 or 19.
int checkTDmoveOrder(WORD country, WORD troop);

// The attack target, the move target back to none.
void clearTDattackTarget(WORD country, WORD troop);
void clearTDmoveTarget(WORD country, WORD troop);

// The unit event of the code for the player's own troops only, on the main window.
void showTacUnitEvent(WORD country, WORD troop, int code);

// Bytes getTDactionText may write, the terminator included.
inline constexpr std::size_t kActionTextSize = 64;

// What the player's own troop is doing, as cp932 text into out (kActionTextSize bytes): getting
// ready to take off, returning, being supplied or re-armed, standing by, its order, or the name of
// its attack target ("目標撃破済み" once that is gone). Empty for another country's troop and for
// one carried aboard without a target.
void getTDactionText(WORD country, WORD troop, char* out);
