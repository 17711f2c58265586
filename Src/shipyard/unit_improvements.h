// The played unit types (rows 525 to 689, improved or designed during the game), the improvement
// flags and work buffer 3, saved together.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

[[nodiscard]] int loadUnitImproveData(HANDLE file);
[[nodiscard]] int saveUnitImproveData(HANDLE file);
std::uint32_t sizeUnitImproveData();
