#include "platform/sys/profile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/sys/cp932.h"
#include "platform/sys/file_api.h"
#include "platform/sys/system_info.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Compares names as the game's files expect: ASCII letters without case, the second byte of a
// double-byte character exactly (it may look like a letter).
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        if (isCp932LeadByte(x)) {
            if (x != y || i + 1 >= a.size() || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// The position of an ASCII byte outside double-byte characters.
std::size_t findAscii(std::string_view s, char wanted) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (isCp932LeadByte(static_cast<unsigned char>(s[i]))) {
            ++i;
            continue;
        }
        if (s[i] == wanted) return i;
    }
    return std::string_view::npos;
}

std::optional<std::string_view> sectionName(std::string_view line) {
    std::string_view t = trimmed(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    t.remove_prefix(1);
    std::size_t close = findAscii(t, ']');
    return trimmed(close == std::string_view::npos ? t : t.substr(0, close));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> keyLine(std::string_view line) {
    std::string_view t = trimmed(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
    std::size_t eq = findAscii(t, '=');
    if (eq == std::string_view::npos) return std::nullopt;
    return KeyLine{trimmed(t.substr(0, eq)), trimmed(t.substr(eq + 1))};
}

struct IniText {
    std::vector<std::string> lines;
    std::string eol = "\r\n";
    bool exists = false;
    // The file went on past what is read of it (see loadIni).
    bool cut = false;
    mode_t mode = 0644;

    std::string joined() const {
        std::string out;
        for (const auto& line : lines)
            out += line + eol;
        return out;
    }
};

// A settings file holds a hundred or two short lines. A file past these bounds is damaged, and
// reading and rewriting all of it for every setting asked for would stall the game: of such a file
// only the lines of ini form within half the bounds are kept, which leaves the settings written
// later room under them.
constexpr std::size_t kMostBytes = 64 * 1024;
constexpr std::size_t kMostLines = 1024;
constexpr std::size_t kKeptBytes = kMostBytes / 2;
constexpr std::size_t kKeptLines = kMostLines / 2;

// A line a settings file can hold: a comment, a section or a key, of text.
bool iniShaped(std::string_view line) {
    for (char c : line)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
    std::string_view t = trimmed(line);
    if (t.empty()) return false;
    if (t.front() == ';' || sectionName(t)) return true;
    auto kl = keyLine(t);
    return kl && !kl->key.empty();
}

// The files already said to be cut, each said once.
std::vector<std::string> gCutFilesSaid;

void sayCut(const std::string& path) {
    if (std::find(gCutFilesSaid.begin(), gCutFilesSaid.end(), path) != gCutFilesSaid.end()) return;
    gCutFilesSaid.push_back(path);
    const std::string line = "the ini file " + path + " is longer than " + std::to_string(kMostBytes / 1024) +
                             " KiB or " + std::to_string(kMostLines) +
                             " lines: only the settings in its first " + std::to_string(kKeptBytes / 1024) +
                             " KiB and " + std::to_string(kKeptLines) +
                             " lines are read; the rest is ignored and goes at the next write";
    std::fprintf(stderr, "qorv: %s\n", line.c_str());
    OutputDebugStringA(utf8ToCp932(line).c_str());
}

// Keeps of the lines only those of ini form within the first kKeptBytes and kKeptLines: a line that
// ends past them (one cut in two by the bound among them) is no setting.
void cutToSettings(IniText& ini, const std::string& path) {
    std::vector<std::string> kept;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < ini.lines.size() && i < kKeptLines; ++i) {
        bytes += ini.lines[i].size() + ini.eol.size();
        if (bytes > kKeptBytes) break;
        if (iniShaped(ini.lines[i])) kept.push_back(std::move(ini.lines[i]));
    }
    ini.lines = std::move(kept);
    ini.cut = true;
    sayCut(path);
}

// Whether the lines are read whole again: a file within the bounds.
bool withinBounds(const IniText& ini) {
    std::size_t bytes = 0;
    for (const auto& line : ini.lines)
        bytes += line.size() + ini.eol.size();
    return bytes <= kMostBytes && ini.lines.size() <= kMostLines;
}

// The lines of the bytes (each without its line break), at most `most` of them: a line cut by the
// end of the bytes counts as one.
std::vector<std::string> splitLines(std::string_view bytes, std::size_t most) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size() && lines.size() < most) {
        std::size_t end = std::min(bytes.find('\n', pos), bytes.size());
        std::string_view line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        pos = end + 1;
    }
    return lines;
}

