// Rectangle arithmetic shared by drawing, painting and hit-testing. A rectangle holds the points
// with left <= x < right and top <= y < bottom; one whose right or bottom does not pass its left or
// top holds nothing.
#pragma once

#include <algorithm>

#include "platform/win/types.h"

namespace platform {

constexpr bool rectEmpty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// The part two rectangles share. An empty result keeps its left and top, with right and bottom
// pulled back to them, so that its width and height are never negative.
constexpr RECT rectIntersection(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

constexpr bool rectContains(const RECT& r, LONG x, LONG y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}
constexpr bool rectContains(const RECT& r, POINT p) {
    return rectContains(r, p.x, p.y);
}

constexpr bool rectCovers(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// The smallest rectangle round both (neither may be empty).
constexpr RECT rectUnion(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

constexpr long long rectArea(const RECT& r) {
    return rectEmpty(r) ? 0 : static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
}

} // namespace platform
