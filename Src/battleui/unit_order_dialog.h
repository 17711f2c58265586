// The unit order dialog of the battle: what it does to a squadron that leaves its fleet, which the
// computer player's landings do too.
#pragma once

#include "platform/win/types.h"

// Takes the squadron out of its fleet's formation: the fleet forgets the members that already
// moved or turned in this step (while it forms up, 4, 5 or 7), the squadron becomes independent,
// the fleet's and the squadron's speeds are worked out again, and the squadron keeps the heading
// of the fleet's flagship squadron.
void makeCpDindependent(WORD country, WORD squadron);
