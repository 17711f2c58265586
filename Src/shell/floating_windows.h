// The ten floating windows: small child or popup windows of the slot classes
// QorvGlobalWindowClass1 to QorvGlobalWindowClass10, each with its own window procedure.
#pragma once

#include "platform/win/window.h"

inline constexpr int kFloatingWindowSlots = 10;

// A window of the first free slot at (x, y) in the main window's client area: for WS_CHILD
// converted to the parent's client coordinates, else to the screen. Window word 0 holds the slot.
// 0 when all ten slots are taken or creation fails.
HWND createGlobalWindow(int x, int y, int width, int height, HWND parent, DWORD style, WNDPROC procedure);
// Frees the window's slot and destroys it.
void destroyGlobalWindow(HWND window);
// The slot's class name, "QorvGlobalWindowClass1" for slot 0.
const char* getGlobalClassName(int slot);
// The number of slots holding a live window.
int countGlobalWindows();
