// Opening and closing the strategic map view in the real main window: its size from the ini file,
// held to what the map's buffers cover, and the client area fitted round it; and the map's music by
// the campaign's progress and the war between countries 0 and 1.
#include "strategy/strategic_map_view.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/weather_grid.h"
#include "game/scenario_loading.h"
#include "platform/frame_backend.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/rect.h"
#include "platform/gdi/shapes.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/input.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "shell/window_placement.h"
#include "strategy/map_commands.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"
#include "strategy/map_scroll_bars.h"
#include "strategy/status_windows.h"
#include "strategy/view_sel_map.h"
#include "support/back_buffer_probe.h"
#include "support/campaign_fixture.h"
#include "support/data_fixture.h"
#include "support/info_window_recorder.h"
#include "support/main_window_fixture.h"

namespace {

class StrategicMapViewTest : public qorv::test::MainWindowFixture {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        openMainWindow("strategic_map_view");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(loadScenarioNo(1)); // for its map picture
        gMainMode = 1;                  // the opening screen keeps its own size
    }
    void TearDown() override {
        gMapHold = 0;
        info_.close();
        closeStrMapView();
        closeMainWindow();
        WindowTest::TearDown();
    }
    // The view's size, and the client area round it: the scroll bar beside, the strips above and
    // below.
    void expectView(int width, int height) const {
        WORD view[2] = {};
        getMapViewPixelSize(view);
        EXPECT_EQ(view[0], width);
        EXPECT_EQ(view[1], height);
        RECT r{};
        GetClientRect(main_, &r);
        EXPECT_EQ(r.right, width + 16);
        EXPECT_EQ(r.bottom, height + 44);
    }
    static std::pair<int, int> viewAt() {
        WORD at[2] = {};
        getUDviewPos(at);
        return {at[0], at[1]};
    }
    static COLORREF backAt(int x, int y) { return qorv::test::backBufferPixel(x, y); }
    qorv::test::InfoWindowRecorder info_;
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
        if (c.width) {
            EXPECT_TRUE(writeIniInt("WINDOW", "MAINSTRCW", *c.width));
        }
        if (c.height) {
            EXPECT_TRUE(writeIniInt("WINDOW", "MAINSTRCH", *c.height));
        }
        openStrMapView();
        expectView(c.viewWidth, c.viewHeight);
        EXPECT_TRUE(IsWindow(getMapHScrollBar()));
        EXPECT_TRUE(IsWindow(getMapVScrollBar()));

        closeStrMapView();
        EXPECT_FALSE(IsWindow(getMapHScrollBar()));
        EXPECT_EQ(readIniInt("WINDOW", "MAINSTRCW", 0), c.viewWidth) << "kept for the next opening";
        EXPECT_EQ(readIniInt("WINDOW", "MAINSTRCH", 0), c.viewHeight);
    }
}

TEST_F(StrategicMapViewTest, ScrollingMovesTheViewInWholeStepsRoundTheMapAndHoldsItOnTheMap) {
    struct Case {
        const char* what;
        UINT message; // 0: scrollStrMapBy (delta, 0)
        WORD code;
        int thumbOrDelta;
        WORD fromX, fromY;
        WORD toX, toY;
    };
    const Case cases[] = {
        {"a page right past the east edge", WM_HSCROLL, SB_PAGERIGHT, 0, 6200, 0, 120, 0},
        {"a line west from the west edge", WM_HSCROLL, SB_LINELEFT, 0, 0, 0, 6320, 0},
        {"a line up at the top", WM_VSCROLL, SB_LINEUP, 0, 0, 0, 0, 0},
        {"a page down at the bottom", WM_VSCROLL, SB_PAGEDOWN, 0, 0, 2848, 0, 2848},
        {"a line down", WM_VSCROLL, SB_LINEDOWN, 0, 0, 160, 0, 240},
        {"the thumb counts cells", WM_HSCROLL, SB_THUMBTRACK, 100, 160, 0, 800, 0},
        {"the thumb down", WM_VSCROLL, SB_THUMBPOSITION, 50, 0, 0, 0, 400},
        {"a step of -20 moves -16", 0, 0, -20, 160, 0, 144, 0},
        {"a step of 15 does not move", 0, 0, 15, 160, 0, 160, 0},
    };
    resizeClientArea(main_, 640, 400);
    openStrMapView(); // 624 x 352
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WORD from[2] = {c.fromX, c.fromY};
        setUDviewPos(from);
        if (c.message == 0)
            scrollStrMapBy(c.thumbOrDelta, 0);
        else
            SendMessageA(main_, c.message, MAKEWPARAM(c.code, c.thumbOrDelta), 0);
        WORD at[2] = {};
        getUDviewPos(at);
        EXPECT_EQ(at[0], c.toX);
        EXPECT_EQ(at[1], c.toY);
    }
    EXPECT_TRUE(headless().messageBoxLog().empty());
}

