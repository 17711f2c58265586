// The strategic map's four status windows (slots 2 to 5): headquarters, information, results and
// lists, opened and toggled from the window menu. The map view opens them through these openers,
// handed to it as the program starts.
#pragma once

#include "platform/win/types.h"

// The toggles of the window menu: close the window when it is open, else open it. The openers
// answer the window, or null when it could not be made.
void toggleStrHq();
void toggleStrInfo();
void toggleStrResult();
void toggleStrList();
HWND openStrHq();
HWND openStrInfo();
HWND openStrResult();
HWND openStrList();
