// Country 0's month as a player plays it, for the runs that play a whole game with the computer on
// both sides. The production and deployment dialogs' own rules: an order on each empty production
// line (the computer's choice of what), the reservists raised into divisions at the capital, air
// units formed at the home base from the stock; then, by the computer powers' routines where the
// windows' paths are long, idle ships and squadrons organised; the fuel loading window's rules fill
// the fleets in port from their bases' stock; and the computer's offensive sends the task forces in
// port toward the plan's targets; last, a few air units are brought within reach of every enemy airfield
// from which the enemy's longest-ranged aircraft would reach the capital.
#pragma once

#include "support/auto_player.h"

namespace qorv::test {

struct PlayerMonthDeeds {
    int linesFilled = 0;
    int divisionsRaised = 0;
    int airUnitsFormed = 0;
    int fleetsFuelled = 0;
    int airStrikes = 0;
    int airMoves = 0;
    int intelligenceUses = 0;
    int intelligenceMonth = -1; // the year × 12 + month of the last use
};

// Called at the first stop of a month; adds what it did to the deeds.
void playPlayerMonth(PlayerMonthDeeds& deeds);

// Called at the first stop of every day. An enemy base at which based aircraft stand whose range
// reaches the capital is struck by day, in fair weather there, by every idle air unit of country 0
// whose radius reaches it (the air attack order's rules), its load first set to its best bombs (the
// unit settings' armament choice); when none does, the idle air units go to the own airfield in use
// nearest it from which their radius would (the air move order's rules).
void playPlayerDay(PlayerMonthDeeds& deeds);

// Called at every order stop. Once a month, at the first order stop of a day other than 1 January
// (the yearly save's) and while country 0 can pay for it, the player presses the command bar's
// 諜報 and picks the first country its menu offers (the first major power at war with country 0 or
// neutral toward it). True when the press is on its way (the player then waits for what it brings).
bool playPlayerIntelligence(AutoPlayer& player, const AutoPlayer::Stop& stop, PlayerMonthDeeds& deeds);

} // namespace qorv::test
