// The ship-design mode as a player reaches it from a new regular game, played through the game's
// executable: 開発 → 艦船設計 on the command bar, the remaining designs' notice, a battleship's
// hull, then the machinery, armament and superstructure menus, a boiler, a turbine, a gun and the
// aft bridge placed, and the name typed. The shots are checked: the placed parts change the
// hull's views, the readout follows them and shows the name. Beside it a destroyer's torpedo mount
// and a submarine's machine guns, whose load and count the player is asked for, and a gun in hand
// in the preview box, with the end button's face after its placing ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/country_table.h"
#include "data/game_state.h"
#include "data/improved_unit_types.h"
#include "data/production_lines.h"
#include "data/troop_accessors.h"
#include "data/unit_types.h"
#include "game/day_step.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "platform/sys/cp932.h"
#include "shell/data_files.h"
#include "shipyard/aircraft_improvement.h"
#include "shipyard/deployment_rules.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::ArgbPicture;

// The design screen's client area (640 × 400) where the opening screen put the main window.
constexpr int kLeft = qorv::test::kGameClientLeft;
constexpr int kTop = qorv::test::kGameClientTop;

std::vector<std::uint32_t> block(const ArgbPicture& p, int x, int y, int w, int h) {
    return qorv::test::pictureArea(p, x, y, w, h);
}

// The two grid views, the readout's six lines and the corner where the selection menus open.
std::vector<std::uint32_t> grids(const ArgbPicture& p) {
    return block(p, kLeft + 8, kTop + 36, 624, 228);
}
std::vector<std::uint32_t> readout(const ArgbPicture& p) {
    return block(p, kLeft + 192, kTop + 284, 384, 96);
}
std::vector<std::uint32_t> titleLine(const ArgbPicture& p) {
    return block(p, kLeft + 192, kTop + 284, 384, 16);
}
std::vector<std::uint32_t> menuCorner(const ArgbPicture& p) {
    return block(p, kLeft + 16, kTop + 26, 100, 60);
}

// Menus open at (16, 26) of the client area; their items stand 24 pixels apart. The battleship
// laid out, named and finished, and the map back.
const std::string kDesignLayoutScript =
    // 開発, " 艦船設計", the notice's 確認, 戦艦, 戦艦A.
    "click 460 160\nwait 300\nclick 546 223\nwait 800\nshot notice.png\nclick 513 338\nwait 300\n"
    "shot classes.png\nclick 190 245\nwait 300\nclick 202 221\nwait 800\nshot empty.png\n"
    // Machinery: 通常機関, ボイラーI into the lower view; タービンI behind it.
    "click 256 163\nwait 300\nshot machinery.png\nclick 198 221\nwait 300\nclick 207 221\nwait 300\n"
    "move 428 339\nwait 100\nclick 428 339\nwait 300\n"
    "click 256 163\nwait 300\nclick 198 269\nwait 300\nclick 207 221\nwait 300\n"
    "move 380 339\nwait 100\nclick 380 339\nwait 300\n"
    // Armament: 兵装１, 砲, 46.0cm, the mount, 45口径, on the foredeck.
    "click 175 163\nwait 300\nshot armament.png\nclick 190 221\nwait 300\nclick 206 221\nwait 300\n"
    "click 190 221\nwait 300\nclick 190 221\nwait 300\nclick 190 221\nwait 300\n"
    "move 600 225\nwait 100\nclick 600 225\nwait 300\nmove 640 225\nwait 100\nshot half.png\n"
    // Another engine, ワルターI: the question whether to clear the machinery, answered いいえ.
    "click 256 163\nwait 300\nclick 198 245\nwait 300\nclick 207 221\nwait 300\nshot clear.png\n"
    "click 478 352\nwait 300\nshot kept.png\n"
    // Superstructure: 後艦橋 on the afterdeck.
    "click 336 163\nwait 300\nshot superstructure.png\nclick 190 245\nwait 300\n"
    "move 300 215\nwait 100\nclick 300 215\nwait 300\nmove 640 215\nwait 100\nshot placed.png\n"
    // The name typed: 艦型名入力, the text, 決定.
    "click 496 163\nwait 300\nclick 190 221\nwait 300\nshot name.png\ntext 雷鳴\nwait 100\n"
    "click 459 365\nwait 300\nshot named.png\n"
    // 前艦橋 and 探照灯 at the bridge; 設計終了: はい to end the placing, はい to end the design,
    // いいえ to its details.
    "click 336 163\nwait 300\nclick 190 221\nwait 300\nmove 470 215\nwait 100\nclick 470 215\nwait 300\n"
    "click 336 163\nwait 300\nclick 190 293\nwait 300\nmove 470 396\nwait 100\nclick 470 396\nwait 300\n"
    "move 640 215\nwait 100\nshot finished.png\n"
    "click 720 163\nwait 300\nclick 415 352\nwait 300\nclick 720 163\nwait 300\nclick 415 352\nwait 500\n"
    "click 478 352\nwait 1000\nshot back.png\n";
