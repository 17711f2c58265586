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
