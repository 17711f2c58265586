// Files as the game sees them: handles, the open modes and errors it reacts to, and directory search,
// over POSIX. Names are cp932 bytes, may use backslashes and any letter case; they become UTF-8 only
// at the point where the disk is touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/types.h"

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;

inline constexpr DWORD FILE_SHARE_READ = 0x00000001;
inline constexpr DWORD FILE_SHARE_WRITE = 0x00000002;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000;

inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;

inline constexpr DWORD MAX_PATH = 260;

inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_NO_MORE_FILES = 18;
inline constexpr DWORD ERROR_WRITE_FAULT = 29;
inline constexpr DWORD ERROR_READ_FAULT = 30;
inline constexpr DWORD ERROR_SHARING_VIOLATION = 32;
inline constexpr DWORD ERROR_FILE_EXISTS = 80;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_DISK_FULL = 112;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_NEGATIVE_SEEK = 131;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    char cFileName[MAX_PATH]; // cp932, NUL-terminated
};

// The error of the last failing call on this thread.
DWORD GetLastError();
void SetLastError(DWORD error);

// Sharing, security, attributes and template are accepted and ignored: one process uses the files.
[[nodiscard]] HANDLE CreateFileA(const char* name, DWORD access, DWORD share, void* security, DWORD creation,
                                 DWORD flagsAndAttributes, HANDLE templateFile);
// Reads up to count bytes; fewer only at the end of the file (0 there, still success).
[[nodiscard]] BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* read, void* overlapped);
[[nodiscard]] BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written, void* overlapped);
// Without distanceHigh the distance is a signed 32-bit offset and positions past 4 GB fail.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
// Pushes written data to the disk, so that a file renamed into place afterwards is complete.
[[nodiscard]] BOOL FlushFileBuffers(HANDLE file);
[[nodiscard]] BOOL CloseHandle(HANDLE object);

// Wildcards * and ? are allowed in the last component only; "." and ".." are not reported.
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* found);
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* found);
BOOL FindClose(HANDLE search);

[[nodiscard]] BOOL DeleteFileA(const char* name);
[[nodiscard]] BOOL MoveFileExA(const char* from, const char* to, DWORD flags);

namespace platform {

// The on-disk (UTF-8) path of a cp932 name: backslashes become slashes and every existing component
// is matched without regard to ASCII case; components that do not exist are kept as given.
std::string resolvePath(const char* cp932Name);

// The whole of a regular file at an on-disk path, read in one go; false (out unchanged) when it
// cannot be opened or is no regular file (a named pipe is refused without waiting).
[[nodiscard]] bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& out);
// The same of at most the first `limit` bytes.
[[nodiscard]] bool readFileStart(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out);

// What tells one version of a file from another without reading it: the file it is (its device and
// inode, through links), its size and the last change of its bytes or of its entry, in nanoseconds
// since 1970. Two stamps of one path that are equal say the file was neither replaced nor written
// between them, as far as the file system's clock can tell (two changes within its tick look alike).
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of an on-disk path; exists false when nothing can be found there.
FileStamp fileStamp(const std::string& path);

// Fault injection for tests: the next `times` calls of one kind fail with `error`.
enum class FileCall { Create, Read, Write, Seek, Flush, Close, Move };
void failNextFileCalls(FileCall call, int times, DWORD error);
void clearFileFaults();

// How many file and search handles are open; tests use it to prove nothing leaks.
std::size_t openFileHandleCount();

} // namespace platform
