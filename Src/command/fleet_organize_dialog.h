// The fleet and squadron organisation dialog (template 221) at a base.
#pragma once

#include "platform/win/types.h"

// The country's fleets (fleets: how many fleet numbers the dialog covers) at the base; 1 when
// something changed.
int runFleetOrganizeDialog(HWND window, WORD country, WORD fleets, WORD base);
