// The tactical computer player's memory: the 64-byte sector map it keeps between battles, twice.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

int loadTacAIMemory(HANDLE file);
int saveTacAIMemory(HANDLE file);
std::uint32_t sizeTacAIMemory();
