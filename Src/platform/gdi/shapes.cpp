/*
 * Draws lines, rectangles, ellipses, solid fills and single pixels onto a DC's surface. Each entry
 * point calls prepare, which looks up the DC and fills a Plotter with the DC's draw target and
 * binary raster operation. The Plotter adds the target's origin to logical coordinates and clips
 * to the parts the DC may draw on. It sends whole rows and rectangles to rop2Span and rop2Area,
 * and single points through setValue. Colours become surface values through colourValue before
 * drawing. LineTo draws from and then updates the current position that MoveToEx sets.
 */
#include "platform/gdi/shapes.h"

#include <algorithm>
#include <compare>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/gdi/blit.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/pixel_rows.h"
#include "platform/gdi/rect.h"

namespace platform::gdi {
namespace {

struct Plotter {
    DrawTarget t;
    // prepare sets this from the DC; fills set it back to R2_COPYPEN so that they ignore the DC's
    // mode.
    int rop2 = R2_COPYPEN;

    void plot(int x, int y, std::uint32_t v) const {
        int sx = x + t.originX;
        int sy = y + t.originY;
        // Points outside what the DC may draw on are dropped one at a time.
        if (!t.mayDraw(sx, sy)) return;
        Surface& s = *t.surface;
        // A plain pen needs no read of the pixel under it.
        s.setValue(sx, sy, (rop2 == R2_COPYPEN ? v : applyRop2(rop2, v, s.value(sx, sy))) & s.valueMask());
    }

    // Draws [left, right) of row y (logical coordinates), clipped once for the whole span.
    void span(int left, int right, int y, std::uint32_t v) const {
        int sy = y + t.originY;
        for (const RECT& part : t.parts()) {
            if (sy < part.top || sy >= part.bottom) continue;
            int from = std::max(left + t.originX, static_cast<int>(part.left));
            int to = std::min(right + t.originX, static_cast<int>(part.right));
            rop2Span(*t.surface, sy, from, to, rop2, v);
        }
    }

