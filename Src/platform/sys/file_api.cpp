/*
 * Gives the game Windows-style file calls on top of POSIX. Each name goes through slashed, then
 * cp932ToUtf8, then resolveUtf8, which matches existing components without regard to ASCII case,
 * before the disk is touched. Open files and searches live in one process-wide table keyed by
 * handle values that are never reused. Each call records its outcome in a per-thread last error.
 * Most calls first consult a table of injected faults, so tests can make them fail. A search
 * collects all its matches in FindFirstFileA, and FindNextFileA hands them out one at a time.
 */
#include "platform/sys/file_api.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>
#include <vector>

#include "platform/sys/cp932.h"

namespace {

// These are error codes this file returns that the header does not declare.
constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;
constexpr DWORD ERROR_GEN_FAILURE = 31;

// The error is kept per thread, so a failure on one thread does not overwrite the error another
// thread is about to read.
thread_local DWORD tLastError = ERROR_SUCCESS;

// canRead is also true for an open with neither read nor write access, which opens the file
// read-only.
struct OpenFile {
    int fd;
    bool canRead;
    bool canWrite;
};

// rest holds every match after the first, which FindFirstFileA already returned; next is the index
// of the next one to hand out.
struct Search {
    std::vector<WIN32_FIND_DATAA> rest;
    std::size_t next = 0;
};

using HandleObject = std::variant<OpenFile, Search>;

// Handle values are never reused, so a stale copy held by the game can never reach a newer file.
struct HandleTable {
    std::map<std::uintptr_t, HandleObject> objects;
    // Values start at 0x100 and step by 4 (0x100, 0x104, 0x108, and so on), so they are never zero
    // and never repeat, because nextValue only grows.
    std::uintptr_t nextValue = 0x100;

    HANDLE add(HandleObject object) {
        std::uintptr_t value = nextValue;
        nextValue += 4;
        objects.emplace(value, std::move(object));
        return reinterpret_cast<HANDLE>(value);
    }
    // Returns null both for an unknown value and for a handle of the other kind, so passing a
    // search handle to ReadFile reports an invalid handle.
    template <class T> T* find(HANDLE h) {
        auto it = objects.find(reinterpret_cast<std::uintptr_t>(h));
        if (it == objects.end()) return nullptr;
        return std::get_if<T>(&it->second);
    }
    void remove(HANDLE h) { objects.erase(reinterpret_cast<std::uintptr_t>(h)); }
};

HandleTable& handles() {
    static HandleTable table;
    return table;
}

struct Fault {
    int times = 0;
    DWORD error = ERROR_SUCCESS;
};

// There is one slot per FileCall enumerator, indexed by its value.
std::array<Fault, 7>& faults() {
    static std::array<Fault, 7> table{};
    return table;
}

// True (with the error set) when a test asked this call to fail.
bool injectedFault(platform::FileCall call) {
    Fault& f = faults()[static_cast<std::size_t>(call)];
    // With times set to 2, the next two calls fail and the third goes through.
    if (f.times <= 0) return false;
    --f.times;
    tLastError = f.error;
    return true;
}

// ioFault lets the caller choose between a read fault and a write fault for EIO; any errno not
// listed becomes ERROR_GEN_FAILURE.
DWORD errorFromErrno(int err, DWORD ioFault) {
    switch (err) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case EIO:
        return ioFault;
    default:
        return ERROR_GEN_FAILURE;
    }
}

BOOL fail(DWORD error) {
    tLastError = error;
    return FALSE;
}

// Backslashes become slashes, but a 0x5C that is the second byte of a double-byte character stays.
std::string slashed(std::string_view cp932) {
    std::string out;
    out.reserve(cp932.size());
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(cp932[i]);
        if (isCp932LeadByte(c) && i + 1 < cp932.size()) {
            out += cp932[i];
            out += cp932[++i];
        } else {
            out += c == '\\' ? '/' : cp932[i];
        }
    }
    return out;
}

