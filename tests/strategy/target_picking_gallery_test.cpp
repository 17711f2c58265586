// A fleet's route picked through the main window over the map's east-west seam: the pointer's
// status lines as it moves, three waypoints clicked, and the route drawn on both sides of the seam,
// kept as a picture. And what the pointer draws straight into the map's picture: the frames round
// the scouting direction under it, and the developer's movement-map dot.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/base_table.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "game/scenario_loading.h"
#include "game/strategic_mode.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/png_export.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "strategy/main_mode.h"
#include "strategy/map_candidates.h"
#include "strategy/map_commands.h"
#include "strategy/map_geometry.h"
#include "strategy/map_orders.h"
#include "strategy/strategic_map_units.h"
#include "strategy/strategic_map_view.h"
#include "strategy/target_picking.h"
#include "strategy/view_sel_map.h"
#include "support/back_buffer_probe.h"
#include "support/map_gallery_fixture.h"
#include "support/test_env.h"

namespace {

DWORD point(int x, int y) {
    return static_cast<DWORD>(x) | static_cast<DWORD>(y) << 16;
}

class TargetPickingGallery : public qorv::test::MapGalleryFixture {
  protected:
    void SetUp() override { openMap("target_picking_gallery"); }
    // Client pixel of a cell in the view whose first cell is (vx, vy).
    static LPARAM pixelOf(int x, int y, int vx, int vy) {
        return MapGalleryFixture::pixelOf(point(x, y), vx, vy);
    }
};

// A row where the ten cells each side of the seam are all open sea.
int seaRowAcrossTheSeam() {
    for (int y = 40; y < kStrMapHeight - 40; y += 2) {
        bool open = true;
        for (int x = -12; x <= 12 && open; x += 2)
            open = checkMoveMapBit(point((x + kStrMapWidth) % kStrMapWidth, y)) == 1 &&
                   checkMoveMapBit(point((x + kStrMapWidth) % kStrMapWidth, y + 4)) == 1;
        if (open) return y;
    }
    return -1;
}

TEST_F(TargetPickingGallery, AFleetsRouteClickedThroughTheMainWindowAcrossTheSeam) {
    waitForOrders();
    const int y = seaRowAcrossTheSeam();
    ASSERT_GE(y, 0) << "no open sea across the seam";
    WORD ships[64] = {};
    const int n = getUDlistUsable(0, 0, ships);
    ASSERT_GT(n, 0);
    const WORD fleet = newFleetData(0);
    bresetFDstatus(0, fleet, 0x08);
    const DWORD start = point(790, y);
    setFDposition(0, fleet, &start);
    const WORD squadron = newCorpsData(0, fleet);
    setCpDkind(0, squadron, 1);
    bresetCpDstatus(0, squadron, 0x02);
    setCpDposition(0, squadron, &start);
    const WORD ship = newTroopData(0, squadron, ships[0]);
    setCpDnoFlagship(0, squadron, ship);
    setFDnoFlagship(0, fleet, static_cast<BYTE>(squadron));

    // The view spans the seam, its first cell 30 west of it.
    const int vx = 770, vy = y - 20;
    const WORD view[2] = {static_cast<WORD>(vx * 8), static_cast<WORD>(vy * 8)};
    setUDviewPos(view);
    setUDdayStep(0);
    setSelectedUnit(0, fleet);
    startTargetPick();
    redraw();

    move(pixelOf(796, y, vx, vy));
    EXPECT_EQ(cp932ToUtf8(getCursorLine(kCursorStatusLine)), "移動指定可能です");
    EXPECT_EQ(getCursorLineColor(), kCursorWhite);
    const DWORD waypoints[3] = {point(796, y), point(6, y), point(10, y + 4)};
    for (DWORD p : waypoints) {
        move(pixelOf(p & 0xFFFF, p >> 16, vx, vy));
        EXPECT_EQ(cp932ToUtf8(getCursorLine(kCursorStatusLine)), "移動指定可能です");
        click(pixelOf(p & 0xFFFF, p >> 16, vx, vy));
    }
    EXPECT_EQ(getPickWaypoints(), 1);
    for (WORD s = 1; s <= 3; ++s) {
        DWORD slot = 0;
        getFDstrTarget(0, fleet, s, &slot);
        EXPECT_EQ(slot & 0x7FFF7FFF, waypoints[s - 1]) << s;
    }
    // A closed block in the view refuses the next leg in red.
    bool refused = false;
    for (int cy = vy + 2; cy < vy + 50 && !refused; ++cy)
        for (int cx = vx; cx < vx + 70 && !refused; ++cx) {
            const int x = cx % kStrMapWidth;
            if (checkMoveMapBit(point(x, cy)) == 1) continue;
            move(pixelOf(x, cy, vx, vy));
            EXPECT_EQ(cp932ToUtf8(getCursorLine(kCursorStatusLine)), "移動不可能な地点が間にあります");
            EXPECT_EQ(getCursorLineColor(), kCursorRed);
            refused = true;
        }
    EXPECT_TRUE(refused) << "no closed block in the view";
    redraw();

    const auto out = qorv::test::testOutputDir() / "strategic_map";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(
        platform::savePng(*platform::bitmapSurface(getBackBitmap()), out / "route_across_the_seam.png"));
    issueTargetOrder();
    EXPECT_EQ(getViewMode(), kViewPlainMap);
}

// The map's picture, read in the back buffer.
bool whiteAt(int x, int y) {
    return (qorv::test::backBufferPixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
}
bool whiteRow(int left, int right, int y) {
    for (int x = left; x <= right; ++x)
        if (!whiteAt(x, y)) return false;
    return true;
}

class MapPointerDrawing : public qorv::test::MapGalleryFixture {
  protected:
    void SetUp() override { openMap("map_pointer_drawing"); }
};

// During an air scouting pick the pointer over a direction mark frames it in the map's picture;
// the next mark takes the frames and the first is drawn anew.
TEST_F(MapPointerDrawing, TheScoutingDirectionUnderThePointerIsFramedInTheMapsPicture) {
    waitForOrders();
    WORD unit = 0xFFFF;
    for (WORD t = 0; t < getMaxTroop(0) && unit == 0xFFFF; ++t)
        if (checkTDexistence(0, t) == 1 && getTDtype(0, t) == 4 && (getUDtype(getTDnoUnit(0, t)) & 0x40) != 0)
            unit = t;
    ASSERT_NE(unit, 0xFFFF) << "no land-based air unit of the player";
    WORD cell[2] = {};
    getBDposition(getTDnoCorps(0, unit), cell);
    centerStrategicView(POINT{cell[0], cell[1]}, 0);
    setUDdayStep(0);
    setSelectedUnit(0, unit);
    startAirScoutPick();
    redraw();
    ASSERT_EQ(getViewMode(), kViewScoutPick);

    const POINT first = getScoutDirMarkPos(2);
    const POINT second = getScoutDirMarkPos(6);
    // The two frames' top edges are light up to the corner their dark right edges take.
    const auto framed = [](POINT at) {
        return whiteRow(at.x - 1, at.x + 15, at.y - 1) && whiteRow(at.x, at.x + 14, at.y);
    };
    ASSERT_FALSE(framed(first)) << "no frame before the pointer comes";
    ASSERT_FALSE(framed(second));
    move(MAKELPARAM(first.x + 8, first.y + 8));
    EXPECT_EQ(getStrMapHighlight(), 2);
    EXPECT_TRUE(framed(first));
    move(MAKELPARAM(second.x + 8, second.y + 8));
    EXPECT_EQ(getStrMapHighlight(), 6);
    EXPECT_TRUE(framed(second));
    EXPECT_FALSE(whiteRow(first.x, first.x + 14, first.y)) << "the first mark drawn anew";
    onStrMapRightClick();
}

// The developer's movement-map editing: a plain click flips the cell and marks it in the picture,
// black for closed, white for open.
TEST_F(MapPointerDrawing, EditingTheMovementMapMarksTheClickedCellInThePicture) {
    waitForOrders();
    setStrMoveMapEditing(1);
    const int x = 203, y = 28 + 101;
    const DWORD cell = mapPointAtPixel(x, y);
    const bool wasOpen = checkMoveMapBit(cell) == 1;
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        const bool nowOpen = click == 0 ? !wasOpen : wasOpen;
        this->click(MAKELPARAM(x, y));
        EXPECT_EQ(checkMoveMapBit(cell) == 1, nowOpen);
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                EXPECT_EQ(qorv::test::backBufferPixel(x + dx, y + dy) & 0xFFFFFF, nowOpen ? 0xFFFFFFu : 0u)
                    << dx << ", " << dy;
    }
    setStrMoveMapEditing(0);
}

} // namespace
