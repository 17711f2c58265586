// Running the content tools from tests: their exit code and what they printed.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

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

} // namespace qorv::test
