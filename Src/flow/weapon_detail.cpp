#include "flow/weapon_detail.h"

// The weapon table is not written yet.
void openWeaponDetailFromMenu(HWND) {}

// The performance sheet is not written yet.
HWND showWeaponSheet(HWND /*parent*/, WORD /*country*/, WORD /*troop*/) {
    return nullptr;
}

// The weapon detail dialog is not written yet.
void openWeaponDetail(HWND /*parent*/, WORD /*type*/) {}

// The performance sheet of a unit is not written yet.
void openWeaponDetailOfUnit(HWND, WORD, WORD) {}
