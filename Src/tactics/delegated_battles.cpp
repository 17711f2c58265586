#include "tactics/delegated_battles.h"

// The automatic resolution and its notice are not written yet: the battle is neither shown nor
// fought, and its sides stay as they were.
void showBattleNotice() {}

void runAutoCombat(int /*mode*/) {
    // Missing: the automatic combat (ordering the troops, the base batteries' shots and each
    // troop's delegated attack); until it is built the battle ends with what the map left.
}

// The sinking reports are not written yet: nothing is reported.
void reportSinkings(HWND) {}
