// The fleet line-up dialog over the running game: the regular game loaded from a save, with its
// own start-up (window classes, bitmaps, palette), opens the dialog on one of the player's fleets;
// a ship's mark is dragged on the grid and 決定 keeps the new place. The shots show the dialog with
// its list and grid over the map. In play the battle's unit order dialog opens it (隊列); here the
// test opens it itself at a set time of the run.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Class/window_handles.h"
#include "command/line_up_dialogs.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/unit_lists.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/win/desktop.h"
#include "platform/win/window.h"
#include "shell/data_files.h"
#include "shell/random.h"
#include "shell/window_registry.h"
#include "strategy/fleet_organisation.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

// The dialog opens once the save is loaded and the map drawn (the script's steps and this count
// from the run's start, the backend's clock going on from earlier runs); its steps then count
// from the opening: the shots, the mark dragged, 決定.
constexpr std::uint64_t kOpenAt = 5800;
constexpr std::uint64_t kShotAfter = 200;
constexpr std::uint64_t kDragAfter = 400;
constexpr std::uint64_t kDraggedShotAfter = 700;
constexpr std::uint64_t kDecideAfter = 1000;

platform::headless::HeadlessBackend& backend() {
    return platform::headless::backend();
}

struct LineUpRun {
    int result = -1;
    bool opened = false; // the dialog had its list and grid windows
    WORD moved = 0;      // the dragged ship
    WORD before = 0;     // its place when the dialog opened
    WORD after = 0;      // and once it ended
    POINT grid{-1, -1};  // the grid window's client origin on the desktop
};

WORD relationOf(WORD troop) {
    WORD place = 0;
    getTDrelaFleet(0, troop, &place);
    return place;
}

TEST(LineUpScript, TheFleetLineUpDialogOverTheLoadedGameMovesAShipsMark) {
    const char* data = std::getenv("QORV_SRCPATH");
    if (data == nullptr || !fs::exists(fs::path(data) / "game/uibattle.ktq"))
        QORV_MISSING("the build's data tree is not made");
    const fs::path dir = qorv::test::makeScratchDir("line_up_script");
    ASSERT_EQ(qorv::test::putInSlotOne(fs::path(data) / "game/uibattle.ktq", dir / "dst"), "");
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    readInstallPaths();

    LineUpRun run;
    const fs::path shots = qorv::test::testOutputDir() / "line_up_script";
    const auto shoot = [&shots](std::uint64_t at, const char* name) {
        backend().scheduleAt(at, [path = shots / name] { EXPECT_TRUE(platform::captureDesktopPng(path)); });
    };
    const auto open = [&] {
        // The player's first fleet with two ships or more; its second ship is dragged.
        for (WORD f = 0; f < kFleetsPerCountry; ++f) {
            if (checkFDexistence(0, f) != 1) continue;
            std::vector<WORD> ships;
            for (WORD corps : listSquadronsOf(0, f, 1))
                for (WORD t : listTroopsOf(0, corps, 0))
                    ships.push_back(t);
            if (ships.size() < 2) continue;
            run.moved = ships[1];
            run.before = relationOf(run.moved);
            const std::uint64_t start = backend().now();
            shoot(start + kShotAfter, "opened.png");
            backend().scheduleAt(start + kDragAfter, [&run] {
                const LineUpView v = lineUpView();
                if (v.grid == nullptr || v.list == nullptr) return;
                run.opened = true;
                POINT origin{0, 0};
                ClientToScreen(v.grid, &origin);
                run.grid = origin;
                const int fromX = kLineGridLeft + 2 * static_cast<std::int8_t>(run.before & 0xFF) + 4;
                const int fromY = kLineGridTop + 2 * static_cast<std::int8_t>(run.before >> 8) + 4;
                // Drag cell (12, 3): place (48, 12).
                const int toX = kLineGridLeft + 8 * 12 + 3, toY = kLineGridTop + 8 * 3 + 3;
                using K = platform::InputEvent::Kind;
                const std::uint64_t t = backend().now();
                backend().injectAt(t, {K::MouseMove, origin.x + fromX, origin.y + fromY, 0, 0, {}});
                backend().injectAt(t, {K::MouseDown, origin.x + fromX, origin.y + fromY, 0, 0, {}});
                backend().injectAt(t + 1, {K::MouseMove, origin.x + toX, origin.y + toY, 0, 0, {}});
                backend().injectAt(t + 2, {K::MouseUp, origin.x + toX, origin.y + toY, 0, 0, {}});
            });
            shoot(start + kDraggedShotAfter, "dragged.png");
            backend().scheduleAt(start + kDecideAfter, [] {
                const LineUpView v = lineUpView();
                if (v.dialog != nullptr) qorv::test::NoticeWindow::pressItem(v.dialog, kFleetLineDecide);
            });
            run.result = runFleetLineDialog(mainWindow(), 0, f);
            run.after = relationOf(run.moved);
            shoot(backend().now() + kShotAfter, "closed.png");
            return;
        }
    };
    const std::string script = qorv::test::kLoadSlotOneLines + "wait 6000\nquit\n";
    const qorv::test::GameScriptRun game = qorv::test::runGameScript(
        script, shots, [&] { backend().scheduleAt(backend().now() + kOpenAt, open); });
    ASSERT_TRUE(game.scheduled) << game.log;
    EXPECT_EQ(game.exitCode, 0) << game.log;
    ASSERT_TRUE(run.opened) << game.log;
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(run.after, formationPlace(48, 12));
    EXPECT_NE(run.before, run.after);
    // The shots: the grid's marks changed with the drag, and the dialog is gone from the desktop
    // once 決定 ended it.
    const auto grid = [&](const char* name) {
        return qorv::test::pictureArea(qorv::test::readPngFile(shots / name), run.grid.x + kLineGridLeft,
                                       run.grid.y + kLineGridTop, kLineGridSize, kLineGridSize);
    };
    const auto opened = grid("opened.png"), dragged = grid("dragged.png"), closed = grid("closed.png");
    EXPECT_NE(opened, dragged);
    EXPECT_NE(dragged, closed);
    EXPECT_NE(opened, closed);
}

} // namespace
