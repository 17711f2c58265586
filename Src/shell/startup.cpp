#include "shell/startup.h"

#include <algorithm>
#include <array>

#include "Class/window_handles.h"
#include "battleui/tactical_result_log.h"
#include "command/strategic_result_log.h"
#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/scenario_record.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "flow/event_table.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/control_classes.h"
#include "platform/win/input.h"
#include "platform/win/message_box.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/resources.h"
#include "platform/win/system_metrics.h"
#include "platform/win/window.h"
#include "shell/cd_music.h"
#include "shell/data_files.h"
#include "shell/floating_windows.h"
#include "shell/palette.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "shell/string_table.h"
#include "shell/wait_ticks.h"
#include "shell/window_registry.h"
#include "shell/work_buffers.h"
#include "shipyard/ship_designs.h"
#include "strategy/command_bar.h"
#include "strategy/main_window.h"
#include "strategy/movement_map.h"
#include "tactics/tactical_map.h"
#include "tactics/tactical_troop_table.h"

HINSTANCE gInstance = nullptr;
AppObject gAppObject{};
HACCEL gAppAccel = nullptr;

namespace {

constexpr std::array<const char*, kWindowClassCount> kClassNames = {
    "QorvMainWindowClass",      "QorvTimerWindowClass",   "QorvStrHqWindowClass", "QorvStrInfoWindowClass",
    "QorvStrResultWindowClass", "QorvStrListWindowClass", "QorvTacHqWindowClass", "QorvTacInfoWindowClass",
    "QorvTacResultWindowClass", "QorvTacListWindowClass", "QorvMusicWindowClass", "QorvRestartWindowClass",
};

// The status windows have no procedures of their own yet: their classes are registered with the
// default one so that creating them already works.
constexpr std::array<WNDPROC, kWindowClassCount> kClassProcs = {
    mainWindowProc, timerWindowProc, DefWindowProcA, DefWindowProcA, DefWindowProcA,  DefWindowProcA,
    DefWindowProcA, DefWindowProcA,  DefWindowProcA, DefWindowProcA, soundWindowProc, floatButtonProc,
};

constexpr int kRestartClass = 11;
// The colour resolution of a palette display (not among the platform's named indices).
constexpr int kColorRes = 108;
constexpr int kMainMenuResource = 1000;
constexpr int kGameIconResource = 220;
// Slot windows keep their slot number in word 0 and their owner's data after it.
constexpr int kGlobalWindowExtra = 32;

HBRUSH workspaceBrush() {
    return reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_APPWORKSPACE + 1));
}

std::array<WNDPROC, kGlobalClassCount> gGlobalWindowProcs{};
BYTE gPendingGlobalSlot = 255;

// Country data comes with its production tables; a failure of the second gives the first back so
// that the exit chain stops here.
int allocCountryModule() {
    if (!allocCountryData()) return 0;
    if (!allocProductionData()) {
        freeCountryData();
        return 0;
    }
    return 1;
}
int freeCountryModule() {
    if (!freeCountryData()) return 0;
    freeProductionData();
    return 1;
}

constexpr std::array<ModuleEntry, 17> kModuleChain = {{
    {"ScenarioData", allocScenarioData, freeScenarioData},
    {"UserData", allocUserData, freeUserData},
    {"CountryData", allocCountryModule, freeCountryModule},
    {"BaseData", allocBaseData, freeBaseData},
    {"CommanderData", allocCommanderData, freeCommanderData},
    {"TacMap", initTacMap, exitTacMap},
    {"UnitData", allocUnitTables, freeUnitTables},
    {"FleetData", allocFleetData, freeFleetData},
    {"CorpsData", allocCorpsData, freeCorpsData},
    {"TroopData", allocTroopTables, freeTroopTables},
    {"TacTroopTable", allocTTT, freeTTT},
    {"WeatherGrid", allocWeatherGrid, freeWeatherGrid},
    {"MoveMapBits", allocMoveMap, freeMoveMap},
    {"EventTable", allocEventTable, freeEventTable},
    {"StrResultLog", allocStrResultLog, freeStrResultLog},
    {"TacResultLog", initTacResultLog, exitTacResultLog},
    {"WindowRegistry", allocWindowRegistry, freeWindowRegistry},
}};

int colourDepth() {
    HDC dc = GetDC(nullptr);
    const int depth = (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) ? GetDeviceCaps(dc, kColorRes)
                                                                   : GetDeviceCaps(dc, BITSPIXEL);
    ReleaseDC(nullptr, dc);
    return depth;
}

void warnLowColour() {
    if (colourDepth() < 9)
        MessageBoxA(nullptr, sj("ハイカラー以上でのプレーを推奨します。"), gameTitle(), MB_ICONEXCLAMATION);
}

int outerWidth() {
    return kMainClientWidth + 2 * GetSystemMetrics(SM_CXFRAME);
}
int outerHeight() {
    return kMainClientHeight + 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) +
           GetSystemMetrics(SM_CYMENU);
}

} // namespace

