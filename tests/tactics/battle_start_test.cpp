// The battle's music: at sea, at a capital, and at a base with or without port facilities;
// the tactical view's size from the ini file in the real main window, and the scale toggle.
#include "tactics/battle_start.h"

#include <optional>
#include <vector>

#include "data/country_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "platform/win/controls_scrollbar.h"
#include "shell/settings.h"
#include "shell/window_placement.h"
#include "strategy/map_scroll_bars.h"
#include "support/data_fixture.h"
#include "support/main_window_fixture.h"
#include "support/tactical_map_fixture.h"
#include "tactics/battle_panels.h"

namespace {

using BattleMusicTest = qorv::test::TinyScenarioTest;

TEST_F(BattleMusicTest, TrackByPlace) {
    struct Case {
        BYTE selected; // base + 1, 0 at sea
        bool flag92;
        std::uint32_t track;
    };
    // Base 0 is country 0's capital and base 3 country 3's; countries 1 and 2 move theirs to base 4,
    // so that base 1, with its standing building of kind 2, is no capital. Base 2 has no buildings.
    setCDnoCapital(1, 4);
    setCDnoCapital(2, 4);
    // With the finale flag set, the sea and base 1 both give track 9. So do the capitals, bases 0,
    // 3 and 4. Otherwise the sea gives 8, base 1 with its kind-2 building gives 11, and base 2
    // with no buildings gives 10.
    const std::vector<Case> cases = {
        {0, false, 8}, {0, true, 9},   {1, false, 9}, {2, false, 11},
        {2, true, 9},  {3, false, 10}, {4, false, 9}, {5, false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.selected) << c.flag92);
        // The flag persists across cases, so each case sets or clears it.
        c.flag92 ? setUDfGlobal(ProgressFlag::Finale) : resetUDfGlobal(ProgressFlag::Finale);
        setUDselBase(c.selected);
        EXPECT_EQ(getTacMusicTrack(), c.track);
    }
    EXPECT_TRUE(qorv::test::reportedErrors().empty()) << "only the countries in play are asked";
}

// Each test opens the real main window and sets gMainMode to 2. Afterwards the fixture removes the
// map scroll bars and then closes the window.
class TacWindowSizeTest : public qorv::test::MainWindowFixture {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        openMainWindow("tac_window_size");
        // A failed open leaves no window, so the rest of set-up is skipped.
        if (HasFatalFailure()) return;
        gMainMode = 2;
    }
    void TearDown() override {
        destroyMapScrollBars();
        closeMainWindow();
        WindowTest::TearDown();
    }
};

