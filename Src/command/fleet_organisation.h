// Fleet and squadron organisation: flagships, member order and the upkeep after a squadron's
// membership changed.
#pragma once

#include "platform/win/types.h"

// After a squadron's ships changed: 1 when the squadron is kept, 0 when it was left empty and
// deleted.
int refreshCorpsData(WORD country, WORD corps);
