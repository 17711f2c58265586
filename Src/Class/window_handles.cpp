#include "Class/window_handles.h"

HWND gWindowHandles[kWindowSlotCount] = {};

HWND getWindowHandle(int slot) {
    if (slot < 0 || slot >= kWindowSlotCount) return nullptr;
    return gWindowHandles[slot];
}

HWND mainWindow() {
    return getWindowHandle(0);
}

void setWindowHandle(int slot, HWND window) {
    if (slot < 0 || slot >= kWindowSlotCount) return;
    gWindowHandles[slot] = window;
}
