// The units on the strategic map view: bases with their links, flags and scouting circles, the
// fleets, squadrons and advancing armies of the powers, and the marks of a target pick, drawn
// onto the drawing DC over the map picture. Every mark a click can pick registers its code in the
// view selection map (a 4 x 4 block of quarter pixels, the view's top-left at 0, 0).
//
// Visible cells: from the view's first cell (x0, y0) = view position / 8 to (x0 - 2 + width / 8,
// y0 - 2 + height / 8); a cell is drawn at ((x - x0) * 8, (y - y0) * 8 + 28) of the client area.
// When the view reaches past the map's east edge, cells west of x0 count 800 further east.
#pragma once

#include <span>
#include <vector>

#include "platform/win/types.h"

// A unit word with this bit names a squadron by its low bits; without it, a fleet.
inline constexpr WORD kSquadronBit = 0x8000;

// The whole layer in its order: bases (and a border flag for a base one cell outside the view),
// fleets and squadrons (another power's only when detected, unless it is country 0's ally or the
// developer key is held), advancing armies, then the overlays of the view mode's pick.
void drawStrMapUnits();

// The same layer in two steps, so that two drawings can be compared before either is made: first
// the list of what would be drawn (the pick's overlays apart), then the list played onto the
// drawing DC, and the pick's overlays drawn over it.
struct StrMapStep {
    enum class Kind : BYTE {
        Register,   // the view selection map's block at pixel (x, y): code a
        Flag,       // drowFlag (x, y, owner a), from the dimmed row when b is 1
        BorderFlag, // drowFlag2 (x, y, owner a, part c), dimmed when b is 1
        Line,       // a white line from (x, y) to (a, b)
        Circle,     // drawMapCircle (x, y, radius a, colour b)
        ForceMark,  // drowStrMark (x, y, country a, kind b, state c, mode d)
        ArmyMark,   // drowStrMarkArmy (x, y, country a)
    };
    Kind kind = Kind::Register;
    int x = 0, y = 0;
    int a = 0, b = 0, c = 0, d = 0;
    friend bool operator==(const StrMapStep&, const StrMapStep&) = default;
};
using StrMapSteps = std::vector<StrMapStep>;
StrMapSteps listStrMapUnits();
// With registerOnly, only the view selection map is filled (the picture is already there).
void playStrMapSteps(std::span<const StrMapStep> steps, bool registerOnly = false);
void drawStrMapPick();

// The client pixel of scouting direction mark d (0-7) as last drawn, kept for the pointer and
// click handlers of the scouting pick (16 bits each, as the marks may lie outside the view).
void setScoutDirMarkPos(int x, int y, WORD d);
// {0, 0} for d past 7.
POINT getScoutDirMarkPos(WORD d);
