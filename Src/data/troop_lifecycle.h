// Troop lifecycle: creating, refilling and destroying troops, pricing and starting repairs and
// refits, and the per-troop settings carried between the strategic and the tactical records.
#pragma once

#include "data/troop_records.h"
#include "platform/win/types.h"

// The number-giving functions answer kNoTroopNumber when there is no number to give.

// Refit part flags.
inline constexpr BYTE kRefitAirSearch = 0x80; // offered with 0x40 and 0x20 as 0xE0
inline constexpr BYTE kRefitSearchSet = 0xE0;
inline constexpr BYTE kRefitFlag10 = 0x10;
inline constexpr BYTE kRefitFlag08 = 0x08;
inline constexpr BYTE kRefitSpecial = 0x04;
inline constexpr BYTE kRefitEngine = 0x02;
inline constexpr BYTE kRefitMissile = 0x01;
// A ship's endurance sections: 0-3 the hull (starboard, port, bow, stern), 4 the deck; the weapon
// slots follow them. A section mask of every section: what a submarine's repair covers.
inline constexpr WORD kDeckSection = 4;
inline constexpr WORD kHullSections = 5;
inline constexpr WORD kAllSections = 0xFFFF;

// The first free troop number of the kind's range in the country's block; kNoTroopNumber when the
// range is full or empty.
WORD getTDnullNo(WORD country, BYTE kind);
// How many troop numbers the country's block sets aside for the kind's family (ships, aircraft,
// the rest), whatever the scenario's block holds; 0 for a country past the table. A country with
// none for ships can never field a ship, whatever it orders.
WORD troopNumbersFor(WORD country, BYTE kind);

// Repair: whether the troop is damaged, the days a repair of the sections in mask takes (bits 0-4
// hull sections, bit i + 5 weapon slot i, 0x1000 the engine) and putting it under repair.
BYTE checkTDneedRepair(WORD country, WORD troop);
WORD compTDrepairDays(WORD country, WORD troop, WORD mask);
void startTDrepair(WORD country, WORD troop, WORD unused, WORD mask);

// Refits: the flags open to the troop, their price in c-points and days, and carrying them out.
BYTE getTDremodelAble(WORD country, WORD troop);
DWORD compTDremodelCost(BYTE flags);
WORD compTDremodelDays(BYTE flags);
// 1 when the refit was started; 0 (nothing changed) when the country cannot pay for it.
[[nodiscard]] int applyTDremodel(WORD country, WORD troop, BYTE flags);
// Counts an engine refit: the first sets bit 1 of status3, the second bit 0 (after which
// ableTDremodel is 0).
void incTDremodel(WORD country, WORD troop);

// The longest range of the troop's weapons with ammunition left against the target class; 0 for
// anything but ships and submarines.
WORD compTDmaxRange(WORD country, WORD troop, WORD targetKind);
// Copies the tactical move targets and attack target (and, unless the receiver lands or boards,
// the move target) from one troop to another.
void copyTDtarget(WORD toCountry, WORD toTroop, WORD fromCountry, WORD fromTroop);
// Mode 0 ends the strategic actions of the day, mode 1 only the actions 12 and 13; actions marked
// to continue are kept.
void resetTDstrActions(int mode);

// A landing point {x, y}, kept in the tactical record's attack-target and move-target troop words.
void setTDlandinPoint(WORD country, WORD troop, const WORD* point);
void getTDlandinPoint(WORD country, WORD troop, WORD* point);
// Clears the tactical bits a troop starts a battle without.
void initTDtactics(WORD country, WORD troop);

// 60 for a troop refitted with fixed surface search (refit bit 0x40), else its unit type's
// surface search value.
BYTE getTDmaxScoutSkil(WORD country, WORD troop);

// The tactical position of the troop's carrier (a ship of the same country or a building of the
// battle's base) into out; 0 when the troop has no carrier.
int compTDcaPosition(WORD country, WORD troop, WORD* out);

// A new troop of the unit type under corps, full and ready; its number, or kNoTroopNumber.
[[nodiscard]] WORD newTroopData(WORD country, WORD corps, WORD unitType);
// Brings an existing troop's endurance, fuel, electronics and ammunition back to full.
void refillTroopData(WORD country, WORD troop);
// Refills every troop of the scenario's countries, as a new game and an exercise begin. A country
// past the scenario's count has no block to refill, and asking for one reports it.
void refillScenarioTroops();

// Destroys a troop with the troops it carries; refresh 1 also brings its squadron and fleet up to
// date.
void killTroopData(WORD country, WORD troop, int refresh);
