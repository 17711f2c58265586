// A troop's speeds with their damage losses, its moves between layers, its tactical move and
// attack targets, the troops it carries and the room it has left, and whether it belongs under a
// corps. Country and troop are checked as for the field accessors, under each function's name.
#pragma once

#include "data/troop_records.h"
#include "platform/win/types.h"

// Unit type's maximum at the troop's layer in battle (at the surface on the strategic map) plus
// the troop's bonus. Country checked against all ten.
WORD getTDmaxSpeed(WORD country, WORD troop);
// The maximum after hull, flooding and engine losses; country checked against all ten.
WORD compTDmaxSpeed(WORD country, WORD troop);
// speed after the troop's losses: never more than speed, never below 0.
WORD compTDdamageSpeed(WORD country, WORD troop, WORD speed);
// The current speed; country checked against all ten.
WORD compTDspeed(WORD country, WORD troop);
// Sets the current speed from the layer's maximum and the speed type, within compTDmaxSpeed.
void adjustTDspeed(WORD country, WORD troop);

// Records a move towards layer (0-10); forced 1 marks it forced. The layer itself is changed by
// the battle code as the move completes.
void moveTDcPosition(WORD country, WORD troop, WORD layer, int forced);

// The no-target point of the move-target list.
inline constexpr WORD kNoTargetPoint = 0xF0C0;
// A move-target point that stands for the troop's attack target.
inline constexpr WORD kFollowAttackTarget = 0xF0BF;
void clrTDtarget(WORD country, WORD troop);
// Drops target point 0; the others move up and the last becomes the no-target point.
void cutTDtarget(WORD country, WORD troop);

// Tactical position {x, y} of the attack (t) or move (m) target: 1 when there is one and out was
// written, else 0.
int compTDtPosition(WORD country, WORD troop, WORD* out);
int compTDmPosition(WORD country, WORD troop, WORD* out);
// 1 while the attack (move) target is still on the map.
BYTE checkTDtEnter(WORD country, WORD troop);
BYTE checkTDmEnter(WORD country, WORD troop);

// The troop number that asks for what the battle's base holds: no troop's.
inline constexpr WORD kBaseHolder = kNoTroopNumber;
// Troops carried by carrier (country << 12 | troop keys into out when out is given); in battle
// only those on the map and loaded, or all on the map with includeUnloaded 1. The count.
WORD listTDcarried(WORD country, WORD carrier, WORD* out, int includeUnloaded);
// Room left aboard: 0 with flight-deck damage, 0 with 12 troops aboard, and never below 0.
WORD compTDrCarrier(WORD country, WORD troop);
// The same without the limit on the number of troops.
WORD compTDrCarriernonTroop(WORD country, WORD troop);
// 1 when troop can go aboard carrier: the kinds match and, with checkRoom 1, it is already
// aboard or there is room for it.
BYTE checkTrooptoCarrier(WORD country, WORD troop, WORD carrier, int checkRoom);

// 1 for a troop in service that a corps leads: not new, not a division, not aircraft.
BYTE checkTDsubord(WORD country, WORD troop);
// The same, and its corps is corps.
BYTE checkTDsubordFor(WORD country, WORD troop, WORD corps);
