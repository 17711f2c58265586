// The ambush of a ship standing in a submarine area: a torpedo from no particular unit.
#pragma once

#include "platform/win/types.h"

// 1 when the troop is still there, 0 when the ambush destroyed it.
int rollTacHit(WORD country, WORD troop);
