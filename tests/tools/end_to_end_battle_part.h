// The battle part of the end-to-end play: script lines that start with the battle-occurred choice
// on screen (the day run into its battle phase over the battle-interface save) and fight the battle
// through the whole interface as a player would: 戦闘 and the battle-occurred report; the four
// tactical windows from the window menu; the carrier's order dialog with its speed menu, attack
// settings passed to the fleet and the fleet's line-up; the submarine's decoy torpedo; five minutes
// run, a result line clicked, the fleet's member list and the hit carrier's damage status; a save
// made there; the battle run to its last minutes, where the base's two air units, which waited
// outside it and kept the player in it once the fleet was sunk, come in with 航空 at one point, whose
// list selects both for one order dialog; the battle's end at 14:00 with its notice, the fleet's
// loss and both result reports; the strategic war record with the new entry; the day run on to the
// next day's orders (the player's operation ends: a new one is taken), where the game is saved,
// loaded and saved again; and the save made in the battle loaded back. Each shot is named after what
// it shows.
//
// The run's settings (kEndToEndBattleSettings) hold no battle reports and no attack scenes, the four
// windows shut at the battle's start, and the places of the tactical windows and of their strategic
// twins, which open after the battle as they share the shown keys.
#pragma once

#include <string>

#include "platform/sys/cp932.h"
#include "ui_battle_positions.h"

