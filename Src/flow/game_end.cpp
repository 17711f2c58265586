#include "flow/game_end.h"

#include "data/country_table.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"

// The ending sequences are not written yet: the game goes back to the opening screen.
int showGameEnd() {
    return 0;
}

// The game-end judgement is not written yet: no result is stored.
void judgeGameEnd() {}

void chooseEndingType() {
    if (getSDnumCountry() > kGermany && checkCDenter(kGermany) == 1)
        setGameResult(getCDdiplo(0, kGermany) != kRelationAlliance ? 3 : 5);
    else
        setGameResult(4);
}

// The fall of a country is not written yet: no country falls.
int judgeCountryFall(BYTE, BYTE) {
    return 0;
}

// The enemy leader's scenes are not written yet: none is shown.
void showEnemyLeaderReaction() {}
