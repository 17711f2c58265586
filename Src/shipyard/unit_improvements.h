// The played unit types (rows 525 to 689, improved or designed during the game), the improvement
// flags and work buffer 3, saved together.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

int loadUnitImproveData(HANDLE file);
int saveUnitImproveData(HANDLE file);
std::uint32_t sizeUnitImproveData();
