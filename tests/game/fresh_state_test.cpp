/*
 * Checks that the file-scope state of several game modules looks as it does in a fresh process at
 * the start of every test, and that the reset helper restores it. Each entry of kStates pairs a
 * way to dirty one piece of state with a check that it is still at its start value. The helper
 * checks every entry and then dirties it, so whichever of the two identical tests runs second
 * depends on the reset between tests. The third test dirties everything and calls the reset
 * directly, without waiting for a test boundary.
 */
#include <gtest/gtest.h>

#include <string>

#include "Class/window_handles.h"
#include "data/data_module.h"
#include "data/runtime_state.h"
#include "game/tactical_mode.h"
#include "shell/palette.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "strategy/main_mode.h"
#include "support/fresh_state.h"
#include "tactics/damage_popup.h"

namespace {

// A piece of one module's file-scope state: how a test changes it and how a fresh process has it.
struct ModuleState {
    // Shown by SCOPED_TRACE, so a failing check names the state it belongs to.
    const char* name;
    // Sets the state to a value a fresh process never has.
    void (*change)();
    // True only while the state still holds its start value.
    bool (*atStart)();
};

const ModuleState kStates[] = {
    {"the main window's handle slots", [] { setWindowHandle(5, reinterpret_cast<HWND>(0x1234)); },
     [] { return getWindowHandle(5) == nullptr; }},
    {"the layout version of the save being read", [] { gSaveVersion = 2; },
     [] { return gSaveVersion == kCurrentSaveVersion; }},
    {"the map view's scale", [] { setViewScale(1); }, [] { return getViewScale() == 0; }},
    {"the game's colours (given back before the platform's reset)",
     [] {
         gGameColors[5] = RGBQUAD{1, 2, 3, 0};
     },
     [] {
         return gGameColors[5].rgbRed == 0 && gGameColors[5].rgbGreen == 0 && gGameColors[5].rgbBlue == 0;
     }},
    {"the random numbers' seed", [] { setRandomSeed(77); }, [] { return getRandomSeed() == 1; }},
    {"the settings file chosen on the command line", [] { gChosenIniPath = "chosen.ini"; },
     [] { return gChosenIniPath.empty(); }},
    {"the main window's mode", [] { gMainMode = 3; }, [] { return gMainMode == 0; }},
    {"the battle's phase", [] { gTacPhase = 4; }, [] { return gTacPhase == 0; }},
    {"the damage report on show", [] { gDamageReport = {1, 2, 3, 4, 5, kDamagePopupWide}; },
     [] {
         // A default-constructed report is the start value, so the check stays right if the
         // defaults change; every field is compared because the struct has no equality operator.
         const DamageReport start;
         return gDamageReport.country == start.country && gDamageReport.troop == start.troop &&
                gDamageReport.part == start.part && gDamageReport.status == start.status &&
                gDamageReport.before == start.before && gDamageReport.width == start.width;
     }},
};

void findEveryStateAtStartThenChangeIt() {
    for (const ModuleState& state : kStates) {
        SCOPED_TRACE(state.name);
        EXPECT_TRUE(state.atStart());
        // Dirtying comes after the check, so each test leaves every state changed for whichever
        // test runs next.
        state.change();
    }
}

// The two tests are alike: whichever the program runs second finds what the first left changed
// put back by the fresh-state listener, in whatever order they run.
TEST(FreshState, EveryTestFindsTheModulesAsAFreshProcessHasThem) {
    findEveryStateAtStartThenChangeIt();
}

TEST(FreshState, AnotherTestFindsThemSoToo) {
    findEveryStateAtStartThenChangeIt();
}

TEST(FreshState, TheResetPutsBackWhatATestChanged) {
    for (const ModuleState& state : kStates)
        state.change();
    // Called directly, so this test proves the reset on its own rather than through the listener
    // between tests.
    qorv::test::resetProgramState();
    for (const ModuleState& state : kStates) {
        SCOPED_TRACE(state.name);
        EXPECT_TRUE(state.atStart());
    }
}

} // namespace
