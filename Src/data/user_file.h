// Saved games: the file dialog, reading a saved game into the tables and writing them out.
#pragma once

#include "platform/win/types.h"

int loadUserFile(HWND window);
int saveUserFile(HWND window);
