/*
 * Shows a popup menu for choosing which of a troop's targets to set, its rows depending on the
 * troop's operation. One shared item buffer and descriptor are rewritten before each showing, and
 * a state reset clears both.
 */
#include "tactics/target_menus.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "platform/sys/cp932.h"
#include "shell/popup_menus.h"
#include "shell/state_resets.h"

namespace {

// Three items of four full-width characters and their terminators, shown by one descriptor whose
// middle item is written before each use.
constexpr std::size_t kItemBytes = 8;
// Each item takes kItemBytes plus a terminator, so row r starts at byte r*9.
char gTargetMenuItems[3 * (kItemBytes + 1)] = {};
SelectMenuDesc gTargetMenu{};
const StateReset kStateReset(ResetStage::Values, [] {
    std::memset(gTargetMenuItems, 0, sizeof gTargetMenuItems);
    gTargetMenu = {};
});

// The slot is zeroed first, so text cut to 8 bytes or shorter still ends terminated.
void setItem(int row, std::string_view utf8) {
    char* item = gTargetMenuItems + row * (kItemBytes + 1);
    std::memset(item, 0, kItemBytes + 1);
    const char* text = sj(utf8);
    std::memcpy(item, text, std::min(std::strlen(text), kItemBytes));
}

// With rows 2 only items 0 and 1 show; rows 3 adds the third. Returns selectMenu's result.
int runTargetMenu(HWND parent, int x, int y, std::string_view second, int rows) {
    setItem(0, "移動目標");
    setItem(1, second);
    setItem(2, "攻撃目標");
    gTargetMenu = SelectMenuDesc{};
    gTargetMenu.x = static_cast<std::int16_t>(x);
    gTargetMenu.y = static_cast<std::int16_t>(y);
    gTargetMenu.count = static_cast<std::int16_t>(rows);
    gTargetMenu.itemWidth = static_cast<std::int16_t>(kItemBytes);
    gTargetMenu.items = gTargetMenuItems;
    return selectMenu(parent, &gTargetMenu, nullptr);
}

} // namespace

// Operations 2, 3, 10 and 13 get no menu and return 0.
int showTargetKindMenu(HWND parent, int x, int y, WORD country, WORD troop) {
    switch (getTDfOperation(country, troop)) {
    case 2:
    case 3:
    case 10:
    case 13:
        return 0;
    case 8:
        return runTargetMenu(parent, x, y, "護衛目標", 3);
    case 6:
    case 20:
        return runTargetMenu(parent, x, y, "帰艦目標", 2);
    default:
        return runTargetMenu(parent, x, y, "攻撃目標", 2);
    }
}

// A landing point with both coordinates nonzero means no menu: returns 0.
int showLandingTargetMenu(HWND parent, int x, int y, WORD country, WORD troop) {
    WORD landing[2] = {0, 0};
    getTDlandinPoint(country, troop, landing);
    if (landing[0] != 0 && landing[1] != 0) return 0;
    return runTargetMenu(parent, x, y, "上陸目標", 2);
}
