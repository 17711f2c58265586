// Troop lifecycle: creating, refilling and destroying troops, and the values refits change.
#pragma once

#include "platform/win/types.h"

// 60 for a troop refitted with fixed surface search (refit bit 0x40), else its unit type's
// surface search value.
BYTE getTDmaxScoutSkil(WORD country, WORD troop);

// Destroys a troop with the troops it carries; refresh 1 also brings its squadron and fleet up to
// date.
void killTroopData(WORD country, WORD troop, int refresh);
