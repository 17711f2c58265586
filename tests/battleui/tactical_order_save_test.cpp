// The order entry on the battle test save, through the main window in the tactical mode: the
// player's flagship picks its squadron's route with the mouse as the order dialog starts it.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battleui/tactical_order_entry.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "game/save_file.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "shell/settings.h"
#include "strategy/main_mode.h"
#include "strategy/view_sel_map.h"
#include "support/main_window_fixture.h"
#include "support/test_env.h"
#include "tactics/battle_panels.h"
#include "tactics/tactical_selection.h"

namespace {

using Route = std::vector<DWORD>;

// Each test runs in the main window switched to the tactical mode with the battle test save
// loaded; when the save file is absent, set-up stops early and skipped_ makes each test report it
// as missing instead of failing.
class TacticalOrderSaveTest : public qorv::test::MainWindowFixture {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        openMainWindow("tactical_order_save");
        // A fatal failure while opening the window ends set-up before any data is loaded.
        if (HasFatalFailure()) return;
        const std::string save = std::string(getSrcPath()) + "game/tacbattle.ktq";
        if (!std::filesystem::exists(save)) {
            skipped_ = true;
            return;
        }
        // loadAllData returns 1 on success; a fatal assertion here keeps the test body from
        // running on partly loaded data.
        ASSERT_EQ(loadAllData(save.c_str()), 1) << save;
        // The battle's side windows stay shut: at their first place they would cover the map's
        // points that the test clicks.
        for (const char* key : {"HQ", "INFO", "RESULT", "LIST"})
            EXPECT_TRUE(writeIniString("WINDOW", key, "FALSE"));
        // The mode change is posted, not sent, so the ready messages must be pumped before
        // gTacInputOpen can show the tactical input open.
        PostMessageA(main_, kMsgSetMode, 2, 1);
        platform::pumpReadyMessages();
        ASSERT_EQ(gTacInputOpen, 1);
    }
    void TearDown() override {
        // View mode and main mode go back to 0 before the window closes, so the next test starts
        // from the same state.
        setViewMode(0);
        gMainMode = 0;
        closeMainWindow();
        WindowTest::TearDown();
    }
    // The player's first ship that leads its squadron's route.
    static bool findLeader(WORD* troop) {
        // Walks the tactical troop table in order and takes the first country-0 entry whose unit
        // type has bit 0x80 set and which leads its fleet; *troop is written only when one is
        // found.
        for (WORD i = 0; i < getTTTtroopCount(); ++i) {
            WORD c = 0, t = 0;
            getTTTtroop(i, &c, &t);
            if (c == 0 && (getUDtype(getTDnoUnit(c, t)) & 0x80) != 0 && checkTDfleetLeader(c, t) == 1) {
                *troop = t;
                return true;
            }
        }
        return false;
    }
    // Reads the four target slots of country 0's corps; each entry packs x in the low 16 bits and
    // y in the high 16, as the tests build their expected routes.
    static Route routeOf(WORD corps) {
        Route r;
        for (WORD i = 0; i < 4; ++i) {
            DWORD e = 0;
            getCpDtarget(0, corps, i, &e);
            r.push_back(e);
        }
        return r;
    }
    // The client point of a map position in the current view.
    static POINT pixelOf(int mx, int my) {
        // Scale 0 draws a map unit as 4 pixels, other scales as 2, and the origin counts cells of
        // 8 map units. For example, scale 0, origin x 3, view x 16 and map x 36 give 16 + (36 −
        // 24) × 4 = 64.
        const WORD scale = getViewScale();
        BYTE origin[2] = {0, 0};
        WORD view[2] = {0, 0};
        getViewOrigin(origin);
        getViewPosition(scale, view);
        const int pixels = scale == 0 ? 4 : 2;
        return {view[0] + (mx - origin[0] * 8) * pixels, view[1] + (my - origin[1] * 8) * pixels};
    }
    // Map points of the view's cell centres a ship may enter, inside the battle area.
    static std::vector<POINT> seaPoints(BYTE kind, std::size_t n) {
        // Starts one cell in from the view's origin and stops one short of its far edge, stepping
        // three columns and two rows so the points lie apart. A cell is kept only if checkMGmove
        // accepts it for the unit type, as its centre in map units (cell × 8 + 4). Fewer than n
        // points means the view held too few such cells.
        BYTE origin[2] = {0, 0}, size[2] = {0, 0};
        getViewOrigin(origin);
        getViewMapSize(getViewScale(), size);
        std::vector<POINT> points;
        for (int y = origin[1] + 1; y + 1 < origin[1] + size[1] && points.size() < n; y += 2)
            for (int x = origin[0] + 1; x + 1 < origin[0] + size[0] && points.size() < n; x += 3)
                if (checkMGmove(getMCcode(static_cast<WORD>(x), static_cast<WORD>(y)), kind) == 1)
                    points.push_back({x * 8 + 4, y * 8 + 4});
        return points;
    }
    static void press(POINT p, int button) {
        auto& headless = platform::headless::backend();
        using K = platform::InputEvent::Kind;
        // Injected events carry screen positions, so the client point is converted first. Move and
        // down share time t and up follows at t + 1; runFor(5) lets the window handle all three
        // before the caller checks state.
        POINT s = p;
        ClientToScreen(getWindowHandle(0), &s);
        const std::uint64_t t = headless.now();
        headless.injectAt(t, {K::MouseMove, s.x, s.y, 0, 0, {}});
        headless.injectAt(t, {K::MouseDown, s.x, s.y, button, 0, {}});
        headless.injectAt(t + 1, {K::MouseUp, s.x, s.y, button, 0, {}});
        platform::runFor(5);
    }
    bool skipped_ = false;
};

