// The weapon performance table opened from the menu.
#pragma once

#include "platform/win/types.h"

void openWeaponDetailFromMenu(HWND window);

// The modeless performance sheet ("兵器性能") of a troop, or the open one turned to it; its handle.
// The sheet is not written yet: until it is, nothing opens and the handle is null.
HWND showWeaponSheet(HWND parent, WORD country, WORD troop);

// The modal weapon detail dialog of a unit type (the reference list's "詳細", a finished design).
// The dialog is not written yet: until it is, nothing opens.
void openWeaponDetail(HWND parent, WORD type);

// The performance sheet of a unit from the fleet information window. The sheet is not written yet:
// nothing opens.
void openWeaponDetailOfUnit(HWND owner, WORD country, WORD troop);
