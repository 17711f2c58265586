// An area of pixels as a short list of rectangles: what a window must paint, what a DC painting it
// may touch, what changed on the desktop since the last frame. Two small rectangles far apart stay
// two rectangles, so that painting and presenting them costs their pixels, not the pixels of the
// rectangle round both.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/gdi/rect.h"

namespace platform {

class RectList {
  public:
    // At most `limit` rectangles are kept (at least 1).
    explicit RectList(std::size_t limit = 16);

    // Adds the rectangle's pixels (an empty one adds nothing). A rectangle it covers goes, one that
    // covers it keeps it out, and two whose union is a rectangle become that rectangle; beyond the
    // limit, the two whose bounding rectangle adds the fewest pixels become that rectangle.
    void add(const RECT& r);
    // Takes out the rectangles that lie wholly inside r; the others stay whole.
    void removeCovered(const RECT& r);
    void clear() { rects_.clear(); }

    bool empty() const { return rects_.empty(); }
    // The rectangles, which may overlap; none is empty.
    std::span<const RECT> rects() const { return rects_; }
    // The smallest rectangle round them all (empty when the list is).
    RECT bounds() const;
    // The same pixels, limited to `within`, as rectangles that do not overlap (rows of equal spans
    // joined), left to right in bands from the top: what a DC may draw on, each pixel once.
    std::vector<RECT> disjoint(const RECT& within) const;

  private:
    void joinExactUnions();
    void mergeCheapestPair();
    // Rectangles i and j become their union, which takes in any other it covers.
    void replacePair(std::size_t i, std::size_t j);

    std::size_t limit_;
    std::vector<RECT> rects_;
};

} // namespace platform
