// The diplomatic acts between two countries and what they settle.
#pragma once

#include "platform/win/types.h"

// For two countries that made peace or allied: each of them that is a major power marks as
// settled every occupation or destruction plan it had against a base of the other.
void cancelCDplanAgainst(WORD a, WORD b);
