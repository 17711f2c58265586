#include "command/day_night_choice.h"

#include "shell/popup_menus.h"

int selectDayNightBattle(HWND owner, int x, int y) {
    // Index 0 is day, 1 is night, -1 means no choice.
    return selectTextMenu(owner, x, y, {" 昼戦", " 夜戦"}, 5);
}
