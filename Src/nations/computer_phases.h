// The computer countries' work in the strategic day's phases, the diplomacy acts toward the
// player, the player's operations and the month's dated events.
#pragma once

#include "platform/win/types.h"

void runCompDevelopPhase();
void runCompArmyPhase();
void runCompScoutPhase();
// Diplomatic acts of other countries toward the player; may set the game result.
void runDiplomacyEventPhase();
void runCompStrategyPhase();
void runCompOffensivePhase();
void runCompPlanPhase();
// Ends the player's operation whose days ran out or whose target was reached.
void finishOperation();
// Ten days after special date 5 the country it records asks the player for aid, and after
// twenty presses him again.
void askPlayerForAid();
// The dated random events of the month.
void runMonthlyEvents();
// After a battle: the battle reports, a game-end test and the commanders' fate.
void reportAdmiralFate();

// A base that changed hands: country 1's key base moves on from HWI to SFC, or from SFC to NYK,
// when it was the base; then every major power's occupation and destruction plans against the
// base are settled.
void cancelCDplanOnBase(WORD base);
// A base whose target was destroyed: every major power's destruction plans against it are
// settled and emptied.
void clearCDplanOnBase(WORD base);
