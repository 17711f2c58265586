// One attack at a time: the hit, the part struck, and the damage a troop or a building takes. Only
// what other modules call is declared yet.
#pragma once

#include "platform/win/types.h"

// Lowers the endurance of the troop's part by amount and handles its loss. 1 while the troop
// exists, 0 when it does not exist or has been lost.
int applyTroopDamage(WORD country, WORD troop, WORD part, WORD amount);
