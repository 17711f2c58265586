// The program's string table 1300 to 1417: the window title, the data-file names and the names of the
// ini sections, keys and words.
#pragma once

#include "platform/win/types.h"

inline constexpr UINT kStringTableFirst = 1300;
inline constexpr UINT kStringTableLast = 1417;
// The name of the ini section that keeps the windows' places.
inline constexpr UINT kWindowSectionId = 1332;

// The entry (cp932, at most 254 bytes) in one buffer shared by every call: the next call overwrites
// it, so a caller that needs two entries at once copies the first. An id without an entry gives "".
const char* loadResString(UINT id);
