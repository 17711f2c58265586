#include "strategy/command_bar.h"

// The command bar is not built yet: there is nothing to enable or disable.
void enableCommandBar(int) {}

// The command bar's tool tips come with the bar itself.
void getCommandBarTip(HWND, WPARAM, LPARAM) {}
