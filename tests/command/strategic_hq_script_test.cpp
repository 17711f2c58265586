// The strategic HQ window as a player meets it in a new regular game (正規ｹﾞｰﾑ): 全体マップ opened
// from the window menu, the size button pressed round its three sizes, the fleet layer switched off
// and on, "▼" with 備蓄 and one range ticked, the view frame dragged, and the pointer held over one
// of the player's fleets.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command/strategic_hq_map.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "platform/win/window.h"
#include "shell/data_files.h"
#include "strategy/command_bar.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

using qorv::test::kGameClientLeft;
using qorv::test::kGameClientTop;

constexpr int kViewWidth = 640;
constexpr int kViewHeight = 400;
// The HQ window's outer corner, under the main window.
constexpr POINT kHqAt{300, 600};

// What the test needs of the new game's world, read from the first scenario before the run.
struct World {
    POINT fleet{-1, -1}; // a mark of one of the player's fleets or squadrons, map-area pixels
    std::array<std::vector<POINT>, 4> ranges; // base marks by stockpile range, map-area pixels
};

bool readWorld(World& world) {
    readInstallPaths();
    if (initModules() != 1 || loadScenarioNo(1) != 1) return false;
    auto markPoint = [](POINT at) {
        return POINT{std::clamp<LONG>(at.x - 2, 0, 632) + 2, std::clamp<LONG>(at.y - 2, 0, 312) + 2};
    };
    auto place = [](DWORD point, bool stays) {
        const WORD x = static_cast<WORD>(point & 0xFFFF), y = static_cast<WORD>(point >> 16);
        if (!stays) return scaleHqCell(kHqLarge, x, y);
        WORD cell[2] = {};
        getBDposition(x, cell);
        return scaleHqCell(kHqLarge, cell[0], cell[1]);
    };
    // A fleet at sea first: a mark at a base may lie under the base's air units.
    for (int pass = 0; pass < 2 && world.fleet.x < 0; ++pass)
        for (WORD f = 0; f < kFleetsPerCountry && world.fleet.x < 0; ++f) {
            if (checkFDexistence(0, f) != 1 || checkFDnondeploy(0, f) == 1) continue;
            const bool stays = checkFDstay(0, f) == 1;
            if (pass == 0 && stays) continue;
            DWORD point = 0;
            getFDposition(0, f, &point);
            world.fleet = markPoint(place(point, stays));
        }
    for (WORD b = 0; b < getSDnumBase(); ++b) {
        if (checkBDenter(b) != 1 || (checkBDscecret(b) != 0 && getBDnoCountry(b) != 0)) continue;
        WORD cell[2] = {};
        getBDposition(b, cell);
        world.ranges[static_cast<std::size_t>(hqBaseRange(1, b))].push_back(
            scaleHqCell(kHqLarge, cell[0], cell[1]));
    }
    exitModules();
    return world.fleet.x >= 0;
}

POINT clientOffset(int width, int height) {
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, 0);
    return {-outer.left, -outer.top};
}

std::vector<std::uint32_t> area(const qorv::test::ArgbPicture& picture, int x, int y, int width, int height) {
    std::vector<std::uint32_t> out;
    for (int row = y; row < y + height && row < picture.height; ++row)
        for (int column = x; column < x + width && column < picture.width; ++column)
            out.push_back(picture.argb[static_cast<std::size_t>(row * picture.width + column)]);
    return out;
}

