// What each of the 80 terrain numbers of a battle map allows, by terrain set, from "LAND.KTQ".
#pragma once

#include <cstdint>

#include "platform/win/types.h"

inline constexpr std::uint32_t kLandRecordSize = 160;

// Flag bits of a terrain.
inline constexpr WORD kTerrainShips = 0x0001;
inline constexpr WORD kTerrainSubmarines = 0x0002;
inline constexpr WORD kTerrainAircraft = 0x0004;
inline constexpr WORD kTerrainOthers = 0x0008;
inline constexpr WORD kTerrainLanding = 0x0010;

// Reads the flags of terrain set s. A record the file does not hold is reported and leaves every
// terrain without flags.
void loadLandTable(WORD set);
// 1 when a landing is possible on terrain n.
BYTE checkMGlanding(WORD terrain);
