// The computer countries' choice of what an empty production line builds.
#pragma once

#include "platform/win/types.h"

// Offers the empty line (kind 0 ships, 1 aircraft) of a major computer country an order. Always 1.
int chooseCompProduct(WORD country, WORD kind, WORD line);
