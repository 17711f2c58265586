#include "tactics/battle_outcome.h"

// The tactical outcome is not written yet, so no battle has taken a base.
BaseCapture getBattleBaseCapture() {
    return {0, 0, 0};
}

// The aftermath is not written yet: the strategic records stay as the battle left them.
void applyBattleResult(int) {}
