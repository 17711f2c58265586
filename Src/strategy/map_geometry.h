// What both map views need around their painters: moving and centring the strategic and tactical
// views, whether a point is visible, the blinking cursor frame on either map, the weather marks on
// the strategic grid, distances and compass directions (with the east-west wrap of the strategic
// map), and a few small window helpers.
//
// Compass codes: 0 north (y decreasing), 1 north-east, 2 east (x increasing), 3 south-east,
// 4 south, 5 south-west, 6 west, 7 north-west. Strategic cells are 8 pixels; tactical positions are
// map units (0-511, 8 a cell). Both maps are drawn 28 pixels below the main client top.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/win/types.h"

// Set to 1 by long modal operations: the strategic view is not repainted here and its cursor does
// not blink meanwhile.
extern BYTE gMapHold;

// Either map picture starts this far below the main client top (under the command bar).
inline constexpr int kMapViewTop = 28;

// Strategic view.
// Centres the view on the cell: x wraps to the map's east end, y stays on the map and is an even
// cell. With redraw 1 (and no hold) the map is rebuilt in the back buffer and the main window
// repainted.
void centerStrategicView(POINT cell, int redraw);
// 1 when the cell lies in the view (a cell west of the view's left edge counts past the seam).
int isCellInStrView(POINT cell);
// The cursor frame of a visible cell in client pixels: 16 x 16, cut to 8 in the view's last
// column or row; false for a cell out of view.
bool strategicCursorFrame(POINT cell, RECT* frame);
// Blinks the frame of the cell n times on the main window (kBlinkTicks each half), then puts the
// picture back. Silent while one blink runs, under gMapHold, or for a cell out of view.
void drawStrategicCursor(POINT cell, int n);
// The ticks each half of a blinking frame or mark lasts; the blinks of a list's jump to a cell.
inline constexpr int kBlinkTicks = 5;
inline constexpr int kCursorBlinks = 3;
// The weather marks of a 10-cell grid over the visible map, by the ini weather display mode
// (0 none, 1-4 a corner of each block, 99 as 1, others the centre), onto the drawing DC.
void drawMapGridMarks();
// The same in two steps: where each mark goes (client pixels) with the weather it shows, row by
// row; then the marks drawn.
struct GridMark {
    int x, y, weather;
    friend bool operator==(const GridMark&, const GridMark&) = default;
};
std::vector<GridMark> listMapGridMarks();
void drawMapGridMarks(std::span<const GridMark> marks);

// Tactical view (origin and size in cells, by the view's size index).
// Pulls the origin back so that origin + size stays within the 64 cells on both axes.
void clampTacViewOrigin();
// Puts the cell in the middle of the view (y on an even cell), marks the view for redraw and,
// with redraw 1, paints it.
void scrollViewToPoint(POINT cell, int redraw);
// Moves the origin by (dx, dy) within the map; 1 and a repaint when it moved, else 0.
int scrollTacticalView(int dx, int dy);
// Marks the visible cells for redraw and paints the map with the flag.
void redrawViewAt(int flag);
// 1 when the unit point lies in the view with a margin of 4 units on each side.
int isPointInView(POINT point);
// The cursor frame of a unit point in client pixels: the point to the point + 8 units, cut to the
// view; false when nothing of it is in view.
bool tacticalCursorFrame(POINT point, RECT* frame);
// Blinks the frame n times as the strategic cursor does, with a busy flag of its own.
void drawTacticalCursor(POINT point, int n);

// Geometry. The first point of getDirectionCode and getDirection8 takes (|dx|, |dy|) back.
int getDirectionCode(POINT* from, POINT to);
// The octant 0-7 (4 for dx < 0, 2 for dy < 0, 6 for both, plus 1 when |dx| < |dy|); the compass
// code goes to code, an axis only when one length is more than twice the other.
int getDirection8(POINT* from, POINT to, int* code);
// The floor of n's square root, by Newton's iteration.
std::uint64_t integerSquareRoot(std::uint64_t n);
// Distance (integer square root) and compass code from one point to the other.
int getDistanceDirection(POINT from, POINT to, int* code);
// The same on the strategic map, going round the 800-cell seam when that is shorter.
int getMapDistance(POINT from, POINT to, int* code);
// Strategic distances in nautical miles: a map cell is 22.4 miles.
inline constexpr int kMilesPerTenCells = 224;
// Cells to nautical miles, rounded down, in the caller's integer type.
template <typename T> constexpr T mapMiles(T cells) {
    return static_cast<T>(cells * kMilesPerTenCells / 10);
}
// Distance, with the heading turned toward the vector with hysteresis (a flat vector against the
// current heading needs a ratio of 3); a zero vector makes the heading 0 and gives 0.
int getHeadingDistance(POINT from, POINT to, int* heading);
// The side of a unit facing the vector, relative to the base heading: one of 1, 2, 3, 5, 6, 7;
// random for a zero vector.
int getDirection8orRandom(POINT from, POINT to, int base);
// Moves a unit point by the step (forward, side) turned into the compass code, diagonals at 7/10;
// the point stays within 0-511 on both axes.
void offsetPosByDirection(POINT* point, std::int8_t forward, std::int8_t side, int code);

inline constexpr int kClipInside = 0;
inline constexpr int kClipMoved = 1;
// The line runs parallel to an edge it lies outside of: it never meets the rectangle.
inline constexpr int kClipMissed = 2;
// Moves the end point along the line toward the first point onto the rectangle [min, max] (edges
// inclusive; top, left, right, bottom in turn) and writes it into first: kClipMoved. kClipInside
// when the end point is already inside, kClipMissed for a line parallel to an edge it lies outside
// of; first is unchanged in both, and a caller draws nothing on kClipMissed.
int clipLineToRect(POINT* first, POINT end, POINT min, POINT max);

// Small window helpers.
// The screen point that centres a box in the main client area; on an axis where it does not fit,
// the client area's own edge.
void centerInMainWindow(POINT* out, int width, int height);
// Sizes a popup so that its client area is width × height and centres it in the main client area,
// kept on the desktop.
void centerClientInMainWindow(HWND window, int width, int height);
// SetCapture that remembers the window; the window remembered; ReleaseCapture that forgets it.
void setMouseCapture(HWND window);
HWND getMouseCapture();
void releaseMouseCapture();

// The tactical view's painter (drawTacMap), which the tactical moves repaint with after a scroll,
// lies above this module (tactics/tactical_painter.h): it is handed over as the program starts.
void setTacMapPainter(void (*paint)(int flag));
