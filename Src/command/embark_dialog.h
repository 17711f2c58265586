// The embark/disembark dialog (template 230): divisions of a base onto the ships there and back.
#pragma once

#include "platform/win/types.h"

// Opens the dialog for the player's garrison and ships at the base, at (x, y) of the owner; 1 when
// it ended with 決定 (the caller then refreshes its lists), 0 otherwise.
int showEmbarkDialog(HWND owner, int x, int y, WORD base);
