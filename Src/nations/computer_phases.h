// The computer countries' work in the strategic day's phases, the diplomacy acts toward the
// player, the player's operations and the month's dated events.
#pragma once

#include "platform/win/types.h"
#include "tactics/battle_outcome.h"

// The computer powers' six daily entries, each run by a phase of the strategic day; each decides
// from the day of the month, the progress flags and the countries in use who does what today.
// Each answers 1.
// Phase 2: an order for each empty production line of the major powers.
int runCompDevelopPhase();
// Phase 2: build-up and fleet reorganisation, new minor divisions, replenishment.
int runCompArmyPhase();
// Phase 3: scouting and the care of units in port.
int runCompScoutPhase();
// Diplomatic acts of other countries toward the player; may set the game result.
void runDiplomacyEventPhase();
// Phase 5, before the movement: redeployment of one or two major powers.
int runCompStrategyPhase();
// Phase 5, after the redeployment: the offensive of at most one major power.
int runCompOffensivePhase();
// Phase 8: the attack orders of the coming battle phases.
int runCompPlanPhase();

// The routines the entries call, replaceable so that a test can see which were called for which
// country and in what order. Null puts the real ones back.
struct ComputerPowerCalls {
    int (*chooseCompProduct)(WORD country, WORD kind, WORD line);
    void (*buildUpCompArmy)(WORD country);
    int (*reorganizeCompFleets)(WORD country);
    void (*raiseCompDivisions)(WORD country);
    void (*replenishCompUnits)(WORD country);
    int (*runCompScouting)();
    int (*redeployCompForces)(WORD country);
    int (*launchCompOffensive)(WORD country);
    int (*planComputerCountries)();
    void (*makeCompOperationPlan)(WORD country);
};
void setComputerPowerCallsForTest(const ComputerPowerCalls* calls);
// The real routines, for a test that replaces one or two of them.
const ComputerPowerCalls& realComputerPowerCalls();
// At the day's start: a computer power whose operation succeeded (every entry left settled, once its
// targets held by an ally are made void) or ran out of days picks a new one.
void finishOperation();
// Ten days after special date 5 the country it records asks the player for aid, and after
// twenty presses him again.
void askPlayerForAid();
// The dated random events of the month: on day 11, at most one progress flag by the event level
// and a roll, then the events of the monthly trigger.
void runMonthlyEvents();
// After a battle: the reports of the base taken or lost and of the player's fleets wiped out, the
// game-end test of country 3's losses while it fights at Tokyo (Country3AtTokyo), and the fate of the
// player's commanders lost in it, with the game results it decides.
void reportAdmiralFate();

// What reportAdmiralFate shows and asks, replaceable so that a test can see what was shown in what
// order. Null puts the real ones back.
struct AdmiralFateCalls {
    BaseCapture (*getBattleBaseCapture)();
    void (*showOccupationReport)(WORD base, DWORD occupied);
    void (*showAnnihilatedReport)(HWND parent, WORD country, WORD fleet);
    void (*showPortraitMessage)(HWND parent, int speaker, const char* text);
    void (*playCDTrack)(int n, int force);
    void (*judgeGameEnd)();
};
void setAdmiralFateCallsForTest(const AdmiralFateCalls* calls);

// A base that changed hands: country 1's key base moves on from HWI to SFC, or from SFC to NYK,
// when it was the base; then every major power's occupation and destruction plans against the
// base are settled.
void cancelCDplanOnBase(WORD base);
// A base whose target was destroyed: every major power's destruction plans against it are
// settled and emptied.
void clearCDplanOnBase(WORD base);
