// Range circles: the reach of a unit's weapons drawn as circles around it while a target is
// picked, scaled to the tactical view, and the plain circle the strategic map draws its scouting
// and fuel ranges with. The tactical circles are not built yet.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/win/types.h"

// The selected troop's reach against surface ships, ground targets and aircraft, renewed when its
// target pick starts.
void computeRangeCircles(WORD country, WORD troop);

// A hollow circle of the radius in pixels around (x, y) on the drawing DC, for the strategic map.
void drawMapCircle(int x, int y, int radius, COLORREF colour);
