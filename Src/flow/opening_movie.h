// The opening movie shown once at start-up before the opening screen.
#pragma once

#include "platform/win/types.h"

int playOpeningMovie(HWND mainWindow);
