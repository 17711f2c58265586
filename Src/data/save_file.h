// The save file: the 66-byte header and every module's blocks in the fixed order.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

// Block layout version of the file being read: 1-5 from the header's magic, 0 without a header.
// The loaders of the country group and the troop tables test it.
extern BYTE gSaveVersion;

// 1 when every block was written / read, else 0.
int saveAllData(const char* fileName);
int loadAllData(const char* fileName);
