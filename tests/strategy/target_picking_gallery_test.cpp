// A fleet's route picked through the main window over the map's east-west seam: the pointer's
// status lines as it moves, three waypoints clicked, and the route drawn on both sides of the seam,
// kept as a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/troop_lifecycle.h"
#include "data/unit_lists.h"
#include "game/scenario_loading.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/png_export.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "strategy/main_window.h"
#include "strategy/map_commands.h"
#include "strategy/map_orders.h"
#include "strategy/strategic_map_view.h"
#include "strategy/strategic_mode.h"
#include "strategy/target_picking.h"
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

} // namespace
