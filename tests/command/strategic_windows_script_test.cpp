// The information and result windows as a player meets them: the delegated-battle save loaded
// through the file menu, 情報 and 戦歴 opened from the window menu, the pointer moved from a base to
// one of the player's fleets, the orders ended so that the day's battles are entered in the war
// record, a click on an entry, and both windows closed and reopened from the menu.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "command/strategic_info_window.h"
#include "command/strategic_result_window.h"
#include "data/base_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/scenario_record.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "platform/win/window.h"
#include "shell/data_files.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "strategy/command_bar.h"
#include "strategy/strategic_result_log.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

using qorv::test::kGameClientLeft;
using qorv::test::kGameClientTop;

// The map view is kept at 640 x 400 pixels (80 x 50 cells), so that the windows stand beside the
// main window (desktop pixels of their outer corner).
constexpr std::uint32_t kQuietSeed = 9;
constexpr int kViewWidth = 640;
constexpr int kViewHeight = 400;
constexpr POINT kInfoAt{800, 150};
constexpr POINT kResultAt{800, 350};
// The saved view stands over the day's battles; the player's fleets lie ten pages (of 320 pixels)
// east and two south: the map's scroll bars are paged there.
constexpr int kPagesEast = 10;
constexpr int kPagesSouth = 2;
constexpr int kPage = 320;
// Desktop points on the tracks of the map's scroll bars, near their ends.
constexpr POINT kEastTrack{kGameClientLeft + 600, kGameClientTop + kViewHeight + 28 + 8};
constexpr POINT kSouthTrack{kGameClientLeft + kViewWidth + 8, kGameClientTop + 28 + kViewHeight - 30};

struct Places {
    POINT base{};  // desktop pixels of a base on the saved view
    POINT fleet{}; // and of one of the player's fleets
};

// The client offset of a slot window of the client size.
POINT clientOffset(int width, int height) {
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, 0);
    return {-outer.left, -outer.top};
}

bool cellOnView(DWORD cell, const WORD view[2], POINT& out) {
    return qorv::test::cellOnGameView(cell, view, SIZE{kViewWidth, kViewHeight}, out);
}

bool findPlaces(const fs::path& save, Places& places) {
    if (initModules() != 1 || loadAllData(save.string().c_str()) != 1) return false;
    WORD view[2] = {};
    getUDviewPos(view);
    view[0] = static_cast<WORD>((view[0] + kPagesEast * kPage) % 6400);
    view[1] = static_cast<WORD>(view[1] + kPagesSouth * kPage);
    bool base = false, fleet = false;
    for (WORD f = 0; f < kFleetsPerCountry && !fleet; ++f) {
        if (checkFDexistence(0, f) != 1 || checkFDstay(0, f) == 1) continue;
        DWORD at = 0;
        getFDposition(0, f, &at);
        fleet = cellOnView(at, view, places.fleet);
    }
    // A base a few cells away from the fleet, so that the pointer moves from one to the other.
    for (WORD b = 0; b < getSDnumBase() && !base; ++b) {
        WORD at[2] = {};
        getBDposition(b, at);
        base = cellOnView(at[0] | static_cast<DWORD>(at[1]) << 16, view, places.base) &&
               std::abs(places.base.x - places.fleet.x) + std::abs(places.base.y - places.fleet.y) > 32;
    }
    exitModules();
    return base && fleet;
}

qorv::test::ArgbPicture shot(const fs::path& file) {
    return qorv::test::readPngFile(file);
}

std::vector<std::uint32_t> area(const qorv::test::ArgbPicture& picture, int x, int y, int width, int height) {
    return qorv::test::pictureArea(picture, x, y, width, height);
}

