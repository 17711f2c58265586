#include "support/fresh_state.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "Class/window_handles.h"
#include "data/default_names.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/ship_designs.h"
#include "data/terrain_attributes.h"
#include "data/text_table.h"
#include "flow/event_messages.h"
#include "flow/event_table.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "platform/backend/backend.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/media/mci.h"
#include "platform/media/wave_sound.h"
#include "platform/sys/file_api.h"
#include "platform/sys/registry.h"
#include "platform/win/window_system.h"
#include "shell/cd_music.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "shell/hot_spots.h"
#include "shell/memory.h"
#include "shell/palette.h"
#include "shell/popup_menus.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "shell/shared_bitmaps.h"
#include "shell/work_buffers.h"
#include "shipyard/base_supply_dialog.h"
#include "shipyard/working_design.h"
#include "strategy/battle_finder.h"
#include "strategy/command_bar.h"
#include "strategy/day_step.h"
#include "strategy/fortification.h"
#include "strategy/game_modes.h"
#include "strategy/lane_editor.h"
#include "strategy/main_window.h"
#include "strategy/map_marks.h"
#include "strategy/map_orders.h"
#include "strategy/selection_handlers.h"
#include "strategy/strategic_map_view.h"
#include "strategy/strategic_mode.h"
#include "strategy/unit_notices.h"
#include "support/test_env.h"
#include "tactics/attack_resolution.h"
#include "tactics/battle_setup.h"
#include "tactics/detour_routes.h"
#include "tactics/range_circles.h"
#include "tactics/tactical_ai.h"
#include "tactics/tactical_ai_memory.h"
#include "tactics/tactical_mode.h"
#include "tactics/tactical_movement.h"
#include "tactics/tactical_painter.h"

namespace qorv::test {

namespace {

// The variables the program reads, as they were when the tests began.
constexpr std::array kPinnedVariables = {"QORV_SRCPATH", "QORV_DSTPATH",  "QORV_DEVELOPER", "QORV_FONT_DIR",
                                         "HOME",         "XDG_DATA_HOME", "XDG_CONFIG_HOME"};

struct StartingPoint {
    std::array<std::optional<std::string>, kPinnedVariables.size()> variables;
    std::filesystem::path folder;
    bool taken = false;
};

StartingPoint& startingPoint() {
    static StartingPoint point;
    return point;
}

void takeStartingPoint() {
    // Run on its own, a test program reads the build's data as it does under ctest.
    ::setenv("QORV_SRCPATH", QORV_DATA_DIR "/", 0);
    auto& point = startingPoint();
    for (std::size_t i = 0; i < kPinnedVariables.size(); ++i) {
        const char* value = std::getenv(kPinnedVariables[i]);
        point.variables[i] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    point.folder = std::filesystem::current_path();
    point.taken = true;
}

void restoreStartingPoint() {
    const auto& point = startingPoint();
    if (!point.taken) return;
    for (std::size_t i = 0; i < kPinnedVariables.size(); ++i) {
        if (point.variables[i])
            ::setenv(kPinnedVariables[i], point.variables[i]->c_str(), 1);
        else
            ::unsetenv(kPinnedVariables[i]);
    }
    std::error_code ec;
    std::filesystem::current_path(point.folder, ec);
    // dstpath (the program's scratch dst, see HeadlessEnvironment): what one test saved is not
    // there for the next.
    const auto dst = scratchRoot() / "dst";
    std::filesystem::remove_all(dst, ec);
    std::filesystem::create_directories(dst, ec);
}

// What the game holds on the platform's windows and GDI objects goes first, while they still exist.
void resetShell() {
    // A game whose main window went in the strategic mode (quit from the map) leaves its bar behind.
    closeCommandBar();
    // The event picture window and the message dialogs' indent, and the scripts' dialogs.
    resetEventMessageState();
    setEventScriptCallsForTest(nullptr);
    resetPaletteState();
    setDrawDC(nullptr);
    gFont16 = gFont12 = nullptr;
    freeCommonBitmaps();
    resetTerrainAttributes();
    freeSharedBitmaps();
    freeWorkingDesign();
    resetCDMusicState();
    resetMenuDrawProc();
    for (HWND& window : gWindowHandles)
        window = nullptr;
    gInstance = nullptr;
    gAppObject = AppObject{};
    gAppAccel = nullptr;
    gIniPath.clear();
    gChosenIniPath.clear();
    gMainMode = 0;
    forgetInstallPaths();
    freeTextTable();
    setRandomSeed(1);
    setRandomRangeHookForTest(nullptr);
    gNoticeSwitch = 1;
}

void resetPlatform() {
    auto& headless = platform::headless::backend();
    headless.reset();
    platform::installBackend(nullptr);
    platform::resetMci();
    platform::resetWaveSound();
    platform::resetWindowSystem();
    platform::resetRegistry();
    platform::clearFileFaults();
}

// Every game table a test may have allocated, and the seams tests put in the game's modules.
void resetTables() {
    for (const ModuleEntry& module : moduleChain())
        module.exit();
    freeWorkBuffers();
    freeShipDesigns();
    freeProductionData();
    freeDefaultNames();
    clearRouteTable();
    clearTacAIMemory();
    clearTacAIUnits();
    resetMapOrderState();
    resetLaneEditor();
    setSelectionCallsForTest(nullptr);
    setSupplyDialogBase(kMaxBases);
    resetBattleSetupState();
    resetTacMovementState();
    resetAttackResolution();
    resetRangeCircles();
    resetTacticalModeState();
    resetTacticalPainterState();
    resetStrMapViewState();
    resetRuntimeState();
    dropRunningGame();
    gSaveVersion = kCurrentSaveVersion;
    setSaveClock(nullptr);
    setSaveFreeBytes(nullptr);
    setSaveRebuild(nullptr);
    setSaveNoticeShow(nullptr);
    setRawAllocator(nullptr);
    setListScrollPainter(nullptr);
    resetUnitNoticeState();
    resetRepairRuleTable();
    setDayPhaseCallsForTest(nullptr);
    setMapCommandCallsForTest(nullptr);
    setBattleFinderCallsForTest(nullptr);
    for (BYTE mode = 0; mode < kGameModeCount; ++mode)
        setGameModeHandlerForTest(mode, nullptr);
}

} // namespace

void resetProgramState() {
    resetShell();
    resetPlatform();
    resetTables();
    restoreStartingPoint();
}

void FreshStateListener::OnEnvironmentsSetUpEnd(const ::testing::UnitTest&) {
    takeStartingPoint();
}

void FreshStateListener::OnTestStart(const ::testing::TestInfo&) {
    resetProgramState();
}

} // namespace qorv::test

namespace qorv::test {

void fixedSaveClock(SYSTEMTIME* now) {
    *now = SYSTEMTIME{2026, 1, 4, 1, 0, 0, 0, 0};
}

} // namespace qorv::test