const std::string kDesignScript =
    kDesignLayoutScript +
    // A design a day: two 更新 to the next day (the second waiting out the day's battle notices),
    // then 開発, " 艦船設計", 確認, 参照設計.
    "click 544 160\nwait 1500\nclick 544 160\nwait 4000\n"
    "click 460 160\nwait 300\nclick 546 223\nwait 800\nclick 513 338\nwait 300\nshot design_menu.png\n"
    "click 198 245\nwait 500\nshot list.png\n"
    // 取消, and the menu left: the map comes back.
    "click 640 614\nwait 300\nkey Escape\nwait 1000\nshot map_again.png\nquit\n";

TEST(DesignModeScript, ANewBattleshipIsLaidOutThroughTheMenusAndItsReadoutFollows) {
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) QORV_MISSING("the game executable is not built");
    const fs::path dir = qorv::test::makeScratchDir("design_mode_script");
    // Under this seed (the first from 1 up) no battle of the player's comes up in the days the
    // script runs, which it does not answer.
    const auto run =
        qorv::test::runOwnGame(dir, std::string(qorv::test::kNewRegularGameLines) + kDesignScript, 3);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("trace notice: 残り64隻設計可能です"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("同名称"), std::string::npos) << "the name is free: " << run.log;

    const std::vector<ArgbPicture> shots = qorv::test::readDesktopShots(
        dir, {"notice.png", "classes.png", "empty.png", "machinery.png", "armament.png", "half.png",
              "superstructure.png", "placed.png", "name.png", "named.png", "finished.png", "back.png",
              "design_menu.png", "list.png", "map_again.png", "clear.png", "kept.png"});
    ASSERT_FALSE(HasFailure());
    const ArgbPicture& classes = shots[1];
    const ArgbPicture& empty = shots[2];
    const ArgbPicture& machinery = shots[3];
    const ArgbPicture& armament = shots[4];
    const ArgbPicture& half = shots[5];
    const ArgbPicture& superstructure = shots[6];
    const ArgbPicture& placed = shots[7];
    const ArgbPicture& name = shots[8];
    const ArgbPicture& named = shots[9];

    EXPECT_NE(grids(empty), grids(classes)) << "the hull's views are drawn once chosen";
    for (const ArgbPicture* menu : {&machinery, &armament, &superstructure})
        EXPECT_NE(menuCorner(*menu), menuCorner(empty)) << "a selection menu over the views";
    EXPECT_NE(grids(half), grids(empty)) << "the boiler, the turbine and the gun stand on the hull";
    EXPECT_NE(readout(half), readout(empty)) << "the readout lists the gun";
    EXPECT_NE(run.log.find("trace question: 変更されました クリアします"), std::string::npos) << run.log;
    EXPECT_NE(block(shots[15], kLeft + 160, kTop + 140, 300, 60),
              block(half, kLeft + 160, kTop + 140, 300, 60))
        << "the question over the views";
    // The boiler and the turbine in the lower view, as before the question.
    const auto machineryRoom = [](const ArgbPicture& p) {
        return block(p, kLeft + 232, kTop + 152, 90, 112);
    };
    EXPECT_EQ(machineryRoom(shots[16]), machineryRoom(half)) << "いいえ keeps the machinery";
    EXPECT_NE(machineryRoom(half), machineryRoom(empty));
    EXPECT_NE(grids(placed), grids(half)) << "the aft bridge stands on the deck";
    EXPECT_NE(block(name, kLeft + 160, kTop + 110, 300, 80), block(placed, kLeft + 160, kTop + 110, 300, 80))
        << "the name is asked for";
    EXPECT_NE(titleLine(named), titleLine(placed)) << "the readout's first line shows the name";

    // The design passed its check and became a type: the next day one design fewer remains, and
    // the reference list shows it in its first row.
    const ArgbPicture& finished = shots[10];
    const ArgbPicture& back = shots[11];
    const ArgbPicture& designMenu = shots[12];
    const ArgbPicture& list = shots[13];
    const ArgbPicture& mapAgain = shots[14];
    EXPECT_NE(grids(finished), grids(named)) << "the forward bridge and the searchlight stand";
    EXPECT_NE(run.log.find("trace question: 設計を終了します"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("trace question: 詳細を表示します"), std::string::npos) << "the type was made";
    EXPECT_NE(run.log.find("trace notice: 残り63隻設計可能です"), std::string::npos) << run.log;
    EXPECT_NE(grids(back), grids(finished)) << "the map is back";
    EXPECT_NE(menuCorner(designMenu), menuCorner(empty)) << "新規設計, 参照設計, 艦船削除";
    // The list's client area (144 × 212, centred on the desktop with its frame) stands at (568, 415);
    // its rows of 16 start 24 below, under the class combo.
    const int listLeft = 568, firstRow = 415 + 24;
    EXPECT_EQ(block(list, listLeft, firstRow + 16, 100, 14), block(list, listLeft, firstRow + 32, 100, 14))
        << "the second row is as empty as the third";
    EXPECT_NE(block(list, listLeft, firstRow, 100, 14), block(list, listLeft, firstRow + 16, 100, 14))
        << "the new type's name in the first row";
    EXPECT_NE(block(mapAgain, listLeft, firstRow, 100, 60), block(list, listLeft, firstRow, 100, 60))
        << "the list is gone";
    EXPECT_NE(menuCorner(mapAgain), menuCorner(designMenu)) << "the menu is gone";
}

