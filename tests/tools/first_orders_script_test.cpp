// The orders a new player gives first, played through the game's executable as README.md tells
// them, step by step, so that a step that stops working fails here:
//
// - A division moved by road: a new regular game, 大阪's 基地情報, the count beside 師団, the
//   division's row and 移動. The pick leaves the bases the division may go to with their usual flag
//   and frames the others; a click on a framed base does nothing, the right button ends the pick
//   with 基地情報 back; started again, a click on 名古屋 gives the order, and the day's movement after
//   更新 takes the division there.
// - A fleet's route in a fought battle: the battle-interface save's day run into its battle and
//   fought. The ship under the fleet's plain flag leads: its 目標 takes two route points, the last
//   clicked again, and once the battle runs every ship of its fleet has closed on the route. A ship
//   under a swallowtail flag (the flagship of another squadron of the fleet) is refused the same
//   point with "設定できるのは攻撃目標のみです", and a fleet given no route keeps its place.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/map_point.h"
#include "data/scenario_record.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "end_to_end_battle_part.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "platform/sys/cp932.h"
#include "shell/data_files.h"
#include "support/game_script.h"
#include "support/test_env.h"
#include "tool_runner.h"
#include "ui_battle_positions.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::ArgbPicture;
using namespace qorv::test::ui_battle;
using qorv::test::end_to_end::clickOnMap;
using qorv::test::end_to_end::kBattleDialogs;
using qorv::test::end_to_end::kCarrierMark;
using qorv::test::end_to_end::kSubmarineMark;
using qorv::test::end_to_end::saveSlotLines;

