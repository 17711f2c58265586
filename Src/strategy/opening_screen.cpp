/*
 * Sets up and paints the opening screen. Entering the mode resizes the client area to 640 × 400,
 * paints the title picture into the memory DC and repaints the window. A restore from the frame
 * messages sets a flag, so the next WM_WINDOWPOSCHANGING lets the restored size through once;
 * every other size change is bent back to the fixed client size.
 */
#include "strategy/opening_screen.h"

#include "platform/gdi/blit.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"
#include "shell/window_placement.h"
#include "strategy/main_menu.h"
#include "strategy/main_mode.h"

namespace {
// The string-table entry naming the opening picture's file.
constexpr UINT kOpeningBackFile = 1305;
// Set by a restore so that the size the restore brings back is not bent to 640 × 400.
bool gRestoring = false;
const StateReset kStateReset(ResetStage::Values, [] { gRestoring = false; });

void keepOpeningClientSize(HWND window, WINDOWPOS* pos) {
    // The flag is cleared as it is read, so only the first position change after a restore passes
    // unchanged.
    if (gRestoring) {
        gRestoring = false;
        return;
    }
    RECT outer{};
    RECT client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    // The frame is the outer size less the client size, and adding the wanted client size gives
    // the outer size that yields it. Example: outer 700 wide with client 684 is a frame of 16, so
    // cx becomes 656.
    pos->cx = (outer.right - outer.left) - (client.right - client.left) + kOpeningClientWidth;
    pos->cy = (outer.bottom - outer.top) - (client.bottom - client.top) + kOpeningClientHeight;
}
} // namespace

LRESULT openingModeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
    *handled = 0;
    switch (message) {
    case kMsgModeEnter:
        resetToOpening(window);
        *handled = 1;
        break;
    case WM_QUERYOPEN:
        gRestoring = true;
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_RESTORE) gRestoring = true;
        break;
    case WM_WINDOWPOSCHANGING:
        if (lParam != 0) keepOpeningClientSize(window, reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    default:
        break;
    }
    // The result is always 0, and handled stays 0 except on kMsgModeEnter, so the main window
    // still handles the frame messages after this adjusts them.
    return 0;
}

void resetToOpening(HWND window) {
    setupMainMenu();
    resizeClientArea(window, kOpeningClientWidth, kOpeningClientHeight);
    getMemDC(0);
    drowOpeningBack();
    releaseMemDC(0);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

void drowOpeningBack() {
    drawBackBitmap(loadResString(kOpeningBackFile));
}

int holdOpeningBack() {
    return holdDataFile(loadResString(kOpeningBackFile));
}

int drawBackBitmap(const char* name) {
    HBITMAP bitmap = loadPackedBitmap(name);
    if (!bitmap) return 1;
    BITMAP info{};
    GetObjectA(bitmap, sizeof(info), &info);
    HDC memory = CreateCompatibleDC(gDrawDC);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(gDrawDC, 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return 1;
}

HBITMAP loadPackedBitmap(const char* name) {
    return loadBitmapFile(name);
}
