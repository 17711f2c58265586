/*
 * Converts map cells and unit points into view origins, client-pixel frames and weather-mark
 * positions for the strategic and tactical views, and computes distances, compass codes and
 * clipped lines between points. Both views read their origin and size afresh on each call through
 * strView and tacView, so nothing about them is cached here. Tactical painting goes through a
 * painter handed in by setTacMapPainter; until then paintTacMap only repaints the window. The two
 * blinking cursors share blinkFrame, each guarded by its own busy flag, because the waits inside a
 * blink dispatch messages that could start another one.
 */
#include "strategy/map_geometry.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

#include "Class/window_handles.h"
#include "Class/window_object.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/weather_grid.h"
#include "platform/gdi/gdi.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "shell/start_up_hooks.h"
#include "shell/state_resets.h"
#include "shell/wait_ticks.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/map_marks.h"
#include "strategy/strategic_map_view.h"

// Cleared to 0 by the values reset below.
BYTE gMapHold = 0;

namespace {

// Handed over as the program starts (setTacMapPainter): configuration, which no reset clears.
using TacMapPainter = void (*)(int flag);
// Null until setTacMapPainter is called; paintTacMap and redrawViewAt then skip the painting step.
constinit TacMapPainter gTacMapPainterHook = nullptr;
const HookPoint kHookPoint(gTacMapPainterHook, "setTacMapPainter");

// Tactical unit coordinates run 0 to this value on each axis; offsetPosByDirection clamps to it.
constexpr int kTacMaxUnit = 511;
// Side of the strategic cursor frame in pixels: two 8-pixel cells.
constexpr int kCursorSide = 16;
// Spacing, in cells, of the weather-mark grid.
constexpr int kGridStep = 10;

// Each is set while a blink of its cursor runs, so that a call made during that blink's waits
// returns at once.
bool gStrCursorBusy = false;
bool gTacCursorBusy = false;
// The window last given to setMouseCapture; only releaseMouseCapture and the reset clear it.
HWND gCaptureWindow = nullptr;
const StateReset kStateReset(ResetStage::Values, [] {
    gMapHold = 0;
    gStrCursorBusy = false;
    gTacCursorBusy = false;
    gCaptureWindow = nullptr;
});

struct StrView {
    int left, top, width, height; // in cells
};

// Turns the pixel view position and pixel size into whole cells, rounding down; e.g. a position of
// 100 pixels with 8-pixel cells gives left 12.
StrView strView() {
    WORD at[2] = {};
    WORD size[2] = {};
    getUDviewPos(at);
    getMapViewPixelSize(size);
    return {at[0] / kStrCellPixels, at[1] / kStrCellPixels, size[0] / kStrCellPixels,
            size[1] / kStrCellPixels};
}

struct TacView {
    int x, y, width, height; // origin and size in cells
    int scale;               // pixels a unit: 4 at size index 0, 2 at index 1
};

// Any scale index other than 0 gets a scale of 2 pixels a unit.
TacView tacView() {
    BYTE origin[2] = {};
    BYTE size[2] = {};
    getViewOrigin(origin);
    const WORD index = getViewScale();
    getViewMapSize(index, size);
    return {origin[0], origin[1], size[0], size[1], index == 0 ? 4 : 2};
}

// Coordinates are cut to a byte, so callers pass values already clamped to the map.
void setTacOrigin(int x, int y) {
    const BYTE origin[2] = {static_cast<BYTE>(x), static_cast<BYTE>(y)};
    setViewOrigin(origin);
}

// Only marks the visible cell rectangle for redraw; painting is a separate step.
void markTacViewForRedraw(const TacView& v) {
    rsetMCredrow(static_cast<WORD>(v.x), static_cast<WORD>(v.y), static_cast<WORD>(v.width),
                 static_cast<WORD>(v.height));
}

// Invalidates without erasing and paints at once, so the back buffer's picture is on screen before
// returning.
void repaintMainWindow() {
    HWND main = mainWindow();
    if (main == nullptr) return;
    InvalidateRect(main, nullptr, FALSE);
    UpdateWindow(main);
}

// The painter draws into the back buffer taken with getMemDC(0); without a painter only the window
// is repainted.
void paintTacMap(int flag) {
    if (mainWindow() == nullptr) return;
    getMemDC(0);
    if (gTacMapPainterHook != nullptr) gTacMapPainterHook(flag);
    releaseMemDC(0);
    repaintMainWindow();
}

// Inverts the rectangle on the back buffer, then pushes just that rectangle to the screen.
void invertOnBackBuffer(const RECT& r) {
    getMemDC(0);
    invertRectangle(r.left, r.top, r.right - r.left, r.bottom - r.top);
    releaseMemDC(0);
    repaintWindowNow(mainWindow(), r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The frame is inverted and inverted back n times, each half after waitTicks(5); the square saved
// before is copied back at the end, so that a repaint of the map meanwhile cannot leave it inverted.
// The back buffer is taken only around each drawing step: the waits dispatch messages whose
// handlers may draw as well.
void blinkFrame(const RECT& r, int n) {
    HWND main = mainWindow();
    // Without a main window or back bitmap nothing is drawn, and the callers' busy flags are
    // released on return.
    if (main == nullptr || getBackBitmap() == nullptr) return;
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    getMemDC(0);
    // The saved square lives in its own memory DC compatible with the drawing DC, so it survives
    // the back buffer being released between steps.
    HDC saveDC = CreateCompatibleDC(gDrawDC);
    HBITMAP saved = CreateCompatibleBitmap(gDrawDC, w, h);
    HGDIOBJ old = SelectObject(saveDC, saved);
    BitBlt(saveDC, 0, 0, w, h, gDrawDC, r.left, r.top, SRCCOPY);
    releaseMemDC(0);
    // A message handled during a wait may close the main window; the blink then just ends.
    for (int i = 0; i < n && IsWindow(main); ++i) {
        waitTicks(kBlinkTicks);
        if (IsWindow(main)) invertOnBackBuffer(r);
        waitTicks(kBlinkTicks);
        if (IsWindow(main)) invertOnBackBuffer(r);
    }
    // The saved square is written back only while the window and its back bitmap still exist.
    if (IsWindow(main) && getBackBitmap() != nullptr) {
        getMemDC(0);
        BitBlt(gDrawDC, r.left, r.top, w, h, saveDC, 0, 0, SRCCOPY);
        releaseMemDC(0);
        repaintWindowNow(main, r.left, r.top, w, h);
    }
    // The GDI objects are freed on every path once created, even when the window closed during the
    // blink.
    SelectObject(saveDC, old);
    DeleteObject(saved);
    DeleteDC(saveDC);
}

// Releases a busy flag on every way out of a blink.
class BusyFlag {
  public:
    // Sets the flag on construction and clears it on destruction; copying is deleted so a flag is
    // released exactly once.
    explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;
    ~BusyFlag() { flag_ = false; }

  private:
    bool& flag_;
};

// Compass codes by (dx < 0) * 6 + (dy < 0) * 3 + kind (0 diagonal, 1 x-dominant, 2 y-dominant).
constexpr std::array<int, 12> kCompassByKind = {3, 2, 4, 1, 2, 0, 5, 6, 4, 7, 6, 0};
// Sectors by (dx < 0) + 2 * (dy < 0) + 4 * (the vector counts as flat).
constexpr std::array<int, 8> kSectors = {3, 4, 0, 7, 2, 5, 1, 6};
// Indexed by mod8(sector - heading) in getHeadingDistance.
constexpr std::array<int, 8> kRelativeHeadings = {0, 2, 2, 4, 4, 6, 6, 0};
// Indexed by mod8(sector - base) in getDirection8orRandom, and at random for a zero vector.
constexpr std::array<int, 8> kHitSides = {1, 2, 2, 3, 5, 6, 6, 7};

// Keeps the result in 0-7 for negative v as well: mod8(-3) is (-3 + 8) % 8 = 5.
int mod8(int v) {
    return ((v % 8) + 8) % 8;
}

// The compass code of (dx, dy) when xDominant / yDominant tell the kind.
int compassCode(int dx, int dy, bool xDominant, bool yDominant) {
    // When neither flag is set the kind is diagonal.
    const int kind = xDominant ? 1 : (yDominant ? 2 : 0);
    return kCompassByKind[static_cast<std::size_t>((dx < 0 ? 6 : 0) + (dy < 0 ? 3 : 0) + kind)];
}

// Wide enough for any two 16-bit positions, 0xF0C0 "no point" marks included.
std::uint64_t squaredLength(int dx, int dy) {
    // 64-bit so that squaring differences of 16-bit positions cannot overflow.
    const auto x = static_cast<std::int64_t>(dx);
    const auto y = static_cast<std::int64_t>(dy);
    return static_cast<std::uint64_t>(x * x + y * y);
}

int clampUnit(int v) {
    return std::clamp(v, 0, kTacMaxUnit);
}

} // namespace

// ---- Strategic view ----

void centerStrategicView(POINT cell, int redraw) {
    const StrView v = strView();
    // Only a negative start wraps: e.g. a 40-cell-wide view on cell x 10 starts at -10, which
    // becomes kStrMapWidth - 10.
    int x = cell.x - v.width / 2;
    if (x < 0) x += kStrMapWidth;
    // y is pulled back so the view ends at the map's bottom, raised to 0, then cleared to an even
    // cell; e.g. cell y 18 with height 10 gives 13, stored as 12.
    int y = std::min<int>(cell.y - v.height / 2, kStrMapHeight - v.height);
    y = std::max(y, 0) & ~1;
    const WORD at[2] = {static_cast<WORD>(x * kStrCellPixels), static_cast<WORD>(y * kStrCellPixels)};
    setUDviewPos(at);
    // The position is stored even when no redraw follows; the redraw is skipped under gMapHold or
    // without a main window.
    if (redraw != 1 || gMapHold != 0 || mainWindow() == nullptr) return;
    getMemDC(0);
    redrawStrMap(1);
    releaseMemDC(0);
    repaintMainWindow();
}

int isCellInStrView(POINT cell) {
    const StrView v = strView();
    int x = cell.x;
    // A cell west of the left edge is shifted one map width east, so a view straddling the seam
    // still contains cells with small x.
    if (x < v.left) x += kStrMapWidth;
    return x >= v.left && x < v.left + v.width && cell.y >= v.top && cell.y < v.top + v.height ? 1 : 0;
}

bool strategicCursorFrame(POINT cell, RECT* frame) {
    if (isCellInStrView(cell) == 0) return false;
    const StrView v = strView();
    int x = cell.x;
    if (x < v.left) x += kStrMapWidth;
    const int px = (x - v.left) * kStrCellPixels;
    const int py = (cell.y - v.top) * kStrCellPixels + kMapViewTop;
    // The view's last column or row gets a one-cell frame so that the 16-pixel square does not run
    // past the view.
    const int w = x == v.left + v.width - 1 ? kStrCellPixels : kCursorSide;
    const int h = cell.y == v.top + v.height - 1 ? kStrCellPixels : kCursorSide;
    *frame = RECT{px, py, px + w, py + h};
    return true;
}

void drawStrategicCursor(POINT cell, int n) {
    if (gStrCursorBusy || gMapHold != 0) return;
    // BusyFlag clears the flag on every way out, including when blinkFrame returns early.
    BusyFlag busy(gStrCursorBusy);
    RECT frame{};
    if (strategicCursorFrame(cell, &frame)) blinkFrame(frame, n);
}

std::vector<GridMark> listMapGridMarks() {
    std::vector<GridMark> marks;
    int mode = getWeatherMode();
    // Mode 0 yields no marks; 99 takes mode 1's offset.
    if (mode == 0) return marks;
    if (mode == 99) mode = 1;
    // Where the mark stands in each 10 x 10 block, for modes 1 to 4 and any other.
    constexpr std::array<POINT, 5> kMarkOffsets = {{{2, 2}, {6, 2}, {6, 6}, {2, 6}, {4, 4}}};
    const POINT offset = kMarkOffsets[static_cast<std::size_t>(mode >= 1 && mode <= 4 ? mode - 1 : 4)];
    const int ox = offset.x, oy = offset.y;
    const StrView v = strView();
    // The first mark column is the block start at or before the left edge plus the offset, moved
    // one block on when that lies left of the view; e.g. left 23 with offset 6 gives 26, while
    // left 27 gives 26 < 27 and so 36.
    int firstX = v.left / kGridStep * kGridStep + ox;
    if (firstX < v.left) firstX += kGridStep;
    int firstY = v.top / kGridStep * kGridStep + oy;
    if (firstY < v.top) firstY += kGridStep;
    // A view reaching past the map's bottom edge shows no map there, and no weather either.
    const int bottom = std::min(v.top + v.height, kStrMapHeight);
    for (int y = firstY; y < bottom; y += kGridStep) {
        for (int x = firstX; x < v.left + v.width; x += kGridStep) {
            // The weather lookup uses x wrapped at the seam while the pixel position uses the
            // unwrapped x, so marks past the seam continue on screen.
            WORD at[2] = {static_cast<WORD>(x % kStrMapWidth), static_cast<WORD>(y)};
            marks.push_back({(x - v.left) * kStrCellPixels, (y - v.top) * kStrCellPixels + kMapViewTop,
                             getWeatherAt(at)});
        }
    }
    return marks;
}

void drawMapGridMarks(std::span<const GridMark> marks) {
    for (const GridMark& m : marks)
        drawSheet2Mark(m.x, m.y, m.weather);
}

void drawMapGridMarks() {
    drawMapGridMarks(listMapGridMarks());
}

// ---- Tactical view ----

void clampTacViewOrigin() {
    const TacView v = tacView();
    // The lower bound is applied after the upper, so a view larger than the map ends at origin 0.
    setTacOrigin(std::max(std::min(v.x, kTacMapSide - v.width), 0),
                 std::max(std::min(v.y, kTacMapSide - v.height), 0));
}

void scrollViewToPoint(POINT cell, int redraw) {
    TacView v = tacView();
    // The upper bound is kept at 0 or more, so a view larger than the map stays at 0; y is made
    // even before clamping.
    v.x = std::clamp<int>(cell.x - v.width / 2, 0, std::max(kTacMapSide - v.width, 0));
    v.y = std::clamp<int>((cell.y - v.height / 2) & ~1, 0, std::max(kTacMapSide - v.height, 0));
    setTacOrigin(v.x, v.y);
    // The view is marked for redraw even with redraw 0, so the next paint picks up the move.
    markTacViewForRedraw(v);
    if (redraw == 1) paintTacMap(1);
}

int scrollTacticalView(int dx, int dy) {
    TacView v = tacView();
    const int x = std::clamp(v.x + dx, 0, std::max(kTacMapSide - v.width, 0));
    const int y = std::clamp(v.y + dy, 0, std::max(kTacMapSide - v.height, 0));
    // No mark and no paint when the clamp leaves the origin in place, e.g. scrolling left at
    // origin 0.
    if (x == v.x && y == v.y) return 0;
    v.x = x;
    v.y = y;
    setTacOrigin(x, y);
    markTacViewForRedraw(v);
    paintTacMap(1);
    return 1;
}

void redrawViewAt(int flag) {
    markTacViewForRedraw(tacView());
    // Calls the painter directly, without taking the back buffer or repainting the window as
    // paintTacMap does.
    if (gTacMapPainterHook != nullptr) gTacMapPainterHook(flag);
}

int isPointInView(POINT point) {
    const TacView v = tacView();
    const auto inside = [](int p, int origin, int size) {
        // e.g. origin 2 and width 10 cover units 16 to 96, so points 20 to 92 count as inside.
        return origin * kUnitsPerCell + 4 <= p && p <= (origin + size) * kUnitsPerCell - 4;
    };
    return inside(point.x, v.x, v.width) && inside(point.y, v.y, v.height) ? 1 : 0;
}

bool tacticalCursorFrame(POINT point, RECT* frame) {
    const TacView v = tacView();
    // The frame is the 8-unit square at the point intersected with the view, shifted to the view
    // origin and scaled; e.g. at scale 4 a point 8 units right of the origin starts at pixel 32.
    const int left = std::max<int>(point.x, v.x * kUnitsPerCell);
    const int top = std::max<int>(point.y, v.y * kUnitsPerCell);
    const int right = std::min<int>(point.x + kUnitsPerCell, (v.x + v.width) * kUnitsPerCell);
    const int bottom = std::min<int>(point.y + kUnitsPerCell, (v.y + v.height) * kUnitsPerCell);
    if (left >= right || top >= bottom) return false;
    const int ox = v.x * kUnitsPerCell;
    const int oy = v.y * kUnitsPerCell;
    *frame = RECT{(left - ox) * v.scale, (top - oy) * v.scale + kMapViewTop, (right - ox) * v.scale,
                  (bottom - oy) * v.scale + kMapViewTop};
    return true;
}

void drawTacticalCursor(POINT point, int n) {
    // Unlike the strategic cursor, gMapHold does not stop this one.
    if (gTacCursorBusy) return;
    BusyFlag busy(gTacCursorBusy);
    RECT frame{};
    if (tacticalCursorFrame(point, &frame)) blinkFrame(frame, n);
}

// ---- Geometry ----

namespace {

struct Delta {
    int dx, dy, ax, ay;
};

// The vector from the point to the target, whose lengths replace the point.
Delta takeDelta(POINT* from, POINT to) {
    // Writes the absolute lengths back into *from, so the caller's point holds (|dx|, |dy|)
    // afterwards.
    const Delta d{to.x - from->x, to.y - from->y, std::abs(to.x - from->x), std::abs(to.y - from->y)};
    from->x = d.ax;
    from->y = d.ay;
    return d;
}

} // namespace

int getDirectionCode(POINT* from, POINT to) {
    const auto [dx, dy, ax, ay] = takeDelta(from, to);
    // An axis dominates when half its length, rounded up, exceeds the other; e.g. ax 5, ay 2 gives
    // 3 > 2, x-dominant, while ay 3 gives a diagonal.
    return compassCode(dx, dy, (ax + 1) / 2 > ay, (ay + 1) / 2 > ax);
}

int getDirection8(POINT* from, POINT to, int* code) {
    const auto [dx, dy, ax, ay] = takeDelta(from, to);
    // Here dominance needs more than twice the other length: ax 5, ay 2 gives 2 > 2, false, so a
    // diagonal.
    if (code != nullptr) *code = compassCode(dx, dy, ax / 2 > ay, ay / 2 > ax);
    // 0 for dx >= 0 and dy >= 0, 4 for dx < 0 only, 2 for dy < 0 only, 6 for both; a zero vector
    // gives 0.
    int octant = dx < 0 ? 4 : 0;
    if (dy < 0) octant = dx < 0 ? 6 : 2;
    return octant + (ax < ay ? 1 : 0);
}

std::uint64_t integerSquareRoot(std::uint64_t n) {
    if (n == 0) return 0;
    // Newton's steps fall to the floor of the root from any start at or above it: from the power of
    // two just above the root, in a few steps rather than one for every halving of n.
    std::uint64_t x = std::uint64_t{1} << ((std::bit_width(n) + 1) / 2);
    for (;;) {
        const std::uint64_t next = (n / x + x) / 2;
        // The first step that no longer falls marks the floor of the root.
        if (next >= x) return x;
        x = next;
    }
}

int getDistanceDirection(POINT from, POINT to, int* code) {
    // getDirectionCode leaves (|dx|, |dy|) in delta, which then gives the length.
    POINT delta = from;
    const int c = getDirectionCode(&delta, to);
    if (code != nullptr) *code = c;
    return static_cast<int>(integerSquareRoot(squaredLength(delta.x, delta.y)));
}

int getMapDistance(POINT from, POINT to, int* code) {
    const int straight = std::abs(to.x - from.x);
    // When going round the seam is shorter, the western point moves one map width east; e.g. with
    // width 800, x 10 and 790 are 780 apart straight but 20 round, so 10 becomes 810.
    if (kStrMapWidth - straight < straight) {
        if (from.x < to.x)
            from.x += kStrMapWidth;
        else
            to.x += kStrMapWidth;
    }
    return getDistanceDirection(from, to, code);
}

int getHeadingDistance(POINT from, POINT to, int* heading) {
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    // A zero vector sets heading 0 and returns 0 without reading the current heading.
    if (dx == 0 && dy == 0) {
        if (heading != nullptr) *heading = 0;
        return 0;
    }
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    if (heading != nullptr) {
        const int h = *heading;
        // For headings 0 and 4 the vector stays flat unless ay is at least three times ax; for 2
        // and 6 it turns flat only when ax is at least three times ay; other headings compare ax >
        // ay.
        bool flat = ax > ay; // an odd (diagonal) heading
        if (h == 0 || h == 4)
            flat = ax * 3 > ay;
        else if (h == 2 || h == 6)
            flat = ay * 3 <= ax;
        const int sector =
            kSectors[static_cast<std::size_t>((dx < 0 ? 1 : 0) + (dy < 0 ? 2 : 0) + (flat ? 4 : 0))];
        *heading = kRelativeHeadings[static_cast<std::size_t>(mod8(sector - h))];
    }
    return static_cast<int>(integerSquareRoot(squaredLength(dx, dy)));
}

int getDirection8orRandom(POINT from, POINT to, int base) {
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    // A zero vector picks an entry by getRandomRange(0, 7).
    if (dx == 0 && dy == 0) return kHitSides[static_cast<std::size_t>(getRandomRange(0, 7))];
    // Unlike getHeadingDistance, flat here is simply |dx| > |dy|, with no hysteresis.
    const int sector = kSectors[static_cast<std::size_t>((dx < 0 ? 1 : 0) + (dy < 0 ? 2 : 0) +
                                                         (std::abs(dx) > std::abs(dy) ? 4 : 0))];
    return kHitSides[static_cast<std::size_t>(mod8(sector - base))];
}

void offsetPosByDirection(POINT* point, std::int8_t forward, std::int8_t side, int code) {
    const int a = forward;
    const int b = side;
    // Diagonal codes scale the combined components by 7/10, truncating toward zero; e.g. forward
    // 10, side 0 gives sum 7 and diff -7, so code 1 moves by (7, 7).
    const int sum = (a + b) * 7 / 10;
    const int diff = (b - a) * 7 / 10;
    int dx = 0, dy = 0;
    switch (code) {
    case 0:
        dx = a, dy = -b;
        break;
    case 1:
        dx = sum, dy = -diff;
        break;
    case 2:
        dx = b, dy = a;
        break;
    case 3:
        dx = diff, dy = sum;
        break;
    case 4:
        dx = -a, dy = b;
        break;
    case 5:
        dx = -sum, dy = diff;
        break;
    case 6:
        dx = -b, dy = -a;
        break;
    case 7:
        dx = -diff, dy = -sum;
        break;
    // A code outside 0-7 leaves the step at zero; the point is only clamped.
    default:
        break;
    }
    point->x = clampUnit(point->x + dx);
    point->y = clampUnit(point->y + dy);
}

int clipLineToRect(POINT* first, POINT end, POINT min, POINT max) {
    // An end point inside, edges included, leaves first unchanged.
    if (end.x >= min.x && end.x <= max.x && end.y >= min.y && end.y <= max.y) return kClipInside;
    const int x1 = first->x;
    const int y1 = first->y;
    int x = end.x;
    int y = end.y;
    // Each step divides by the line's extent across the edge; a line without one runs along the
    // edge's side and never reaches it.
    const auto toHorizontalEdge = [&](int edge) {
        if (y1 == y) return false;
        x -= static_cast<int>(static_cast<std::int64_t>(x1 - x) * (y - edge) / (y1 - y));
        y = edge;
        return true;
    };
    const auto toVerticalEdge = [&](int edge) {
        if (x1 == x) return false;
        y -= static_cast<int>(static_cast<std::int64_t>(y1 - y) * (x - edge) / (x1 - x));
        x = edge;
        return true;
    };
    // Edges are tried in order on the point as already moved, so a later edge can move a point an
    // earlier step placed.
    if (y < min.y && !toHorizontalEdge(min.y)) return kClipMissed;
    if (x < min.x && !toVerticalEdge(min.x)) return kClipMissed;
    if (x > max.x && !toVerticalEdge(max.x)) return kClipMissed;
    if (y > max.y && !toHorizontalEdge(max.y)) return kClipMissed;
    // Only a moved result writes first.
    first->x = x;
    first->y = y;
    return kClipMoved;
}

// ---- Small window helpers ----

void centerInMainWindow(POINT* out, int width, int height) {
    // A null out does nothing.
    if (out == nullptr) return;
    HWND main = mainWindow();
    RECT client{};
    // Without a main window the client rectangle stays empty and the point is (0, 0), not
    // converted to screen.
    if (main != nullptr) GetClientRect(main, &client);
    const int cw = client.right - client.left;
    const int ch = client.bottom - client.top;
    // A box larger than the client on an axis sits at the client's edge on that axis.
    POINT p{width <= cw ? (cw - width) / 2 : 0, height <= ch ? (ch - height) / 2 : 0};
    if (main != nullptr) ClientToScreen(main, &p);
    *out = p;
}

void centerClientInMainWindow(HWND window, int width, int height) {
    int w = width;
    int h = height;
    // The client size is grown by the frame for the window's style, so the whole window is what
    // gets centred.
    addWindowDecorations(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), 0x3, w, h);
    POINT at{0, 0};
    centerInMainWindow(&at, w, h);
    fitWindowToDesktop(window, at.x, at.y, w, h, TRUE, 1);
}

void setMouseCapture(HWND window) {
    SetCapture(window);
    gCaptureWindow = window;
}

HWND getMouseCapture() {
    return gCaptureWindow;
}

void releaseMouseCapture() {
    ReleaseCapture();
    gCaptureWindow = nullptr;
}

// Passing null turns the painting step off again.
void setTacMapPainter(void (*paint)(int flag)) {
    gTacMapPainterHook = paint;
}