const char* getWindowClassName(int n) {
    return n >= 0 && n < kWindowClassCount ? kClassNames[static_cast<std::size_t>(n)] : "";
}

int registerWindowClasses(HINSTANCE instance) {
    for (int i = 0; i < kWindowClassCount; ++i) {
        WNDCLASSA wc{};
        wc.style = CS_CLASSDC;
        wc.lpfnWndProc = kClassProcs[static_cast<std::size_t>(i)];
        wc.hInstance = instance;
        wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kGameIconResource));
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = i == kRestartClass ? nullptr : workspaceBrush();
        wc.lpszMenuName = i == 0 ? MAKEINTRESOURCEA(kMainMenuResource) : nullptr;
        wc.lpszClassName = getWindowClassName(i);
        if (!RegisterClassA(&wc)) return 0;
    }
    return 1;
}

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

void setGlobalWindowProc(int slot, WNDPROC procedure) {
    if (slot < 0 || slot >= kGlobalClassCount) return;
    gGlobalWindowProcs[static_cast<std::size_t>(slot)] = procedure;
    gPendingGlobalSlot = static_cast<BYTE>(slot);
}

LRESULT globalWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (gPendingGlobalSlot < 255) {
        SetWindowWord(window, 0, gPendingGlobalSlot);
        gPendingGlobalSlot = 255;
    }
    const WORD slot = static_cast<WORD>(GetWindowWord(window, 0));
    if (slot < kGlobalClassCount && gGlobalWindowProcs[slot])
        return gGlobalWindowProcs[slot](window, message, wParam, lParam);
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

POINT mainWindowPosition(int width, int height, int screenWidth, int screenHeight) {
    const int centredX = std::max(0, (screenWidth - width) / 2);
    const int centredY = std::max(0, (screenHeight - height) / 2);
    int x = readIniInt("WINDOW", "MAINPOSX", centredX);
    int y = readIniInt("WINDOW", "MAINPOSY", centredY);
    if (x + width > screenWidth) x = centredX;
    if (y + height > screenHeight) y = centredY;
    // A slightly negative position is kept, but the caption must stay on the desktop where the
    // player can grab it: at least this much of it shows, and its top edge is never above the desktop.
    constexpr int kCaptionGrip = 96;
    x = std::max(x, kCaptionGrip - width);
    y = std::max(y, 0);
    return POINT{x, y};
}

int createMainWindow(HINSTANCE instance, int showCommand) {
    const int width = outerWidth();
    const int height = outerHeight();
    const POINT at =
        mainWindowPosition(width, height, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    gInstance = instance;
    static char title[128] = {};
    const char* text = loadResString(1300);
    std::size_t n = 0;
    for (; text[n] != 0 && n + 1 < sizeof(title); ++n)
        title[n] = text[n];
    title[n] = 0;
    HWND window = CreateWindowExA(0, getWindowClassName(0), title,
                                  WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
                                  at.x, at.y, width, height, nullptr, nullptr, gInstance, nullptr);
    if (!window) return 0;
    setWindowHandle(0, window);
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return 1;
}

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

std::span<const ModuleEntry> moduleChain() {
    return kModuleChain;
}

int initModuleChain(std::span<const ModuleEntry> chain) {
    for (const ModuleEntry& module : chain) {
        if (module.init() != 1) return 0;
    }
    return 1;
}

int exitModuleChain(std::span<const ModuleEntry> chain) {
    for (const ModuleEntry& module : chain) {
        if (module.exit() == 0) return 0;
    }
    return 1;
}

int initModules() {
    if (!initModuleChain(moduleChain())) return 0;
    // The work buffers are checked like any table: a start-up without them stops here.
    if (!allocWorkBuffers()) return 0;
    if (!allocShipDesigns()) return 0;
    clearTroopTables();
    return 1;
}

int exitModules() {
    if (!exitModuleChain(moduleChain())) return 0;
    if (!freeWorkBuffers()) return 0;
    return freeShipDesigns();
}

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, char* commandLine, int showCommand) {
    if (HWND running = FindWindowA(getWindowClassName(0), nullptr); running && IsWindow(running)) {
        if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
        SetActiveWindow(running);
        SetForegroundWindow(running);
        return 0;
    }
    if (!registerWindowClasses(instance)) return 0;
    gInstance = instance;
    MSG msg{};
    // A start-up that never reached the message loop ends with 1, so that a script starting the
    // game can tell it from a normal end.
    msg.wParam = 1;
    if (readInstallPaths()) {
        warnLowColour();
        makeIniPath(instance);
        seedRandom();
        if (initModules() && createMainWindow(instance, showCommand) && registerGlobalClasses(instance)) {
            initAppObject(&gAppObject, instance, previousInstance, commandLine, showCommand);
            PostMessageA(getWindowHandle(0), kMsgStartUp, 0, 0);
            while (GetMessageA(&msg, nullptr, 0, 0)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
    }
    exitModules();
    return static_cast<int>(msg.wParam);
}
