// The base supply dialog: what lies at a base and the doors to its replenishment.
#pragma once

#include "platform/win/types.h"

// The dialog for the base, opened from the map (fromMap 1 places it beside the base); the dialog's
// result, 1 for every ending. The base becomes the supply dialog's base.
int openSupplyDialogFromMap(HWND parent, WORD base, LPARAM fromMap);
// The base whose supply dialog was opened last: the fleets and squadrons there are the ones its
// lists act on. 225 before any.
WORD getSupplyDialogBase();
void setSupplyDialogBase(WORD base);
// Renews the dialog's counts and buttons after its units changed.
void refreshSupplyDialog(HWND dialog, int flag);
