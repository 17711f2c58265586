// Country table: one record per country, with relations, points and plans.
#pragma once

#include "platform/win/types.h"

// The country's s-points (its technology level).
WORD getCDsPoint(WORD country);
// Relation of country a toward b: 0 alliance, 1 neutral, 2 ceasefire, 3 war.
BYTE getCDdiplo(WORD a, WORD b);
