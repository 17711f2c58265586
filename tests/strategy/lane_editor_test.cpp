// The developer's lane editor through the map's clicks: a lane of a base chosen from its slots, its
// points added up to nine, the edit ended on the last point clicked again or on a base, the lane put
// back on cancel, a refused leg, and the west flag of a leg over the seam.
#include "strategy/lane_editor.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi/gdi_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/startup.h"
#include "shell/window_registry.h"
#include "shell/work_buffers.h"
#include "strategy/map_orders.h"
#include "strategy/strategic_map_view.h"
#include "strategy/target_picking.h"
#include "strategy/view_sel_map.h"
#include "support/map_order_fixture.h"

namespace {

using qorv::test::MapOrderTest;
namespace unit = qorv::test::order_unit;
namespace base = qorv::test::order_base;

// The lane edited: base 0's slot 1, to base 2.
constexpr WORD kBase = base::kHome;
// Before every test, SetUp gives base kHome's slot 1 a lane to kFarEnd and fills all of its points
// with old(k).
constexpr WORD kSlot = 1;
constexpr WORD kFarEnd = base::kBritish;

// Editor tests driven through map clicks. chooseSlot answers with slotAnswer and notice records
// each text in UTF-8 in shown; both are static because the calls table holds lambdas that capture
// nothing.
class LaneEditorTest : public MapOrderTest {
  public:
    static WORD slotAnswer;
    static std::vector<std::string> shown;

  protected:
    void SetUp() override {
        MapOrderTest::SetUp();
        slotAnswer = kSlot;
        shown.clear();
        // The table is static so that it outlives SetUp while the editor keeps a pointer to it.
        static const LaneEditorCalls calls{
            .chooseSlot = [](HWND, int, int, WORD) { return slotAnswer; },
            .notice = [](HWND, const char* text) { shown.push_back(cp932ToUtf8(text)); },
        };
        setLaneEditorCallsForTest(&calls);
        setLane(kBase, kSlot, kFarEnd);
        for (WORD k = 0; k < kMovPoints; ++k)
            setMovValue(kBase, kSlot, k, old(k));
        // TearDown switches the editor off again with setStrLaneEditor(0).
        setUDdayStep(0);
        setStrLaneEditor(1);
    }
    void TearDown() override {
        setStrLaneEditor(0);
        MapOrderTest::TearDown();
    }

