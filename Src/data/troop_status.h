// A troop's state bits: existence, repair, remodel, scouting and supply in status; loading,
// battle entry, turn, move, take-off and pack change in status2; damage in status3; the scout
// bits, stay-in-port, and the tactical attack, move and layer-move bits. Range checks and
// reports as for the field accessors; tests give 0 or 1.
#pragma once

#include "platform/win/types.h"

// Whole bit fields: get, set the mask's bits, clear the mask's bits.
BYTE getTDstatus(WORD country, WORD troop);
void bsetTDstatus(WORD country, WORD troop, BYTE mask);
void bresetTDstatus(WORD country, WORD troop, BYTE mask);
// Status bit of a troop given a new order, which its next move takes up.
inline constexpr BYTE kStatusNewOrder = 0x40;
BYTE getTDstatus2(WORD country, WORD troop);
void bsetTDstatus2(WORD country, WORD troop, BYTE mask);
void bresetTDstatus2(WORD country, WORD troop, BYTE mask);
// Status2 bit 0x04, one of those that keep an entered troop from being active: its place is not
// shown.
inline constexpr BYTE kHiddenPosition = 0x04;
BYTE getTDstatus3(WORD country, WORD troop);
void bsetTDstatus3(WORD country, WORD troop, BYTE mask);
void bresetTDstatus3(WORD country, WORD troop, BYTE mask);
// Refit record (the refit flags of troop_lifecycle.h, kept as they were fitted): 0x01 the missile
// launcher, whose rounds lie in ammunition index 18; 0x02 the engine; 0x04 the special armament;
// 0x20/0x40/0x80 fixed underwater, surface and air search. Country checked against all ten.
inline constexpr BYTE kMissileLauncherBit = 0x01;
BYTE getTDfScout(WORD country, WORD troop);
void bsetTDfScout(WORD country, WORD troop, BYTE mask);
void bresetTDfScout(WORD country, WORD troop, BYTE mask);
// Tactical attack-state bits; 0x01 the troop has an attack target.
inline constexpr BYTE kAttackHasTarget = 0x01;
BYTE getTDsAttack(WORD country, WORD troop);
void bsetTDsAttack(WORD country, WORD troop, BYTE mask);
void bresetTDsAttack(WORD country, WORD troop, BYTE mask);
// Tactical move bits.
BYTE getTDfMove(WORD country, WORD troop);
void setTDfMove(WORD country, WORD troop, BYTE mask);
void resetTDfMove(WORD country, WORD troop, BYTE mask);
// Layer moves: bits 5-7 (0x40 to a lower layer, 0x80 to a higher one, 0x20 forced) and the layer
// moved to in bits 0-4. Clearing with 0xFF clears the layer too. Country checked against all ten.
BYTE getTDfUpDown1(WORD country, WORD troop);
void bsetTDfUpDown1(WORD country, WORD troop, BYTE mask);
void bresetTDfUpDown1(WORD country, WORD troop, BYTE mask);
BYTE getTDfUpDown2(WORD country, WORD troop);
void setTDfUpDown2(WORD country, WORD troop, BYTE layer);

// The record is in use.
BYTE checkTDexistence(WORD country, WORD troop);
// Named bits, each with set, reset and check.
void setTDrepair(WORD country, WORD troop);
void resetTDrepair(WORD country, WORD troop);
BYTE checkTDrepair(WORD country, WORD troop);
void setTDremodel(WORD country, WORD troop);
void resetTDremodel(WORD country, WORD troop);
BYTE checkTDremodel(WORD country, WORD troop);
void setTDscout(WORD country, WORD troop);
void resetTDscout(WORD country, WORD troop);
BYTE checkTDscout(WORD country, WORD troop);
void setTDsupply(WORD country, WORD troop);
void resetTDsupply(WORD country, WORD troop);
BYTE checkTDsupply(WORD country, WORD troop);
// Loaded on its carrier.
void setTDfCarry(WORD country, WORD troop);
void resetTDfCarry(WORD country, WORD troop);
BYTE checkTDfCarry(WORD country, WORD troop);
void setTDstatusTurn(WORD country, WORD troop);
void resetTDstatusTurn(WORD country, WORD troop);
BYTE checkTDstatusTurn(WORD country, WORD troop);
void setTDstatusMove(WORD country, WORD troop);
void resetTDstatusMove(WORD country, WORD troop);
BYTE checkTDstatusMove(WORD country, WORD troop);
void setTDfTakeoff(WORD country, WORD troop);
void resetTDfTakeoff(WORD country, WORD troop);
BYTE checkTDfTakeoff(WORD country, WORD troop);
void setTDchangePack(WORD country, WORD troop);
void resetTDchangePack(WORD country, WORD troop);
BYTE checkTDchangePack(WORD country, WORD troop);
void setTDstayPort(WORD country, WORD troop);
void resetTDstayPort(WORD country, WORD troop);
BYTE checkTDstayPort(WORD country, WORD troop);
void setTDdefrag(WORD country, WORD troop);
void resetTDdefrag(WORD country, WORD troop);
BYTE checkTDdefrag(WORD country, WORD troop);

// Battle entry, from status2: entered on the map (0x02); active (entered, neither 0x04 nor 0x08);
// entered but not active (0x02 with 0x08). resetTDenter clears all three bits.
BYTE checkTDentryMap(WORD country, WORD troop);
BYTE checkTDenter(WORD country, WORD troop);
BYTE checkTDnonEnter(WORD country, WORD troop);
void resetTDenter(WORD country, WORD troop);

// Damage bits of status3: 0x80 fire, 0x40 flooding, 0x20 engine, 0x10 flight deck or catapult.
inline constexpr BYTE kDamageFire = 0x80;
inline constexpr BYTE kDamageFlooding = 0x40;
inline constexpr BYTE kDamageEngine = 0x20;
inline constexpr BYTE kDamageDeck = 0x10;
BYTE checkTDstatusDamage(WORD country, WORD troop, BYTE mask);
void setTDstatusDamage(WORD country, WORD troop, BYTE mask);
void resetTDstatusDamage(WORD country, WORD troop, BYTE mask);

// 1 when the troop is loaded on its carrier and is neither being supplied, changing its load nor
// taking off: it may take off.
BYTE checkTDtakeoff(WORD country, WORD troop);

// 1 while the troop may still take an engine refit (bit 0 of status3 clear).
BYTE ableTDremodel(WORD country, WORD troop);
