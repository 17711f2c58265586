/*
 * Keeps a table of up to kFloatingWindowSlots live windows, one per numbered window class, and
 * gives each new window the first free slot. createGlobalWindow installs the caller's procedure
 * for that slot, converts the position out of the main window's client area, creates the window
 * and records it in the table and in its window word 0. destroyGlobalWindow reads that word back
 * to clear the entry. The whole table is emptied at the Values reset stage.
 */
#include "shell/floating_windows.h"

#include <array>
#include <cstdio>

#include "Class/window_handles.h"
#include "platform/win/message_queue.h"
#include "shell/startup.h"
#include "shell/state_resets.h"

namespace {

std::array<HWND, kFloatingWindowSlots> gSlots{};
const StateReset kStateReset(ResetStage::Values, [] { gSlots.fill(nullptr); });

} // namespace

const char* getGlobalClassName(int slot) {
    // Each name is formatted on its first request and then cached; the number in the name is one
    // above the index, so slot 9 gives the class ending in 10.
    static std::array<std::array<char, 32>, kFloatingWindowSlots> names{};
    if (slot < 0 || slot >= kFloatingWindowSlots) return "";
    if (names[slot][0] == 0)
        std::snprintf(names[slot].data(), names[slot].size(), "QorvGlobalWindowClass%d", slot + 1);
    return names[slot].data();
}

int countGlobalWindows() {
    int n = 0;
    for (HWND w : gSlots) {
        if (w != nullptr && IsWindow(w)) ++n;
    }
    return n;
}

HWND createGlobalWindow(int x, int y, int width, int height, HWND parent, DWORD style, WNDPROC procedure) {
    int slot = -1;
    for (int i = 0; i < kFloatingWindowSlots; ++i) {
        // A window destroyed without destroyGlobalWindow (with its parent) leaves its slot free.
        if (gSlots[i] != nullptr && !IsWindow(gSlots[i])) gSlots[i] = nullptr;
        if (gSlots[i] == nullptr) {
            slot = i;
            break;
        }
    }
    if (slot < 0) return nullptr;
    // The slot's class procedure stamps the slot into the window at its first message and hands
    // every message, WM_CREATE included, to this procedure.
    setGlobalWindowProc(slot, procedure);

    POINT place{x, y};
    HWND mainWindow = ::mainWindow();
    if (mainWindow != nullptr) ClientToScreen(mainWindow, &place);
    if ((style & WS_CHILD) != 0 && parent != nullptr) ScreenToClient(parent, &place);

    HWND window = CreateWindowExA(0, getGlobalClassName(slot), "", style, place.x, place.y, width, height,
                                  parent, nullptr, gInstance, nullptr);
    if (window == nullptr) return nullptr;
    // Word 0 is written only after creation succeeds, and it lets destroyGlobalWindow find the
    // slot without searching.
    SetWindowWord(window, 0, static_cast<WORD>(slot));
    gSlots[slot] = window;
    return window;
}

void destroyGlobalWindow(HWND window) {
    if (window == nullptr) return;
    const int slot = GetWindowWord(window, 0);
    DestroyWindow(window);
    // The entry is cleared only while it still holds this window, so a slot already reused by a
    // newer window keeps that window's entry.
    if (slot >= 0 && slot < kFloatingWindowSlots && gSlots[slot] == window) gSlots[slot] = nullptr;
}