std::string line(const char* text, int x, int y) {
    return std::string(text) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The window menu's line (0 the whole map, 1 情報, 2 戦歴), from the main window: a window just
// opened has the focus, so the main window's caption is clicked first.
std::string windowMenu(int line) {
    std::string out = "click 500 116\nwait 100\nkey Alt+W\nwait 100\n";
    for (int i = 0; i < line; ++i)
        out += "key Down\n";
    return out + "key Return\nwait 300\n";
}

TEST(StrategicWindowsScript, TheInformationAndResultWindowsFollowThePointerTheBattlesAndTheMenu) {
    const char* data = std::getenv("QORV_SRCPATH");
    if (data == nullptr || !fs::exists(fs::path(data) / "game/autobattle.ktq"))
        QORV_MISSING("the build's data tree is not made");
    const fs::path dir = qorv::test::makeScratchDir("strategic_windows_script");
    ASSERT_EQ(qorv::test::putInSlotOne(fs::path(data) / "game/autobattle.ktq", dir / "dst"), "");
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    readInstallPaths();
    ASSERT_EQ(qorv::test::keepPlayerOperationRunningIn(dir / "dst/USER01.KTQ"), "");
    Places places;
    ASSERT_TRUE(findPlaces(dir / "dst/USER01.KTQ", places)) << "no base and fleet of the player in view";

    const POINT info = clientOffset(kStrInfoWidth, kStrInfoHeight);
    const POINT result = clientOffset(kStrResultWidth, kStrResultHeight);
    const POINT infoClient{kInfoAt.x + info.x, kInfoAt.y + info.y};
    const POINT resultClient{kResultAt.x + result.x, kResultAt.y + result.y};
    std::string pages;
    for (int i = 0; i < kPagesEast; ++i)
        pages += line("click", kEastTrack.x, kEastTrack.y) + "wait 100\n";
    for (int i = 0; i < kPagesSouth; ++i)
        pages += line("click", kSouthTrack.x, kSouthTrack.y) + "wait 100\n";
    const std::string script = qorv::test::kLoadSlotOneLines + "wait 1500\n" + windowMenu(1) + windowMenu(2) +
                               "shot opened.png\n" + pages + "shot paged.png\n" +
                               line("move", places.base.x, places.base.y) + "wait 200\nshot base.png\n" +
                               line("move", places.fleet.x, places.fleet.y) + "wait 200\nshot fleet.png\n" +
                               // The update button ends the orders; the day's battles are settled.
                               "click 546 160\nwait 8000\nshot battles.png\n" +
                               line("click", resultClient.x + 40, resultClient.y + 4) + "wait 1000\n" +
                               "shot centred.png\n" + windowMenu(1) + windowMenu(2) + "shot closed.png\n" +
                               windowMenu(1) + windowMenu(2) + "shot reopened.png\nquit\n";
    const fs::path shots = qorv::test::testOutputDir() / "strategic_windows_script";
    // The settings the run starts from: the view's size and the windows' places.
    const std::string ini =
        "[WINDOW]\r\nMAINSTRCW=" + std::to_string(kViewWidth) +
        "\r\nMAINSTRCH=" + std::to_string(kViewHeight) + "\r\nINFOPOSX=" + std::to_string(kInfoAt.x) +
        "\r\nINFOPOSY=" + std::to_string(kInfoAt.y) + "\r\nRESULTPOSX=" + std::to_string(kResultAt.x) +
        "\r\nRESULTPOSY=" + std::to_string(kResultAt.y) + "\r\n";
    const qorv::test::GameScriptRun run = qorv::test::runGameScript(script, shots, [&] {
        qorv::test::writeFileBytes(shots / "qorv.ini", ini);
        // The computer powers' draws under this seed start no battle that would put a notice
        // over the shots.
        fixStartSeed(kQuietSeed);
    });
    closeCommandBar();
    ASSERT_TRUE(run.scheduled) << run.log;
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_FALSE(run.messageBoxes) << run.log;

    const auto opened = shot(shots / "opened.png");
    const auto base = shot(shots / "base.png");
    const auto fleet = shot(shots / "fleet.png");
    const auto battles = shot(shots / "battles.png");
    const auto centred = shot(shots / "centred.png");
    const auto closed = shot(shots / "closed.png");
    const auto reopened = shot(shots / "reopened.png");

    // The position pane and the text rows follow the pointer from the base to the fleet.
    EXPECT_NE(area(base, infoClient.x + 232, infoClient.y + 8, 56, 16),
              area(fleet, infoClient.x + 232, infoClient.y + 8, 56, 16));
    EXPECT_NE(area(base, infoClient.x + 8, infoClient.y + 56, 320, 48),
              area(fleet, infoClient.x + 8, infoClient.y + 56, 320, 48));
    EXPECT_NE(area(opened, infoClient.x + 8, infoClient.y + 56, 320, 48),
              area(base, infoClient.x + 8, infoClient.y + 56, 320, 48));
    // The date pane is drawn (its black box holds amber text).
    const auto date = area(opened, infoClient.x + 8, infoClient.y + 8, 128, 16);
    EXPECT_NE(std::count(date.begin(), date.end(), 0xFF000000u), static_cast<long>(date.size()));
    // The battles are in the record's list.
    EXPECT_NE(area(opened, resultClient.x, resultClient.y, 240, 144),
              area(battles, resultClient.x, resultClient.y, 240, 144));
    // The click on the first entry moved the map view (its upper left, clear of the windows).
    EXPECT_NE(area(battles, kGameClientLeft, kGameClientTop + 28, 600, 380),
              area(centred, kGameClientLeft, kGameClientTop + 28, 600, 380));
    // Closed, the windows' places show the map; reopened, the windows stand where they were.
    for (const POINT at : {kInfoAt, kResultAt}) {
        EXPECT_NE(area(closed, at.x, at.y, 200, info.y), area(centred, at.x, at.y, 200, info.y));
        EXPECT_EQ(area(reopened, at.x, at.y, 200, info.y), area(centred, at.x, at.y, 200, info.y));
    }
}

} // namespace