TEST_F(StrategicMapViewTest, ResizingSnapsTheWindowToWholeStepsOfTheViewWithinItsBounds) {
    struct Case {
        int askW, askH;   // the view the new outer size would give
        int viewW, viewH; // the view it snaps to
        WORD viewY;       // where the view ends up from y 3,000
    };
    const Case cases[] = {
        {1000, 230, 896, 224, 2976},
        {500, 300, 496, 288, 2912},
        {100, 100, 448, 224, 2976},
        {900, 2000, 896, 896, 2304},
    };
    resizeClientArea(main_, 640, 400);
    openStrMapView();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.askW << " x " << c.askH);
        const WORD from[2] = {0, 3000};
        setUDviewPos(from);
        RECT outer{}, client{};
        GetWindowRect(main_, &outer);
        GetClientRect(main_, &client);
        const int frameW = (outer.right - outer.left) - client.right;
        const int frameH = (outer.bottom - outer.top) - client.bottom;
        MoveWindow(main_, outer.left, outer.top, c.askW + 16 + frameW, c.askH + 44 + frameH, TRUE);
        expectView(c.viewW, c.viewH);
        WORD at[2] = {};
        getUDviewPos(at);
        EXPECT_EQ(at[1], c.viewY);
    }
    EXPECT_TRUE(headless().messageBoxLog().empty());
}

// Alt and the left button drag the view: each move scrolls by its own movement in whole 16-pixel
// steps and the remembered position always moves on, so moves under 16 pixels never scroll.
TEST_F(StrategicMapViewTest, DraggingWithAltScrollsByEachMovesWholeStepsUntilAltOrTheButtonIsLetGo) {
    using Kind = platform::InputEvent::Kind;
    resizeClientArea(main_, 640, 400);
    openStrMapView();
    const WORD from[2] = {1600, 800};
    setUDviewPos(from);
    POINT p{300, 200};
    ClientToScreen(main_, &p);
    inject({Kind::KeyDown, 0, 0, 0, VK_MENU, {}});
    inject({Kind::MouseDown, p.x, p.y, 0, 0, {}});
    ASSERT_EQ(GetCapture(), main_);
    struct Step {
        const char* what;
        int dx, dy;
        std::pair<int, int> view;
    };
    const Step steps[] = {
        {"10 pixels: no step", 10, 0, {1600, 800}},
        {"10 more: still none, from the last position", 10, 0, {1600, 800}},
        {"32 right", 32, 0, {1632, 800}},
        {"20 left, 40 down: a step each way", -20, 40, {1616, 832}},
        {"15 up and 15 left: nothing", -15, -15, {1616, 832}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        p.x += s.dx;
        p.y += s.dy;
        inject({Kind::MouseMove, p.x, p.y, 0, 0, {}});
        EXPECT_EQ(viewAt(), s.view);
        EXPECT_EQ(GetCursor(), getMainCursor(kMainCursorDrag));
    }
    // Alt let go: the next move ends the drag without scrolling.
    inject({Kind::KeyUp, 0, 0, 0, VK_MENU, {}});
    p.x += 64;
    inject({Kind::MouseMove, p.x, p.y, 0, 0, {}});
    EXPECT_EQ(viewAt(), (std::pair<int, int>{1616, 832}));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetCursor(), getMainCursor(kMainCursorArrow));
    inject({Kind::MouseUp, p.x, p.y, 0, 0, {}});

    // The button let go ends it too: Alt alone moves nothing.
    inject({Kind::KeyDown, 0, 0, 0, VK_MENU, {}});
    inject({Kind::MouseDown, p.x, p.y, 0, 0, {}});
    inject({Kind::MouseUp, p.x, p.y, 0, 0, {}});
    EXPECT_EQ(GetCapture(), nullptr);
    p.x += 64;
    inject({Kind::MouseMove, p.x, p.y, 0, 0, {}});
    EXPECT_EQ(viewAt(), (std::pair<int, int>{1616, 832}));

    // Input that arrives faster than it is taken: each move counts from where its own message
    // says the pointer was, not from where the pointer is by the time it is taken.
    const std::uint64_t now = headless().now();
    headless().injectAt(now, {Kind::MouseDown, p.x, p.y, 0, 0, {}});
    for (int i = 1; i <= 3; ++i)
        headless().injectAt(now, {Kind::MouseMove, p.x - 32 * i, p.y, 0, 0, {}});
    headless().injectAt(now, {Kind::MouseUp, p.x - 96, p.y, 0, 0, {}});
    platform::pumpReadyMessages();
    EXPECT_EQ(viewAt(), (std::pair<int, int>{1616 - 96, 832}));
    inject({Kind::KeyUp, 0, 0, 0, VK_MENU, {}});
    EXPECT_TRUE(headless().messageBoxLog().empty());
}

