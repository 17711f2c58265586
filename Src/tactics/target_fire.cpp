#include "tactics/target_fire.h"

// The target choice and the fire are not written yet: no troop fires and the base's guns keep
// silent.
void runTroopAttack(WORD, WORD) {}

void runBaseDefenceFire(WORD) {}
