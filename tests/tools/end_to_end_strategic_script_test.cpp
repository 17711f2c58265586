// The strategic part of the end-to-end play (tests/tools/end_to_end_strategic_part.h) run through
// the game's executable from the battle-interface save: the attacking fleet's information window
// picked from the map's candidates and its three pages, the map's four status windows and every
// list page, the home base found from its row, its supply dialog and the forces in its port, its air
// units replenished from the stock and, in organisation mode with the free squadron, one taken
// aboard the carrier and one refused, the game saved, and the day run into the battle-occurred
// choice. Each shot is checked for what the
// step changed and for what it left; the save is read back through the game's tables; a second run
// gives the same shots and save byte for byte (its folder is named so that the gallery of the
// end-to-end folders does not show them twice). The shots stay in the test's output folder for a
// person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/troop_movement.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "end_to_end_strategic_part.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "shell/data_files.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::ArgbPicture;

// The seed of the run's draws: the battle's chances once it runs.
constexpr std::uint32_t kEndToEndSeed = 7;

struct Box {
    int x, y, width, height;
};

std::vector<std::uint32_t> area(const ArgbPicture& p, const Box& b) {
    return qorv::test::pictureArea(p, b.x, b.y, b.width, b.height);
}

// The map's view inside the main window, and the four windows' places (their outer rectangles).
constexpr Box kMapView{128, 175, 590, 330};
constexpr Box kHqWindow{qorv::test::kEndToEndHqAt.x, qorv::test::kEndToEndHqAt.y, 640, 390};
constexpr Box kInfoWindow{qorv::test::kEndToEndInfoAt.x, qorv::test::kEndToEndInfoAt.y, 340, 130};
constexpr Box kResultWindow{qorv::test::kEndToEndResultAt.x, qorv::test::kEndToEndResultAt.y, 260, 160};
constexpr Box kListWindow{qorv::test::kEndToEndListAt.x, qorv::test::kEndToEndListAt.y, 480, 280};
// The HQ window's map under its caption and toolbar.
constexpr Box kHqMap{qorv::test::kEndToEndHqAt.x + 8, qorv::test::kEndToEndHqAt.y + 60, 620, 300};
// The list window's page under its country strip; on the base page the home base's row and the
// rows above it.
constexpr Box kHomeBaseRow{qorv::test::kEndToEndListAt.x + 6, qorv::test::kEndToEndHomeBaseRow.y - 6, 280,
                           12};
constexpr Box kRowsAboveHome{qorv::test::kEndToEndListAt.x + 6, qorv::test::kEndToEndListAt.y + 60, 280,
                             qorv::test::kEndToEndHomeBaseRow.y - 8 - (qorv::test::kEndToEndListAt.y + 60)};
constexpr Box kListPage{qorv::test::kEndToEndListAt.x + 4, qorv::test::kEndToEndListAt.y + 60, 470, 200};
// The home base's supply dialog beside it, and the force list over it.
constexpr Box kSupplyDialog{94, 198, 248, 156};
constexpr Box kForceRows{162, 250, 150, 130};
// The map's candidates at the attacking fleet's point; the map's part left of them; the fleet's
// information window, its title band, its picture and its member list.
constexpr Box kCandidates{412, 340, 195, 135};
constexpr Box kMapLeft{128, 175, 270, 330};
constexpr POINT kInfoClient = qorv::test::kEndToEndFleetInfoClient;
constexpr Box kFleetInfo{kInfoClient.x, kInfoClient.y, 584, 200};
constexpr Box kInfoTitle{kInfoClient.x, kInfoClient.y, 584, 16};
constexpr Box kInfoPicture{kInfoClient.x, kInfoClient.y + 48, 128, 128};
constexpr Box kInfoMembers{kInfoClient.x + 137, kInfoClient.y + 48, 430, 128};
// The home base's information window: its client origin, title line, member list and the lower
// panel of organisation mode with its member list; the replenishment and merge dialogs, their rows
// and buttons; the selection window; the refusal notice; the map's lower left, clear of the dialogs.
constexpr POINT kBaseClient = qorv::test::kEndToEndBaseInfoClient;
constexpr Box kBaseInfo{kBaseClient.x, kBaseClient.y, 584, 200};
constexpr Box kBaseTitle{kBaseClient.x, kBaseClient.y, 584, 16};
constexpr Box kBaseMembers{kBaseClient.x + 137, kBaseClient.y + 48, 430, 128};
constexpr Box kLowerPanel{kBaseClient.x, kBaseClient.y + 204, 584, 180};
constexpr Box kLowerMembers{kBaseClient.x + 137, kBaseClient.y + 252, 430, 128};
constexpr Box kMergeDialog{607, 281, 370, 145};
constexpr Box kMergeRows{624, 306, 330, 70};
constexpr Box kMergeButtons{854, 386, 110, 25};
constexpr Box kMergeDialogLow{607, 326, 370, 145};
constexpr Box kSelection{659, 241, 175, 175};
constexpr Box kNotice{659, 406, 150, 45};
constexpr Box kMapLow{128, 430, 320, 75};
// The battle-occurred choice, centred on the main window's client area.
constexpr Box kChoice{448 - 195, 343 - 52, 390, 105};