std::string line(const char* what, POINT p) {
    return std::string(what) + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

TEST(StrategicHqScript, TheWholeMapWindowSizesSwitchesFiltersDragsAndDescribesAsPlayed) {
    const char* data = std::getenv("QORV_SRCPATH");
    if (data == nullptr || !fs::exists(fs::path(data) / "game/HQSIZE.KTQ"))
        QORV_MISSING("the build's data tree is not made");
    World world;
    ASSERT_TRUE(readWorld(world)) << "the first scenario or a fleet of the player is missing";
    // The range ticked: the emptiest one, so that the fullest loses its marks.
    std::size_t ticked = 0;
    for (std::size_t r = 1; r < world.ranges.size(); ++r)
        if (world.ranges[r].size() < world.ranges[ticked].size()) ticked = r;

    const POINT offset = clientOffset(640, 376);
    const POINT hq{kHqAt.x + offset.x, kHqAt.y + offset.y};
    auto at = [&](int x, int y) { return POINT{hq.x + x, hq.y + y}; };
    const POINT sizeButton = at(17, 12);
    const POINT fleetBox = at(38, 14);
    const POINT filterButton = at(348, 14);
    const POINT stockpile = at(336 + 30, 28 + 30);
    const POINT rangeBox = at(336 + 8, 108 + 18 + 6);
    // The range dialog's close box, in its caption at the right of its 96-pixel client area.
    const POINT rangeClose = at(336 + 86, 108 - 10);
    const std::string windowMenu = "click 500 116\nwait 100\nkey Alt+W\nwait 100\nkey Return\nwait 500\n";
    const std::string script =
        qorv::test::kNewRegularGameLines + windowMenu + "shot large.png\n" + line("click", sizeButton) +
        "wait 300\nshot small.png\n" + line("click", sizeButton) + "wait 300\nshot medium.png\n" +
        line("click", sizeButton) + "wait 300\nshot large2.png\n" + line("click", fleetBox) +
        "wait 300\nshot fleets_off.png\n" + line("click", fleetBox) + "wait 300\nshot fleets_on.png\n" +
        line("click", filterButton) + "wait 300\nshot filter.png\n" + line("click", stockpile) +
        "wait 300\n" + line("click", POINT{rangeBox.x, rangeBox.y + 16 * static_cast<int>(ticked)}) +
        "wait 200\nshot ranges.png\n" + line("click", rangeClose) + "wait 300\n" +
        line("rclick", at(336 + 30, 28 + 60)) + "wait 300\nshot filtered.png\n" + "drag " +
        std::to_string(hq.x + 100) + " " + std::to_string(hq.y + 128) + " " + std::to_string(hq.x + 300) +
        " " + std::to_string(hq.y + 178) + "\nwait 500\nshot dragged.png\n" +
        line("move", at(world.fleet.x, world.fleet.y + kHqMapTop)) + "wait 300\nshot hover.png\nquit\n";
    const fs::path shots = qorv::test::testOutputDir() / "strategic_hq_script";
    const std::string ini = "[WINDOW]\r\nMAINSTRCW=" + std::to_string(kViewWidth) +
                            "\r\nMAINSTRCH=" + std::to_string(kViewHeight) +
                            "\r\nHQPOSX=" + std::to_string(kHqAt.x) +
                            "\r\nHQPOSY=" + std::to_string(kHqAt.y) + "\r\n";
    const qorv::test::GameScriptRun run = qorv::test::runGameScript(
        script, shots, [&] { qorv::test::writeFileBytes(shots / "qorv.ini", ini); });
    closeCommandBar();
    ASSERT_TRUE(run.scheduled) << run.log;
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_FALSE(run.messageBoxes) << run.log;

    const auto large = qorv::test::readPngFile(shots / "large.png");
    const auto small = qorv::test::readPngFile(shots / "small.png");
    const auto medium = qorv::test::readPngFile(shots / "medium.png");
    const auto large2 = qorv::test::readPngFile(shots / "large2.png");
    const auto fleetsOff = qorv::test::readPngFile(shots / "fleets_off.png");
    const auto fleetsOn = qorv::test::readPngFile(shots / "fleets_on.png");
    const auto filter = qorv::test::readPngFile(shots / "filter.png");
    const auto ranges = qorv::test::readPngFile(shots / "ranges.png");
    const auto filtered = qorv::test::readPngFile(shots / "filtered.png");
    const auto dragged = qorv::test::readPngFile(shots / "dragged.png");
    const auto hover = qorv::test::readPngFile(shots / "hover.png");

    // The three sizes differ, and the round comes back to the same picture.
    const auto window = [&](const qorv::test::ArgbPicture& p) { return area(p, hq.x, hq.y, 640, 376); };
    EXPECT_NE(window(large), window(small));
    EXPECT_NE(window(small), window(medium));
    EXPECT_NE(window(medium), window(large));
    const auto map = [&](const qorv::test::ArgbPicture& p) {
        return area(p, hq.x, hq.y + kHqMapTop, 640, 320);
    };
    EXPECT_EQ(map(large2), map(large));
    // The fleet layer's marks go and come back.
    EXPECT_NE(map(fleetsOff), map(large2));
    EXPECT_EQ(map(fleetsOn), map(large2));
    // The two dialogs show their marks over the window's picture.
    EXPECT_NE(area(filter, hq.x + 336, hq.y + 28, 72, 64), area(fleetsOn, hq.x + 336, hq.y + 28, 72, 64));
    EXPECT_NE(area(ranges, hq.x + 336, hq.y + 108, 96, 80), area(filter, hq.x + 336, hq.y + 108, 96, 80));
    // Filtered: the ticked range's bases keep their marks, some other base lost its own. A mark is
    // the 4 x 4 square round the base's point (the point itself lies under the base's lines).
    const auto mark = [&](const qorv::test::ArgbPicture& p, POINT b) {
        return area(p, hq.x + b.x - 1, hq.y + kHqMapTop + b.y - 1, 4, 4);
    };
    for (const POINT p : world.ranges[ticked])
        EXPECT_EQ(mark(filtered, p), mark(fleetsOn, p));
    bool anyGone = false;
    for (std::size_t r = 0; r < world.ranges.size(); ++r)
        if (r != ticked)
            for (const POINT p : world.ranges[r])
                anyGone = anyGone || mark(filtered, p) != mark(fleetsOn, p);
    EXPECT_TRUE(anyGone);
    // The drag moved the main map and the frame.
    const auto mainMap = [](const qorv::test::ArgbPicture& p) {
        return area(p, kGameClientLeft, kGameClientTop + 28, kViewWidth, kViewHeight);
    };
    EXPECT_NE(mainMap(dragged), mainMap(filtered));
    EXPECT_NE(map(dragged), map(filtered));
    // The pointer over the fleet writes its description on the info line.
    const auto infoLine = [&](const qorv::test::ArgbPicture& p) {
        return area(p, hq.x, hq.y + 348, 640, 28);
    };
    EXPECT_NE(infoLine(hover), infoLine(large));
}

} // namespace
