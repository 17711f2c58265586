// The pages of a performance sheet: the basic figures of a unit type (or of a troop, with its own
// speed gain and equipment) by kind, the armament list and the hit rates of its weapons, drawn as
// text on the drawing DC. The modeless sheet and the weapon detail window share them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/win/types.h"

// Page ids, also the ids of the hot spots that show them.
inline constexpr int kSheetBasicPage = 1127;
inline constexpr int kSheetArmamentPage = 1128;
inline constexpr int kSheetClose = 1129;
inline constexpr int kSheetFirstWeaponPage = 1130;
inline constexpr int kSheetSlotCount = 7;
inline constexpr int kSheetPageWidth = 576;
inline constexpr int kSheetPageHeight = 146;

// One line of a page: where it stands (pixels), its cp932 text and colour.
struct SheetText {
    int x = 0;
    int y = 0;
    std::string text;
    COLORREF colour = 0;
};

// What a page shows: a unit type, or the troop's own type with its gain and equipment.
struct SheetSubject {
    WORD country = 0;
    WORD troop = 0;
    WORD type = 0;
    bool troopMode = false;
};

// Six characters: below 1000 blanks and the number, else thousands and a comma ("12,345").
std::string sheetNumber(DWORD value);

// The texts of the pages; x is in 8-pixel cells, y in pixels.
std::vector<SheetText> basicPageTexts(const SheetSubject& subject, int x, int y);
std::vector<SheetText> armamentPageTexts(WORD country, int x, int y, WORD type);
std::vector<SheetText> weaponPageTexts(WORD country, int x, int y, WORD type, int pageId);

// Hit rates of an armament with a shell kind (0 armour-piercing, 1 ordinary, 2 anti-aircraft) on a
// unit type of the country: attack, then against submarines, ships, ground and aircraft low,
// middle and high, in percent (at most 100).
struct SheetHitRates {
    WORD attack = 0;
    WORD submarine = 0;
    WORD ship = 0;
    WORD ground = 0;
    WORD low = 0;
    WORD middle = 0;
    WORD high = 0;
};
SheetHitRates sheetHitRates(WORD armament, WORD shell, WORD type, WORD country);

// The armament number in each weapon slot, kNoSheetWeapon for an empty one.
inline constexpr WORD kNoSheetWeapon = 0xFFFF;
std::array<WORD, kSheetSlotCount> sheetWeapons(WORD type);

// The type shown for a subject: the troop's own type in troop mode.
WORD sheetUnitType(const SheetSubject& subject);

// Drawing on the drawing DC.
void drawBasicPage(int x, int y, WORD country, WORD troop, WORD type, int troopMode);
void drawArmamentPage(WORD country, int x, int y, WORD type);
void drawWeaponPage(WORD country, int x, int y, WORD type, int pageId);
void drawSheetTabs(int x, int y, int pageId);