struct EndToEndRun {
    fs::path dir;
    qorv::test::GameRun game;
    std::string save; // slot 2, the header's time of saving blanked
};

bool runPossible() {
    const char* data = std::getenv("QORV_SRCPATH");
    return fs::exists(fs::path(QORV_BIN_DIR) / "qorv") && data != nullptr &&
           fs::exists(fs::path(data) / "game/uibattle.ktq");
}

std::string readSave(const fs::path& file) {
    std::string bytes = qorv::test::readFileBytes(file);
    if (bytes.size() >= kUserHeaderSize)
        std::fill(bytes.begin() + kUserHeaderStampOffset, bytes.begin() + kUserHeaderSize, ' ');
    return bytes;
}

// The save in slot 1 of the run's own saves folder, its settings placing the windows, the lines run
// with the seed; the saves folder named for the run while it lasts.
EndToEndRun runEndToEnd(const std::string& name, const std::string& lines) {
    EndToEndRun run;
    run.dir = qorv::test::testOutputDir() / name;
    fs::remove_all(run.dir);
    EXPECT_EQ(qorv::test::putInSlotOne(fs::path(std::getenv("QORV_SRCPATH")) / "game/uibattle.ktq",
                                       run.dir / "dst"),
              "");
    qorv::test::writeFileBytes(qorv::test::ownIniPath(run.dir),
                               "[WINDOW]\r\n" + qorv::test::kEndToEndStrategicWindowSettings);
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (run.dir / "dst/").c_str());
    run.game = qorv::test::runOwnGame(run.dir, lines + "quit\n", kEndToEndSeed);
    run.save = readSave(run.dir / "dst/USER02.KTQ");
    return run;
}

// The notices and questions of a run's log, in order.
std::vector<std::string> promptsOf(const std::string& log) {
    std::vector<std::string> prompts;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("trace notice: ", 0) == 0 || line.rfind("trace question: ", 0) == 0)
            prompts.push_back(line);
    return prompts;
}

const std::vector<std::string> kShotNames = {"e2e_01_map_loaded.png",
                                             "e2e_02_map_candidates.png",
                                             "e2e_03_fleet_info_ship_page.png",
                                             "e2e_04_fleet_info_aircraft_page.png",
                                             "e2e_05_fleet_info_division_page.png",
                                             "e2e_06_fleet_info_closed.png",
                                             "e2e_07_hq_window.png",
                                             "e2e_08_info_window.png",
                                             "e2e_09_result_window.png",
                                             "e2e_10_list_country_page.png",
                                             "e2e_11_list_base_page.png",
                                             "e2e_12_list_fleet_page.png",
                                             "e2e_13_list_sighting_page.png",
                                             "e2e_14_list_owned_ship_page.png",
                                             "e2e_15_map_on_home_base.png",
                                             "e2e_16_windows_closed.png",
                                             "e2e_17_home_supply_dialog.png",
                                             "e2e_18_home_port_forces.png",
                                             "e2e_19_home_port_forces_new_fleet_line.png",
                                             "e2e_20_home_air_units.png",
                                             "e2e_21_replenish_dialog.png",
                                             "e2e_22_replenished_from_stock.png",
                                             "e2e_23_replenish_decided.png",
                                             "e2e_24_organise_selection.png",
                                             "e2e_25_organise_free_squadron.png",
                                             "e2e_26_merge_onto_carrier.png",
                                             "e2e_27_air_unit_aboard.png",
                                             "e2e_28_refused_drop_notice.png",
                                             "e2e_29_refused_drop_confirmed.png",
                                             "e2e_30_home_dialogs_closed.png",
                                             "e2e_31_battle_choice.png"};

