// The day's movement of every fleet, stand-alone squadron and moving troop, the fuel it burns and
// the arrivals, the welcomes of allied ports, the player's training move, and the points a country
// reaches while its works stand.
//
// Distances are nautical miles (mapMiles of the cells). A mover's target list comes in two forms:
// waypoints (slot 0 the start of the leg, slots 1-4 ahead; bit 15 of x the final point, bit 15 of y
// a westward leg) or a route of the base route table (slot 0 {0xF0BE forward or 0xF0BD backward,
// destination base}, slot 1 {route base, route slot}, slot 2 x the step).
#pragma once

#include "platform/win/types.h"

// Moves the fleets and squadrons of the five major countries and the troops with a move order,
// then resupplies the player's submarines from the undersea fortresses at sea.
void runDailyMovement();
// One day of one fleet (isFleet 1) or squadron (0): the legs, the arrival and the fuel.
void moveStrUnitsDaily(WORD country, WORD index, int isFleet);

// Fuel for a distance at a speed type (0 full, 1 cruise, 2 slow) for every troop of a fleet's
// squadrons, of a squadron, or one troop. useTDfuel answers 1 while the troop has fuel left (or
// unlimited fuel), 0 when it ran dry: the player's troop is announced and stays, another country's
// is destroyed.
void useFDfuel(WORD country, WORD fleet, WORD distance, BYTE speedType);
void useCpDfuel(WORD country, WORD corps, WORD distance, BYTE speedType);
int useTDfuel(WORD country, WORD troop, WORD distance, BYTE speedType);

// Sends the mover into the first own base found from the base over the sea lanes (depth-first,
// the first own neighbour met wins); without one it stays where it is.
void retreatToOwnPort(WORD country, WORD index, WORD base, int isFleet);
// 1 when the fleet has at least 7 troops (transports aside) carrying at least 31 % of the fuel
// they can carry.
int checkFDcargoFuel(WORD country, WORD fleet);

// Day phase 6: the welcomes asked for by the player's fleets that entered an allied port today.
void showPortWelcome();
// The welcome bits the day's movement set (1, 2 and 4), until the next day's movement.
BYTE getPortWelcomeFlags();

// The day step's training move of the player's fleets and squadrons of move method 5.
void trainMovingUnits();

// The production points of the bases the country reaches over its road network (the player's own
// bases only), or 0x0FFFFFFF as soon as one of them has a wrecked factory or fuel tank. The
// planners' nearest-kind search is this one.
inline constexpr DWORD kWreckedWorks = 0x0FFFFFFF;
DWORD listBDreachableIntact(WORD country, int mode);

// The work lists of one day's movement hold this many entries; further ones are dropped.
inline constexpr WORD kDailyListCapacity = 2040;
