// Storms: the day-start strikes of bad weather on the player's fleets and squadrons at sea, told
// in a report window of their own.
#pragma once

#include "platform/win/types.h"

// The window that lists the day's storm damage while the strikes run.
class StormReportWindow {};

// Strikes the player's fleets and squadrons at sea that the weather map puts under a storm.
void runStormEvents(StormReportWindow* report, HWND window, int flag);
