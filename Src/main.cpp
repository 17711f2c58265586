// The program's entry: a real window through SDL, or with --headless a scripted run in the virtual
// world of the tests (--headless --script FILE [--log FILE]); --help and --version only print.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/hook_hand_over.h"
#include "game/main_window.h"
#include "game/startup_chain.h"
#include "platform/backend/backend.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/log_file.h"
#include "platform/backend/script_runner.h"
#include "platform/sys/cp932.h"
#include "platform/sys/registry.h"
#include "platform/sys/system_info.h"
#include "platform/win/message_box.h"
#include "platform/win/single_instance.h"
#include "platform/win/termination.h"
#include "platform/win/window.h"
#include "shell/random.h"
#include "shell/settings.h"

#if defined(QORV_WITH_SDL)
#include "platform/backend/sdl/sdl_backend.h"
#endif

namespace {

// The exit code of a headless run whose script ended while the game still had a window open and
// only its timers ticking.
constexpr int kExitScriptEndedOpen = 4;
// The exit code of a headless run that found another copy of the game on its save folder and so
// ran nothing of its script.
constexpr int kExitAnotherCopyRunning = 5;

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::string script;
    std::string log;
    std::optional<std::uint32_t> seed;
    std::optional<std::string> ini;
};

// A seed is a decimal number that fits the generator's 32 bits.
std::optional<std::uint32_t> parseSeed(const std::string& text) {
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned long long value = std::stoull(text);
    if (value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::string usageLine(const char* program) {
    return std::string("usage: ") + program +
           " [--ini FILE] [--headless --script FILE [--log FILE] [--seed N]] (--help for more)";
}

// False for a bad command line; the options after a bad one are still read, so that its --log is known.
bool parseOptions(int argc, char** argv, Options& options) {
    bool good = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--version")
            options.version = true;
        else if (arg == "--headless")
            options.headless = true;
        else if ((arg == "--script" || arg == "--log") && i + 1 < argc)
            (arg == "--script" ? options.script : options.log) = argv[++i];
        else if (arg == "--seed" && i + 1 < argc && !options.seed) {
            options.seed = parseSeed(argv[++i]);
            good = good && options.seed.has_value();
        } else if (arg == "--ini" && i + 1 < argc && !options.ini)
            options.ini = argv[++i];
        else
            good = false;
    }
    if (!good) return false;
    if (options.help || options.version) return true;
    // A script drives only the headless world; a headless run without one would wait forever.
    return options.headless == !options.script.empty() &&
           ((options.log.empty() && !options.seed) || options.headless);
}

// The exit code of a run whose command line (or script, or settings file) cannot be used.
constexpr int kExitBadStart = 2;
// The exit code of a run whose --log cannot be opened, or that ended well but could not write it.
constexpr int kExitLogNotWritten = 1;

// The run's --log: opened before the run takes anything (a log that cannot be opened ends the run
// at once), written however the run ends.
platform::LogFile& runLog() {
    static platform::LogFile log;
    return log;
}

// Says on standard error that the --log cannot be written, and why.
void sayLogNotWritten(const Options& options, const std::string& why) {
    std::fprintf(stderr, "cannot write the log %s: %s\n", options.log.c_str(), why.c_str());
}

// Opens the --log of a headless run that names one; false, said on standard error, when it cannot.
bool openRunLog(const Options& options) {
    std::string why;
    if (options.log.empty() || runLog().open(options.log, why)) return true;
    sayLogNotWritten(options, why);
    return false;
}

// Writes what the run showed to its --log (opened now when the run ended before it was); false,
// said on standard error, when it cannot.
bool writeRunLog(const Options& options, const platform::ScriptRunner& runner) {
    if (options.log.empty()) return true;
    std::string why;
    const bool opened = runLog().isOpen() || runLog().open(options.log, why);
    if (opened && runner.writeLog(runLog(), platform::headless::backend(), why)) return true;
    sayLogNotWritten(options, why);
    return false;
}

// Writes the --log of a run that ends before (or without) its script.
bool writeEarlyLog(const Options& options) {
    return writeRunLog(options, platform::ScriptRunner{});
}

// A run that ends before its game starts says why on standard error and, as "headless: …", in its
// --log, which is written however a run ends; it ends as a failure whether the log is written or not.
int endBeforeStart(const Options& options, const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    OutputDebugStringA(utf8ToCp932("headless: " + why).c_str());
    (void)writeEarlyLog(options); // said on standard error; the run fails either way
    return kExitBadStart;
}

// The options and the folders the game reads and writes, as this run would use them.
int printHelp(const char* program) {
    std::printf("usage: %s [--ini FILE] [--headless --script FILE [--log FILE] [--seed N]]\n"
                "\n"
                "  --ini FILE      keep the settings in FILE (else in $QORV_INI, else in the settings\n"
                "                  folder below); its folder must exist and be writable\n"
                "  --headless      run without a window, in a virtual world driven by a script\n"
                "  --script FILE   the script of a headless run: input events, waits and shots\n"
                "                  (wait MS, move/click/rclick/dclick/press/lift X Y,\n"
                "                  drag X1 Y1 X2 Y2 [STEP], key NAME, hold NAME, release NAME,\n"
                "                  text UTF8, answer BUTTON, shot PATH.png, quit, signal TERM|INT)\n"
                "  --log FILE      write what a headless run showed: message boxes, notices, shots\n"
                "  --seed N        start a headless run's random numbers from N, so that it repeats\n"
                "  --help          show this\n"
                "  --version       show the version\n"
                "\n",
                program);
    // Only named: a look at the options makes no folder.
    const std::string saves = platform::dstFolderName();
    std::printf("Folders:\n"
                "  game data  %s  (QORV_SRCPATH)\n"
                "  saves      %s  (QORV_DSTPATH, default $XDG_DATA_HOME/qorv or $HOME/.local/share/qorv)\n"
                "  settings   %s  (--ini FILE or QORV_INI)\n",
                platform::defaultSrcPath().c_str(), saves.empty() ? "none: HOME is not set" : saves.c_str(),
                cp932ToUtf8(iniPathToShow()).c_str());
    return 0;
}

int runGame(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(0);
    return WinMain(reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000}), nullptr, buffer.data(), SW_SHOW);
}

