#include "tactics/tactical_movement.h"

// The formation legs, the closing-up on the flagship and the troops' cell steps are not built
// yet: until they are, a step leaves the move state and every position as they are.
void procTacMove(WORD, WORD, int) {}