// What the home base holds in a save: free squadrons in port, divisions ashore, air units stationed
// and their aircraft, and the air units and aircraft aboard the free carrier squadron's flagship.
struct HomeBase {
    int freeSquadrons = 0;
    int divisions = 0;
    std::vector<DWORD> airUnits;     // aircraft of each
    std::vector<DWORD> carriedUnits; // aircraft of each
};

bool readHomeBase(const fs::path& save, HomeBase& home) {
    readInstallPaths();
    if (initModules() != 1 || loadAllData(save.string().c_str()) != 1) {
        exitModules();
        return false;
    }
    const WORD base = getCDnoBase(0);
    std::vector<WORD> keys(kTroopListCapacity);
    for (WORD corps = 0; corps < kSquadronsPerPower; ++corps) {
        if (checkCpDexistence(0, corps) != 1 || checkCpDsubord(0, corps) == 1 || checkCpDstay(0, corps) != 1)
            continue;
        DWORD at = 0;
        getCpDposition(0, corps, &at);
        if (LOWORD(at) != base) continue;
        ++home.freeSquadrons;
        if (getCpDkind(0, corps) != 1) continue;
        const WORD carried = listTDcarried(0, getCpDnoFlagship(0, corps), keys.data(), 1);
        for (WORD i = 0; i < carried; ++i)
            home.carriedUnits.push_back(getTDnum(0, static_cast<WORD>(keys[i] & 0xFFF)));
    }
    home.divisions = getTDlistGroundAtBase(0, base, keys);
    const int air = getTDlistAirKind0AtBase(0, base, keys);
    for (int i = 0; i < air; ++i)
        home.airUnits.push_back(getTDnum(0, static_cast<WORD>(keys[static_cast<std::size_t>(i)] & 0xFFF)));
    exitModules();
    return true;
}

