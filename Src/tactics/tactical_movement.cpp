#include "tactics/tactical_movement.h"

// The formation legs, the closing-up on the flagship and the troops' cell steps are not built
// yet: until they are, a step leaves the move state and every position as they are.
void procTacMove(WORD, WORD, int) {}

// The courses come with the troops' cell steps: until then the troop keeps the move state it has,
// and only its target point (which the callers set themselves) says where it is bound.
void setTDmoveCourse(WORD, WORD, const WORD*, int, int) {}

// The troops' own steps are not built yet: until they are, every troop stays where it is, with
// its order flags, heading and layer as they are.
int stepTroopOrderFlags(WORD, WORD) {
    return 0;
}

int turnTacTroop(WORD, WORD) {
    return 0;
}

int procTacCorpsMove(WORD, WORD) {
    return 0;
}

int stepAirStandby(WORD, WORD) {
    return 0;
}

int withdrawTacTroop(WORD, WORD) {
    return 0;
}

int stepTacTroopCell(WORD, WORD) {
    return 0;
}

void stepTDupDown(WORD, WORD) {}