// The production lines' category of ships.
constexpr WORD kShipLines = 0;

bool listed(const std::vector<WORD>& list, WORD type) {
    return std::find(list.begin(), list.end(), type) != list.end();
}

// A design to a ship at sea: the battleship above laid out and finished in the design mode of a new
// regular game, which is saved. Loaded back, the day's end steps the days: the new type is not
// buildable on the sixth and is offered by the construction page (建造) on the seventh, as an
// improved aircraft type is by the aircraft orders on its third. One ship of it is ordered on a
// free line; when its days have passed it lies among the idle ships, and it is put into a new
// squadron.
TEST(DesignModeScript, AFinishedDesignIsBuiltOnTheSeventhDayAndPutIntoASquadron) {
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) QORV_MISSING("the game executable is not built");
    const char* data = std::getenv("QORV_SRCPATH");
    if (data == nullptr || !fs::exists(fs::path(data) / "game/scen002.ktq"))
        QORV_MISSING("the build's data tree is not made");
    const fs::path dir = qorv::test::makeScratchDir("design_to_sea");
    fs::create_directories(dir / "dst");
    const qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    const auto run =
        qorv::test::runOwnGame(dir,
                               std::string(qorv::test::kNewRegularGameLines) + kDesignLayoutScript +
                                   qorv::test::kSaveSlotTwoLines + "quit\n",
                               1);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.log;
    ASSERT_NE(run.log.find("trace question: 詳細を表示します"), std::string::npos) << "the type was made";
    ASSERT_NE(run.log.find("trace notice: セーブを完了しました"), std::string::npos) << run.log;

    readInstallPaths();
    ASSERT_EQ(initModules(), 1);
    ASSERT_EQ(loadAllData((dir / "dst/USER02.KTQ").string().c_str()), 1);
    WORD design = kUnitTypeCount;
    for (WORD t = kFirstUserType; t < kUnitTypeCount && design == kUnitTypeCount; ++t)
        if (checkUDexistence(t) == 1 && getUDfCountry(t) == 0 && !isAircraftKind(getUDtype(t))) design = t;
    ASSERT_NE(design, kUnitTypeCount) << "the saved game holds the design";
    const BYTE kind = getUDtype(design);

    // An improved aircraft type, as the improvement's 実行 makes it: bullet-proofing, offered always.
    const std::vector<WORD> improvable = listImprovableAircraft();
    ASSERT_FALSE(improvable.empty());
    AircraftImprovement work;
    ASSERT_TRUE(beginAircraftImprovement(work, improvable.front()));
    toggleImprovementItem(work, 3);
    setCDcPoint(0, getCDcPoint(0) + improvementCost(work.chosen));
    ASSERT_EQ(completeAircraftImprovement(work, sj("改良機")), 1);
    const WORD improved = work.slot;
    const BYTE airKind = getUDtype(improved);

    struct Case {
        const char* what;
        WORD type;
        WORD days;
        std::function<bool()> offered;
    };
    const Case cases[] = {
        {"the design on the construction page", design, 7,
         [&] { return listed(buildableShipTypes(0, kind), design); }},
        {"the improved aircraft type among the orders", improved, 3,
         [&] { return listed(orderableAircraftTypes(0, airKind), improved); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getUDnEnter(c.type), c.days) << c.what;
        EXPECT_EQ(checkUDfUseableUnit(c.type), 0) << c.what;
    }
    // The developer's day skip runs the day's end as the day cycle does, without the notices.
    gNoticeSwitch = 0;
    for (WORD day = 1; day <= 7; ++day) {
        ASSERT_EQ(runDayStep(), 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " after day step " + std::to_string(day));
            EXPECT_EQ(checkUDfUseableUnit(c.type) != 0, day >= c.days);
            EXPECT_EQ(c.offered(), day >= c.days);
        }
    }

    // One ship of the design on the first free line.
    const int line = freeShipLine(0);
    ASSERT_GE(line, 0);
    setCDcPoint(0, getCDcPoint(0) + getUDnCPoint(design));
    setCDprofPoint(0, static_cast<WORD>(std::min<DWORD>(
                          0xFFFF, getCDprofPoint(0) + shipIndustrialShare(getUDnCPoint(design)))));
    ASSERT_EQ(orderShip(0, design, pgetUDsName(design)), ShipOrder::Placed);
    const auto at = static_cast<WORD>(line);
    EXPECT_EQ(getPLno(0, kShipLines, at), design + 1);
    const WORD days = getPLday(0, kShipLines, at);
    ASSERT_GT(days, 0);
    const auto idleOfDesign = [&] {
        for (WORD key : idleShips(0, kind))
            if (getTDnoUnit(0, static_cast<WORD>(key & 0xFFF)) == design)
                return static_cast<int>(key & 0xFFF);
        return -1;
    };
    for (WORD day = 1; day < days; ++day)
        ASSERT_EQ(runDayStep(), 0);
    EXPECT_EQ(idleOfDesign(), -1) << "a day before its days have passed";
    ASSERT_EQ(runDayStep(), 0);
    const int ship = idleOfDesign();
    ASSERT_GE(ship, 0) << "the ship lies among the idle ships when its days have passed";
    EXPECT_EQ(getPLno(0, kShipLines, at), 0) << "the line is free again";

    const WORD squadron = makeSquadron(0, kind);
    ASSERT_NE(squadron, kNewSquadronIndex);
    ASSERT_TRUE(assignShip(0, static_cast<WORD>(ship), squadron));
    EXPECT_EQ(getTDnoCorps(0, static_cast<WORD>(ship)), squadron);
    EXPECT_EQ(idleOfDesign(), -1);
    const std::vector<WORD> members = squadronMembers(0, squadron);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0] & 0xFFF, ship);
    gNoticeSwitch = 1;
    exitModules();
}

