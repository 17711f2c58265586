/*
 * Turns a troop's weapon reach into radii in map units and draws them as circles on the tactical
 * view. computeRangeCircles fills the three shared radii that drawRangeCircles later reads, so it
 * must run for the troop first; a state reset zeroes them. Every tactical circle goes through
 * drawTacCircle, which maps map units to view pixels at the current view size.
 */
#include "strategy/range_circles.h"

#include <algorithm>

#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/unit_types.h"
#include "shell/drawing.h"
#include "shell/state_resets.h"

WORD gRangeSurface = 0;
WORD gRangeGround = 0;
WORD gRangeAir = 0;
const StateReset kStateReset(ResetStage::Values, [] { resetRangeCircles(); });

namespace {

// Target classes of the armament tables.
constexpr WORD kClassSurface = 0;
constexpr WORD kClassGround = 1;
constexpr WORD kClassAirLow = 3;
constexpr WORD kClassAirHigh = 5;

// Pixels a map unit at the view size index: the large view (0) shows twice the small one's.
int pixelsPerUnit(WORD scale) {
    return scale == 0 ? 4 : 2;
}

void drawCircleRoundTroop(WORD country, WORD troop, int radius, COLORREF colour) {
    WORD at[2] = {0, 0};
    getTDposition(country, troop, at);
    drawTacCircle(at[0], at[1], radius, colour);
}

} // namespace

void computeRangeCircles(WORD country, WORD troop) {
    // compTDmaxRange gives a reach in cells; multiplying by kUnitsPerCell turns it into map units,
    // and the result is cut to a WORD.
    gRangeSurface = static_cast<WORD>(compTDmaxRange(country, troop, kClassSurface) * kUnitsPerCell);
    gRangeGround = static_cast<WORD>(compTDmaxRange(country, troop, kClassGround) * kUnitsPerCell);
    WORD air = 0;
    for (WORD c = kClassAirLow; c <= kClassAirHigh; ++c)
        air = std::max(air, compTDmaxRange(country, troop, c));
    gRangeAir = static_cast<WORD>(air * kUnitsPerCell);
}

void drawRangeCircles(WORD country, WORD troop) {
    const BYTE kind = getUDtype(getTDnoUnit(country, troop));
    if (isAircraftKind(kind) || kind == kDivisionKind) return;
    drawCircleRoundTroop(country, troop, gRangeSurface, kRangeSurfaceColour);
    drawCircleRoundTroop(country, troop, gRangeGround, kRangeGroundColour);
    drawCircleRoundTroop(country, troop, gRangeAir, kRangeAirColour);
}

void drawSpecialWeaponRange() {
    WORD country = 0, troop = 0, slot = 0;
    if (getSpecialLaunchUnit(&country, &troop, &slot) == 0) return;
    // Unit records number their armaments from 1; 0 is an empty slot, which reaches nowhere.
    const WORD armament = getUDwpNo(getTDnoUnit(country, troop), slot);
    const int radius = armament != 0 ? getWDrange(static_cast<WORD>(armament - 1)) * kUnitsPerCell : 0;
    drawCircleRoundTroop(country, troop, radius, kSpecialRangeColour);
}

void drawTacCircle(int x, int y, int radius, COLORREF colour) {
    const WORD scale = getViewScale();
    BYTE origin[2] = {0, 0};
    getViewOrigin(origin);
    WORD view[2] = {0, 0};
    getViewPosition(scale, view);
    const int s = pixelsPerUnit(scale);
    // The view origin is in cells, so it is scaled to map units before it is subtracted. Example:
    // at scale 0 with origin (2, 0), view position (10, 20) and 8 units a cell, x 20 lands at (20
    // − 16) × 4 + 10 = 26 pixels.
    drawCircle((x - origin[0] * kUnitsPerCell) * s + view[0], (y - origin[1] * kUnitsPerCell) * s + view[1],
               radius * s, colour);
}

void drawMapCircle(int x, int y, int radius, COLORREF colour) {
    drawCircle(x, y, radius, colour);
}

void resetRangeCircles() {
    gRangeSurface = 0;
    gRangeGround = 0;
    gRangeAir = 0;
}
