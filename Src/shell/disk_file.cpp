/*
 * DiskFile runs every file step through retrying, which asks the player in an abort/retry/ignore
 * box by way of showDiskError and keeps the answer in errorState_. Once the answer is abort or
 * ignore, each later seek, read, write or flush returns 0 at once, so a caller can run a whole
 * load and test the error state only at the end. A write goes to name plus ".tmp", and closeFile
 * moves it over name only when no error was recorded. Auto-close, turned on by the constructor,
 * closes the file as soon as the player gives up, and that drops any unfinished write.
 */
#include "shell/disk_file.h"

#include "platform/sys/cp932.h"
#include "platform/sys/file_api.h"
#include "platform/win/message_box.h"
#include "shell/data_files.h"

namespace {

// Used only for the write file made by createWriteFile; the sequential-scan flag tells the
// system's cache to expect access from front to back.
constexpr DWORD kFileFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN;

// Origins follow C's 0, 1, 2 order; any other value, 5 say, seeks from the end.
DWORD seekMethod(int origin) {
    return origin == 0 ? FILE_BEGIN : origin == 1 ? FILE_CURRENT : FILE_END;
}

} // namespace

DiskFile::DiskFile() : handle_(INVALID_HANDLE_VALUE), autoClose_(0), errorState_(kNoError) {
    // With auto-close on, an abort or ignore answer closes the handle right in showDiskError.
    setAutoClose();
}

DiskFile::~DiskFile() {
    if (handle_ != INVALID_HANDLE_VALUE) {
        // Still open here, a file is either read (nothing to lose) or an unfinished write thrown away.
        (void)CloseHandle(handle_);
        if (!writeTemp_.empty()) removeScratchFile(writeTemp_.c_str());
    }
    handle_ = INVALID_HANDLE_VALUE;
    autoClose_ = 1;
    errorState_ = kNoError;
}

void DiskFile::setAutoClose() {
    autoClose_ = 1;
}

int DiskFile::openReadFile(const char* name) {
    if (handle_ != INVALID_HANDLE_VALUE) (void)closeFile(); // reopening must not leak the old handle
    HANDLE file = INVALID_HANDLE_VALUE;
    // On failure handle_ stays invalid, so any later step shows the handle error box instead of
    // touching a file.
    if (openDataFile(&file, name, 0) != 1) return 0;
    handle_ = file;
    return 1;
}

// Success clears errorState_, which drops the kRetry left by an earlier box. Only a retry answer
// loops. After a false return with auto-close on, the handle is already closed.
template <class Step> bool DiskFile::retrying(const char* text, Step step) {
    for (;;) {
        if (step()) {
            errorState_ = kNoError;
            return true;
        }
        showDiskError(text);
        if (errorState_ != kRetry) return false;
    }
}

int DiskFile::seekFile(LONG distance, int origin) {
    // kRetry never lasts past retrying, so a set state here always means abort or ignore.
    if (errorState_ != kNoError) return 0;
    if (handle_ == INVALID_HANDLE_VALUE) {
        showDiskError(sj("ハンドルエラー"));
        return 0;
    }
    bool ok = retrying(sj("シークエラー"), [&] {
        return SetFilePointer(handle_, distance, nullptr, seekMethod(origin)) != INVALID_SET_FILE_POINTER;
    });
    return ok ? 1 : 0;
}

DWORD DiskFile::readFileData(void* buffer, DWORD count) {
    if (errorState_ != kNoError) return 0;
    if (handle_ == INVALID_HANDLE_VALUE) {
        showDiskError(sj("ハンドルエラー"));
        return 0;
    }
    if (!buffer) {
        showDiskError(sj("リードエラー"));
        return 0;
    }
    LONG high = 0;
    // The start offset, with its high part, lets a retry go back to it. When the position cannot
    // be read, a retry goes on from wherever the pointer stands.
    const DWORD start = SetFilePointer(handle_, 0, &high, FILE_CURRENT);
    const LONG startHigh = high;
    bool first = true;
    bool ok = retrying(sj("リードエラー"), [&] {
        // A retry reads the same bytes again, so it starts where the failed read started.
        if (!first && start != INVALID_SET_FILE_POINTER) {
            LONG h = startHigh;
            SetFilePointer(handle_, static_cast<LONG>(start), &h, FILE_BEGIN);
        }
        first = false;
        DWORD got = 0;
        // Asking for 512 bytes when 100 are left gives got = 100, so it fails; a retry reads again
        // from start.
        return ReadFile(handle_, buffer, count, &got, nullptr) && got == count;
    });
    return ok ? count : 0;
}

