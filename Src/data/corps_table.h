// Corps table: 96 squadrons and air groups of 68 bytes for each major power 0 to 4.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

// Five packed blocks of 6,528 bytes.
int allocCorpsData();
int freeCorpsData();
int loadCorpsData(HANDLE file);
int saveCorpsData(HANDLE file);
std::uint32_t sizeCorpsData();
void snapCorpsData(WORD country, int mode, int restore);
void allclrCorpsData(WORD country);

BYTE checkCpDexistence(WORD country, WORD corps);
// Map point {u16 x, u16 y} of the squadron (the base in both halves while in port).
void getCpDposition(WORD country, WORD corps, DWORD* point);
// The fleet the squadron belongs to, 96 for none.
BYTE getCpDnoFleet(WORD country, WORD corps);
// Writes the squadron's display name ("第３戦隊" and the like, full-width digits), terminated.
void getCpDsName(WORD country, WORD corps, char* out);
