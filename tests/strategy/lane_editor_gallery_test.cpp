// The developer's lane editor in the main window over the regular scenario: a lane of Freetown's
// drawn west over the map's seam by clicks on the map, kept as a picture while it is edited, and
// the route table written back to its file and read again.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "data/base_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "game/scenario_loading.h"
#include "game/strategic_mode.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/png_export.h"
#include "platform/win/message_queue.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "shell/work_buffers.h"
#include "strategy/lane_editor.h"
#include "strategy/main_mode.h"
#include "strategy/map_marks.h"
#include "strategy/map_orders.h"
#include "strategy/strategic_map_view.h"
#include "support/back_buffer_probe.h"
#include "support/map_gallery_fixture.h"
#include "support/test_env.h"

namespace {

WORD gSlot = kNoLaneSlot;

class LaneEditorGallery : public qorv::test::MapGalleryFixture {
  protected:
    void SetUp() override {
        openMap("lane_editor_gallery");
        static const LaneEditorCalls calls{
            .chooseSlot = [](HWND, int, int, WORD) { return gSlot; },
            .notice = [](HWND, const char*) { ADD_FAILURE() << "a leg was refused"; },
        };
        setLaneEditorCallsForTest(&calls);
    }
    void TearDown() override {
        setStrLaneEditor(0);
        MapGalleryFixture::TearDown();
    }
};

WORD baseCoded(const char* code) {
    for (WORD b = 0; b < getSDnumBase(); ++b) {
        const BYTE* field = pgetBDnamebase(b);
        if (field != nullptr && std::memcmp(field, code, 3) == 0) return b;
    }
    return kMaxBases;
}

std::vector<BYTE> routeTable() {
    const BYTE* table = getWorkBuffer(1);
    return {table, table + kMovTableSize};
}

TEST_F(LaneEditorGallery, ALaneDrawnWestOverTheSeamIsWrittenBackWhole) {
    waitForOrders();
    const WORD base = baseCoded("FTW");
    ASSERT_LT(base, getSDnumBase());
    gSlot = kNoLaneSlot;
    for (WORD s = 0; s < kMovSlots && gSlot == kNoLaneSlot; ++s)
        if (laneSlotRow(base, s, nullptr) == 1) gSlot = s;
    ASSERT_NE(gSlot, kNoLaneSlot) << "Freetown has no lane";
    WORD at[2] = {0, 0};
    getBDposition(base, at);
    // West from the port, over the seam, and on into the open ocean.
    const int row = at[1] + 1;
    const std::vector<DWORD> points{point(at[0] - 10, row), point(6, row), point(794, row),
                                    point(786, row + 2)};
    DWORD prev = point(at[0], at[1]);
    for (DWORD p : points) {
        ASSERT_EQ(checkRouteLine(prev, withWestFlag(prev, p)), 1) << "no open sea for the lane";
        prev = p;
    }

    // The view spans the seam, its first cell 30 west of it.
    const int vx = 770, vy = row - 21;
    const WORD view[2] = {static_cast<WORD>(vx * 8), static_cast<WORD>(vy * 8)};
    setUDviewPos(view);
    setUDdayStep(0);
    setStrLaneEditor(1);
    redraw();
    openLaneEditor(main_, 0, 0, base);
    ASSERT_EQ(isLaneEdited(), 1);
    for (DWORD p : points)
        click(pixelOf(p, vx, vy));
    EXPECT_EQ(getLanePointIndex(), 5);
    redraw();

    // The leg over the seam is drawn on the side the view shows, in white.
    const int y = (row - vy) * 8 + 28 + 4;
    EXPECT_EQ(qorv::test::backBufferPixel((800 + 0 - vx) * 8 + 4, y), RGB(255, 255, 255)) << "the seam";
    EXPECT_EQ(qorv::test::backBufferPixel((800 + 3 - vx) * 8 + 4, y), RGB(255, 255, 255)) << "east of it";
    EXPECT_EQ(qorv::test::backBufferPixel((797 - vx) * 8 + 4, y), RGB(255, 255, 255)) << "west of it";
    EXPECT_NE(qorv::test::backBufferPixel((800 + 3 - vx) * 8 + 4, y - 8), RGB(255, 255, 255)) << "the sea";
    const auto out = qorv::test::testOutputDir() / "strategic_map";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(
        platform::savePng(*platform::bitmapSurface(getBackBitmap()), out / "lane_across_the_seam.png"));

    // The last point clicked again keeps the lane; the table goes to its file and reads back equal.
    click(pixelOf(points.back(), vx, vy));
    EXPECT_EQ(isLaneEdited(), 0);
    std::vector<DWORD> lane(kMovPoints);
    for (WORD k = 0; k < kMovPoints; ++k)
        getMovValue(base, gSlot, k, &lane[k]);
    EXPECT_EQ(lane[0], point(at[0], at[1]));
    EXPECT_EQ(lane[3], point(794, row) | kWaypointWest);
    EXPECT_EQ(lane[5], kLaneEndMark);
    const std::vector<BYTE> edited = routeTable();
    const auto folder = qorv::test::makeScratchDir("lane_editor_table");
    std::filesystem::current_path(folder);
    ASSERT_EQ(saveMovTable(), 1);
    clearMovRouteTable();
    ASSERT_EQ(loadMovTable(), 1);
    EXPECT_TRUE(routeTable() == edited);
    for (WORD k = 0; k < kMovPoints; ++k) {
        DWORD p = 0;
        getMovValue(base, gSlot, k, &p);
        EXPECT_EQ(p, lane[k]) << k;
    }
}

} // namespace
