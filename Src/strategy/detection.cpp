#include "strategy/detection.h"

// The search coverage and detection are not written yet: nothing new is detected.
void runDetectionPhase() {}
