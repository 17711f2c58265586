// The player's policy and diplomacy dialog: an act for each other country, reserved from the
// national points while the dialog is open and carried out in country order on 決定.
#pragma once

#include "platform/win/types.h"

// Dialog 129 and its buttons: one a country (1 to 9), then 決定 and 取消.
inline constexpr int kDiplomacyTemplate = 129;
inline constexpr int kDiplomacyFirstRowButton = 1249;
inline constexpr int kDiplomacyDecideButton = 1258;
inline constexpr int kDiplomacyCancelButton = 1259;

// The acts of the menu, in its order.
enum DiplomacyAct : BYTE {
    kActWar = 0,
    kActPeace = 1,
    kActAlliance = 2,
    kActCancelAlliance = 3,
    kActAid = 4,
    kActRecommend = 5,
    kActSurrender = 6,
    kActNone = 7,
    kDiplomacyActCount = 8,
};
// The game result of the player's own surrender.
inline constexpr WORD kSurrenderResult = 10;

// An act chosen for a country and the points reserved for it.
struct DiplomacyActionRow {
    BYTE kind;
    DWORD amount;
};
inline constexpr int kDiplomacyRows = 10;

// The diplomacy menu of the strategic map; 1 when at least one act was carried out. An act may
// set the game result.
int showDiplomacyMenu(HWND parent);
// Carries out the rows (one a country number, kDiplomacyRows of them) of country a in country
// order: country 1's joining event and country 6's pending act first, then the act routines.
void runDiplomacyActions(HWND window, WORD a, const DiplomacyActionRow* rows);
