// The view selection map: what is drawn under each 4 x 4-pixel place of the map view, so that a click
// finds the unit or base there. A 224 x 224 grid of target codes in work buffer 2, cleared and
// refilled by the map painters on every repaint and read by the click handlers.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

inline constexpr WORD kViewSelSide = 224;
// Nothing drawn there.
inline constexpr DWORD kViewSelNone = 0;
// More than one thing drawn there: a click cannot tell which is meant.
inline constexpr DWORD kViewSelSeveral = 0xFFFF;

// What a drawn mark registers: a kind bit with the base number, the scouting direction, or the
// country (times 4096) and the unit's number.
inline constexpr DWORD kSelBase = 0x4000000;
inline constexpr DWORD kSelFleet = 0x8000000;
inline constexpr DWORD kSelSquadron = 0x2000000;
inline constexpr DWORD kSelArmy = 0x1000000;
inline constexpr DWORD kSelScoutDir = 0x800000;
inline constexpr DWORD kSelCountryShift = 12;

void clearViewSelMap();
// One cell; a place off the grid is reported and nothing written.
void setViewSelCell(WORD x, WORD y, DWORD value);
// Fills the rectangle; a rectangle reaching off the grid is reported and nothing written.
void setViewSelMap(WORD x, WORD y, WORD width, WORD height, DWORD value);
// The same, but a cell that already holds a value becomes kViewSelSeveral.
void setViewSelMap2(WORD x, WORD y, WORD width, WORD height, DWORD value);
// The cell, or 0 after reporting a place off the grid.
DWORD getViewSelMap(WORD x, WORD y);