namespace qorv::test::end_to_end {

using namespace qorv::test::ui_battle;

// The tactical and strategic windows share their shown keys; each level has its own places.
constexpr POINT kHqPlace{780, 20}, kInfoPlace{780, 340}, kResultPlace{780, 560}, kListPlace{20, 540};
constexpr POINT kMapHqPlace{560, 600}, kMapInfoPlace{780, 20}, kMapResultPlace{780, 200};
constexpr POINT kMembersPlace{20, 830};

inline std::string placeKeys(const char* key, POINT at) {
    return std::string(key) + "X=" + std::to_string(at.x) + "\r\n" + key + "Y=" + std::to_string(at.y) +
           "\r\n";
}

// The keys that place the strategic map's four windows.
inline std::string mapWindowPlaceKeys(POINT hq, POINT info, POINT result, POINT list) {
    return placeKeys("HQPOS", hq) + placeKeys("INFOPOS", info) + placeKeys("RESULTPOS", result) +
           placeKeys("LISTPOS", list);
}

// The battle part's settings with the given keys of the strategic windows' places in the section
// "WINDOW" (a run that plays the map first gives the places its own lines expect).
inline std::string endToEndBattleSettings(const std::string& mapWindowPlaces) {
    return "ReportMode=" + utf8ToCp932("なし") + "\r\nRealFightMode=" + utf8ToCp932("なし") +
           "\r\n[WINDOW]\r\nHQ=FALSE\r\nINFO=FALSE\r\nRESULT=FALSE\r\nLIST=FALSE\r\n" +
           placeKeys("TACHQPOS", kHqPlace) + placeKeys("TACINFOPOS", kInfoPlace) +
           placeKeys("TACRESULTPOS", kResultPlace) + placeKeys("TACLISTPOS", kListPlace) + mapWindowPlaces +
           "TacListConstiDetailX=" + std::to_string(kMembersPlace.x) +
           "\r\nTacListConstiDetailY=" + std::to_string(kMembersPlace.y) + "\r\n" + lineUpAtMainCorner();
}

inline const std::string kEndToEndBattleSettings =
    endToEndBattleSettings(mapWindowPlaceKeys(kMapHqPlace, kMapInfoPlace, kMapResultPlace, kListPlace));

// The fleet's squadron marks on the battle's first view: the submarine, the carrier, the transports.
constexpr POINT kSubmarineMark{193, 333}, kCarrierMark{160, 365};
// The left edge where the base's air units come in from direction 2.
constexpr POINT kAirEntryPoint{146, 366};
// Milliseconds of battle from the pause at 10:05 to the last minutes before 14:00.
constexpr int kLateBattleWait = 6800;

inline std::string clickOnMap(POINT p) {
    return at("click", kMainClient, p.x - kMainClient.x, p.y - kMainClient.y);
}

// Save and load through the file menu of a game whose window the opening screen placed. The slot
// list's rows are 24 pixels apart, slot 1's middle at y 316 on the strategic map and at y 286 in the
// battle; the question and the notice are centred in the main client, in the battle (624 x 364) 8
// pixels further left and 18 up than on the map (640 x 400).
struct FileDialogPlaces {
    int firstSlot;
    POINT shift;
};
constexpr FileDialogPlaces kMapDialogs{316, {0, 0}}, kBattleDialogs{286, {-8, -18}};
inline std::string saveSlotLines(int slot, FileDialogPlaces places) {
    const POINT d = places.shift;
    return "click 500 118\nwait 100\nkey Alt+F\nwait 100\nkey Down\nkey Return\nwait 300\nclick 498 " +
           std::to_string(places.firstSlot + 24 * (slot - 1)) + "\nwait 300\n" + at("click", d, 415, 352) +
           "wait 300\n" + at("click", d, 513, 338) + "wait 300\n";
}
// Loading from the strategic map asks first whether to leave the game running.
inline std::string loadSlotLines(int slot) {
    return "click 500 118\nwait 100\nkey Alt+F\nwait 100\nkey Return\nwait 300\nclick 415 352\nwait 300\n"
           "click 498 " +
           std::to_string(kMapDialogs.firstSlot + 24 * (slot - 1)) +
           "\nwait 300\nclick 415 352\nwait 300\nclick 513 338\nwait 1500\n";
}

// Slots of the saves the part makes: in the battle, right after it, and that one loaded and saved
// again.
struct BattleSaveSlots {
    int inBattle, afterBattle, reloaded;
};
constexpr BattleSaveSlots kBattlePartSlots{2, 3, 4};

// The lines from the choice on; `atNextDay` is played at the next day's first wait for orders,
// before the game is saved there, and `afterReload` once that save was loaded and saved again.
inline std::string endToEndBattleLines(BattleSaveSlots slots, const std::string& atNextDay = "",
                                       const std::string& afterReload = "") {
    const POINT carrier = orderDialogClient(kCarrierMark.x, kCarrierMark.y);
    const POINT submarine = orderDialogClient(kSubmarineMark.x, kSubmarineMark.y);
    const POINT attack =
        battleDialogClient(inMain(carrier).x + 32, inMain(carrier).y + 8, kAttackBaseWidth, kAttackHeight);
    const POINT result = clientAt(kResultPlace, kTacResultWidth, kTacResultHeight);
    const POINT list = clientAt(kListPlace, 480, kTacListStripHeight + kTacListPageHeight);
    RECT frame{0, 0, kCorpsMemberWidth, kCorpsMemberHeight};
    AdjustWindowRectEx(&frame, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, FALSE, 0);
    const POINT members{kMembersPlace.x - frame.left, kMembersPlace.y - frame.top};
    std::string s = "shot battle_choice.png\n";
    s += std::string(kFightClick) + "wait 1000\nshot battle_occurred_report.png\n" + kOccurredClick +
         "wait 3000\nshot tactical_map.png\n";
    // The four windows, one after the other.
    s += windowMenu(0) + "shot whole_map_window.png\n" + windowMenu(1) + "shot information_window.png\n" +
         windowMenu(2) + "shot result_window.png\n" + windowMenu(3) + "shot list_window.png\n";
    // The carrier's orders: speed, attack settings (攻撃不許可 on 空母, 決定, passed to the fleet), the
    // fleet's line-up (取消 keeps the places).
    s += clickOnMap(kCarrierMark) + "wait 800\nshot carrier_order_dialog.png\n";
    s += orderButton(carrier, 52, 45) + "wait 500\nshot carrier_speed_menu.png\nkey Escape\nwait 300\n";
    s += orderButton(carrier, 52, 65) + "wait 500\nshot attack_settings.png\n";
    s += at("click", attack, 40, 64 + 8) + at("click", attack, 140, 32 + 8) +
         "wait 300\nshot attack_settings_carrier_ranked.png\n" + at("click", attack, 152 + 26, 168 + 9) +
         "wait 500\nshot attack_settings_fleet_question.png\nclick 405 334\nwait 500\n"
         "shot attack_settings_passed_to_fleet.png\n";
    s += orderButton(carrier, 140, 65) + "wait 800\nshot fleet_line_up.png\nclick 343 496\nwait 500\n"
                                         "shot fleet_line_up_cancelled.png\nkey Escape\nwait 500\n";
    // The submarine's special weapons: 囮魚雷 (the second row) at a point of the sea beside it.
    s +=
        clickOnMap(kSubmarineMark) + "wait 800\n" + orderButton(submarine, 140, 85) +
        "wait 500\nshot submarine_special_weapons.png\nclick 261 463\nwait 500\nshot decoy_torpedo_pick.png\n"
        "click 240 345\nwait 800\nshot decoy_torpedo_question.png\nclick 405 334\nwait 800\n"
        "shot decoy_torpedo_launched.png\n";
    // A few minutes of battle, paused; a result line clicked scrolls the view to its unit.
    s += std::string(kResumeClick) + "wait 150\n" + kResumeClick + "wait 1000\nshot battle_paused.png\n";
    s += at("click", result, 40, 18 + 8) + "wait 1000\nshot result_line_clicked.png\n";
    // The fleet's row: its member list; the first ship's row and its damage status.
    s += at("click", list, 60, kTacListStripHeight + 36 + 10) + "wait 500\nshot corps_member_list.png\n";
    s += at("click", members, 60, kCorpsMemberHeader + 8) + "wait 300\nshot corps_member_selected.png\n" +
         at("click", members, 282, 12) +
         "wait 500\nshot hit_ship_damage_status.png\nclick 589 130\nwait 500\n"
         "shot damage_status_closed.png\n" +
         at("click", members, kCorpsMemberWidth - 12, -10) + "wait 500\n";
    // Saved here, in the battle.
    s += saveSlotLines(slots.inBattle, kBattleDialogs) + "shot battle_saved.png\n";
    // The battle run until the last minutes, paused. 航空: the base's two air units, which have waited
    // outside the battle and kept the player in it once the fleet was gone; 全選択 and 出撃, direction 2
    // (from the left). Both come in at one point: its list, 全選択 (both rows marked), 決定 (the
    // selection's order dialog), closed.
    s += std::string(kResumeClick) + "wait " + std::to_string(kLateBattleWait) + "\n" + kResumeClick +
         "wait 1000\nshot battle_late_paused.png\n";
    s += "click 310 160\nwait 1000\nshot air_units_waiting.png\nclick 700 367\nwait 300\n"
         "shot air_units_all_chosen.png\nclick 294 367\nwait 1000\nshot air_entry_direction.png\n"
         "click 315 262\nwait 1000\nshot air_units_entered.png\n";
    s += clickOnMap(kAirEntryPoint) +
         "wait 800\nshot crowded_point_list.png\nclick 221 490\nwait 500\n"
         "shot crowded_point_all_selected.png\nclick 270 490\nwait 800\nshot selection_order_dialog.png\n"
         "key Escape\nwait 500\n";
    // The battle run to its end: the time's notice, the fleet's loss and the two result reports.
    s += std::string(kResumeClick) +
         "wait 8000\nshot battle_time_over.png\nclick 529 320\nwait 1500\n"
         "shot fleet_lost_report.png\n" +
         kLostClick + "wait 1000\nshot battle_results_report.png\n" + kReportClick +
         "wait 1000\nshot battle_losses_report.png\n" + kReportClick +
         "wait 300\nshot war_record_window.png\nwait 1500\nshot operation_success_message.png\nkey Return\n"
         "wait 1000\nshot staff_proposals.png\nclick 677 355\nwait 1500\nshot next_day_map.png\n" +
         atNextDay;
    // Saved right after the battle, at the next day's first wait for orders.
    s += saveSlotLines(slots.afterBattle, kMapDialogs);
    s += loadSlotLines(slots.afterBattle) + "shot after_battle_loaded.png\n" +
         saveSlotLines(slots.reloaded, kMapDialogs) + afterReload;
    // The save made in the battle, loaded: the battle with its windows as they were.
    s += loadSlotLines(slots.inBattle) + "wait 1500\nshot battle_save_loaded.png\n";
    return s;
}

inline const std::string kEndToEndBattleLines = endToEndBattleLines(kBattlePartSlots);

} // namespace qorv::test::end_to_end
