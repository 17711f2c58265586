/*
 * Opens the whole-map and result windows at their saved positions through openSlotWindow, and
 * gives each of the four side windows a menu toggle keyed by its slot.
 */
#include "battleui/tactical_side_windows.h"

#include "Class/window_handles.h"
#include "battleui/tactical_hq_window.h"
#include "battleui/tactical_info_window.h"
#include "battleui/tactical_result_window.h"
#include "platform/sys/cp932.h"
#include "strategy/status_windows.h"

// The whole-map window titles itself with the battle's place as it is made.
HWND openTacHq() {
    return openSlotWindow(kTacHqSlot, sj("全体マップ"), "TACHQPOSX", "TACHQPOSY", kTacHqWidth, kTacHqHeight);
}

HWND openTacResult() {
    return openSlotWindow(kTacResultSlot, sj("戦歴"), "TACRESULTPOSX", "TACRESULTPOSY", kTacResultWidth,
                          kTacResultHeight);
}

// Each toggle passes its slot and opener to toggleSlotWindow, so every side window is opened or
// closed the same way.
void toggleTacHq() {
    toggleSlotWindow(kTacHqSlot, openTacHq);
}

void toggleTacInfo() {
    toggleSlotWindow(kTacInfoSlot, openTacInfo);
}

void toggleTacResult() {
    toggleSlotWindow(kTacResultSlot, openTacResult);
}

void toggleTacList() {
    toggleSlotWindow(kTacListSlot, openTacList);
}