// Message 1073 rebuilds the map picture and hides the information window's cursor cell, unless the
// view is held.
TEST_F(StrategicMapViewTest, ARedrawRequestRebuildsTheMapUnlessTheViewIsHeld) {
    resizeClientArea(main_, 640, 400);
    openStrMapView();
    const WORD from[2] = {1600, 800};
    setUDviewPos(from);
    resetStrMapView(); // the map's picture to compare with
    info_.open();
    const POINT probe{40, 60};
    const COLORREF map = backAt(probe.x, probe.y);
    COLORREF mark = map;
    for (int index = 10; index < 256 && mark == map; index += 37) {
        getMemDC(0);
        fillBox(probe.x, probe.y, 1, 1, PALETTEINDEX(index));
        releaseMemDC(0);
        mark = backAt(probe.x, probe.y);
    }
    ASSERT_NE(mark, map);
    struct Case {
        BYTE hold;
        COLORREF after;
        std::vector<qorv::test::InfoWindowRecorder::Notice> notices;
    };
    const Case cases[] = {
        {1, mark, {}},
        {0, map, {{kMsgInfoPositionPane, 0, MAKELPARAM(0xFFFF, 0xFFFF)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hold " << int(c.hold));
        gMapHold = c.hold;
        qorv::test::InfoWindowRecorder::forget();
        SendMessageA(main_, kMsgMapRedraw, 0, 0);
        EXPECT_EQ(backAt(probe.x, probe.y), c.after);
        EXPECT_EQ(qorv::test::InfoWindowRecorder::notices(), c.notices);
    }
}

// Setting the view up again tells the information window of its state, forces its cursor cell,
// empties the cursor lines (telling it once) and forgets the highlighted mark.
TEST_F(StrategicMapViewTest, ResettingTheViewEmptiesTheCursorLinesAndForgetsTheHighlight) {
    using Notice = qorv::test::InfoWindowRecorder::Notice;
    resizeClientArea(main_, 640, 400);
    openStrMapView();
    info_.open();
    setCursorLine(0, "Fleet 1");
    setCursorLine(kCursorStatusLine, "status");
    notifyCursorLines();
    setStrMapHighlight(3);
    qorv::test::InfoWindowRecorder::forget();
    resetStrMapView();
    const std::vector<Notice> expected = {
        {kMsgInfoStatusPane, 0, 0},  {kMsgInfoDatePane, 0, 0},
        {kMsgInfoModePane, 0, 0},    {kMsgInfoPositionPane, 1, MAKELPARAM(0, 0)},
        {kMsgInfoCursorLines, 0, 0},
    };
    EXPECT_EQ(qorv::test::InfoWindowRecorder::notices(), expected);
    for (int line = 0; line < kCursorLineCount; ++line)
        EXPECT_STREQ(getCursorLine(line), "") << line;
    EXPECT_EQ(getStrMapHighlight(), kNoMapHighlight);
    qorv::test::InfoWindowRecorder::forget();
    resetStrMapView();
    EXPECT_EQ(qorv::test::InfoWindowRecorder::count(kMsgInfoCursorLines), 0) << "nothing new to tell";
}

// The map view brought up to date from its kept picture, drawing again only the cells whose marks
// changed: after each change of the table the back buffer, the clickable marks and what reached
// the screen are those of a whole drawing, and only a few cells were drawn and shown again.
class StrategicMapRepaintTest : public StrategicMapViewTest {
  protected:
    void SetUp() override {
        StrategicMapViewTest::SetUp();
        if (HasFatalFailure()) return;
        EXPECT_TRUE(writeIniInt("WINDOW", "MAINSTRCW", 896));
        EXPECT_TRUE(writeIniInt("WINDOW", "MAINSTRCH", 640));
        openStrMapView();
        createBackBitmap(main_);
        ASSERT_EQ(loadCommonBitmaps(), 1);
        ASSERT_EQ(loadCountryMarks(kMarkModeStrategic), kMarkModeStrategic);
        setSupportMode(1);
        setScoutMode(1);
        setWeatherMode(1);
    }
    void TearDown() override {
        platform::installBackend(nullptr);
        freeCommonBitmaps();
        StrategicMapViewTest::TearDown();
    }
    static std::vector<BYTE> backBuffer() {
        const auto bits = platform::bitmapSurface(getBackBitmap())->bits();
        return {bits.begin(), bits.end()};
    }
    static std::vector<DWORD> hotSpots() {
        std::vector<DWORD> codes;
        for (WORD y = 0; y < kViewSelSide; ++y)
            for (WORD x = 0; x < kViewSelSide; ++x)
                codes.push_back(getViewSelMap(x, y));
        return codes;
    }
    // The view's part of the screen (the strips round it are covered by the bars in the game).
    RECT viewOnScreen() const {
        POINT at{0, kMapViewTop};
        ClientToScreen(main_, &at);
        WORD size[2] = {};
        getMapViewPixelSize(size);
        return {at.x, at.y, at.x + size[0], at.y + size[1]};
    }
    std::vector<std::uint32_t> screen() const {
        const RECT view = viewOnScreen();
        std::vector<std::uint32_t> pixels;
        for (int y = view.top; y < view.bottom; ++y)
            for (int x = view.left; x < view.right; ++x)
                pixels.push_back(screen_.picture.value(x, y));
        return pixels;
    }
    static void present() {
        UpdateWindow(mainWindow());
        platform::presentDesktop(true);
    }
    qorv::test::FrameBackend screen_;
};

TEST_F(StrategicMapRepaintTest, ChangedMarksAreDrawnAgainCellByCellAsAWholeDrawingWouldDrawThem) {
    const WORD capital = getCDnoCapital(0);
    WORD home[2] = {};
    getBDposition(capital, home);
    centerStrategicView(POINT{home[0], home[1]}, 0);
    WORD viewAt[2] = {};
    getUDviewPos(viewAt);
    WORD size[2] = {};
    getMapViewPixelSize(size);
    const int x0 = viewAt[0] / 8, y0 = viewAt[1] / 8;
    const WORD lastColumn = static_cast<WORD>(x0 - 2 + size[0] / 8);
    const WORD fleet = newFleetData(0);
    ASSERT_LT(fleet, kFleetsPerCountry);
    bresetFDstatus(0, fleet, kFleetInPort | kFleetNotDeployed);
    const auto place = [fleet](int x, int y) {
        const DWORD point = static_cast<DWORD>(x) | static_cast<DWORD>(y) << 16;
        setFDposition(0, fleet, &point);
    };
    place(home[0] + 6, home[1] + 4);
    setFDstrScout(0, fleet, 200);
    // A second fleet whose circle crosses the first one's and the capital's links: the cells the
    // first one leaves and enters are drawn again through lines and circles that reach different
    // ones of them, one after another, with flags and marks between.
    const WORD second = newFleetData(0);
    ASSERT_LT(second, kFleetsPerCountry);
    bresetFDstatus(0, second, kFleetInPort | kFleetNotDeployed);
    const DWORD secondAt = static_cast<DWORD>(home[0] + 8) | static_cast<DWORD>(home[1] + 2) << 16;
    setFDposition(0, second, &secondAt);
    setFDstrScout(0, second, 120);
    platform::installBackend(&screen_);
    resetStrMapView();
    present();

    struct Case {
        std::string what;
        std::function<void()> change;
        bool local = true; // a change in one place, shown in a few rectangles round it
    };
    const Case cases[] = {
        {"the fleet moved", [&] { place(home[0] + 9, home[1] + 5); }},
        {"the fleet turned", [&] { setFDstrDirection(0, fleet, 3); }},
        {"a base changed owner",
         [&] { setBDnoCountry(capital, static_cast<BYTE>(getBDnoCountry(capital) == 0 ? 1 : 0)); }},
        {"the weather changed",
         [] {
             for (int row = 0; row < kWeatherRows; ++row)
                 for (int column = 0; column < kWeatherColumns; ++column)
                     setWeatherCell(column, row, static_cast<BYTE>((column + row) % 3));
         },
         false},
        {"the fleet at the view's top-left corner, its circle past the edge", [&] { place(x0, y0); }},
        {"the fleet in the view's last column", [&] { place(lastColumn, home[1]); }},
        {"the view scrolled away and back, the fleet moved meanwhile",
         [&] {
             scrollStrMapBy(160, 80);
             place(home[0] + 3, home[1] - 3);
             scrollStrMapBy(-160, -80);
         },
         false},
        {"the fleet back beside the second, its circle crossing the other's",
         [&] { place(home[0] + 7, home[1] + 3); }},
        {"the fleet gone", [&] { killFleetData(0, fleet); }},
        {"nothing", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        screen_.frames.clear();
        const int paintings = countStrMapPaintings();
        const int cells = countStrMapCellsRepainted();
        resetStrMapView();
        present();
        const int repainted = countStrMapCellsRepainted() - cells;
        if (c.what == "nothing") {
            EXPECT_EQ(repainted, 0);
            EXPECT_EQ(countStrMapPaintings(), paintings);
        } else {
            EXPECT_GT(repainted, 0);
            EXPECT_LT(repainted, (size[0] / 8) * (size[1] / 8) / 4) << "a few cells, not the view";
            EXPECT_EQ(countStrMapPaintings(), paintings + 1);
        }
        long long shown = 0;
        for (const std::vector<RECT>& frame : screen_.frames)
            for (const RECT& r : frame) {
                const RECT in = platform::rectIntersection(r, viewOnScreen());
                shown += static_cast<long long>(in.right - in.left) * (in.bottom - in.top);
            }
        // The screen takes the cells drawn again, in a few rectangles round them.
        if (c.what == "nothing") {
            EXPECT_EQ(shown, 0);
        } else if (c.local) {
            EXPECT_LT(shown, static_cast<long long>(size[0]) * size[1] / 4);
        }
        const std::vector<BYTE> picture = backBuffer();
        const std::vector<DWORD> spots = hotSpots();
        const std::vector<std::uint32_t> seen = screen();

        getMemDC(0);
        clearClientArea(main_);
        redrawStrMap(0);
        releaseMemDC(0);
        InvalidateRect(main_, nullptr, FALSE);
        present();
        EXPECT_TRUE(backBuffer() == picture) << "the back buffer as a whole drawing makes it";
        EXPECT_TRUE(hotSpots() == spots) << "the clickable marks as a whole drawing registers them";
        EXPECT_TRUE(screen() == seen) << "the view on the screen as a whole drawing shows it";
    }
}

} // namespace

namespace {

using MusicChoiceTest = qorv::test::TinyScenarioTest;

TEST_F(MusicChoiceTest, StrategicMapTrack) {
    struct Case {
        bool flag92, flag0;
        BYTE relation; // of country 0 toward country 1
        std::uint32_t track;
    };
    const std::vector<Case> cases = {
        {true, true, 3, 9},  {true, false, 1, 9}, {false, false, 3, 5},
        {false, true, 1, 6}, {false, true, 0, 6}, {false, true, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flag92 << c.flag0 << int(c.relation));
        c.flag92 ? setUDfGlobal(ProgressFlag::Finale) : resetUDfGlobal(ProgressFlag::Finale);
        c.flag0 ? setUDfGlobal(ProgressFlag::AmericaNewLeader)
                : resetUDfGlobal(ProgressFlag::AmericaNewLeader);
        setCDdiplo(0, 1, c.relation);
        setCDdiplo(1, 0, c.relation == 3 ? 1 : 3); // only country 0's view counts
        EXPECT_EQ(getStrMapMusicTrack(), c.track);
    }
    EXPECT_TRUE(qorv::test::reportedErrors().empty());
}

} // namespace