int DiskFile::writeFileData(const void* buffer, DWORD count) {
    if (errorState_ != kNoError) return 0;
    if (handle_ == INVALID_HANDLE_VALUE) {
        showDiskError(sj("ハンドルエラー"));
        return 0;
    }
    if (!buffer) {
        showDiskError(sj("書き込みエラー"));
        return 0;
    }
    LONG high = 0;
    const DWORD start = SetFilePointer(handle_, 0, &high, FILE_CURRENT);
    const LONG startHigh = high;
    bool first = true;
    // As in readFileData, a retried write starts again at the offset where the failed write began.
    bool ok = retrying(sj("書き込みエラー"), [&] {
        if (!first && start != INVALID_SET_FILE_POINTER) {
            LONG h = startHigh;
            SetFilePointer(handle_, static_cast<LONG>(start), &h, FILE_BEGIN);
        }
        first = false;
        DWORD written = 0;
        return WriteFile(handle_, buffer, count, &written, nullptr) && written == count;
    });
    return ok ? 1 : 0;
}

int DiskFile::createWriteFile(const char* name) {
    const char* shown = name ? name : "";
    // "SAVE1.DAT" is written as "SAVE1.DAT.tmp". CREATE_ALWAYS empties a leftover temp file, and
    // share mode 0 keeps others out while writing.
    std::string temp = std::string(shown) + ".tmp";
    bool ok = retrying(shown, [&] {
        handle_ = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, kFileFlags, nullptr);
        return handle_ != INVALID_HANDLE_VALUE;
    });
    if (!ok) return 0;
    writeTemp_ = temp;
    writeTarget_ = shown;
    return 1;
}

int DiskFile::closeFile() {
    if (handle_ == INVALID_HANDLE_VALUE) return 0;
    if (!writeTemp_.empty() && errorState_ == kNoError) {
        retrying(sj("書き込みエラー"), [&] { return FlushFileBuffers(handle_) != 0; });
        if (handle_ == INVALID_HANDLE_VALUE) return 0; // given up: auto-close has dropped the write
    }
    // handle_ is cleared before CloseHandle, so a box shown during the move below finds nothing to
    // auto-close.
    HANDLE file = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    const bool closed = CloseHandle(file) != 0;
    if (writeTemp_.empty()) return closed ? 1 : 0;

    // The names are taken out and cleared first, so neither the destructor nor a nested closeFile
    // removes or moves the temp file a second time.
    std::string temp = std::move(writeTemp_);
    std::string target = std::move(writeTarget_);
    writeTemp_.clear();
    writeTarget_.clear();
    // Only a write that went through without a recorded error replaces the old file.
    bool committed = false;
    if (errorState_ == kNoError)
        committed = retrying(sj("書き込みエラー"), [&] {
            return MoveFileExA(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
        });
    if (!committed) removeScratchFile(temp.c_str());
    return committed ? 1 : 0;
}

void DiskFile::showDiskError(const char* text) {
    // Any answer other than abort or retry, ignore included, is recorded as kIgnored.
    int answer = MessageBoxA(GetDesktopWindow(), text, sj("デイスクエラー"), MB_ABORTRETRYIGNORE);
    errorState_ = answer == IDABORT ? kAborted : answer == IDRETRY ? kRetry : kIgnored;
    // Given up: the error state already tells the owner, and a write in progress is dropped.
    if (autoClose_ == 1 && answer != IDRETRY) (void)closeFile();
}
