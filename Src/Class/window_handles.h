// The window-handle table: one handle per window slot (0 main, 1 timer, 2–5 the strategic HQ,
// information, result and list windows, 6–9 their tactical twins, 10 music, 11 the resume button).
#pragma once

#include "platform/win/types.h"

inline constexpr int kWindowSlotCount = 30;

extern HWND gWindowHandles[kWindowSlotCount];

// A slot outside the table reads as no window and is not written.
HWND getWindowHandle(int slot);
void setWindowHandle(int slot, HWND window);
// The main window: slot 0.
HWND mainWindow();
