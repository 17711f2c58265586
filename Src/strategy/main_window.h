// The main window: the current game mode that its procedure hands every message to first.
#pragma once

#include "platform/win/types.h"

// 0 opening screen, 1 strategic map, 2 tactical battle, 3 ship design, 4 ship performance test,
// 5 military exercise.
extern BYTE gMainMode;
