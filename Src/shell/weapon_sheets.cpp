/*
 * Forwards each weapon-sheet request through a table of function pointers that
 * setWeaponSheetOpeners replaces as the program starts. Until then the do-nothing defaults make
 * every call a no-op and showWeaponSheet return null. The HookPoint object ties the table to its
 * setter's name.
 */
#include "shell/weapon_sheets.h"

#include "shell/start_up_hooks.h"

namespace {

HWND noSheet(HWND, WORD, WORD) {
    return nullptr;
}
void noDetail(HWND, WORD) {}
void noTroopDetail(HWND, WORD, WORD) {}

// Handed over as the program starts (setWeaponSheetOpeners): configuration, which no reset clears.
constinit WeaponSheetOpeners gWeaponSheetsHook{
    .showSheet = noSheet,
    .openDetail = noDetail,
    .openDetailOfUnit = noTroopDetail,
    .openAbilityDetail = noTroopDetail,
};
const HookPoint kHookPoint(gWeaponSheetsHook, "setWeaponSheetOpeners");

} // namespace

HWND showWeaponSheet(HWND parent, WORD country, WORD troop) {
    return gWeaponSheetsHook.showSheet(parent, country, troop);
}

void openWeaponDetail(HWND parent, WORD type) {
    gWeaponSheetsHook.openDetail(parent, type);
}

void openWeaponDetailOfUnit(HWND owner, WORD country, WORD troop) {
    gWeaponSheetsHook.openDetailOfUnit(owner, country, troop);
}

void openUnitAbilityDetail(HWND owner, WORD country, WORD troop) {
    gWeaponSheetsHook.openAbilityDetail(owner, country, troop);
}

void setWeaponSheetOpeners(const WeaponSheetOpeners& openers) {
    gWeaponSheetsHook = openers;
}