// A destroyer's torpedoes: 駆逐艦A, a boiler and a turbine as above, then 兵装１, 魚雷, 61.0cm, the
// first mount, on the foredeck. The next selection asks first how many torpedoes the mount carries:
// 4 and the calculator's return.
constexpr const char* kTorpedoScript =
    "click 460 160\nwait 300\nclick 546 223\nwait 800\nclick 513 338\nwait 300\n"
    "click 190 293\nwait 300\nclick 202 221\nwait 800\n"
    "click 256 163\nwait 300\nclick 198 221\nwait 300\nclick 207 221\nwait 300\n"
    "move 428 339\nwait 100\nclick 428 339\nwait 300\n"
    "click 256 163\nwait 300\nclick 198 269\nwait 300\nclick 207 221\nwait 300\n"
    "move 380 339\nwait 100\nclick 380 339\nwait 300\nshot machinery.png\n"
    "click 175 163\nwait 300\nclick 190 221\nwait 300\nclick 190 293\nwait 300\nclick 190 221\nwait 300\n"
    "click 190 221\nwait 300\nmove 600 250\nwait 100\nclick 600 250\nwait 300\nmove 640 225\nwait 100\n"
    "shot torpedo.png\n"
    // 機関: the load prompt comes up before the menu; 4, return; the menu that follows left.
    "click 256 163\nwait 500\nshot prompt.png\nclick 368 336\nwait 100\nclick 415 385\nwait 300\n"
    "key Escape\nwait 300\nshot loaded.png\nquit\n";

