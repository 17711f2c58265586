// Unit list queries: the troops of squadrons and fleets, the fleets and squadrons at a base or near
// a point, the aircraft of a base or of a carrier group, the bases next to a base and the free
// commanders of a country.
//
// Every list query fills the caller's array from its first entry and returns the count. It stops
// when the array is full, so the count is never more than the array holds. An empty array (the
// default {}) asks for the count alone, without a limit; a query asked to sort needs the array.
// Results are UnitKeys (country << 12 | index) unless a query says otherwise; base and commander
// lists are bytes.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/troop_records.h"
#include "platform/win/types.h"

// In a mixed fleet-and-squadron list the key of a squadron carries this mark (its number in the
// low 8 bits); a key without it is a fleet.
inline constexpr WORD kSquadronKeyMark = 0x100;
// In getTDlistCarrierAir: the entry is a carrier ship that still has room, not an aircraft.
inline constexpr WORD kCarrierShipKeyMark = 0x800;
// The place value of a point at sea: one past the largest base number.
inline constexpr WORD kPlaceAtSea = kMaxBases;
// The country value of the place queries meaning the base's owner and every country in play
// allied with it (the owner's relation toward it is 0).
inline constexpr WORD kOwnerAndAllies = kMaxCountries;

// Array sizes that hold every answer of a kind.
inline constexpr std::size_t kFleetListCapacity = kFleetsPerCountry;
inline constexpr std::size_t kSquadronListCapacity = kSquadronsPerPower;
inline constexpr std::size_t kFleetSquadronCapacity = 6;
inline constexpr std::size_t kFleetTroopCapacity = 36;
inline constexpr std::size_t kTroopListCapacity = kLargestTroopBlock;

// Troops of squadrons and fleets.
// The squadron's troops in troop order. sort 1 orders them by sequence number and renumbers them
// 0, 1, 2, ... in that order.
int getTDlistSubordFor(WORD country, WORD corps, std::span<WORD> out, int sort);
// The fleet's existing squadrons in squadron order; sort 1 orders them by their formation slot
// (the signed low byte of the fleet relation).
int getCpDlistSubordFor(WORD country, WORD fleet, std::span<WORD> out, int sort);
// The same two lists whole, as troop and squadron numbers.
std::vector<WORD> listTroopsOf(WORD country, WORD corps, int sort);
std::vector<WORD> listSquadronsOf(WORD country, WORD fleet, int sort);
// The index part of each key, in order.
std::vector<WORD> unitKeyIndices(std::span<const WORD> keys);
// For each squadron of the fleet, its troops. flag is not read.
int getTDlistOfFleet(WORD country, WORD fleet, std::span<WORD> out, int flag);
// The squadron's aircraft carriers (a capacity and carrier mask exactly 8).
int getTDlistCarrierInCpD(WORD country, WORD corps, std::span<WORD> out);
// The first troop aboard each of the squadron's aircraft carriers that has one.
int getTDlistCarriedInCpD(WORD country, WORD corps, std::span<WORD> out);
// Transports and tenders (a capacity and a carrier mask other than 8) of the fleet (isFleet not 0)
// or the squadron.
int getTDlistOtherCarrier(WORD country, WORD unit, int isFleet, std::span<WORD> out);
// The fleet's squadrons that hold an aircraft carrier.
int getCpDlistWithCarrier(WORD country, WORD fleet, std::span<WORD> out);
// The aircraft aboard the ships of the squadron, or of every squadron of the fleet when isFleet is
// 1, ship by ship.
int getTDlistAirAtPlace(WORD country, WORD unit, int isFleet, std::span<WORD> out);
// The total strength of the troops aboard the troop.
DWORD compTDcarriedNum(WORD country, WORD troop);
// Counts the ships of a squadron, or of every squadron of a fleet when isFleet is 1, in six groups:
// carriers, battleships, cruisers, destroyers, submarines, transports.
void countTDkinds(WORD country, WORD unit, int isFleet, std::span<BYTE, 6> out);
// 1 when a troop of the squadron (of a squadron of the fleet) needs repair.
BYTE checkCpDneedRepair(WORD country, WORD corps);
BYTE checkFDneedRepair(WORD country, WORD fleet);

