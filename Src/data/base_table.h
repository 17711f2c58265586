// Base table: up to 225 bases of 153 bytes, a 41-byte head and eight 14-byte buildings each.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

inline constexpr std::uint32_t kBaseRecordSize = 153;

// Raw blocks of the scenario's base count x 153 bytes; no snapshot and no reset.
int allocBaseData();
int freeBaseData();
int loadBaseData(HANDLE file);
int saveBaseData(HANDLE file);
std::uint32_t sizeBaseData();

// 1 when the base's status is not 0.
BYTE checkBDexistence(WORD base);
// Owner 0-9, 10 for none.
BYTE getBDnoCountry(WORD base);
// Entry of the tactical map file for battles at the base.
BYTE getBDnoMap(WORD base);
