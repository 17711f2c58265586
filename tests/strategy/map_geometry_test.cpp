// Map view geometry: the strategic and tactical views, the cursor frames, the weather grid marks,
// distances and compass codes with their tables and write-backs, and line clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Class/window_handles.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/weather_grid.h"
#include "platform/gdi_fixtures.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "platform/win/window_system.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/reder_archive.h"
#include "shell/settings.h"
#include "shell/window_placement.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"
#include "strategy/map_picture.h"
#include "support/back_buffer_probe.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/mark_sheets.h"
#include "support/tactical_map_fixture.h"
#include "support/test_env.h"

namespace {

using qorv::test::reportedErrors;

// The edges of a rectangle, to compare as one value.
std::tuple<LONG, LONG, LONG, LONG> edges(const RECT& r) {
    // Returned as a tuple so that EXPECT_EQ compares all four edges at once and prints each of
    // them on a mismatch.
    return {r.left, r.top, r.right, r.bottom};
}

// Codes run clockwise from 0 for north (negative y): 2 east, 4 south, 6 west, and the odd codes
// are the diagonals between them. A vector whose shorter side is small against the longer one
// counts as straight, so (3, -1) is east while (2, -2) is northeast.
TEST(MapGeometry, CompassCodesComeFromTheTableAndGiveBackTheLengths) {
    struct Case {
        int dx, dy;
        int code;
    };
    const Case cases[] = {
        {3, -1, 2},
        {2, -2, 1},
        {0, -5, 0},
        {-4, 0, 6},
        {0, 4, 4},
        {-3, 3, 5},
        {3, 3, 3},
        {-3, -3, 7},
        {-3, -1, 6},
        {1, -3, 0},
        {4, 2, 3},
        {2, 1, 3}, // (2 + 1) / 2 = 1 is not above 1:
                   // diagonal
        {0, 0, 3}, // a zero vector reads the first entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        POINT from{100, 200};
        // The start point goes in by pointer and comes back overwritten with the absolute lengths
        // |dx| and |dy|, which the next two checks read.
        EXPECT_EQ(getDirectionCode(&from, POINT{100 + c.dx, 200 + c.dy}), c.code);
        EXPECT_EQ(from.x, std::abs(c.dx));
        EXPECT_EQ(from.y, std::abs(c.dy));
    }
}

// Octants follow the signs and the longer axis. 0 and 1 are for dx and dy both positive, with x or
// y the longer. 2 and 3 are for negative dy, and 4 to 7 repeat that with negative dx. The compass
// code comes back through the third argument, on the same numbering as getDirectionCode.
TEST(MapGeometry, Direction8GivesTheOctantAndAStricterCompassCode) {
    struct Case {
        int dx, dy;
        int octant, code;
    };
    const Case cases[] = {
        {5, 1, 0, 2},  {1, 5, 1, 4},   {5, -1, 2, 2},  {1, -5, 3, 0}, {-5, 1, 4, 6},
        {-1, 5, 5, 4}, {-5, -1, 6, 6}, {-1, -5, 7, 0}, {2, -1, 2, 1}, // 2 / 2 is not above 1: diagonal
        {5, -2, 2, 1}, {2, 2, 0, 3},   {3, 1, 0, 3},                  // where getDirectionCode sees east
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        POINT from{10, 10};
        // Started at -1 so that a call which never writes the code fails the check.
        int code = -1;
        EXPECT_EQ(getDirection8(&from, POINT{10 + c.dx, 10 + c.dy}, &code), c.octant);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(from.x, std::abs(c.dx));
        EXPECT_EQ(from.y, std::abs(c.dy));
    }
}

TEST(MapGeometry, NewtonRootIsTheFloorOfTheSquareRoot) {
    // The list has exact squares, their neighbours, and 2 * 65535 * 65535 near the top of 32 bits.
    // All are small enough that r * r and (r + 1) * (r + 1) fit in 64 bits.
    for (std::uint64_t n : {0ull, 1ull, 2ull, 3ull, 4ull, 8ull, 9ull, 10ull, 99ull, 100ull, 400ull, 522242ull,
                            640000ull, 1000001ull, 2ull * 65535 * 65535}) {
        const std::uint64_t r = integerSquareRoot(n);
        EXPECT_LE(r * r, n) << n;
        EXPECT_GT((r + 1) * (r + 1), n) << n;
    }
    // Every value of the map's and the battle's distances, and the squares' neighbours up to the
    // largest number: each root checked without overflow as r * r <= n < (r + 1)^2.
    const auto isRoot = [](std::uint64_t n, std::uint64_t r) {
        // The square is taken in 128 bits because (r + 1)^2 for r = 4294967295 is 2^64, which
        // would wrap to 0 in 64 bits and pass any check.
        const auto square = [](std::uint64_t v) { return static_cast<unsigned __int128>(v) * v; };
        return square(r) <= n && square(r + 1) > n;
    };
    int wrong = 0;
    // Every n up to 2^20, 1048577 values, is checked, and failures are counted instead of reported
    // one by one.
    for (std::uint64_t n = 0; n <= (1u << 20); ++n)
        wrong += isRoot(n, integerSquareRoot(n)) ? 0 : 1;
    EXPECT_EQ(wrong, 0);
    // 3037000499 and 3037000500 straddle the square root of 2^63, and for k = 4294967295 the value
    // k * k + 2 * k is 2^64 - 1. k * k - 1 has root k - 1, while k * k + 2 * k, one below (k +
    // 1)^2, still has root k.
    for (std::uint64_t k : {1023ull, 65535ull, 65536ull, 3037000499ull, 3037000500ull, 4294967295ull})
        for (std::uint64_t n : {k * k - 1, k * k, k * k + 1, k * k + 2 * k})
            EXPECT_TRUE(isRoot(n, integerSquareRoot(n))) << n;
    // The largest 64-bit value has the largest root, 2^32 - 1.
    EXPECT_EQ(integerSquareRoot(~std::uint64_t{0}), 4294967295u);
    // Two "no point" marks far apart stay a plain distance.
    int code = -1;
    // The result is the floored straight-line length with no wrap applied, and code 3 for equal
    // steps right and down.
    EXPECT_EQ(getDistanceDirection(POINT{0, 0}, POINT{0xF0C0, 0xF0C0}, &code), 87160);
    EXPECT_EQ(code, 3);
}

// The strategic map wraps east and west at 800 cells. From x 790 to x 10 the way across the seam
// is 20 cells against 780 the long way, and the code points east. At exactly 400 either way, the
// direct line is kept.
TEST(MapGeometry, DistancesGoRoundTheSeamWhenThatIsShorter) {
    struct Case {
        POINT from, to;
        int distance, code;
    };
    // The last case also crosses the seam: dx 7, dy -8, sqrt(113) = 10.6 floored to 10, with code
    // 1 for northeast.
    const Case cases[] = {
        {{790, 7}, {10, 7}, 20, 2},   // east across the seam
        {{10, 7}, {790, 7}, 20, 6},   // and back west
        {{100, 7}, {500, 7}, 400, 2}, // exactly half way: straight on
        {{0, 0}, {3, 4}, 5, 3},       {{5, 5}, {5, 5}, 0, 3}, {{795, 10}, {2, 2}, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "->" << c.to.x);
        int code = -1;
        EXPECT_EQ(getMapDistance(c.from, c.to, &code), c.distance);
        EXPECT_EQ(code, c.code);
    }
    int code = -1;
    // getDistanceDirection measures the direct line only, so the same pair gives 780 and west.
    EXPECT_EQ(getDistanceDirection(POINT{790, 7}, POINT{10, 7}, &code), 780) << "no wrap in battle";
    EXPECT_EQ(code, 6);
}

// The returned distance is the floored length; for example, (10, 3) gives sqrt(109) = 10.4, so 10.
// The new heading is worked out from the old one, as the case comments trace. A zero vector gives
// distance 0 and heading 0 whatever the heading was.
TEST(MapGeometry, HeadingDistanceTurnsTheHeadingWithHysteresis) {
    struct Case {
        int dx, dy, heading;
        int distance, newHeading;
    };
    const Case cases[] = {
        {0, 0, 5, 0, 0},   // zero vector
        {3, 4, 2, 5, 2},   // heading 2: 4 * 3 <= 3 is false, not flat: sector 3, (3 - 2) -> 2
        {10, 3, 2, 10, 0}, // 3 * 3 <= 10: flat, sector 2, (2 - 2) -> 0
        {1, 3, 0, 3, 4},   // heading 0: 1 * 3 > 3 is false: sector 3, (3 - 0) -> 4
        {-2, -5, 1, 5, 6}, // odd: 2 > 5 is false, index 3: sector 7, (7 - 1) -> 6
        {-6, 1, 7, 6, 6},  // odd: flat, index 5: sector 5, (5 - 7) mod 8 = 6 -> 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " heading " << c.heading);
        // Copied because the call overwrites the heading it reads.
        int heading = c.heading;
        EXPECT_EQ(getHeadingDistance(POINT{50, 50}, POINT{50 + c.dx, 50 + c.dy}, &heading), c.distance);
        EXPECT_EQ(heading, c.newHeading);
    }
}

// Sides are counted from the base heading and come back as 1 to 3 or 5 to 7. For example, (5, 0)
// with base 2 lands in sector 2, and 2 less the base gives entry 0, which reads as side 1.
TEST(MapGeometry, HitSidesAreRelativeToTheHeadingAndNeverBowOrStern) {
    struct Case {
        int dx, dy, base, side;
    };
    const Case cases[] = {
        {0, 5, 0, 3},   // index 0, sector 3
        {5, 0, 0, 2},   // index 4, sector 2 -> entry 2
        {-5, -1, 0, 6}, // index 7, sector 6
        {5, 0, 2, 1},   // (2 - 2) -> entry 0
        {0, -5, 3, 6},  // index 2, sector 0, (0 - 3) mod 8 = 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " base " << c.base);
        EXPECT_EQ(getDirection8orRandom(POINT{20, 20}, POINT{20 + c.dx, 20 + c.dy}, c.base), c.side);
    }
    // A zero vector has no direction, so the side is drawn at random; each of 50 draws has to land
    // in this set, never 0 or 4.
    const std::set<int> sides = {1, 2, 3, 5, 6, 7};
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(sides.count(getDirection8orRandom(POINT{9, 9}, POINT{9, 9}, 0)), 1u);
}

// Each code turns the step (forward, side) a further eighth. Even codes move by the two amounts
// exactly. Odd codes move by 7/10 of their sum and of their difference, truncated, as the 9 and 4
// of code 1 show: (10 + 4) * 7 / 10 and (10 - 4) * 7 / 10.
TEST(MapGeometry, OffsetsTurnIntoTheHeadingAndStayOnTheMap) {
    struct Case {
        int code, dx, dy;
    };
    // Step (forward 10, side 4): sums at 7/10 are 9 and -4.
    const Case cases[] = {{0, 10, -4}, {1, 9, 4},   {2, 4, 10},   {3, -4, 9},
                          {4, -10, 4}, {5, -9, -4}, {6, -4, -10}, {7, 4, -9}};
    for (const Case& c : cases) {
        POINT p{256, 256};
        offsetPosByDirection(&p, 10, 4, c.code);
        EXPECT_EQ(p.x, 256 + c.dx) << c.code;
        EXPECT_EQ(p.y, 256 + c.dy) << c.code;
    }
    // Step amounts are signed bytes, so both extremes of that range are tried.
    const std::int8_t steps[] = {-128, -77, -1, 0, 1, 55, 127};
    for (int x : {0, 3, 256, 508, 511})
        for (int y : {0, 200, 511})
            for (std::int8_t a : steps)
                for (std::int8_t b : steps)
                    for (int code = 0; code < 8; ++code) {
                        POINT p{x, y};
                        offsetPosByDirection(&p, a, b, code);
                        // Every mix of edge positions, extreme steps and all eight codes keeps the
                        // point inside 0..511 on both axes. ASSERT stops at the first failure
                        // rather than flooding the output.
                        ASSERT_TRUE(p.x >= 0 && p.x <= 511 && p.y >= 0 && p.y <= 511)
                            << x << "," << y << " step " << int{a} << "," << int{b} << " code " << code;
                    }
}

// Only the end decides the case. An end inside the rectangle or on its edge returns kClipInside
// and leaves the first point alone, even when that point, (0, 0) here, lies outside. Otherwise the
// crossing with the edges is written into the first point.
TEST(MapGeometry, ClippingMovesTheEndOntoTheEdgesAndMissesParallelLines) {
    struct Case {
        const char* what;
        POINT first, end;
        int result;
        POINT written;
    };
    // Both corners are inclusive: 10..110 across and 20..120 down.
    const POINT min{10, 20}, max{110, 120};
    // In the "right" case, (50, 60) to (150, 100) meets x = 110 at 60 of its 100 steps across, so
    // y = 60 + 24 = 84. In "above, then left", (30, 100) to (-10, 0) meets y = 20 at x = -2, still
    // outside, so it is cut again at x = 10, giving y = 50. Lines parallel to an edge and outside
    // it give kClipMissed and leave the first point unwritten.
    const Case cases[] = {
        {"inside", {0, 0}, {50, 50}, kClipInside, {0, 0}},
        {"on the edge counts inside", {0, 0}, {110, 120}, kClipInside, {0, 0}},
        {"above", {50, 60}, {50, 0}, kClipMoved, {50, 20}},
        {"left", {50, 60}, {0, 60}, kClipMoved, {10, 60}},
        {"right", {50, 60}, {150, 100}, kClipMoved, {110, 84}},
        {"below", {60, 100}, {80, 140}, kClipMoved, {70, 120}},
        {"above, then left", {30, 100}, {-10, 0}, kClipMoved, {10, 50}},
        {"parallel above", {0, 5}, {200, 5}, kClipMissed, {0, 5}},
        {"parallel left", {5, 40}, {5, 200}, kClipMissed, {5, 40}},
        {"parallel right", {150, 0}, {150, 60}, kClipMissed, {150, 0}},
        {"parallel below", {0, 130}, {50, 130}, kClipMissed, {0, 130}},
        {"vertical through the top, then outside left", {5, 100}, {5, -10}, kClipMissed, {5, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        POINT first = c.first;
        EXPECT_EQ(clipLineToRect(&first, c.end, min, max), c.result);
        EXPECT_EQ(first.x, c.written.x);
        EXPECT_EQ(first.y, c.written.y);
    }
}

class StrViewTest : public qorv::test::TinyScenarioTest {
  protected:
    // Sets both the view's pixel position and its pixel size, the two inputs the strategic view
    // functions read.
    static void view(WORD x, WORD y, WORD w, WORD h) {
        const WORD at[2] = {x, y}, size[2] = {w, h};
        setUDviewPos(at);
        setMapViewPixelSize(size);
    }
    // Reads the stored position back as ints so that a case compares it as one pair.
    static std::pair<int, int> viewPos() {
        WORD at[2] = {};
        getUDviewPos(at);
        return {at[0], at[1]};
    }
};

// The 640 by 400 view holds 80 by 50 cells of 8 pixels, so the centred corner is the cell less
// (40, 25), stored in pixels. x wraps into 0..799 cells. y is clamped to 0..350 and rounded down
// to an even cell, so (41, 28) gives (1, 2), stored as (8, 16).
TEST_F(StrViewTest, CentringWrapsXAndKeepsYOnTheMapOnAnEvenCell) {
    struct Case {
        POINT cell;
        std::pair<int, int> stored;
    };
    const Case cases[] = {
        {{10, 5}, {6160, 0}},                            // 10 - 40 + 800 = 770
        {{400, 200}, {2880, 1392}},                      // 360, 175 -> 174
        {{799, 399}, {6072, 2800}},                      // y clamped to 400 - 50
        {{40, 26}, {0, 0}},         {{41, 28}, {8, 16}}, // 1, 3 -> 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.x << "," << c.cell.y);
        // The view is reset before each case so that no case starts from the last one's result;
        // the old position is simply replaced.
        view(123, 456, 640, 400);
        centerStrategicView(c.cell, 0);
        EXPECT_EQ(viewPos(), c.stored);
    }
    // Centring at the corners and edges of the map reports no error.
    EXPECT_TRUE(reportedErrors().empty());
}

// The frame is two cells square, at 8 pixels a cell, with the view drawn 28 pixels below the
// client's top. Cell 5, the 26th column counted from 780 across the seam, sits at x = 25 * 8 = 200
// and y = 10 * 8 + 28 = 108. In the last column or row the frame is cut to the view's 640 by 428
// edge.
TEST_F(StrViewTest, VisibilityAndTheCursorFrameCountPastTheSeam) {
    view(6240, 80, 640, 400); // cells 780..859 (so 0..59 past the seam), rows 10..59
    struct Case {
        POINT cell;
        bool visible;
        RECT frame;
    };
    const Case cases[] = {
        {{780, 10}, true, {0, 28, 16, 44}},
        {{5, 20}, true, {200, 108, 216, 124}},
        {{59, 10}, true, {632, 28, 640, 44}},   // last column: 8 wide
        {{790, 59}, true, {80, 420, 96, 428}},  // last row: 8 high
        {{59, 59}, true, {632, 420, 640, 428}}, // both
        {{60, 10}, false, {}},
        {{779, 10}, false, {}},
        {{790, 9}, false, {}},
        {{790, 60}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.x << "," << c.cell.y);
        EXPECT_EQ(isCellInStrView(c.cell), c.visible ? 1 : 0);
        // Filled with -1 so that a frame left unwritten for a visible cell cannot match.
        RECT frame{-1, -1, -1, -1};
        EXPECT_EQ(strategicCursorFrame(c.cell, &frame), c.visible);
        if (c.visible) {
            EXPECT_EQ(edges(frame), edges(c.frame));
        }
    }
}

// A main window whose paints record the back buffer under a probe point, so that every step of a
// blink shows as it reaches the screen.
struct PaintRecord {
    // The update rectangle of one paint, and the back buffer's colour at gProbe when that paint
    // ran.
    RECT area;
    COLORREF probe;
};
std::vector<PaintRecord> gPaints;
POINT gProbe{};
// Set, the next paint asks for another blink of the same cursor while one runs.
bool gBlinkFromPaint = false;

// WM_PAINT copies nothing to the window. It records the update rectangle and the back buffer pixel
// under gProbe, read through a temporary memory DC, and validates the region with BeginPaint and
// EndPaint. Every other message goes to the default procedure.
LRESULT recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT paint{};
    BeginPaint(window, &paint);
    HDC dc = CreateCompatibleDC(nullptr);
    // The old object is selected back before the DC is deleted, since a GDI bitmap can be selected
    // into only one DC at a time.
    HGDIOBJ old = SelectObject(dc, gBackBitmap);
    gPaints.push_back({paint.rcPaint, GetPixel(dc, gProbe.x, gProbe.y)});
    SelectObject(dc, old);
    DeleteDC(dc);
    EndPaint(window, &paint);
    // The flag is cleared before the nested call so that the paints of that blink do not start yet
    // another one.
    if (gBlinkFromPaint) {
        gBlinkFromPaint = false;
        drawStrategicCursor(POINT{5, 5}, 1);
    }
    return 0;
}

class OnMainWindowTest : public StrViewTest {
  protected:
    // The window is created first because createBackBitmap takes it. The messages from this setup
    // are pumped before gPaints is cleared at the end, so a test records only its own paints.
    void SetUp() override {
        StrViewTest::SetUp();
        platform::resetWindowSystem();
        WNDCLASSA wc{};
        wc.lpfnWndProc = recordingProc;
        wc.lpszClassName = "BlinkMain";
        ASSERT_NE(RegisterClassA(&wc), 0);
        main_ = CreateWindowExA(0, "BlinkMain", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(main_, nullptr);
        setWindowHandle(0, main_);
        const WORD client[2] = {320, 240};
        setMainClientSize(client);
        // A grey ramp, index i as (i, i, i), so that different palette indexes read back as
        // different COLORREFs at the probe.
        for (int i = 0; i < 256; ++i)
            gGameColors[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
        createBackBitmap(main_);
        getMemDC(0);
        // The whole back buffer starts as palette index 40, the plain colour the blinks are
        // compared with.
        fillBox(0, 0, 320, 240, PALETTEINDEX(40));
        releaseMemDC(0);
        platform::pumpReadyMessages();
        // 320 by 200 pixels is 40 by 25 cells, so cell 39 is the last column and cell 40 lies out
        // of view.
        view(0, 0, 320, 200); // cells 0..39 across, 0..24 down
        // The map's redraw draws its picture: the tiny scenario's, of one-pixel pieces.
        const std::vector<std::uint8_t> container = qorv::test::makeTinyMapPicture();
        ASSERT_FALSE(container.empty());
        // The picture file goes into the scratch directory and the working directory moves there,
        // where the redraw finds it. The guard puts the old directory back in TearDown.
        qorv::test::writeBytes(scratch("TMAP.KTQ"), container);
        cwd_ = std::make_unique<qorv::test::CwdGuard>(scratch("").string());
        gPaints.clear();
        gMapHold = 0;
        gBlinkFromPaint = false;
    }
    // The hold is dropped and the cached map bitmap freed before the working directory and window
    // go. The back bitmap is deleted and its global cleared so the next SetUp makes a new one.
    void TearDown() override {
        gMapHold = 0;
        freeStrMapBitmapCache();
        cwd_.reset();
        DestroyWindow(main_);
        setWindowHandle(0, nullptr);
        DeleteObject(gBackBitmap);
        gBackBitmap = nullptr;
        platform::resetWindowSystem();
        StrViewTest::TearDown();
    }
    static COLORREF backAt(int x, int y) { return qorv::test::backBufferPixel(x, y); }
    HWND main_ = nullptr;
    std::unique_ptr<qorv::test::CwdGuard> cwd_;
};

TEST_F(OnMainWindowTest, TheFrameBlinksNTimesAndThePictureIsPutBack) {
    const COLORREF plain = backAt(0, 0);
    // Cell (2, 1)'s frame spans x 16..31 and y 36..51, its top at 1 * 8 + 28 = 36, so this pixel
    // lies on its far corner.
    gProbe = POINT{16 + 15, 28 + 8 + 15}; // the far corner of the frame of cell (2, 1)
    gBlinkFromPaint = true;               // refused: the first blink is still running
    // Two blinks, each drawn and then erased, plus a last paint that puts back the saved square,
    // give five paints, all of the same 16 by 16 rectangle.
    drawStrategicCursor(POINT{2, 1}, 2);
    std::vector<COLORREF> seen;
    for (const PaintRecord& p : gPaints) {
        seen.push_back(p.probe);
        EXPECT_EQ(edges(p.area), edges(RECT{16, 36, 32, 52}));
    }
    ASSERT_EQ(seen.size(), 5u) << "two blinks of two halves, then the saved square";
    EXPECT_NE(seen[0], plain);
    EXPECT_EQ(seen[1], plain);
    EXPECT_EQ(seen[2], seen[0]);
    EXPECT_EQ(seen[3], plain);
    EXPECT_EQ(seen[4], plain);
    // After the last paint the back buffer holds the plain colour again under the probe.
    EXPECT_EQ(backAt(gProbe.x, gProbe.y), plain);

    // In the last column the frame is half as wide.
    gPaints.clear();
    // Cell 39 is the last of the 40 columns. One blink gives three paints: draw, erase and put
    // back.
    drawStrategicCursor(POINT{39, 1}, 1);
    ASSERT_EQ(gPaints.size(), 3u);
    EXPECT_EQ(gPaints[0].area.right - gPaints[0].area.left, 8);
    EXPECT_EQ(gPaints[0].area.bottom - gPaints[0].area.top, 16);

    // Nothing at all under the hold, or for a cell out of view.
    gPaints.clear();
    // Under gMapHold the call paints nothing, and cell 40 is past the view's last column, so
    // neither call records a paint.
    gMapHold = 1;
    drawStrategicCursor(POINT{2, 1}, 2);
    gMapHold = 0;
    drawStrategicCursor(POINT{40, 1}, 2);
    EXPECT_TRUE(gPaints.empty());
}

// The hold stops the repaint but not the move. Half of 40 by 25 cells is (20, 12), so cell (100,
// 100) stores ((100 - 20) * 8, (100 - 12) * 8).
TEST_F(OnMainWindowTest, CentringRepaintsTheMainWindowUnlessHeld) {
    gMapHold = 1;
    centerStrategicView(POINT{100, 100}, 1);
    EXPECT_EQ(viewPos(), (std::pair<int, int>{(100 - 20) * 8, (100 - 12) * 8}));
    EXPECT_TRUE(gPaints.empty());
    gMapHold = 0;
    // With a zero last argument the view moves without a repaint. With 1 and no hold, the whole
    // 320 by 240 client is repainted once.
    centerStrategicView(POINT{100, 101}, 0);
    EXPECT_TRUE(gPaints.empty());
    centerStrategicView(POINT{100, 100}, 1);
    ASSERT_EQ(gPaints.size(), 1u);
    EXPECT_EQ(gPaints[0].area.right, 320);
    EXPECT_EQ(gPaints[0].area.bottom, 240);
}

// Boxes are centred on the client, which the move places at (50, 60), so 100 by 50 lands at 50 +
// 110 = 160 and 60 + 95 = 155. A box wider or taller than the client is set at the client's left
// or top edge instead.
TEST_F(OnMainWindowTest, BoxesAreCentredOnTheMainClientAreaAndTheCaptureIsRemembered) {
    MoveWindow(main_, 50, 60, 320, 240, FALSE);
    const struct {
        int w, h;
        POINT at;
    } boxes[] = {{100, 50, {160, 155}}, {400, 50, {50, 155}}, {100, 300, {160, 60}}, {320, 240, {50, 60}}};
    for (const auto& b : boxes) {
        POINT p{-1, -1};
        centerInMainWindow(&p, b.w, b.h);
        EXPECT_EQ(p.x, b.at.x) << b.w << "x" << b.h;
        EXPECT_EQ(p.y, b.at.y) << b.w << "x" << b.h;
    }

    // setMouseCapture both captures the mouse and remembers the window, and releaseMouseCapture
    // clears both.
    setMouseCapture(main_);
    EXPECT_EQ(GetCapture(), main_);
    EXPECT_EQ(getMouseCapture(), main_);
    releaseMouseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(getMouseCapture(), nullptr);
}

// At scale 0 a unit is 4 pixels and a cell 8 units, so origin (4, 4) is 32 units. Point (40, 40)
// is then 8 units in, 32 pixels, plus the 28-pixel offset down, and its frame is 8 units, 32
// pixels, square.
TEST_F(OnMainWindowTest, TheTacticalFrameBlinksOverTheBattleMapView) {
    const BYTE size[2] = {20, 16};
    setViewMapSize(size);
    setViewScale(0);
    const BYTE origin[2] = {4, 4};
    setViewOrigin(origin);
    const COLORREF plain = backAt(0, 0);
    gProbe = POINT{(40 - 32) * 4, (40 - 32) * 4 + 28}; // the point (40, 40) on screen
    drawTacticalCursor(POINT{40, 40}, 1);
    ASSERT_EQ(gPaints.size(), 3u);
    EXPECT_EQ(edges(gPaints[0].area), edges(RECT{32, 60, 64, 92}));
    EXPECT_NE(gPaints[0].probe, plain);
    EXPECT_EQ(gPaints[1].probe, plain);
    EXPECT_EQ(gPaints[2].probe, plain);
}

// The weather marks drawn over the view: the weather sheet's mark n is one colour (30 + n).
class GridMarksTest : public StrViewTest {
  protected:
    // Writes a 96 by 16 weather sheet of six 16-pixel marks, mark n all colour 30 + n, and an
    // HQMARK sheet. It then makes the indexed target the drawing DC. The setup stops unless
    // loading returns 1.
    void SetUp() override {
        StrViewTest::SetUp();
        qorv::test::writeSheetFile(scratch("weather.KTQ"), 96, 16,
                                   [](int x, int) { return static_cast<std::uint8_t>(30 + x / 16); });
        qorv::test::writeSheetFile(scratch("HQMARK.KTQ"), 128, 8, [](int, int) { return std::uint8_t{1}; });
        cwd_ = std::make_unique<qorv::test::CwdGuard>(scratch("").string());
        ASSERT_EQ(loadMarkBitmaps(), 1);
        target_.fill(kBackground);
        setDrawDC(target_.dc());
    }
    void TearDown() override {
        setDrawDC(nullptr);
        freeMarkBitmaps();
        cwd_.reset();
        StrViewTest::TearDown();
    }
    // The top-left pixels of every mark drawn, as (x, y, colour).
    std::vector<std::tuple<int, int, int>> marks() {
        // A mark's top-left pixel is one whose left and upper neighbours are background, so each
        // separate mark is found once, in row order and left to right.
        std::vector<std::tuple<int, int, int>> found;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const auto v = static_cast<int>(target_.at(x, y));
                if (v == kBackground) continue;
                const bool leftEdge = x == 0 || target_.at(x - 1, y) == kBackground;
                const bool topEdge = y == 0 || target_.at(x, y - 1) == kBackground;
                if (leftEdge && topEdge) found.emplace_back(x, y, v);
            }
        return found;
    }

    static constexpr int kBackground = 7;
    static constexpr int kW = 200, kH = 160;
    qorv::test::MemoryDC target_ = qorv::test::MemoryDC::indexed(kW, kH);
    std::unique_ptr<qorv::test::CwdGuard> cwd_;
};

TEST_F(GridMarksTest, ModesPlaceTheMarksInTheirBlocksAndWrapAtTheSeam) {
    // Cells 795..819 (wrapping to 19) across, rows 3..18 down; weather by grid block.
    for (int column = 0; column < 80; ++column)
        for (int row = 0; row < 40; ++row)
            setWeatherCell(column, row, static_cast<BYTE>((column + row) % 6));
    // The 200 by 128 view at pixel (6360, 24) shows cells 795..819 and rows 3..18. The weather
    // grid blocks are 10 cells a side, 80 by 40 of them, each set to (column + row) mod 6.
    view(6360, 24, 200, 128);
    using Marks = std::vector<std::tuple<int, int, int>>;
    // Mark at cell (x, y) of weather w, drawn at ((x - 795) * 8, (y - 3) * 8 + 28).
    const auto mark = [](int x, int y) {
        return std::tuple<int, int, int>{(x - 795) * 8, (y - 3) * 8 + 28, 30 + ((x % 800) / 10 + y / 10) % 6};
    };
    struct Case {
        int mode;
        Marks expected;
    };
    // Each mode marks one cell at a fixed place in every block. Mode 1 uses column 2 and row 2 of
    // the block, giving cells 802 and 812 in row 12, where 812 is cell 12 past the seam. An
    // unknown mode such as 99 marks as mode 1 does, and mode 0 draws nothing.
    const Case cases[] = {
        {0, {}},
        {99, {mark(802, 12), mark(812, 12)}},
        {1, {mark(802, 12), mark(812, 12)}},
        {2, {mark(796, 12), mark(806, 12), mark(816, 12)}},
        {3, {mark(796, 6), mark(806, 6), mark(816, 6), mark(796, 16), mark(806, 16), mark(816, 16)}},
        {4, {mark(802, 6), mark(812, 6), mark(802, 16), mark(812, 16)}},
        {7, {mark(804, 4), mark(814, 4), mark(804, 14), mark(814, 14)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        setWeatherMode(static_cast<SHORT>(c.mode));
        target_.fill(kBackground);
        drawMapGridMarks();
        Marks expected = c.expected;
        // marks() reports in row order, so the expected marks are sorted by y and then x to match.
        std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
            return std::tie(std::get<1>(a), std::get<0>(a)) < std::tie(std::get<1>(b), std::get<0>(b));
        });
        EXPECT_EQ(marks(), expected);
    }
    // Rows 395 to 410: the grid row 402 lies past the map's bottom edge.
    setWeatherMode(1);
    // 3160 / 8 puts the view's top at row 395.
    view(6360, 3160, 200, 128);
    target_.fill(kBackground);
    drawMapGridMarks();
    EXPECT_TRUE(marks().empty());
}

class TacViewTest : public qorv::test::TacMapTest {
  protected:
    void SetUp() override {
        TacMapTest::SetUp();
        // The view is 20 by 16 cells at scale 0, and every test starts at origin (0, 0).
        const BYTE size[2] = {20, 16};
        setViewMapSize(size);
        setViewScale(0);
        origin(0, 0);
    }
    static void origin(int x, int y) {
        const BYTE at[2] = {static_cast<BYTE>(x), static_cast<BYTE>(y)};
        setViewOrigin(at);
    }
    static std::pair<int, int> origin() {
        BYTE at[2] = {};
        getViewOrigin(at);
        return {at[0], at[1]};
    }
    // Counts the cells flagged for redraw across the whole kTacMapSide by kTacMapSide map.
    static int markedCells() {
        int n = 0;
        for (WORD y = 0; y < kTacMapSide; ++y)
            for (WORD x = 0; x < kTacMapSide; ++x)
                n += checkMCredrow(x, y);
        return n;
    }
};

// Scrolling to a cell puts it 10 cells from the left and 8 from the top, clamped to the 64-cell
// map. For example, (63, 63) gives (64 - 20, 64 - 16) = (44, 48). Each scroll marks the view's 20
// * 16 cells for redraw, the origin's cell among them.
TEST_F(TacViewTest, ScrollingKeepsTheViewOnTheMapAndMarksItForRedraw) {
    struct Case {
        POINT cell;
        std::pair<int, int> origin;
    };
    const Case cases[] = {
        {{30, 31}, {20, 22}}, // 31 - 8 = 23 -> 22
        {{2, 3}, {0, 0}},
        {{63, 63}, {44, 48}},
        {{30, 8}, {20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.x << "," << c.cell.y);
        clearTacMarkLayer();
        scrollViewToPoint(c.cell, 0);
        EXPECT_EQ(origin(), c.origin);
        EXPECT_EQ(markedCells(), 20 * 16);
        EXPECT_EQ(checkMCredrow(static_cast<WORD>(c.origin.first), static_cast<WORD>(c.origin.second)), 1);
    }

    origin(40, 40);
    clearTacMarkLayer();
    // scrollTacticalView moves by cells from (40, 40) and clamps to (44, 48), returning 1 and
    // marking the view. A scroll that changes nothing returns 0 and marks nothing.
    EXPECT_EQ(scrollTacticalView(10, 10), 1);
    EXPECT_EQ(origin(), (std::pair<int, int>{44, 48}));
    EXPECT_EQ(markedCells(), 20 * 16);
    clearTacMarkLayer();
    EXPECT_EQ(scrollTacticalView(1, 1), 0) << "already at the far corner";
    EXPECT_EQ(markedCells(), 0);
    EXPECT_EQ(scrollTacticalView(-50, 0), 1);
    EXPECT_EQ(origin(), (std::pair<int, int>{0, 48}));

    // A larger size index doubles the view: the origin is pulled back onto the map.
    origin(40, 40);
    // Scale 1 doubles the view to 40 by 32 cells, so origin (40, 40) is pulled back to (64 - 40,
    // 64 - 32).
    setViewScale(1);
    clampTacViewOrigin();
    EXPECT_EQ(origin(), (std::pair<int, int>{24, 32}));
    EXPECT_TRUE(reportedErrors().empty()) << testing::PrintToString(reportedErrors());
}

TEST_F(TacViewTest, PointsInViewKeepAMarginAndTheCursorFrameIsCutToTheView) {
    // Cells are 8 units, so origin (10, 20) and 20 by 16 cells cover units 80..240 and 160..288.
    origin(10, 20); // units 80..240 across, 160..288 down
    struct Case {
        POINT point;
        int inView;
    };
    // A point counts as in view only 4 units or more inside each edge: 84 is in and 83 out, and
    // 236 is in and 237 out.
    const Case cases[] = {{{84, 164}, 1},  {{83, 164}, 0},  {{236, 284}, 1},
                          {{237, 284}, 0}, {{236, 285}, 0}, {{100, 0}, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(isPointInView(c.point), c.inView) << c.point.x << "," << c.point.y;

    struct Frame {
        int scale;
        POINT point;
        bool shown;
        RECT frame;
    };
    // The frame starts at the point and spans 8 units. At scale 0, (100, 170) gives x = (100 - 80)
    // * 4 = 80 and y = (170 - 160) * 4 + 28 = 68. (76, 156) would start at (-16, 12) and is cut to
    // the view's left edge 0 and top 28.
    const Frame frames[] = {
        {0, {100, 170}, true, {80, 68, 112, 100}},  // 8 units at 4 pixels
        {0, {236, 170}, true, {624, 68, 640, 100}}, // cut at the view's right edge
        {0, {76, 156}, true, {0, 28, 16, 44}},      // cut at the left and top
        {0, {240, 170}, false, {}},
        {1, {100, 170}, true, {40, 48, 56, 64}}, // 2 pixels a unit
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(testing::Message() << f.point.x << "," << f.point.y << " scale " << f.scale);
        // Only the scale changes between cases; the origin stays (10, 20).
        setViewScale(static_cast<WORD>(f.scale));
        RECT r{};
        EXPECT_EQ(tacticalCursorFrame(f.point, &r), f.shown);
        if (f.shown) {
            EXPECT_EQ(edges(r), edges(f.frame));
        }
    }
}

TEST(MapGeometry, InvertingTouchesOnlyTheRectangleAndTwiceRestoresIt) {
    qorv::test::MemoryDC target = qorv::test::MemoryDC::indexed(20, 20);
    target.fill(9);
    setDrawDC(target.dc());
    // A width of 5 and height of 4 at (2, 3) cover x 2..6 and y 3..6, so (6, 6) is inverted while
    // the pixels just outside each edge keep 9.
    invertRectangle(2, 3, 5, 4);
    const std::uint32_t inverted = target.at(2, 3);
    EXPECT_NE(inverted, 9u);
    EXPECT_EQ(target.at(6, 6), inverted);
    for (const auto& [x, y] : {std::pair{1, 3}, std::pair{7, 3}, std::pair{2, 2}, std::pair{2, 7}})
        EXPECT_EQ(target.at(x, y), 9u) << x << "," << y;
    invertRectangle(2, 3, 5, 4);
    EXPECT_EQ(target.at(4, 4), 9u);
    setDrawDC(nullptr);
    // Called with no drawing DC set; it has to return without drawing anything.
    invertRectangle(0, 0, 5, 5); // no drawing DC: nothing to draw on
}

} // namespace
