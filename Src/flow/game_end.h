// The game's end and the judgements that lead to it, and the scenes after a battle.
#pragma once

#include <string>

#include "platform/win/types.h"
#include "strategy/story_calls.h"

// The ending of the game for the stored result: one of the ending sequences, or for a defeat the
// restart in the next era (at most three times) with its date card. 1 when the strategic mode is to
// start again, else back to the opening screen.
int showGameEnd();
// The card shown after a defeat: the new era's start date of the phase after a restart, else the
// words that say the game is over (cp932).
std::string restartCardText(int restarted);
// The restart loads the scenario of the current phase again, which only the game's top floor can
// do: the start-up hands the loader over here (1 when the game was set up).
void setScenarioRestart(int (*restart)());
// The game result is decided and stored by judgeGameEnd (strategy/story_calls.h), which the
// subsystems below call: this judgement, handed over to it, stores the result once the war is
// decided and leaves it alone otherwise.
void judgeByTheWar();
// The result of a war that ends by date: 3 when country 3 takes part and is not the player's
// ally, 5 when it is, 4 when it does not take part.
void chooseEndingType();
// 1 when country a has fallen to country b.
int judgeCountryFall(BYTE a, BYTE b);
// The enemy leader's scene after a battle in which a special weapon was used.
void showEnemyLeaderReaction();
