#include "strategy/strategic_mode.h"

// The strategic mode is not written yet: a new game has nothing to be flagged in.
void setStrNewGameFlag() {}