TEST(DesignModeScript, ADestroyersTorpedoMountAsksForItsLoadAndTheReadoutShowsIt) {
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) QORV_MISSING("the game executable is not built");
    const fs::path dir = qorv::test::makeScratchDir("design_mode_torpedo_script");
    const auto run =
        qorv::test::runOwnGame(dir, std::string(qorv::test::kNewRegularGameLines) + kTorpedoScript, 1);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;

    const std::vector<ArgbPicture> shots =
        qorv::test::readDesktopShots(dir, {"machinery.png", "torpedo.png", "prompt.png", "loaded.png"});
    ASSERT_FALSE(HasFailure());
    const ArgbPicture& machinery = shots[0];
    const ArgbPicture& torpedo = shots[1];
    const ArgbPicture& prompt = shots[2];
    const ArgbPicture& loaded = shots[3];
    // The readout's second line is the first armament group's.
    const auto firstGroup = [](const ArgbPicture& p) { return block(p, kLeft + 192, kTop + 300, 384, 16); };
    // The calculator stands over the middle of the views.
    const auto calculator = [](const ArgbPicture& p) { return block(p, kLeft + 220, kTop + 104, 200, 150); };

    EXPECT_NE(grids(torpedo), grids(machinery)) << "the torpedo mount stands on the foredeck";
    EXPECT_NE(firstGroup(torpedo), firstGroup(machinery)) << "the readout lists the torpedoes";
    EXPECT_NE(calculator(prompt), calculator(torpedo)) << "the load is asked for";
    EXPECT_EQ(firstGroup(prompt), firstGroup(torpedo)) << "no load before the answer";
    EXPECT_NE(firstGroup(loaded), firstGroup(prompt)) << "the answer is the readout's load";
    EXPECT_EQ(calculator(loaded), calculator(torpedo)) << "the prompt and the menu are gone";
}

// A submarine's machine guns: 潜水艦A, ディーゼルI in the lower view, then 兵装１ and 機銃, which asks
// for their count at once: 2 and the calculator's return.
constexpr const char* kSubmarineGunScript =
    "click 460 160\nwait 300\nclick 546 223\nwait 800\nclick 513 338\nwait 300\n"
    "click 190 317\nwait 300\nclick 202 221\nwait 800\n"
    "click 256 163\nwait 300\nclick 198 221\nwait 300\nclick 207 221\nwait 300\n"
    "move 428 355\nwait 100\nclick 428 355\nwait 300\nmove 640 225\nwait 100\nshot engine.png\n"
    "click 175 163\nwait 300\nclick 190 221\nwait 300\nclick 190 245\nwait 500\nshot prompt.png\n"
    "click 392 360\nwait 100\nclick 415 385\nwait 300\nshot loaded.png\nquit\n";

