// The performance sheets and the weapon detail windows that the lists of every subsystem open. The
// sheets lie above those lists (flow/weapon_detail.h): their openers are handed over as the program
// starts.
#pragma once

#include "platform/win/types.h"

// The modeless performance sheet ("兵器性能") of a troop, or the open one turned to it; its handle.
HWND showWeaponSheet(HWND parent, WORD country, WORD troop);
// The modal weapon detail window of a unit type (the reference list's "詳細", a finished design).
void openWeaponDetail(HWND parent, WORD type);
// The detail window of a troop; the ability layout for a troop of kind 1 or 144.
void openWeaponDetailOfUnit(HWND owner, WORD country, WORD troop);
void openUnitAbilityDetail(HWND owner, WORD country, WORD troop);

struct WeaponSheetOpeners {
    HWND (*showSheet)(HWND parent, WORD country, WORD troop);
    void (*openDetail)(HWND parent, WORD type);
    void (*openDetailOfUnit)(HWND owner, WORD country, WORD troop);
    void (*openAbilityDetail)(HWND owner, WORD country, WORD troop);
};
void setWeaponSheetOpeners(const WeaponSheetOpeners& openers);
