/*
 * Turns a text script into timed input for the headless backend. parseScript reads one command per
 * line, skipping blank lines and # comments, checks each command's arguments and ranges, and
 * builds ScriptSteps; loadScript first reads a bounded regular file. ScriptRunner::schedule walks
 * the steps once, keeping a running virtual time that only waits advance and starts from the
 * backend's clock at the moment of the call, and injects input events or schedules answers, shots,
 * quits and signals at that time. Shots, quits and signals add lines to events_, which logText
 * puts after the box and trace logs and writeLog sends to the log file.
 */
#include "platform/backend/script_runner.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/log_file.h"
#include "platform/sys/cp932.h"
#include "platform/win/desktop.h"
#include "platform/win/input.h"
#include "platform/win/message_box.h"
#include "platform/win/message_queue.h"

namespace platform {

namespace {

// ASCII case-insensitive; differing lengths fail before strncasecmp, so a prefix never matches.
bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Splits on spaces and tabs only, and runs of blanks give no empty words: "  click\t10  20" gives
// click, 10, 20.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The whole word must be a decimal int: "12x" fails, a leading '+' fails, and a value out of int's
// range fails.
bool parseInt(std::string_view s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
}

struct NamedKey {
    const char* name;
    int vk;
};
// Several names share a code; lookup is case-insensitive and the first match wins.
const NamedKey kKeys[] = {
    {"Return", VK_RETURN}, {"Enter", VK_RETURN},  {"Escape", VK_ESCAPE},  {"Esc", VK_ESCAPE},
    {"Tab", VK_TAB},       {"Back", VK_BACK},     {"Backspace", VK_BACK}, {"Space", VK_SPACE},
    {"Up", VK_UP},         {"Down", VK_DOWN},     {"Left", VK_LEFT},      {"Right", VK_RIGHT},
    {"Home", VK_HOME},     {"End", VK_END},       {"PageUp", VK_PRIOR},   {"PageDown", VK_NEXT},
    {"Insert", VK_INSERT}, {"Delete", VK_DELETE}, {"Shift", VK_SHIFT},    {"Ctrl", VK_CONTROL},
    {"Alt", VK_MENU},      {"Pause", VK_PAUSE},
};

// A drag's pointer moves this many pixels between its mouse moves unless the script says.
constexpr int kDragStep = 8;
// Positions (and a drag's step) stay within 16 bits, as mouse messages carry them; a wild number
// would otherwise ask for billions of mouse moves.
constexpr int kMaxPosition = 32767;

} // namespace

// Modifiers are peeled off from the left at each '+': "Ctrl+Shift+a" gives modifiers Ctrl, Shift
// and vk 'A'. The modifier list is emptied first, so a plain key leaves it empty.
bool parseKeyName(std::string_view name, int& vk, std::vector<int>& modifiers) {
    modifiers.clear();
    while (true) {
        auto plus = name.find('+');
        // A '+' with nothing after it ends the splitting; "Ctrl++" leaves "+", which matches no
        // name and fails.
        if (plus == std::string_view::npos || plus + 1 >= name.size()) break;
        std::string_view mod = name.substr(0, plus);
        if (equalsNoCase(mod, "Shift"))
            modifiers.push_back(VK_SHIFT);
        else if (equalsNoCase(mod, "Ctrl") || equalsNoCase(mod, "Control"))
            modifiers.push_back(VK_CONTROL);
        else if (equalsNoCase(mod, "Alt"))
            modifiers.push_back(VK_MENU);
        else
            return false;
        name = name.substr(plus + 1);
    }
    for (const auto& k : kKeys) {
        if (equalsNoCase(name, k.name)) {
            vk = k.vk;
            return true;
        }
    }
    // A single letter or digit is its own code, with lower case folded up: "a" gives 'A', 65.
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            vk = c;
            return true;
        }
    }
    // F1 to F12 map to consecutive codes from VK_F1; "F0" and "F13" fail.
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        if (parseInt(name.substr(1), n) && n >= 1 && n <= 12) {
            vk = VK_F1 + n - 1;
            return true;
        }
    }
    return false;
}

// 0 means an unknown name, which parseScript reports.
int parseButtonName(std::string_view name) {
    struct Named {
        const char* name;
        int id;
    };
    static const Named kButtons[] = {{"OK", IDOK},       {"Cancel", IDCANCEL}, {"Abort", IDABORT},
                                     {"Retry", IDRETRY}, {"Ignore", IDIGNORE}, {"Yes", IDYES},
                                     {"No", IDNO}};
    for (const auto& b : kButtons)
        if (equalsNoCase(name, b.name)) return b.id;
    return 0;
}

