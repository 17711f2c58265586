// The reference sheets and the aircraft improvement as a player reaches them from a new regular
// game, played through the game's executable: the window menu's 兵器性能表 opens the weapon list, a
// class and the speed sort are chosen, a row opens the detail window, which browses forward and
// shows the armament page and a gun's page; then 開発 → 航空機改良 on the command bar improves a
// fighter with a heavier gun and bullet-proofing under a new name. The shots are checked by pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::ArgbPicture;

std::vector<std::uint32_t> block(const ArgbPicture& p, int x, int y, int w, int h) {
    return qorv::test::pictureArea(p, x, y, w, h);
}

// Where the windows stand on the 1280 × 1024 desktop, the main window placed by the opening screen:
// the list's client area (176 × 212, centred on the main window), the detail window's (640 × 420,
// centred on the list and kept on the desktop) and the improvement dialog's (at (128, 96) of the
// main window's client area).
constexpr int kListLeft = 360, kListTop = 229;
constexpr int kDetailLeft = 128, kDetailTop = 125;
constexpr int kImproveLeft = 260, kImproveTop = 266;

std::vector<std::uint32_t> listRows(const ArgbPicture& p) {
    return block(p, kListLeft, kListTop + 52, 160, 160);
}
std::vector<std::uint32_t> pictureBand(const ArgbPicture& p) {
    return block(p, kDetailLeft, kDetailTop + 16, 640, 160);
}
std::vector<std::uint32_t> page(const ArgbPicture& p) {
    return block(p, kDetailLeft + 32, kDetailTop + 224, 576, 146);
}
std::vector<std::uint32_t> improveItems(const ArgbPicture& p) {
    return block(p, kImproveLeft + 272, kImproveTop + 56, 96, 136);
}
std::vector<std::uint32_t> candidateColumn(const ArgbPicture& p) {
    return block(p, kImproveLeft + 176, kImproveTop + 24, 90, 224);
}

constexpr const char* kReferenceScript =
    // The window menu's 兵器性能表 (after 全体マップ, 情報, 戦歴 and リスト).
    "click 500 118\nwait 100\nkey Alt+W\nwait 100\nkey Down\nkey Down\nkey Down\nkey Down\nkey Return\n"
    "wait 500\nshot list.png\n"
    // The class combo: 巡洋艦; then the speed button.
    "click 496 239\nwait 300\nclick 470 292\nwait 300\nshot cruisers.png\n"
    "click 419 267\nwait 300\nshot sorted.png\n"
    // The first row: the detail window; forward; 搭載兵器; the first weapon's button; close.
    "click 440 289\nwait 800\nshot detail.png\n"
    "click 204 325\nwait 300\nshot forward.png\n"
    "click 344 325\nwait 300\nshot armament.png\n"
    "click 224 389\nwait 300\nshot weapon.png\n"
    "click 720 325\nwait 300\nshot list_again.png\n"
    // The list's close box.
    "click 525 218\nwait 300\n"
    // 開発, 航空機改良, the first aircraft; 固定武装１ → 30mm機関砲, 防弾性.
    "click 460 160\nwait 300\nclick 546 247\nwait 800\nshot aircraft.png\n"
    "click 418 272\nwait 500\nmove 900 900\nwait 100\nshot improve.png\n"
    "click 580 330\nwait 300\nshot guns.png\nclick 554 372\nwait 300\n"
    "click 580 402\nwait 300\nmove 900 900\nwait 100\nshot chosen.png\n"
    // 実行: the name with 改 added, 決定, はい.
    "click 554 494\nwait 500\nkey End\ntext 改\nwait 100\nclick 471 429\nwait 500\nclick 415 352\nwait 800\n"
    "shot map.png\n"
    // Once a day only.
    "click 460 160\nwait 300\nclick 546 247\nwait 500\nclick 513 338\nwait 300\nquit\n";

TEST(WeaponReferenceScript, TheListSortsTheDetailBrowsesAndAFighterIsImproved) {
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) QORV_MISSING("the game executable is not built");
    const fs::path dir = qorv::test::makeScratchDir("weapon_reference_script");
    const auto run =
        qorv::test::runOwnGame(dir, std::string(qorv::test::kNewRegularGameLines) + kReferenceScript, 1);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;

    const char* names[] = {"list.png",     "cruisers.png", "sorted.png",     "detail.png",   "forward.png",
                           "armament.png", "weapon.png",   "list_again.png", "aircraft.png", "improve.png",
                           "guns.png",     "chosen.png",   "map.png"};
    std::vector<ArgbPicture> shots(std::size(names));
    for (std::size_t i = 0; i < shots.size(); ++i) {
        shots[i] = qorv::test::readPngFile(dir / names[i]);
        ASSERT_EQ(shots[i].width, 1280) << names[i];
        ASSERT_EQ(shots[i].height, 1024) << names[i];
    }
    const ArgbPicture& list = shots[0];
    const ArgbPicture& cruisers = shots[1];
    const ArgbPicture& sorted = shots[2];
    const ArgbPicture& detail = shots[3];
    const ArgbPicture& forward = shots[4];
    const ArgbPicture& armament = shots[5];
    const ArgbPicture& weapon = shots[6];
    const ArgbPicture& listAgain = shots[7];

    EXPECT_NE(listRows(cruisers), listRows(list)) << "the cruisers replace the carriers";
    EXPECT_NE(listRows(sorted), listRows(cruisers)) << "the speed sort reorders the rows";
    EXPECT_NE(page(detail), block(list, kDetailLeft + 32, kDetailTop + 224, 576, 146))
        << "the detail is open";
    EXPECT_NE(pictureBand(forward), pictureBand(detail)) << "browsing shows the next type's picture";
    EXPECT_NE(page(forward), page(detail)) << "and its figures";
    EXPECT_NE(page(armament), page(forward)) << "the armament page";
    EXPECT_NE(page(weapon), page(armament)) << "the gun's hit rates";
    EXPECT_EQ(pictureBand(weapon), pictureBand(forward)) << "the pages keep the picture";
    // Below the combos (whose focus may move): the sort buttons and the rows.
    EXPECT_EQ(block(listAgain, kListLeft, kListTop + 24, 176, 188),
              block(sorted, kListLeft, kListTop + 24, 176, 188))
        << "closed, the list is back as it was, its highlight cleared";

    const ArgbPicture& aircraft = shots[8];
    const ArgbPicture& improve = shots[9];
    const ArgbPicture& guns = shots[10];
    const ArgbPicture& chosen = shots[11];
    const ArgbPicture& map = shots[12];
    EXPECT_NE(block(aircraft, 400, 260, 150, 150), block(sorted, 400, 260, 150, 150)) << "the aircraft list";
    EXPECT_NE(improveItems(guns), improveItems(improve)) << "the gun menu over the items";
    EXPECT_NE(improveItems(chosen), improveItems(improve)) << "the chosen items are lit";
    EXPECT_NE(candidateColumn(chosen), candidateColumn(improve)) << "the candidate's figures change";
    EXPECT_NE(run.log.find("trace question: 改良に800国力ポイントを消費します。よろしいですか"),
              std::string::npos)
        << "30 mm gun and bullet-proofing: " << run.log;
    EXPECT_NE(block(map, kImproveLeft, kImproveTop, 400, 272),
              block(chosen, kImproveLeft, kImproveTop, 400, 272))
        << "the map is back";
    EXPECT_NE(run.log.find("trace notice: １日に１度しか行えません"), std::string::npos)
        << "the improvement was made: " << run.log;
}

} // namespace
