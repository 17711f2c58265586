// The tactical mode of the main window: the battle's turn cycle, the player's order input and the
// side panels around the battle map. Only what the view settings already use is here yet.
#pragma once

#include "platform/win/types.h"

// 1 while the player's order input is open.
extern BYTE gTacInputOpen;

// Brings the command bar and the tactical information window up to date with the view mode.
void refreshTacPanels();
