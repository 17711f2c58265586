// What a player meets first, played through the game's executable with a script as a player drives
// it: a new regular game opens its map round Japan; 更新 on the floating button leaves the keyboard
// with the main window, so that Alt+F opens the file menu without a click; three 更新 leave no mark
// at the map's corner; a battle of the battle test save is paused through the floating button under
// the default turn setting ("フェーズ"), given a command at its wait and resumed; and the battle
// save shows the same flags whether it is loaded first or over a battle that ran on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys/cp932.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"
#include "tool_runner.h"
#include "tools/pictures.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::ArgbPicture;

// The map stands at (0, 28) of the game's client area. The strategic view is 624 × 352 pixels (78 ×
// 44 cells of 8); the floating button stands at (398, 4) of the client area for 更新, at (250, 4)
// for the battle's 再開 and 中断; the bar's 視野 button at (20, 14).
constexpr int kClientLeft = qorv::test::kGameClientLeft;
constexpr int kClientTop = qorv::test::kGameClientTop;
constexpr int kMapLeft = kClientLeft;
constexpr int kMapTop = kClientTop + 28;
constexpr int kMapWidth = 624;
constexpr int kMapHeight = 352;
constexpr int kCell = 8;
constexpr int kCaptionY = 112;
constexpr std::uint32_t kActiveCaption = 0x000080;
constexpr std::uint32_t kPickRed = 0xC81414;

std::uint32_t pixel(const ArgbPicture& p, int x, int y) {
    return p.argb[static_cast<std::size_t>(y * p.width + x)] & 0xFFFFFF;
}

std::vector<std::uint32_t> block(const ArgbPicture& p, int x, int y, int w, int h) {
    std::vector<std::uint32_t> out;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            out.push_back(pixel(p, i, j));
    return out;
}

std::string dataDir() {
    const char* data = std::getenv("QORV_SRCPATH");
    return data != nullptr ? data : "";
}

class FirstStepsScript : public ::testing::Test {
  protected:
    // The game run over the script in the test's folder with the settings (an ini file's text,
    // cp932) as its own settings file; the run's shots and log are kept there.
    void play(const std::string& name, const std::string& settings, const std::string& script) {
        ASSERT_TRUE(fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) << "the game executable is not built";
        ASSERT_FALSE(dataDir().empty()) << "QORV_SRCPATH names no data tree";
        dir_ = qorv::test::testOutputDir() / ("first_steps_" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "dst");
        std::error_code ec;
        fs::copy_file(fs::path(dataDir()) / "game/tacbattle.ktq", dir_ / "dst/USER01.KTQ", ec);
        ASSERT_FALSE(ec) << ec.message();
        qorv::test::writeFileBytes(qorv::test::ownIniPath(dir_), settings + qorv::test::kBattleWindowsShut);
        const qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir_ / "dst/").c_str());
        const auto run = qorv::test::runOwnGame(dir_, script, 1);
        ASSERT_EQ(run.exitCode, 0) << run.out << run.log;
        log_ = run.log;
        EXPECT_EQ(log_.find("message box"), std::string::npos) << log_;
    }
    void shot(const std::string& name, ArgbPicture& out) const {
        ASSERT_TRUE(qorv::test::readPngPicture(qorv::test::fileBytes(dir_ / name), out)) << name;
        ASSERT_EQ(out.width, 1280) << name;
        ASSERT_EQ(out.height, 1024) << name;
    }

    fs::path dir_;
    std::string log_;
};

// The map dragged with Alt from the view round Japan (the view's first cell (322, 160), 16-pixel
// steps) to the map's top-left corner.
constexpr const char* kDragToCorner = "hold Alt\n"
                                      "drag 740 400 180 400 16\n"
                                      "drag 740 400 180 400 16\n"
                                      "drag 740 400 180 400 16\n"
                                      "drag 740 400 180 400 16\n"
                                      "drag 740 400 404 400 16\n"
                                      "drag 400 520 400 200 16\n"
                                      "drag 400 520 400 200 16\n"
                                      "drag 400 520 400 200 16\n"
                                      "drag 400 520 400 200 16\n"
                                      "release Alt\n"
                                      "wait 200\n";

constexpr const char* kUpdate = "click 544 160\nwait 1500\n";

