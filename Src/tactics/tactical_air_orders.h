// The computer player's air orders. Only the berth search of a returning aircraft is here yet.
#pragma once

#include "platform/win/types.h"

// Finds a berth for the country's aircraft troop that has none: the airfield (a seaplane: the
// port) of the battle's base when the country owns it and the building stands, else the nearest
// troop of the running computer turn's list that is on the map and can take it aboard. 1 when the
// troop was given a berth, 0 when there is none.
int autoEmbarkAirUnits(WORD country, WORD troop);
