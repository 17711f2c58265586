// Unit list queries: the troops of squadrons and fleets, the units at a base or near a point.
#pragma once

#include "platform/win/types.h"

// Counts the existing troops of a squadron, or of every squadron of a fleet when isFleet is 1,
// into six groups: carriers, battleships, cruisers, destroyers, submarines, transports.
void countTDkinds(WORD country, WORD unit, int isFleet, BYTE* out6);
