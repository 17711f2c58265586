/*
 * Holds a heap table of up to 1000 window handles and walks it to repaint every entered window.
 * allocWindowRegistry makes the table, or it is made on first use, and the Values reset drops it.
 * Registering and unregistering end the game on a full table or an unknown window. The rest are
 * thin wrappers over Win32 painting, capture and placement calls, plus the developer-mode test
 * behind the Shift override and two yes/no prompts.
 */
#include "shell/window_registry.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/sys/cp932.h"
#include "platform/win/input.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/notices.h"
#include "shell/settings.h"
#include "shell/state_resets.h"

namespace {

std::unique_ptr<std::array<HWND, kWindowRegistrySize>> gRegistry;
const StateReset kStateReset(ResetStage::Values, [] { gRegistry.reset(); });

std::array<HWND, kWindowRegistrySize>& table() {
    // A window may register before the module chain ran (tests, tools): the table is then made here.
    // Without memory for it the game ends, as it does when allocMemory finds none.
    if (!gRegistry && allocWindowRegistry() != 1) abortGameOnError();
    return *gRegistry;
}

} // namespace

int allocWindowRegistry() {
    // nothrow new yields null instead of throwing. The array's handles are left uninitialised, so
    // the clear below must run before any lookup.
    gRegistry.reset(new (std::nothrow) std::array<HWND, kWindowRegistrySize>);
    if (!gRegistry) return 0;
    clearWindowRegistry();
    return 1;
}

int freeWindowRegistry() {
    if (!gRegistry) return 0;
    gRegistry.reset();
    return 1;
}

void clearWindowRegistry() {
    if (gRegistry) gRegistry->fill(nullptr);
}

void registerPalWindow(HWND window) {
    auto& t = table();
    // Entering a window twice would leave a stale slot behind after its one unregistering.
    if (std::find(t.begin(), t.end(), window) != t.end()) return;
    // New windows take the lowest free slot, so slots freed by unregistering are reused first.
    auto free = std::find(t.begin(), t.end(), nullptr);
    if (free == t.end()) abortGameOnError();
    *free = window;
}

void unregisterPalWindow(HWND window) {
    auto& t = table();
    // A null handle counts as not found, since null marks free slots and would otherwise match
    // one.
    auto at = window != nullptr ? std::find(t.begin(), t.end(), window) : t.end();
    if (at == t.end()) abortGameOnError();
    *at = nullptr;
}

void repaintAllWindows() {
    if (!gRegistry) return;
    auto windows = *gRegistry; // a repaint may register or unregister windows
    for (HWND w : windows) {
        if (w == nullptr) continue;
        InvalidateRect(w, nullptr, FALSE);
        UpdateWindow(w);
    }
}

int countPalWindows() {
    if (!gRegistry) return 0;
    return static_cast<int>(
        std::count_if(gRegistry->begin(), gRegistry->end(), [](HWND w) { return w != nullptr; }));
}

void repaintWindowArea(HWND window, int x, int y, int width, int height, BOOL erase) {
    RECT r{x, y, x + width, y + height};
    InvalidateRect(window, &r, erase);
    UpdateWindow(window);
}

void destroyIfAlive(HWND& window) {
    if (window != nullptr && IsWindow(window)) DestroyWindow(window);
    window = nullptr;
}

void repaintWindowNow(HWND window, int x, int y, int width, int height) {
    repaintWindowArea(window, x, y, width, height, FALSE);
}

void captureMouse(HWND window) {
    if (GetCapture() != window) SetCapture(window);
}

void releaseMouse(HWND window) {
    if (GetCapture() == window) ReleaseCapture();
}

void placeBoxOnWindow(HWND window, int x, int y, int width, int height, RECT* out) {
    if (window == nullptr || out == nullptr) return;
    RECT w{};
    GetWindowRect(window, &w);
    // Centring example: a 400-wide window at left 100 and a 200-wide box with x = -1 give left 100
    // + 100 = 200. Only left and top use the box's size, and both are held to screen coordinate 0
    // or more.
    LONG left = w.left + (x == -1 ? ((w.right - w.left) - width) / 2 : x);
    LONG top = w.top + (y == -1 ? ((w.bottom - w.top) - height) / 2 : y);
    *out = RECT{std::max<LONG>(left, 0), std::max<LONG>(top, 0), w.right, w.bottom};
}

bool isDeveloperMode() {
    const char* env = std::getenv("QORV_DEVELOPER");
    // The environment variable decides first. Otherwise the ini value must be exactly "ON", with
    // "OFF" used when the key is absent.
    if (env != nullptr && std::strcmp(env, "1") == 0) return true;
    char value[16] = {};
    readIniString("Enviroment", "Developer", "OFF", value, sizeof value);
    return std::strcmp(value, "ON") == 0;
}

int checkOverrideKey() {
    // The high bit of GetKeyState is set while the key is down.
    if (!(GetKeyState(VK_SHIFT) & 0x8000)) return 0;
    return isDeveloperMode() ? 1 : 0;
}

namespace {
int askCentred(HWND window, const char* question) {
    // Both questions share one description that differs only in the question text; confirmYesNo's
    // result is passed through unchanged.
    YesNoDesc desc{-1, -1, 0, question, kDialogText, kDialogPanel};
    return confirmYesNo(window, &desc);
}
} // namespace

int confirmModeChange(HWND window) {
    return askCentred(window, sj("現在のゲームモードを中断し、他のモードを開始しますか"));
}
int confirmReturnToMenu(HWND window) {
    return askCentred(window, sj("現在のゲームモードを中断し、メインメニューへ戻ってよろしいですか"));
}
