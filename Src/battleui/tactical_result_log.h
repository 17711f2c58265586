// The tactical battle log: a u16 top line, a u16 write index and 17,000 bytes of entries.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

int initTacResultLog();
int exitTacResultLog();
int loadTacResultLog(HANDLE file);
int saveTacResultLog(HANDLE file);
std::uint32_t getTacResultLogSize();
