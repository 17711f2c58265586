// The field accessors of a troop's strategic and tactical records. Every one checks the country
// (against the scenario's country count, or against all ten where noted), then the troop number
// against getMaxTroop, then its section or slot, then a setter's value, reports the first failure
// under its own name and then gives 0 or writes nothing. Tactical fields are reached through the
// troop's TroopTacIndex row.
#pragma once

#include "platform/win/types.h"

// Strategic record.
// Unit type, below 690.
WORD getTDnoUnit(WORD country, WORD troop);
void setTDnoUnit(WORD country, WORD troop, WORD value);
// The 20-byte cp932 name (not terminated when full); null out of range. set copies 20 bytes.
BYTE* pgetTDsName(WORD country, WORD troop);
void setTDsName(WORD country, WORD troop, const BYTE* name);
// Troop type 0-15 (2 aboard a carrier, 3 new, 4 at a base) and sequence number 0-15, one byte.
// The types organisation writes: a squadron's flagship and its other members, a troop aboard a
// carrier, one in no squadron, one stationed at a base (its corps field then names the base).
inline constexpr BYTE kFlagshipType = 0;
inline constexpr BYTE kMemberType = 1;
inline constexpr BYTE kAboardType = 2;
inline constexpr BYTE kNoSquadronType = 3;
inline constexpr BYTE kAtBaseType = 4;
BYTE getTDtype(WORD country, WORD troop);
void setTDtype(WORD country, WORD troop, BYTE value);
BYTE getTDseqNo(WORD country, WORD troop);
void setTDseqNo(WORD country, WORD troop, BYTE value);
// Corps 0-95, or 225 for none.
// The corps field of a troop carried aboard a ship.
inline constexpr WORD kAboardCorps = 225;
BYTE getTDnoCorps(WORD country, WORD troop);
void setTDnoCorps(WORD country, WORD troop, WORD value);
// Endurance of hull section 0-11.
WORD getTDendurance(WORD country, WORD troop, WORD section);
void setTDendurance(WORD country, WORD troop, WORD section, WORD value);
// Strength: ships, aircraft or men. Country checked against all ten.
BYTE getTDnum(WORD country, WORD troop);
void setTDnum(WORD country, WORD troop, BYTE value);
// Country checked against all ten.
WORD getTDspeed(WORD country, WORD troop);
void setTDspeed(WORD country, WORD troop, WORD value);
WORD getTDfFlagship(WORD country, WORD troop);
void setTDfFlagship(WORD country, WORD troop, WORD value);
// Experience and morale; country checked against all ten.
BYTE getTDexp(WORD country, WORD troop);
void setTDexp(WORD country, WORD troop, BYTE value);
BYTE getTDmorale(WORD country, WORD troop);
void setTDmorale(WORD country, WORD troop, BYTE value);
// Fuel on board, 65,535 unlimited. Its setter moves transport fuel too (troop_table.h).
WORD getTDfuel(WORD country, WORD troop);
WORD getTDelec(WORD country, WORD troop);
void setTDelec(WORD country, WORD troop, WORD value);
// Days still to go under repair or remodel.
WORD getTDmCount(WORD country, WORD troop);
void setTDmCount(WORD country, WORD troop, WORD value);
// Carrier troop + 1, 0 for none; with bit 15, the slot + 1 of the building of its base that an
// aircraft stands on (0x8000 | (slot + 1)). The low 15 bits of a value set are at most getMaxTroop
// of the country.
inline constexpr WORD kCarrierIsBuilding = 0x8000;
WORD getTDnoCarrier(WORD country, WORD troop);
void setTDnoCarrier(WORD country, WORD troop, WORD value);
// Speed loss from flooding and engine damage and the speed bonus; country checked against all ten.
BYTE getTDdecSpeed(WORD country, WORD troop);
void setTDdecSpeed(WORD country, WORD troop, BYTE value);
BYTE getTDdecSpeed2(WORD country, WORD troop);
void setTDdecSpeed2(WORD country, WORD troop, BYTE value);
BYTE getTDupSpeed(WORD country, WORD troop);
void setTDupSpeed(WORD country, WORD troop, BYTE value);
WORD getTDudCount(WORD country, WORD troop);
void setTDudCount(WORD country, WORD troop, WORD value);
// Shell kind of weapon slot 0-6.
BYTE getTDkGunHead(WORD country, WORD troop, WORD slot);
void setTDkGunHead(WORD country, WORD troop, WORD slot, BYTE value);
// Per weapon slot 0-6.
BYTE getTDparGun(WORD country, WORD troop, WORD slot);
void setTDparGun(WORD country, WORD troop, WORD slot, BYTE value);
// Rounds left by ammunition index 0-20.
BYTE getTDrestGun(WORD country, WORD troop, WORD index);
void setTDrestGun(WORD country, WORD troop, WORD index, BYTE value);
BYTE getTDwWork(WORD country, WORD troop);
void setTDwWork(WORD country, WORD troop, BYTE value);
// 0, 0x1000, 0x2000 or 0x4000, kept unshifted in bits 12-15 of its word.
WORD getTDspeedType(WORD country, WORD troop);
void setTDspeedType(WORD country, WORD troop, WORD value);

