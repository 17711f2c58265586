// The formation file of the developer's tools: the fleets, corps and troops of every major power in
// the save file's block forms (fleet blocks, corps blocks, troop tables), one after another with no
// header, so that a set of forces can be kept and put back.
#pragma once

#include "platform/win/types.h"

inline constexpr const char* kForceFileName = "RESTRUCT.DDD";

// 1 when every block was written; a failed write leaves the old file as it was.
[[nodiscard]] int writeForceFile(const char* name);
// 1 when the whole file was read and installed. A file any of whose parts does not read (short,
// damaged, missing) is reported and leaves the running game's forces exactly as they were.
[[nodiscard]] int readForceFile(const char* name);
