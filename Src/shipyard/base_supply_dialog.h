// The base supply dialog: what lies at a base and the doors to its replenishment.
#pragma once

#include "platform/win/types.h"

// The dialog for the base, opened from the map (fromMap 1 places it beside the base); the dialog's
// result, 1 for every ending.
int openSupplyDialogFromMap(HWND parent, WORD base, LPARAM fromMap);
