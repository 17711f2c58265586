// The repair of base buildings: how much endurance an owner's yards restore a day, and the daily
// step of the fortification work the bases have ordered.
#pragma once

#include <array>

#include "platform/win/types.h"

// Endurance restored a day at a base, shared by the buildings under repair there, by owner
// 0-10.
inline constexpr std::array<WORD, 11> kBuildingRepairTable = {200, 1200, 900, 900, 600, 600,
                                                              600, 600,  600, 600, 600};

// One day of building work (stepBDrepair) at every base in play that has an owner.
void progressBaseRepairs();

class WindowObject;

// The base's building repair window ("修理日数") and its facility durability window ("施設名称"),
// run modally through a window object the caller makes before the call and deletes after it. The
// two windows are not written yet: until they are, opening shows nothing.
void openBuildingRepairWindow(WindowObject& object, HWND parent, WORD base);
void openDurabilityWindow(WindowObject& object, HWND parent, int dx, int dy, WORD base);