std::string line(const char* verb, POINT p) {
    return std::string(verb) + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

// The game's data, loaded in this process from a save the run made; false when it does not load.
bool loadSave(const fs::path& save) {
    (void)readInstallPaths(); // the data tree is named by QORV_SRCPATH, which the run had too
    return initModules() == 1 && loadAllData(save.string().c_str()) == 1;
}

// ---- A division's move ----

// A new regular game's view stands with its top-left cell at (321, 159) (centred on the capital);
// a cell's middle on the desktop, for a window the opening screen placed.
POINT cellOnNewGameMap(int x, int y) {
    return {qorv::test::kGameClientLeft + (x - 321) * 8 + 4,
            qorv::test::kGameClientTop + 28 + (y - 159) * 8 + 4};
}
// The bases' cells (content/world/bases.tsv): 大阪 and 名古屋 are joined by road, 東京 is not one
// of 大阪's neighbours by road.
const POINT kOsaka = cellOnNewGameMap(367, 182);
const POINT kNagoya = cellOnNewGameMap(370, 182);
const POINT kTokyo = cellOnNewGameMap(377, 180);

// 大阪's 基地情報 opens at the map's top-left; the count beside 師団 is its third button. That
// opens 艦隊戦隊情報 on its 師団 page, whose first row is the division, and whose 移動 (right of 燃料
// 平均化) starts the pick.
const std::string kDivisionPickLines =
    "click 233 275\nwait 800\nclick 340 290\nwait 300\nclick 428 424\nwait 800\n";

std::string divisionMoveScript() {
    std::string s = qorv::test::kNewRegularGameLines + "shot map.png\n";
    s += line("click", kOsaka) + "wait 800\nshot osaka.png\n" + kDivisionPickLines + "shot pick.png\n";
    // A framed base: nothing happens.
    s += line("click", kTokyo) + "wait 800\nshot framed_clicked.png\n";
    // The right button ends the pick: 大阪's 基地情報 is back.
    s += line("rclick", kTokyo) + "wait 800\nshot pick_ended.png\n";
    // Again, and 名古屋, which keeps its flag: the order.
    s += kDivisionPickLines + line("click", kNagoya) + "wait 800\nshot ordered.png\nkey Escape\nwait 300\n";
    // 更新: the day's movement, then the second orders, where the game is saved.
    s += std::string(kUpdateClick) + "wait 3000\nshot moved.png\n" + qorv::test::kSaveSlotTwoLines + "quit\n";
    return s;
}

// The pixels that differ in the box of 24 x 24 round the point.
int changedAround(const ArgbPicture& a, const ArgbPicture& b, POINT p) {
    return differingPixels(a, b, Box{p.x - 12, p.y - 12, 24, 24});
}

WORD baseNamed(const char* utf8) {
    const std::string name = utf8ToCp932(utf8);
    for (WORD b = 0; b < getSDnumBase(); ++b) {
        const BYTE* shown = pgetBDnameBase(b);
        if (shown != nullptr && std::string(reinterpret_cast<const char*>(shown), name.size()) == name)
            return b;
    }
    return kNoBase;
}

TEST(FirstOrdersScript, ADivisionPickedAsTheReadmeSaysMovesToABaseThatKeepsItsFlag) {
    if (skipWithoutGame()) QORV_MISSING("the game executable or the build's data tree is not made");
    const fs::path dir = qorv::test::testOutputDir() / "first_orders_division";
    fs::remove_all(dir);
    fs::create_directories(dir / "dst");
    qorv::test::writeFileBytes(qorv::test::ownIniPath(dir), "[Enviroment]\r\n");
    setenv("QORV_DSTPATH", (dir / "dst/").c_str(), 1);
    const auto run = qorv::test::runOwnGame(dir, divisionMoveScript(), 1);
    unsetenv("QORV_DSTPATH");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;
    // The clicks that do nothing say nothing either: the run's one notice is the save's.
    const auto notice = run.log.find("trace notice: ");
    EXPECT_EQ(notice, run.log.find("trace notice: セーブを完了しました")) << run.log;
    EXPECT_EQ(run.log.find("trace notice: ", notice + 1), std::string::npos) << run.log;

    const auto shots = qorv::test::readDesktopShots(
        dir, {"map.png", "osaka.png", "pick.png", "framed_clicked.png", "pick_ended.png", "ordered.png"});
    ASSERT_EQ(shots.size(), 6u);
    const ArgbPicture &map = shots[0], &osaka = shots[1], &pick = shots[2], &framedClicked = shots[3],
                      &pickEnded = shots[4], &ordered = shots[5];
    // The pick: the base the division may go to keeps its flag, the others (its own among them) are
    // framed.
    EXPECT_EQ(changedAround(map, pick, kNagoya), 0) << "名古屋 is offered";
    EXPECT_GT(changedAround(map, pick, kTokyo), 20) << "東京 is framed";
    EXPECT_GT(changedAround(map, pick, kOsaka), 20) << "大阪 is framed";
    // 基地情報 closed for the pick, and a framed base clicked changes nothing on screen.
    const Box baseInfo{140, 180, 140, 70};
    EXPECT_GT(differingPixels(osaka, pick, baseInfo), 2000);
    EXPECT_EQ(differingPixels(pick, framedClicked, Box{0, 0, 1280, 1024}), 0);
    // The right button ended the pick without an order: 基地情報 is back, the flags unframed.
    EXPECT_EQ(differingPixels(osaka, pickEnded, baseInfo), 0);
    EXPECT_EQ(changedAround(map, pickEnded, kTokyo), 0);
    // The order ends the pick the same way.
    EXPECT_EQ(differingPixels(osaka, ordered, baseInfo), 0);
    EXPECT_EQ(changedAround(map, ordered, kTokyo), 0);

    // The division that stood at 大阪 in the new game stands at 名古屋 after the day's movement.
    ASSERT_TRUE(loadSave(dir / "dst/USER02.KTQ"));
    const WORD osakaBase = baseNamed("大阪");
    const WORD nagoyaBase = baseNamed("名古屋");
    ASSERT_NE(osakaBase, kNoBase);
    ASSERT_NE(nagoyaBase, kNoBase);
    std::vector<WORD> keys(kTroopListCapacity);
    EXPECT_EQ(getTDlistGroundAtBase(0, osakaBase, keys), 0) << "大阪's one division left";
    const int atNagoya = getTDlistGroundAtBase(0, nagoyaBase, keys);
    bool arrived = false;
    for (int i = 0; i < atNagoya; ++i) {
        const std::string name(
            reinterpret_cast<const char*>(pgetTDsName(0, unitKeyIndex(keys[static_cast<std::size_t>(i)]))));
        arrived = arrived || name.starts_with(utf8ToCp932("第４０師団"));
    }
    EXPECT_TRUE(arrived) << "第４０師団 at 名古屋";
    EXPECT_EQ(exitModules(), 1);
}

// ---- A fleet's route in a battle ----

// Two points of open sea east of the fleet, toward the base: the route.
constexpr POINT kFirstPoint{320, 300}, kSecondPoint{450, 300};
// The battle runs this long between the saves (virtual milliseconds, a few minutes of battle).
constexpr int kBattleRun = 200;

// The battle fought from the choice, with or without the README's route; saved before it runs
// (slot 2) and after (slot 3).
std::string battleScript(bool route) {
    const POINT carrier = orderDialogClient(kCarrierMark.x, kCarrierMark.y);
    const POINT submarine = orderDialogClient(kSubmarineMark.x, kSubmarineMark.y);
    std::string s = qorv::test::kLoadSlotOneLines + "wait 1500\n" + kUpdateClick + "wait 3000\n" +
                    kFightClick + "wait 1000\n" + kOccurredClick + "wait 3000\nshot tactical.png\n";
    if (route) {
        // The submarine squadron's flagship, under its swallowtail: a route point is refused, the
        // notice closed, and the right button ends the pick.
        s += clickOnMap(kSubmarineMark) + "wait 800\nshot submarine_dialog.png\n" +
             orderButton(submarine, 8, 45) + "wait 500\n" + line("click", kFirstPoint) +
             "wait 500\nkey Return\nwait 300\n" + line("rclick", kFirstPoint) + "wait 300\n";
        // The leading ship, under the fleet's plain flag: two points, the last clicked again.
        s += clickOnMap(kCarrierMark) + "wait 800\nshot leader_dialog.png\n" + orderButton(carrier, 8, 45) +
             "wait 500\n" + line("click", kFirstPoint) + "wait 300\n" + line("click", kSecondPoint) +
             "wait 300\n" + line("click", kSecondPoint) + "wait 500\n";
    }
    s += saveSlotLines(2, kBattleDialogs) + "shot before.png\n";
    s += std::string(kResumeClick) + "wait " + std::to_string(kBattleRun) + "\n" + kResumeClick +
         "wait 1000\nshot after.png\n";
    s += saveSlotLines(3, kBattleDialogs) + "quit\n";
    return s;
}

struct Ship {
    WORD troop = 0;
    long x = 0, y = 0;
};

// The player's ships in the battle, by troop, with their positions.
std::map<WORD, Ship> shipsInBattle() {
    std::map<WORD, Ship> ships;
    for (WORD i = 0; i < getTTTtroopCount(); ++i) {
        WORD country = 0, troop = 0;
        getTTTtroop(i, &country, &troop);
        if (country != 0 || checkTDenter(0, troop) != 1 || (getUDtype(getTDnoUnit(0, troop)) & 0xA0) == 0)
            continue;
        WORD at[2] = {};
        getTDposition(0, troop, at);
        ships[troop] = {troop, at[0], at[1]};
    }
    return ships;
}

long distanceSquared(const Ship& s, DWORD point) {
    const long dx = s.x - static_cast<long>(point & 0xFFFF), dy = s.y - static_cast<long>(point >> 16);
    return dx * dx + dy * dy;
}

TEST(FirstOrdersScript, OnlyTheShipUnderTheFleetsPlainFlagTakesARouteAndItsFleetClosesOnIt) {
    if (skipWithoutGame()) QORV_MISSING("the game executable or the build's data tree is not made");
    const std::string settings =
        "ReportMode=" + utf8ToCp932("なし") + "\r\nRealFightMode=" + utf8ToCp932("なし") + "\r\n";
    const ScriptRun routed = runFromUiBattleSave("first_orders_route", battleScript(true), settings, 7);
    ASSERT_EQ(routed.exitCode, 0) << routed.out << routed.log;
    const ScriptRun still = runFromUiBattleSave("first_orders_no_route", battleScript(false), settings, 7);
    ASSERT_EQ(still.exitCode, 0) << still.out << still.log;
    EXPECT_EQ(routed.log.find("message box"), std::string::npos) << routed.log;
    EXPECT_NE(routed.log.find("trace notice: 設定できるのは攻撃目標のみです"), std::string::npos)
        << "the swallowtail's ship takes no route point\n"
        << routed.log;

    // On the map the two ships fly their flags: a swallowtail's fly is cut, so that the middle of its
    // last column is the sea.
    const ArgbPicture map = qorv::test::readPngFile(routed.dir / "tactical.png");
    constexpr std::uint32_t kFlagWhite = 0xE1E1E1;
    constexpr POINT kCarrierFlagFly{171, 362}, kSubmarineFlagFly{203, 330};
    EXPECT_EQ(pixel(map, kCarrierFlagFly.x, kCarrierFlagFly.y), kFlagWhite) << "a plain flag";
    EXPECT_EQ(pixel(map, kCarrierFlagFly.x - 3, kCarrierFlagFly.y - 5), kFlagWhite) << "a flag";
    EXPECT_NE(pixel(map, kSubmarineFlagFly.x, kSubmarineFlagFly.y), kFlagWhite) << "a swallowtail";
    EXPECT_EQ(pixel(map, kSubmarineFlagFly.x - 3, kSubmarineFlagFly.y - 5), kFlagWhite) << "a flag";

    // The two order dialogs show the ships' flags on their second line: the fleet's plain flag for
    // the leading ship, the swallowtail for the other squadron's flagship. A swallowtail's fly is cut:
    // the middle of its last column is the line's maroon.
    const POINT carrier = orderDialogClient(kCarrierMark.x, kCarrierMark.y);
    const POINT submarine = orderDialogClient(kSubmarineMark.x, kSubmarineMark.y);
    const ArgbPicture leaderDialog = qorv::test::readPngFile(routed.dir / "leader_dialog.png");
    const ArgbPicture submarineDialog = qorv::test::readPngFile(routed.dir / "submarine_dialog.png");
    const auto flyMiddle = [](const ArgbPicture& shot, POINT client) {
        return pixel(shot, client.x + 8 + 14, client.y + 27 + 7);
    };
    constexpr std::uint32_t kMaroon = 0x800000;
    EXPECT_NE(flyMiddle(leaderDialog, carrier), kMaroon) << "a plain flag";
    EXPECT_EQ(flyMiddle(submarineDialog, submarine), kMaroon) << "a swallowtail";

    // The route is in one squadron alone, the fleet's flagship squadron (the submarines' has none),
    // and its flagship leads.
    ASSERT_TRUE(loadSave(routed.dir / "dst/USER02.KTQ"));
    const std::map<WORD, Ship> before = shipsInBattle();
    constexpr DWORD kNoPoint = packMapPoint(kNoTacTarget, kNoTacTarget);
    WORD corps = kNoSquadron;
    for (const auto& [troop, ship] : before) {
        const WORD c = getTDnoCorps(0, troop);
        DWORD point = kNoPoint;
        if (c < kSquadronsPerPower) getCpDtarget(0, c, 0, &point);
        if (point == kNoPoint) continue;
        EXPECT_TRUE(corps == kNoSquadron || corps == c) << "one squadron with a route";
        corps = c;
    }
    ASSERT_NE(corps, kNoSquadron);
    const WORD fleet = getCpDnoFleet(0, corps);
    ASSERT_LT(fleet, kFleetsPerCountry);
    EXPECT_EQ(getFDnoFlagship(0, fleet), corps);
    const WORD leader = getCpDnoFlagship(0, corps);
    ASSERT_TRUE(before.contains(leader));
    DWORD first = kNoPoint, second = kNoPoint;
    getCpDtarget(0, corps, 0, &first);
    getCpDtarget(0, corps, 1, &second);
    EXPECT_NE(second, kNoPoint) << "two points";
    std::vector<WORD> fleetShips;
    for (const auto& [troop, ship] : before) {
        const WORD c = getTDnoCorps(0, troop);
        if (c < kSquadronsPerPower && getCpDnoFleet(0, c) == fleet) fleetShips.push_back(troop);
    }
    EXPECT_GT(fleetShips.size(), 1u);
    EXPECT_EQ(exitModules(), 1);

    // After a few minutes of battle every ship of the fleet still in it (the leading ship among them)
    // is nearer the route's first point.
    ASSERT_TRUE(loadSave(routed.dir / "dst/USER03.KTQ"));
    const std::map<WORD, Ship> after = shipsInBattle();
    EXPECT_EQ(exitModules(), 1);
    ASSERT_TRUE(after.contains(leader));
    int closed = 0;
    for (WORD troop : fleetShips) {
        if (!after.contains(troop)) continue;
        SCOPED_TRACE("troop " + std::to_string(troop));
        EXPECT_LT(distanceSquared(after.at(troop), first), distanceSquared(before.at(troop), first));
        ++closed;
    }
    EXPECT_GT(closed, 1) << "the leading ship and others of its fleet";
    // Without the route the same minutes leave the fleet where it entered.
    ASSERT_TRUE(loadSave(still.dir / "dst/USER02.KTQ"));
    const std::map<WORD, Ship> stillBefore = shipsInBattle();
    EXPECT_EQ(exitModules(), 1);
    ASSERT_TRUE(loadSave(still.dir / "dst/USER03.KTQ"));
    const std::map<WORD, Ship> stillAfter = shipsInBattle();
    EXPECT_EQ(exitModules(), 1);
    ASSERT_TRUE(stillAfter.contains(leader));
    for (WORD troop : fleetShips) {
        if (!stillAfter.contains(troop)) continue;
        SCOPED_TRACE("troop " + std::to_string(troop));
        ASSERT_TRUE(stillBefore.contains(troop));
        EXPECT_EQ(stillAfter.at(troop).x, stillBefore.at(troop).x);
        EXPECT_EQ(stillAfter.at(troop).y, stillBefore.at(troop).y);
    }
}

} // namespace
