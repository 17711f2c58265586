#include "shell/data_files.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "Class/swcstr.h"
#include "Class/window_handles.h"
#include "platform/sys/cp932.h"
#include "platform/sys/file_api.h"
#include "platform/sys/registry.h"
#include "platform/win/message_box.h"
#include "shell/data_errors.h"
#include "shell/data_manifest.h"
#include "shell/fatal_error.h"
#include "shell/reg_value.h"
#include "shell/state_resets.h"

namespace {

std::string gSrcPath;
std::string gDstPath;

constexpr DWORD kDataFileFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN;

// A save in progress: the handle writes to `temp`, which replaces `target` on a good close.
struct PendingSave {
    std::string temp;
    std::string target;
    // A write or a flush failed while failures went back to the caller: the file is not whole, and
    // its close must not put it in the target's place whatever the caller made of the failure.
    bool failed = false;
    // Why it failed (GetLastError of the failed call), given back when the file is dropped.
    DWORD error = ERROR_SUCCESS;
};

// How many QuietDiskErrors are alive: while any is, failures go back to the caller, not to the box.
int gQuietDepth = 0;

// Files a read failed on while failures went back to the caller: nothing more is read from them,
// so that what follows the failed read is never taken for the bytes that should have been there.
std::set<HANDLE>& failedReads() {
    static std::set<HANDLE> files;
    return files;
}

std::map<HANDLE, PendingSave>& pendingSaves() {
    static std::map<HANDLE, PendingSave> saves;
    return saves;
}

// Closes the file and removes it. GetLastError then tells why it failed, if it did (the clean-up's
// own calls do not overwrite that).
void dropPendingSave(HANDLE file) {
    auto& saves = pendingSaves();
    auto it = saves.find(file);
    if (it == saves.end()) return;
    const DWORD error = it->second.failed ? it->second.error : GetLastError();
    (void)CloseHandle(file); // the unfinished file is thrown away: its close has nothing to keep
    removeScratchFile(it->second.temp.c_str());
    saves.erase(it);
    SetLastError(error);
}

void dropAllPendingSaves() {
    while (!pendingSaves().empty())
        dropPendingSave(pendingSaves().begin()->first);
}

// A save left open is closed and its temporary file removed while the platform still knows the handle.
const StateReset kStateReset(ResetStage::Handles, [] {
    dropAllPendingSaves();
    forgetInstallPaths();
    gQuietDepth = 0;
    failedReads().clear();
});

bool quiet() {
    return gQuietDepth > 0;
}

void markFailed(HANDLE file) {
    auto it = pendingSaves().find(file);
    if (it == pendingSaves().end()) return;
    it->second.failed = true;
    it->second.error = GetLastError();
}

const char* installKey() {
    return sj("SOFTWARE\\Tressolvin\\ヴェルトラの艦隊KORMINE\\1.0");
}

// A missing or unreadable value gives an empty path. The size is asked first, so any length fits.
std::string queryInstallPath(const char* valueName) {
    RegValue value(HKEY_LOCAL_MACHINE, installKey(), valueName, REG_SZ);
    DWORD size = 0;
    if (value.query(nullptr, &size) != 0 || value.type() != REG_SZ || size == 0) return {};
    std::vector<BYTE> bytes(size);
    if (value.query(bytes.data(), &size) != 0) return {};
    bytes.resize(std::min<std::size_t>(size, bytes.size()));
    std::string text(bytes.begin(), bytes.end());
    return text.substr(0, text.find('\0'));
}

// True when the text ends in a separator that is not the second byte of a double-byte character.
bool endsWithSeparator(std::string_view text) {
    bool separator = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (isCp932LeadByte(c)) {
            ++i;
            separator = false;
        } else {
            separator = c == '/' || c == '\\';
        }
    }
    return separator;
}

} // namespace

std::string dataFilePath(const char* name) {
    if (existFile(name)) return name;
    return joinDataPath(joinDataPath(gSrcPath, "game"), name);
}

int readInstallPaths() {
    gDstPath = queryInstallPath("dstpath");
    gSrcPath = queryInstallPath("srcpath");
    return 1;
}

void forgetInstallPaths() {
    gDstPath.clear();
    gSrcPath.clear();
}

