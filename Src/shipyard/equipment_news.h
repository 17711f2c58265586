// The news of new equipment that the player's s-points have made available.
#pragma once

#include "platform/win/types.h"

// Tells the player what the rise from before to now in s-points brought into service.
void announceNewEquipment(WORD now, WORD before);