    // Draws [left, right) × [top, bottom) (logical coordinates), clipped once.
    void area(const RECT& r, std::uint32_t v) const {
        const RECT on{r.left + t.originX, r.top + t.originY, r.right + t.originX, r.bottom + t.originY};
        for (const RECT& part : t.parts())
            rop2Area(*t.surface, rectIntersection(on, part), rop2, v);
    }
};

bool penVisible(const DeviceContext& dc) {
    // A pen of style PS_NULL, like a missing pen, draws nothing.
    return dc.penObject && dc.penObject->style != PS_NULL;
}
bool brushVisible(const DeviceContext& dc) {
    return dc.brushObject && dc.brushObject->style != BS_NULL;
}

// Bresenham from (x1, y1) towards (x2, y2); the end point itself is left out.
void line(const Plotter& p, int x1, int y1, int x2, int y2, std::uint32_t v) {
    // Level and upright lines are spans of rows.
    if (y1 == y2) {
        // The end point is left out in either direction: from x 5 to x 2 draws [3, 6), that is 3,
        // 4 and 5.
        if (x1 < x2)
            p.span(x1, x2, y1, v);
        else
            p.span(x2 + 1, x1 + 1, y1, v);
        return;
    }
    if (x1 == x2) {
        // The same for a column: from y 2 to y 6 draws rows 2 to 5.
        p.area(y1 < y2 ? RECT{x1, y1, x1 + 1, y2} : RECT{x1, y2 + 1, x1 + 1, y1 + 1}, v);
        return;
    }
    int dx = std::abs(x2 - x1);
    int dy = -std::abs(y2 - y1);
    int stepX = x1 < x2 ? 1 : -1;
    int stepY = y1 < y2 ? 1 : -1;
    // dy is kept negative, so err = dx + dy tracks both axes in one sum.
    int err = dx + dy;
    int x = x1;
    int y = y1;
    // The loop stops on reaching the end point before plotting it; (0,0) to (2,1) plots (0,0) and
    // (1,1).
    while (x != x2 || y != y2) {
        p.plot(x, y, v);
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += stepX;
        }
        if (e2 <= dx) {
            err += dx;
            y += stepY;
        }
    }
}

// An outline point, ordered by row, then column.
struct EllipsePoint {
    // Row is declared first, so the defaulted comparison orders by row before column.
    int y;
    int x;
    auto operator<=>(const EllipsePoint&) const = default;
};

// The outline points of the ellipse inscribed in the inclusive box (x0, y0)–(x1, y1), sorted by
// row, then column, each once (one flat list: a circle is drawn for every scouting range). Unless
// ordered, they come in the order they are found, some more than once: enough for a pen that
// leaves the same pixel however often and in whatever order it is plotted.
std::vector<EllipsePoint> ellipsePoints(long long x0, long long y0, long long x1, long long y1,
                                        bool ordered = true) {
    std::vector<EllipsePoint> points;
    points.reserve(static_cast<std::size_t>(4 * (std::llabs(x1 - x0) + std::llabs(y1 - y0)) + 8));
    auto put = [&](long long x, long long y) {
        points.push_back({static_cast<int>(y), static_cast<int>(x)});
    };
    long long a = std::llabs(x1 - x0);
    long long b = std::llabs(y1 - y0);
    // b1 is 1 when b is odd (an even number of rows), and the two halves then start on adjacent
    // middle rows.
    long long b1 = b & 1;
    long long dx = 4 * (1 - a) * b * b;
    long long dy = 4 * (b1 + 1) * a * a;
    long long err = dx + dy + b1 * a * a;
    if (x0 > x1) {
        x0 = x1;
        x1 += a;
    }
    if (y0 > y1) y0 = y1;
    // Rows 0 to 3 (b = 3) give y0 = 2 and y1 = 1; rows 0 to 2 give y0 = y1 = 1.
    y0 += (b + 1) / 2;
    y1 = y0 - b1;
    // From here a holds 8a² and b1 holds 8b², the steps added to dy and dx.
    a *= 8 * a;
    b1 = 8 * b * b;
    // Each step puts four mirrored points, moving rows out from the middle and columns in from the
    // sides until the columns cross.
    do {
        put(x1, y0);
        put(x0, y0);
        put(x0, y1);
        put(x1, y1);
        long long e2 = 2 * err;
        if (e2 <= dy) {
            ++y0;
            --y1;
            err += dy += a;
        }
        if (e2 >= dx || 2 * err > dy) {
            ++x0;
            --x1;
            err += dx += b1;
        }
    } while (x0 <= x1);
    // For a flat ellipse the columns meet before the rows reach the top and bottom; the rest are
    // filled with points at the middle columns.
    while (y0 - y1 < b) {
        put(x0 - 1, y0);
        put(x1 + 1, y0++);
        put(x0 - 1, y1);
        put(x1 + 1, y1--);
    }
    if (!ordered) return points;
    std::sort(points.begin(), points.end());
    // Sorting brings equal points together, so unique leaves each point once.
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

bool prepare(HDC dc, DeviceContext*& context, Plotter& plotter, bool writes = true) {
    context = findDC(dc);
    if (!context) return false;
    // GetPixel passes writes as false; the result is false when drawTarget gives no usable target.
    plotter.t = drawTarget(*context, writes);
    plotter.rop2 = context->rop2;
    return static_cast<bool>(plotter.t);
}

} // namespace
} // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    DeviceContext* context;
    Plotter p;
    if (!rect || !prepare(dc, context, p)) return 0;
    auto object = findBrush(brush);
    if (!object) return 0;
    // A BS_NULL brush succeeds without drawing.
    if (object->style == BS_NULL) return 1;
    p.rop2 = R2_COPYPEN;
    p.area(*rect, colourValue(*context, *p.t.surface, object->colour));
    return 1;
}

