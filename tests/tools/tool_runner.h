// Running the content tools and the game from tests: their exit code and what they printed.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "support/test_env.h"

namespace qorv::test {

struct ToolRun {
    int exitCode = -1;
    std::string out; // standard output, and standard error where asked for; else that goes to the log
};

inline std::string shellQuoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// Runs QORV_BIN_DIR/tool with the arguments; with withErrors its messages come into out too. The
// shell runs `prefix` first, for the limits or the environment of the tool's process (e.g.
// "ulimit -f 64; " or "env -u HOME ").
inline ToolRun runTool(const std::string& tool, const std::vector<std::string>& args, bool withErrors = false,
                       const std::string& prefix = "") {
    std::string command = prefix + shellQuoted(std::string(QORV_BIN_DIR) + "/" + tool);
    for (const auto& a : args)
        command += " " + shellQuoted(a);
    if (withErrors) command += " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer;
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), got);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Settings that keep the battle's side windows shut, written out as a player who closed them has
// them: a battle opens each window whose shown key is there and not "FALSE", and at their first
// place (the main window's top-left corner) they would stand over the command bar and the map that
// a script clicks.
inline constexpr const char* kBattleWindowsShut =
    "[WINDOW]\r\nHQ=FALSE\r\nINFO=FALSE\r\nRESULT=FALSE\r\nLIST=FALSE\r\n";

// The settings file of the game's runs from the folder (see runOwnGame).
inline std::filesystem::path ownIniPath(const std::filesystem::path& dir) {
    return dir / "qorv.ini";
}

struct GameRun : ToolRun {
    std::string log; // the run's log
};

// The game run headless over the script, written as run.txt in the folder, with the folder's own
// settings file (--ini; a test writes there the settings its run starts from), so that no other
// run's settings reach it; the log goes to run.log beside the script. A run that must repeat its
// draws gives the seed of its random numbers.
inline GameRun runOwnGame(const std::filesystem::path& dir, const std::string& script,
                          std::optional<std::uint32_t> seed = std::nullopt) {
    writeFileBytes(dir / "run.txt", script);
    std::vector<std::string> args = {
        "--ini", ownIniPath(dir).string(),  "--headless", "--script", (dir / "run.txt").string(),
        "--log", (dir / "run.log").string()};
    if (seed) args.insert(args.end(), {"--seed", std::to_string(*seed)});
    GameRun run;
    static_cast<ToolRun&>(run) = runTool("qorv", args, true);
    run.log = readFileBytes(dir / "run.log");
    return run;
}

} // namespace qorv::test
