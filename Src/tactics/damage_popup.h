// The damage report of the tactical battle: after a hit that did not destroy its target, a small
// modal report over the main window says whose unit was hit, where, how badly and which fire or
// flooding broke out. It closes by itself after the tactical message wait, or on a click or a key,
// and is shown only while the report setting asks for all reports.
//
// A participant is (country, troop); country 10 is a building of the battle base
// (getBattleBase) with the building number in the troop field.
#pragma once

#include <string>
#include <vector>

#include "platform/win/messages.h"
#include "platform/win/types.h"

// The dialog of the report, and its client sizes: narrow, or wide for a hit on a weapon slot.
inline constexpr int kDamagePopupTemplate = 172;
inline constexpr int kDamagePopupNarrow = 176;
inline constexpr int kDamagePopupWide = 256;
inline constexpr int kDamagePopupHeight = 88;
inline constexpr UINT_PTR kDamagePopupTimer = 1;

// The report on show: the part hit (0-4 the hull and deck, 5-11 the weapon slots), the damage
// status set (or a magazine's 0x400 / 0x800), the value before the hit (the endurance of a
// division or building, the strength of an aircraft unit) and the client width the part asks for.
struct DamageReport {
    WORD country = 0;
    WORD troop = 0;
    WORD part = 0;
    WORD status = 0;
    WORD before = 0;
    int width = kDamagePopupNarrow;
};
extern DamageReport gDamageReport;

// The report of the hit on the troop, when the report mode is 0 ("全て"): the values are kept in
// gDamageReport and dialog 172 runs modally over the main window. A dialog that cannot be made
// ends the game. Any other report mode shows nothing and does not wait.
void showDamagePopup(WORD country, WORD troop, WORD part, WORD status, WORD before);

// One text of the report: cp932 text at (x, y) of the client area in a colour.
struct DamagePopupText {
    int x;
    int y;
    std::string text;
    COLORREF colour;
};
// The texts of the report, in the order they are drawn: the squadron of a ship or submarine, the
// name on the red band, the line of the part hit and its damage, the status line.
std::vector<DamagePopupText> damagePopupTexts(const DamageReport& report);
// Paints gDamageReport on the drawing DC: the frame and navy box, the flag, the red band and
// every text.
void drawDamagePopup();
