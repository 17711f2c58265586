// The window-handle table: one handle per window slot (0 main, 1 timer, 2–5 the strategic HQ,
// information, result and list windows, 6–9 their tactical twins, 10 music, 11 the resume button).
#pragma once

#include "platform/win/types.h"

inline constexpr int kWindowSlotCount = 30;

// The status windows' slots: the strategic map's, then their tactical twins.
inline constexpr int kStrHqSlot = 2;
inline constexpr int kStrInfoSlot = 3;
inline constexpr int kStrResultSlot = 4;
inline constexpr int kStrListSlot = 5;
inline constexpr int kTacHqSlot = 6;
inline constexpr int kTacInfoSlot = 7;
inline constexpr int kTacResultSlot = 8;
inline constexpr int kTacListSlot = 9;

extern HWND gWindowHandles[kWindowSlotCount];

// A slot outside the table reads as no window and is not written.
HWND getWindowHandle(int slot);
void setWindowHandle(int slot, HWND window);
// The main window: slot 0.
HWND mainWindow();
