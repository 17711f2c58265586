// The checks of the strategic part of the end-to-end play (end_to_end_strategic_part.h), for any
// run that plays its lines: each shot against the one before (what the step changed differs, what it
// left matches), and the save made before the day ran on, read back through the game's tables.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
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
#include "support/golden_pictures.h"
#include "support/test_env.h"

namespace qorv::test::end_to_end_strategic {

namespace fs = std::filesystem;

struct Box {
    int x, y, width, height;
};

inline std::vector<std::uint32_t> area(const ArgbPicture& p, const Box& b) {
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

inline const std::vector<std::string> kShotNames = {"e2e_01_map_loaded.png",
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

inline bool readHomeBase(const std::filesystem::path& save, HomeBase& home) {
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

// Each shot of the run in the folder shows what its step changed and leaves the rest.
inline void expectEachShotShowsWhatItsStepChanged(const std::filesystem::path& dir) {
    const std::vector<ArgbPicture> shots = qorv::test::readDesktopShots(dir, kShotNames);
    ASSERT_FALSE(::testing::Test::HasFailure());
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
}

// The save made before the day ran on: the home base keeps its squadrons and divisions; the
// replenished unit (20 aircraft, the group's cap) is aboard the free squadron's carrier, the refused
// one stays ashore; the prepared save had none aboard and both ashore.
inline void expectTheHomeBaseAsPlayed(const std::filesystem::path& save) {
    HomeBase base;
    ASSERT_TRUE(readHomeBase(save, base));
    EXPECT_GE(base.freeSquadrons, 2) << "the transports and the free carrier squadron";
    EXPECT_GE(base.divisions, 3);
    EXPECT_EQ(base.carriedUnits, std::vector<DWORD>{20});
    EXPECT_EQ(base.airUnits, std::vector<DWORD>{18});
    HomeBase before;
    ASSERT_TRUE(readHomeBase(fs::path(std::getenv("QORV_SRCPATH")) / "game/uibattle.ktq", before));
    EXPECT_EQ(before.carriedUnits, std::vector<DWORD>{});
    EXPECT_EQ(before.airUnits, (std::vector<DWORD>{12, 18}));
}

} // namespace qorv::test::end_to_end_strategic