namespace platform::gdi {
int fillSolidRect(HDC dc, const RECT& rect, COLORREF colour) {
    DeviceContext* context;
    Plotter p;
    if (!prepare(dc, context, p)) return 0;
    p.rop2 = R2_COPYPEN;
    p.area(rect, colourValue(*context, *p.t.surface, colour));
    return 1;
}
} // namespace platform::gdi

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    DeviceContext* context;
    Plotter p;
    if (!rect || !prepare(dc, context, p)) return 0;
    auto object = findBrush(brush);
    if (!object) return 0;
    // An empty or inverted rectangle also succeeds without drawing.
    if (object->style == BS_NULL || rect->right <= rect->left || rect->bottom <= rect->top) return 1;
    p.rop2 = R2_COPYPEN;
    std::uint32_t v = colourValue(*context, *p.t.surface, object->colour);
    p.span(rect->left, rect->right, rect->top, v);
    p.span(rect->left, rect->right, rect->bottom - 1, v);
    // The sides leave out the top and bottom rows, so with a non-copy mode no pixel is drawn
    // twice: {0,0,4,3} draws rows 0 and 2 in full and columns 0 and 3 on row 1.
    p.area(RECT{rect->left, rect->top + 1, rect->left + 1, rect->bottom - 1}, v);
    p.area(RECT{rect->right - 1, rect->top + 1, rect->right, rect->bottom - 1}, v);
    return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
    DeviceContext* context;
    Plotter p;
    if (!rect || !prepare(dc, context, p)) return FALSE;
    p.rop2 = R2_NOT;
    // R2_NOT ignores the pen value, so 0 is passed.
    p.area(*rect, 0);
    return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    DeviceContext* context;
    Plotter p;
    if (!prepare(dc, context, p)) return CLR_INVALID;
    int sx = x + p.t.originX;
    int sy = y + p.t.originY;
    if (!p.t.mayDraw(sx, sy)) return CLR_INVALID;
    Surface& s = *p.t.surface;
    s.setValue(sx, sy, colourValue(*context, s, colour));
    // The colour is read back from the surface, so it is the colour of the value actually stored.
    return colorrefFromPixel(s.colourAt(sx, sy));
}

void platform::gdi::setCheckerPixels(HDC dc, const RECT& area, COLORREF colour) {
    if (area.left >= area.right || area.top >= area.bottom) return;
    DeviceContext* context;
    Plotter p;
    if (!prepare(dc, context, p)) return;
    Surface& s = *p.t.surface;
    const std::uint32_t v = colourValue(*context, s, colour);
    // A 1-bit surface and the reference path set each pixel through setValue.
    if (s.format() == PixelFormat::Mono1 || referencePathOnly()) {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left + ((y - area.top) & 1); x < area.right; x += 2) {
                const int sx = x + p.t.originX;
                const int sy = y + p.t.originY;
                if (p.t.mayDraw(sx, sy)) s.setValue(sx, sy, v);
            }
        return;
    }
    // Row by row over each part the DC may draw on (they do not overlap): the pixels whose column
    // and row, counted from the area's top left, add up to an even number.
    const RECT on{area.left + p.t.originX, area.top + p.t.originY, area.right + p.t.originX,
                  area.bottom + p.t.originY};
    const RECT within = rectIntersection(rectIntersection(on, p.t.clip), RECT{0, 0, s.width(), s.height()});
    const bool wide = s.format() == PixelFormat::Rgb32;
    // The fourth byte is 0, matching what setValue writes to a 32-bit pixel.
    std::uint8_t value[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                             static_cast<std::uint8_t>(v >> 16), 0};
    for (const RECT& part : p.t.parts()) {
        const RECT r = rectIntersection(within, part);
        if (rectEmpty(r)) continue;
        for (int y = r.top; y < r.bottom; ++y) {
            std::uint8_t* row = s.row(y);
            // Parity is counted from the area's top left, not the part's, so parts line up: on =
            // (10, 20) and r.left = 13 on row 20 start at 14.
            const int first = r.left + ((r.left - on.left + y - on.top) & 1);
            if (wide) {
                for (int x = first; x < r.right; x += 2)
                    std::memcpy(row + 4 * x, value, 4);
            } else {
                for (int x = first; x < r.right; x += 2)
                    row[x] = value[0];
            }
        }
    }
}

