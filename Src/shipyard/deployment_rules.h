// The rules behind the deployment dialogs, with no window of their own: divisions raised from the
// reservists and sent back to them, aircraft ordered on the production lines and formed into air
// units, and the points each step costs or refunds.
#pragma once

#include <vector>

#include "platform/win/types.h"

// Refunds to the national power points stop here (returns to the reservists at kReservistCap).
inline constexpr DWORD kDeployPointsCap = 999999;

// ---- divisions ----

// Divisions the reservists would make: 500 men each.
int undeployedDivisions(WORD country);
// The divisions at the country's capital, as UnitKeys (its allies' included, as the list shows
// them).
std::vector<WORD> capitalDivisionKeys(WORD country);
// Raises up to n divisions at the capital, 500 reservists each; how many were raised (fewer when
// the reservists or the free troop records ran out).
int deployDivisions(WORD country, int n);
// Sends the division back to the reservists: its men (section 0 endurance) are added, capped at
// 999999, and the troop is destroyed. A division of another country (an ally at the capital) is
// left alone: false.
[[nodiscard]] bool returnDivision(WORD country, WORD key);

// ---- aircraft ----

// The industrial points an order of n aircraft of this cost needs: 9 % of the whole, rounded down
// once over the order.
DWORD aircraftIndustrialShare(DWORD cost, DWORD n);
// The largest number of aircraft one order may ask for: what the national points pay (any number
// for a cost of 0), at most 500 and the room left in the stock.
DWORD aircraftOrderLimit(DWORD cost, DWORD points, WORD stock);
// The first free aircraft line, or -1.
int freeAircraftLine(WORD country);
// The usable aircraft kinds (64-92) the country makes a buildable type of, in kind order.
std::vector<BYTE> orderableAircraftKinds(WORD country);
// The country's buildable types of the kind, by entry number (ties keep type order).
std::vector<WORD> orderableAircraftTypes(WORD country, BYTE kind);
// Result of an aircraft order.
enum class AirOrder { Placed, NoLine, NoPoints, NoIndustry, Nothing };
// Orders n aircraft of the type on the first free line, paying national and industrial points.
// An order of 0 places nothing.
AirOrder orderAircraft(WORD country, WORD type, DWORD n);
// Stops the line's order: the national points get cost × aircraft / 10 back (capped at 999999).
void cancelAircraftLine(WORD country, WORD line);

// The aircraft kinds the country holds stock of that its home base can serve (a port for the
// seaplanes, an airfield for the rest); for a country other than 0 only types made elsewhere.
std::vector<BYTE> stockAircraftKinds(WORD country);
std::vector<WORD> stockAircraftTypes(WORD country, BYTE kind);
// The places an aircraft type may be deployed to: entry 0 the home base (kHomeBaseDestination),
// then the carriers lying there whose carrier flags meet the type's.
inline constexpr WORD kHomeBaseDestination = 0xFFFF;
std::vector<WORD> airDestinations(WORD country, WORD type);
// The units at a destination, as UnitKeys: aboard the carrier, or the air units based at the
// home base (air kind 1 first).
std::vector<WORD> airUnitsAt(WORD country, WORD destination);
// Air units a carrier takes at most, whatever its room.
inline constexpr int kUnitsPerCarrier = 8;
// The largest air unit the destination takes now: 20 at the home base, on a carrier its room left
// (capped at 20), 0 when the carrier holds 8 units already; never more than the stock.
DWORD airDeployLimit(WORD country, WORD type, WORD destination);
// Forms an air unit of n aircraft of the stock at the destination; the troop, or kNoTroopNumber
// when none could be made (nothing changes).
[[nodiscard]] WORD deployAirUnit(WORD country, WORD type, WORD destination, DWORD n);
// Breaks the air unit up: its aircraft go back to the stock (capped at 65535).
void returnAirUnit(WORD country, WORD key);
// Scraps n aircraft of the stock, or an air unit: cost × number / 10 back, with no cap.
void scrapStockAircraft(WORD country, WORD type, DWORD n);
void scrapAirUnit(WORD country, WORD key);

// ---- ships ----

// Lines a squadron shows and takes: six ships.
inline constexpr int kSquadronMembers = 6;
// The stock stands for transports that belong to no squadron: an idle-list entry whose index is
// this is one of them.
inline constexpr WORD kStockTransportIndex = 2040;
// The squadron-box entry that makes a new squadron (country << 12 | this).
inline constexpr WORD kNewSquadronIndex = 96;

// The industrial points one ship of this cost needs: 9 % rounded down (none below a cost of 12).
DWORD shipIndustrialShare(DWORD cost);
// The first free ship line, or -1.
int freeShipLine(WORD country);
// The ship kinds (128-145) and then the submarine kinds (32-38) the country makes a usable type of.
std::vector<BYTE> constructionKinds(WORD country);
// What the construction page offers of a kind: the country's transport type for kind 144, else
// the country's buildable types of the kind (in phase 3 no maker-less base type).
std::vector<WORD> buildableShipTypes(WORD country, BYTE kind);
enum class ShipOrder { Placed, NoLine, NoPoints, NoIndustry, Nothing };
// Whether one ship of the type can be paid for on a free line now (Placed when it can).
ShipOrder checkShipOrder(WORD country, WORD type);
// Orders one ship named name (cp932, 20 bytes at most) on the first free line, paying both kinds of
// points.
ShipOrder orderShip(WORD country, WORD type, const BYTE* name);
// The most transports one order may ask for: what the national points and this month's industry
// pay (neither limits when the share it divides by is 0), at most 50 and the stock's room.
DWORD transportOrderLimit(DWORD cost, DWORD points, DWORD industry, WORD stock);
// Orders n transports on the first free line; the line's day field holds the number to come.
ShipOrder orderTransports(WORD country, WORD type, DWORD n);
// Stops the line's order: cost × n / 10 back (n the transports to come, 1 for a ship), capped at
// 999999; the industrial points are not given back.
void cancelShipLine(WORD country, WORD line);

// The squadron kind a ship kind forms (5 for the submarine kinds, 0 for others).
BYTE squadronKindOf(BYTE kind);
// The kinds the deployment page offers: ship kinds the country has idle ships of (transports also
// in stock) or ships in squadrons of, then the submarine kinds of idle ships (kind 32 always
// outside phase 3; in phase 3 also those of ships in squadrons).
std::vector<BYTE> deploymentKinds(WORD country);
// The idle ships of the kind (troop type 3) as UnitKeys; for kind 144 one stock entry a transport
// in stock (at most 2039).
std::vector<WORD> idleShips(WORD country, BYTE kind);
// The squadron box: "新規戦隊" first while a squadron number is free, then the squadrons at the
// home base of the kind's squadron kind, as UnitKeys.
std::vector<WORD> squadronChoices(WORD country, BYTE kind);
// A new squadron of the kind's squadron kind returned to the home base; 96 when none is free.
WORD makeSquadron(WORD country, BYTE kind);
// The squadron's ships by sequence number.
std::vector<WORD> squadronMembers(WORD country, WORD corps);
// Puts the idle ship (or a transport from the stock) into the squadron as its last member: false
// when it has six already or no troop could be made.
bool assignShip(WORD country, WORD key, WORD corps);
// Takes the member out: a transport goes back into the stock, another ship becomes idle.
void withdrawShip(WORD country, WORD troop);
// Swaps two members' places; the flagship role stays with the position.
void swapMembers(WORD country, WORD corps, WORD first, WORD second);
// Scraps an idle ship, a stock transport or a member (the others close up): the construction
// points / 10 back, capped at 999999.
void scrapShip(WORD country, WORD key, WORD corps);
