// Private profile (ini) files. Section and key names match without regard to ASCII case; values and
// everything else in the file keep their cp932 bytes and their order. The file is read anew on every
// call and only written when a write changes it, through a new file renamed over the old one.
// A file of up to 64 KiB and 1024 lines, far more than settings need, is read whole. A longer one is
// damaged: only the lines of ini form (comments, sections, keys) in its first 32 KiB and 512 lines
// are read, the rest is ignored (said once per file, on standard error and as a debug string), and
// the next write, changed or not, leaves only those lines and its own in the file. A write that
// would take a file past the bounds cuts it so first, so that what it wrote reads back.
#pragma once

#include "platform/win/types.h"

// Copies the value (surrounding blanks and one pair of quotes removed) or the default into buffer,
// cut to size - 1 bytes without splitting a character; returns the bytes copied. With a null key it
// lists the section's keys, with a null section the section names, each NUL-terminated, the list
// ending with an extra NUL.
DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* buffer,
                               DWORD size, const char* fileName);

// The value read as a decimal integer (leading sign allowed, digits up to the first other character,
// 0 when there are none); the default when the key is missing.
UINT GetPrivateProfileIntA(const char* section, const char* key, INT defaultValue, const char* fileName);

// Sets key = value in section, adding the section or the key at its end when missing. A null value
// removes the key, a null key the whole section. A line break in the value ends it there; a value
// too long for the bounds even so is refused (FALSE, the file as it was).
[[nodiscard]] BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                              const char* fileName);

namespace platform {

// Forgets the files read and those said to be cut, and the settings held in memory (tests).
void resetProfiles();

// From now on the profile calls given this file name read and write lines held in memory, never a
// file: the settings of a run that has no place to keep them, which it forgets when it ends. One
// name at a time; a new call starts an empty one.
void holdProfileInMemory(const char* fileName);

} // namespace platform