// Virtual time a run may go on after its script's last line while only the game's own timers
// tick (a day running to its next stop takes far less).
constexpr std::uint64_t kRunOverGrace = 10 * 60 * 1000;

// The window a script left open when its run was over: its title, else its class.
std::string openWindowName() {
    HWND window = GetActiveWindow();
    if (window == nullptr) return "none";
    char text[256] = {};
    if (GetWindowTextA(window, text, sizeof text) <= 0) GetClassNameA(window, text, sizeof text);
    return text;
}

// The script of a headless run, read before the game takes the save folder: a script that cannot
// be read (no regular file, or too long) ends the run at once, holding nothing.
bool readHeadlessScript(const Options& options, std::vector<platform::ScriptStep>& steps, std::string& why) {
    platform::ScriptError error;
    if (platform::loadScript(options.script, steps, error)) return true;
    why = error.line == 0 ? error.message
                          : options.script + ":" + std::to_string(error.line) + ": " + error.message;
    return false;
}

int runHeadless(int argc, char** argv, const Options& options, const std::vector<platform::ScriptStep>& steps,
                platform::SingleInstance& instance) {
    auto& backend = platform::headless::backend();
    platform::ScriptRunner runner;
    runner.schedule(steps, backend, std::filesystem::path(options.script).parent_path());
    if (options.seed) fixStartSeed(*options.seed);
    // The log is written however the run ends, the forced exit included, so that the boxes that
    // ended it are in it; a run that ended well but lost its log ends as a failure.
    platform::setProcessExitHook([&](int code) {
        const bool logFailed = !writeRunLog(options, runner);
        instance.release();
        return logFailed && code == 0 ? kExitLogNotWritten : code;
    });
    backend.setRunOver(runner.endTime() + kRunOverGrace, [&backend] {
        const std::string line = "headless: the script ended with a window open: " + openWindowName();
        OutputDebugStringA(line.c_str());
        std::fprintf(stderr, "%s\n", cp932ToUtf8(line).c_str());
        backend.exitProcess(kExitScriptEndedOpen);
    });
    return platform::runProcessExitHook(runGame(argc, argv));
}

// The save folder cannot be used: say so (why on standard error, the box's cp932 text in a box
// and in a headless run's log), and end.
int refuseStart(const Options& options, const std::string& why, const std::string& text) {
    std::fprintf(stderr, "%s\n", why.c_str());
    if (options.headless) {
        MessageBoxA(nullptr, text.c_str(), gameTitle(), MB_OK);
        (void)writeEarlyLog(options);
        return 1;
    }
#if defined(QORV_WITH_SDL)
    platform::sdl::showStartProblem(cp932ToUtf8(gameTitle()).c_str(), cp932ToUtf8(text).c_str());
#endif
    return 1;
}

