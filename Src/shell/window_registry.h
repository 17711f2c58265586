// The registry of every window that paints with the game palette (repainted together when the
// palette is realised anew), small window helpers, the developer key and the mode-change questions.
#pragma once

#include "platform/win/types.h"

inline constexpr int kWindowRegistrySize = 1000;

// Allocates and clears the table: 1, or 0 when it cannot be had. freeWindowRegistry: 0 when there
// is no table, else 1.
[[nodiscard]] int allocWindowRegistry();
int freeWindowRegistry();
void clearWindowRegistry();
// Enters a window in the first free slot; a window already entered stays where it is. A full
// registry ends the game.
void registerPalWindow(HWND window);
// Clears the window's slot; a window the registry does not hold ends the game.
void unregisterPalWindow(HWND window);
// Invalidates every registered window's client area (no erase) and updates it.
void repaintAllWindows();
// The number of windows entered.
int countPalWindows();

// InvalidateRect of the rectangle (with or without erasing) and UpdateWindow at once.
void repaintWindowArea(HWND window, int x, int y, int width, int height, BOOL erase);
void repaintWindowNow(HWND window, int x, int y, int width, int height);
// Destroys the window when it is still there; the handle is cleared either way.
void destroyIfAlive(HWND& window);
// SetCapture unless the window has it; ReleaseCapture only when it has it.
void captureMouse(HWND window);
void releaseMouse(HWND window);
// A box of width × height placed on the window: x (or y) from its left (top) edge, or centred when
// -1; a negative edge becomes 0; right and bottom are the window's own.
void placeBoxOnWindow(HWND window, int x, int y, int width, int height, RECT* out);

// The developer key: 1 while Shift is held, but only in developer mode, so that a player who
// merely holds Shift never skips turns or forces odds without knowing.
int checkOverrideKey();
// Developer mode: QORV_DEVELOPER=1 in the environment, or "Developer" = "ON" in the ini file's
// "Enviroment" section. Off by default.
bool isDeveloperMode();

// The yes/no questions before leaving the current game mode. 1 for yes.
int confirmModeChange(HWND window);
int confirmReturnToMenu(HWND window);