const char* getSrcPath() {
    return gSrcPath.c_str();
}
const char* getDstPath() {
    return gDstPath.c_str();
}
void makeDstPath(FwString& out) {
    out.assign(gDstPath.c_str());
}
void makeSrcPath(FwString& out) {
    out.assign(gSrcPath.c_str());
}

std::string joinDataPath(std::string_view folder, std::string_view name) {
    while (!name.empty() && (name.front() == '/' || name.front() == '\\'))
        name.remove_prefix(1);
    if (folder.empty()) return std::string(name);
    std::string path(folder);
    if (!endsWithSeparator(path)) path += '/';
    path += name;
    return path;
}

int existFile(const char* name) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(name, &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    FindClose(search);
    return 1;
}

std::string findGameFile(const char* fileName) {
    if (fileName == nullptr || *fileName == '\0') return {};
    if (existFile(fileName)) return fileName;
    const std::string inGame = joinDataPath(joinDataPath(getSrcPath(), "game"), fileName);
    return existFile(inGame.c_str()) ? inGame : std::string();
}

QuietDiskErrors::QuietDiskErrors() {
    ++gQuietDepth;
}

QuietDiskErrors::~QuietDiskErrors() {
    --gQuietDepth;
}

int openDataFile(HANDLE* out, const char* name, int mode) {
    const char* shown = name ? name : "";
    for (;;) {
        HANDLE file = INVALID_HANDLE_VALUE;
        std::string path;
        if (mode == 1) {
            std::string temp = std::string(shown) + ".tmp";
            file =
                CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, kDataFileFlags, nullptr);
            if (file != INVALID_HANDLE_VALUE) pendingSaves()[file] = PendingSave{temp, shown};
        } else {
            path = dataFilePath(shown);
            file =
                CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, kDataFileFlags, nullptr);
        }
        if (file != INVALID_HANDLE_VALUE) {
            // A file that differs from its manifest line is named here; the reader still gets it,
            // and a pass that starts a game refuses when one was named during it.
            if (mode != 1) (void)checkDataFileOnRead(path.c_str());
            if (out) *out = file;
            return 1;
        }
        if (quiet()) return 0;
        // A data file is named as the player finds it in the data folder.
        diskErrorBox(mode == 1 ? shown : shownDataFileName(shown).c_str());
    }
}

DWORD readDataFile(HANDLE file, void* buffer, DWORD count) {
    LONG high = 0;
    const DWORD start = SetFilePointer(file, 0, &high, FILE_CURRENT);
    const LONG startHigh = high;
    if (failedReads().count(file) != 0) return 0;
    for (;;) {
        DWORD got = 0;
        if (ReadFile(file, buffer, count, &got, nullptr)) return got;
        if (quiet()) {
            failedReads().insert(file);
            return 0;
        }
        diskErrorBox(sj("リードエラー"));
        high = startHigh;
        if (start != INVALID_SET_FILE_POINTER)
            SetFilePointer(file, static_cast<LONG>(start), &high, FILE_BEGIN);
    }
}

int writeDataFile(HANDLE file, const void* buffer, DWORD count) {
    LONG high = 0;
    const DWORD start = SetFilePointer(file, 0, &high, FILE_CURRENT);
    const LONG startHigh = high;
    for (;;) {
        DWORD written = 0;
        if (WriteFile(file, buffer, count, &written, nullptr) && written == count) return 1;
        if (quiet()) {
            markFailed(file);
            return 0;
        }
        diskErrorBox(sj("書き込みエラー"));
        // A partial write moved the position; the retry writes the whole block from where it began.
        high = startHigh;
        if (start != INVALID_SET_FILE_POINTER)
            SetFilePointer(file, static_cast<LONG>(start), &high, FILE_BEGIN);
    }
}

DWORD seekDataFile(HANDLE file, LONG distance, int origin) {
    const DWORD method = origin == 0 ? FILE_BEGIN : origin == 1 ? FILE_CURRENT : FILE_END;
    for (;;) {
        DWORD position = SetFilePointer(file, distance, nullptr, method);
        if (position != INVALID_SET_FILE_POINTER || quiet()) return position;
        diskErrorBox(sj("シークエラー"));
    }
}

