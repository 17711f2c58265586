#include "flow/game_end.h"

// The ending sequences are not written yet: the game goes back to the opening screen.
int showGameEnd() {
    return 0;
}

// The game-end judgement is not written yet: no result is stored.
void judgeGameEnd() {}

// The fall of a country is not written yet: no country falls.
int judgeCountryFall(BYTE, BYTE) {
    return 0;
}

// The enemy leader's scenes are not written yet: none is shown.
void showEnemyLeaderReaction() {}
