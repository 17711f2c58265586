// The tactical computer player's memory: one weight of known enemy strength for each of the 64
// sectors of the battle map, kept between turns and battles and saved with the game.
#pragma once

#include <cstdint>
#include <span>

#include "platform/win/types.h"

inline constexpr std::uint32_t kTacSectorCount = 64;

// The 64 weights twice, one copy after the other (128 bytes); 1 when written, 0 when a write failed.
[[nodiscard]] int saveTacAIMemory(HANDLE file);
// Reads both copies; the second is the one kept. The map changes only when both read whole.
[[nodiscard]] int loadTacAIMemory(HANDLE file);
// The room the free-space check reserves: 192.
std::uint32_t sizeTacAIMemory();

void clearTacAIMemory();
// The weights, for the computer player and for tests.
std::span<BYTE> viewTacSectorMap();

// Sector operations. The 512 x 512-unit map is cut into 8 x 8 sectors of 64 units; the sector of
// {x, y} is x / 64 + 8 * (y / 64).
inline constexpr BYTE kNoSector = 255;
WORD sectorOfTacPoint(const WORD* point);
// Adds value / 10 (at least 1) to the weight of the point's sector, at most 255. A point past the
// map is reported and adds nothing.
void addSectorThreat(const WORD* point, WORD value);
// A random point inside the sector (both axes within its 64 units); a sector past 63 is reported
// and leaves out as it was.
void randomPointInSector(WORD sector, WORD* out);
// The eight neighbours in heading order (up, up-right, right, ... up-left); kNoSector off the map.
void getNeighbourSectors(WORD sector, BYTE* out);
// Moves each coordinate into 4..508: 1 when the point moved, else 0.
int clampTacPosition(WORD* point);