COLORREF GetPixel(HDC dc, int x, int y) {
    DeviceContext* context;
    Plotter p;
    if (!prepare(dc, context, p, false)) return CLR_INVALID;
    int sx = x + p.t.originX;
    int sy = y + p.t.originY;
    if (!p.t.mayDraw(sx, sy)) return CLR_INVALID;
    return colorrefFromPixel(p.t.surface->colourAt(sx, sy));
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    DeviceContext* context = findDC(dc);
    if (!context) return FALSE;
    // The old position is handed back before it is replaced.
    if (previous) *previous = context->position;
    context->position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    DeviceContext* context;
    Plotter p;
    if (!prepare(dc, context, p)) return FALSE;
    if (penVisible(*context)) {
        std::uint32_t v = colourValue(*context, *p.t.surface, context->penObject->colour);
        line(p, context->position.x, context->position.y, x, y, v);
    }
    // The position moves even when the pen is invisible; the end point is left undrawn until a
    // later line starts from it.
    context->position = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
    DeviceContext* context;
    Plotter p;
    // The DC's current position is neither used nor changed here.
    if (!points || count < 2 || !prepare(dc, context, p)) return FALSE;
    if (!penVisible(*context)) return TRUE;
    std::uint32_t v = colourValue(*context, *p.t.surface, context->penObject->colour);
    for (int i = 1; i < count; ++i)
        line(p, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, v);
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext* context;
    Plotter p;
    if (!prepare(dc, context, p)) return FALSE;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    bool pen = penVisible(*context);
    if (brushVisible(*context)) {
        std::uint32_t v = colourValue(*context, *p.t.surface, context->brushObject->colour);
        // With a pen the fill is inset by one so that the outline covers the edge: (0,0,5,4) fills
        // {1,1,4,3}.
        int inset = pen ? 1 : 0;
        p.area(RECT{left + inset, top + inset, right - inset, bottom - inset}, v);
    }
    if (pen && right - left >= 1 && bottom - top >= 1) {
        std::uint32_t v = colourValue(*context, *p.t.surface, context->penObject->colour);
        p.span(left, right, top, v);
        // A one-row or one-column rectangle draws its edge once, so a combining mode such as
        // R2_NOT does not undo itself.
        if (bottom - 1 > top) p.span(left, right, bottom - 1, v);
        for (int y = top + 1; y < bottom - 1; ++y) {
            p.plot(left, y, v);
            if (right - 1 > left) p.plot(right - 1, y, v);
        }
    }
    return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext* context;
    Plotter p;
    if (!prepare(dc, context, p)) return FALSE;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    if (right - left < 1 || bottom - top < 1) return TRUE;
    // Only the brush's spans and a pen that combines with the pixel under it need each point once
    // and in rows; a plain pen's outline is the same set of pixels either way.
    const bool ordered = brushVisible(*context) || p.rop2 != R2_COPYPEN;
    // The box is inclusive here, hence right − 1 and bottom − 1.
    const auto points = ellipsePoints(left, top, right - 1, bottom - 1, ordered);
    if (brushVisible(*context)) {
        std::uint32_t v = colourValue(*context, *p.t.surface, context->brushObject->colour);
        // Inside each row's leftmost and rightmost outline points.
        for (auto first = points.begin(); first != points.end();) {
            auto last = first;
            while (std::next(last) != points.end() && std::next(last)->y == first->y)
                ++last;
            // Only strictly between the row's outermost points; a row with one point gives an
            // empty span.
            p.span(first->x + 1, last->x, first->y, v);
            first = std::next(last);
        }
    }
    if (penVisible(*context)) {
        // The outline is drawn after the fill, so the pen wins where they meet.
        std::uint32_t v = colourValue(*context, *p.t.surface, context->penObject->colour);
        for (const EllipsePoint& point : points)
            p.plot(point.x, point.y, v);
    }
    return TRUE;
}
