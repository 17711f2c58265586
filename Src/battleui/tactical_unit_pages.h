// The air units page (dialog 212) and the divisions page (dialog 211) of the tactical list window:
// ten 18-pixel rows of the battle's entered aircraft or divisions under the country filter, with
// strength, fuel, morale, training, position and action. A click selects a row, a double click
// scrolls the battle map to the unit; "性能" (or "能力") opens its performance sheet and "搭載艦へ"
// turns the window to the squadron of the ship carrying it.
#pragma once

#include <string>
#include <vector>

#include "platform/win/dialog.h"

// Controls of the air units page: the scroll bar, the sheet and carrier buttons, the two sort
// buttons ("所属" by carrier, "機種" by type).
inline constexpr int kTacAirScrollBar = 1076;
inline constexpr int kTacAirSheetButton = 1074;
inline constexpr int kTacAirCarrierButton = 1075;
inline constexpr int kTacAirSortCarrier = 1077;
inline constexpr int kTacAirSortType = 1078;
// Controls of the divisions page.
inline constexpr int kTacDivisionScrollBar = 1071;
inline constexpr int kTacDivisionSheetButton = 1072;
inline constexpr int kTacDivisionCarrierButton = 1073;

inline constexpr int kTacUnitRows = 10;
inline constexpr int kTacUnitRowHeight = 18;
inline constexpr int kTacUnitHeader = 36;

// The rows of a page, as UnitKeys: the entered aircraft under the filter sorted by carrier word
// (sort 0) or by unit type (sort 1), or the entered divisions sorted by key.
std::vector<WORD> buildTacAirRows(WORD filter, int sort);
std::vector<WORD> buildTacDivisionRows(WORD filter);

// The action column of a division of the player's (cp932, empty for another country's): getting
// ready to sortie, its target's name ("目標撃破済み" once gone), "待機(乗船)" aboard, or its order.
std::string divisionActionText(WORD country, WORD troop);

INT_PTR tacAirPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR tacDivisionPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// What the shown unit page holds: its rows, the selected row (-1 none) and its scroll position.
const std::vector<WORD>& getTacUnitRows();
int getTacUnitSelection();
int getTacUnitScrollPos();