TEST(DesignModeScript, ASubmarinesMachineGunsAreACountAskedForAndShownInTheReadout) {
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) QORV_MISSING("the game executable is not built");
    const fs::path dir = qorv::test::makeScratchDir("design_mode_submarine_script");
    const auto run =
        qorv::test::runOwnGame(dir, std::string(qorv::test::kNewRegularGameLines) + kSubmarineGunScript, 1);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;

    const std::vector<ArgbPicture> shots =
        qorv::test::readDesktopShots(dir, {"engine.png", "prompt.png", "loaded.png"});
    ASSERT_FALSE(HasFailure());
    const auto firstGroup = [](const ArgbPicture& p) { return block(p, kLeft + 192, kTop + 300, 384, 16); };
    const auto calculator = [](const ArgbPicture& p) { return block(p, kLeft + 220, kTop + 104, 200, 150); };
    EXPECT_NE(calculator(shots[1]), calculator(shots[0])) << "the count is asked for";
    EXPECT_EQ(firstGroup(shots[1]), firstGroup(shots[0])) << "no guns before the answer";
    EXPECT_NE(firstGroup(shots[2]), firstGroup(shots[1])) << "the readout lists the guns";
    EXPECT_EQ(calculator(shots[2]), calculator(shots[0])) << "the prompt is gone";
}

// The part in hand and the end button's face: 戦艦A with a boiler, then 兵装１, 砲, 46.0cm, the
// mount and 45口径 put on the foredeck (the gun stays in hand for the next copy), the preview box
// switched to the other view, then 設計終了 with はい to end the placing and the pointer moved off
// the button.
constexpr const char* kPreviewScript =
    "click 460 160\nwait 300\nclick 546 223\nwait 800\nclick 513 338\nwait 300\n"
    "click 190 245\nwait 300\nclick 202 221\nwait 800\nmove 300 470\nwait 100\nshot empty.png\n"
    "click 256 163\nwait 300\nclick 198 221\nwait 300\nclick 207 221\nwait 300\n"
    "move 428 339\nwait 100\nclick 428 339\nwait 300\n"
    "click 175 163\nwait 300\nclick 190 221\nwait 300\nclick 206 221\nwait 300\n"
    "click 190 221\nwait 300\nclick 190 221\nwait 300\nclick 190 221\nwait 300\n"
    "move 600 225\nwait 100\nclick 600 225\nwait 300\nmove 300 470\nwait 100\nshot first.png\n"
    "click 250 470\nwait 300\nmove 300 470\nwait 100\nshot other.png\n"
    "move 720 163\nwait 100\nclick 720 163\nwait 300\nclick 415 352\nwait 300\n"
    "move 300 470\nwait 100\nshot ended.png\nquit\n";

