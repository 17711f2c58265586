/*
 * Tracks which parts of the map view need a redraw, on a grid of square cells, and finds these
 * parts from two successive drawings. MapViewDamage marks cells in three ways: the cells a step's
 * bounds cover, the cells that a band of a line's path crosses, or the cells that a circle's
 * outline may pass through. areas() then merges the marked cells into rectangles. markChangedMarks
 * compares the weather marks pair by pair, and compares the drawing steps by their shared head,
 * shared tail and longest shared run between them. It marks only the steps that were removed or
 * added. stepReaches uses the same geometric tests to find which areas a step's pixels may fall
 * into.
 */
#include "strategy/map_view_damage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

namespace {

// Every mark of the units layer and the weather is a 16-pixel square at most; a flag 16 x 12.
constexpr int kMarkSide = 16;
// A flag is 16 wide and 12 high.
constexpr int kFlagHeight = 12;
// How far an outline drawn by Ellipse or a line's pixels may lie from the ideal curve, in pixels.
constexpr int kOutlineSlack = 3;
// Bresenham's steps may stray one pixel from the ideal segment.
constexpr int kLineSlack = 1;
// The largest table the longest-shared-run search builds; longer lists count as all changed.
constexpr std::size_t kMaxRunTable = std::size_t{1} << 22;

// Rectangles here are half-open: right and bottom lie just past the last pixel.
RECT markRect(int x, int y, int width, int height) {
    return {x, y, x + width, y + height};
}

// Rectangles that only touch at an edge do not overlap, and an empty rectangle overlaps nothing.
bool overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// What bounds a step's pixels (for a circle, its outline's square; for a line, its end points').
RECT stepBounds(const StrMapStep& s) {
    using Kind = StrMapStep::Kind;
    switch (s.kind) {
    case Kind::Register:
        return {0, 0, 0, 0};
    case Kind::Flag:
    case Kind::BorderFlag:
        return markRect(s.x, s.y, kMarkSide, kFlagHeight);
    case Kind::ForceMark:
    case Kind::ArmyMark:
        return markRect(s.x, s.y, kMarkSide, kMarkSide);
    case Kind::Line:
        // The +1 turns the last pixel column and row into the half-open right and bottom edges.
        return {std::min(s.x, s.a) - kLineSlack, std::min(s.y, s.b) - kLineSlack,
                std::max(s.x, s.a) + kLineSlack + 1, std::max(s.y, s.b) + kLineSlack + 1};
    case Kind::Circle: {
        // Field a holds the radius; its absolute value is taken, so a negative radius draws the
        // same square.
        const int r = std::abs(s.a) + kOutlineSlack;
        return {s.x - r, s.y - r, s.x + r + 1, s.y + r + 1};
    }
    }
    return {0, 0, 0, 0};
}

// Whether a circle's outline (centre x, y, radius r) may pass through the area.
bool ringTouches(int x, int y, int r, const RECT& area) {
    if (area.left >= area.right || area.top >= area.bottom) return false;
    const auto square = [](long long v) { return v * v; };
    // The outline can cross the area only if the area's nearest pixel lies within r + slack of the
    // centre and its farthest corner lies at least r − slack away. With centre 0,0 and r 10, an
    // area starting at x 20 is 20 away, which is more than 13, so the test gives false.
    const long long nearX = std::clamp<long long>(x, area.left, area.right - 1) - x;
    const long long nearY = std::clamp<long long>(y, area.top, area.bottom - 1) - y;
    const long long farX = std::max<long long>(std::abs(x - area.left), std::abs(area.right - 1 - x));
    const long long farY = std::max<long long>(std::abs(y - area.top), std::abs(area.bottom - 1 - y));
    const long long outer = std::abs(r) + kOutlineSlack;
    // The inner bound stops at 0 for radii smaller than the slack.
    const long long inner = std::max(0, std::abs(r) - kOutlineSlack);
    return square(nearX) + square(nearY) <= square(outer) && square(farX) + square(farY) >= square(inner);
}

// Whether a line's pixels may lie in the area: the segment, cut to the area widened by the slack
// Bresenham's steps may stray, keeps a part.
bool segmentTouches(const StrMapStep& s, const RECT& area) {
    // The ±0.5 lets pixel centres on the widened border count. The clip below is Liang–Barsky's,
    // over t from 0 to 1 along the segment.
    const double left = area.left - kLineSlack - 0.5, right = area.right - 1 + kLineSlack + 0.5;
    const double top = area.top - kLineSlack - 0.5, bottom = area.bottom - 1 + kLineSlack + 0.5;
    const double dx = s.a - s.x, dy = s.b - s.y;
    double from = 0.0, to = 1.0;
    const auto cut = [&](double p, double q) {
        // When the segment is parallel to this edge, it is kept whole if it lies inside the edge
        // and lost whole otherwise.
        if (p == 0.0) return q >= 0.0;
        const double t = q / p;
        // A negative p means the segment enters across this edge, which raises the start; a
        // positive p means it leaves, which lowers the end.
        if (p < 0.0) {
            if (t > to) return false;
            from = std::max(from, t);
        } else {
            if (t < from) return false;
            to = std::min(to, t);
        }
        return true;
    };
    return cut(-dx, s.x - left) && cut(dx, right - s.x) && cut(-dy, s.y - top) && cut(dy, bottom - s.y) &&
           from <= to;
}

} // namespace

