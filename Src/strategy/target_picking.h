// Picking a unit's target on the strategic map: the fleet, squadron, air and division picks.
#pragma once

#include "platform/win/types.h"

// The division pick for the selected division: mode 0 the bases linked to its base, 1 the
// neighbouring bases of other countries, 2 the bases it may withdraw to from its overrun.
void startDivisionTargetPick(DWORD mode);
