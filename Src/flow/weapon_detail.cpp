#include "flow/weapon_detail.h"

// The weapon table is not written yet.
void openWeaponDetailFromMenu(HWND) {}

// The performance sheet is not written yet.
HWND showWeaponSheet(HWND /*parent*/, WORD /*country*/, WORD /*troop*/) {
    return nullptr;
}

void openWeaponDetailOfUnit(HWND, WORD, WORD) {}
