// The game's real main window for the benchmarks that run through its message loop: the build's
// data tree (QORV_DATA_DIR), and the settings and saves in a scratch folder of the benchmark's own.
#pragma once

#include <cstdlib>
#include <filesystem>

#include "game/startup_chain.h"
#include "shell/data_files.h"
#include "shell/settings.h"
#include "strategy/main_mode.h"

namespace qorv::bench {

// The main window made with the game's modules started, its ini file (started empty) and dst/ in
// the scratch folder; false when it cannot be made. A scenario's load may make the window again:
// its handle is getWindowHandle(0) at the time of use.
inline bool openGameWindow(const std::filesystem::path& scratch) {
    std::filesystem::create_directories(scratch / "dst");
    setenv("QORV_SRCPATH", QORV_DATA_DIR "/", 0);
    setenv("QORV_DSTPATH", (scratch / "dst/").c_str(), 1);
    gIniPath = (scratch / "qorv.ini").string();
    std::filesystem::remove(gIniPath);
    readInstallPaths();
    return initModules() == 1 && registerWindowClasses(nullptr) == 1 &&
           createMainWindow(nullptr, SW_SHOW) == 1 && registerGlobalClasses(nullptr) == 1;
}

} // namespace qorv::bench
