// The strategic part of the end-to-end play over the battle-interface save ("uibattle.ktq", loaded
// from slot 1): the map's four status windows opened from the window menu, each page of the list
// window, the player's home base found by a double click on its row of the base page, the windows
// closed again, the home base's supply dialog and the forces in its port, the game saved into slot 2,
// and 更新, which runs the day into its battle phase: the lines end with the battle-occurred choice
// on the screen, nothing clicked on it, so that the battle's part can follow them.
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

// Loaded; the four windows; each list page (the combo's next line each time).
inline const std::string kEndToEndWindowsLines = [] {
    std::string s = kLoadSlotOneLines + "wait 1500\nshot e2e_01_map_loaded.png\n" + endToEndWindowMenu(0) +
                    "shot e2e_02_hq_window.png\n" + endToEndWindowMenu(1) + "shot e2e_03_info_window.png\n" +
                    endToEndWindowMenu(2) + "shot e2e_04_result_window.png\n" + endToEndWindowMenu(3) +
                    "shot e2e_05_list_country_page.png\n";
    const char* pages[] = {"base", "fleet", "sighting", "owned_ship"};
    for (int page = 0; page < 4; ++page)
        s += endToEndAt("click", kEndToEndListCombo) + "wait 100\nkey Down\nkey Return\nwait 300\nshot e2e_0" +
             std::to_string(6 + page) + "_list_" + pages[page] + "_page.png\n";
    return s;
}();

// Back to the base page; the home base's row double-clicked centres the map on it; the four
// windows closed from the menu.
inline const std::string kEndToEndHomeBaseLines =
    endToEndAt("click", kEndToEndListCombo) + "wait 100\nkey Up\nkey Up\nkey Up\nkey Return\nwait 300\n" +
    endToEndAt("dclick", kEndToEndHomeBaseRow) + "wait 800\nshot e2e_10_map_on_home_base.png\n" +
    endToEndWindowMenu(0) + endToEndWindowMenu(1) + endToEndWindowMenu(2) + endToEndWindowMenu(3) +
    "shot e2e_11_windows_closed.png\n";

// The home base's supply dialog; 隻 lists the forces in port (the free squadron last), closed and
// opened again with the new-fleet line; both closed.
inline const std::string kEndToEndHomePortLines =
    endToEndAt("click", kEndToEndHomeBase) + "wait 800\nshot e2e_12_home_supply_dialog.png\n" +
    endToEndAt("click", kEndToEndSupplyShips) + "wait 800\nshot e2e_13_home_port_forces.png\n" +
    endToEndAt("click", kEndToEndForcesClose) + "wait 500\n" + endToEndAt("click", kEndToEndSupplyShips) +
    "wait 800\nshot e2e_14_home_port_forces_new_fleet_line.png\n" +
    endToEndAt("click", kEndToEndForcesClose) + "wait 500\n" + endToEndAt("click", kEndToEndSupplyClose) +
    "wait 500\nshot e2e_15_home_dialogs_closed.png\n";

// Everything before the day runs on, then saved into slot 2.
inline const std::string kEndToEndBeforeDayLines =
    kEndToEndWindowsLines + kEndToEndHomeBaseLines + kEndToEndHomePortLines + kSaveSlotTwoLines;

// 更新: the day runs into its battle phase, whose choice comes up.
inline const std::string kEndToEndRunDayLines =
    endToEndAt("click", kEndToEndUpdate) + "wait 3000\nshot e2e_16_battle_choice.png\n";

inline const std::string kEndToEndStrategicLines = kEndToEndBeforeDayLines + kEndToEndRunDayLines;

} // namespace qorv::test