// On failure, error holds the 1-based number of the first bad line, and steps keeps the steps of
// the lines before it.
bool parseScript(std::string_view text, std::vector<ScriptStep>& steps, ScriptError& error) {
    steps.clear();
    int lineNo = 0;
    std::size_t pos = 0;
    // The bound includes the end so that a last line without a newline is still read; text ending
    // in '\n' gives one more, empty, line, which is skipped.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        auto w = words(line);
        // Only a line whose first word starts with '#' is a comment: "click 1 2 # note" has too
        // many words and fails.
        if (w.empty() || w[0].front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        auto fail = [&](std::string message) {
            error = ScriptError{lineNo, std::move(message)};
            return false;
        };
        ScriptStep step;
        step.line = lineNo;
        std::string_view cmd = w[0];
        struct Shape {
            const char* name;
            ScriptStep::Op op;
            std::size_t numbers;
            std::size_t optional; // numbers that may follow
        };
        // numbers are required, optional may follow: "drag 0 0 100 0 20" gives start, end and a
        // step of 20.
        static const Shape kNumeric[] = {
            {"wait", ScriptStep::Op::Wait, 1, 0},          {"move", ScriptStep::Op::Move, 2, 0},
            {"click", ScriptStep::Op::Click, 2, 0},        {"rclick", ScriptStep::Op::RightClick, 2, 0},
            {"dclick", ScriptStep::Op::DoubleClick, 2, 0}, {"drag", ScriptStep::Op::Drag, 4, 1},
            {"press", ScriptStep::Op::Press, 2, 0},        {"lift", ScriptStep::Op::Lift, 2, 0}};
        bool known = false;
        for (const auto& s : kNumeric) {
            if (cmd != s.name) continue;
            known = true;
            // The word count includes the command itself, hence the + 1.
            if (w.size() < s.numbers + 1 || w.size() > s.numbers + s.optional + 1)
                return fail(std::string(cmd) + " needs " + std::to_string(s.numbers) + " number(s)" +
                            (s.optional != 0 ? " and may take one more" : ""));
            step.op = s.op;
            // Set before parsing, so a drag with four numbers keeps the default step and a fifth
            // number overwrites it.
            if (s.op == ScriptStep::Op::Drag) step.args[4] = kDragStep;
            for (std::size_t i = 0; i + 1 < w.size(); ++i)
                if (!parseInt(w[i + 1], step.args[i])) return fail("not a number: " + std::string(w[i + 1]));
            if (s.op == ScriptStep::Op::Wait && step.args[0] < 0) return fail("a wait cannot be negative");
            // Every number but a wait's, the drag step included, must lie within ±kMaxPosition.
            if (s.op != ScriptStep::Op::Wait)
                for (std::size_t i = 0; i + 1 < w.size(); ++i)
                    if (step.args[i] < -kMaxPosition || step.args[i] > kMaxPosition)
                        return fail("a position must lie within -32767..32767: " + std::string(w[i + 1]));
            // The step divides the drag's distance in schedule, so it must be at least 1.
            if (s.op == ScriptStep::Op::Drag && step.args[4] < 1)
                return fail("a drag's step must be at least 1");
        }
        if (!known) {
            if (cmd == "key") {
                if (w.size() != 2) return fail("key needs one key name");
                step.op = ScriptStep::Op::Key;
                if (!parseKeyName(w[1], step.vk, step.modifiers))
                    return fail("unknown key: " + std::string(w[1]));
            } else if (cmd == "hold" || cmd == "release") {
                if (w.size() != 2) return fail(std::string(cmd) + " needs one key name");
                step.op = cmd == "hold" ? ScriptStep::Op::Hold : ScriptStep::Op::Release;
                if (!parseKeyName(w[1], step.vk, step.modifiers))
                    return fail("unknown key: " + std::string(w[1]));
            } else if (cmd == "text") {
                // The first "text" in the line is the command itself, since blanks come before it;
                // one blank after it is skipped and the rest of the raw line is kept, inner spaces
                // included: "text  hi" types " hi".
                std::size_t at = line.find("text") + 4;
                if (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
                step.op = ScriptStep::Op::Text;
                step.text = std::string(line.substr(std::min(at, line.size())));
                if (step.text.empty()) return fail("text needs something to type");
            } else if (cmd == "answer") {
                if (w.size() != 2) return fail("answer needs one button name");
                step.op = ScriptStep::Op::Answer;
                step.args[0] = parseButtonName(w[1]);
                if (step.args[0] == 0) return fail("unknown button: " + std::string(w[1]));
            } else if (cmd == "shot") {
                if (w.size() != 2) return fail("shot needs one file name");
                step.op = ScriptStep::Op::Shot;
                step.text = std::string(w[1]);
            } else if (cmd == "quit") {
                if (w.size() != 1) return fail("quit takes nothing");
                step.op = ScriptStep::Op::Quit;
            } else if (cmd == "signal") {
                if (w.size() != 2 || (w[1] != "TERM" && w[1] != "INT"))
                    return fail("signal needs TERM or INT");
                step.op = ScriptStep::Op::Signal;
                // The name is kept for the event line that the signal's action writes.
                step.args[0] = w[1] == "TERM" ? SIGTERM : SIGINT;
                step.text = std::string(w[1]);
            } else {
                return fail("unknown command: " + std::string(cmd));
            }
        }
        steps.push_back(std::move(step));
        if (end == text.size()) break;
    }
    return true;
}

bool loadScript(const std::filesystem::path& path, std::vector<ScriptStep>& steps, ScriptError& error) {
    const auto fail = [&](const std::string& why) {
        error = ScriptError{0, path.string() + ": " + why};
        return false;
    };
    // Opened without waiting, so that a named pipe with no writer is refused rather than waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(std::string("cannot read it: ") + std::strerror(errno));
    struct stat st {};
    // A whole number of MiB, rounded down by the shift.
    const std::string tooLong = "longer than " + std::to_string(kMaxScriptBytes >> 20) + " MiB";
    std::string text;
    std::string why;
    if (::fstat(fd, &st) != 0) {
        why = std::string("cannot read it: ") + std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
    } else if (st.st_size > static_cast<off_t>(kMaxScriptBytes)) {
        why = tooLong;
    } else {
        // Read in pieces up to the bound: a file that grows while it is read stays bounded.
        char piece[64 * 1024];
        // The loop ends at end of file, on a read error, or once text passes the bound; EINTR
        // retries the read.
        while (why.empty()) {
            const ssize_t n = ::read(fd, piece, sizeof piece);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) why = std::string("cannot read it: ") + std::strerror(errno);
            if (n <= 0) break;
            text.append(piece, static_cast<std::size_t>(n));
            if (text.size() > kMaxScriptBytes) why = tooLong;
        }
    }
    ::close(fd);
    if (!why.empty()) return fail(why);
    return parseScript(text, steps, error);
}

