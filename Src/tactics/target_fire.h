// Target choice and fire: each troop's attack step of the attack row, and the battle base's own
// guns at the end of a turn.
#pragma once

#include "platform/win/types.h"

void runTroopAttack(WORD country, WORD troop);
void runBaseDefenceFire(WORD base);
