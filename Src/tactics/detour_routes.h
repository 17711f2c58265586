// The detour route table of the tactical movement: 50 route entries of 14 bytes and the index of
// the next slot to fill, and the path search that fills it when a troop's straight line is blocked.
#pragma once

#include <cstdint>
#include <span>

#include "platform/win/types.h"

inline constexpr std::uint32_t kRouteEntryCount = 50;
inline constexpr std::uint32_t kRouteEntrySize = 14;
inline constexpr std::uint32_t kRouteTableSize = kRouteEntryCount * kRouteEntrySize + 1;
// A route holds at most this many steps after its current cell.
inline constexpr BYTE kRouteSteps = 8;
inline constexpr BYTE kRouteEnd = 255;

// The 700 bytes of the entries as they stand, then the next-slot byte; 1 when written, 0 when a
// write failed.
[[nodiscard]] int saveRouteTable(HANDLE file);
// Reads the same block; the table is replaced only when the whole block read and every entry is
// sound (step index <= 8, cells <= 63, direction codes 0/2/4/6 or the end mark, next slot < 50).
// 0 otherwise, with the table as it was.
[[nodiscard]] int loadRouteTable(HANDLE file);
// 701.
std::uint32_t getRouteTableSize();

// Searches the battle map breadth-first from the cell the troop is bound for (its target point of
// slot 0, or the position of the unit it follows) back to its own cell, through the cells its unit
// kind may enter, and writes the first cell of the shortest 4-connected path and up to seven
// further steps into the next slot of the ring (the 51st search overwrites the first); sets the
// troop's route flag and returns 1. Among paths of equal length each cell keeps the neighbour that
// reached it first, neighbours being tried up, right, down, left.
// 0 with no entry written and nothing changed when there is no path to follow: the troop stands in
// the target's cell or in one it cannot enter, the target is walled in, or the troop is bound for
// nothing on the map.
int searchTDroute(WORD country, WORD troop);

// The first entry of (country, troop): the centre of its current cell in map units (cell x 8 + 4),
// {x, y} into out. 0 when the troop has none.
int getRouteEntry(WORD country, WORD troop, WORD* out);
// Moves the troop's entry one step along its next direction code: 0 after the step; -1 when the
// route is used up (step index 8, end mark, or a step that would leave the map); 1 when the troop
// has no entry.
int stepRouteEntry(WORD country, WORD troop);
// Zeroes every entry of (country, troop) and resets its route flag.
void clearRouteEntry(WORD country, WORD troop);

// Empties every entry and restarts the ring (a new game).
void clearRouteTable();
// The table's bytes, for the path search and for tests.
std::span<BYTE> viewRouteTable();