// Fleets and squadrons at a base (staying there) or near a unit. country may be kOwnerAndAllies
// where noted; a base without an owner then gives nothing.
// Deployed fleets at the base, then deployed stand-alone squadrons (with kSquadronKeyMark), by
// country. country may be kOwnerAndAllies.
int getFDCpDlistAtPlace(WORD country, WORD base, std::span<WORD> out);
// Deployed stand-alone squadrons staying at the base. country may be kOwnerAndAllies.
int getCpDlistStayAtBase(WORD country, WORD base, std::span<WORD> out);
// Ships whose squadron stays at the base, fleet members included. country may be kOwnerAndAllies.
int getTDlistAtPlace(WORD country, WORD base, std::span<WORD> out);
// The squadrons at the base, fleets opened into theirs, that hold an aircraft carrier.
int getCpDlistCarrierAtPlace(WORD country, WORD base, std::span<WORD> out);
// Deployed fleets not busy at their base: with a base, those staying at it; with kPlaceAtSea, those
// at sea near the unit (a fleet, or a squadron when unit carries kSquadronKeyMark), the unit itself
// left out.
int getFDlistInRange(WORD country, WORD unit, WORD place, std::span<WORD> out);
// The other squadrons of the same kind: with a base, those staying there and not busy; with
// kPlaceAtSea, those at sea near it. A fleet member stands where its fleet stands.
int getCpDlistInRange(WORD country, WORD corps, WORD place, std::span<WORD> out);
// Squadrons (only stand-alone ones with standAlone 1): with a base, those staying there and not
// busy; with kPlaceAtSea, those at sea near the fleet.
int getCpDlistInRangeSubord(WORD country, WORD fleet, WORD place, std::span<WORD> out, int standAlone);
// What a fleet or squadron at sea could join: the fleets near it (before) and the stand-alone
// squadrons near it (with kSquadronKeyMark; for a squadron, only those of its kind).
int getFDCpDlistInRange(WORD country, WORD unit, int isFleet, std::span<WORD> out);
// The base where the squadron (isSquadron 1) or fleet stays, kPlaceAtSea when it is at sea; a
// country of kOwnerAndAllies names a base, not a unit, and gives kPlaceAtSea.
WORD getUnitStayBase(WORD country, WORD unit, int isSquadron);
// Troops stationed at the base (type 4): aircraft of air kind 1 or 0, and divisions that are not
// overrunning. country may be kOwnerAndAllies.
int getTDlistAirKind1AtBase(WORD country, WORD base, std::span<WORD> out);
int getTDlistAirKind0AtBase(WORD country, WORD base, std::span<WORD> out);
int getTDlistGroundAtBase(WORD country, WORD base, std::span<WORD> out);
// The aircraft aboard carriers at the base and the carrier ships with room left, largest capacity
// first; a ship comes after its aircraft, as country << 12 | kCarrierShipKeyMark | troop.
int getTDlistCarrierAir(WORD country, WORD base, std::span<WORD> out);
// The existing fleets that are not deployed.
int getFDlistNondeploy(WORD country, std::span<WORD> out);

// Unit types, bases and commanders.
// Usable types of the country's make: aircraft with airOnly not 0, else ships (transports left out).
int getUDlistUsable(WORD country, int airOnly, std::span<WORD> out);
// The country's bases in play; secret ones only for country 0.
int getBDlistEnterable(WORD country, std::span<BYTE> out);
// The bases at the base's route nodes that the country may enter: road links, and with
// noTransport 0 the other links of a base with transport capacity.
int getBDlistRoadLinked(WORD country, WORD base, std::span<BYTE> out, int noTransport);
// The bases joined by road that are in play, not secret and owned by another country.
int getBDlistNeighbourForeign(WORD country, WORD base, std::span<BYTE> out);
// The country's commanders of admiral rank who are free (status 1).
int getADlistFree(WORD country, std::span<BYTE> out);