TEST(EndToEndStrategicScript, TheFleetWindowTheStatusWindowsTheHomePortAndTheDayIntoTheBattleChoice) {
    if (!runPossible()) QORV_MISSING("the game executable or the build's data tree is not made");
    const EndToEndRun run = runEndToEnd("end_to_end_strategic", qorv::test::kEndToEndStrategicLines);
    ASSERT_EQ(run.game.exitCode, 0) << run.game.out << run.game.log;
    EXPECT_EQ(run.game.log.find("message box"), std::string::npos) << run.game.log;
    // The load's and the save's questions and notices, and nothing else on the way.
    const std::vector<std::string> expected = {
        "trace question: データをロードしていいですか", "trace notice: ロードを完了しました",
        "trace notice: 搭載タイプが違います", "trace question: データをセーブしていいですか",
        "trace notice: セーブを完了しました"};
    EXPECT_EQ(promptsOf(run.game.log), expected) << run.game.log;

    const std::vector<ArgbPicture> shots = qorv::test::readDesktopShots(run.dir, kShotNames);
    ASSERT_FALSE(HasFailure());
    const ArgbPicture &loaded = shots[0], &candidates = shots[1], &shipPage = shots[2], &airPage = shots[3],
                      &divisionPage = shots[4], &infoClosed = shots[5], &hq = shots[6], &info = shots[7],
                      &result = shots[8], &country = shots[9], &home = shots[14], &closed = shots[15],
                      &supply = shots[16], &forces = shots[17], &newFleetLine = shots[18],
                      &airUnits = shots[19], &replenish = shots[20], &replenished = shots[21],
                      &replenishDecided = shots[22], &selection = shots[23], &organised = shots[24],
                      &merge = shots[25], &aboard = shots[26], &refused = shots[27], &confirmed = shots[28],
                      &dialogsClosed = shots[29], &choice = shots[30];
    // The crowded point offers its candidates; the fleet's line opens its window beside the mark,
    // the candidates gone; each page changes the picture and the member list, not the title band.
    EXPECT_NE(area(candidates, kCandidates), area(loaded, kCandidates));
    EXPECT_EQ(area(candidates, kMapLeft), area(loaded, kMapLeft));
    EXPECT_NE(area(shipPage, kFleetInfo), area(candidates, kFleetInfo));
    EXPECT_EQ(area(shipPage, kMapLeft), area(loaded, kMapLeft));
    struct Page {
        const char* name;
        const ArgbPicture& before;
        const ArgbPicture& after;
    };
    for (const Page& page : {Page{"aircraft", shipPage, airPage}, Page{"divisions", airPage, divisionPage}}) {
        SCOPED_TRACE(page.name);
        EXPECT_NE(area(page.after, kInfoPicture), area(page.before, kInfoPicture));
        EXPECT_NE(area(page.after, kInfoMembers), area(page.before, kInfoMembers));
        EXPECT_EQ(area(page.after, kInfoTitle), area(page.before, kInfoTitle));
    }
    // Closed, the map is as loaded.
    EXPECT_EQ(area(infoClosed, kMapView), area(loaded, kMapView));
    const ArgbPicture& fleetInfoClosed = infoClosed;
    // Each window opens at its place and leaves the map and the windows before it as they were.
    struct Opened {
        const char* name;
        const ArgbPicture& before;
        const ArgbPicture& after;
        Box window;
    };
    for (const Opened& step :
         {Opened{"HQ", fleetInfoClosed, hq, kHqWindow}, Opened{"information", hq, info, kInfoWindow},
          Opened{"result", info, result, kResultWindow}, Opened{"list", result, country, kListWindow}}) {
        SCOPED_TRACE(step.name);
        EXPECT_NE(area(step.after, step.window), area(step.before, step.window));
        EXPECT_EQ(area(step.after, kMapView), area(step.before, kMapView));
    }
    EXPECT_EQ(area(result, kHqMap), area(hq, kHqMap));
    // Each list page differs from the one before it in the page, the other windows stay.
    for (std::size_t page = 10; page <= 13; ++page) {
        SCOPED_TRACE(kShotNames[page]);
        EXPECT_NE(area(shots[page], kListPage), area(shots[page - 1], kListPage));
        EXPECT_EQ(area(shots[page], kResultWindow), area(shots[page - 1], kResultWindow));
        EXPECT_EQ(area(shots[page], kMapView), area(shots[page - 1], kMapView));
    }
    // The home base's row moves the map (and the HQ window's frame) to the home base; the base page
    // stands as it was.
    EXPECT_NE(area(home, kMapView), area(shots[13], kMapView));
    EXPECT_NE(area(home, kHqMap), area(shots[13], kHqMap));
    EXPECT_NE(area(home, kHomeBaseRow), area(shots[10], kHomeBaseRow)) << "the row is chosen";
    EXPECT_EQ(area(home, kRowsAboveHome), area(shots[10], kRowsAboveHome));
    // Closed, the windows' places show the desktop again; the map stays.
    for (const Box& window : {kHqWindow, kInfoWindow, kResultWindow, kListWindow})
        EXPECT_NE(area(closed, window), area(home, window));
    EXPECT_EQ(area(closed, Box{400, 175, 318, 330}), area(home, Box{400, 175, 318, 330}));
    // The supply dialog beside the base; the force list over it; opened again, the list has its
    // new-fleet line on top, so its rows moved down.
    EXPECT_NE(area(supply, kSupplyDialog), area(closed, kSupplyDialog));
    EXPECT_NE(area(forces, kForceRows), area(supply, kForceRows));
    EXPECT_NE(area(newFleetLine, kForceRows), area(forces, kForceRows));
    EXPECT_EQ(area(newFleetLine, Box{400, 175, 318, 330}), area(forces, Box{400, 175, 318, 330}));
    // 機: the home base's air units in the information window over the supply dialog.
    EXPECT_NE(area(airUnits, kBaseInfo), area(newFleetLine, kBaseInfo));
    // 補充 on the first unit: the dialog; the stock's ◀◀ changes its rows; 決定 changes the unit's
    // row in the list (its aircraft), not the window's title.
    EXPECT_NE(area(replenish, kMergeDialog), area(airUnits, kMergeDialog));
    EXPECT_NE(area(replenished, kMergeRows), area(replenish, kMergeRows));
    EXPECT_EQ(area(replenished, kMergeButtons), area(replenish, kMergeButtons));
    EXPECT_NE(area(replenishDecided, kBaseMembers), area(airUnits, kBaseMembers));
    EXPECT_EQ(area(replenishDecided, kBaseTitle), area(airUnits, kBaseTitle));
    // 編成▼: the selection window; the free squadron in the lower panel, the upper one as it was.
    EXPECT_NE(area(selection, kSelection), area(replenishDecided, kSelection));
    EXPECT_NE(area(organised, kLowerPanel), area(replenishDecided, kLowerPanel));
    EXPECT_EQ(area(organised, kBaseMembers), area(replenishDecided, kBaseMembers));
    // The drop onto the carrier: the merge dialog; decided, the unit left the base's list for the
    // carrier's.
    EXPECT_NE(area(merge, kMergeDialogLow), area(organised, kMergeDialogLow));
    EXPECT_NE(area(aboard, kBaseMembers), area(organised, kBaseMembers));
    EXPECT_NE(area(aboard, kLowerMembers), area(organised, kLowerMembers));
    // The other unit is refused with a notice; confirmed, the carrier's list is unchanged.
    EXPECT_NE(area(refused, kNotice), area(aboard, kNotice));
    EXPECT_EQ(area(confirmed, kLowerMembers), area(aboard, kLowerMembers));
    EXPECT_NE(area(confirmed, kNotice), area(refused, kNotice));
    // Closed, the map's lower left is as before the dialogs.
    EXPECT_EQ(area(dialogsClosed, kMapLow), area(closed, kMapLow));
    EXPECT_EQ(area(supply, kMapLow), area(closed, kMapLow));
    // 更新 brings the battle-occurred choice over the map.
    EXPECT_NE(area(choice, kChoice), area(dialogsClosed, kChoice));

    // The save: the home base keeps its squadrons and divisions; the replenished unit (20 aircraft,
    // the group's cap) is aboard the free squadron's carrier, the refused one stays ashore.
    ASSERT_FALSE(run.save.empty());
    HomeBase base;
    ASSERT_TRUE(readHomeBase(run.dir / "dst/USER02.KTQ", base));
    EXPECT_GE(base.freeSquadrons, 2) << "the transports and the free carrier squadron";
    EXPECT_GE(base.divisions, 3);
    EXPECT_EQ(base.carriedUnits, std::vector<DWORD>{20});
    EXPECT_EQ(base.airUnits, std::vector<DWORD>{18});
    HomeBase before;
    ASSERT_TRUE(readHomeBase(fs::path(std::getenv("QORV_SRCPATH")) / "game/uibattle.ktq", before));
    EXPECT_EQ(before.carriedUnits, std::vector<DWORD>{});
    EXPECT_EQ(before.airUnits, (std::vector<DWORD>{12, 18}));

    // The same lines again give the same shots and the same save, byte for byte.
    const EndToEndRun again =
        runEndToEnd("repeat_of_end_to_end_strategic", qorv::test::kEndToEndStrategicLines);
    ASSERT_EQ(again.game.exitCode, 0) << again.game.out << again.game.log;
    for (const std::string& shot : kShotNames)
        EXPECT_TRUE(qorv::test::readFileBytes(run.dir / shot) == qorv::test::readFileBytes(again.dir / shot))
            << shot;
    EXPECT_TRUE(again.save == run.save) << "the saves of the two runs differ";
}

