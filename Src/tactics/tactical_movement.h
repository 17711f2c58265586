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
