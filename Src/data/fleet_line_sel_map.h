// The selection map of the line-up dialogs: one 16-bit cell per map unit of the formation plane
// (130 × 130, row-major), holding 0 for no ship or the ship's unit key + 1, so that a click on the
// grid finds the ship whose mark lies there. It lives only while a line-up dialog runs.
#pragma once

#include "platform/win/types.h"

inline constexpr int kFleetLineSelMapSide = 130;

// Allocation gives 1; the map starts all 0. A second allocation keeps the map it has.
int allocFleetLineSelMap();
void freeFleetLineSelMap();
// Every cell 0 (nothing without a map).
void clearFleetLineSelMap();
// Fills the rectangle with the value. An x past 129, a y past 129, or a width or height that
// reaches past the map is reported (showErrorMessage) and nothing is written; so is a call with
// no map.
void rsetFleetLineSelMap(int x, int y, int width, int height, WORD value);
// The cell, or 0 (reported) for an x or y past 129, or 0 with no map.
WORD getFleetLineSelMap(int x, int y);
