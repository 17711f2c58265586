// The player's aircraft improvement: an own aircraft type turned into an improved type with better
// guns, engine, protection or electronics, for national power points.
#pragma once

#include "platform/win/types.h"

// The list of improvable types and the improvement dialog over the parent; 1 when an improved type
// was made, else 0.
int openImproveAircraft(HWND parent);
