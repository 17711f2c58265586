/*
 * Keeps the strategic cycle's flags: pause, day timer, ending, restoring, minimising and new game.
 * Every flag is cleared when the game's values are reset, and every read and write goes through
 * the accessors below.
 */
#include "strategy/day_cycle.h"

#include "shell/state_resets.h"

namespace {

BYTE gPauseFlag = 0;
BYTE gDayTimerRunning = 0;
BYTE gStrEnding = 0;
BYTE gStrRestoring = 0;
BYTE gStrMinimizing = 0;
DWORD gNewGameFlag = 0;
// Runs at the ResetStage::Values reset, so a new session starts with every flag at 0.
const StateReset kStateReset(ResetStage::Values, [] {
    gPauseFlag = 0;
    gDayTimerRunning = 0;
    gStrEnding = 0;
    gStrRestoring = 0;
    gStrMinimizing = 0;
    gNewGameFlag = 0;
});

} // namespace

BYTE getStrPauseFlag() {
    return gPauseFlag;
}

void setStrPauseFlag(BYTE flag) {
    gPauseFlag = flag;
}

BYTE getDayTimerRunning() {
    return gDayTimerRunning;
}

void setDayTimerRunning() {
    gDayTimerRunning = 1;
}

void clearDayTimerRunning() {
    gDayTimerRunning = 0;
}

BYTE getStrEnding() {
    return gStrEnding;
}

void setStrEnding(BYTE flag) {
    gStrEnding = flag;
}

BYTE getStrRestoring() {
    return gStrRestoring;
}

void setStrRestoring(BYTE flag) {
    gStrRestoring = flag;
}

BYTE getStrMinimizing() {
    return gStrMinimizing;
}

void setStrMinimizing(BYTE flag) {
    gStrMinimizing = flag;
}

void setStrNewGameFlag() {
    gNewGameFlag = 1;
}

void resetStrNewGameFlag() {
    gNewGameFlag = 0;
}

// Answers 1 for any nonzero flag, although setStrNewGameFlag only ever stores 1.
int checkStrNewGameFlag() {
    return gNewGameFlag != 0 ? 1 : 0;
}
