// The computer countries' offensives (task forces sent out of port toward their plans' bases and
// their threatened borders) and their daily scouting and care of the units in port.
#pragma once

#include "platform/win/types.h"

// The country's offensive day. Always 1.
int launchCompOffensive(WORD country);
// Every computer country's units in port looked after and their scouts sent out. Always 1.
int runCompScouting();
