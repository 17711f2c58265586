// The list window as a player meets it: a new regular game, リスト from the window menu, each page
// of the player's country through the page combo, the owned ships scrolled, and then another
// country's button.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command/strategic_list_window.h"
#include "platform/win/window.h"
#include "strategy/command_bar.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

// The list window's outer corner on the desktop, right of the main window.
constexpr POINT kListAt{780, 120};

qorv::test::ArgbPicture shot(const fs::path& file) {
    return qorv::test::readPngFile(file);
}

std::vector<std::uint32_t> area(const qorv::test::ArgbPicture& picture, int x, int y, int width, int height) {
    return qorv::test::pictureArea(picture, x, y, width, height);
}

bool uniform(const std::vector<std::uint32_t>& pixels) {
    for (std::uint32_t p : pixels)
        if (p != pixels.front()) return false;
    return true;
}

std::string line(const char* text, int x, int y) {
    return std::string(text) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

TEST(StrategicListScript, EveryPageOfThePlayersCountryAndThenAnotherCountrysPage) {
    const char* data = std::getenv("QORV_SRCPATH");
    if (data == nullptr || !fs::exists(fs::path(data) / "game/PAL.KTQ"))
        QORV_MISSING("the build's data tree is not made");
    RECT outer{0, 0, 100, 100};
    AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, 0);
    const POINT client{kListAt.x - outer.left, kListAt.y - outer.top};
    // The combo's field and the second country's button (the bar holds one row or two).
    const POINT combo{client.x + 40, client.y + 10};
    const POINT secondCountry{client.x + 158, client.y + 12};

    std::string script = qorv::test::kNewRegularGameLines +
                         "wait 500\n"
                         // The window menu's fourth line, from the main window.
                         "click 500 116\nwait 100\nkey Alt+W\nwait 100\nkey Down\nkey Down\nkey Down\n"
                         "key Return\nwait 300\nshot page0.png\n";
    for (int page = 1; page < kListPageCount; ++page)
        script += line("click", combo.x, combo.y) + "wait 100\nkey Down\nkey Return\nwait 300\nshot page" +
                  std::to_string(page) + ".png\n";
    // The owned ships' bar: a click low on its track pages down.
    script += line("click", client.x + 304 - 8, client.y + 28 + 198 - 24) + "wait 200\n" +
              line("click", client.x + 304 - 8, client.y + 36 + 198 - 24) + "wait 200\nshot scrolled.png\n" +
              line("click", secondCountry.x, secondCountry.y) + "wait 300\nshot other.png\nquit\n";

    const fs::path shots = qorv::test::testOutputDir() / "strategic_list_script";
    const std::string ini = "[WINDOW]\r\nLISTPOSX=" + std::to_string(kListAt.x) +
                            "\r\nLISTPOSY=" + std::to_string(kListAt.y) + "\r\n";
    const qorv::test::GameScriptRun run = qorv::test::runGameScript(
        script, shots, [&] { qorv::test::writeFileBytes(shots / "qorv.ini", ini); });
    closeCommandBar();
    ASSERT_TRUE(run.scheduled) << run.log;
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_FALSE(run.messageBoxes) << run.log;

    std::vector<qorv::test::ArgbPicture> pages;
    for (int page = 0; page < kListPageCount; ++page)
        pages.push_back(shot(shots / ("page" + std::to_string(page) + ".png")));
    const auto scrolled = shot(shots / "scrolled.png");
    const auto other = shot(shots / "other.png");

    // The bar's height, 28 or 36, from where the sightings page's red header band begins.
    const int bar = uniform(area(pages[3], client.x + 170, client.y + 29, 24, 2)) ? 28 : 36;
    const int top = client.y + bar;
    // The sightings page is the widest: beyond the country page's 320 pixels it shows its rows.
    EXPECT_NE(area(pages[0], client.x + 330, top + 40, 120, 100),
              area(pages[3], client.x + 330, top + 40, 120, 100));
    // The fleet page (432 wide) reaches beyond the base page (304 wide).
    EXPECT_NE(area(pages[1], client.x + 310, top + 20, 100, 100),
              area(pages[2], client.x + 310, top + 20, 100, 100));
    // The sightings and owned-ship pages open on the same red header band; the country page on its
    // flag and name.
    EXPECT_EQ(area(pages[3], client.x + 170, top + 2, 24, 12),
              area(pages[4], client.x + 170, top + 2, 24, 12));
    EXPECT_TRUE(uniform(area(pages[3], client.x + 170, top + 2, 24, 12)));
    EXPECT_NE(area(pages[0], client.x, top, 96, 16), area(pages[3], client.x, top, 96, 16));
    // The owned ships' rows hold marks and names, and move when scrolled.
    EXPECT_FALSE(uniform(area(pages[4], client.x + 8, top + 16, 240, 18)));
    EXPECT_NE(area(pages[4], client.x, top + 16, 280, 180), area(scrolled, client.x, top + 16, 280, 180));
    // Another country's page: its own flag and figures.
    EXPECT_NE(area(pages[0], client.x, top, 16, 14), area(other, client.x, top, 16, 14));
    EXPECT_NE(area(pages[0], client.x, top + 36, 300, 90), area(other, client.x, top + 36, 300, 90));
}

} // namespace
