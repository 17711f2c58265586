// What stands at a point of the tactical map: the candidates within a small square round it
// (visible troops that have entered and are not carried, and the building of the battle's base on
// the cell), for the unit panel and for a click's list (battleui/map_point_units.h).
#pragma once

#include <vector>

#include "platform/win/types.h"

// One candidate: country 0-9, or 10 for a building of the battle's base.
struct TacPointEntry {
    BYTE country;
    WORD index;    // troop number or building index
    BYTE ownGroup; // 1 for an own aircraft unit or division
    BYTE ownMark;
    BYTE selected; // 1 while its row is marked
};

inline constexpr WORD kTacPointListCapacity = 5798;
inline constexpr WORD kTacPointCodes = 6;

// The candidates collected last; the click's list marks its rows in them.
extern std::vector<TacPointEntry> gTacPointList;

// The candidates around the map point {x, y} (map units) into the list; the count. twoOwnAir (may
// be null) becomes 1 when two own aircraft units are among them.
int collectTacUnitsNear(const WORD* point, DWORD* twoOwnAir);
// The candidate list's entry n (after collectTacUnitsNear); n past the count gives an empty entry.
TacPointEntry getTacPointEntry(int n);
// The map position (map units) under a point of the main window's client area in the tactical view:
// the origin cell × 8 plus the offset from the view's top-left over 4 (scale 0) or 2 (scale 1),
// rounded toward zero; it may lie off the map.
void tacClientToMap(int x, int y, int* mx, int* my);
// The candidates at a point of the main window's client area: the first six as codes (a building
// 0x80000000 | index + 1, a troop 0x40000000 | country << 12 | troop + 1) and the full count.
int listTacUnitsAtScreenPoint(int x, int y, DWORD* codes);