// The grid's first row starts above the client so that the view's rows start at kMapViewTop.
MapViewDamage::MapViewDamage(int width, int height, int side)
    : width_(std::max(0, width)), height_(std::max(0, height)), side_(std::max(1, side)),
      top_(kMapViewTop % side_ - side_), columns_((width_ + side_ - 1) / side_),
      rows_((height_ - top_ + side_ - 1) / side_),
      bits_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0),
      rowCounts_(static_cast<std::size_t>(rows_), 0) {}

// This is floor division, so pixels left of 0 fall in negative columns (x −1 gives −1), which
// mark() then drops.
int MapViewDamage::columnOf(int x) const {
    return x >= 0 ? x / side_ : -((-x + side_ - 1) / side_);
}

// Rows count from top_. If kMapViewTop were 28 and the side 16, top_ would be −4, and y 28 would
// fall in row 2.
int MapViewDamage::rowOf(int y) const {
    const int from = y - top_;
    return from >= 0 ? from / side_ : -((-from + side_ - 1) / side_);
}

// Cells outside the grid are ignored. The counts grow only when a cell changes from unmarked to
// marked, so marking a cell twice counts it once.
void MapViewDamage::mark(int column, int row) {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return;
    unsigned char& bit = bits_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                               static_cast<std::size_t>(column)];
    if (bit == 0) {
        ++marked_;
        ++rowCounts_[static_cast<std::size_t>(row)];
    }
    bit = 1;
}

void MapViewDamage::markArea(const RECT& area) {
    // Clipping to the view first keeps the loops to cells that exist.
    const RECT on{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0),
                  std::min<LONG>(area.right, width_), std::min<LONG>(area.bottom, height_)};
    if (on.left >= on.right || on.top >= on.bottom) return;
    for (int row = rowOf(on.top); row <= rowOf(on.bottom - 1); ++row)
        for (int column = columnOf(on.left); column <= columnOf(on.right - 1); ++column)
            mark(column, row);
}

// Along the longer axis a band of cells at a time: the line's other coordinate over the band,
// widened by the slack Bresenham's steps may stray.
void MapViewDamage::markLine(const StrMapStep& s) {
    const int dx = s.a - s.x;
    const int dy = s.b - s.y;
    // An axis-parallel line's bounds are exact, so no band walk is needed.
    if (dx == 0 || dy == 0) {
        markArea(stepBounds(s));
        return;
    }
    // The walk goes along the longer axis, so each band's cross extent stays at most one cell plus
    // slack.
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int from = alongX ? std::min(s.x, s.a) : std::min(s.y, s.b);
    const int to = alongX ? std::max(s.x, s.a) : std::max(s.y, s.b);
    // The other coordinate at a point of the main axis.
    const auto across = [&](int along) {
        return alongX ? s.y + static_cast<double>(along - s.x) * dy / dx
                      : s.x + static_cast<double>(along - s.y) * dx / dy;
    };
    // Bands line up with the grid: columns start at pixel 0 and rows start at top_.
    const int bandOrigin = alongX ? 0 : top_;
    for (int start = from; start <= to;) {
        // This is floor division again, for band starts above the first row.
        const int band = (start - bandOrigin) >= 0 ? (start - bandOrigin) / side_
                                                   : -((bandOrigin - start + side_ - 1) / side_);
        const int end = std::min(to, bandOrigin + (band + 1) * side_ - 1);
        const double p = across(start);
        const double q = across(end);
        // The line is straight, so over a band its other coordinate lies between its values at the
        // band's two ends. For example, from 0,0 to 32,8 with side 16, the first band spans x
        // 0..15 and y 0..3.75, which gives pixels −1..5.
        const int low = static_cast<int>(std::floor(std::min(p, q))) - kLineSlack;
        const int high = static_cast<int>(std::ceil(std::max(p, q))) + kLineSlack;
        if (alongX)
            markArea({start, low, end + 1, high + 1});
        else
            markArea({low, start, high + 1, end + 1});
        start = end + 1;
    }
}

