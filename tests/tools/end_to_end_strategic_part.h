// The strategic part of the end-to-end play over the battle-interface save ("uibattle.ktq", loaded
// from slot 1): the attacking fleet picked from the map's candidates at its crowded point into the
// information window and its three pages; the map's four status windows opened from the window
// menu and each page of the list window; the player's home base found by a double click on its row
// of the base page and the windows closed again; the home base's supply dialog and the forces in its
// port; its air units in the information window, one replenished from the stock and, in
// organisation mode with the free carrier squadron, taken aboard its carrier while the other (a
// type the carrier does not take) is refused with its notice; the game saved into slot 2; and 更新,
// which runs the day into its battle phase. The lines end with the battle-occurred choice on the
// screen, nothing clicked on it, so that the battle's part can follow them.
//
// The run's settings place the four windows beside and under the main window (section "WINDOW").
#pragma once

#include <string>

#include "platform/win/types.h"
#include "support/game_script.h"

namespace qorv::test {

// The status windows' outer corners on the desktop.
inline constexpr POINT kEndToEndHqAt{128, 600};
inline constexpr POINT kEndToEndInfoAt{800, 20};
inline constexpr POINT kEndToEndResultAt{800, 180};
inline constexpr POINT kEndToEndListAt{785, 380};

// The keys of the settings' section "WINDOW" that put them there.
inline const std::string kEndToEndStrategicWindowSettings =
    "HQPOSX=128\r\nHQPOSY=600\r\nINFOPOSX=800\r\nINFOPOSY=20\r\nRESULTPOSX=800\r\nRESULTPOSY=180\r\n"
    "LISTPOSX=785\r\nLISTPOSY=380\r\n";

// The window menu's line (0 全体マップ, 1 情報, 2 戦歴, 3 リスト) from the main window, whose caption is
// clicked first: a window just opened has the focus.
inline std::string endToEndWindowMenu(int line) {
    std::string out = "click 500 116\nwait 100\nkey Alt+W\nwait 100\n";
    for (int i = 0; i < line; ++i)
        out += "key Down\n";
    return out + "key Return\nwait 300\n";
}

// The attacking fleet's mark beside the enemy base (a crowded point: the map offers its
// candidates), the fleet's line in the candidates, the information window's client origin beside
// the mark and its close box.
inline constexpr POINT kEndToEndAttackingFleet{428, 355};
inline constexpr POINT kEndToEndFleetCandidate{480, 394};
inline constexpr POINT kEndToEndFleetInfoClient{460, 241};
inline constexpr POINT kEndToEndFleetInfoClose{1032, 229};

// The list window's page combo, and the player's home base (呉, the third of the player's bases) on
// the base page.
inline constexpr POINT kEndToEndListCombo{829, 413};
inline constexpr POINT kEndToEndHomeBaseRow{836, 519};
// The home base in the middle of the view once centred; its supply dialog's 隻 button and close box;
// the force list's close box.
inline constexpr POINT kEndToEndHomeBase{448, 358};
inline constexpr POINT kEndToEndSupplyShips{186, 236};
inline constexpr POINT kEndToEndSupplyClose{329, 188};
inline constexpr POINT kEndToEndForcesClose{321, 232};
// The update button floating over the command bar at the day's second wait for orders.
inline constexpr POINT kEndToEndUpdate{544, 160};

inline std::string endToEndAt(const char* what, POINT p) {
    return std::string(what) + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

inline POINT endToEndInfoPoint(int x, int y) {
    return POINT{kEndToEndFleetInfoClient.x + x, kEndToEndFleetInfoClient.y + y};
}

// Loaded; the fleet's mark and its line among the candidates; the window's aircraft, division and
// ship pages; closed.
inline const std::string kEndToEndFleetInfoLines =
    kLoadSlotOneLines + "wait 1500\nshot e2e_01_map_loaded.png\n" +
    endToEndAt("click", kEndToEndAttackingFleet) + "wait 800\nshot e2e_02_map_candidates.png\n" +
    endToEndAt("click", kEndToEndFleetCandidate) + "wait 800\nshot e2e_03_fleet_info_ship_page.png\n" +
    endToEndAt("click", endToEndInfoPoint(56, 39)) + "wait 300\nshot e2e_04_fleet_info_aircraft_page.png\n" +
    endToEndAt("click", endToEndInfoPoint(96, 39)) + "wait 300\nshot e2e_05_fleet_info_division_page.png\n" +
    endToEndAt("click", endToEndInfoPoint(16, 39)) + "wait 300\n" +
    endToEndAt("click", kEndToEndFleetInfoClose) + "wait 500\nshot e2e_06_fleet_info_closed.png\n";

// The four windows; each list page (the combo's next line each time).
inline const std::string kEndToEndWindowsLines = [] {
    std::string s = endToEndWindowMenu(0) + "shot e2e_07_hq_window.png\n" + endToEndWindowMenu(1) +
                    "shot e2e_08_info_window.png\n" + endToEndWindowMenu(2) +
                    "shot e2e_09_result_window.png\n" + endToEndWindowMenu(3) +
                    "shot e2e_10_list_country_page.png\n";
    const char* pages[] = {"base", "fleet", "sighting", "owned_ship"};
    for (int page = 0; page < 4; ++page)
        s += endToEndAt("click", kEndToEndListCombo) + "wait 100\nkey Down\nkey Return\nwait 300\nshot e2e_" +
             std::to_string(11 + page) + "_list_" + pages[page] + "_page.png\n";
    return s;
}();

// Back to the base page; the home base's row double-clicked centres the map on it; the four
// windows closed from the menu.
inline const std::string kEndToEndHomeBaseLines =
    endToEndAt("click", kEndToEndListCombo) + "wait 100\nkey Up\nkey Up\nkey Up\nkey Return\nwait 300\n" +
    endToEndAt("dclick", kEndToEndHomeBaseRow) + "wait 800\nshot e2e_15_map_on_home_base.png\n" +
    endToEndWindowMenu(0) + endToEndWindowMenu(1) + endToEndWindowMenu(2) + endToEndWindowMenu(3) +
    "shot e2e_16_windows_closed.png\n";

// The home base's supply dialog; 隻 lists the forces in port (the free squadron last), closed and
// opened again with the new-fleet line (its buttons are shut at the day's second wait for orders);
// closed.
inline const std::string kEndToEndHomePortLines =
    endToEndAt("click", kEndToEndHomeBase) + "wait 800\nshot e2e_17_home_supply_dialog.png\n" +
    endToEndAt("click", kEndToEndSupplyShips) + "wait 800\nshot e2e_18_home_port_forces.png\n" +
    endToEndAt("click", kEndToEndForcesClose) + "wait 500\n" + endToEndAt("click", kEndToEndSupplyShips) +
    "wait 800\nshot e2e_19_home_port_forces_new_fleet_line.png\n" +
    endToEndAt("click", kEndToEndForcesClose) + "wait 500\n";

// The supply dialog's 機 shows the home base's air units in the information window, which opens
// where it stood last (beside the attacking fleet's mark); its dialogs stand centred on it; a unit's row and
// 補充: the replenishment dialog, whose lower row takes the stock of the unit's type from its list, ◀◀ fills
// the unit up, 決定.
inline constexpr POINT kEndToEndSupplyAircraft{186, 255};
inline constexpr POINT kEndToEndBaseInfoClient = kEndToEndFleetInfoClient;
inline constexpr POINT kEndToEndBaseInfoClose = kEndToEndFleetInfoClose;
inline constexpr POINT kEndToEndStockPick{953, 367};
inline constexpr POINT kEndToEndStockLine{704, 390};
inline constexpr POINT kEndToEndReplenishAllUp{841, 346};
inline constexpr POINT kEndToEndReplenishDecide{881, 400};
// 編成▼'s selection window: the free squadron (第４航空戦隊, the fourth line).
inline constexpr POINT kEndToEndFreeSquadronLine{736, 332};
// The merge dialog a drop onto the carrier opens: ◀◀ takes every aircraft aboard, 決定; the refusal
// notice's 確認.
inline constexpr POINT kEndToEndMergeAllUp{841, 392};
inline constexpr POINT kEndToEndMergeDecide{881, 445};
inline constexpr POINT kEndToEndNoticeConfirm{818, 433};

inline POINT endToEndBaseInfoPoint(int x, int y) {
    return POINT{kEndToEndBaseInfoClient.x + x, kEndToEndBaseInfoClient.y + y};
}

inline std::string endToEndDrag(POINT from, POINT to) {
    return "drag " + std::to_string(from.x) + " " + std::to_string(from.y) + " " + std::to_string(to.x) +
           " " + std::to_string(to.y) + "\n";
}

// Aircraft: replenished from the stock; organisation mode with the free carrier squadron below; the
// first air unit dropped onto its carrier (merged aboard whole); the other, a type the carrier does
// not take, dropped there too and refused with its notice; the window closed.
inline const std::string kEndToEndAircraftLines =
    endToEndAt("click", kEndToEndSupplyAircraft) + "wait 800\nshot e2e_20_home_air_units.png\n" +
    endToEndAt("click", endToEndBaseInfoPoint(244, 56)) + "wait 300\n" +
    endToEndAt("click", endToEndBaseInfoPoint(375, 188)) + "wait 500\nshot e2e_21_replenish_dialog.png\n" +
    endToEndAt("click", kEndToEndStockPick) + "wait 400\n" + endToEndAt("click", kEndToEndStockLine) +
    "wait 300\n" + endToEndAt("click", kEndToEndReplenishAllUp) +
    "wait 300\nshot e2e_22_replenished_from_stock.png\n" + endToEndAt("click", kEndToEndReplenishDecide) +
    "wait 500\nshot e2e_23_replenish_decided.png\n" + endToEndAt("click", endToEndBaseInfoPoint(559, 190)) +
    "wait 500\nshot e2e_24_organise_selection.png\n" + endToEndAt("click", kEndToEndFreeSquadronLine) +
    "wait 500\nshot e2e_25_organise_free_squadron.png\n" +
    endToEndDrag(endToEndBaseInfoPoint(22, 56), endToEndBaseInfoPoint(6, 260)) +
    "wait 500\nshot e2e_26_merge_onto_carrier.png\n" + endToEndAt("click", kEndToEndMergeAllUp) +
    "wait 300\n" + endToEndAt("click", kEndToEndMergeDecide) + "wait 500\nshot e2e_27_air_unit_aboard.png\n" +
    endToEndDrag(endToEndBaseInfoPoint(22, 56), endToEndBaseInfoPoint(6, 260)) +
    "wait 500\nshot e2e_28_refused_drop_notice.png\n" + endToEndAt("click", kEndToEndNoticeConfirm) +
    "wait 500\nshot e2e_29_refused_drop_confirmed.png\n" + endToEndAt("click", kEndToEndBaseInfoClose) +
    "wait 500\nshot e2e_30_home_dialogs_closed.png\n";

// Everything before the day runs on, then saved into slot 2.
inline const std::string kEndToEndBeforeDayLines = kEndToEndFleetInfoLines + kEndToEndWindowsLines +
                                                   kEndToEndHomeBaseLines + kEndToEndHomePortLines +
                                                   kEndToEndAircraftLines + kSaveSlotTwoLines;

// 更新: the day runs into its battle phase, whose choice comes up.
inline const std::string kEndToEndRunDayLines =
    endToEndAt("click", kEndToEndUpdate) + "wait 3000\nshot e2e_31_battle_choice.png\n";

inline const std::string kEndToEndStrategicLines = kEndToEndBeforeDayLines + kEndToEndRunDayLines;

} // namespace qorv::test
