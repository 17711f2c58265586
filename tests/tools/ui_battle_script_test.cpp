// The game executable run headless with scripts over the battle-interface save (the day's second
// wait for orders with a day attack of the player's fleet and air groups on an enemy base): 更新
// runs the day into its battle phase, where the battle-occurred choice comes up. Left to 委任, the
// battle is resolved and the result reports of side 1 and then side 0 follow; chosen to fight, the
// battle-occurred report shows its pictures before the tactical map opens.
//
// The strategic map's window keeps the place the opening screen gave it: its client area's middle
// is at (448, 343) of the 1280 x 1024 desktop, where the choice and the reports are centred.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battleui/attack_settings.h"
#include "battleui/corps_member_list.h"
#include "battleui/facility_list.h"
#include "battleui/tactical_fleet_page.h"
#include "battleui/tactical_hq_window.h"
#include "battleui/tactical_info_window.h"
#include "battleui/tactical_list_window.h"
#include "battleui/tactical_result_window.h"
#include "battleui/unit_order_dialog.h"
#include "platform/sys/cp932.h"
#include "platform/win/window.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"
#include "tool_runner.h"
#include "ui_battle_positions.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::ArgbPicture;
using namespace qorv::test::ui_battle;

// The save as slot 1, loaded through the file menu, 更新 clicked, and the script; settings beside
// the empty environment section are added to the run's settings file. The seed draws the battle's
// chances once it runs.
ScriptRun runUiBattle(const std::string& name, const std::string& script, const std::string& settings = "",
                      std::uint32_t seed = 7) {
    return runFromUiBattleSave(name,
                               qorv::test::kLoadSlotOneLines + "wait 1500\nshot loaded.png\n" + kUpdateClick +
                                   "wait 3000\nshot choice.png\n" + script + "quit\n",
                               settings, seed);
}

