// Tactical movement of squadrons and fleets: the formation state machine that moves them across
// the battle map one step at a time.
#pragma once

#include "platform/win/types.h"

// One step of the formation state machine of a squadron (mode 0) or a fleet (mode 1), driven by
// the move state set with setCpDfMove / setFDfMove.
void procTacMove(WORD country, WORD number, int mode);

// Gives a troop a course toward point {x, y} (0xF0C0 none: follow its target unit; 0xF0BF: head
// for its attack target). setCount 1 restarts its move count, dropRoute 1 drops a searched route.
void setTDmoveCourse(WORD country, WORD troop, const WORD* point, int setCount, int dropRoute);

// The troops' own steps of the tactical turn. Each answers what its step says (0 where it says
// nothing); the callers of the phase cycle need none of the answers.
// A troop's new-order step: the order flags set by the player or a computer turn taken up.
int stepTroopOrderFlags(WORD country, WORD troop);
// One step of a turn toward the heading the troop is turning to.
int turnTacTroop(WORD country, WORD troop);
// One step of a troop that moves on its own (aircraft, divisions, a troop off its formation).
int procTacCorpsMove(WORD country, WORD troop);
// An aircraft's step while it waits in the air over its point.
int stepAirStandby(WORD country, WORD troop);
// A troop leaving the battle map.
int withdrawTacTroop(WORD country, WORD troop);
// One cell of the troop's course: 1 when the course ended.
int stepTacTroopCell(WORD country, WORD troop);
// A submarine's or an aircraft's step between layers (diving, surfacing, climbing).
void stepTDupDown(WORD country, WORD troop);