int refuseSaveFolder(const Options& options, const std::filesystem::path& folder,
                     const std::string& problem) {
    return refuseStart(options, "cannot use the save folder " + folder.string() + ": " + problem,
                       sj("セーブ用のフォルダが使えません: ") + utf8ToCp932(folder.string()));
}

// Without HOME the game knows no folder of the player's own to keep the saves in.
int refuseNoSaveFolder(const Options& options) {
    return refuseStart(options,
                       "no folder for the saves: set HOME (or XDG_DATA_HOME, or QORV_DSTPATH to the folder)",
                       sj("セーブ用のフォルダがありません: HOME, XDG_DATA_HOME, QORV_DSTPATH"));
}

// Another copy of the game holds the save folder: it is asked to raise its window. A window of our
// own has nothing more to do; a headless run has not run its script, which must not pass for a run
// that did, so it says so in its log and ends with its own code.
int leaveToRunningCopy(const Options& options, const std::filesystem::path& folder) {
    platform::SingleInstance::signalRunning(folder);
    const std::string line = "another copy of the game is running on the save folder " + folder.string();
    std::fprintf(stderr, "%s\n", line.c_str());
    if (!options.headless) return 0;
    OutputDebugStringA(utf8ToCp932("headless: " + line + "; the script was not run").c_str());
    (void)writeEarlyLog(options);
    return kExitAnotherCopyRunning;
}

// The settings file named by --ini, else by QORV_INI; empty when the game can write it, else why not:
// a run that names its own file must never fall back on the shared one.
std::string chooseSettings(const Options& options) {
    const char* variable = std::getenv("QORV_INI");
    if (!options.ini && (variable == nullptr || *variable == 0)) return {};
    const std::string path = options.ini ? *options.ini : variable;
    const std::string problem = chooseIniPath(path);
    if (problem.empty()) return {};
    return "cannot keep the settings in " + path + " (" + (options.ini ? "--ini" : "QORV_INI") +
           "): " + problem;
}

} // namespace

int main(int argc, char** argv) {
    handOverHooks();
    // A write past the file-size limit (ulimit -f) fails with EFBIG like one on a full disk, and the
    // game reports it so; the signal would instead end the game in the middle of a save.
    std::signal(SIGXFSZ, SIG_IGN);
    Options options;
    if (!parseOptions(argc, argv, options)) return endBeforeStart(options, usageLine(argv[0]));
    if (const std::string problem = chooseSettings(options); !problem.empty())
        return endBeforeStart(options, problem);
    if (options.help) return printHelp(argv[0]);
    if (options.version) {
        std::printf("qorv %s\n", gameVersion());
        return 0;
    }
    // The script and the log before the save folder: a run that has no script to run, or could not
    // keep its record, holds nothing and waits for nothing. The script is read first, so that a log
    // named like it cannot empty it before it is read.
    std::vector<platform::ScriptStep> steps;
    if (std::string why; options.headless && !readHeadlessScript(options, steps, why))
        return endBeforeStart(options, why);
    if (!openRunLog(options)) return kExitLogNotWritten;

    // One game per player: a second start raises the running one's window and ends.
    platform::SingleInstance instance;
    const std::filesystem::path lockFolder = platform::defaultDstPath();
    if (lockFolder.empty()) return refuseNoSaveFolder(options);
    if (!instance.acquire(lockFolder)) {
        if (!instance.problem().empty()) return refuseSaveFolder(options, lockFolder, instance.problem());
        return leaveToRunningCopy(options, lockFolder);
    }
    platform::installSingleInstance(&instance, getWindowClassName(0));
    platform::installTerminationSignals();

    if (options.headless) return runHeadless(argc, argv, options, steps, instance);
    platform::setProcessExitHook([&instance](int code) {
        instance.release();
        return code;
    });
#if defined(QORV_WITH_SDL)
    platform::sdl::SdlBackend sdl(cp932ToUtf8(gameTitle()).c_str());
    if (!sdl.ok()) {
        std::fprintf(stderr, "cannot open a window: %s\n", sdl.error());
        return 1;
    }
    platform::installBackend(&sdl);
    const int code = runGame(argc, argv);
    platform::installBackend(nullptr);
    return code;
#else
    std::fprintf(stderr, "this build has no window system; run it with --headless --script FILE\n");
    return 1;
#endif
}
