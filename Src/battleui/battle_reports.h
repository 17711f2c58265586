// The battle reports shown on the strategic map: the one before a battle the player fights, the
// result reports after a battle, and the reports of a fleet wiped out and of a base taken or lost.
//
// Each is a small modal dialog with a 確認 button that also closes on a left click anywhere in it.
// All but the result report stand under one or more pictures in floating windows, which go when the
// dialog closes: the battle-occurred report shows a picture for each kind of force the attackers
// bring (ships, divisions, aircraft), side by side over it.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"
#include "tactics/battle_outcome.h"

inline constexpr int kBattleOccurredTemplate = 155;
inline constexpr int kUnitLostTemplate = 156;
inline constexpr int kBattleResultTemplate = 157;
inline constexpr int kBattleOccurredOkId = 1225;
inline constexpr int kUnitLostOkId = 1226;
inline constexpr int kBattleResultOkId = 1227;

// The pictures of the reports: four 200 × 120 pictures side by side (ships, divisions, aircraft,
// annihilation), and the base picture, 240 × 160.
inline constexpr int kReportPictureWidth = 200;
inline constexpr int kReportPictureHeight = 120;
inline constexpr int kBasePictureEntry = 14;
inline constexpr int kBasePictureWidth = 240;
inline constexpr int kBasePictureHeight = 160;

// The battle-occurred report over the window: base is the battle's base + 1, or 0 for a battle at
// the map point {x, y}. Nothing is shown when the attackers brought no force of a known kind.
void showBattleOccurredReport(HWND parent, WORD base, const WORD* point);

// The result report of side 0 (the player's losses) or side 1 (the player's results), over the
// window given.
void showBattleResultReport(HWND parent, WORD side);

// A fleet of the country wiped out in the battle.
void showAnnihilatedReport(HWND parent, WORD country, WORD fleet);

// A base that changed hands: occupied 1 when the player took it ("占領しました"), else it fell
// ("陥落しました").
void showOccupationReport(WORD base, DWORD occupied);

// One row of a result report (cp932): a loss category's label and its count, or a damaged
// building of the battle's base: the base's code, the building's name and its damage.
struct BattleResultRow {
    std::string label;
    std::string building; // empty for a category row
    std::string text;
};
// The rows of the side's report as it shows them: the categories with a count, then, for a battle
// at a base that was this side's (by its owner before the battle when it changed hands, as the
// battle's capture record says), each standing building below its full endurance.
std::vector<BattleResultRow> battleResultRows(WORD side, const BaseCapture& capture);
// The report's title and the line it shows when it has no row (cp932).
std::string battleResultTitle(WORD side);
std::string battleResultNothing(WORD side);
