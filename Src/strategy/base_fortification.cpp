#include "strategy/base_fortification.h"

// The facility repair and fortification orders are not written yet: no base changes.
void runFacilityRepairPhase() {}