void MapViewDamage::markCircle(const StrMapStep& s) {
    const RECT bounds = stepBounds(s);
    const RECT on{std::max<LONG>(bounds.left, 0), std::max<LONG>(bounds.top, 0),
                  std::min<LONG>(bounds.right, width_), std::min<LONG>(bounds.bottom, height_)};
    if (on.left >= on.right || on.top >= on.bottom) return;
    for (int row = rowOf(on.top); row <= rowOf(on.bottom - 1); ++row)
        for (int column = columnOf(on.left); column <= columnOf(on.right - 1); ++column) {
            const RECT cell{column * side_, top_ + row * side_, (column + 1) * side_,
                            top_ + (row + 1) * side_};
            // Only cells the outline may cross are marked; the inside of a large circle stays
            // unmarked.
            if (ringTouches(s.x, s.y, s.a, cell)) mark(column, row);
        }
}

void MapViewDamage::markStep(const StrMapStep& step) {
    switch (step.kind) {
    case StrMapStep::Kind::Register:
        return;
    case StrMapStep::Kind::Line:
        markLine(step);
        return;
    case StrMapStep::Kind::Circle:
        markCircle(step);
        return;
    default:
        markArea(stepBounds(step));
        return;
    }
}

// A run of marked cells continues a rectangle from the row above only when its left and right
// edges match that rectangle's exactly; any other run starts a new rectangle.
std::vector<RECT> MapViewDamage::areas() const {
    std::vector<RECT> done;
    // The rectangles still growing down: each a run of the row above.
    std::vector<RECT> open;
    std::vector<RECT> next;
    // The first row starts above the view and the last may pass its bottom, so the rectangles are
    // clipped to the view when they are finished.
    const auto finish = [&](RECT r) {
        r.top = std::max<LONG>(r.top, 0);
        r.bottom = std::min<LONG>(r.bottom, height_);
        r.right = std::min<LONG>(r.right, width_);
        if (r.left < r.right && r.top < r.bottom) done.push_back(r);
    };
    // The loop goes one row past the grid, so the rectangles still open after the last row get
    // finished.
    for (int row = 0; row < rows_ || !open.empty(); ++row) {
        next.clear();
        const int top = top_ + row * side_;
        // A row with no marks is not scanned; every open rectangle then goes unmatched and is
        // finished below.
        if (row < rows_ && rowCounts_[static_cast<std::size_t>(row)] > 0) {
            const unsigned char* bits =
                bits_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_);
            for (int column = 0; column < columns_;) {
                if (bits[column] == 0) {
                    ++column;
                    continue;
                }
                int end = column;
                while (end < columns_ && bits[end] != 0)
                    ++end;
                const LONG left = column * side_;
                const LONG right = end * side_;
                const auto same = std::ranges::find_if(
                    open, [&](const RECT& r) { return r.left == left && r.right == right; });
                if (same != open.end()) {
                    next.push_back({left, same->top, right, top + side_});
                    // The −1 flags this rectangle as continued, so the loop below does not finish
                    // it as well.
                    same->bottom = -1; // taken
                } else {
                    next.push_back({left, top, right, top + side_});
                }
                column = end;
            }
        }
        for (const RECT& r : open)
            if (r.bottom != -1) finish(r);
        std::swap(open, next);
        if (row >= rows_) break;
    }
    for (const RECT& r : open)
        finish(r);
    return done;
}

RECT gridMarkArea(const GridMark& mark) {
    return markRect(mark.x, mark.y, kMarkSide, kMarkSide);
}

