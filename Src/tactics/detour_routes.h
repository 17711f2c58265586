// The detour route table of the tactical movement: 700 bytes and the index of its next free slot.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

int loadRouteTable(HANDLE file);
int saveRouteTable(HANDLE file);
std::uint32_t sizeRouteTable();