// The pixels of one colour in an area, as connected pieces (side by side), each a mask cropped to
// where it lies.
struct ColourPiece {
    int width = 0, height = 0;
    std::vector<bool> set;
    bool operator==(const ColourPiece&) const = default;
};
std::vector<ColourPiece> piecesOf(const ArgbPicture& p, int x, int y, int w, int h, std::uint32_t colour) {
    const std::vector<std::uint32_t> area = block(p, x, y, w, h);
    std::vector<bool> seen(area.size(), false);
    std::vector<ColourPiece> pieces;
    for (std::size_t start = 0; start < area.size(); ++start) {
        if (seen[start] || area[start] != colour) continue;
        std::vector<std::size_t> cells{start}, open{start};
        seen[start] = true;
        while (!open.empty()) {
            const std::size_t at = open.back();
            open.pop_back();
            const int i = static_cast<int>(at) % w, j = static_cast<int>(at) / w;
            for (const auto& [di, dj] :
                 {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int ni = i + di, nj = j + dj;
                if (ni < 0 || nj < 0 || ni >= w || nj >= h) continue;
                const auto next = static_cast<std::size_t>(nj * w + ni);
                if (seen[next] || area[next] != colour) continue;
                seen[next] = true;
                cells.push_back(next);
                open.push_back(next);
            }
        }
        int left = w, top = h, right = -1, bottom = -1;
        for (std::size_t c : cells) {
            const int i = static_cast<int>(c) % w, j = static_cast<int>(c) / w;
            left = std::min(left, i), right = std::max(right, i);
            top = std::min(top, j), bottom = std::max(bottom, j);
        }
        ColourPiece piece{right - left + 1, bottom - top + 1, {}};
        piece.set.assign(static_cast<std::size_t>(piece.width * piece.height), false);
        for (std::size_t c : cells)
            piece.set[static_cast<std::size_t>((static_cast<int>(c) / w - top) * piece.width +
                                               static_cast<int>(c) % w - left)] = true;
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

TEST(DesignModeScript, ThePreviewShowsThePartsPicturesAndTheEndButtonKeepsItsFace) {
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) QORV_MISSING("the game executable is not built");
    const fs::path dir = qorv::test::makeScratchDir("design_mode_preview_script");
    const auto run =
        qorv::test::runOwnGame(dir, std::string(qorv::test::kNewRegularGameLines) + kPreviewScript, 1);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_NE(run.log.find("trace question: 配置を終了します"), std::string::npos) << run.log;
    const std::vector<ArgbPicture> shots =
        qorv::test::readDesktopShots(dir, {"empty.png", "first.png", "other.png", "ended.png"});
    ASSERT_FALSE(HasFailure());

    // The preview box (24, 280, 128 × 88) shows the gun as the grids draw it: each piece of its
    // colour, the turret with its barrels in one view and after the switch in the other, is a piece
    // of the gun on that view's grid.
    const auto preview = [](const ArgbPicture& p) { return block(p, kLeft + 24, kTop + 280, 128, 88); };
    std::map<std::uint32_t, int> counts;
    for (std::uint32_t c : preview(shots[1]))
        if ((c & 0xFFFFFF) != 0) ++counts[c];
    ASSERT_FALSE(counts.empty()) << "the gun in the preview";
    const std::uint32_t gun = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                  return a.second < b.second;
                              })->first;
    const auto inPreview = [&](const ArgbPicture& p) {
        return piecesOf(p, kLeft + 24, kTop + 280, 128, 88, gun);
    };
    const std::vector<ColourPiece> upper = piecesOf(shots[1], kLeft + 8, kTop + 36, 624, 112, gun);
    const std::vector<ColourPiece> lower = piecesOf(shots[1], kLeft + 8, kTop + 152, 624, 112, gun);
    const auto within = [](const std::vector<ColourPiece>& shown, const std::vector<ColourPiece>& view) {
        return !shown.empty() && std::all_of(shown.begin(), shown.end(), [&](const ColourPiece& piece) {
            return std::find(view.begin(), view.end(), piece) != view.end();
        });
    };
    const std::vector<ColourPiece> first = inPreview(shots[1]);
    const std::vector<ColourPiece> other = inPreview(shots[2]);
    EXPECT_NE(first, other) << "the view switched";
    EXPECT_TRUE((within(first, upper) && within(other, lower)) ||
                (within(first, lower) && within(other, upper)))
        << "preview pieces " << first.size() << " then " << other.size() << "; views " << upper.size() << ", "
        << lower.size();

    // Back to no part in hand and the pointer off the button, the end button shows 設計終了 as it
    // did before the gun, not the inverse of a highlight.
    const auto endButton = [](const ArgbPicture& p) { return block(p, kLeft + 560, kTop + 8, 64, 17); };
    EXPECT_EQ(endButton(shots[3]), endButton(shots[0]));
    EXPECT_NE(endButton(shots[1]), endButton(shots[0])) << "配置終了 while the gun is in hand";
}

} // namespace
