/*
 * Opens the main window, loads scenario 1 into the strategic map with quiet day phases, and drives
 * it. The move, click and redraw helpers send messages to that window and then pump the ready
 * ones, so their handlers have run before the test looks.
 */
#include "support/map_gallery_fixture.h"

#include <gtest/gtest.h>

#include "game/scenario_loading.h"
#include "platform/backend/headless/headless_backend.h"
#include "strategy/day_cycle.h"
#include "support/quiet_day_phases.h"

namespace qorv::test {

void MapGalleryFixture::openMap(const char* scratch) {
    WindowTest::SetUp();
    openMainWindow(scratch);
    // A fatal assertion inside openMainWindow only returns from that helper, so this check keeps
    // the rest of the setup from running.
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_TRUE(writeIniInt("WINDOW", "MAINSTRCW", 640));
    EXPECT_TRUE(writeIniInt("WINDOW", "MAINSTRCH", 480));
    ASSERT_TRUE(loadScenarioNo(1));
    setDayPhaseCallsForTest(&kQuietDayPhases);
}

void MapGalleryFixture::TearDown() {
    setDayPhaseCallsForTest(nullptr);
    gMainMode = 0;
    closeStrMapView();
    closeMainWindow();
    WindowTest::TearDown();
}

void MapGalleryFixture::waitForOrders() {
    setStrategyTurn(1);
    PostMessageA(main_, kMsgSetMode, 1, 0);
    platform::pumpReadyMessages();
    // Runs virtual time in 100 ms steps until the pause flag is set, for at most 600 steps (60000
    // ms).
    for (int t = 0; t < 60000 && getStrPauseFlag() == 0; t += 100)
        platform::runFor(100);
    ASSERT_EQ(getStrPauseFlag(), 1);
}

void MapGalleryFixture::move(LPARAM at) {
    SendMessageA(main_, WM_MOUSEMOVE, 0, at);
    platform::pumpReadyMessages();
}

void MapGalleryFixture::click(LPARAM at) {
    SendMessageA(main_, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(main_, WM_LBUTTONUP, 0, at);
    platform::pumpReadyMessages();
}

void MapGalleryFixture::redraw() {
    SendMessageA(main_, kMsgMapRedraw, 0, 0);
    platform::pumpReadyMessages();
}

} // namespace qorv::test