// Four left clicks fill the four route slots. A fifth on another sea cell leaves the route alone
// with no points left and the pick still open (view mode 1). Clicking the fourth point again ends
// the pick at view mode 0 with the route unchanged.
TEST_F(TacticalOrderSaveTest, TheFlagshipsFourPointsThenAnEmptyCellChangesNothingAndTheFourthConfirms) {
    if (skipped_) QORV_MISSING("the build's data tree has no battle test save");
    WORD ship = 0;
    ASSERT_TRUE(findLeader(&ship));
    const WORD corps = getTDnoCorps(0, ship);
    const std::vector<POINT> points = seaPoints(getUDtype(getTDnoUnit(0, ship)), 5);
    ASSERT_EQ(points.size(), 5u) << "five sea cells in view";
    setSelectedUnit(0, ship);
    startTacTargetPick();
    for (std::size_t i = 0; i < 4; ++i)
        press(pixelOf(points[i].x, points[i].y), 0);
    Route four;
    for (std::size_t i = 0; i < 4; ++i)
        four.push_back(static_cast<DWORD>(points[i].x) | static_cast<DWORD>(points[i].y) << 16);
    EXPECT_EQ(routeOf(corps), four);
    press(pixelOf(points[4].x, points[4].y), 0);
    EXPECT_EQ(routeOf(corps), four) << "a fifth point has nowhere to go";
    EXPECT_EQ(getTacOrderPick().pointsLeft, 0);
    EXPECT_EQ(getViewMode(), 1);
    press(pixelOf(points[3].x, points[3].y), 0);
    EXPECT_EQ(getViewMode(), 0) << "the fourth point again confirms";
    EXPECT_EQ(routeOf(corps), four);
}

// The first left click writes its point at once, so the route differs from before. The first right
// click takes it back with the pick still open, and the second ends the pick with the route as it
// was before the pick began.
TEST_F(TacticalOrderSaveTest, ARightClickRightAfterTheStartKeepsTheOldRoute) {
    if (skipped_) QORV_MISSING("the build's data tree has no battle test save");
    WORD ship = 0;
    ASSERT_TRUE(findLeader(&ship));
    const WORD corps = getTDnoCorps(0, ship);
    const Route before = routeOf(corps);
    const std::vector<POINT> points = seaPoints(getUDtype(getTDnoUnit(0, ship)), 1);
    ASSERT_EQ(points.size(), 1u);
    setSelectedUnit(0, ship);
    startTacTargetPick();
    press(pixelOf(points[0].x, points[0].y), 0);
    EXPECT_NE(routeOf(corps), before);
    press(pixelOf(points[0].x, points[0].y), 1); // takes the point back
    EXPECT_EQ(getViewMode(), 1);
    press(pixelOf(points[0].x, points[0].y), 1); // and ends the pick
    EXPECT_EQ(getViewMode(), 0);
    EXPECT_EQ(routeOf(corps), before);
}

// Ctrl on a ship: ships never join the selection.
TEST_F(TacticalOrderSaveTest, CtrlOnAShipSelectsNothing) {
    if (skipped_) QORV_MISSING("the build's data tree has no battle test save");
    WORD ship = 0;
    ASSERT_TRUE(findLeader(&ship));
    // The ship's map position becomes a client point, and the view's selection cell under it, at a
    // pixel offset divided by 4, is marked with 0x40000000 plus troop + 1 so that the click lands
    // on the ship.
    WORD at[2] = {0, 0};
    getTDposition(0, ship, at);
    const POINT p = pixelOf(at[0], at[1]);
    WORD view[2] = {0, 0};
    getViewPosition(getViewScale(), view);
    setViewSelCell(static_cast<WORD>((p.x - view[0]) / 4), static_cast<WORD>((p.y - view[1]) / 4),
                   0x40000000u | static_cast<DWORD>(ship + 1));
    // Ctrl is held both in the key state table and as injected key-down and key-up events around
    // the click; runFor(2) lets the key-up arrive before the key state is cleared.
    platform::setKeyDown(VK_CONTROL, true);
    auto& headless = platform::headless::backend();
    headless.injectAt(headless.now(), {platform::InputEvent::Kind::KeyDown, 0, 0, 0, VK_CONTROL, {}});
    press(p, 0);
    headless.injectAt(headless.now(), {platform::InputEvent::Kind::KeyUp, 0, 0, 0, VK_CONTROL, {}});
    platform::runFor(2);
    platform::setKeyDown(VK_CONTROL, false);
    // The click leaves the selection empty and starts no order pick, so view mode stays 0.
    EXPECT_EQ(getTacSelectionCount(), 0);
    EXPECT_EQ(getViewMode(), 0);
}

} // namespace
