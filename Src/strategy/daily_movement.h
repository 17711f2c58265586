// The day's movement of every fleet, stand-alone squadron and moving troop, and the arrivals.
#pragma once

// Moves the fleets and squadrons of the five major countries and the troops with a move order.
void runDailyMovement();
// The welcome notices of fleets that entered an allied port today.
void showPortWelcome();
// The training move of the player's units, once a day from the day step.
void trainMovingUnits();
