/*
 * Starts and ends the program. WinMain first defers to an already running copy; otherwise it wires
 * the scenario-loading and save functions into the game-file, ship-test, exercise and restart
 * services, registers the window classes, and allocates the data tables through the module chain
 * before running the message loop. The chain's tables, the work buffers and the ship designs are
 * released again by exitModules on every path that got past class registration. The main window
 * gets kMsgStartUp as its first posted message.
 */
#include "game/startup_chain.h"

#include <array>

#include "Class/window_handles.h"
#include "battleui/tactical_hq_window.h"
#include "battleui/tactical_info_window.h"
#include "battleui/tactical_list_window.h"
#include "battleui/tactical_result_window.h"
#include "command/strategic_hq_window.h"
#include "command/strategic_info_window.h"
#include "command/strategic_list_window.h"
#include "command/strategic_result_window.h"
#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/production_lines.h"
#include "data/scenario_record.h"
#include "data/ship_designs.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "flow/event_table.h"
#include "flow/exercise_mode.h"
#include "flow/game_end.h"
#include "flow/ship_test_mode.h"
#include "game/main_window.h"
#include "game/save_file.h"
#include "game/scenario_loading.h"
#include "game/user_file.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/input.h"
#include "platform/win/message_box.h"
#include "platform/win/message_queue.h"
#include "platform/win/resources.h"
#include "platform/win/system_metrics.h"
#include "platform/win/window.h"
#include "shell/cd_music.h"
#include "shell/data_files.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/wait_ticks.h"
#include "shell/window_registry.h"
#include "shell/work_buffers.h"
#include "strategy/command_bar.h"
#include "strategy/main_mode.h"
#include "strategy/strategic_result_log.h"
#include "tactics/tactical_result_log.h"

namespace {

// Indexed like the window class names: entry i is the window procedure of the class
// getWindowClassName(i) names, so the order must match that name table.
constexpr std::array<WNDPROC, kWindowClassCount> kClassProcs = {
    mainWindowProc,      timerWindowProc,   strHqWindowProc, strInfoWindowProc,
    strResultWindowProc, strListWindowProc, tacHqWindowProc, tacInfoWindowProc,
    tacResultWindowProc, tacListWindowProc, soundWindowProc, floatButtonProc,
};

// The class at this index (floatButtonProc's) is registered without a background brush.
constexpr int kRestartClass = 11;
// The colour resolution of a palette display (not among the platform's named indices).
constexpr int kColorRes = 108;
constexpr int kMainMenuResource = 1000;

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

// Each entry pairs a table's set-up with its release; initModuleChain and exitModuleChain get this
// table through moduleChain.
constexpr std::array<ModuleEntry, 17> kModuleChain = {{
    {.name = "ScenarioData", .init = allocScenarioData, .exit = freeScenarioData},
    {.name = "UserData", .init = allocUserData, .exit = freeUserData},
    {.name = "CountryData", .init = allocCountryModule, .exit = freeCountryModule},
    {.name = "BaseData", .init = allocBaseData, .exit = freeBaseData},
    {.name = "CommanderData", .init = allocCommanderData, .exit = freeCommanderData},
    {.name = "TacMap", .init = initTacMap, .exit = exitTacMap},
    {.name = "UnitData", .init = allocUnitTables, .exit = freeUnitTables},
    {.name = "FleetData", .init = allocFleetData, .exit = freeFleetData},
    {.name = "CorpsData", .init = allocCorpsData, .exit = freeCorpsData},
    {.name = "TroopData", .init = allocTroopTables, .exit = freeTroopTables},
    {.name = "TacTroopTable", .init = allocTTT, .exit = freeTTT},
    {.name = "WeatherGrid", .init = allocWeatherGrid, .exit = freeWeatherGrid},
    {.name = "MoveMapBits", .init = allocMoveMap, .exit = freeMoveMap},
    {.name = "EventTable", .init = allocEventTable, .exit = freeEventTable},
    {.name = "StrResultLog", .init = allocStrResultLog, .exit = freeStrResultLog},
    {.name = "TacResultLog", .init = initTacResultLog, .exit = exitTacResultLog},
    {.name = "WindowRegistry", .init = allocWindowRegistry, .exit = freeWindowRegistry},
}};

int colourDepth() {
    HDC dc = GetDC(nullptr);
    // A palette display reports its colour resolution rather than its bits per pixel, so that
    // value is the one compared.
    const int depth = (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) ? GetDeviceCaps(dc, kColorRes)
                                                                   : GetDeviceCaps(dc, BITSPIXEL);
    ReleaseDC(nullptr, dc);
    return depth;
}

void warnLowColour() {
    // Below 9 means 8 bits or fewer: a 256-colour display gets the warning, a 16-bit one does not.
    if (colourDepth() < 9)
        MessageBoxA(nullptr, sj("ハイカラー以上でのプレーを推奨します。"), gameTitle(), MB_ICONEXCLAMATION);
}

} // namespace

