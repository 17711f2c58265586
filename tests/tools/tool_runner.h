// Running the content tools and the game from tests: their exit code and what they printed.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <system_error>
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

// Runs QORV_BIN_DIR/tool with the arguments; with withErrors its messages come into out too.
inline ToolRun runTool(const std::string& tool, const std::vector<std::string>& args,
                       bool withErrors = false) {
    std::string command = shellQuoted(std::string(QORV_BIN_DIR) + "/" + tool);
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

// The built game linked into the folder as qorv (copied where links cannot be made), with `ini`
// written beside it: run from there, its ini file is the test's own and the other runs' settings
// stay untouched. False when the game cannot be put there.
inline bool linkOwnGame(const std::filesystem::path& dir, const std::string& ini) {
    const std::filesystem::path game = dir / "qorv";
    std::error_code ec;
    std::filesystem::create_hard_link(std::filesystem::path(QORV_BIN_DIR) / "qorv", game, ec);
    if (ec) std::filesystem::copy_file(std::filesystem::path(QORV_BIN_DIR) / "qorv", game, ec);
    if (ec) return false;
    writeFileBytes(dir / "qorv.ini", ini);
    return true;
}

struct GameRun : ToolRun {
    std::string log; // the run's log
};

// The game linked into the folder run headless over the script, written as run.txt there; the log
// goes to run.log beside it. A run that must repeat its draws gives the seed of its random numbers.
inline GameRun runOwnGame(const std::filesystem::path& dir, const std::string& script,
                          std::optional<std::uint32_t> seed = std::nullopt) {
    writeFileBytes(dir / "run.txt", script);
    std::vector<std::string> args = {"--headless", "--script", (dir / "run.txt").string(), "--log",
                                     (dir / "run.log").string()};
    if (seed) args.insert(args.end(), {"--seed", std::to_string(*seed)});
    GameRun run;
    static_cast<ToolRun&>(run) =
        runTool(std::filesystem::relative(dir / "qorv", QORV_BIN_DIR).string(), args, true);
    run.log = readFileBytes(dir / "run.log");
    return run;
}

} // namespace qorv::test
