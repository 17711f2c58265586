// The computer countries' army build-up: divisions raised from reservists, air groups from the
// aircraft stock, reserve squadrons and fleets deployed, and the units at their bases refilled.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/win/types.h"

// Reserve squadrons by kind 0-6 that make up a fleet, by fleet pattern 0-4 (the byte of kind 2
// stands for kinds 2 to 4 together). Row 0 is also what a fleet in port should hold.
inline constexpr int kSquadronKinds = 7;
using FleetPattern = std::array<BYTE, kSquadronKinds>;
inline constexpr std::array<FleetPattern, 5> kFleetPatterns = {{
    {0, 1, 4, 0, 0, 0, 1},
    {0, 1, 3, 0, 0, 0, 2},
    {0, 0, 5, 0, 0, 0, 1},
    {0, 0, 4, 0, 0, 0, 2},
    {0, 0, 0, 0, 0, 0, 3},
}};
// The country's current pattern (getTWfleetPatt). A value past the table is reported, stored as 0
// and read as row 0.
const FleetPattern& fleetPatternOf(WORD country);

// The country's existing squadrons not yet deployed, by kind.
std::array<std::vector<WORD>, kSquadronKinds> reserveSquadrons(WORD country);

// A unit type with less than this in stock forms no new air group.
inline constexpr WORD kAirGroupStock = 15;
// The existing types of the country's own with at least kAirGroupStock in stock that pass keep,
// in type order.
std::vector<WORD> availableAirTypes(WORD country, const std::function<bool(WORD)>& keep);
// A new air group of n aircraft of the type at the place (a base, or 225 for aboard): troop type 4,
// endurance the type's times n (at most 0xFFFF), the n taken from the stock. kNoTroopNumber when
// no troop record is free, which takes nothing.
[[nodiscard]] WORD newAirGroup(WORD country, WORD place, WORD type, WORD n);

// Men a new division takes from the country's reservists, and its starting endurance.
inline constexpr DWORD kDivisionMen = 500;

// A new division of the country's first army type at the base (225: aboard): named, strength 1,
// 500 men, troop type 4. kNoTroopNumber when there is no type or no free record; the reservists
// are the caller's to pay.
[[nodiscard]] WORD raiseDivision(WORD country, WORD base);

// Names the division "第%d師団" (full-width) with the country's lowest free division number and
// keeps that number in the name's last two bytes, where the next search finds it.
void nameTDdivision(WORD country, WORD troop);

// With at least 500 reservists: a new division of the country's first army type goes aboard the
// ship, 500 reservists less. 1 when the division was raised.
[[nodiscard]] int embarkNewDivision(WORD country, WORD ship);

// The first division at the capital goes aboard the ship. 1 when there was one.
int embarkCapitalDivision(WORD country, WORD ship);

// A major computer country's build-up day: divisions at the capital (up to 60), air groups at the
// home base by the country's wants and its airfields, reserve squadrons deployed down to its fleet
// pattern, and reserve fleets deployed with divisions aboard their transports. A home base held by
// another country stops it after the capital.
void buildUpCompArmy(WORD country);
// A minor country raises divisions at random bases of its own while reservists last.
void raiseCompDivisions(WORD country);
// Divisions at their bases are refilled from the reservists (their training thinned in proportion)
// and air groups at their bases up to 20 aircraft from the stock.
void replenishCompUnits(WORD country);