IniText loadIni(const std::string& path) {
    IniText ini;
    // Without waiting: a named pipe in the file's place would block the open for ever.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return ini;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, O_RDONLY) != 0) {
        ::close(fd);
        return ini;
    }
    ini.exists = true;
    ini.mode = st.st_mode & 07777;
    std::string bytes;
    char chunk[4096];
    while (bytes.size() <= kMostBytes) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    std::size_t firstBreak = bytes.find('\n');
    if (firstBreak != std::string::npos)
        ini.eol = firstBreak > 0 && bytes[firstBreak - 1] == '\r' ? "\r\n" : "\n";
    ini.lines = splitLines(bytes, kMostLines + 1);
    if (bytes.size() > kMostBytes || ini.lines.size() > kMostLines) cutToSettings(ini, path);
    return ini;
}

// The header line of a section and the end of its body (the next header or the end of the file).
struct SectionSpan {
    std::size_t header;
    std::size_t end;
};

std::optional<SectionSpan> findSection(const IniText& ini, std::string_view section) {
    for (std::size_t i = 0; i < ini.lines.size(); ++i) {
        auto name = sectionName(ini.lines[i]);
        if (!name || !sameName(*name, section)) continue;
        std::size_t end = i + 1;
        while (end < ini.lines.size() && !sectionName(ini.lines[end]))
            ++end;
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> findKey(const IniText& ini, const SectionSpan& span, std::string_view key) {
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        auto kl = keyLine(ini.lines[i]);
        if (kl && sameName(kl->key, key)) return i;
    }
    return std::nullopt;
}

// The file last read, kept while the file at its path is the same one unchanged (device, inode,
// size, modification time): a setting read every turn would otherwise read and split it each time.
struct ReadIni {
    std::string path;
    struct stat st {};
    IniText ini;
    bool known = false;
};
ReadIni gLastRead;

// The settings of a run that has no file to keep them in: read and written here, never on disk.
struct MemoryIni {
    std::string name;
    IniText ini;
};
std::optional<MemoryIni> gMemoryIni;

bool heldInMemory(const char* fileName) {
    return gMemoryIni && gMemoryIni->name == fileName;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_mode == b.st_mode;
}

const IniText& readIni(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        gLastRead = ReadIni{};
        gLastRead.ini = loadIni(path);
        return gLastRead.ini;
    }
    if (!gLastRead.known || gLastRead.path != path || !sameFile(gLastRead.st, st))
        gLastRead = ReadIni{path, st, loadIni(path), true};
    return gLastRead.ini;
}

// The last name read that needed no case folding, which is the path itself: while a regular file is
// at that path, every component exists as written and resolving the name again gives the same path.
// A setting read every turn would otherwise resolve its file's name component by component.
std::string gExactName;

std::string readPath(const char* fileName) {
    struct stat st {};
    if (!gExactName.empty() && gExactName == fileName && ::stat(gExactName.c_str(), &st) == 0 &&
        S_ISREG(st.st_mode))
        return gExactName;
    std::string path = platform::resolvePath(fileName);
    gExactName = path == fileName ? path : std::string();
    return path;
}

