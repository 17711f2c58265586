#include "nations/computer_phases.h"

// The computer countries' daily development is not written yet: nothing is built.
void runCompDevelopPhase() {}

// The computer countries' daily army build-up is not written yet: no unit is raised.
void runCompArmyPhase() {}

// The computer countries' scouting is not written yet: nothing is scouted.
void runCompScoutPhase() {}

// Other countries' diplomacy toward the player is not written yet: no act is made.
void runDiplomacyEventPhase() {}

// The computer countries' strategy is not written yet: no order is given.
void runCompStrategyPhase() {}

// The computer countries' offensives are not written yet: no attack is ordered.
void runCompOffensivePhase() {}

// The computer countries' planning is not written yet: no plan is made.
void runCompPlanPhase() {}

// The player's operations are not written yet: none can end.
void finishOperation() {}

// The month's dated events are not written yet: none runs.
void runMonthlyEvents() {}

// The aid requests (dialog 153 and the confidence they cost) are not written yet: nobody asks.
void askPlayerForAid() {}

// The commanders' fate after a battle is not written yet: nobody is promoted or lost.
void reportAdmiralFate() {}
