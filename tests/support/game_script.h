// The whole game run headless with a script of input, as `qorv --headless --script` runs it: the
// script is written as run.txt into its folder (where its shots go too), the game's own entry runs
// it to the end, and the run's log is written as run.log beside it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace qorv::test {

struct GameScriptRun {
    bool scheduled = false; // false: the script did not parse (log holds why)
    int exitCode = -1;
    std::string log;
    bool messageBoxes = false; // a message box was shown
};

// `beforeRun` is called once the script is scheduled, just before the game starts, for a test's own
// seams. The ini file the run keeps is removed afterwards.
GameScriptRun runGameScript(const std::string& script, const std::filesystem::path& folder,
                            const std::function<void()>& beforeRun = {});

} // namespace qorv::test