void ScriptRunner::schedule(const std::vector<ScriptStep>& steps, headless::HeadlessBackend& backend,
                            const std::filesystem::path& baseFolder) {
    using K = InputEvent::Kind;
    // Only waits move t, so all events between two waits share one time and keep their order
    // through the backend's insertion counter.
    std::uint64_t t = backend.now();
    auto mouse = [&](K kind, int x, int y, int button) {
        backend.injectAt(t, InputEvent{kind, x, y, button, 0, {}});
    };
    auto keyEvent = [&](K kind, int vk) { backend.injectAt(t, InputEvent{kind, 0, 0, 0, vk, {}}); };
    // Keys a hold put down and no release took up yet, in the order they went down.
    std::vector<int> held;
    // A key pressed twice is recorded once, so one release clears it.
    auto press = [&](int vk) {
        keyEvent(K::KeyDown, vk);
        if (std::find(held.begin(), held.end(), vk) == held.end()) held.push_back(vk);
    };
    auto lift = [&](int vk) {
        keyEvent(K::KeyUp, vk);
        held.erase(std::remove(held.begin(), held.end(), vk), held.end());
    };
    for (const auto& s : steps) {
        switch (s.op) {
        case ScriptStep::Op::Wait:
            t += static_cast<std::uint64_t>(s.args[0]);
            break;
        case ScriptStep::Op::Move:
            mouse(K::MouseMove, s.args[0], s.args[1], 0);
            break;
        case ScriptStep::Op::Click:
        case ScriptStep::Op::RightClick:
        case ScriptStep::Op::DoubleClick: {
            // Button 1 is right and 0 left, as InputEvent numbers them; a double click is two
            // down/up pairs at the same time.
            int button = s.op == ScriptStep::Op::RightClick ? 1 : 0;
            int times = s.op == ScriptStep::Op::DoubleClick ? 2 : 1;
            // The pointer moves first so that the window sees its position before the button goes
            // down.
            mouse(K::MouseMove, s.args[0], s.args[1], 0);
            for (int i = 0; i < times; ++i) {
                mouse(K::MouseDown, s.args[0], s.args[1], button);
                mouse(K::MouseUp, s.args[0], s.args[1], button);
            }
            break;
        }
        case ScriptStep::Op::Press:
            mouse(K::MouseMove, s.args[0], s.args[1], 0);
            mouse(K::MouseDown, s.args[0], s.args[1], 0);
            break;
        case ScriptStep::Op::Lift:
            mouse(K::MouseMove, s.args[0], s.args[1], 0);
            mouse(K::MouseUp, s.args[0], s.args[1], 0);
            break;
        case ScriptStep::Op::Drag: {
            mouse(K::MouseMove, s.args[0], s.args[1], 0);
            mouse(K::MouseDown, s.args[0], s.args[1], 0);
            // The way there in short steps, as a hand would move.
            int dx = s.args[2] - s.args[0], dy = s.args[3] - s.args[1];
            // One move per step along the longer axis, at least one: from (0,0) to (100,30) with
            // step 8 gives 100 / 8 = 12 moves, the i-th at (100*i/12, 30*i/12), the last at
            // (100,30).
            int n = std::max(1, std::max(std::abs(dx), std::abs(dy)) / s.args[4]);
            for (int i = 1; i <= n; ++i)
                mouse(K::MouseMove, s.args[0] + dx * i / n, s.args[1] + dy * i / n, 0);
            mouse(K::MouseUp, s.args[2], s.args[3], 0);
            break;
        }
        case ScriptStep::Op::Key: {
            // A modifier a hold keeps down stays down after the key.
            auto isHeld = [&](int vk) { return std::find(held.begin(), held.end(), vk) != held.end(); };
            for (int m : s.modifiers)
                if (!isHeld(m)) keyEvent(K::KeyDown, m);
            keyEvent(K::KeyDown, s.vk);
            // The key goes down even when held, but a held key is not let up.
            if (!isHeld(s.vk)) keyEvent(K::KeyUp, s.vk);
            // Modifiers come up in reverse order of going down.
            for (auto it = s.modifiers.rbegin(); it != s.modifiers.rend(); ++it)
                if (!isHeld(*it)) keyEvent(K::KeyUp, *it);
            break;
        }
        case ScriptStep::Op::Hold:
            for (int m : s.modifiers)
                press(m);
            press(s.vk);
            break;
        case ScriptStep::Op::Release:
            // Release mirrors hold: the key comes up first, then its modifiers in reverse.
            lift(s.vk);
            for (auto it = s.modifiers.rbegin(); it != s.modifiers.rend(); ++it)
                lift(*it);
            break;
        case ScriptStep::Op::Text:
            backend.injectAt(t, InputEvent{K::Text, 0, 0, 0, 0, s.text});
            break;
        case ScriptStep::Op::Answer: {
            int answer = s.args[0];
            // An answer before the script's first wait is ready at once, for a box the game shows as
            // it starts (a start-up file's disk error box), before any input is read.
            if (t <= backend.now())
                backend.queueMessageBoxAnswer(answer);
            else
                backend.scheduleAt(t, [&backend, answer] { backend.queueMessageBoxAnswer(answer); });
            break;
        }
        case ScriptStep::Op::Shot: {
            std::filesystem::path path = s.text;
            // Relative names are taken from baseFolder.
            if (path.is_relative()) path = baseFolder / path;
            // The action writes to events_ through this, so the runner must still exist when it
            // runs.
            backend.scheduleAt(t, [this, &backend, path] {
                bool ok = captureDesktopPng(path);
                events_.push_back(std::to_string(backend.now()) + (ok ? " shot " : " shot failed ") +
                                  path.string());
            });
            break;
        }
        case ScriptStep::Op::Quit:
            backend.scheduleAt(t, [this, &backend] {
                events_.push_back(std::to_string(backend.now()) + " quit");
                // PostQuitMessage asks the program's message loop to end, after the event line is
                // recorded.
                PostQuitMessage(0);
            });
            break;
        case ScriptStep::Op::Signal: {
            const int number = s.args[0];
            const std::string name = s.text;
            backend.scheduleAt(t, [this, &backend, number, name] {
                events_.push_back(std::to_string(backend.now()) + " signal " + name);
                // The event line goes in before the signal is raised, so it is recorded whatever
                // the signal's handling then does.
                std::raise(number);
            });
            break;
        }
        }
    }
    // A key left down would stay down for the rest of the run.
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        keyEvent(K::KeyUp, *it);
    // The time after the last wait; steps after it share this time.
    endTime_ = t;
}

// Grouped by kind, not merged by time: every box, then every trace line, then the script's events;
// boxes and traces are converted from cp932 to UTF-8, event lines go in as they stand.
std::string ScriptRunner::logText(const headless::HeadlessBackend& backend) const {
    std::string text;
    for (const auto& box : backend.messageBoxLog())
        text += "message box [" + cp932ToUtf8(box.caption) + "] " + cp932ToUtf8(box.text) + '\n';
    for (const auto& line : backend.debugLog())
        text += "trace " + cp932ToUtf8(line) + '\n';
    for (const auto& e : events_)
        text += e + '\n';
    return text;
}

// The log is closed afterwards whatever the outcome, so it takes nothing more.
bool ScriptRunner::writeLog(LogFile& log, const headless::HeadlessBackend& backend, std::string& why) const {
    return log.writeAndClose(logText(backend), why);
}

} // namespace platform