int registerWindowClasses(HINSTANCE instance) {
    // The services are set before any window exists, so a window procedure that later calls them
    // finds them in place.
    setGameFileCommands({
        .loadGame = loadUserFile,
        .saveGame = saveUserFile,
        .newGame = loadScenarioNo,
    });
    setShipTestServices({
        .loadTaimanScenario = loadTaimanScenario,
        .saveAllData = saveAllData,
        .setupTestBattle = setupTestBattle,
    });
    setExerciseServices({.loadTaimanScenario = loadTaimanScenario, .loadAllData = loadAllData});
    setScenarioRestart(loadCurrentScenario);
    // A failed registration ends start-up with 0, and WinMain then returns without reaching the
    // module chain.
    for (int i = 0; i < kWindowClassCount; ++i) {
        WNDCLASSA wc{};
        wc.style = CS_CLASSDC;
        wc.lpfnWndProc = kClassProcs[static_cast<std::size_t>(i)];
        wc.hInstance = instance;
        wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kGameIconResource));
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = i == kRestartClass ? nullptr : workspaceBrush();
        // Only class 0, the one WinMain searches for and the main window's, carries the main menu.
        wc.lpszMenuName = i == 0 ? MAKEINTRESOURCEA(kMainMenuResource) : nullptr;
        wc.lpszClassName = getWindowClassName(i);
        if (!RegisterClassA(&wc)) return 0;
    }
    return 1;
}

std::span<const ModuleEntry> moduleChain() {
    return kModuleChain;
}

int initModules() {
    if (!initModuleChain(moduleChain())) return 0;
    // The work buffers are checked like any table: a start-up without them stops here.
    if (!allocWorkBuffers()) return 0;
    if (!allocShipDesigns()) return 0;
    // Clearing needs the troop tables that the chain's TroopData entry allocated, so it can only
    // come once the whole chain succeeded.
    clearTroopTables();
    return 1;
}

int exitModules() {
    // A failing step returns 0 at once, and the steps after it are not run.
    if (!exitModuleChain(moduleChain())) return 0;
    if (!freeWorkBuffers()) return 0;
    return freeShipDesigns();
}

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, char* commandLine, int showCommand) {
    // A window of class 0 means another copy is running: it is restored if minimised and brought
    // forward, and this copy ends with 0 before registering anything.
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
    // Without the install paths nothing is allocated and the program ends with 1.
    if (readInstallPaths()) {
        // The program holds the save folder by now (main takes its lock before the game starts).
        removeStaleSaveFiles();
        warnLowColour();
        makeIniPath(instance);
        seedRandom();
        if (initModules() && createMainWindow(instance, showCommand) && registerGlobalClasses(instance)) {
            initAppObject(&gAppObject, instance, previousInstance, commandLine, showCommand);
            // Posted before the loop starts, so it is the first message the loop dispatches to the
            // main window.
            PostMessageA(mainWindow(), kMsgStartUp, 0, 0);
            // GetMessageA returns 0 on WM_QUIT, whose wParam, the quit code, is left in msg and
            // becomes the return value.
            while (GetMessageA(&msg, nullptr, 0, 0)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
    }
    // Reached both after the loop and after any failed start-up step, so tables a partial start-up
    // allocated go through the exit chain as well.
    exitModules();
    return static_cast<int>(msg.wParam);
}
