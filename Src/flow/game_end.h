// The game's end and the judgements that lead to it, and the scenes after a battle.
#pragma once

#include "platform/win/types.h"

// The ending of the game: 1 when the strategic mode is to start again, else back to the opening
// screen.
int showGameEnd();
// Decides and stores the game result (read back with getGameResult).
void judgeGameEnd();
// The result of a war that ends by date: 3 when country 3 takes part and is not the player's
// ally, 5 when it is, 4 when it does not take part.
void chooseEndingType();
// 1 when country a has fallen to country b.
int judgeCountryFall(BYTE a, BYTE b);
// The enemy leader's scene after a battle in which a special weapon was used.
void showEnemyLeaderReaction();
