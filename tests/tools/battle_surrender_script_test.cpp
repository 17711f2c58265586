// The game executable run headless over the battle test save (ヴェルトラ艦隊 against Alexandria's
// garrison, at its first wait for orders): the battleship 鳴門's order dialog opens its armament,
// whose first gun is changed to 通常弾 and its row button held down, then the fleet set to 対空
// (the gun has no anti-aircraft rounds: it falls back to 徹甲); then the bar's 降伏, 降伏勧告, the
// garrison's country and はい, and the answer.
//
// Where things stand on the 1280 x 1024 desktop (the main window where the opening screen put it):
// 鳴門's mark at (416, 330); its order dialog's 兵装 at (446, 425); the armament dialog's client at
// (470, 419), its row buttons 16 pixels apart from (691, 451) and 艦隊兵装 at (510, 524); the shell
// menu's 通常弾 at (709, 501), the group menu's 対空 at (532, 502); the bar's 降伏 at (350, 160), its
// 降伏勧告 at (388, 219), the country menu's only row at (439, 319), the question's はい at
// (405, 331) and the answer's 確認 at (521, 320).
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/sys/cp932.h"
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
constexpr Box kRow0{470, 443, 210, 16};      // the first gun's row: name, rounds, shell
constexpr Box kRowButton0{684, 443, 17, 17}; // its button
constexpr Box kShellMenu{660, 420, 100, 100};
constexpr Box kGroupMenu{490, 400, 80, 130};
constexpr Box kView{128, 176, 600, 300};

int differingPixels(const ArgbPicture& a, const ArgbPicture& b, const Box& box) {
    if (a.width != b.width || a.height != b.height || a.width < box.x + box.width ||
        a.height < box.y + box.height)
        return -1;
    int count = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x) {
            const auto at =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) + static_cast<std::size_t>(x);
            if ((a.argb[at] & 0xFFFFFF) != (b.argb[at] & 0xFFFFFF)) ++count;
        }
    return count;
}

TEST(BattleSurrenderScript, TheArmamentChangedThenASurrenderDemanded) {
    const char* data = std::getenv("QORV_SRCPATH");
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv") || data == nullptr ||
        !fs::exists(fs::path(data) / "game/tacbattle.ktq"))
        QORV_MISSING("the game executable or the build's data tree is not made");
    const fs::path dir = qorv::test::testOutputDir() / "battle_surrender_script";
    fs::remove_all(dir);
    fs::create_directories(dir / "dst");
    std::error_code ec;
    fs::copy_file(fs::path(data) / "game/tacbattle.ktq", dir / "dst/USER01.KTQ", ec);
    ASSERT_FALSE(ec) << ec.message();
    qorv::test::writeFileBytes(qorv::test::ownIniPath(dir),
                               "[Enviroment]\r\nReportMode=" + utf8ToCp932("なし") + "\r\nRealFightMode=" +
                                   utf8ToCp932("なし") + "\r\n" + qorv::test::kBattleWindowsShut);
    const std::string script = qorv::test::kLoadSlotOneLines + R"(wait 1500
shot loaded.png
click 416 330
wait 800
click 446 425
wait 800
shot armament.png
click 691 451
wait 500
shot shells.png
click 709 501
wait 500
shot changed.png
press 691 451
wait 200
shot pressed.png
lift 691 451
wait 500
shot shells_again.png
key Escape
wait 500
click 510 524
wait 500
shot group.png
click 532 502
wait 500
shot fleet.png
click 697 410
wait 500
click 641 342
wait 500
click 350 160
wait 500
shot surrender.png
click 388 219
wait 500
shot country.png
click 439 319
wait 500
shot question.png
click 405 331
wait 500
shot answer.png
click 521 320
wait 500
shot after.png
quit
)";
    const std::string dst = (dir / "dst/").string();
    setenv("QORV_DSTPATH", dst.c_str(), 1);
    const auto run = qorv::test::runOwnGame(dir, script, 7);
    unsetenv("QORV_DSTPATH");
    const std::string& log = run.log;
    EXPECT_EQ(run.exitCode, 0) << run.out << log;
    EXPECT_EQ(log.find("message box"), std::string::npos) << log;
    EXPECT_NE(log.find("trace question: イギリスに降伏を勧告しますか"), std::string::npos) << log;
    // The seed's roll against the garrison's morale of 80 (a chance of 2 in 100) refuses.
    EXPECT_NE(log.find("trace notice: 敵は受け入れませんでした"), std::string::npos) << log;

    auto shot = [&dir](const char* name) { return qorv::test::readPngFile(dir / name); };
    const ArgbPicture loaded = shot("loaded.png"), armament = shot("armament.png"),
                      shells = shot("shells.png"), changed = shot("changed.png"),
                      pressed = shot("pressed.png"), shellsAgain = shot("shells_again.png"),
                      group = shot("group.png"), fleet = shot("fleet.png"), surrender = shot("surrender.png"),
                      country = shot("country.png"), question = shot("question.png"),
                      answer = shot("answer.png"), after = shot("after.png");
    EXPECT_GT(differingPixels(loaded, armament, {470, 419, 230, 100}), 230 * 100 / 2)
        << "the armament dialog";
    EXPECT_GT(differingPixels(armament, shells, kShellMenu), 2000) << "the shell menu";
    // 徹甲 became 通常 in the first gun's row only.
    EXPECT_GT(differingPixels(armament, changed, kRow0), 50) << "the changed shell";
    EXPECT_EQ(differingPixels(armament, changed, {470, 459, 210, 48}), 0) << "the other rows";
    // Held down, the row button shows the pressed picture; let go over it, it opens the menu again.
    EXPECT_GT(differingPixels(changed, pressed, kRowButton0), 20) << "the pressed picture";
    EXPECT_EQ(differingPixels(changed, pressed, kRow0), 0);
    EXPECT_GT(differingPixels(changed, shellsAgain, kShellMenu), 2000) << "the shell menu again";
    EXPECT_GT(differingPixels(changed, group, kGroupMenu), 2000) << "the group menu";
    // 対空 over the fleet: the gun without anti-aircraft rounds is back on 徹甲.
    EXPECT_GT(differingPixels(changed, fleet, kRow0), 50);
    EXPECT_EQ(differingPixels(armament, fleet, kRow0), 0);
    // The bar's popup, the country menu, the question and the answer over the battle's view.
    EXPECT_GT(differingPixels(loaded, surrender, {330, 175, 110, 100}), 3000) << "降伏勧告 / 降伏打診";
    EXPECT_GT(differingPixels(loaded, country, {395, 270, 90, 75}), 3000) << "the country menu";
    EXPECT_GT(differingPixels(loaded, question, {305, 290, 260, 65}), 8000) << "the question";
    EXPECT_GT(differingPixels(loaded, answer, {325, 275, 225, 65}), 6000) << "the answer";
    EXPECT_LT(differingPixels(loaded, after, kView), 600 * 300 / 20) << "the battle's view back";
}

} // namespace
