// The command bar of the strategic map and its floating resume button, which dialogs disable while
// they run.
#pragma once

#include "platform/win/types.h"

void enableCommandBar(int flag);
void getCommandBarTip(HWND window, WPARAM wParam, LPARAM lParam);
