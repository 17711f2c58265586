#include "tactics/battle_setup.h"

// Placing a squadron needs the formation placement of the tactical units (placeBattleTroop and the
// squadron's tactical orders), which the tactical battle has not got yet: until then the squadron
// is not entered and the battle has nobody in it.
void setupTacticalSquadron(WORD, WORD, const WORD*, WORD) {}
