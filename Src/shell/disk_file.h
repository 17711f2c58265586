// A file read or written step by step whose failures do not end the game: the player's answer to its
// abort/retry/ignore box becomes an error state, and after abort or ignore every further step does
// nothing, so a loader simply tests isFileError() at the end.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/types.h"

class DiskFile {
  public:
    enum : std::int8_t { kNoError = 0, kAborted = 1, kRetry = 2, kIgnored = 3 };

    DiskFile();
    // Closes a handle the owner forgot, and drops an unfinished write without touching its target.
    ~DiskFile();
    DiskFile(const DiskFile&) = delete;
    DiskFile& operator=(const DiskFile&) = delete;

    void setAutoClose();
    // The game's data-file lookup with its retry box (which ends the game unless retried). 1; 0 only
    // while disk errors are quiet, when the file cannot be opened.
    [[nodiscard]] int openReadFile(const char* name);
    // 1 on success; 0 when the state is already set, without a handle, or after abort or ignore.
    [[nodiscard]] int seekFile(LONG distance, int origin);
    // Exactly count bytes or 0: a short read is a read error like any other.
    [[nodiscard]] DWORD readFileData(void* buffer, DWORD count);
    [[nodiscard]] int writeFileData(const void* buffer, DWORD count);
    // Writes go to a file beside name, which replaces name at a close with no error recorded. 1 or 0.
    [[nodiscard]] int createWriteFile(const char* name);
    // 0 when there is no handle; 1 when it closed (and a write in progress was put in place).
    [[nodiscard]] int closeFile();
    int isFileError() const { return errorState_ != kNoError ? 1 : 0; }
    void showDiskError(const char* text);

    HANDLE handle() const { return handle_; }
    std::int8_t errorState() const { return errorState_; }

  private:
    // Runs one step until it succeeds or the player gives up; the box text names the failure.
    template <class Step> bool retrying(const char* text, Step step);

    HANDLE handle_;
    std::uint8_t autoClose_;
    std::int8_t errorState_;
    std::string writeTemp_;   // the file being written, while a write is in progress
    std::string writeTarget_; // the file it replaces
};