bool stepReaches(const StrMapStep& step, const RECT& bounds, std::span<const RECT> areas,
                 std::vector<RECT>* reached) {
    // A register step draws nothing, so it reaches no area.
    if (step.kind == StrMapStep::Kind::Register) return false;
    const RECT box = stepBounds(step);
    if (!overlaps(box, bounds)) return false;
    bool any = false;
    for (const RECT& area : areas) {
        if (!overlaps(box, area)) continue;
        // Circles and lines get the finer tests, because their bounding boxes hold many pixels
        // they never touch.
        if (step.kind == StrMapStep::Kind::Circle && !ringTouches(step.x, step.y, step.a, area)) continue;
        if (step.kind == StrMapStep::Kind::Line && !segmentTouches(step, area)) continue;
        // Without a list, the first area hit is enough to answer.
        if (reached == nullptr) return true;
        reached->push_back(area);
        any = true;
    }
    return any;
}

bool markChangedMarks(const std::vector<GridMark>& oldWeather, const std::vector<GridMark>& newWeather,
                      const StrMapSteps& oldSteps, const StrMapSteps& newSteps, MapViewDamage& damage) {
    // Lists of different lengths cannot be paired; the function returns false without marking
    // anything.
    if (oldWeather.size() != newWeather.size()) return false;
    for (std::size_t i = 0; i < oldWeather.size(); ++i)
        if (!(oldWeather[i] == newWeather[i])) {
            damage.markArea(gridMarkArea(oldWeather[i]));
            damage.markArea(gridMarkArea(newWeather[i]));
        }

    // The drawing steps alone: registering a mark draws nothing.
    const auto drawing = [](const StrMapSteps& steps) {
        std::vector<const StrMapStep*> out;
        out.reserve(steps.size());
        for (const StrMapStep& s : steps)
            if (s.kind != StrMapStep::Kind::Register) out.push_back(&s);
        return out;
    };
    const std::vector<const StrMapStep*> was = drawing(oldSteps);
    const std::vector<const StrMapStep*> now = drawing(newSteps);
    // Steps equal at the head and at the tail are left out of the costly comparison.
    std::size_t head = 0;
    while (head < was.size() && head < now.size() && *was[head] == *now[head])
        ++head;
    std::size_t tail = 0;
    // The tail count is bounded by what the head left over, so no step is counted in both.
    while (tail < was.size() - head && tail < now.size() - head &&
           *was[was.size() - 1 - tail] == *now[now.size() - 1 - tail])
        ++tail;
    const std::span<const StrMapStep* const> a(was.data() + head, was.size() - head - tail);
    const std::span<const StrMapStep* const> b(now.data() + head, now.size() - head - tail);
    std::vector<bool> keptA(a.size(), false), keptB(b.size(), false);
    const std::size_t n = a.size(), m = b.size();
    // A table over this size is not built; every step between the shared head and tail is then
    // marked as changed.
    if (n > 0 && m > 0 && (n + 1) * (m + 1) <= kMaxRunTable) {
        // runs[i][j]: the longest shared run of a[i..] and b[j..].
        std::vector<std::uint16_t> runs((n + 1) * (m + 1), 0);
        const auto at = [&](std::size_t i, std::size_t j) -> std::uint16_t& { return runs[i * (m + 1) + j]; };
        for (std::size_t i = n; i-- > 0;)
            for (std::size_t j = m; j-- > 0;)
                at(i, j) = *a[i] == *b[j] ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1)
                                          : std::max(at(i + 1, j), at(i, j + 1));
        // The walk takes equal pairs as kept, and otherwise steps on the side that keeps the
        // longer run. Old A B C against new A C gives A and C kept, so only B is marked.
        for (std::size_t i = 0, j = 0; i < n && j < m;) {
            if (*a[i] == *b[j]) {
                keptA[i++] = true;
                keptB[j++] = true;
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                ++i;
            } else {
                ++j;
            }
        }
    }
    // Removed steps dirty the places they covered, and added steps dirty the places they will
    // draw.
    for (std::size_t i = 0; i < n; ++i)
        if (!keptA[i]) damage.markStep(*a[i]);
    for (std::size_t j = 0; j < m; ++j)
        if (!keptB[j]) damage.markStep(*b[j]);
    return true;
}