int closeDataFile(HANDLE file) {
    failedReads().erase(file);
    auto& saves = pendingSaves();
    auto it = saves.find(file);
    if (it != saves.end()) {
        while (!it->second.failed && !FlushFileBuffers(file)) {
            if (quiet())
                markFailed(file);
            else
                diskErrorBox(sj("書き込みエラー"));
        }
        if (it->second.failed) {
            // Never in the target's place: the old file stays, the unfinished one goes.
            dropPendingSave(file);
            return 0;
        }
    }
    bool attempted = false;
    while (!CloseHandle(file)) {
        // A failed close may already have released the handle; then there is nothing left to retry.
        if (attempted && GetLastError() == ERROR_INVALID_HANDLE) break;
        attempted = true;
        if (quiet()) {
            if (it != saves.end()) {
                const DWORD error = GetLastError();
                removeScratchFile(it->second.temp.c_str());
                saves.erase(it);
                SetLastError(error);
            }
            return 0;
        }
        diskErrorBox(sj("クロースエラー"));
    }
    if (it != saves.end()) {
        while (!MoveFileExA(it->second.temp.c_str(), it->second.target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            if (quiet()) {
                const DWORD error = GetLastError();
                removeScratchFile(it->second.temp.c_str());
                saves.erase(it);
                SetLastError(error);
                return 0;
            }
            diskErrorBox(sj("書き込みエラー"));
        }
        saves.erase(it);
    }
    return 1;
}

void discardDataFile(HANDLE file) {
    failedReads().erase(file);
    if (pendingSaves().count(file))
        dropPendingSave(file);
    else
        (void)CloseHandle(file); // opened for reading: a failed close loses nothing read
}

void removeScratchFile(const char* name) {
    (void)DeleteFileA(name);
}

bool dataFileDamaged(const char* name) {
    return !checkDataFileOnRead(dataFilePath(name ? name : "").c_str());
}

void reportUnopenedDataFile(const char* name) {
    reportDataFileError(name ? name : "",
                        findGameFile(name).empty() ? sj("ファイルがありません") : sj("読み込めません"));
}

int holdDataFile(const char* name) {
    HANDLE file = INVALID_HANDLE_VALUE;
    if (openDataFile(&file, name, 0) != 1) {
        // Only while failures are quiet: the disk error box otherwise retries or ends the game.
        reportUnopenedDataFile(name);
        return 0;
    }
    (void)closeDataFile(file); // opened for reading: its close cannot fail
    return dataFileDamaged(name) ? 0 : 1;
}

DWORD loadWholeFile(const char* name, void* buffer, DWORD count) {
    if (!buffer || count == 0) return 0;
    HANDLE file = INVALID_HANDLE_VALUE;
    if (openDataFile(&file, name, 0) != 1) return 0;
    // Read aside first: a file that turns out too short must not leave half a table behind.
    std::vector<BYTE> scratch(count);
    DWORD got = readDataFile(file, scratch.data(), count);
    (void)closeDataFile(file); // opened for reading: its close cannot fail
    if (got != count) return 0;
    std::memcpy(buffer, scratch.data(), count);
    return count;
}

DWORD loadFileUpTo(const char* name, void* buffer, DWORD count) {
    if (!buffer || count == 0) return 0;
    HANDLE file = INVALID_HANDLE_VALUE;
    if (openDataFile(&file, name, 0) != 1) return 0;
    DWORD got = readDataFile(file, buffer, count);
    (void)closeDataFile(file); // opened for reading: its close cannot fail
    return got;
}

int saveWholeFile(const char* name, const void* buffer, DWORD count) {
    HANDLE file = INVALID_HANDLE_VALUE;
    if (openDataFile(&file, name, 1) != 1) return 0;
    if (!writeDataFile(file, buffer, count)) {
        discardDataFile(file);
        return 0;
    }
    // While quiet, a file that could not be finished is dropped here and the old one kept.
    return closeDataFile(file);
}

int diskErrorBox(const char* text) {
    int answer = MessageBoxA(mainWindow(), text, sj("デイスクエラー"), MB_ABORTRETRYIGNORE);
    if (answer == IDRETRY) return 4;
    // The game ends here: unfinished saves go, so only complete files stay on disk.
    dropAllPendingSaves();
    abortGameOnError();
}