// Only ASCII letters are folded; bytes above 0x7F must match exactly.
bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// lstat is used so that a dangling symbolic link still counts as existing.
bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The dot entries are skipped, an unreadable folder gives an empty list, and sorting makes case
// matches and search results come in byte order.
std::vector<std::string> listFolder(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    while (dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        names.emplace_back(e->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::string joinOnDisk(const std::string& folder, const std::string& name) {
    // An empty folder stands for the current directory, so the name is used alone.
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// Builds the path one component at a time. An exact name on disk is used first; otherwise the
// first entry in sorted order that equals the component without regard to case is used. For
// "data/Save.DAT", with "Data/save.dat" on disk, the result is "Data/save.dat". Empty components
// are dropped, so "a//b" becomes "a/b".
std::string resolveUtf8(const std::string& utf8) {
    if (utf8.empty()) return utf8;
    // An absolute path starts from "/" so that joinOnDisk yields "/x".
    std::string current = utf8.front() == '/' ? "/" : "";
    bool resolving = true;
    std::size_t pos = 0;
    while (pos <= utf8.size()) {
        std::size_t end = utf8.find('/', pos);
        if (end == std::string::npos) end = utf8.size();
        std::string part = utf8.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty()) continue;
        std::string exact = joinOnDisk(current, part);
        // "." and ".." are kept as written, and after a missing component every later one is
        // appended as given, without listing folders.
        if (!resolving || part == "." || part == ".." || pathExists(exact)) {
            current = exact;
            continue;
        }
        std::optional<std::string> match;
        for (const std::string& entry : listFolder(current)) {
            if (equalsNoCase(entry, part)) {
                match = entry;
                break;
            }
        }
        if (match) {
            current = joinOnDisk(current, *match);
        } else {
            current = exact;
            resolving = false; // nothing below a missing component can exist
        }
    }
    // A trailing slash in the input is kept; the size test stops "/" from becoming "//".
    if (utf8.size() > 1 && utf8.back() == '/' && current.back() != '/') current += '/';
    return current;
}

// One character of a cp932 name for matching: ASCII letters folded to upper case.
std::vector<std::string> cp932Chars(std::string_view text) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t width = isCp932LeadByte(c) && i + 1 < text.size() ? 2 : 1;
        std::string ch(text.substr(i, width));
        if (width == 1 && c >= 'a' && c <= 'z') ch[0] = static_cast<char>(c - 32);
        chars.push_back(std::move(ch));
        i += width;
    }
    return chars;
}

// Greedy matching that goes back to the last "*" on a mismatch. For "S?.*" against "s1.dat": S
// equals the folded s, "?" takes 1, "." matches, "*" then takes "DAT", and the trailing pattern is
// used up, so the result is true.
bool wildcardMatch(std::string_view pattern, std::string_view name) {
    // With this rewrite, a name without a dot such as "README" also matches.
    if (pattern == "*.*") pattern = "*"; // also names without an extension, as the game expects
    std::vector<std::string> p = cp932Chars(pattern);
    std::vector<std::string> n = cp932Chars(name);
    std::size_t pi = 0, ni = 0;
    std::optional<std::size_t> starP;
    std::size_t starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == "*") {
            starP = pi++;
            starN = ni;
        } else if (pi < p.size() && (p[pi] == "?" || p[pi] == n[ni])) {
            ++pi;
            ++ni;
        } else if (starP) {
            pi = *starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest of the name.
    while (pi < p.size() && p[pi] == "*")
        ++pi;
    return pi == p.size();
}

bool hasWildcard(std::string_view s) {
    return s.find_first_of("*?") != std::string_view::npos;
}

// Returns nothing when stat fails (it follows links, so a dangling link is dropped) or when the
// name with its NUL terminator does not fit cFileName. At most 259 bytes fit.
std::optional<WIN32_FIND_DATAA> describe(const std::string& onDisk, const std::string& cp932Name) {
    struct stat st {};
    if (::stat(onDisk.c_str(), &st) != 0) return std::nullopt;
    if (cp932Name.size() >= MAX_PATH) return std::nullopt;
    WIN32_FIND_DATAA data{};
    if (S_ISDIR(st.st_mode)) data.dwFileAttributes |= FILE_ATTRIBUTE_DIRECTORY;
    if ((st.st_mode & S_IWUSR) == 0) data.dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
    // FILE_ATTRIBUTE_NORMAL is set only when neither the directory bit nor the read-only bit is
    // set.
    if (data.dwFileAttributes == 0) data.dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
    auto size = static_cast<std::uint64_t>(st.st_size);
    // A size of 5 GiB, 0x140000000, gives a high part of 1 and a low part of 0x40000000.
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    std::memcpy(data.cFileName, cp932Name.c_str(), cp932Name.size() + 1);
    return data;
}

// Trailing slashes are removed first, so "a/b/" gives "b", and "/" stays "/".
std::string baseName(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    std::size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

// "x" gives ".", "/x" gives "/", and "a/b" gives "a".
std::string parentOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A missing file is "file not found" only when its folder exists; otherwise the path is wrong.
DWORD notFoundError(const std::string& onDisk) {
    struct stat st {};
    std::string parent = parentOf(onDisk);
    if (::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return ERROR_FILE_NOT_FOUND;
    return ERROR_PATH_NOT_FOUND;
}

} // namespace

DWORD GetLastError() {
    return tLastError;
}
void SetLastError(DWORD error) {
    tLastError = error;
}

namespace platform {

// Slashes are replaced while the bytes are still cp932, so a 0x5C trail byte is recognised as part
// of its character. A null name gives an empty path.
std::string resolvePath(const char* cp932Name) {
    if (!cp932Name) return {};
    return resolveUtf8(cp932ToUtf8(slashed(cp932Name)));
}

FileStamp fileStamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    // Combines seconds and nanoseconds: 2 s plus 5 ns gives 2000000005.
    const auto ns = [](const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
    return {true,
            static_cast<std::uint64_t>(st.st_dev),
            static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size),
            ns(st.st_mtim),
            ns(st.st_ctim)};
}

bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& out) {
    // A limit of SIZE_MAX means the size from fstat is never cut.
    return readFileStart(path, SIZE_MAX, out);
}

bool readFileStart(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out) {
    // O_NONBLOCK keeps the open of a named pipe from waiting for a writer; the non-regular file is
    // then refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // The buffer is sized from fstat at open, so bytes added while reading are not read. A
    // zero-size file gives an empty vector and true.
    std::vector<std::uint8_t> bytes(regular ? std::min(static_cast<std::size_t>(st.st_size), limit) : 0);
    std::size_t got = 0;
    bool ok = regular;
    while (ok && got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break; // a file cut short while read keeps what it had
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // On failure out is left untouched.
    if (!ok) return false;
    bytes.resize(got);
    out = std::move(bytes);
    return true;
}

void failNextFileCalls(FileCall call, int times, DWORD error) {
    // This overwrites any earlier setting for the same call; a times value of zero or less turns
    // the fault off.
    faults()[static_cast<std::size_t>(call)] = Fault{times, error};
}

void clearFileFaults() {
    faults().fill(Fault{});
}

std::size_t openFileHandleCount() {
    // This counts both file handles and search handles.
    return handles().objects.size();
}

} // namespace platform

HANDLE CreateFileA(const char* name, DWORD access, DWORD /*share*/, void* /*security*/, DWORD creation,
                   DWORD /*flagsAndAttributes*/, HANDLE /*templateFile*/) {
    if (!name || !*name) {
        // A null name is an invalid parameter; an empty name is a path that cannot be found.
        tLastError = name ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER;
        return INVALID_HANDLE_VALUE;
    }
    // The fault is checked after the name, so a bad name still reports its own error.
    if (injectedFault(platform::FileCall::Create)) return INVALID_HANDLE_VALUE;

    const bool wantRead = (access & GENERIC_READ) != 0;
    const bool wantWrite = (access & GENERIC_WRITE) != 0;
    int flags = O_CLOEXEC;
    bool truncates = false;
    switch (creation) {
    case CREATE_NEW:
        flags |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        flags |= O_CREAT | O_TRUNC;
        truncates = true;
        break;
    case OPEN_EXISTING:
        break;
    case OPEN_ALWAYS:
        flags |= O_CREAT;
        break;
    case TRUNCATE_EXISTING:
        if (!wantWrite) {
            tLastError = ERROR_INVALID_PARAMETER;
            return INVALID_HANDLE_VALUE;
        }
        flags |= O_TRUNC;
        truncates = true;
        break;
    default:
        tLastError = ERROR_INVALID_PARAMETER;
        return INVALID_HANDLE_VALUE;
    }
    // GENERIC_WRITE alone gives O_WRONLY, and read with write gives O_RDWR. CREATE_ALWAYS with no
    // access at all also gives O_RDWR, because O_TRUNC needs write access.
    if (wantWrite || truncates)
        flags |= wantRead || !wantWrite ? O_RDWR : O_WRONLY;
    else
        flags |= O_RDONLY;

    std::string path = platform::resolvePath(name);
    // Existence is checked before the open, because O_CREAT would hide it afterwards, and
    // ERROR_ALREADY_EXISTS depends on it.
    const bool existed = pathExists(path);
    // Opened without waiting: a named pipe or a device in a file's place would block the open until
    // someone came to its other end. Only regular files are the game's files.
    int fd = ::open(path.c_str(), flags | O_NONBLOCK, 0666);
    if (fd < 0) {
        int err = errno;
        // ENXIO comes from a non-blocking write open of a named pipe that has no reader.
        tLastError = err == ENOENT  ? notFoundError(path)
                     : err == ENXIO ? ERROR_ACCESS_DENIED
                                    : errorFromErrno(err, ERROR_GEN_FAILURE);
        return INVALID_HANDLE_VALUE;
    }
    struct stat st {};
    // Anything but a regular file is refused. Clearing O_NONBLOCK makes later reads and writes
    // wait as normal.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        tLastError = ERROR_ACCESS_DENIED;
        return INVALID_HANDLE_VALUE;
    }
    // A successful call can still leave ERROR_ALREADY_EXISTS set, for CREATE_ALWAYS or OPEN_ALWAYS
    // on a file that existed.
    tLastError = existed && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                   : ERROR_SUCCESS;
    return handles().add(OpenFile{fd, wantRead || !wantWrite, wantWrite});
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* read, void* /*overlapped*/) {
    // The count is zeroed first, so every early failure reports 0 bytes.
    if (read) *read = 0;
    OpenFile* f = handles().find<OpenFile>(file);
    if (!f) return fail(ERROR_INVALID_HANDLE);
    if (!f->canRead) return fail(ERROR_ACCESS_DENIED);
    if (count > 0 && !buffer) return fail(ERROR_INVALID_PARAMETER);
    if (injectedFault(platform::FileCall::Read)) return FALSE;
    auto* out = static_cast<unsigned char*>(buffer);
    DWORD done = 0;
    // The loop keeps reading until count bytes arrive or the file ends. A read error still reports
    // the bytes gotten before it.
    while (done < count) {
        ssize_t n = ::read(f->fd, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (read) *read = done;
            return fail(errorFromErrno(errno, ERROR_READ_FAULT));
        }
        if (n == 0) break;
        done += static_cast<DWORD>(n);
    }
    if (read) *read = done;
    tLastError = ERROR_SUCCESS;
    return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written, void* /*overlapped*/) {
    if (written) *written = 0;
    OpenFile* f = handles().find<OpenFile>(file);
    if (!f) return fail(ERROR_INVALID_HANDLE);
    if (!f->canWrite) return fail(ERROR_ACCESS_DENIED);
    if (count > 0 && !buffer) return fail(ERROR_INVALID_PARAMETER);
    if (injectedFault(platform::FileCall::Write)) return FALSE;
    const auto* in = static_cast<const unsigned char*>(buffer);
    DWORD done = 0;
    while (done < count) {
        ssize_t n = ::write(f->fd, in + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (written) *written = done;
            return fail(errorFromErrno(errno, ERROR_WRITE_FAULT));
        }
        // A write that accepts no bytes is reported as a full disk, with the partial count kept.
        if (n == 0) {
            if (written) *written = done;
            return fail(ERROR_DISK_FULL);
        }
        done += static_cast<DWORD>(n);
    }
    if (written) *written = done;
    tLastError = ERROR_SUCCESS;
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
    OpenFile* f = handles().find<OpenFile>(file);
    if (!f) {
        tLastError = ERROR_INVALID_HANDLE;
        return INVALID_SET_FILE_POINTER;
    }
    if (injectedFault(platform::FileCall::Seek)) return INVALID_SET_FILE_POINTER;
    // Without distanceHigh, distance is a signed 32-bit value. With it, both halves form one
    // 64-bit offset: a high part of 1 with a low part of 0 gives 4 GiB, and -1 with -1 gives -1.
    std::int64_t offset = distance;
    if (distanceHigh)
        offset = static_cast<std::int64_t>(
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(*distanceHigh)) << 32) |
            static_cast<std::uint32_t>(distance));
    std::int64_t base = 0;
    if (method == FILE_CURRENT) {
        base = ::lseek(f->fd, 0, SEEK_CUR);
    } else if (method == FILE_END) {
        struct stat st {};
        base = ::fstat(f->fd, &st) == 0 ? st.st_size : -1;
    } else if (method != FILE_BEGIN) {
        tLastError = ERROR_INVALID_PARAMETER;
        return INVALID_SET_FILE_POINTER;
    }
    // base is negative only when lseek or fstat failed.
    if (base < 0) {
        tLastError = errorFromErrno(errno, ERROR_GEN_FAILURE);
        return INVALID_SET_FILE_POINTER;
    }
    // Overflow past the largest offset and a target before the start of the file both fail as a
    // negative seek.
    if ((offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset) || base + offset < 0) {
        tLastError = ERROR_NEGATIVE_SEEK;
        return INVALID_SET_FILE_POINTER;
    }
    std::int64_t target = base + offset;
    // Without a high part, 0xFFFFFFFF or more cannot be returned apart from the error value, so it
    // is refused.
    if (!distanceHigh && target >= static_cast<std::int64_t>(INVALID_SET_FILE_POINTER)) {
        tLastError = ERROR_INVALID_PARAMETER;
        return INVALID_SET_FILE_POINTER;
    }
    if (::lseek(f->fd, static_cast<off_t>(target), SEEK_SET) < 0) {
        tLastError = errorFromErrno(errno, ERROR_GEN_FAILURE);
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(target) >> 32);
    tLastError = ERROR_SUCCESS;
    // Only the low 32 bits are returned; with distanceHigh a low part of 0xFFFFFFFF is told apart
    // from failure by GetLastError returning ERROR_SUCCESS.
    return static_cast<DWORD>(static_cast<std::uint64_t>(target) & 0xFFFFFFFFu);
}

