// The player's operation: its objective dialog, the plan information and the allies' proposals.
#pragma once

#include "platform/win/types.h"

// The operation objective dialog of the strategic map; 1 when the map must be rebuilt.
int showOperationTarget(HWND parent);
// The event scripts' monthly look at the player's operation plan: 1 when the plan was renewed.
int updateOperationPlan();
// 1 while the country's operation has days left.
int isOperationRunning(WORD country);
// Paints the plan room picture over the whole 640 × 400 screen of the drawing DC: the background of
// the national screens. A missing or damaged picture has been reported and leaves the DC as it was.
void loadPlanPicture();
