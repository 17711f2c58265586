// The facility list dialog of a battle's base: its facilities, their durability and the units
// waiting there.
#pragma once

#include "platform/win/types.h"

void showFacilityList(HWND window, WORD base);