TEST(UiBattleScript, TheChoiceLeftToTheAutomaticResolutionShowsBothResultReports) {
    if (skipWithoutGame()) QORV_MISSING("the game executable or the build's data tree is not made");
    const std::string script = std::string(kDelegateClick) + "wait 3000\nshot lost.png\n" + kLostClick +
                               "wait 1000\nshot result1.png\n" + kReportClick +
                               "wait 1000\nshot result0.png\n" + kReportClick + "wait 1000\nshot after.png\n";
    // Under this seed the resolved battle sinks the player's fleet.
    const ScriptRun run = runUiBattle("ui_battle_delegated", script, "", 17);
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
    // The day goes on to the staff's proposals, which stand where the reports stood.
    EXPECT_GT(differingPixels(result0, after, middle), 1000) << "both reports closed";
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

// ---- The battle's own windows ----

// The battle fought with its windows closed at first ("FALSE"), opened from the menu, then run a
// few turns and paused, the frame dragged, the world mode shown and left, the air layer turned off
// and a result line clicked; the units' reports and the shots' animation are off.
TEST(UiBattleScript, TheBattlesWindowsFollowTheBattleAndMoveItsView) {
    if (skipWithoutGame()) QORV_MISSING("the game executable or the build's data tree is not made");
    const POINT hq = clientAt(kHqAt, kTacHqWidth, kTacHqHeight);
    const POINT info = clientAt(kInfoAt, kTacInfoWidth, kTacInfoHeight);
    const POINT result = clientAt(kResultAt, kTacResultWidth, kTacResultHeight);
    const std::string place = [] {
        std::string out = "[WINDOW]\r\nHQ=FALSE\r\nINFO=FALSE\r\nRESULT=FALSE\r\nLIST=FALSE\r\n";
        const std::pair<const char*, POINT> keys[] = {
            {"TACHQPOS", kHqAt}, {"TACINFOPOS", kInfoAt}, {"TACRESULTPOS", kResultAt}};
        for (const auto& [key, p] : keys)
            out += std::string(key) + "X=" + std::to_string(p.x) + "\r\n" + key + "Y=" + std::to_string(p.y) +
                   "\r\n";
        return out;
    }();
    const std::string settings =
        "ReportMode=" + utf8ToCp932("なし") + "\r\nRealFightMode=" + utf8ToCp932("なし") + "\r\n" + place;
    std::string script = std::string(kFightClick) + "wait 1000\n" + kOccurredClick +
                         "wait 3000\nshot closed.png\n" + windowMenu(0) + windowMenu(1) + windowMenu(2) +
                         "shot open.png\n";
    // A few minutes, a shot between them, and the pause some minutes later (the player's aircraft
    // are in the air by then; every ship of the player's is sunk before the half hour).
    script += std::string(kResumeClick) + "wait 150\nshot turn1.png\nwait 150\nshot turn2.png\nwait 900\n" +
              kResumeClick + "wait 1500\nshot paused.png\n";
    // The frame dragged from its middle to the picture's lower right.
    script += std::string("drag ") + std::to_string(hq.x + 20) + " " +
              std::to_string(hq.y + kTacHqToolbarHeight + 15) + " " + std::to_string(hq.x + 200) + " " +
              std::to_string(hq.y + kTacHqToolbarHeight + 200) + "\nwait 500\nshot dragged.png\n";
    script += at("click", hq, 17, 10) + "wait 500\nshot world.png\n" + at("click", hq, 17, 10) + "wait 500\n";
    script += "shot air.png\n" + at("click", hq, 94, 10) + "wait 500\nshot noair.png\n";
    script += at("click", result, 40, 18 + 8) + "wait 1000\nshot clicked.png\n";
    const ScriptRun run = runUiBattle("ui_battle_windows", script, settings);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;

    auto shot = [&run](const char* name) { return qorv::test::readPngFile(run.dir / name); };
    const ArgbPicture closed = shot("closed.png"), open = shot("open.png"), turn1 = shot("turn1.png"),
                      turn2 = shot("turn2.png"), paused = shot("paused.png"), dragged = shot("dragged.png"),
                      world = shot("world.png"), air = shot("air.png"), noair = shot("noair.png"),
                      clicked = shot("clicked.png");
    const Box hqPicture{hq.x, hq.y + kTacHqToolbarHeight, kTacHqPicture, kTacHqPicture};
    const Box infoArea{info.x, info.y, kTacInfoWidth, kTacInfoHeight};
    const Box timeField{info.x + 136, info.y + 8, 64, 16};
    const Box resultRows{result.x, result.y, 432, kTacResultHeight};
    const Box view{140, 180, 440, 290};
    // The menu opened the three windows where the settings put them.
    for (const Box& b : {hqPicture, infoArea, resultRows})
        EXPECT_GT(differingPixels(closed, open, b), b.width * b.height / 4) << "a window at x " << b.x;
    EXPECT_GT(pixelsOf(open, hqPicture, kWhite), 40) << "the view's frame";
    // The clock a turn apart, and the record growing as attacks come in.
    EXPECT_GT(differingPixels(turn1, turn2, timeField), 0) << "the time field";
    EXPECT_GT(differingPixels(open, paused, resultRows), 200) << "result rows";
    // The frame moved, and the main view with it.
    EXPECT_GT(differingPixels(paused, dragged, hqPicture), 100);
    EXPECT_GT(pixelsOf(dragged, hqPicture, kWhite), 40);
    EXPECT_GT(differingPixels(paused, dragged, view), view.width * view.height / 4)
        << "the main view followed";
    // The world position replaces the map in mode 1.
    EXPECT_GT(differingPixels(air, world, hqPicture), kTacHqPicture * kTacHqPicture / 2);
    // The air layer off takes the air marks away.
    EXPECT_GT(differingPixels(air, noair, hqPicture), 0) << "air marks";
    EXPECT_EQ(differingPixels(air, noair, view), 0) << "the main view stays";
    // A click on a result line scrolls the main view to its unit.
    EXPECT_GT(differingPixels(noair, clicked, view), view.width * view.height / 8);
}

// ---- The list window ----

// The battle fought with the list window closed at first, opened from the menu on the fleets page
// of the player's country, run a few minutes and paused; the fleet's row clicked for its member
// list, the carrier's row chosen, its damage window opened, then its carried units shown; the air
// units and divisions pages chosen in the combo, and the minor countries' filter.
TEST(UiBattleScript, TheListWindowShowsEachPageAndTheFleetsMembers) {
    if (skipWithoutGame()) QORV_MISSING("the game executable or the build's data tree is not made");
    const std::string settings =
        "ReportMode=" + utf8ToCp932("なし") + "\r\nRealFightMode=" + utf8ToCp932("なし") +
        "\r\n[WINDOW]\r\nHQ=FALSE\r\nINFO=FALSE\r\nRESULT=FALSE\r\nLIST=FALSE\r\n" +
        "TACLISTPOSX=" + std::to_string(kListAt.x) + "\r\nTACLISTPOSY=" + std::to_string(kListAt.y) +
        "\r\nTacListConstiDetailX=" + std::to_string(kMembersAt.x) +
        "\r\nTacListConstiDetailY=" + std::to_string(kMembersAt.y) + "\r\n";
    // The client's top-left stays where the window stands whatever the page's width.
    const POINT list = clientAt(kListAt, 480, kTacListStripHeight + kTacListPageHeight);
    RECT frame{0, 0, kCorpsMemberWidth, kCorpsMemberHeight};
    AdjustWindowRectEx(&frame, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, FALSE, 0);
    const POINT members{kMembersAt.x - frame.left, kMembersAt.y - frame.top};
    const int page = kTacListStripHeight;
    std::string script = std::string(kFightClick) + "wait 1000\n" + kOccurredClick +
                         "wait 3000\nshot closed.png\n" + windowMenu(3) + "shot fleets0.png\n";
    script += std::string(kResumeClick) + "wait 150\n" + kResumeClick + "wait 1500\nshot fleets.png\n";
    script += at("click", list, 60, page + 36 + 10) + "wait 500\nshot members.png\n";
    script += at("click", members, 60, kCorpsMemberHeader + 8) + "wait 300\nshot selected.png\n";
    script += at("click", members, 282, 12) + "wait 500\nshot damage.png\n";
    script += at("click", members, 386, 12) + "wait 800\nshot carried.png\n";
    // The page combo: the divisions page, then the fleets page again and the other countries.
    script += at("click", list, 40, 10) + "wait 100\nkey Down\nkey Return\nwait 500\nshot divisions.png\n";
    script +=
        at("click", list, 40, 10) + "wait 100\nkey Up\nkey Up\nkey Return\nwait 500\nshot fleets2.png\n";
    // The country filter: the battle offers its two sides' buttons; each is clicked on every page.
    script += at("click", list, kSecondButton + 6, 14) + "wait 500\nshot fleetsB.png\n";
    script += at("click", list, kFirstButton + 6, 14) + "wait 500\nshot fleetsA.png\n";
    script += at("click", list, 40, 10) + "wait 100\nkey Down\nkey Return\nwait 500\nshot airA.png\n";
    script += at("click", list, kSecondButton + 6, 14) + "wait 500\nshot airB.png\n";
    script += at("click", list, kFirstButton + 6, 14) + "wait 500\nshot airA2.png\n";
    script += at("click", list, 40, 10) + "wait 100\nkey Down\nkey Return\nwait 500\nshot divisionsA.png\n";
    script += at("click", list, kSecondButton + 6, 14) + "wait 500\nshot divisionsB.png\n";
    const ScriptRun run = runUiBattle("ui_battle_list", script, settings);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;

    auto shot = [&run](const char* name) { return qorv::test::readPngFile(run.dir / name); };
    const ArgbPicture closed = shot("closed.png"), fleets0 = shot("fleets0.png"), fleets = shot("fleets.png"),
                      membersShot = shot("members.png"), selected = shot("selected.png"),
                      damage = shot("damage.png"), carried = shot("carried.png"),
                      divisions = shot("divisions.png"), fleets2 = shot("fleets2.png");
    // Each page's window has its page's width: the header's red band ends at the page's right edge
    // (its last line, under the titles, past the buttons).
    auto bandWidth = [&](const ArgbPicture& p) {
        int width = 0;
        for (int x = 0; x < 800; ++x)
            if (pixel(p, list.x + x, list.y + page + 35) == 0xC81414) width = x + 1;
        return width;
    };
    EXPECT_GT(differingPixels(closed, fleets0, {list.x, list.y, 480, 244}), 480 * 244 / 2)
        << "the window opened";
    EXPECT_EQ(bandWidth(fleets), 480);
    EXPECT_EQ(bandWidth(carried), 672);
    EXPECT_EQ(bandWidth(divisions), 440);
    EXPECT_EQ(bandWidth(fleets2), 480);
    // The fleet's row: its country's flag at (0, 16) and white text on navy.
    const Box row{list.x, list.y + page + 36, 464, 36};
    EXPECT_GT(pixelsOf(fleets, row, kWhite), 100) << "the fleet's row";
    EXPECT_LT(pixelsOf(fleets, {row.x, row.y + 16, 16, 12}, kNavy), 16 * 12 / 2) << "a flag";
    // The member list opened at its place with the squadron's ships; the chosen row turns yellow.
    const Box memberRows{members.x, members.y + kCorpsMemberHeader, kCorpsMemberWidth, 18};
    EXPECT_GT(pixelsOf(membersShot, memberRows, kWhite), 50) << "a member row";
    EXPECT_GT(pixelsOf(selected, memberRows, kHighlight), kCorpsMemberWidth * 18 / 2) << "the selected row";
    EXPECT_GT(differingPixels(selected, damage, {140, 180, 640, 500}), 2000) << "the damage window";
    // The carried units: the air units page with the carrier's first air group selected.
    const Box airRows{list.x, list.y + page + 36, 656, 180};
    EXPECT_GT(pixelsOf(carried, airRows, kHighlight), 600) << "a selected air unit";

    // Each filter button lists its own country's fleets: every row shown carries the flag the
    // selector draws beside that button, never the other side's.
    const ArgbPicture fleetsA = shot("fleetsA.png"), fleetsB = shot("fleetsB.png"), airA = shot("airA.png"),
                      airB = shot("airB.png"), airA2 = shot("airA2.png");
    auto sameFlag = [&](const ArgbPicture& p, POINT a, POINT b) {
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                if (pixel(p, list.x + a.x + x, list.y + a.y + y) !=
                    pixel(p, list.x + b.x + x, list.y + b.y + y))
                    return false;
        return true;
    };
    const POINT flagA{kFirstButton + 12, 8}, flagB{kSecondButton + 12, 8};
    ASSERT_FALSE(sameFlag(fleetsA, flagA, flagB)) << "the two sides' flags differ";
    struct FilterCase {
        const char* name;
        const ArgbPicture* picture;
        POINT own, other;
    };
    const FilterCase filters[] = {{"first side", &fleetsA, flagA, flagB},
                                  {"second side", &fleetsB, flagB, flagA}};
    for (const FilterCase& f : filters) {
        int shown = 0;
        for (int n = 0; n < 5; ++n) {
            const int y = page + 36 + kTacFleetRowHeight * n;
            if (pixelsOf(*f.picture, {list.x, list.y + y, 100, 16}, kWhite) < 20) continue; // no fleet
            ++shown;
            EXPECT_TRUE(sameFlag(*f.picture, {0, y + 16}, f.own)) << f.name << " row " << n;
            EXPECT_FALSE(sameFlag(*f.picture, {0, y + 16}, f.other)) << f.name << " row " << n;
        }
        EXPECT_GT(shown, 0) << f.name << ": a fleet is listed";
    }
    EXPECT_GT(differingPixels(fleetsA, fleetsB, row), 1000) << "the rows follow the filter";
    EXPECT_EQ(differingPixels(fleets2, fleetsA, row), 0) << "back to the first side";
    // The air units page: the rows change with the filter and come back with it; only the
    // player's own units show a morale figure.
    EXPECT_EQ(bandWidth(airB), 672);
    const Box morale{list.x + 400, list.y + page + 36, 24, 180};
    EXPECT_GT(differingPixels(airA, airB, airRows), 1000) << "the air rows follow the filter";
    EXPECT_EQ(differingPixels(airA, airA2, airRows), 0);
    EXPECT_GT(pixelsOf(airA, morale, kWhite), 20) << "the player's air units";
    EXPECT_GT(pixelsOf(airB, airRows, kWhite), 100) << "the other side's air units";
    EXPECT_EQ(pixelsOf(airB, morale, kWhite), 0) << "no morale for the other side";
    // The divisions page likewise, its morale column further left.
    const ArgbPicture divisionsA = shot("divisionsA.png"), divisionsB = shot("divisionsB.png");
    const Box divisionRows{list.x, list.y + page + 36, 424, 180};
    const Box divisionMorale{list.x + 184, list.y + page + 36, 24, 180};
    EXPECT_EQ(bandWidth(divisionsB), 440);
    EXPECT_GT(differingPixels(divisionsA, divisionsB, divisionRows), 500)
        << "the division rows follow the filter";
    EXPECT_GT(pixelsOf(divisionsA, divisionMorale, kWhite), 20) << "the player's divisions";
    EXPECT_GT(pixelsOf(divisionsB, divisionRows, kWhite), 100) << "the other side's divisions";
    EXPECT_EQ(pixelsOf(divisionsB, divisionMorale, kWhite), 0);
}

// ---- The air entry and the list at a point ----

// The bar's 航空 (its fifth button) while the player's two based air groups wait outside the
// battle; the list of them, 全選択 and 出撃; the direction picker (at the main client + (160, 48))
// and its direction 2 (from the left). Both groups then stand on one point at the left edge: a click
// there opens the list at the point, whose 全選択 marks both rows and 決定 opens the order dialog of
// the selection; closed, it clears the selection, and a second click opens the list unmarked, where
// 全選択 and 合流 bring the merge dialog up.
TEST(UiBattleScript, TheAirUnitsComeInFromAChosenSideAndTheirPointListsThem) {
    if (skipWithoutGame()) QORV_MISSING("the game executable or the build's data tree is not made");
    const std::string settings = "ReportMode=" + utf8ToCp932("なし") +
                                 "\r\nRealFightMode=" + utf8ToCp932("なし") +
                                 "\r\n[WINDOW]\r\nHQ=FALSE\r\nINFO=FALSE\r\nRESULT=FALSE\r\nLIST=FALSE\r\n";
    std::string script =
        std::string(kFightClick) + "wait 1000\n" + kOccurredClick + "wait 3000\nshot tactical.png\n";
    script += "click 310 160\nwait 1000\nshot units.png\nclick 700 367\nwait 300\nclick 294 367\nwait 1000\n"
              "shot picker.png\nclick 315 262\nwait 1000\nshot entered.png\n";
    script += "click 146 366\nwait 800\nshot list.png\nclick 221 490\nwait 500\nshot all.png\nclick 270 490\n"
              "wait 800\nshot selected.png\nkey Escape\nwait 500\nclick 146 366\nwait 800\nshot again.png\n"
              "click 221 490\nwait 500\nshot all2.png\nclick 174 490\nwait 1000\nshot merge.png\n";
    const ScriptRun run = runUiBattle("ui_battle_air_entry", script, settings);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;

    auto shot = [&run](const char* name) { return qorv::test::readPngFile(run.dir / name); };
    const ArgbPicture tactical = shot("tactical.png"), units = shot("units.png"), picker = shot("picker.png"),
                      entered = shot("entered.png"), list = shot("list.png"), all = shot("all.png"),
                      again = shot("again.png"), merge = shot("merge.png");
    const Box unitList{270, 190, 560, 180};
    EXPECT_GT(differingPixels(tactical, units, unitList), unitList.width * unitList.height / 2)
        << "the waiting air units' list";
    // The picker's client starts inside its frame at (288, 195): the three directions on the left
    // (1, 2 and 3 round heading 2) show their marks, every other square is covered in navy.
    const POINT places[8] = {{40, 80}, {16, 80}, {16, 56}, {16, 32}, {40, 32}, {64, 32}, {64, 56}, {64, 80}};
    for (int d = 0; d < 8; ++d) {
        const Box square{288 + places[d].x + 5, 195 + places[d].y + 5, 12, 12};
        const bool offered = d >= 1 && d <= 3;
        if (offered)
            EXPECT_LT(pixelsOf(picker, square, kNavy), 100) << "direction " << d << " is offered";
        else
            EXPECT_EQ(pixelsOf(picker, square, kNavy), 144) << "direction " << d << " is covered";
    }
    // Every waiting unit came in: the air button is greyed.
    const Box airButton{300, 150, 24, 20};
    EXPECT_GT(differingPixels(tactical, entered, airButton), 20);
    // The list at the point where both came in (the left edge): two rows, marked by 全選択, marked
    // from the start the second time (they are the selection), and the merge dialog over it.
    const Box rows{142, 382, 190, 30};
    EXPECT_GT(pixelsOf(list, rows, kWhite), 100) << "two rows";
    EXPECT_LT(pixelsOf(list, rows, kHighlight), 100);
    EXPECT_GT(pixelsOf(all, rows, kHighlight), 2500) << "both rows marked";
    // 決定 opened the first unit's order dialog over the map; closing it cleared the selection, so
    // the rows come unmarked until 全選択 marks them again.
    const ArgbPicture selected = shot("selected.png"), all2 = shot("all2.png");
    EXPECT_GT(differingPixels(all, selected, {142, 330, 232, 168}), 232 * 168 / 3) << "the order dialog";
    EXPECT_LT(pixelsOf(again, rows, kHighlight), 100) << "the closed dialog cleared the selection";
    EXPECT_GT(pixelsOf(all2, rows, kHighlight), 2500);
    const Box mergeBox{160, 380, 350, 110};
    EXPECT_GT(differingPixels(all2, merge, mergeBox), mergeBox.width * mergeBox.height / 3)
        << "the merge dialog";
}

// ---- The unit order dialog ----

TEST(UiBattleScript, TheOrderDialogsOfTheFleet) {
    if (skipWithoutGame()) QORV_MISSING("the game executable or the build's data tree is not made");
    const std::string settings =
        "ReportMode=" + utf8ToCp932("なし") + "\r\nRealFightMode=" + utf8ToCp932("なし") +
        "\r\n[WINDOW]\r\nHQ=FALSE\r\nINFO=FALSE\r\nRESULT=FALSE\r\nLIST=FALSE\r\n" + lineUpAtMainCorner();
    // The fleet's three squadron marks: the submarine, the carrier and the two transports.
    constexpr POINT kSub{193, 333}, kCarrier{160, 365}, kTransports{160, 398};
    const POINT carrier = orderDialogClient(kCarrier.x, kCarrier.y);
    std::string script =
        std::string(kFightClick) + "wait 1000\n" + kOccurredClick + "wait 3000\nshot tactical.png\n";
    script += at("click", kMainClient, kCarrier.x - kMainClient.x, kCarrier.y - kMainClient.y) +
              "wait 800\nshot carrier.png\n";
    script += orderButton(carrier, 52, 45) + "wait 500\nshot speed.png\nkey Escape\nwait 300\n";
    script += orderButton(carrier, 52, 65) + "wait 500\nshot attack.png\n";
    // The attack settings: 攻撃不許可 as the pen on 空母, 決定; the question passes them on.
    const POINT attack =
        battleDialogClient(inMain(carrier).x + 32, inMain(carrier).y + 8, kAttackBaseWidth, kAttackHeight);
    script += at("click", attack, 40, 64 + 8) + at("click", attack, 140, 32 + 8) +
              "wait 300\nshot ranked.png\n" + at("click", attack, 152 + 26, 168 + 9) +
              "wait 500\nshot question.png\n";
    script += "click 405 334\nwait 500\nshot passed.png\n";
    script += orderButton(carrier, 140, 45) + "wait 800\nshot status.png\n";
    // Closed by its close box, then the fleet's line-up.
    script += "click 428 260\nwait 500\n" + orderButton(carrier, 140, 65) + "wait 800\nshot lineup.png\n";
    // 取消 keeps the places; the carrier's strip offers its air groups.
    script +=
        "click 343 496\nwait 500\n" + at("click", carrier, 8 + 8, 106 + 8) + "wait 800\nshot sortie.png\n";
    // The first air group sent off; the dialog closed shows its mark on the map.
    script += "click 272 479\nwait 300\nclick 230 627\nwait 800\nshot launched.png\nkey Escape\nwait 800\n"
              "shot map.png\n";
    // The submarine: 潜航, then its special weapons.
    const POINT sub = orderDialogClient(kSub.x, kSub.y);
    script += at("click", kMainClient, kSub.x - kMainClient.x, kSub.y - kMainClient.y) + "wait 800\n" +
              orderButton(sub, 184, 65) + "wait 500\nshot dive.png\n" + orderButton(sub, 140, 85) +
              "wait 500\nshot special.png\n";
    // 囮魚雷 (the second row), launched at a point of the sea beside it.
    script += "click 261 463\nwait 500\nshot pick.png\nclick 240 345\nwait 800\nshot decoyask.png\nclick 405 "
              "334\nwait 800\nshot decoy.png\n";
    // 海底魚雷 (the third row) at the same point, and the weapons again: one round of each gone.
    script += at("click", kMainClient, kSub.x - kMainClient.x, kSub.y - kMainClient.y) + "wait 800\n" +
              orderButton(sub, 140, 85) +
              "wait 500\nclick 261 479\nwait 500\nclick 240 345\nwait 800\n"
              "shot seabedask.png\nclick 405 334\nwait 800\nshot seabed.png\n" +
              at("click", kMainClient, kSub.x - kMainClient.x, kSub.y - kMainClient.y) + "wait 800\n" +
              orderButton(sub, 140, 85) +
              "wait 500\nshot rounds.png\nkey Escape\nwait 300\nkey Escape\nwait 500\n";
    // The transports: the list at their point, the flagship's row and 決定; its division mark and 上陸.
    script += at("click", kMainClient, kTransports.x - kMainClient.x, kTransports.y - kMainClient.y) +
              "wait 800\nshot transports.png\nclick 225 412\nwait 300\nclick 284 514\nwait 800\n"
              "shot transport.png\n";
    const POINT transport = orderDialogClient(kTransports.x, kTransports.y);
    script += orderButton(transport, 96, 85) + "wait 500\nshot landing.png\n";
    // 目標: the dialog gives way to the pick of the transports' route and target on the map, where a
    // point of the sea is refused (a landing takes only an attack target); a right click ends it.
    script += orderButton(transport, 8, 45) +
              "wait 500\nshot target.png\nclick 300 420\nwait 800\n"
              "shot refused.png\nclick 544 320\nwait 300\nrclick 300 420\nwait 800\nshot picked.png\n";
    // 施設: the list of the base's buildings; its first row scrolls the view to the building, which a
    // click at the view's middle then shows.
    const POINT list = battleDialogClient(kFacilityListX, kFacilityListY, kFacilityListWidth, 48 + 16 * 4);
    script += "click 263 160\nwait 800\nshot facilities.png\n" + at("click", list, 60, 32 + 16 + 8) +
              "wait 800\nshot scrolled.png\n" + at("rclick", list, 60, 20) +
              "wait 500\nshot closedlist.png\n" +
              "click 272 191\nwait 800\nshot building.png\nkey Escape\nwait 500\n";

    const ScriptRun run = runUiBattle("ui_battle_orders", script, settings);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;

    auto shot = [&run](const char* name) { return qorv::test::readPngFile(run.dir / name); };
    const ArgbPicture tactical = shot("tactical.png"), carrierShot = shot("carrier.png"),
                      speed = shot("speed.png"), ranked = shot("ranked.png"), question = shot("question.png"),
                      passed = shot("passed.png"), lineup = shot("lineup.png"), sortie = shot("sortie.png"),
                      dive = shot("dive.png"), special = shot("special.png"),
                      transportShot = shot("transport.png"), landing = shot("landing.png"),
                      facilities = shot("facilities.png"), scrolled = shot("scrolled.png"),
                      building = shot("building.png");
    constexpr std::uint32_t kBand = 0x800000;
    // The carrier's dialog: its two bands, the buttons between them and the strip of its air groups.
    const Box topBand{carrier.x + 8, carrier.y + 8, 216, 36};
    EXPECT_GT(pixelsOf(carrierShot, topBand, kBand), 216 * 36 / 2) << "the names' band";
    EXPECT_GT(pixelsOf(carrierShot, {carrier.x + 8, carrier.y + 106, 48, 16}, kNavy), 100) << "three marks";
    const Box menuArea{carrier.x + 96, carrier.y + 88, 100, 100};
    EXPECT_GT(differingPixels(carrierShot, speed, menuArea), 2000) << "the speed menu";
    // The pen 攻撃不許可 on 空母: its cell in the rank's colour; 決定 asks, はい closes it.
    const Box carrierCell{attack.x + 104, attack.y + 32, 80, 16};
    // The pen's box in rank 3's colour; the cell in it too, shown inverted under the pointer.
    EXPECT_GT(pixelsOf(ranked, {attack.x + 8, attack.y + 64, 80, 16}, 0x5599DD), 80 * 16 / 3) << "the pen";
    EXPECT_GT(pixelsOf(ranked, carrierCell, 0xAA6622), 80 * 16 / 3) << "the carrier cell ranked 3";
    EXPECT_GT(differingPixels(ranked, question, {330, 290, 220, 60}), 3000) << "the question";
    EXPECT_LT(differingPixels(tactical, passed, {128, 177, 100, 100}), 100)
        << "the map back under the dialog";
    EXPECT_GT(differingPixels(passed, lineup, {130, 150, 600, 300}), 600 * 300 / 2) << "the line-up";
    EXPECT_GT(differingPixels(lineup, sortie, {200, 440, 500, 180}), 500 * 180 / 3) << "the air groups' list";
    // The submarine's 潜航 drawn pressed, and its three special weapons offered.
    const Box diveButton{sub.x + 184, sub.y + 65, 36, 18};
    EXPECT_GT(differingPixels(tactical, dive, diveButton), 100);
    EXPECT_GT(differingPixels(dive, special, {sub.x + 32, sub.y + 80, 200, 80}), 3000) << "the weapons menu";
    // The transport: the division's mark, 上陸 given and drawn pressed.
    const Box landingButton{transport.x + 96, transport.y + 85, 36, 18};
    EXPECT_GT(differingPixels(transportShot, landing, landingButton), 30) << "上陸 pressed";
    EXPECT_GT(differingPixels(tactical, transportShot, {transport.x + 8, transport.y + 106, 16, 16}), 20)
        << "the division's mark";
    // 目標 turned the bar to the pick's, the sea point was refused, and the right click ended the pick.
    const ArgbPicture target = shot("target.png"), refused = shot("refused.png"), picked = shot("picked.png");
    const Box bar{128, 150, 320, 24};
    EXPECT_GT(differingPixels(landing, target, bar), 500) << "the pick's bar";
    EXPECT_GT(differingPixels(target, refused, {300, 270, 280, 80}), 3000) << "the refusal";
    EXPECT_EQ(differingPixels(tactical, picked, bar), 0) << "the bar back";
    // The decoy torpedo asked for and launched.
    const ArgbPicture decoyAsk = shot("decoyask.png");
    EXPECT_GT(pixelsOf(decoyAsk, {350, 300, 160, 40}, kNavy), 2000) << "the launch question";
    EXPECT_NE(run.log.find("trace question: 囮魚雷を発射しますか"), std::string::npos) << run.log;
    // Then the seabed torpedo, and the weapons' rounds: the homing torpedo's four kept, one decoy and
    // one seabed torpedo gone.
    EXPECT_NE(run.log.find("trace question: 海底魚雷を発射しますか"), std::string::npos) << run.log;
    const ArgbPicture rounds = shot("rounds.png");
    EXPECT_EQ(differingPixels(special, rounds, {380, 441, 25, 12}), 0) << "誘導魚雷 4";
    EXPECT_GT(differingPixels(special, rounds, {380, 457, 25, 12}), 10) << "囮魚雷 3";
    EXPECT_GT(differingPixels(special, rounds, {380, 473, 25, 12}), 10) << "海底魚雷 3";
    // The facility list's rows, then the view moved to the airfield with the list kept open.
    EXPECT_GT(pixelsOf(facilities, {list.x + 16, list.y + 32, 256, 64}, kNavy), 256 * 64 / 3);
    EXPECT_GT(differingPixels(facilities, scrolled, {128, 320, 600, 170}), 600 * 170 / 2)
        << "the view scrolled";
    EXPECT_GT(pixelsOf(scrolled, {list.x + 16, list.y + 32, 256, 64}, kNavy), 256 * 64 / 3)
        << "the list stays";
    // The airfield's information over the map.
    EXPECT_GT(differingPixels(scrolled, building, {272, 200, 160, 100}), 160 * 100 / 2)
        << "building information";
}

// The carrier's first air group sent off from the strip of its order dialog, and the battle run:
// the carrier is hit while the group waits for its turn on the deck, then the group is in the air,
// told by the unit event (the reports are all shown). A click on the event ends it, the battle is
// stopped again, and the carrier's point now lists the group beside the carrier.
TEST(UiBattleScript, TheCarriersAirGroupTakesOffAfterItsSortie) {
    if (skipWithoutGame()) QORV_MISSING("the game executable or the build's data tree is not made");
    const std::string settings = "RealFightMode=" + utf8ToCp932("なし") +
                                 "\r\n[WINDOW]\r\nHQ=FALSE\r\nINFO=FALSE\r\nRESULT=FALSE\r\nLIST=FALSE\r\n";
    constexpr POINT kCarrier{160, 365};
    const POINT carrier = orderDialogClient(kCarrier.x, kCarrier.y);
    const std::string carrierClick =
        at("click", kMainClient, kCarrier.x - kMainClient.x, kCarrier.y - kMainClient.y);
    std::string script =
        std::string(kFightClick) + "wait 1000\n" + kOccurredClick + "wait 3000\nshot tactical.png\n";
    script += carrierClick + "wait 800\n" + at("click", carrier, 8 + 8, 106 + 8) +
              "wait 800\nclick 272 479\nwait 300\nclick 230 627\nwait 800\nkey Escape\nwait 800\n";
    // ▶ runs the battle until the event stops it; its click ends it and ‖ stops the battle.
    script += std::string(kResumeClick) + "wait 8000\nshot event.png\nclick 448 343\n" + kResumeClick +
              "wait 800\nshot airborne.png\n" + carrierClick + "wait 800\nshot point.png\n";

    // Under this seed the enemy hits the carrier before the group's turn on the deck comes (the
    // first such seed from 1 up under which both take-off tests here play through).
    const ScriptRun run = runUiBattle("ui_battle_takeoff", script, settings, 5);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;
    const auto hit = run.log.find("trace damage report: 第０航空戦隊");
    const auto launched = run.log.find("trace unit event: 全機出撃完了！！");
    ASSERT_NE(launched, std::string::npos) << run.log;
    EXPECT_LT(hit, launched) << "the carrier is hit while the group waits";
    EXPECT_EQ(run.log.find("沈没"), std::string::npos) << run.log;

    auto shot = [&run](const char* name) { return qorv::test::readPngFile(run.dir / name); };
    const ArgbPicture tactical = shot("tactical.png"), event = shot("event.png"),
                      airborne = shot("airborne.png"), point = shot("point.png");
    const Box eventBox{330, 290, 220, 80};
    EXPECT_GT(pixelsOf(event, eventBox, kNavy), eventBox.width * eventBox.height / 3) << "the unit event";
    EXPECT_LT(pixelsOf(airborne, eventBox, kNavy), 100) << "the event ended";
    // The point's list (not the carrier's order dialog): the carrier and the group in two rows.
    const Box rows{158, 380, 190, 30};
    EXPECT_GT(pixelsOf(point, rows, kWhite), 100) << "two rows";
    EXPECT_GT(differingPixels(airborne, point, {150, 355, 240, 150}), 240 * 150 / 2) << "the point's list";
    EXPECT_LT(differingPixels(tactical, airborne, {128, 177, 600, 120}), 600 * 120 / 10)
        << "the view stays where it was";
}

// The transports land their division, and it embarks again. Made independent of the fleet (独航),
// they take 上陸 and, through 目標, a route point on the sea cell beside the beach next to them (a
// landing cell), which asks what the point is: 上陸目標 makes it the landing point. ▶ runs the
// battle with every report shown; each is closed by a click, the carrier's hits and the two sinkings
// first, until the twelfth tells that the division went ashore (the view follows it). Closed, ‖
// stops the battle at once, before the enemy reaches the division on the beach. Its order dialog
// offers 乗船, whose list holds the emptied transport; taken, the division is aboard again: the
// transport's dialog shows its mark as before the landing.
TEST(UiBattleScript, TheTransportsLandTheirDivisionWhichEmbarksAgain) {
    if (skipWithoutGame()) QORV_MISSING("the game executable or the build's data tree is not made");
    const std::string settings = "RealFightMode=" + utf8ToCp932("なし") +
                                 "\r\n[WINDOW]\r\nHQ=FALSE\r\nINFO=FALSE\r\nRESULT=FALSE\r\nLIST=FALSE\r\n";
    constexpr POINT kTransports{160, 398};
    // The sea cell left of the beach at cell (3, 7) of the view; after the landing the view has
    // followed the division, and the transport and the division on the beach stand here.
    constexpr POINT kLandingCell{208, 417}, kTransportAshore{210, 348}, kDivision{240, 352};
    const POINT transport = orderDialogClient(kTransports.x, kTransports.y);
    const POINT division = orderDialogClient(kDivision.x, kDivision.y);
    const POINT transportAgain = orderDialogClient(kTransportAshore.x, kTransportAshore.y);
    auto clickAt = [](POINT p) { return at("click", kMainClient, p.x - kMainClient.x, p.y - kMainClient.y); };
    std::string script =
        std::string(kFightClick) + "wait 1000\n" + kOccurredClick + "wait 3000\nshot tactical.png\n";
    script += clickAt(kTransports) + "wait 800\nclick 225 412\nwait 300\nclick 284 514\nwait 800\n"
                                     "shot transport.png\n";
    script += orderButton(transport, 8, 85) + "wait 500\n" + orderButton(transport, 96, 85) +
              "wait 500\nshot ordered.png\n" + orderButton(transport, 8, 45) + "wait 500\n";
    // The landing cell asks; its second line is 上陸目標. ✓ ends the pick.
    script += clickAt(kLandingCell) + "wait 800\nshot landmenu.png\nclick 260 489\nwait 500\n"
                                      "click 209 160\nwait 800\nshot picked.png\n";
    script += kResumeClick;
    for (int report = 0; report < 11; ++report)
        script += "wait 300\n" + std::string(kReportClick);
    script += "wait 300\nshot ashore.png\n" + std::string(kReportClick) + kResumeClick + "wait 500\n" +
              "shot stopped.png\n" + clickAt(kDivision) + "wait 500\nshot division.png\n" +
              orderButton(division, 8, 85) + "wait 800\nshot embark.png\nclick 300 433\nwait 800\n" +
              "shot embarked.png\n" + clickAt(kTransportAshore) + "wait 800\nshot aboard.png\nkey Escape\n" +
              "wait 500\n";

    // Under this seed (the first from 1 up under which it plays through) the twelfth report tells
    // of the landing, and ‖ stops the battle before the enemy reaches the beach.
    const ScriptRun run = runUiBattle("ui_battle_landing", script, settings, 40);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("trace unit event: 上陸完了しました！"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("全滅！味方部隊"), std::string::npos) << "the division lives" << run.log;

    auto shot = [&run](const char* name) { return qorv::test::readPngFile(run.dir / name); };
    const ArgbPicture tactical = shot("tactical.png"), transportShot = shot("transport.png"),
                      ordered = shot("ordered.png"), landmenu = shot("landmenu.png"),
                      picked = shot("picked.png"), ashore = shot("ashore.png"), stopped = shot("stopped.png"),
                      divisionShot = shot("division.png"), embark = shot("embark.png"),
                      embarked = shot("embarked.png"), aboard = shot("aboard.png");
    const Box mark{8, 106, 16, 16}, landingButton{96, 85, 36, 18}, independentButton{8, 85, 36, 18};
    EXPECT_GT(differingPixels(tactical, transportShot, {transport.x + 8, transport.y + 106, 16, 16}), 20)
        << "the division's mark";
    EXPECT_GT(differingBetween(transportShot, transport, ordered, transport, independentButton), 30)
        << "独航 pressed";
    EXPECT_GT(differingBetween(transportShot, transport, ordered, transport, landingButton), 30)
        << "上陸 pressed";
    // The question of the landing cell over the map, and the map back after ✓.
    const Box menu{kLandingCell.x, kLandingCell.y, 100, 90};
    EXPECT_GT(pixelsOf(landmenu, menu, kNavy), 1000) << "移動目標 / 上陸目標";
    EXPECT_LT(pixelsOf(picked, menu, kNavy), 100) << "the menu gone";
    // The event in the middle, then gone with the battle stopped.
    const Box eventBox{330, 290, 220, 80};
    EXPECT_GT(pixelsOf(ashore, eventBox, kNavy), eventBox.width * eventBox.height / 3) << "上陸完了";
    EXPECT_LT(pixelsOf(stopped, eventBox, kNavy), 100);
    // The division's dialog over the map, then the list of carriers beside it.
    EXPECT_GT(differingPixels(stopped, divisionShot, {division.x + 8, division.y + 8, 216, 36}), 216 * 36 / 3)
        << "the division's dialog";
    EXPECT_GT(differingPixels(divisionShot, embark, {division.x + 40, division.y + 100, 180, 60}),
              180 * 60 / 3)
        << "the carriers' list";
    EXPECT_LT(differingPixels(stopped, embarked, {128, 177, 600, 120}), 600 * 120 / 10) << "the map back";
    // Aboard again: the transport's dialog shows the division's mark as before the landing.
    EXPECT_EQ(differingBetween(transportShot, transport, aboard, transportAgain, mark), 0) << "the mark back";
    EXPECT_EQ(differingBetween(transportShot, transport, aboard, transportAgain, {8, 45, 36, 18}), 0);
}

// The carrier's 目標 given an enemy ship as its attack target. The pick starts at the fleet; the
// view is moved up to the enemy base with the scroll bar's arrow, where the enemy's ships lie in
// port under one mark. A click there asks what the point is (the carrier leads its fleet):
// 攻撃目標, then the list of the ships at the point, whose first row is the target. The pick ends
// with it, refusing nothing: the bar is the battle's again.
TEST(UiBattleScript, TheCarrierTakesAnEnemyShipAsItsTarget) {
    if (skipWithoutGame()) QORV_MISSING("the game executable or the build's data tree is not made");
    const std::string settings = "ReportMode=" + utf8ToCp932("なし") +
                                 "\r\nRealFightMode=" + utf8ToCp932("なし") +
                                 "\r\n[WINDOW]\r\nHQ=FALSE\r\nINFO=FALSE\r\nRESULT=FALSE\r\nLIST=FALSE\r\n";
    constexpr POINT kCarrier{160, 365}, kEnemyShips{528, 345};
    const POINT carrier = orderDialogClient(kCarrier.x, kCarrier.y);
    std::string script =
        std::string(kFightClick) + "wait 1000\n" + kOccurredClick + "wait 3000\nshot tactical.png\n";
    script += at("click", kMainClient, kCarrier.x - kMainClient.x, kCarrier.y - kMainClient.y) +
              "wait 800\n" + orderButton(carrier, 8, 45) + "wait 500\nshot pick.png\n";
    // The vertical scroll bar's upper arrow, until the view stands at the map's top.
    for (int step = 0; step < 30; ++step)
        script += "click 743 183\nwait 100\n";
    script += "wait 300\nshot base.png\n" +
              at("click", kMainClient, kEnemyShips.x - kMainClient.x, kEnemyShips.y - kMainClient.y) +
              "wait 800\nshot kind.png\nclick 580 417\nwait 800\nshot ships.png\nclick 578 368\nwait 800\n"
              "shot targeted.png\n";

    const ScriptRun run = runUiBattle("ui_battle_target", script, settings);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("trace notice: 目標"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("できません"), std::string::npos) << run.log;

    auto shot = [&run](const char* name) { return qorv::test::readPngFile(run.dir / name); };
    const ArgbPicture tactical = shot("tactical.png"), pick = shot("pick.png"), base = shot("base.png"),
                      kind = shot("kind.png"), ships = shot("ships.png"), targeted = shot("targeted.png");
    const Box bar{128, 150, 320, 24}, view{128, 177, 600, 300};
    EXPECT_GT(differingPixels(tactical, pick, bar), 500) << "the pick's bar";
    EXPECT_GT(differingPixels(pick, base, view), 600 * 300 / 2) << "the view moved to the base";
    // 移動目標 / 攻撃目標 beside the mark, then the ships' rows.
    const Box menu{kEnemyShips.x, kEnemyShips.y, 100, 90};
    EXPECT_GT(pixelsOf(kind, menu, kNavy), 1000) << "the question";
    const Box rows{kEnemyShips.x + 40, kEnemyShips.y + 10, 180, 96};
    EXPECT_GT(pixelsOf(ships, rows, kWhite), 300) << "the ships at the point";
    // The target taken: the list gone, the bar back to the battle's.
    EXPECT_EQ(differingPixels(tactical, targeted, bar), 0) << "the pick ended";
    EXPECT_LT(differingPixels(base, targeted, view), 600 * 300 / 20) << "the list gone";
}

// The submarine's homing torpedo (the first of its special weapons) aimed at a point of the sea
// with no unit on it: it takes only a unit as its target, so the launch is refused and stays
// pending; the weapons menu shows its four rounds still there.
TEST(UiBattleScript, TheHomingTorpedoWantsAUnitAsItsTarget) {
    if (skipWithoutGame()) QORV_MISSING("the game executable or the build's data tree is not made");
    const std::string settings = "ReportMode=" + utf8ToCp932("なし") +
                                 "\r\nRealFightMode=" + utf8ToCp932("なし") +
                                 "\r\n[WINDOW]\r\nHQ=FALSE\r\nINFO=FALSE\r\nRESULT=FALSE\r\nLIST=FALSE\r\n";
    constexpr POINT kSub{193, 333};
    const POINT sub = orderDialogClient(kSub.x, kSub.y);
    const std::string subClick = at("click", kMainClient, kSub.x - kMainClient.x, kSub.y - kMainClient.y);
    std::string script =
        std::string(kFightClick) + "wait 1000\n" + kOccurredClick + "wait 3000\nshot tactical.png\n";
    script += subClick + "wait 800\n" + orderButton(sub, 140, 85) + "wait 500\nshot special.png\n" +
              "click 261 447\nwait 500\nshot pick.png\nclick 240 345\nwait 800\nshot refused.png\n" +
              "click 448 343\nwait 500\nshot pending.png\n";
    const ScriptRun run = runUiBattle("ui_battle_homing", script, settings);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("目標には部隊を選択してください"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("を発射しますか"), std::string::npos) << run.log;

    auto shot = [&run](const char* name) { return qorv::test::readPngFile(run.dir / name); };
    const ArgbPicture special = shot("special.png"), pick = shot("pick.png"), refused = shot("refused.png");
    EXPECT_GT(differingPixels(pick, refused, {300, 290, 280, 80}), 3000) << "the refusal";
    // The menu's first row: 誘導魚雷 with its rounds, where it was clicked.
    EXPECT_GT(pixelsOf(special, {250, 441, 155, 12}, kWhite), 50) << "誘導魚雷";
}

// The carrier's air group, once in the air, sent on its way: the carrier's point lists it beside
// the carrier; its row and 決定 open its order dialog, whose 目標 takes a point of the sea to the
// east as its route. ▶ runs the battle (each report closed by a click in the middle) and ‖ stops
// it: the group flies under its own mark at that point, and a click there opens its dialog.
TEST(UiBattleScript, TheLaunchedAirGroupFliesUnderItsOwnMark) {
    if (skipWithoutGame()) QORV_MISSING("the game executable or the build's data tree is not made");
    const std::string settings = "RealFightMode=" + utf8ToCp932("なし") +
                                 "\r\n[WINDOW]\r\nHQ=FALSE\r\nINFO=FALSE\r\nRESULT=FALSE\r\nLIST=FALSE\r\n";
    constexpr POINT kCarrier{160, 365}, kRoutePoint{560, 330}, kFlying{560, 328};
    const POINT carrier = orderDialogClient(kCarrier.x, kCarrier.y);
    const POINT group = orderDialogClient(kFlying.x, kFlying.y);
    auto clickAt = [](POINT p) { return at("click", kMainClient, p.x - kMainClient.x, p.y - kMainClient.y); };
    std::string script =
        std::string(kFightClick) + "wait 1000\n" + kOccurredClick + "wait 3000\nshot tactical.png\n";
    script += clickAt(kCarrier) + "wait 800\n" + at("click", carrier, 8 + 8, 106 + 8) +
              "wait 800\nclick 272 479\nwait 300\nclick 230 627\nwait 800\nkey Escape\nwait 800\n";
    // The take-off, told by its event; the point's list, its second row (the group) and 決定.
    script += std::string(kResumeClick) + "wait 8000\nclick 448 343\n" + kResumeClick + "wait 800\n" +
              clickAt(kCarrier) +
              "wait 800\nclick 225 404\nwait 300\nclick 284 490\nwait 800\n"
              "shot group.png\n";
    script += orderButton(carrier, 8, 45) + "wait 500\nshot pick.png\n" + clickAt(kRoutePoint) +
              "wait 800\nshot route.png\nclick 209 160\nwait 800\nshot confirmed.png\n" + kResumeClick;
    for (int report = 0; report < 6; ++report)
        script += "wait 400\n" + std::string(kReportClick);
    script += std::string(kResumeClick) + "wait 500\nshot flying.png\n" + clickAt(kFlying) +
              "wait 800\nshot dialog.png\nkey Escape\nwait 500\n";

    // The take-off's seed (TheCarriersAirGroupTakesOffAfterItsSortie).
    const ScriptRun run = runUiBattle("ui_battle_air_route", script, settings, 5);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("trace unit event: 全機出撃完了！！"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("味方航空部隊全滅"), std::string::npos) << run.log;

    auto shot = [&run](const char* name) { return qorv::test::readPngFile(run.dir / name); };
    const ArgbPicture tactical = shot("tactical.png"), groupShot = shot("group.png"), pick = shot("pick.png"),
                      route = shot("route.png"), confirmed = shot("confirmed.png"),
                      flying = shot("flying.png"), dialog = shot("dialog.png");
    // The group's dialog: the air unit's buttons on its third row (通常 … 帰還), not the carrier's.
    EXPECT_GT(differingPixels(tactical, groupShot, {carrier.x + 8, carrier.y + 8, 216, 36}), 216 * 36 / 3);
    // The route drawn from the carrier's point to the chosen one.
    const Box between{kCarrier.x + 40, kRoutePoint.y, kRoutePoint.x - kCarrier.x - 80,
                      kCarrier.y - kRoutePoint.y};
    EXPECT_GT(differingPixels(pick, route, between), 100) << "the route line";
    EXPECT_LT(differingPixels(tactical, confirmed, {kRoutePoint.x - 12, kRoutePoint.y - 12, 24, 24}), 30)
        << "nothing at the point before the run";
    // Its own mark at the point after the run, and its dialog there.
    EXPECT_GT(differingPixels(confirmed, flying, {kFlying.x - 12, kFlying.y - 12, 24, 24}), 30) << "the mark";
    EXPECT_GT(differingPixels(flying, dialog, {group.x + 8, group.y + 8, 216, 36}), 216 * 36 / 3)
        << "its dialog";
    // The same air unit's buttons as in the dialog opened from the list.
    EXPECT_EQ(differingBetween(groupShot, carrier, dialog, group, {8, 45, 36, 18}), 0) << "目標";
    EXPECT_EQ(differingBetween(groupShot, carrier, dialog, group, {8, 65, 36, 18}), 0) << "兵装";
}

// Shift held over the enemy: the enemy base's airfield and an enemy unit at the base, each opened
// once without and once with Shift. Outside the developer mode Shift changes nothing (the shots are
// the same to the pixel); in it, Shift offers the enemy unit's orders and the base's 航空隊.
TEST(UiBattleScript, ShiftOpensNothingOfTheEnemyOutsideTheDeveloperMode) {
    if (skipWithoutGame()) QORV_MISSING("the game executable or the build's data tree is not made");
    const std::string settings = "ReportMode=" + utf8ToCp932("なし") +
                                 "\r\nRealFightMode=" + utf8ToCp932("なし") +
                                 "\r\n[WINDOW]\r\nHQ=FALSE\r\nINFO=FALSE\r\nRESULT=FALSE\r\nLIST=FALSE\r\n";
    const POINT list = battleDialogClient(kFacilityListX, kFacilityListY, kFacilityListWidth, 48 + 16 * 4);
    std::string script = std::string(kFightClick) + "wait 1000\n" + kOccurredClick + "wait 3000\n" +
                         "click 263 160\nwait 800\n" + at("click", list, 60, 32 + 16 + 8) + "wait 800\n" +
                         at("rclick", list, 60, 20) + "wait 500\nshot base.png\n";
    // The airfield's cell; the enemy's ships in port at their mark, whose list's first row is taken
    // and passed with 決定. Shift is held for the last click, which opens the window.
    struct Opening {
        const char* name;
        const char* before;
        const char* last;
    };
    for (const Opening& o :
         {Opening{"building", "", "click 272 191\n"},
          Opening{"enemy", "click 528 345\nwait 800\nclick 585 368\nwait 300\n", "click 646 470\n"}}) {
        const std::string name = o.name;
        script += o.before + std::string(o.last) + "wait 800\nshot " + name + ".png\nkey Escape\nwait 500\n" +
                  o.before + "hold Shift\nwait 100\n" + o.last + "wait 800\nshot " + name +
                  "_shift.png\nrelease Shift\nwait 100\nkey Escape\nwait 500\n";
    }
    const std::string settingsOn = "Developer=ON\r\n" + settings;
    const ScriptRun off = runUiBattle("ui_battle_shift", script, settings);
    const ScriptRun on = runUiBattle("ui_battle_shift_developer", script, settingsOn);
    for (const ScriptRun* run : {&off, &on}) {
        EXPECT_EQ(run->exitCode, 0) << run->out << run->log;
        EXPECT_EQ(run->log.find("message box"), std::string::npos) << run->log;
    }
    auto shot = [](const ScriptRun& run, const char* name) {
        return qorv::test::readPngFile(run.dir / name);
    };
    const Box screen{0, 0, 1280, 1024};
    const Box view{128, 177, 600, 316};
    for (const char* name : {"building", "enemy"}) {
        const ArgbPicture plain = shot(off, (std::string(name) + ".png").c_str()),
                          held = shot(off, (std::string(name) + "_shift.png").c_str());
        ASSERT_EQ(plain.width, 1280) << name;
        EXPECT_EQ(differingPixels(plain, held, screen), 0) << name;
        // The window stands over the view.
        EXPECT_GT(differingPixels(shot(off, "base.png"), plain, view), 1000) << name;
    }
    const ArgbPicture enemy = shot(on, "enemy.png"), enemyShift = shot(on, "enemy_shift.png");
    EXPECT_EQ(differingPixels(enemy, shot(off, "enemy.png"), screen), 0) << "without Shift the same";
    EXPECT_GT(differingPixels(enemy, enemyShift, view), 100) << "the enemy's orders offered";
    EXPECT_GT(differingPixels(shot(on, "building.png"), shot(on, "building_shift.png"), {370, 274, 56, 22}),
              30)
        << "the enemy base's 航空隊 offered";
}

} // namespace
