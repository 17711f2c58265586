#include "shell/startup.h"

#include <algorithm>
#include <array>

#include "Class/window_handles.h"
#include "platform/sys/cp932.h"
#include "platform/win/control_classes.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/resources.h"
#include "platform/win/system_metrics.h"
#include "platform/win/window.h"
#include "shell/floating_windows.h"
#include "shell/palette.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"

HINSTANCE gInstance = nullptr;
AppObject gAppObject{};
HACCEL gAppAccel = nullptr;

namespace {

// Indexed by window slot; entry 0 is the main window's class, which createMainWindow uses.
constexpr std::array<const char*, kWindowClassCount> kClassNames = {
    "QorvMainWindowClass",      "QorvTimerWindowClass",   "QorvStrHqWindowClass", "QorvStrInfoWindowClass",
    "QorvStrResultWindowClass", "QorvStrListWindowClass", "QorvTacHqWindowClass", "QorvTacInfoWindowClass",
    "QorvTacResultWindowClass", "QorvTacListWindowClass", "QorvMusicWindowClass", "QorvRestartWindowClass",
};

// Slot windows keep their slot number in word 0 and their owner's data after it.
constexpr int kGlobalWindowExtra = 32;

// The procedure of each global slot, filled by setGlobalWindowProc; an empty entry leaves the
// slot's windows to the default handling in globalWindowProc.
std::array<WNDPROC, kGlobalClassCount> gGlobalWindowProcs{};
// 255 means no slot is waiting to be claimed; any value below it is written into the next window
// that reaches globalWindowProc.
BYTE gPendingGlobalSlot = 255;
const StateReset kStateReset(ResetStage::Values, [] {
    gInstance = nullptr;
    gAppObject = AppObject{};
    gAppAccel = nullptr;
    gGlobalWindowProcs = {};
    gPendingGlobalSlot = 255;
});

// For example, with a frame 4 pixels wide the outer width is 1024 + 8 = 1032.
int outerWidth() {
    return kMainClientWidth + 2 * GetSystemMetrics(SM_CXFRAME);
}
int outerHeight() {
    return kMainClientHeight + 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) +
           GetSystemMetrics(SM_CYMENU);
}

} // namespace

// Passes a system colour index plus one as the brush, as window classes accept for their
// background.
HBRUSH workspaceBrush() {
    return reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_APPWORKSPACE + 1));
}

const char* getWindowClassName(int n) {
    return n >= 0 && n < kWindowClassCount ? kClassNames[static_cast<std::size_t>(n)] : "";
}

// Gives 0 at the first class that fails to register; the classes before it stay registered.
int registerGlobalClasses(HINSTANCE instance) {
    for (int slot = 0; slot < kGlobalClassCount; ++slot) {
        WNDCLASSA wc{};
        wc.style = CS_CLASSDC;
        wc.lpfnWndProc = globalWindowProc;
        wc.cbWndExtra = kGlobalWindowExtra;
        wc.hInstance = instance;
        wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kGameIconResource));
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = workspaceBrush();
        wc.lpszClassName = getGlobalClassName(slot);
        if (!RegisterClassA(&wc)) return 0;
    }
    return 1;
}

// Call just before creating the slot's window: its first message copies the pending slot into
// window word 0, which picks this procedure from then on.
void setGlobalWindowProc(int slot, WNDPROC procedure) {
    if (slot < 0 || slot >= kGlobalClassCount) return;
    gGlobalWindowProcs[static_cast<std::size_t>(slot)] = procedure;
    gPendingGlobalSlot = static_cast<BYTE>(slot);
}

LRESULT globalWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The first message of a newly created window claims the pending slot, and the sentinel is
    // restored so no later window takes it.
    if (gPendingGlobalSlot < 255) {
        SetWindowWord(window, 0, gPendingGlobalSlot);
        gPendingGlobalSlot = 255;
    }
    const WORD slot = static_cast<WORD>(GetWindowWord(window, 0));
    if (slot < kGlobalClassCount && gGlobalWindowProcs[slot])
        return gGlobalWindowProcs[slot](window, message, wParam, lParam);
    // Reached only when the slot has no procedure: palette messages go to the shared palette
    // handlers, and destruction drops the window from the palette list.
    switch (message) {
    case WM_QUERYNEWPALETTE:
        onQueryNewPalette(window, message, wParam, lParam);
        return 0;
    case WM_PALETTECHANGED:
        onPaletteChanged(window, message, wParam, lParam);
        return 0;
    case WM_CREATE:
        return 0;
    case WM_DESTROY:
        unregisterPalWindow(window);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Example: a 1032-wide window on a 1280 screen centres at 124; an ini x of 300 exceeds 1280 - 1032
// = 248 and falls back to 124. A screen narrower than the window clamps the centred value to 0.
POINT mainWindowPosition(int width, int height, int screenWidth, int screenHeight) {
    const int centredX = std::max(0, (screenWidth - width) / 2);
    const int centredY = std::max(0, (screenHeight - height) / 2);
    int x = readIniInt("WINDOW", "MAINPOSX", centredX);
    int y = readIniInt("WINDOW", "MAINPOSY", centredY);
    // Compared without adding: a damaged file may keep a position at the end of the int range.
    if (x > screenWidth - width) x = centredX;
    if (y > screenHeight - height) y = centredY;
    // A position just off the left edge (the frame's width) is kept; one further off would hide the
    // title and the menu bar, and the player could hardly drag the window back.
    return keepCaptionStartOnDesktop(RECT{0, 0, screenWidth, screenHeight}, POINT{x, y}, width);
}

int createMainWindow(HINSTANCE instance, int showCommand) {
    const int width = outerWidth();
    const int height = outerHeight();
    const POINT at =
        mainWindowPosition(width, height, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    gInstance = instance;
    // The resource text is copied out because loadResString's buffer is overwritten by the next
    // lookup. The loop keeps at most 127 bytes and the terminator.
    static char title[128] = {};
    const char* text = loadResString(1300);
    std::size_t n = 0;
    for (; text[n] != 0 && n + 1 < sizeof(title); ++n)
        title[n] = text[n];
    title[n] = 0;
    HWND window = CreateWindowExA(0, getWindowClassName(0), title,
                                  WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
                                  at.x, at.y, width, height, nullptr, nullptr, gInstance, nullptr);
    // On failure no window handle is recorded and the window is not shown.
    if (!window) return 0;
    setWindowHandle(0, window);
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return 1;
}

// Only records the start-up arguments; it also loads the accelerators and seeds the random
// generator. gAppAccel stays null when "AppAccel" cannot be loaded.
void initAppObject(AppObject* app, HINSTANCE instance, HINSTANCE previousInstance, char* commandLine,
                   int showCommand) {
    InitCommonControls();
    app->instance = instance;
    app->commandLine = commandLine;
    app->previousInstance = previousInstance;
    app->showCommand = showCommand;
    gAppAccel = LoadAcceleratorsA(instance, "AppAccel");
    seedRandom();
}

// An empty chain gives 1. After a failure, the modules before it stay initialised, and the rest
// are never called.
int initModuleChain(std::span<const ModuleEntry> chain) {
    for (const ModuleEntry& module : chain) {
        if (module.init() != 1) return 0;
    }
    return 1;
}

// Any nonzero exit result counts as done. The walk stops at the first 0, so modules after it are
// not exited.
int exitModuleChain(std::span<const ModuleEntry> chain) {
    for (const ModuleEntry& module : chain) {
        if (module.exit() == 0) return 0;
    }
    return 1;
}
