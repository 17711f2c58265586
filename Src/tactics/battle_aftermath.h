// The end of a battle written back into the strategic tables: speeds, experience and repairs of the
// troops that fought, the fate of the air units still aloft, the capture of the battle's base with
// what goes with it, the fall of the player's capital and the date.
#pragma once

#include "platform/win/types.h"
// applyBattleResult and the capture record the battle reports read.
#include "tactics/battle_outcome.h"

// Removes, at a base that changes hands, every force that is not the new owner's; when the player
// loses the key base, the weapon stock and the production lines go with it.
void killLostTroops(WORD oldOwner, WORD newOwner, WORD base);

// Divisions overrunning toward a base settle by its owner: they take up station at a base of their
// own side, a neutral's base sends them home or removes them, an enemy's leaves them be. onlyBase
// limits this to the divisions bound for that base; kEveryBase settles all of them.
inline constexpr WORD kEveryBase = 0xFFFF;
void settleOverrunningDivisions(WORD onlyBase);

// Country points and opinions after a capture; oldOwner 10 for a base that had no owner.
void changeCapturePoints(WORD oldOwner, WORD newOwner);

// The player's air unit coming back from a night battle may lose aircraft on landing.
void rollNightReturnLosses(WORD country, WORD troop);

// The surrender's receiver (ProgressFlag::Surrender): the country a surrender agreed in the
// battle hands the base to.
void setBattleCaptureReceiver(BYTE country);

// The module's variables as at start-up (tests).
void resetBattleAftermath();

// The last base that changed hands and the country that took it, for the event scripts that ask
// (225 and 10 for none). Both are 0 at start-up.
void setEventCapturedBase(WORD base, WORD country);
WORD getEventCapturedBase();
WORD getEventCapturedCountry();

// The computer powers' plans against a base lie above the battle (nations/computer_phases.h): how
// their plans on a base that changed hands are settled, and how those on a base whose target was
// destroyed are settled and emptied, are handed over as the program starts.
struct BasePlanSettlers {
    void (*changedHands)(WORD base);
    void (*destroyed)(WORD base);
};
void setBasePlanSettlers(const BasePlanSettlers& settlers);
