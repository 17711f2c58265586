// Fleet table: 16 fleets of 57 bytes for each of the major powers 0 to 4.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

// Five packed blocks of 912 bytes.
int allocFleetData();
int freeFleetData();
int loadFleetData(HANDLE file);
int saveFleetData(HANDLE file);
std::uint32_t sizeFleetData();
void snapshotFleetData(WORD country, int mode, int restore);
void allclrFleetData(WORD country);

// Status bit 0x01: 1 when the fleet exists.
BYTE checkFDexistence(WORD country, WORD fleet);
// Commander number + 1 of the fleet's admiral; 0 for none.
BYTE getFDnoAdmiral(WORD country, WORD fleet);
// Map point {u16 x, u16 y} of the fleet (the base in both halves while in port).
void getFDposition(WORD country, WORD fleet, DWORD* point);
// The fleet's 16-byte cp932 name (not terminated when full); null when there is none.
BYTE* pgetFDsName(WORD country, WORD fleet);
