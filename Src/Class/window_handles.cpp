/*
 * Holds the window-handle table. A StateReset for the Values stage clears every slot to null, and
 * both accessors ignore slots outside the table.
 */
#include "Class/window_handles.h"

#include "shell/state_resets.h"

HWND gWindowHandles[kWindowSlotCount] = {};
const StateReset kStateReset(ResetStage::Values, [] {
    for (HWND& window : gWindowHandles)
        window = nullptr;
});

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
