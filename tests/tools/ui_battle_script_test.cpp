// The game executable run headless with scripts over the battle-interface save (the day's second
// wait for orders with a day attack of the player's fleet and air groups on an enemy base): 更新
// runs the day into its battle phase, where the battle-occurred choice comes up. Left to 委任, the
// battle is resolved and the result reports of side 1 and then side 0 follow; chosen to fight, the
// battle-occurred report shows its pictures before the tactical map opens.
//
// The strategic map's window keeps the place the opening screen gave it: its client area's middle
// is at (448, 343) of the 1280 x 1024 desktop, where the choice and the reports are centred.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::ArgbPicture;

struct Box {
    int x, y, width, height;
};
constexpr int kCentreX = 448, kCentreY = 343;
// The choice with two countries: 390 x 105 with its caption and frame; its client area starts 4
// pixels in and 23 down, and 委任 and 戦闘 sit in its row of buttons.
constexpr Box kChoice{kCentreX - 195, kCentreY - 52, 390, 105};
constexpr int kChoiceClientX = kChoice.x + 4, kChoiceClientY = kChoice.y + 23;
constexpr const char* kDelegateClick = "click 481 382\n";
constexpr const char* kFightClick = "click 416 382\n";
// A click in the middle closes a result report, whatever its height.
constexpr const char* kReportClick = "click 448 343\n";
// The 確認 of the report of a fleet lost, below its picture.
constexpr const char* kLostClick = "click 497 446\n";
constexpr Box kLost{380, 395, 130, 40};
// Ships, divisions and aircraft: three pictures of 206 x 126, the second left of the first, with
// the report below the first.
constexpr Box kPictures[3] = {{345, 280, 206, 126}, {137, 280, 206, 126}, {553, 280, 206, 126}};
constexpr Box kOccurred{365, 422, 166, 92};
constexpr const char* kOccurredClick = "click 448 468\n";
// The update button floating over the command bar at the second wait for orders.
constexpr const char* kUpdateClick = "click 544 160\n";

struct ScriptRun {
    fs::path dir;
    int exitCode = -1;
    std::string out;
    std::string log;
};

bool skipWithoutGame() {
    const char* data = std::getenv("QORV_SRCPATH");
    return !fs::exists(fs::path(QORV_BIN_DIR) / "qorv") || data == nullptr ||
           !fs::exists(fs::path(data) / "game/uibattle.ktq");
}

// The save as slot 1, loaded through the file menu, 更新 clicked, and the script.
ScriptRun runUiBattle(const std::string& name, const std::string& script) {
    ScriptRun run;
    run.dir = qorv::test::testOutputDir() / name;
    fs::remove_all(run.dir);
    fs::create_directories(run.dir / "dst");
    std::error_code ec;
    fs::copy_file(fs::path(std::getenv("QORV_SRCPATH")) / "game/uibattle.ktq", run.dir / "dst/USER01.KTQ",
                  ec);
    EXPECT_FALSE(ec) << ec.message();
    qorv::test::writeFileBytes(qorv::test::ownIniPath(run.dir), "[Enviroment]\r\n");
    const std::string dst = (run.dir / "dst/").string();
    setenv("QORV_DSTPATH", dst.c_str(), 1);
    const auto result = qorv::test::runOwnGame(run.dir,
                                               std::string("wait 500\n") + qorv::test::kLoadSlotOneLines +
                                                   "wait 1500\nshot loaded.png\n" + kUpdateClick +
                                                   "wait 3000\nshot choice.png\n" + script + "quit\n",
                                               7);
    unsetenv("QORV_DSTPATH");
    run.exitCode = result.exitCode;
    run.out = result.out;
    run.log = result.log;
    return run;
}

std::uint32_t pixel(const ArgbPicture& p, int x, int y) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0;
    return p.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                  static_cast<std::size_t>(x)] &
           0xFFFFFF;
}

// The pixels of the box that differ between two shots.
int differingPixels(const ArgbPicture& a, const ArgbPicture& b, const Box& box) {
    int count = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if (pixel(a, x, y) != pixel(b, x, y)) ++count;
    return count;
}

int pixelsOf(const ArgbPicture& p, const Box& box, std::uint32_t rgb) {
    int count = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if (pixel(p, x, y) == rgb) ++count;
    return count;
}

constexpr std::uint32_t kNavy = 0x000080, kWhite = 0xFFFFFF;

