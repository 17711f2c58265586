#include "command/day_night_choice.h"

#include <string>

#include "platform/sys/cp932.h"
#include "shell/popup_menus.h"

int selectDayNightBattle(HWND owner, int x, int y) {
    std::string items;
    for (const char* item : {" 昼戦", " 夜戦"}) {
        items += sj(item);
        items += '\0';
    }
    SelectMenuDesc menu{};
    menu.x = static_cast<std::int16_t>(x);
    menu.y = static_cast<std::int16_t>(y);
    menu.count = 2;
    menu.itemWidth = 5;
    menu.items = items.c_str();
    return selectMenu(owner, &menu, nullptr);
}
