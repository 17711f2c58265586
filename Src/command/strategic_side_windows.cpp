/*
 * Opens and toggles the four strategic status windows. Each one goes through openSlotWindow with
 * its slot, caption, a pair of position keys and a client size. Each toggle hands its slot's
 * opener to toggleSlotWindow, so one opener serves both the window menu and any caller holding it.
 * The headquarters window takes its size from hqSize, and the list window takes its size from its
 * country page.
 */
#include "command/strategic_side_windows.h"

#include "Class/window_handles.h"
#include "command/strategic_hq_window.h"
#include "command/strategic_info_window.h"
#include "command/strategic_list_window.h"
#include "command/strategic_result_window.h"
#include "platform/sys/cp932.h"
#include "strategy/status_windows.h"
#include "strategy/strategic_map_view.h"

void toggleStrHq() {
    toggleSlotWindow(kStrHqSlot, openStrHq);
}

void toggleStrInfo() {
    toggleSlotWindow(kStrInfoSlot, openStrInfo);
}

void toggleStrResult() {
    toggleSlotWindow(kStrResultSlot, openStrResult);
}

void toggleStrList() {
    toggleSlotWindow(kStrListSlot, openStrList);
}

// The window lays itself out for its size while it is made.
HWND openStrHq() {
    // The value read by readStrHqSize selects, through hqSize, the client width and height handed
    // to openSlotWindow.
    const HqSize& size = hqSize(readStrHqSize());
    return openSlotWindow(kStrHqSlot, sj("全体マップ"), "HQPOSX", "HQPOSY", size.clientWidth,
                          size.clientHeight);
}

HWND openStrInfo() {
    return openSlotWindow(kStrInfoSlot, sj("情報"), "INFOPOSX", "INFOPOSY", kStrInfoWidth, kStrInfoHeight);
}

HWND openStrResult() {
    return openSlotWindow(kStrResultSlot, sj("戦歴"), "RESULTPOSX", "RESULTPOSY", kStrResultWidth,
                          kStrResultHeight);
}

// Opened on the country page; the window sizes itself to the page it shows.
HWND openStrList() {
    const SIZE page = strListPageSize(kListPageCountry, 0);
    return openSlotWindow(kStrListSlot, sj("リスト"), "LISTPOSX", "LISTPOSY", page.cx, page.cy);
}
