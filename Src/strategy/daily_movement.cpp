#include "strategy/daily_movement.h"

// The daily movement and its fuel are not written yet: nothing moves.
void runDailyMovement() {}

// The port arrivals are not written yet: no welcome is shown.
void showPortWelcome() {}

// The training move is not written yet: no unit trains.
void trainMovingUnits() {}
