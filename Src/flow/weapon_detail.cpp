#include "flow/weapon_detail.h"

// The weapon table is not written yet.
void openWeaponDetailFromMenu(HWND) {}