    static void setLane(WORD from, WORD slot, WORD to) {
        // Work buffer 1 holds one byte per base and slot, at from * kMovSlots + slot, storing the
        // destination base plus one. For example, base 0's slot 1 going to base 2 stores 3 at byte
        // 1. Slot 0 is never set here and so has no lane.
        getWorkBuffer(1)[from * kMovSlots + slot] = static_cast<BYTE>(to + 1);
    }
    // The lane's points before the edit.
    static DWORD old(WORD k) { return point(40 + k, 20 + k); }
    static DWORD lane(WORD k) {
        DWORD p = 0;
        getMovValue(kBase, kSlot, k, &p);
        return p;
    }
    // Converts a cell to a client point: 8 pixels per cell, 28 pixels below the top, plus 3 to
    // land inside the cell. For example, cell (10, 14) gives (83, 143).
    static LPARAM pixel(int x, int y) { return MAKELPARAM(8 * x + 3, 8 * y + 28 + 3); }
    // The player's clicks on the map: a base (in the plain view) opens its slots, any other click
    // while a lane is edited adds a point.
    static void leftClick(int x, int y) { onStrMapClick(nullptr, pixel(x, y)); }
    // Registers the base's selection code at its cell and then clicks there. The editor opens the
    // slot that slotAnswer names and starts at point 1.
    void openAtBase() {
        const DWORD at = basePoint(kBase);
        // A point packs x in its low 16 bits and y in its high 16 bits.
        code(at & 0xFFFF, at >> 16, kSelBase | kBase);
        leftClick(at & 0xFFFF, at >> 16);
        ASSERT_EQ(isLaneEdited(), 1);
    }
};

WORD LaneEditorTest::slotAnswer = kSlot;
std::vector<std::string> LaneEditorTest::shown;

TEST_F(LaneEditorTest, ABaseClickedOpensTheChosenSlotFromTheBase) {
    openAtBase();
    WORD selectedBase = 0, selectedSlot = 0;
    getSelectedUnit(&selectedBase, &selectedSlot);
    EXPECT_EQ(selectedBase, kBase);
    EXPECT_EQ(selectedSlot, kSlot);
    EXPECT_EQ(getViewMode(), kViewFleetPick);
    // Point 0 is the base itself, so the next click fills index 1.
    EXPECT_EQ(getLanePointIndex(), 1);
    EXPECT_EQ(lane(0), basePoint(kBase));
    EXPECT_EQ(lane(1), old(1)) << "the points after it stay until they are clicked";
    cancelLaneEdit();

    // A slot without a lane, or the list closed, opens nothing.
    const DWORD at = basePoint(kBase);
    // 0 stands for a slot without a lane and kNoLaneSlot for a list closed without a choice;
    // neither may touch the lane.
    for (WORD answer : {WORD{0}, kNoLaneSlot}) {
        SCOPED_TRACE(answer);
        slotAnswer = answer;
        leftClick(at & 0xFFFF, at >> 16);
        EXPECT_EQ(isLaneEdited(), 0);
        EXPECT_EQ(getViewMode(), kViewPlainMap);
        EXPECT_EQ(lane(0), old(0));
    }
}

TEST_F(LaneEditorTest, NoPointAfterTheNinthAndTheLastPointClickedAgainEndsTheEdit) {
    struct Case {
        const char* what;
        int points;
    };
    // Eight added points fill the lane to kLaneFull together with the base point; the other cases
    // end with room to spare.
    const Case cases[] = {{"a full lane", 8}, {"a lane of three points", 2}, {"no point added", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openAtBase();
        for (int k = 1; k <= c.points; ++k) {
            // The points go to (12, 14), (14, 14) and onward. While room remains, each point is
            // followed by kLaneEndMark.
            leftClick(10 + 2 * k, 14);
            ASSERT_EQ(getLanePointIndex(), k + 1);
            EXPECT_EQ(lane(static_cast<WORD>(k)), point(10 + 2 * k, 14));
            // A full lane has no slot left for the end mark.
            if (k + 1 < kLaneFull) {
                EXPECT_EQ(lane(static_cast<WORD>(k + 1)), kLaneEndMark);
            }
        }
        if (c.points == 8) {
            // With the lane full, a further click is ignored: the index, the edit and point 8 stay
            // as they were.
            leftClick(40, 30);
            EXPECT_EQ(getLanePointIndex(), kLaneFull) << "a tenth point is not taken";
            EXPECT_EQ(isLaneEdited(), 1);
            EXPECT_EQ(lane(8), point(26, 14));
        }
        const DWORD last = lane(static_cast<WORD>(c.points));
        // The masks clear any flag bits above each 15-bit coordinate, so the click lands on the
        // cell of the last point.
        leftClick(last & 0x7FFF, last >> 16 & 0x7FFF);
        EXPECT_EQ(isLaneEdited(), 0);
        EXPECT_EQ(getViewMode(), kViewPlainMap);
        EXPECT_EQ(lane(static_cast<WORD>(c.points)), last) << "the lane stays as it was drawn";
        EXPECT_TRUE(shown.empty());
    }
}

TEST_F(LaneEditorTest, CancellingPutsAllNinePointsBack) {
    openAtBase();
    for (int x : {14, 18, 22})
        leftClick(x, 16);
    ASSERT_EQ(getLanePointIndex(), 4);
    // Cancelling restores all kMovPoints points to their values before the edit, not just the four
    // that were changed.
    cancelLaneEdit();
    for (WORD k = 0; k < kMovPoints; ++k)
        EXPECT_EQ(lane(k), old(k)) << k;
    EXPECT_EQ(isLaneEdited(), 0);
    EXPECT_EQ(getViewMode(), kViewPlainMap);

    // With nothing edited the right button writes nothing, whatever the selected unit names.
    setSelectedUnit(kBase, kSlot);
    setMovValue(kBase, kSlot, 0, point(1, 1));
    cancelLaneEdit();
    EXPECT_EQ(lane(0), point(1, 1));
}

TEST_F(LaneEditorTest, APointAtABaseEndsTheEditAndLeavesEveryFleetsTargetsAsTheyWere) {
    // Country 0's fleets 0 and 1: fleet 1 is the unit the edited base and slot name. An earlier
    // route pick of fleet 0 left its saved targets behind.
    const WORD first = fleetAt(0, 20, 30, unit::kBattleship);
    const WORD second = fleetAt(0, 24, 30, unit::kBattleship);
    // The second fleet is number 1, the same number as kSlot, so the edited pair (base 0, slot 1)
    // also reads as country 0's fleet 1.
    ASSERT_EQ(first, 0);
    ASSERT_EQ(second, kSlot);
    const std::array<DWORD, 5> firstRoute{point(20, 30), point(22, 32), kRouteEndMarker, 0, 0};
    const std::array<DWORD, 5> secondRoute{point(24, 30), point(30, 36), point(34, 36), kRouteEndMarker, 0};
    for (WORD s = 0; s < 5; ++s) {
        setFDstrTarget(0, first, s, &firstRoute[s]);
        setFDstrTarget(0, second, s, &secondRoute[s]);
    }
    setFDlongMove(0, first, 40);
    setFDlongMove(0, second, 60);
    setSelectedUnit(0, first);
    setViewMode(kViewFleetPick);
    // The route pick of fleet 0 saves its targets, and issuing the order leaves its long move at
    // 40.
    saveRouteForPick(0, first);
    issueTargetOrder();
    ASSERT_EQ(getFDlongMove(0, first), 40);

    struct Case {
        const char* what;
        DWORD code;
    };
    const Case cases[] = {
        {"the base's own mark", kSelBase | kFarEnd},
        {"several things drawn on the base", kViewSelSeveral},
    };
    const DWORD farEnd = basePoint(kFarEnd);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openAtBase();
        leftClick(20, 14);
        // The far end's cell is coded either as the base itself or as several things. Either one
        // ends the edit, stores the point with kLaneAtBase and puts the end mark after it.
        code(farEnd & 0xFFFF, farEnd >> 16, c.code);
        leftClick(farEnd & 0xFFFF, farEnd >> 16);
        EXPECT_EQ(isLaneEdited(), 0);
        EXPECT_EQ(getViewMode(), kViewPlainMap);
        EXPECT_EQ(lane(2), farEnd | kLaneAtBase);
        EXPECT_EQ(lane(3), kLaneEndMark);
        // Ending the edit at a base must not write into either fleet's saved targets or long
        // moves.
        for (WORD s = 0; s < 5; ++s) {
            DWORD a = 0, b = 0;
            getFDstrTarget(0, first, s, &a);
            getFDstrTarget(0, second, s, &b);
            EXPECT_EQ(a, firstRoute[s]) << s;
            EXPECT_EQ(b, secondRoute[s]) << s;
        }
        EXPECT_EQ(getFDlongMove(0, first), 40);
        EXPECT_EQ(getFDlongMove(0, second), 60);
    }

    // Several things on open sea are no base: the lane goes on.
    openAtBase();
    // kViewSelSeveral on a cell with no base adds a plain point.
    code(20, 14, kViewSelSeveral);
    leftClick(20, 14);
    EXPECT_EQ(isLaneEdited(), 1);
    EXPECT_EQ(lane(1), point(20, 14));
    cancelLaneEdit();
}

TEST_F(LaneEditorTest, ALegOverLandIsRefusedAndTheEditGoesOn) {
    openAtBase();
    leftClick(14, 14);
    // Clearing the move bit at (16, 14) puts land on the leg from (14, 14) to (20, 14).
    resetMoveMapBit(point(16, 14));
    leftClick(20, 14);
    // The refused leg shows one notice, keeps the index at 2 and keeps the end mark at point 2.
    EXPECT_EQ(shown, std::vector<std::string>{"移動不可能な場所が航路にあります"});
    EXPECT_EQ(getLanePointIndex(), 2);
    EXPECT_EQ(lane(2), kLaneEndMark);
    EXPECT_EQ(isLaneEdited(), 1);
    // A leg that avoids the cleared cell is still taken.
    leftClick(14, 18);
    EXPECT_EQ(getLanePointIndex(), 3);
    cancelLaneEdit();
}

TEST_F(LaneEditorTest, ALegWestOverTheSeamCarriesTheWestFlag) {
    openAtBase();
    // addLanePoint takes client pixels: 8 * 796 + 3 and 8 * 12 + 31 (28 plus 3) give cell (796,
    // 12). The leg from the base crosses the seam westward and so is stored with kWaypointWest.
    addLanePoint(8 * 796 + 3, 8 * 12 + 31);
    EXPECT_EQ(lane(1), point(796, 12) | kWaypointWest);
    addLanePoint(8 * 5 + 3, 8 * 12 + 31);
    EXPECT_EQ(lane(2), point(5, 12)) << "back east over the seam";
    cancelLaneEdit();
}

TEST_F(LaneEditorTest, TheSlotListShowsDrawnLanesInBlueAndOffersNoEmptySlot) {
    // Slot 3 is given a destination, but its first point is set to 0xFFFF'FFFF. Its row shows as
    // kLaneRowNew, while slot 1, with drawn points, shows as kLaneRowDrawn.
    setLane(kBase, 3, base::kHawaii);
    setMovValue(kBase, 3, 0, 0xFFFF'FFFF);
    struct Case {
        WORD slot;
        int row;
        COLORREF colour;
    };
    // Slot 0 has no lane and kMovSlots is past the last slot; both give row 0, and their colour is
    // not checked.
    const Case cases[] = {
        {kSlot, 1, kLaneRowDrawn},
        {3, 1, kLaneRowNew},
        {0, 0, 0},
        {kMovSlots, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        COLORREF colour = 0;
        EXPECT_EQ(laneSlotRow(kBase, c.slot, &colour), c.row);
        if (c.row == 1) {
            EXPECT_EQ(colour, c.colour);
        }
    }
    // The drawn-lane colour is the palette's (0, 128, 255).
    EXPECT_EQ(kLaneRowDrawn, PALETTERGB(0, 128, 255));
}

// The game's own slot list: a click on a slot without a lane is passed over and the list stays
// open for one with a lane.
TEST_F(LaneEditorTest, TheSlotListPassesOverTheSlotsWithoutALane) {
    // With no calls table, the editor opens its own slot list. That list needs the window
    // registry, the global classes and a main window registered as handle 0.
    setLaneEditorCallsForTest(nullptr);
    ASSERT_EQ(allocWindowRegistry(), 1);
    ASSERT_EQ(registerGlobalClasses(nullptr), 1);
    WNDCLASSA plain{};
    plain.lpfnWndProc = DefWindowProcA;
    plain.lpszClassName = "LaneSlotListMain";
    ASSERT_NE(RegisterClassA(&plain), 0);
    HWND main = CreateWindowExA(0, "LaneSlotListMain", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    setWindowHandle(0, main);
    auto& headless = platform::headless::backend();
    // Schedules, ms from now, a press and a release at x 40 and the middle of the row (8 + 16 *
    // row + 8) in the active window. Row 0 is clicked at y 16 and row 1 at y 32.
    auto clickRow = [&headless](std::uint64_t ms, int row) {
        headless.scheduleAt(headless.now() + ms, [&headless, row] {
            POINT p{40, 8 + 16 * row + 8};
            ClientToScreen(GetActiveWindow(), &p);
            using K = platform::InputEvent::Kind;
            const std::uint64_t t = headless.now();
            headless.injectAt(t, {K::MouseDown, p.x, p.y, 0, 0, {}});
            headless.injectAt(t + 1, {K::MouseUp, p.x, p.y, 0, 0, {}});
        });
    };
    // The click on row 0 (a slot with no lane) comes first and is passed over; the click at 30 ms
    // on row kSlot then picks the slot.
    clickRow(10, 0);
    clickRow(30, kSlot);
    openLaneEditor(main, 100, 100, kBase);
    EXPECT_EQ(isLaneEdited(), 1);
    WORD selectedBase = 0, selectedSlot = 0;
    getSelectedUnit(&selectedBase, &selectedSlot);
    EXPECT_EQ(selectedSlot, kSlot);
    cancelLaneEdit();
    // Handle 0 is cleared before the window is destroyed and the registry is freed.
    setWindowHandle(0, nullptr);
    DestroyWindow(main);
    freeWindowRegistry();
}

} // namespace
