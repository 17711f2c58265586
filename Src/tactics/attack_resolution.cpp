#include "tactics/attack_resolution.h"

// The attack resolution is not written yet: the objectives are not tested.
void checkPlanTarget() {}
