// The registry, as far as the game uses it: one key of its own with the two install paths. Values the
// program sets are kept in memory for the run; nothing is stored on disk.
#pragma once

#include <string>

#include "platform/win/types.h"

inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(std::uintptr_t{0x80000000});
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001});
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t{0x80000002});
inline HKEY const HKEY_USERS = reinterpret_cast<HKEY>(std::uintptr_t{0x80000003});

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD KEY_ALL_ACCESS = 0xF003F;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

inline constexpr LONG ERROR_MORE_DATA = 234;

// Opens a key below root (a predefined root or an opened key), making it when missing.
LONG RegCreateKeyExA(HKEY root, const char* subKey, DWORD reserved, char* keyClass, DWORD options, DWORD sam,
                     void* security, HKEY* result, DWORD* disposition);
// With data null only the type and the size needed are given. A buffer smaller than the value gets
// nothing, ERROR_MORE_DATA and the size needed. REG_SZ sizes count the terminating NUL.
LONG RegQueryValueExA(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueExA(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegCloseKey(HKEY key);

namespace platform {

// The game's own key below HKEY_LOCAL_MACHINE (cp932), which answers "srcpath" and "dstpath".
const char* gameRegistryKey();

// The install paths as the registry gives them (UTF-8, trailing slash): srcpath is QORV_SRCPATH, or
// PREFIX/share/qorv for a program installed as PREFIX/bin/qorv, or else the data folder beside the
// executable's bin folder (the build tree); dstpath is QORV_DSTPATH or $XDG_DATA_HOME/qorv (by
// default $HOME/.local/share/qorv), made when missing, and empty when none of the three is set.
std::string defaultSrcPath();
std::string defaultDstPath();
// The dstpath folder named as defaultDstPath names it, without making it.
std::string dstFolderName();

// Forgets the values set during the run (tests).
void resetRegistry();

} // namespace platform
