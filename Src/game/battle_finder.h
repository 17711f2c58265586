// The attack orders at the day and night battle phases: the scan of every country's troops for the
// attacks of the phase, and the battles they start.
//
// The scan runs from the position the game state keeps (the battle phases set it to the first
// troop) in country and troop order. An attack whose target is still valid is set up on its battle
// map; a battle without the player, or one the player leaves to automatic resolution, is settled
// at once and the scan goes on; a battle the player fights switches to the tactical mode, and the
// return from it calls the scan again. Troops that fought in a phase carry its work value (10 by
// day, 11 by night) and are passed over by the later scans of that phase.
#pragma once

#include "platform/win/types.h"
#include "strategy/story_calls.h"
#include "tactics/battle_outcome.h"

// Always 1. Ends with the tactical mode entered, with the day going on (message 1030 posted once
// the scan has passed the last country), or at once when a game result is set.
int findStrBattles();

// The scan's calls into the battle engine, the battle interface and the game flow, replaceable so
// that a test can see which were made and give their answers. Null puts the real ones back.
struct BattleFinderCalls {
    int (*setupTacticalBattle)(WORD kind, WORD target);
    void (*showBattleNotice)();
    int (*showBattleChoice)(DWORD checkOnly, WORD leadCountry);
    void (*showBattleOccurredReport)(HWND window, WORD base, const WORD* point);
    void (*reportAdmiralFate)();
    void (*showBattleResultReport)(HWND window, WORD side);
    void (*runEventsByTrigger)(EventTrigger trigger);
    BaseCapture (*getBattleBaseCapture)();
    int (*judgeCountryFall)(BYTE a, BYTE b);
    void (*judgeGameEnd)();
};
void setBattleFinderCallsForTest(const BattleFinderCalls* calls);
// The real calls, for a test that replaces one or two of them.
const BattleFinderCalls& realBattleFinderCalls();
