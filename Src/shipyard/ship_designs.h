// The ship-design records: 64 designs of 3,158 bytes.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

inline constexpr std::uint32_t kShipDesignCount = 64;
// kShipDesignCount × kShipDesignSize gives the whole table's size: 64 × 3,158 = 202,112 bytes.
inline constexpr std::uint32_t kShipDesignSize = 3158;

int allocShipDesigns();
int freeShipDesigns();
int loadShipDesigns(HANDLE file);
int saveShipDesigns(HANDLE file);
std::uint32_t getShipDesignsSize();
