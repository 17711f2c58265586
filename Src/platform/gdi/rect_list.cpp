/*
 * Keeps a bounded list of rectangles whose union is the area. add drops rectangles that lie inside
 * others and then joins pairs whose bounding rectangle adds no pixel. While the list is over its
 * limit, add merges the pair whose bounding rectangle adds the fewest; replacePair carries out
 * both kinds of merge and drops any rectangle the union covers. disjoint clips to an area and cuts
 * the list into horizontal bands at every top and bottom edge. It merges the spans in each band
 * and stretches the band above downwards when the spans repeat.
 */
#include "platform/gdi/rect_list.h"

#include <algorithm>
#include <utility>

namespace platform {

// A limit of 0 is raised to 1, so the merge loop in add stops at one rectangle and never looks for
// a pair among fewer than two.
RectList::RectList(std::size_t limit) : limit_(std::max<std::size_t>(limit, 1)) {}

void RectList::add(const RECT& r) {
    if (rectEmpty(r)) return;
    // A rectangle already covered changes nothing, which also keeps duplicates out.
    for (const RECT& m : rects_)
        if (rectCovers(m, r)) return;
    std::erase_if(rects_, [&](const RECT& m) { return rectCovers(r, m); });
    rects_.push_back(r);
    // One join can make a rectangle that joins with another, so this runs to a fixed point.
    joinExactUnions();
    while (rects_.size() > limit_)
        mergeCheapestPair();
}

void RectList::removeCovered(const RECT& r) {
    std::erase_if(rects_, [&](const RECT& m) { return rectCovers(r, m); });
}

RECT RectList::bounds() const {
    if (rects_.empty()) return RECT{};
    RECT all = rects_.front();
    for (const RECT& m : rects_)
        all = rectUnion(all, m);
    return all;
}

// Neighbours that make one rectangle together (cells side by side in a row or a column) become it,
// as often as that happens anew.
void RectList::joinExactUnions() {
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects_.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < rects_.size() && !joined; ++j) {
                const RECT& a = rects_[i];
                const RECT& b = rects_[j];
                const RECT u = rectUnion(a, b);
                // Joined only when the union adds no pixel.
                if (rectArea(u) != rectArea(a) + rectArea(b) - rectArea(rectIntersection(a, b))) continue;
                replacePair(i, j);
                // replacePair moves entries about, so the scan restarts from the beginning.
                joined = true;
            }
    }
}

void RectList::mergeCheapestPair() {
    // Reached only with more rectangles than the limit, which is at least 1, so at least two
    // exist.
    std::size_t bestI = 0, bestJ = 1;
    long long bestCost = -1;
    for (std::size_t i = 0; i < rects_.size(); ++i)
        for (std::size_t j = i + 1; j < rects_.size(); ++j) {
            // The pixels the bounding rectangle adds beyond the pair's own: {0,0,2,2} and
            // {4,0,6,2} cost 12 − 4 − 4 + 0 = 4. On equal cost the first pair found is kept.
            const long long cost = rectArea(rectUnion(rects_[i], rects_[j])) - rectArea(rects_[i]) -
                                   rectArea(rects_[j]) + rectArea(rectIntersection(rects_[i], rects_[j]));
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                bestI = i;
                bestJ = j;
            }
        }
    replacePair(bestI, bestJ);
}

void RectList::replacePair(std::size_t i, std::size_t j) {
    const RECT u = rectUnion(rects_[i], rects_[j]);
    // The higher index is erased first, so the lower one still points at its rectangle.
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(std::max(i, j)));
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(std::min(i, j)));
    std::erase_if(rects_, [&](const RECT& m) { return rectCovers(u, m); });
    rects_.push_back(u);
}

std::vector<RECT> RectList::disjoint(const RECT& within) const {
    std::vector<RECT> inside;
    for (const RECT& m : rects_)
        if (RECT c = rectIntersection(m, within); !rectEmpty(c)) inside.push_back(c);
    // No rectangle or one clipped rectangle is already disjoint.
    if (inside.size() <= 1) return inside;
    std::vector<LONG> edges;
    for (const RECT& m : inside) {
        edges.push_back(m.top);
        edges.push_back(m.bottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<RECT> out;
    // The rectangles of the band above, still open to grow down into the next band.
    std::size_t openFrom = 0;
    std::vector<std::pair<LONG, LONG>> spans, previous;
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
        const LONG top = edges[k], bottom = edges[k + 1];
        spans.clear();
        for (const RECT& m : inside)
            if (m.top <= top && m.bottom >= bottom) spans.emplace_back(m.left, m.right);
        std::sort(spans.begin(), spans.end());
        // Overlapping or touching spans become one.
        std::size_t n = 0;
        for (const auto& s : spans) {
            // Touching spans also merge: [0,5) and [5,9) become [0,9).
            if (n > 0 && s.first <= spans[n - 1].second)
                spans[n - 1].second = std::max(spans[n - 1].second, s.second);
            else
                spans[n++] = s;
        }
        spans.resize(n);
        // The band above must have produced rectangles that end here; bands [0,5) and [5,8) with
        // the same single span [0,10) give one rectangle {0,0,10,8}.
        if (!spans.empty() && spans == previous && out.size() > openFrom && out.back().bottom == top) {
            for (std::size_t i = openFrom; i < out.size(); ++i)
                out[i].bottom = bottom;
            continue;
        }
        openFrom = out.size();
        for (const auto& [left, right] : spans)
            out.push_back(RECT{left, top, right, bottom});
        // Set only when new rectangles start; when a band is merged into the one above, the spans
        // are already equal.
        previous = spans;
    }
    return out;
}

} // namespace platform