TEST_F(TacWindowSizeTest, TheViewTakesItsKeptSizeOnlyWhenItLiesOnTheMapAndFitsTheDesktop) {
    struct Case {
        const char* what;
        std::optional<int> columns, rows; // the ini keys
        int viewColumns, viewRows;
    };
    // From a 1,024 x 768 client the default is 31 x 22 cells; the desktop is 1,280 x 1,024.
    const Case cases[] = {
        {"no keys", std::nullopt, std::nullopt, 31, 22},
        {"kept sizes", 20, 15, 20, 15},
        {"one cell", 1, 1, 1, 1},
        {"none and one past the map", 0, 65, 31, 22},
        {"negative", -3, -1, 31, 22},
        {"wider and higher than the desktop", 40, 64, 31, 22},
        {"the whole map across, too high", 64, 31, 31, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both keys are cleared first, so a case without a key finds none left over from the case
        // before.
        EXPECT_TRUE(writeIniString("WINDOW", "MAINTACCW", nullptr));
        EXPECT_TRUE(writeIniString("WINDOW", "MAINTACCH", nullptr));
        if (c.columns) {
            EXPECT_TRUE(writeIniInt("WINDOW", "MAINTACCW", *c.columns));
        }
        if (c.rows) {
            EXPECT_TRUE(writeIniInt("WINDOW", "MAINTACCH", *c.rows));
        }
        // The client area is reset before each load because the previous case resized it.
        resizeClientArea(main_, 1024, 768);
        loadTacWindowSize();

        BYTE size[2] = {};
        getViewMapSize(0, size);
        EXPECT_EQ(size[0], c.viewColumns);
        EXPECT_EQ(size[1], c.viewRows);
        RECT client{};
        GetClientRect(main_, &client);
        // The client is 32 pixels a cell plus 16 across and plus 44 down, so 31 x 22 cells make
        // 1008 x 748. A width of 40 columns would need 1296 pixels, more than the 1280 desktop. A
        // height of 31 rows would need 1036, more than 1024.
        EXPECT_EQ(client.right, c.viewColumns * 32 + 16);
        EXPECT_EQ(client.bottom, c.viewRows * 32 + 44);
        EXPECT_TRUE(IsWindow(getMapHScrollBar()));
        EXPECT_TRUE(IsWindow(getMapVScrollBar()));
    }
}

// Sets 12 x 9 at scale 0, switches to scale 1 and saves. The ini keeps the scale-0 sizes 12 and 9,
// not the 24 x 18 shown, and the scroll bars are gone.
TEST_F(TacWindowSizeTest, TheBattleEndKeepsTheSizeOfScaleZeroAndTakesTheBarsAway) {
    resizeClientArea(main_, 1024, 768);
    EXPECT_TRUE(writeIniInt("WINDOW", "MAINTACCW", 12));
    EXPECT_TRUE(writeIniInt("WINDOW", "MAINTACCH", 9));
    loadTacWindowSize();
    setViewScale(1); // 24 x 18 cells at the other scale
    saveTacWindowState();
    EXPECT_FALSE(IsWindow(getMapHScrollBar()));
    EXPECT_EQ(readIniInt("WINDOW", "MAINTACCW", 0), 12);
    EXPECT_EQ(readIniInt("WINDOW", "MAINTACCH", 0), 9);
}

TEST_F(TacWindowSizeTest, ASizeChangeMakesTheScrollBarsAnewForTheView) {
    resizeClientArea(main_, 1024, 768);
    loadTacWindowSize(); // 31 x 22
    destroyMapScrollBars();
    // With the bars destroyed, a rebuild must create them again for both values of gTacInputOpen.
    // Each bar's range reaches the 64-cell map less the view: 33 across and 42 down.
    for (BYTE input : {0, 1}) {
        SCOPED_TRACE(int(input));
        gTacInputOpen = input;
        rebuildTacView(main_);
        int low = -1, high = -1;
        ASSERT_TRUE(IsWindow(getMapHScrollBar()));
        GetScrollRange(getMapHScrollBar(), SB_CTL, &low, &high);
        EXPECT_EQ(high, 64 - 31);
        GetScrollRange(getMapVScrollBar(), SB_CTL, &low, &high);
        EXPECT_EQ(high, 64 - 22);
    }
    // Neither rebuild raises a message box.
    EXPECT_TRUE(headless().messageBoxLog().empty());
}

using TacViewScaleTest = qorv::test::TacMapTest;

// At scale 0 the view is 20 x 16 at origin (10, 20), with centre (20, 28). The first toggle
// switches to scale 1, where the view is 40 x 32. The origin then moves to (0, 12), since 0 + 20
// and 12 + 16 give the same centre. Toggling back restores (10, 20). The LargeScale flag is set
// only while scale 1 is in force.
TEST_F(TacViewScaleTest, TheScaleToggleFlipsFlag203AndKeepsTheViewCentre) {
    const BYTE size[2] = {20, 16}; // 40 x 32 at scale 1
    setViewMapSize(size);
    const BYTE origin[2] = {10, 20}; // centre (20, 28)
    setViewOrigin(origin);
    // The centre is read at the current scale as the origin plus half the view's extent.
    auto centre = [] {
        BYTE at[2] = {}, extent[2] = {};
        getViewOrigin(at);
        getViewMapSize(getViewScale(), extent);
        return std::vector<int>{at[0] + extent[0] / 2, at[1] + extent[1] / 2};
    };
    const struct {
        WORD scale;
        bool flag203;
        std::vector<int> origin;
    } steps[] = {{1, true, {0, 12}}, {0, false, {10, 20}}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.scale);
        toggleTacViewScale(nullptr);
        EXPECT_EQ(getViewScale(), step.scale);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::LargeScale) != 0, step.flag203);
        BYTE at[2] = {};
        getViewOrigin(at);
        EXPECT_EQ((std::vector<int>{at[0], at[1]}), step.origin);
        EXPECT_EQ(centre(), (std::vector<int>{20, 28}));
    }
    EXPECT_TRUE(qorv::test::reportedErrors().empty());
}

} // namespace
