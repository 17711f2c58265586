// The deployment dialogs of the shipyard: ships (dialog 215), air units (218) and divisions (213),
// each run for one country from the production menu.
#pragma once

#include "platform/win/types.h"

void openShipDeployDialog(HWND window, int country);
void openAirDeployDialog(HWND window, int country);
void openDivisionDeployDialog(HWND window, int country);
