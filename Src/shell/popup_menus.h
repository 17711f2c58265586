// The game's own popup menus: selectMenu (auto-sized columns of text items with an enable mask),
// selectLineMenu (rows laid out from a template of hot spots, with a drawn scroll bar) and
// trackPopupMenu (a compact description with a value byte per item). Each kind nests ten deep.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/win/types.h"
#include "shell/hot_spots.h"

struct SelectMenuDesc {
    HWND window;    // written when the menu opens
    std::int16_t x; // in the main window's client area; negative becomes 0
    std::int16_t y;
    std::int16_t width;         // written by selectMenu
    std::int16_t height;        // written by selectMenu
    std::int16_t count;         // at most 20
    std::int16_t itemWidth;     // in characters of 8 pixels
    std::int16_t rowsPerColumn; // 0 = one column
    std::int16_t highlighted;   // drawn in white when flags has kMenuHighlight
    const char* items;          // consecutive NUL-terminated texts, one per item
    std::uint32_t mask;         // bit 31 is item 0; 0 = all enabled
    std::int16_t flags;         // kMenuOwnMargin: low byte the left margin in characters
    const char* title;          // null = no title
};

inline constexpr std::int16_t kMenuHighlight = 0x4000;
inline constexpr std::int16_t kMenuOwnMargin = static_cast<std::int16_t>(0x8000);
inline constexpr int kMenuLevels = 10;
inline constexpr int kMenuMaxItems = 20;
inline constexpr UINT kMenuLayoutMessage = 1056;

// Called with the menu window and the item chosen, or -1 for a cancel; it ends the menu with
// EndDialog (item + 1, or 0) when it wants to.
using SelectMenuCallback = void (*)(HWND menu, int item);
using MenuDrawProc = void (*)(const SelectMenuDesc* desc);

// The chosen item's number (over all items, enabled or not) or -1 when cancelled, or when ten
// menus are already open.
int selectMenu(HWND parent, SelectMenuDesc* desc, SelectMenuCallback callback);
// A one-column menu of the texts (UTF-8, shown in cp932) at (x, y), each itemWidth characters wide,
// under the title when one is given: the chosen item's number or -1, as selectMenu.
int selectTextMenu(HWND parent, int x, int y, std::initializer_list<std::string_view> items, int itemWidth,
                   const char* title = nullptr);
// Installs another item painter (null leaves it) and returns the previous one.
MenuDrawProc setMenuDrawProc(MenuDrawProc proc);
void resetMenuDrawProc();
// The default painter: panel, title and the enabled items in their fields.
void drawMenuItems(const SelectMenuDesc* desc);
// The stack level showing that window; kMenuLevels when none.
int findMenuLevel(HWND window);
// The box size the menu will take (what selectMenu writes back).
void measureSelectMenu(const SelectMenuDesc* desc, int* width, int* height);
// Lays the enabled items out as hot spots (id = item number); returns how many.
int layoutMenuHotSpots(const SelectMenuDesc* desc, HotSpot* table, int capacity);

struct LineMenuDesc;
using LineMenuPaint = void (*)(LineMenuDesc* desc);
using LineMenuDrawItems = void (*)(LineMenuDesc* desc, int current);
using LineMenuCallback = void (*)(HWND menu, int choice, LineMenuDesc* desc);

struct LineMenuDesc {
    HWND window;
    std::int16_t x; // x = y = -1 centres the box
    std::int16_t y;
    std::int16_t width; // client size
    std::int16_t height;
    std::int16_t rowHeight;
    std::int16_t rowGap;
    std::uint16_t visibleRows; // at most 20
    std::uint16_t totalRows;
    std::uint16_t firstRow; // kept up to date by the menu
    std::uint16_t unused;
    LineMenuPaint paint;
    LineMenuDrawItems drawItems;
    std::uint16_t rowX;
    std::uint16_t firstRowY;
    std::uint16_t spotsPerRow;
    const HotSpot* rowTemplate;
    std::int16_t scrollX; // -1 = no scroll bar
    std::int16_t scrollY;
    std::uint16_t extraCount;
    const HotSpot* extraSpots;
    // The id of the extra spot that Return chooses (a drawn 決定), -1 for none.
    int acceptSpot = -1;
};

inline constexpr int kLineMenuMaxSpots = 32;
inline constexpr std::uint16_t kScrollUpSpot = 32752;
inline constexpr std::uint16_t kScrollPageSpot = 32753;
inline constexpr std::uint16_t kScrollDownSpot = 32754;

// The chosen row item (row × spots per row + spot, counted from the list's first row), the id of
// a chosen extra spot, or -1 when cancelled (or ten line menus are open).
int selectLineMenu(HWND parent, LineMenuDesc* desc, LineMenuCallback callback);
int findLineMenuLevel(HWND window);
// Lays out the rows, the extra spots and (when the list is longer than the box) the three scroll
// spots into table, fills the scroll state and keeps the first row in range; returns the count.
int layoutLineMenu(LineMenuDesc* desc, HotSpot* table, ListScrollState* scroll);

struct PopupMenuRow {
    const char* text;
    std::int8_t value;
};

struct PopupMenuDesc {
    std::int8_t count;
    std::int16_t column; // x in characters of 8 pixels
    std::int16_t y;
    std::int16_t itemWidth;
    std::uint32_t mask; // bit 0 is item 0; 0 = not shown
    std::int8_t current;
    const PopupMenuRow* rows;
    const char* title;
};

// The chosen row's value, or -1 when cancelled or the mask is 0; out (when given) gets it too.
int trackPopupMenu(const PopupMenuDesc* desc, std::int8_t* out);
// As trackPopupMenu, the items listed shown in white and all others in black.
int trackMenuWithStates(const PopupMenuDesc* desc, std::int8_t* out, const std::uint16_t* whiteItems,
                        int count);
