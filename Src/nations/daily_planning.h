// The computer countries' daily attack orders for the coming battle phases: fleets and squadrons at
// sea attack what they have reached or met, army divisions advance by road onto enemy bases, and
// land-based bombers strike enemy bases and scouted enemy units. Orders are strategic actions of
// the units; nothing is shown to the player.
#pragma once

#include <array>

#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "platform/win/types.h"

// The kinds of a country's plan entries (getCDplan) that aim at a hostile base; 0 is empty.
inline constexpr BYTE kPlanOccupation = 1;
inline constexpr BYTE kPlanDestruction = 2;

// Where the major powers' fleets and stand-alone squadrons are at sea today, as packed map points
// (x low, y high); kNotAtSea for a unit that is missing, in port, held back or under a storm.
inline constexpr DWORD kNotAtSea = 0xFFFFFFFF;
struct UnitPosTable {
    std::array<std::array<DWORD, kFleetsPerCountry>, kMajorPowerCount> fleets;
    std::array<std::array<DWORD, kSquadronsPerPower>, kMajorPowerCount> squadrons;
};
// The table of the day: a power's units enter while it is in use (country 3 also while it fights
// at Tokyo).
UnitPosTable makeUnitPosTable();

// The day's planning of every computer country. Always 1.
int planComputerCountries();

// Orders for one fleet (isFleet 1) or squadron at sea: a fleet at its route's hostile end attacks
// the base (or, at a neutral base, starts its next leg); then the first enemy unit within two cells
// is attacked, the lowest country first, fleets before squadrons.
void pickCompUnitAttack(WORD country, WORD unit, int isFleet, const UnitPosTable& table);

// Divisions next to the hostile targets of the country's occupation plans advance onto them.
void advanceCompArmiesOnPlan(WORD country);
// Country 3's divisions advance onto a random hostile or unowned base of its road front.
void advanceCountry3Army();
// Countries 1 and 4: divisions beyond the four each base keeps advance onto a random base of the
// road front, or (all but one) onto the key base that a progress flag names.
void advanceCompArmyToFront(WORD country);
// A minor country's divisions around one of its bases advance now and then onto an enemy
// neighbour.
void advanceMinorArmy(WORD country);

// The country's based bombers strike up to two enemy bases and two scouted enemy units within
// their reach, one target for each bomber base.
void planCompAirStrikes(WORD country, const UnitPosTable& table);