TEST(UiBattleScript, TheChoiceLeftToTheAutomaticResolutionShowsBothResultReports) {
    if (skipWithoutGame()) QORV_MISSING("the game executable or the build's data tree is not made");
    const std::string script = std::string(kDelegateClick) + "wait 3000\nshot lost.png\n" + kLostClick +
                               "wait 1000\nshot result1.png\n" + kReportClick +
                               "wait 1000\nshot result0.png\n" + kReportClick + "wait 1000\nshot after.png\n";
    const ScriptRun run = runUiBattle("ui_battle_delegated", script);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;
    // Resolved without the map, under its notice.
    EXPECT_NE(run.log.find("trace battle notice: "), std::string::npos) << run.log;

    const ArgbPicture loaded = qorv::test::readPngFile(run.dir / "loaded.png");
    const ArgbPicture choice = qorv::test::readPngFile(run.dir / "choice.png");
    const ArgbPicture lost = qorv::test::readPngFile(run.dir / "lost.png");
    const ArgbPicture result1 = qorv::test::readPngFile(run.dir / "result1.png");
    const ArgbPicture result0 = qorv::test::readPngFile(run.dir / "result0.png");
    const ArgbPicture after = qorv::test::readPngFile(run.dir / "after.png");
    EXPECT_GT(differingPixels(loaded, choice, kChoice), kChoice.width * kChoice.height / 2)
        << "the choice is up";
    // Each of the two countries has a row: a flag at x 16 and a line of white text from x 32.
    for (int row = 1; row <= 2; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const Box flag{kChoiceClientX + 16, kChoiceClientY + 18 * row + 3, 16, 12};
        const Box line{kChoiceClientX + 32, kChoiceClientY + 18 * row + 1, 320, 16};
        EXPECT_LT(pixelsOf(choice, flag, kNavy), flag.width * flag.height / 2) << "a flag";
        EXPECT_GT(pixelsOf(choice, line, kWhite), 20) << "a forces line";
    }
    // The player's fleet went down in it: its report comes before the results.
    EXPECT_NE(run.log.find("trace report: "), std::string::npos) << run.log;
    EXPECT_GT(pixelsOf(lost, kLost, kNavy), kLost.width * kLost.height / 2) << "the fleet's loss is reported";
    EXPECT_LT(pixelsOf(result1, kLost, kNavy), kLost.width * kLost.height / 2) << "and closed by its 確認";
    // The results report (side 1), then the losses (side 0) with another title, then the map.
    const Box middle{kCentreX - 120, kCentreY - 30, 240, 60};
    EXPECT_GT(pixelsOf(result1, middle, kNavy), 1000);
    EXPECT_GT(pixelsOf(result0, middle, kNavy), 1000);
    EXPECT_GT(differingPixels(result1, result0, middle), 200) << "two reports, not one";
    EXPECT_LT(pixelsOf(after, middle, kNavy), 100) << "both reports closed";
}

TEST(UiBattleScript, TheChoiceToFightShowsTheBattleOccurredReportBeforeTheTacticalMap) {
    if (skipWithoutGame()) QORV_MISSING("the game executable or the build's data tree is not made");
    const std::string script = std::string(kFightClick) + "wait 1000\nshot occurred.png\n" + kOccurredClick +
                               "wait 3000\nshot tactical.png\n";
    const ScriptRun run = runUiBattle("ui_battle_fought", script);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("trace battle notice: "), std::string::npos) << "not resolved automatically";

    const ArgbPicture loaded = qorv::test::readPngFile(run.dir / "loaded.png");
    const ArgbPicture occurred = qorv::test::readPngFile(run.dir / "occurred.png");
    const ArgbPicture tactical = qorv::test::readPngFile(run.dir / "tactical.png");
    for (const Box& picture : kPictures)
        EXPECT_GT(differingPixels(loaded, occurred, picture), picture.width * picture.height / 2)
            << "a picture at x " << picture.x;
    EXPECT_GT(pixelsOf(occurred, kOccurred, kNavy), 144 * 70 / 2) << "the report under the first picture";
    // The map of the battle replaced the strategic map and the report.
    const Box view{140, 180, 440, 300};
    EXPECT_GT(differingPixels(loaded, tactical, view), view.width * view.height / 2);
    EXPECT_LT(pixelsOf(tactical, kOccurred, kNavy), 100);
}

} // namespace
