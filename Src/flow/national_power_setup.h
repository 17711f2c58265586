// The dialog in which the player shares out the national power of the extra game.
#pragma once

#include "platform/win/types.h"

void showNationalPowerSetup(HWND window);
