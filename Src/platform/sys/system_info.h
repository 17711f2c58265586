// The program's own path, the clocks and the free space of the disk written to.
#pragma once

#include <filesystem>
#include <string>

#include "platform/win/types.h"

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek; // 0 Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// The executable's real path (cp932). A buffer too small gets as much as fits without splitting a
// character, NUL-terminated; the result is then the buffer size and the error ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HINSTANCE module, char* buffer, DWORD size);

// Milliseconds of the backend's monotonic clock (virtual when headless); wraps after 49.7 days.
DWORD GetTickCount();

void GetLocalTime(SYSTEMTIME* time);

// A line of trace output (cp932) for whoever watches the program: the headless world keeps it for
// its script log; on screen it goes nowhere.
void OutputDebugStringA(const char* text);

// Free space of the file system holding `folder` (cp932; null means the current folder; a file or a
// folder still to be made stands for the nearest existing folder above it), in 4096-byte clusters of
// 8 sectors of 512 bytes. Counts beyond 32 bits are capped.
BOOL GetDiskFreeSpaceA(const char* folder, DWORD* sectorsPerCluster, DWORD* bytesPerSector,
                       DWORD* freeClusters, DWORD* totalClusters);

namespace platform {

// The executable's real path in UTF-8.
std::string executablePath();

// The data folder of an installed program: PREFIX/share/qorv when the program (UTF-8 path) is
// PREFIX/bin/<name> and that folder exists; empty for any other place, such as the build tree,
// where the data folder is bin/../data.
std::filesystem::path installedDataFolder(const std::filesystem::path& program);

// Whether new files can be made in the folder (cp932 name).
bool isFolderWritable(const char* cp932Folder);

// The player's configuration folder for the game, $XDG_CONFIG_HOME/qorv/ (default ~/.config/qorv/),
// made when missing; cp932 with a trailing slash, empty when it cannot be made.
std::string userConfigFolder();
// The same folder named without making it.
std::string userConfigFolderName();

} // namespace platform