TEST_F(FirstStepsScript, ANewRegularGameOpensRoundJapanAndItsUpdatesKeepTheKeyboardAndTheCorner) {
    const std::string script = qorv::test::kNewRegularGameLines + "shot japan.png\n" + kDragToCorner +
                               "shot corner0.png\n" + kUpdate +
                               "shot updated.png\nkey Alt+F\nwait 100\nshot file_menu.png\nkey Escape\n"
                               "key Escape\nwait 100\n" +
                               kUpdate + kUpdate + "shot corner3.png\nquit\n";
    ASSERT_NO_FATAL_FAILURE(play("new_game", "", script));
    ArgbPicture japan, corner0, updated, fileMenu, corner3;
    ASSERT_NO_FATAL_FAILURE(shot("japan.png", japan));
    ASSERT_NO_FATAL_FAILURE(shot("corner0.png", corner0));
    ASSERT_NO_FATAL_FAILURE(shot("updated.png", updated));
    ASSERT_NO_FATAL_FAILURE(shot("file_menu.png", fileMenu));
    ASSERT_NO_FATAL_FAILURE(shot("corner3.png", corner3));

    // Japan's capital stands in the middle of the view: its flag (the player's, the first of the
    // flag sheet) is drawn 2 pixels into the cell at the view's centre.
    const qorv::test::Picture flags = qorv::test::pictureFile(fs::path(dataDir()) / "game/NTFLAG.KTQ");
    ASSERT_GE(flags.width, 16);
    std::vector<std::uint32_t> flag;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            const RGBQUAD c = flags.colours[static_cast<std::size_t>(flags.at(x, y))];
            flag.push_back(static_cast<std::uint32_t>(c.rgbRed) << 16 | c.rgbGreen << 8 | c.rgbBlue);
        }
    const int centreX = kMapLeft + kMapWidth / kCell / 2 * kCell;
    const int centreY = kMapTop + kMapHeight / kCell / 2 * kCell + 2;
    EXPECT_EQ(block(japan, centreX, centreY, 16, 12), flag) << "the player's capital at the view's centre";

    // The corner before and after three days' updates: the same ice in its first cells, and
    // nothing of a mark or its scouting circle.
    EXPECT_EQ(block(corner3, kMapLeft, kMapTop, 2 * kCell, 2 * kCell),
              block(corner0, kMapLeft, kMapTop, 2 * kCell, 2 * kCell));
    int red = 0;
    for (std::uint32_t c : block(corner3, kMapLeft, kMapTop, 5 * kCell, 5 * kCell))
        red += c == kPickRed ? 1 : 0;
    EXPECT_EQ(red, 0) << "a mark at the map's corner";
    EXPECT_EQ(pixel(corner0, kMapLeft + 4, kMapTop + 4), pixel(corner3, kMapLeft + 4, kMapTop + 4));

    // After 更新 the main window is still the active one and its menu opens from the keyboard.
    EXPECT_EQ(pixel(updated, kClientLeft + 300, kCaptionY), kActiveCaption) << "the caption stays lit";
    EXPECT_NE(block(fileMenu, kClientLeft, kMapTop, 120, 120), block(updated, kClientLeft, kMapTop, 120, 120))
        << "Alt+F opened the file menu over the map";
}

// The battle's view on the desktop: the client area of 624 × 364, the map at (0, 28) of it, 608 ×
// 320 pixels at the first scale.
constexpr int kBattleViewWidth = 608;
constexpr int kBattleViewHeight = 320;

std::vector<std::uint32_t> battleView(const ArgbPicture& shot) {
    return block(shot, kMapLeft, kMapTop, kBattleViewWidth, kBattleViewHeight);
}

// The floating button in 再開's place: 40 × 22 at (250, 4) of the client area.
std::vector<std::uint32_t> floatingButton(const ArgbPicture& shot) {
    return block(shot, kClientLeft + 250, kClientTop + 4, 40, 22);
}

// Slot 1 loaded again from the running battle through the file menu: はい to leaving the battle,
// the slot, はい to the load and the notice's 確認, each where it stands over the battle's window.
constexpr const char* kLoadBattleAgain =
    "key Alt+F\nwait 100\nkey Return\nwait 300\nclick 406 334\nwait 300\n"
    "click 500 285\nwait 300\nclick 406 334\nwait 300\nclick 505 319\n";

TEST_F(FirstStepsScript, ABattleIsPausedOrderedAndResumedByDefaultAndItsSaveLoadsWithTheSameFlags) {
    // The default turn setting; the battle's reports and animation off, so that the waits below
    // hold whatever the fire does.
    const std::string settings = utf8ToCp932("[Enviroment]\r\nReportMode=なし\r\nRealFightMode=なし\r\n");
    const std::string script = qorv::test::kLoadSlotOneLines +
                               "wait 1500\nshot loaded.png\n"
                               // 再開, and 中断 in its place while the battle runs.
                               "click 398 161\nwait 2\nshot running.png\nclick 398 161\nwait 3000\n"
                               "shot paused.png\n"
                               // 視野, taken only while the battle waits for orders.
                               "click 148 161\nwait 500\nshot ordered.png\n"
                               // On to the next turn's attacks, and the flags' other frame.
                               "click 398 161\nwait 5\nclick 398 161\nwait 3000\n"
                               "click 398 161\nwait 5\nclick 398 161\nwait 3000\nshot ran_on.png\n" +
                               kLoadBattleAgain + "wait 1500\nshot reloaded.png\nquit\n";
    ASSERT_NO_FATAL_FAILURE(play("battle", settings, script));
    ArgbPicture loaded, running, paused, ordered, ranOn, reloaded;
    ASSERT_NO_FATAL_FAILURE(shot("loaded.png", loaded));
    ASSERT_NO_FATAL_FAILURE(shot("running.png", running));
    ASSERT_NO_FATAL_FAILURE(shot("paused.png", paused));
    ASSERT_NO_FATAL_FAILURE(shot("ordered.png", ordered));
    ASSERT_NO_FATAL_FAILURE(shot("ran_on.png", ranOn));
    ASSERT_NO_FATAL_FAILURE(shot("reloaded.png", reloaded));

    EXPECT_NE(floatingButton(running), floatingButton(loaded)) << "中断 offered while the battle runs";
    EXPECT_EQ(floatingButton(paused), floatingButton(loaded)) << "再開 again: the battle waits";
    EXPECT_NE(battleView(ordered), battleView(paused)) << "the wait took the command";
    EXPECT_EQ(floatingButton(ranOn), floatingButton(loaded));
    EXPECT_NE(log_.find("trace notice: ロードを完了しました"), std::string::npos) << log_;
    // The same save, loaded over a battle that ran on: the same view, flags and all.
    EXPECT_EQ(battleView(reloaded), battleView(loaded));
}

} // namespace
