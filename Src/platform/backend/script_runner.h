// Scripts of input for the headless world: one command a line, times in virtual milliseconds,
// coordinates in desktop pixels.
//
//   wait MS            let MS milliseconds pass before the next command
//   move X Y           the mouse moves there
//   click X Y          left click (rclick: right, dclick: double)
//   press X Y          the left button goes down there and stays down (a button shown pressed)
//   lift X Y           the left button goes up there
//   drag X1 Y1 X2 Y2 [STEP]  left button down at the first point, up at the second, the pointer
//                      moving about STEP pixels (default 8, at least 1) between its mouse moves
//   key NAME           a key press: Return, Escape, F1, A, 5, Shift+F2, Ctrl+Alt+Delete, …
//   hold NAME          the key (Shift, Ctrl, Alt, … as for key) stays down until release NAME;
//                      keys still held when the script ends are released then
//   release NAME       the held key goes up
//   text UTF8          typed text (the rest of the line)
//   answer BUTTON      the answer to the next message box: OK, Cancel, Abort, Retry, Ignore, Yes, No
//   shot PATH.png      a PNG of the desktop (relative paths are relative to the script's folder)
//   quit               the program is asked to end (WM_QUIT)
//   signal TERM|INT    the process gets SIGTERM or SIGINT, as from `kill` or a shell's Ctrl+C
//
// Blank lines and lines starting with # are skipped.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/log_file.h"

namespace platform {

namespace headless {
class HeadlessBackend;
}

struct ScriptStep {
    enum class Op {
        Wait,
        Move,
        Click,
        RightClick,
        DoubleClick,
        Press,
        Lift,
        Drag,
        Key,
        Hold,
        Release,
        Text,
        Answer,
        Shot,
        Quit,
        Signal
    };
    Op op = Op::Wait;
    int line = 0;
    int args[5] = {0, 0, 0, 0, 0}; // Drag: the two points and the step; Signal: the signal number
    int vk = 0;
    std::vector<int> modifiers; // virtual-key codes held around the key
    std::string text;           // UTF-8 text, or the shot's path
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Parses a whole script; false with the first error (its line and what is wrong).
bool parseScript(std::string_view text, std::vector<ScriptStep>& steps, ScriptError& error);
// The longest script file read.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;
// Reads and parses a script file; a file that cannot be read, is no regular file (a folder, a named
// pipe, a device) or is longer than kMaxScriptBytes is an error on line 0, which names the file.
[[nodiscard]] bool loadScript(const std::filesystem::path& path, std::vector<ScriptStep>& steps,
                              ScriptError& error);
// A key name with optional Shift+/Ctrl+/Alt+ prefixes; false for an unknown name.
bool parseKeyName(std::string_view name, int& vk, std::vector<int>& modifiers);
// IDOK, IDYES, … for a button name; 0 for an unknown one.
int parseButtonName(std::string_view name);

class ScriptRunner {
  public:
    // Puts every step on the backend's timeline, starting at its current virtual time.
    void schedule(const std::vector<ScriptStep>& steps, headless::HeadlessBackend& backend,
                  const std::filesystem::path& baseFolder);
    // The virtual time the last step runs at.
    std::uint64_t endTime() const { return endTime_; }
    // What happened: shots taken or failed, the quit.
    const std::vector<std::string>& events() const { return events_; }
    // The message boxes shown so far, the program's trace lines and the events (UTF-8, one a line).
    std::string logText(const headless::HeadlessBackend& backend) const;
    // Writes logText to the run's log, opened as the run started, and closes it; false with why
    // when not all of it was taken.
    [[nodiscard]] bool writeLog(LogFile& log, const headless::HeadlessBackend& backend,
                                std::string& why) const;

  private:
    std::vector<std::string> events_;
    std::uint64_t endTime_ = 0;
};

} // namespace platform
