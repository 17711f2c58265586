#include "tactics/tactical_movement.h"

// The formation legs, the closing-up on the flagship and the troops' cell steps are not built
// yet: until they are, a step leaves the move state and every position as they are.
void procTacMove(WORD, WORD, int) {}

// The courses come with the troops' cell steps: until then the troop keeps the move state it has,
// and only its target point (which the callers set themselves) says where it is bound.
void setTDmoveCourse(WORD, WORD, const WORD*, int, int) {}