std::optional<std::string> lookUp(const char* fileName, const char* section, const char* key) {
    const IniText& ini = heldInMemory(fileName) ? gMemoryIni->ini : readIni(readPath(fileName));
    auto span = findSection(ini, section);
    if (!span) return std::nullopt;
    auto line = findKey(ini, *span, key);
    if (!line) return std::nullopt;
    std::string_view value = keyLine(ini.lines[*line])->value;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

DWORD copyOut(std::string_view text, char* buffer, DWORD size) {
    std::size_t n = cp932CutLength(text, size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

// Names one after another, each NUL-terminated, with a final NUL; a list that does not fit is cut
// and reported as size - 2, as callers of this form expect.
DWORD copyList(const std::vector<std::string>& names, char* buffer, DWORD size) {
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::size_t used = 0;
    for (const auto& name : names) {
        if (used + name.size() + 2 > size) {
            std::size_t room = size - 2 - used;
            std::size_t n = cp932CutLength(name, room);
            std::memcpy(buffer + used, name.data(), n);
            buffer[used + n] = '\0';
            buffer[size - 1] = '\0';
            return size - 2;
        }
        std::memcpy(buffer + used, name.c_str(), name.size() + 1);
        used += name.size() + 1;
    }
    buffer[used] = '\0';
    return static_cast<DWORD>(used);
}

// Writes the whole file beside the old one and renames it into place, so a crash or a full disk
// leaves either the old file or the new one, never half of one.
BOOL replaceFile(const std::string& path, const std::string& content, mode_t mode) {
    std::string pattern = path + ".XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
        return FALSE;
    }
    ::fchmod(fd, mode); // mkstemp makes the file private; keep the old file's permissions
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.data(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.data());
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

// The write's change to the lines: a null key removes the section, a null value the key.
void edit(IniText& ini, const char* section, const char* key, const char* value) {
    auto span = findSection(ini, section);
    if (!key) {
        if (span)
            ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(span->header),
                            ini.lines.begin() + static_cast<std::ptrdiff_t>(span->end));
    } else if (!value) {
        if (span) {
            if (auto line = findKey(ini, *span, key))
                ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(*line));
        }
    } else {
        std::string_view v = value;
        v = v.substr(0, std::min(v.find('\r'), v.find('\n')));
        if (!span) {
            ini.lines.push_back("[" + std::string(section) + "]");
            ini.lines.push_back(std::string(key) + "=" + std::string(v));
        } else if (auto line = findKey(ini, *span, key)) {
            // The same value leaves the line as the player wrote it.
            KeyLine existing = *keyLine(ini.lines[*line]);
            if (existing.value != v) ini.lines[*line] = std::string(existing.key) + "=" + std::string(v);
        } else {
            // After the section's last non-blank line, so blank separators stay between sections.
            std::size_t at = span->end;
            while (at > span->header + 1 && trimmed(ini.lines[at - 1]).empty())
                --at;
            ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(at),
                             std::string(key) + "=" + std::string(v));
        }
    }
}

} // namespace

namespace platform {

void resetProfiles() {
    gCutFilesSaid.clear();
    gLastRead = ReadIni{};
    gExactName.clear();
    gMemoryIni.reset();
}

void holdProfileInMemory(const char* fileName) {
    gMemoryIni = MemoryIni{fileName ? fileName : "", IniText{}};
}

} // namespace platform

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* buffer,
                               DWORD size, const char* fileName) {
    if (!buffer || size == 0) return 0;
    if (!fileName) {
        buffer[0] = '\0';
        return 0;
    }
    if (!section || !key) {
        IniText ini = heldInMemory(fileName) ? gMemoryIni->ini : loadIni(platform::resolvePath(fileName));
        std::vector<std::string> names;
        if (!section) {
            for (const auto& line : ini.lines)
                if (auto name = sectionName(line)) names.emplace_back(*name);
        } else if (auto span = findSection(ini, section)) {
            for (std::size_t i = span->header + 1; i < span->end; ++i)
                if (auto kl = keyLine(ini.lines[i])) names.emplace_back(kl->key);
        }
        return copyList(names, buffer, size);
    }
    auto value = lookUp(fileName, section, key);
    return copyOut(value ? std::string_view(*value) : std::string_view(defaultValue ? defaultValue : ""),
                   buffer, size);
}

UINT GetPrivateProfileIntA(const char* section, const char* key, INT defaultValue, const char* fileName) {
    if (!section || !key || !fileName) return static_cast<UINT>(defaultValue);
    auto value = lookUp(fileName, section, key);
    if (!value) return static_cast<UINT>(defaultValue);
    std::string_view text = trimmed(*value);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        magnitude = std::min<std::int64_t>(magnitude * 10 + (c - '0'), std::int64_t{1} << 32);
    }
    std::int64_t result = negative ? -magnitude : magnitude;
    result = std::clamp<std::int64_t>(result, std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max());
    return static_cast<UINT>(static_cast<std::int32_t>(result));
}

BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* fileName) {
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!section) return key == nullptr && value == nullptr; // a flush request: nothing is cached
    if (heldInMemory(fileName)) {
        IniText changed = gMemoryIni->ini;
        edit(changed, section, key, value);
        if (!withinBounds(changed)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        gMemoryIni->ini = std::move(changed);
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }

    std::string path = platform::resolvePath(fileName);
    gLastRead = ReadIni{}; // read afresh after any write
    IniText ini = loadIni(path);
    const std::vector<std::string> before = ini.lines;
    IniText changed = ini;
    edit(changed, section, key, value);
    // A file the write takes past the bounds would read as damaged, without the very setting
    // written: it is cut as a damaged one would be first. A value that does not fit even then is
    // no setting.
    if (!withinBounds(changed)) {
        cutToSettings(ini, path);
        changed = ini;
        edit(changed, section, key, value);
        if (!withinBounds(changed)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    // A cut file is written even unchanged: what was ignored of it goes.
    if (changed.lines == before && !changed.cut) {
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    return replaceFile(path, changed.joined(), changed.mode);
}
