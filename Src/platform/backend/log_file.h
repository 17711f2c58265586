// The log of a headless run (--log FILE): opened as the run starts, before it takes anything, and
// written as it ends. Opening never waits: a named pipe that nobody reads, a folder or a path whose
// folder is missing is refused at once, with why. Writing waits only while a reader holds the
// pipe full, and gives up when the program is asked to end (SIGTERM, SIGINT) during that wait, or
// after a second without progress when the run is already ending on such a request.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class LogFile {
  public:
    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens (a regular file: creates or empties) the log; false with why when it cannot now.
    [[nodiscard]] bool open(const std::filesystem::path& path, std::string& why);
    bool isOpen() const { return fd_ >= 0; }
    // Writes the whole text, then closes the log; false with why when not all of it was taken (a
    // full disk, a reader gone, a reader that took nothing until the program was asked to end).
    // A closed log takes nothing and fails.
    [[nodiscard]] bool writeAndClose(std::string_view text, std::string& why);

  private:
    int fd_ = -1;
};

} // namespace platform