// The desktop point of the mark of the player's fleet at sea under a day attack order, on the
// loaded view of the save; (-1, -1) for none.
POINT attackingFleetMark(const fs::path& save) {
    POINT mark{-1, -1};
    readInstallPaths();
    if (initModules() == 1 && loadAllData(save.string().c_str()) == 1) {
        WORD view[2] = {};
        getUDviewPos(view);
        for (WORD f = 0; f < kFleetsPerCountry && mark.x < 0; ++f) {
            if (checkFDexistence(0, f) != 1 || checkFDstay(0, f) == 1) continue;
            const WORD flagship = getCpDnoFlagship(0, getFDnoFlagship(0, f));
            if (getTDstrAction(0, flagship) == 0) continue;
            DWORD at = 0;
            getFDposition(0, f, &at);
            POINT p{};
            if (qorv::test::cellOnGameView(at, view, SIZE{640, 336}, p)) mark = p;
        }
    }
    exitModules();
    return mark;
}

TEST(EndToEndStrategicScript, TheAttackingFleetsMarkIsWhereTheLinesClick) {
    if (!runPossible()) QORV_MISSING("the game executable or the build's data tree is not made");
    const POINT mark = attackingFleetMark(fs::path(std::getenv("QORV_SRCPATH")) / "game/uibattle.ktq");
    EXPECT_EQ(mark.x, qorv::test::kEndToEndAttackingFleet.x);
    EXPECT_EQ(mark.y, qorv::test::kEndToEndAttackingFleet.y);
}

} // namespace