DWORD GetFileSize(HANDLE file, DWORD* sizeHigh) {
    OpenFile* f = handles().find<OpenFile>(file);
    struct stat st {};
    if (!f || ::fstat(f->fd, &st) != 0) {
        tLastError = f ? errorFromErrno(errno, ERROR_GEN_FAILURE) : ERROR_INVALID_HANDLE;
        return INVALID_FILE_SIZE;
    }
    auto size = static_cast<std::uint64_t>(st.st_size);
    // The low 32 bits are returned and the high bits go to sizeHigh, so a file larger than 4 GiB
    // is truncated when sizeHigh is null.
    if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
    tLastError = ERROR_SUCCESS;
    return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

BOOL FlushFileBuffers(HANDLE file) {
    OpenFile* f = handles().find<OpenFile>(file);
    if (!f) return fail(ERROR_INVALID_HANDLE);
    if (injectedFault(platform::FileCall::Flush)) return FALSE;
    // EINVAL and EROFS mean the file cannot be synced, and they count as flushed.
    if (::fsync(f->fd) != 0 && errno != EINVAL && errno != EROFS)
        return fail(errorFromErrno(errno, ERROR_WRITE_FAULT));
    tLastError = ERROR_SUCCESS;
    return TRUE;
}

BOOL CloseHandle(HANDLE object) {
    // Only file handles are closed here; search handles must go through FindClose.
    OpenFile* f = handles().find<OpenFile>(object);
    if (!f) return fail(ERROR_INVALID_HANDLE);
    // An injected failure leaves the file open, like a close that may be tried again.
    if (injectedFault(platform::FileCall::Close)) return FALSE;
    int fd = f->fd;
    handles().remove(object);
    // The descriptor is released even when close reports an error, so the handle is gone either way.
    if (::close(fd) != 0 && errno != EINTR) return fail(errorFromErrno(errno, ERROR_WRITE_FAULT));
    tLastError = ERROR_SUCCESS;
    return TRUE;
}

// Splits the pattern at its last slash. Without a wildcard, the whole path is resolved and the
// name is reported as it is on disk. With one, the resolved folder is listed, each entry is
// converted to cp932 and matched. Matches are collected now, so changes made later are not seen.
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* found) {
    if (!pattern || !found) {
        tLastError = ERROR_INVALID_PARAMETER;
        return INVALID_HANDLE_VALUE;
    }
    std::string cp932 = slashed(pattern);
    std::size_t slash = cp932.rfind('/');
    std::string folder = slash == std::string::npos ? "" : cp932.substr(0, slash + 1);
    std::string last = slash == std::string::npos ? cp932 : cp932.substr(slash + 1);
    // A pattern that ends in a slash names no file.
    if (last.empty()) {
        tLastError = ERROR_FILE_NOT_FOUND;
        return INVALID_HANDLE_VALUE;
    }

    std::vector<WIN32_FIND_DATAA> matches;
    if (!hasWildcard(last)) {
        std::string onDisk = platform::resolvePath(cp932.c_str());
        if (auto data = describe(onDisk, utf8ToCp932(baseName(onDisk)))) matches.push_back(*data);
    } else {
        // An empty folder makes listFolder read the current directory.
        std::string onDiskFolder = folder.empty() ? "" : platform::resolvePath(folder.c_str());
        for (const std::string& entry : listFolder(onDiskFolder)) {
            std::string name = utf8ToCp932(entry);
            if (!wildcardMatch(last, name)) continue;
            if (auto data = describe(joinOnDisk(onDiskFolder, entry), name)) matches.push_back(*data);
        }
    }
    if (matches.empty()) {
        tLastError = ERROR_FILE_NOT_FOUND;
        return INVALID_HANDLE_VALUE;
    }
    *found = matches.front();
    Search search;
    // The first match goes out now; the rest wait for FindNextFileA.
    search.rest.assign(matches.begin() + 1, matches.end());
    tLastError = ERROR_SUCCESS;
    return handles().add(std::move(search));
}

BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* found) {
    Search* s = handles().find<Search>(search);
    if (!s) return fail(ERROR_INVALID_HANDLE);
    if (!found) return fail(ERROR_INVALID_PARAMETER);
    // After the last match, every later call fails with ERROR_NO_MORE_FILES.
    if (s->next >= s->rest.size()) return fail(ERROR_NO_MORE_FILES);
    *found = s->rest[s->next++];
    tLastError = ERROR_SUCCESS;
    return TRUE;
}

BOOL FindClose(HANDLE search) {
    // Only a search handle is accepted; a file handle fails as invalid.
    if (!handles().find<Search>(search)) return fail(ERROR_INVALID_HANDLE);
    handles().remove(search);
    tLastError = ERROR_SUCCESS;
    return TRUE;
}

BOOL DeleteFileA(const char* name) {
    if (!name) return fail(ERROR_INVALID_PARAMETER);
    std::string path = platform::resolvePath(name);
    struct stat st {};
    // lstat is used so that a symbolic link is deleted itself rather than its target, and a
    // dangling link can be removed.
    if (::lstat(path.c_str(), &st) != 0)
        return fail(errno == ENOENT ? notFoundError(path) : errorFromErrno(errno, ERROR_GEN_FAILURE));
    // Directories are refused rather than passed to unlink.
    if (S_ISDIR(st.st_mode)) return fail(ERROR_ACCESS_DENIED);
    if (::unlink(path.c_str()) != 0) return fail(errorFromErrno(errno, ERROR_GEN_FAILURE));
    tLastError = ERROR_SUCCESS;
    return TRUE;
}

