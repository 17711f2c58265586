/*
 * Builds a line-menu description for a popup of the scenario's countries and hands it to
 * selectLineMenu, which calls paintList for the panel and drawRows for the rows. Each row is 16
 * pixels high and at most 12 rows show at once. The chosen row index is taken as the country
 * number.
 */
#include "strategy/country_select.h"

#include <cstdint>

#include "data/country_table.h"
#include "data/scenario_record.h"
#include "shell/drawing.h"
#include "shell/hot_spots.h"
#include "shell/list_colours.h"
#include "shell/popup_menus.h"

namespace {

constexpr int kRowWidth = 128;
constexpr int kRowHeight = 16;
constexpr int kRowsShown = 12;
constexpr HotSpot kRow{0, 0, kRowWidth - 1, kRowHeight - 1, 3, 0, 0, 0, 0};

void paintList(LineMenuDesc* desc) {
    fillBox(0, 0, desc->width, desc->height, kDialogPanel);
}

void drawRows(LineMenuDesc* desc, int current) {
    for (int r = 0; r < desc->visibleRows; ++r) {
        const int row = desc->firstRow + r;
        const int y = desc->firstRowY + kRowHeight * r;
        fillBox(desc->rowX, y, kRowWidth, kRowHeight, r == current ? kHighlight : kDialogPanel);
        // A row past the list's end keeps only its background.
        if (row >= desc->totalRows) continue;
        const BYTE* name = pgetCDnameCountry(static_cast<WORD>(row));
        if (name != nullptr) drawTextN(desc->rowX, y, reinterpret_cast<const char*>(name), kDialogText, 16);
    }
}

} // namespace

int selectCountry(HWND parent, int x, int y, int* country) {
    const int count = getSDnumCountry();
    if (count <= 0 || country == nullptr) return 0;
    LineMenuDesc menu{};
    menu.x = static_cast<std::int16_t>(x);
    menu.y = static_cast<std::int16_t>(y);
    menu.visibleRows = static_cast<std::uint16_t>(count < kRowsShown ? count : kRowsShown);
    menu.totalRows = static_cast<std::uint16_t>(count);
    // Sixteen pixels of margin, plus 16 for the scroll bar beyond 12 rows: 15 countries give 128 +
    // 16 + 16 = 160.
    menu.width = kRowWidth + 16 + (count > kRowsShown ? 16 : 0);
    menu.height = static_cast<std::int16_t>(16 + kRowHeight * menu.visibleRows);
    menu.rowHeight = kRowHeight;
    menu.paint = paintList;
    menu.drawItems = drawRows;
    menu.rowX = 8;
    menu.firstRowY = 8;
    menu.spotsPerRow = 1;
    menu.rowTemplate = &kRow;
    // A scroll column right of the rows exists only for lists longer than 12; otherwise it is -1.
    menu.scrollX = count > kRowsShown ? static_cast<std::int16_t>(kRowWidth + 8) : std::int16_t{-1};
    menu.scrollY = 8;
    const int chosen = selectLineMenu(parent, &menu, nullptr);
    // A negative or out-of-range answer counts as a cancel and leaves *country unchanged.
    if (chosen < 0 || chosen >= count) return 0;
    *country = chosen;
    return 1;
}
