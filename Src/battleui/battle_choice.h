// The battle-occurred choice: where a battle with the player is, who brings what, and whether the
// player fights it on the tactical map or leaves it to automatic resolution.
#pragma once

#include "platform/win/types.h"

// checkOnly: the set-up's result (1, a battle at the player's own base, only acknowledges);
// leadCountry: the country listed first, whose unit met the enemy. 1 when the player fights,
// 0 when the battle is left to automatic resolution.
int showBattleChoice(DWORD checkOnly, WORD leadCountry);