// Tactical record.
// Country checked against all ten.
BYTE getTDfOperation(WORD country, WORD troop);
void setTDfOperation(WORD country, WORD troop, BYTE value);
// Layer 0-10 (below kSurfaceLayer under water, above it in the air); country checked against all
// ten.
inline constexpr BYTE kSurfaceLayer = 4;
// The layer aircraft take off to and come back to land from, just above the surface.
inline constexpr WORD kLaunchClass = 5;
BYTE getTDcPosition(WORD country, WORD troop);
void setTDcPosition(WORD country, WORD troop, WORD value);
// Heading 0-7.
BYTE getTDfDirection(WORD country, WORD troop);
void setTDfDirection(WORD country, WORD troop, WORD value);
// Map position {x, y} in tactical map units.
void getTDposition(WORD country, WORD troop, WORD* out);
void setTDposition(WORD country, WORD troop, const WORD* in);
// Move target point of slot 0-3.
void getTDtarget(WORD country, WORD troop, WORD* out, WORD slot);
void setTDtarget(WORD country, WORD troop, const WORD* in, WORD slot);
// In a battle, the country number that stands for a building of the battle's base (the troop
// number is then the building's), and a troop's attack target code for one.
inline constexpr WORD kBuildingCountry = 10;
inline constexpr WORD kBuildingTarget = kBuildingCountry + 1;
// The battle log's attacker country of a record of the buildings' losses.
inline constexpr WORD kBuildingLosses = 11;
// Attack target: 0 none, country + 1, or kBuildingTarget for a building of the battle's base; at
// most the scenario's country count + 1.
BYTE getTDtCountry(WORD country, WORD troop);
void setTDtCountry(WORD country, WORD troop, WORD value);
WORD getTDtTroop(WORD country, WORD troop);
void setTDtTroop(WORD country, WORD troop, WORD value);
BYTE getTDcTakeoff(WORD country, WORD troop);
void setTDcTakeoff(WORD country, WORD troop, BYTE value);
// Move work entries 0-3.
WORD getTDwMove(WORD country, WORD troop, WORD index);
void setTDwMove(WORD country, WORD troop, WORD index, WORD value);
// Move target: 0 none, country + 1, or 11 for a building; at most 11.
BYTE getTDmCountry(WORD country, WORD troop);
void setTDmCountry(WORD country, WORD troop, WORD value);
WORD getTDmTroop(WORD country, WORD troop);
void setTDmTroop(WORD country, WORD troop, WORD value);
// Per weapon slot 0-6.
BYTE getTDcCount(WORD country, WORD troop, WORD slot);
void setTDcCount(WORD country, WORD troop, WORD slot, BYTE value);

// The troop's row in the tactical table, given when it joins a battle.
WORD getTDnoTac(WORD country, WORD troop);
void setTDnoTac(WORD country, WORD troop, WORD row);
