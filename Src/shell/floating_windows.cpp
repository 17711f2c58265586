#include "shell/floating_windows.h"

#include <array>
#include <cstdio>

#include "Class/window_handles.h"
#include "platform/win/message_queue.h"

namespace {

std::array<HWND, kFloatingWindowSlots> gSlots{};
std::array<WNDPROC, kFloatingWindowSlots> gProcedures{};

// The slot number is read from the window itself, so one class procedure serves every slot.
// Messages sent while CreateWindowExA runs come before window word 0 is written: they go to the
// procedure being set up, kept in gCreating.
WNDPROC gCreating = nullptr;

LRESULT slotWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC procedure = nullptr;
    for (int slot = 0; slot < kFloatingWindowSlots; ++slot) {
        if (gSlots[slot] == window) procedure = gProcedures[slot];
    }
    if (procedure == nullptr) procedure = gCreating;
    if (procedure == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    return procedure(window, message, wParam, lParam);
}

bool ensureClass(int slot) {
    WNDCLASSA existing{};
    if (GetClassInfoA(nullptr, getGlobalClassName(slot), &existing)) return true;
    WNDCLASSA wc{};
    wc.lpfnWndProc = slotWindowProc;
    wc.cbWndExtra = 16; // word 0 the slot; the rest for the window's owner
    wc.lpszClassName = getGlobalClassName(slot);
    return RegisterClassA(&wc) != 0;
}

} // namespace

const char* getGlobalClassName(int slot) {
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
    if (slot < 0 || !ensureClass(slot)) return nullptr;

    POINT place{x, y};
    HWND mainWindow = getWindowHandle(0);
    if (mainWindow != nullptr) ClientToScreen(mainWindow, &place);
    if ((style & WS_CHILD) != 0 && parent != nullptr) ScreenToClient(parent, &place);

    gCreating = procedure;
    HWND window = CreateWindowExA(0, getGlobalClassName(slot), "", style, place.x, place.y, width, height,
                                  parent, nullptr, nullptr, nullptr);
    gCreating = nullptr;
    if (window == nullptr) return nullptr;
    SetWindowWord(window, 0, static_cast<WORD>(slot));
    gSlots[slot] = window;
    gProcedures[slot] = procedure;
    return window;
}

void destroyGlobalWindow(HWND window) {
    if (window == nullptr) return;
    const int slot = GetWindowWord(window, 0);
    DestroyWindow(window);
    if (slot >= 0 && slot < kFloatingWindowSlots && gSlots[slot] == window) {
        gSlots[slot] = nullptr;
        gProcedures[slot] = nullptr;
    }
}
