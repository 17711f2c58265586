// Range circles: the reach of a ship's or submarine's weapons drawn as three circles around it
// while the player picks its target, the reach of a pending special-weapon launch, both scaled to
// the tactical view, and the plain circle the strategic map draws its scouting and fuel ranges with.
//
// Radii are in map units (8 a cell). The tactical view shows 4 pixels a unit at view size index 0
// (the large view) and 2 at index 1 (the small view).
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/win/types.h"

// The selected troop's reach against surface ships, ground targets and aircraft, in map units;
// renewed by computeRangeCircles.
extern WORD gRangeSurface;
extern WORD gRangeGround;
extern WORD gRangeAir;

// Circle colours: against ships, against ground targets, against aircraft, a special weapon.
inline constexpr COLORREF kRangeSurfaceColour = PALETTERGB(102, 0, 0);
inline constexpr COLORREF kRangeGroundColour = PALETTERGB(170, 68, 0);
inline constexpr COLORREF kRangeAirColour = PALETTERGB(255, 153, 0);
inline constexpr COLORREF kSpecialRangeColour = PALETTERGB(255, 255, 255);

// The three radii of the troop from its longest-reaching weapons for each target class (the air
// radius the longest of the three air classes); a class no weapon reaches gives 0.
void computeRangeCircles(WORD country, WORD troop);
// The three circles round the troop's position on the drawing DC, the ship circle first; nothing
// for an aircraft unit or a division.
void drawRangeCircles(WORD country, WORD troop);
// A white circle of the pending special-weapon launch's reach round the launching troop; nothing
// while no launch is pending.
void drawSpecialWeaponRange();
// A circle round the map point (x, y) of the radius, both in map units, on the tactical view of
// the drawing DC.
void drawTacCircle(int x, int y, int radius, COLORREF colour);

// A hollow circle of the radius in pixels around (x, y) on the drawing DC, for the strategic map.
void drawMapCircle(int x, int y, int radius, COLORREF colour);

// The radii as at start-up (tests).
void resetRangeCircles();