BOOL MoveFileExA(const char* from, const char* to, DWORD flags) {
    if (!from || !to) return fail(ERROR_INVALID_PARAMETER);
    if (injectedFault(platform::FileCall::Move)) return FALSE;
    std::string source = platform::resolvePath(from);
    std::string target = platform::resolvePath(to);
    struct stat st {};
    if (::lstat(source.c_str(), &st) != 0)
        return fail(errno == ENOENT ? notFoundError(source) : errorFromErrno(errno, ERROR_GEN_FAILURE));
    struct stat targetStat {};
    // The resolved paths are compared, so a move onto itself, even with different case or
    // backslashes, goes straight to rename.
    if (::lstat(target.c_str(), &targetStat) == 0 && source != target) {
        if ((flags & MOVEFILE_REPLACE_EXISTING) == 0) return fail(ERROR_ALREADY_EXISTS);
        if (S_ISDIR(targetStat.st_mode)) return fail(ERROR_ACCESS_DENIED);
    }
    // rename replaces an existing target in one step. ENOENT at this point is blamed on the
    // target's folder, since the source was just seen.
    if (::rename(source.c_str(), target.c_str()) != 0) {
        int err = errno;
        return fail(err == ENOENT ? notFoundError(target) : errorFromErrno(err, ERROR_GEN_FAILURE));
    }
    tLastError = ERROR_SUCCESS;
    return TRUE;
}
