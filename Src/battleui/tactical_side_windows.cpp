#include "battleui/tactical_side_windows.h"

// The tactical side windows are not written yet: none opens.
HWND openTacHq() {
    return nullptr;
}

HWND openTacResult() {
    return nullptr;
}

HWND openTacList() {
    return nullptr;
}

// The list window is not written yet.
void notifyTacListAll() {}
