/*
 * Drives the whole game headless through a script and helpers for checking its results.
 * runGameScript writes the script to a folder, schedules its steps on a fresh headless backend,
 * gives the run its own empty settings file and a log, fixes the start seed and calls the game's
 * WinMain; the result carries the exit code, the log text and whether message boxes appeared. The
 * other helpers compare saves, prepare save slots and plans, work out window and cell positions,
 * and read desktop shots.
 */
#include "support/game_script.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "data/country_table.h"
#include "data/game_state.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/script_runner.h"
#include "platform/win/window.h"
#include "shell/data_files.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "support/test_env.h"

namespace qorv::test {

GameScriptRun runGameScript(const std::string& script, const std::filesystem::path& folder,
                            const std::function<void()>& beforeRun) {
    GameScriptRun run;
    std::filesystem::create_directories(folder);
    writeFileBytes(folder / "run.txt", script);
    std::vector<platform::ScriptStep> steps;
    platform::ScriptError error;
    // A script that does not parse leaves scheduled false, with the log reading "line: message".
    if (!platform::loadScript(folder / "run.txt", steps, error)) {
        run.log = std::to_string(error.line) + ": " + error.message;
        return run;
    }
    auto& backend = freshHeadless();
    platform::ScriptRunner runner;
    // The steps are scheduled before WinMain, so they run inside the game's own loop.
    runner.schedule(steps, backend, folder);
    run.scheduled = true;
    // The run keeps its settings in its own folder, as `--ini` gives them, starting from none; the
    // file stays there with the shots.
    const std::filesystem::path ini = folder / "qorv.ini";
    std::filesystem::remove(ini);
    // An empty problem means the path was taken.
    if (const std::string problem = chooseIniPath(ini.string()); !problem.empty()) {
        run.log = ini.string() + ": " + problem;
        return run;
    }
    // The log is opened before the run and written as it ends, as the executable's --log is.
    platform::LogFile log;
    std::string why;
    if (!log.open(folder / "run.log", why)) {
        run.log = (folder / "run.log").string() + ": " + why;
        return run;
    }
    // The game seeds its draws from the clock at start-up unless a start seed is fixed: a run is
    // repeatable only with one. A test's beforeRun may fix another.
    fixStartSeed(kDefaultScriptSeed);
    // Runs after the default seed, so that it can replace it.
    if (beforeRun) beforeRun();
    // The game's own entry, as the executable runs it with --headless --script.
    char commandLine[] = "--headless";
    run.exitCode =
        WinMain(reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000}), nullptr, commandLine, SW_SHOW);
    // A log that could not be written says why, so that the test's failure message names it.
    if (runner.writeLog(log, backend, why))
        run.log = readFileBytes(folder / "run.log");
    else
        run.log = (folder / "run.log").string() + ": the log could not be written: " + why;
    // Only whether any box appeared is kept, not their texts.
    run.messageBoxes = !backend.messageBoxLog().empty();
    return run;
}

void expectSameSave(const std::filesystem::path& a, const std::filesystem::path& b) {
    const std::string x = readFileBytes(a);
    const std::string y = readFileBytes(b);
    // The ASSERTs leave the function, so a short or unequal-sized file is not scanned.
    ASSERT_GT(x.size(), kUserHeaderSize) << a;
    ASSERT_EQ(x.size(), y.size());
    // The bytes from kUserHeaderStampOffset to kUserHeaderSize are not compared.
    EXPECT_EQ(x.substr(0, kUserHeaderStampOffset), y.substr(0, kUserHeaderStampOffset));
    // Finds the first byte after the header that differs; it equals the size when none does.
    std::size_t differ = kUserHeaderSize;
    while (differ < x.size() && x[differ] == y[differ])
        ++differ;
    EXPECT_EQ(differ, x.size()) << "the files differ first at byte " << differ;
}

std::string putInSlotOne(const std::filesystem::path& save, const std::filesystem::path& dst) {
    std::error_code ec;
    std::filesystem::create_directories(dst, ec);
    // The copy is tried only when the folder exists, and any error returns as "path: message".
    if (!ec)
        std::filesystem::copy_file(save, dst / "USER01.KTQ",
                                   std::filesystem::copy_options::overwrite_existing, ec);
    return ec ? save.string() + ": " + ec.message() : std::string();
}

void keepPlayerOperationRunning() {
    constexpr BYTE kDefence = 3;
    constexpr BYTE kArmyStaff = 1;
    constexpr BYTE kDaysLeft = 200;
    // Country 0 gets a defence plan on its capital under the army staff, with 200 days on it.
    const BYTE plan[6] = {kDefence, getCDnoCapital(0), 0, 0, 0, 0};
    setCDplan(0, plan, kArmyStaff);
    setCDelapsedDate(0, kDaysLeft);
}

std::string keepPlayerOperationRunningIn(const std::filesystem::path& save) {
    std::string problem;
    readInstallPaths();
    // exitModules runs whether the load and the save succeed or not.
    if (initModules() != 1 || loadAllData(save.string().c_str()) != 1)
        problem = save.string() + ": not loaded";
    else {
        keepPlayerOperationRunning();
        if (saveAllData(save.string().c_str()) != 1) problem = save.string() + ": not saved";
    }
    exitModules();
    return problem;
}

RECT gameMainWindowRect(SIZE client) {
    // The window rectangle is grown around the client area, counting a menu, so the client gets
    // the asked size.
    RECT r{kGameClientLeft, kGameClientTop, kGameClientLeft + client.cx, kGameClientTop + client.cy};
    AdjustWindowRectEx(&r, WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, TRUE,
                       0);
    return r;
}

bool cellOnGameView(DWORD cell, const WORD view[2], SIZE viewSize, POINT& out) {
    // A cell packs x in the low 15 bits and y in bits 16 to 30, in 8-pixel units; the view is in
    // pixels. Cell 0x000A0014 with view {64, 32}: x = 20 - 8 = 12, y = 10 - 4 = 6.
    const int x = static_cast<int>(cell & 0x7FFF) - view[0] / 8;
    const int y = static_cast<int>((cell >> 16) & 0x7FFF) - view[1] / 8;
    // A margin of 2 cells is kept on the left and top and 4 on the right and bottom; for a 640 ×
    // 480 view x must lie in 2 to 75.
    if (x < 2 || x >= viewSize.cx / 8 - 4 || y < 2 || y >= viewSize.cy / 8 - 4) return false;
    // The centre of the cell, 28 pixels below the client's top: for x 12, y 6 it is left + 100,
    // top + 80.
    out = {kGameClientLeft + x * 8 + 4, kGameClientTop + 28 + y * 8 + 4};
    return true;
}

void expectGameDay(const GameDate& expected) {
    GameDate date{};
    getUDdate(&date);
    EXPECT_EQ(date.year, expected.year);
    EXPECT_EQ(date.month, expected.month);
    EXPECT_EQ(date.day, expected.day);
}

std::vector<ArgbPicture> readDesktopShots(const std::filesystem::path& folder,
                                          const std::vector<std::string>& names) {
    std::vector<ArgbPicture> shots;
    for (const std::string& name : names) {
        ArgbPicture shot = readPngFile(folder / name);
        // A wrong-sized shot is reported and replaced by an empty picture, so each result still
        // lines up with its name.
        if (shot.width != 1280 || shot.height != 1024) {
            ADD_FAILURE() << name << " is not a shot of the desktop: " << shot.width << " x " << shot.height;
            shot = ArgbPicture{};
        }
        shots.push_back(std::move(shot));
    }
    return shots;
}

} // namespace qorv::test
