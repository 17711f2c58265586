// The weapon performance table opened from the menu.
#pragma once

#include "platform/win/types.h"

void openWeaponDetailFromMenu(HWND window);
