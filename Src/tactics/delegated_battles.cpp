#include "tactics/delegated_battles.h"

void runAutoCombat(int /*mode*/) {
    // Missing: the automatic combat (ordering the troops, the base batteries' shots and each
    // troop's delegated attack); until it is built the battle ends with what the map left.
}
