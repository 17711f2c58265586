/*
 * Provides Win32-style system queries on a POSIX system: the executable's path from
 * /proc/self/exe, the backend's tick clock and debug output, the local time from gettimeofday, and
 * disk space from statvfs reported in fixed 4096-byte clusters. Paths go out to callers converted
 * with utf8ToCp932. Paths coming in from callers go through resolvePath. The per-user
 * configuration folder is taken from XDG_CONFIG_HOME when that is an absolute path, and otherwise
 * from the home folder.
 */
#include "platform/sys/system_info.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <pwd.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>

#include "platform/backend/backend.h"
#include "platform/sys/cp932.h"
#include "platform/sys/file_api.h"

namespace {

// The cluster geometry reported to callers is fixed whatever the real file system uses: 512 × 8 =
// 4096 bytes per cluster.
constexpr DWORD kBytesPerSector = 512;
constexpr DWORD kSectorsPerCluster = 8;
constexpr std::uint64_t kClusterBytes = std::uint64_t{kBytesPerSector} * kSectorsPerCluster;

// Clamps a cluster count to the DWORD maximum so a very large disk saturates instead of wrapping;
// 2^33 clusters comes out as 4294967295.
DWORD capped(std::uint64_t clusters) {
    return static_cast<DWORD>(std::min<std::uint64_t>(clusters, 0xFFFFFFFFu));
}

// Tries HOME if set and non-empty, then the password entry of the real user id, and /tmp as the
// last resort.
std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

std::filesystem::path configFolderPath() {
    std::filesystem::path base;
    // Only an absolute XDG_CONFIG_HOME is accepted; a relative value such as "cfg" falls back to
    // ~/.config.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && xdg[0] == '/')
        base = xdg;
    else
        base = std::filesystem::path(homeFolder()) / ".config";
    return base / "qorv";
}

} // namespace

namespace platform {

std::string executablePath() {
    std::error_code ec;
    // The link target is the resolved path of the running program; any error yields an empty
    // string.
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return path.string();
}

std::filesystem::path installedDataFolder(const std::filesystem::path& program) {
    const std::filesystem::path bin = program.parent_path();
    // Only a program sitting directly in a folder named "bin" counts, so /usr/local/bin/qorv gives
    // /usr/local/share/qorv when that folder exists.
    if (bin.filename() != "bin") return {};
    std::filesystem::path data = bin.parent_path() / "share" / "qorv";
    std::error_code ec;
    return std::filesystem::is_directory(data, ec) ? data : std::filesystem::path{};
}

bool isFolderWritable(const char* cp932Folder) {
    std::string folder = resolvePath(cp932Folder);
    // An empty resolved name tests the current folder. Both write and search permission on the
    // folder are required, since creating an entry in it needs both.
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

std::string userConfigFolderName() {
    return utf8ToCp932(configFolderPath().string() + "/");
}

// Errors from create_directories are ignored here; the is_directory check that follows decides the
// result.
std::string userConfigFolder() {
    const std::filesystem::path folder = configFolderPath();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) return {};
    return utf8ToCp932(folder.string() + "/");
}

} // namespace platform

DWORD GetModuleFileNameA(HINSTANCE /*module*/, char* buffer, DWORD size) {
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::string path = utf8ToCp932(platform::executablePath());
    // size must exceed the length for the NUL to fit too; on success the returned count excludes
    // the NUL.
    if (path.size() < size) {
        std::memcpy(buffer, path.c_str(), path.size() + 1);
        SetLastError(ERROR_SUCCESS);
        return static_cast<DWORD>(path.size());
    }
    // Keeps at most size - 1 bytes so the terminator still fits, with the cut length worked out by
    // cp932CutLength.
    std::size_t n = cp932CutLength(path, size - 1);
    std::memcpy(buffer, path.data(), n);
    buffer[n] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}

DWORD GetTickCount() {
    // The backend's clock: real time on screen, virtual time in the headless world.
    return static_cast<DWORD>(platform::currentBackend().ticks() & 0xFFFFFFFFu);
}

void OutputDebugStringA(const char* text) {
    if (text) platform::currentBackend().debugOutput(text);
}

void GetLocalTime(SYSTEMTIME* time) {
    if (!time) return;
    timeval now{};
    ::gettimeofday(&now, nullptr);
    std::tm local{};
    ::localtime_r(&now.tv_sec, &local);
    time->wYear = static_cast<WORD>(local.tm_year + 1900);
    time->wMonth = static_cast<WORD>(local.tm_mon + 1);
    time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    time->wDay = static_cast<WORD>(local.tm_mday);
    time->wHour = static_cast<WORD>(local.tm_hour);
    time->wMinute = static_cast<WORD>(local.tm_min);
    // tm_sec can be 60 during a leap second; it is held at 59 to keep the field within 0–59.
    time->wSecond = static_cast<WORD>(std::min(local.tm_sec, 59));
    // The milliseconds come from the same gettimeofday reading as the seconds, so the two fields
    // agree.
    time->wMilliseconds = static_cast<WORD>(now.tv_usec / 1000);
}

BOOL GetDiskFreeSpaceA(const char* folder, DWORD* sectorsPerCluster, DWORD* bytesPerSector,
                       DWORD* freeClusters, DWORD* totalClusters) {
    // A null or empty name means the current folder.
    std::filesystem::path path = folder && *folder ? platform::resolvePath(folder) : std::string(".");
    std::error_code ec;
    // Walk up to something that exists: the save folder may not have been made yet.
    while (!std::filesystem::exists(path, ec) && path.has_relative_path() && path != path.parent_path())
        path = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    struct statvfs st {};
    if (::statvfs(path.c_str(), &st) != 0) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    // statvfs counts blocks in f_frsize units, falling back to f_bsize when that is 0. For
    // example, f_bavail 1000000 with a 4096-byte unit gives 1000000 × 4096 / 4096 = 1000000
    // clusters.
    std::uint64_t unit = st.f_frsize ? st.f_frsize : st.f_bsize;
    if (sectorsPerCluster) *sectorsPerCluster = kSectorsPerCluster;
    if (bytesPerSector) *bytesPerSector = kBytesPerSector;
    // f_bavail counts only the blocks available to unprivileged users, not every free block.
    if (freeClusters) *freeClusters = capped(static_cast<std::uint64_t>(st.f_bavail) * unit / kClusterBytes);
    if (totalClusters)
        *totalClusters = capped(static_cast<std::uint64_t>(st.f_blocks) * unit / kClusterBytes);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
