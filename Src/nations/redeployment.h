// The computer countries' redistribution of their forces among their own bases.
#pragma once

#include "platform/win/types.h"

// The country's strategy day: units beyond a base's quota move on to bases with room. Always 1.
int redeployCompForces(WORD country);
