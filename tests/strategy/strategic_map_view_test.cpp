// Opening and closing the strategic map view in the real main window: its size from the ini file,
// held to what the map's buffers cover, and the client area fitted round it.
#include "strategy/strategic_map_view.h"

#include <optional>

#include "data/runtime_state.h"
#include "shell/settings.h"
#include "shell/window_placement.h"
#include "strategy/map_scroll_bars.h"
#include "support/main_window_fixture.h"

namespace {

class StrategicMapViewTest : public qorv::test::MainWindowFixture {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        openMainWindow("strategic_map_view");
        gMainMode = 1; // the opening screen keeps its own size
    }
    void TearDown() override {
        closeStrMapView();
        closeMainWindow();
        WindowTest::TearDown();
    }
    SIZE clientSize() const {
        RECT r{};
        GetClientRect(main_, &r);
        return SIZE{r.right, r.bottom};
    }
};

TEST_F(StrategicMapViewTest, TheViewOpensAtItsKeptSizeHeldToWholeStepsWithinTheMapsBuffers) {
    struct Case {
        std::optional<int> width, height; // the ini keys, absent only in the first case
        int viewWidth, viewHeight;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, 624, 352}, // from the opening screen's 640 x 400
        {1000, 230, 896, 224},
        {300, 2000, 448, 896},
        {639, 367, 624, 352},
        {-40, -40, 448, 224},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width.value_or(-1) << " x " << c.height.value_or(-1));
        resizeClientArea(main_, 640, 400);
        if (c.width) writeIniInt("WINDOW", "MAINSTRCW", *c.width);
        if (c.height) writeIniInt("WINDOW", "MAINSTRCH", *c.height);
        openStrMapView();
        WORD view[2] = {};
        getMapViewPixelSize(view);
        EXPECT_EQ(view[0], c.viewWidth);
        EXPECT_EQ(view[1], c.viewHeight);
        const SIZE client = clientSize();
        EXPECT_EQ(client.cx, c.viewWidth + 16);
        EXPECT_EQ(client.cy, c.viewHeight + 44);
        EXPECT_TRUE(IsWindow(getMapHScrollBar()));
        EXPECT_TRUE(IsWindow(getMapVScrollBar()));

        closeStrMapView();
        EXPECT_FALSE(IsWindow(getMapHScrollBar()));
        EXPECT_EQ(readIniInt("WINDOW", "MAINSTRCW", 0), c.viewWidth) << "kept for the next opening";
        EXPECT_EQ(readIniInt("WINDOW", "MAINSTRCH", 0), c.viewHeight);
    }
}

} // namespace
