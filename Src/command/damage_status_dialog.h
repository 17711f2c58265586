// The damage status dialog (dialog 165, "被害状況"): one unit's hull sections, weapons, deck,
// fuel, morale, grade, speed, carried units and current damage. It comes modal (from the order
// dialogs, optionally with the scuttle button) or modeless (from the fleet windows, whose owner
// sends it kMsgDamageRefresh when the unit may have changed). Only one exists at a time.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/win/messages.h"

inline constexpr int kDamageStatusDialog = 165;
// The string-table names of the hull picture and its section mask that the damage windows draw.
inline constexpr UINT kHullPictureName = 1329;
inline constexpr UINT kHullMaskName = 1330;
inline constexpr int kScuttleButton = 1232;
inline constexpr int kDamageClientWidth = 320;
inline constexpr int kDamageClientHeight = 358;
inline constexpr int kDamageNotesY = 217;
// To the dialog: the unit may have changed.
inline constexpr UINT kMsgDamageRefresh = WM_USER + 57;

// Opens the modeless form owned by parent; null while a damage dialog is already open. Callers pass
// x = y = -1.
HWND openDamageStatusWindow(HWND parent, int x, int y, WORD country, WORD troop);
// Runs the modal form; 0 at once while a damage dialog is open. A dialog that cannot be made ends
// the game.
int showDamageStatusDialog(HWND parent, int x, int y, WORD country, WORD troop, BYTE allowScuttle);
// Counts the unit's damage conditions and records the unit shown; x marks the form (-1 modeless).
void prepareDamageStatus(int x, int y, WORD country, WORD troop);
// The count of damage conditions fixed when the dialog opened.
WORD getDamageStatusCount();
// The open damage dialog, or null.
HWND getDamageStatusWindow();

// The colour of a value against its maximum: white at the maximum, red below a quarter of it,
// orange below three quarters, green above.
COLORREF gaugeColour(WORD value, WORD max);
// gaugeColour, with the value drawn as a 4-digit number at (x, y) in that colour.
COLORREF getGaugeColour(int x, int y, WORD value, WORD max);

// What the dialog paints for a unit, beyond its frame and pictures: the texts, the rule lines, the
// mask parts of the hull sections in their colours and the carried units' marks.
struct DamageText {
    int x;
    int y;
    std::string text; // cp932
    COLORREF colour;
};
struct DamageSection {
    int x;
    int y;
    RECT source; // in the mask bitmap
    COLORREF colour;
};
struct DamageMark {
    int x;
    int y;
    bool army;     // an army mark, else an air mark
    bool tactical; // a tactical sheet cell, else the strategic mark
    WORD country;
};
struct DamageDrawing {
    bool ship = false;
    std::vector<DamageText> texts;
    std::vector<RECT> lines; // left, top to right, bottom
    std::vector<DamageSection> sections;
    std::vector<DamageMark> marks;

    const DamageText* textAt(int x, int y) const;
    // The first text equal to the cp932 text, or null.
    const DamageText* find(const std::string& text) const;
};
// The picture of the unit with `count` damage conditions.
DamageDrawing describeDamageStatus(WORD country, WORD troop, WORD count);
