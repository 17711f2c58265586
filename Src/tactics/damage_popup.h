// The damage report of the tactical battle: a small modal report of a hit that did not destroy
// its target. Only what the attack resolution calls is declared yet.
#pragma once

#include "platform/win/types.h"

// The report of the hit on the troop (country 10: a building of the battle base): the part hit,
// the damage status set (or the magazine's 0x400 / 0x800), and the value before the hit (the
// endurance of a division or building, the strength of an aircraft unit).
void showDamagePopup(WORD country, WORD troop, WORD part, WORD status, WORD before);
