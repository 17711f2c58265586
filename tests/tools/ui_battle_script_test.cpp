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

// The save as slot 1, loaded through the file menu, 更新 clicked, and the script; settings beside
// the empty environment section are added to the run's settings file.
ScriptRun runUiBattle(const std::string& name, const std::string& script, const std::string& settings = "") {
    ScriptRun run;
    run.dir = qorv::test::testOutputDir() / name;
    fs::remove_all(run.dir);
    fs::create_directories(run.dir / "dst");
    std::error_code ec;
    fs::copy_file(fs::path(std::getenv("QORV_SRCPATH")) / "game/uibattle.ktq", run.dir / "dst/USER01.KTQ",
                  ec);
    EXPECT_FALSE(ec) << ec.message();
    qorv::test::writeFileBytes(qorv::test::ownIniPath(run.dir), "[Enviroment]\r\n" + settings);
    const std::string dst = (run.dir / "dst/").string();
    setenv("QORV_DSTPATH", dst.c_str(), 1);
    const auto result =
        qorv::test::runOwnGame(run.dir,
                               qorv::test::kLoadSlotOneLines + "wait 1500\nshot loaded.png\n" + kUpdateClick +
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

// ---- The battle's own windows ----

// Where the three windows stand (their outer top-left on the desktop), right of the main window.
constexpr POINT kHqAt{780, 20};
constexpr POINT kInfoAt{780, 340};
constexpr POINT kResultAt{780, 560};
constexpr const char* kResumeClick = "click 398 161\n";

// The client area's top-left on the desktop of a slot window standing at the point.
POINT clientAt(POINT at, int width, int height) {
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, 0);
    return {at.x - outer.left, at.y - outer.top};
}

// The window menu's line (0 the whole map, 1 情報, 2 戦歴) from the main window, whose caption is
// clicked first: a window just opened has the focus.
std::string windowMenu(int line) {
    std::string out = "click 500 118\nwait 100\nkey Alt+W\nwait 100\n";
    for (int i = 0; i < line; ++i)
        out += "key Down\n";
    return out + "key Return\nwait 300\n";
}

std::string at(const char* what, POINT client, int x, int y) {
    return std::string(what) + " " + std::to_string(client.x + x) + " " + std::to_string(client.y + y) + "\n";
}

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

constexpr POINT kListAt{20, 540};
constexpr POINT kMembersAt{20, 830};
constexpr std::uint32_t kHighlight = 0xFFCC33;
// The selector's first two country buttons (the battle's two sides) stand here in the strip.
constexpr int kFirstButton = 104, kSecondButton = 136;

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

// The main window's client area on the desktop, and the order dialog's client for a click there.
// The client is 624 x 364 in the battle.
constexpr POINT kMainClient{128, 147};
constexpr int kMainClientWidth = 624, kMainClientHeight = 364;
// A dialog's client on the desktop when it stands at (x, y) of the main client, w x h kept inside.
POINT battleDialogClient(int x, int y, int width, int height) {
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, FALSE, 0);
    x = std::clamp(x, 0, kMainClientWidth - width);
    y = std::clamp(y, 0, kMainClientHeight - height);
    return {kMainClient.x + x - outer.left, kMainClient.y + y - outer.top};
}
POINT orderDialogClient(int clickX, int clickY) {
    return battleDialogClient(clickX - kMainClient.x, (clickY - kMainClient.y) & ~1, kTacOrderWidth,
                              kTacOrderHeight);
}
// Where the order dialog's client stands in the main client.
POINT inMain(POINT dialogClient) {
    RECT outer{0, 0, kTacOrderWidth, kTacOrderHeight};
    AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, FALSE, 0);
    return {dialogClient.x + outer.left - kMainClient.x, dialogClient.y + outer.top - kMainClient.y};
}
// A button of the order dialog opened by a click at the point.
std::string orderButton(POINT dialog, int x, int y) {
    return at("click", dialog, x + 10, y + 9);
}

TEST(UiBattleScript, TheOrderDialogsOfTheFleet) {
    if (skipWithoutGame()) QORV_MISSING("the game executable or the build's data tree is not made");
    const std::string settings = "ReportMode=" + utf8ToCp932("なし") +
                                 "\r\nRealFightMode=" + utf8ToCp932("なし") +
                                 "\r\n[WINDOW]\r\nHQ=FALSE\r\nINFO=FALSE\r\nRESULT=FALSE\r\nLIST=FALSE\r\n";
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

} // namespace
