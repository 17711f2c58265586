// The strategic war record: two u16 counters and 14,000 bytes of entries.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

int allocStrResultLog();
int freeStrResultLog();
int loadStrResultLog(HANDLE file);
int saveStrResultLog(HANDLE file);
void resetStrResultLog();
std::uint32_t sizeStrResultLog();
