/*
 * Finds and places parts that stand on the hull's masks, for tests that need a filled working
 * design. standingCandidate hit-tests the cells of each given column, on every layer of the upper
 * and then the lower grid, and keeps the first candidate that standsOnHullMasks accepts.
 * placeSampleDesign places at most one part of each kind, from left to right; placeFullDesign
 * cycles through the rows, searching from midships outward. Both write straight into the current
 * working design's parts, so that design must already be begun.
 */
#include "support/design_samples.h"

#include <array>
#include <vector>

#include "shipyard/design_layout.h"

namespace qorv::test {

// Built once, the order alternates around the middle column. With length L, steps 0, 1, 2 and 3
// give L/2, L/2-1, L/2+1 and L/2-2.
const std::array<int, kGridLength>& midshipsOutward() {
    static const std::array<int, kGridLength> columns = [] {
        std::array<int, kGridLength> out{};
        for (int step = 0; step < kGridLength; ++step)
            out[static_cast<std::size_t>(step)] =
                kGridLength / 2 + (step % 2 == 0 ? step / 2 : -(step + 1) / 2);
        return out;
    }();
    return columns;
}

// Only the end columns x and x2 of the box are tested. A mask reads as zero outside the grid rows,
// and a test passes when the mask shares a bit with the row's classBits. The near and far z of the
// box must both lie in the hull.
bool standsOnHullMasks(const DesignHull& hull, const PartListRow& row, const PlacedPart& p) {
    if (!placedPartFitsGrid(p)) return false;
    const int x = p.boxX, x2 = p.boxX + p.lx - 1, y = p.boxY, z = p.boxZ, ly = p.ly, lz = p.lz;
    const BYTE c = row.classBits;
    const auto M = [&](int yy, int xx) -> BYTE { return yy < 0 || yy >= kGridRows ? 0 : hull.plan(yy, xx); };
    const auto S = [&](int zz, int xx) -> BYTE { return zz < 0 || zz >= kGridRows ? 0 : hull.side(zz, xx); };
    const auto both = [&](BYTE a, BYTE b) { return (a & c) != 0 && (b & c) != 0; };
    const bool sides = both(S(z, x), S(z, x2)) && both(S(z + lz - 1, x), S(z + lz - 1, x2));
    // An on-deck part needs hull on the row under the box and nothing on its bottom row. The
    // fixture turret, with ly 3, stands on y 9 to 11 above deck row 12.
    if ((row.viewFlags & kViewOnDeck) != 0)
        return both(M(y + ly, x), M(y + ly, x2)) && M(y + ly - 1, x) == 0 && M(y + ly - 1, x2) == 0 && sides;
    if (!both(M(y, x), M(y, x2))) return false;
    // An inset part hangs from the deck: its top row is inside the hull and the row above is
    // empty.
    if ((row.placeFlags & kPlaceInset) != 0) return M(y - 1, x) == 0 && M(y - 1, x2) == 0 && sides;
    return both(M(y + ly - 1, x), M(y + ly - 1, x2)) && sides;
}

PlacedPart standingCandidate(WORD rowNumber, std::span<const int> columns) {
    const WorkingDesign* design = getWorkingDesign();
    if (design == nullptr || rowNumber >= design->hull.listRows) return emptyPlacedPart();
    const PartListRow& row = design->hull.partList[rowNumber];
    const PartShapeRow& shape = design->hull.shapes[row.shape];
    for (const int column : columns) {
        for (const int top : {kUpperGridTop, kLowerGridTop})
            for (int layer = 0; layer < kGridRows; ++layer) {
                // Aims one pixel into the cell, offset by half the shape's length. A hit whose
                // resulting column differs from the one asked for is skipped.
                const POINT point{kGridLeft + kCellPixels * (column + shape.length / 2) + 1,
                                  top + kCellPixels * layer + 1};
                DesignCell cell;
                const WORD hit = hitShipDesignGrid(point, cell, shape);
                if (hit == kHitOutside || cell.column != column) continue;
                const PlacedPart part =
                    buildCandidate(blankPartCode(), rowNumber, hit, cell, emptyPlacedPart());
                if (standsOnHullMasks(design->hull, row, part)) return part;
            }
    }
    return emptyPlacedPart();
}

int placeSampleDesign(int most) {
    WorkingDesign* design = getWorkingDesign();
    if (design == nullptr) return 0;
    std::array<bool, kPartKinds> kindPlaced{};
    int placed = 0, nextColumn = 0;
    // Stops at `most` parts or at kHandPlacedParts. Rows whose kind byte is out of range, or whose
    // kind was already placed, are skipped.
    for (WORD r = 0; r < design->hull.listRows && placed < most && placed < kHandPlacedParts; ++r) {
        const PartListRow& row = design->hull.partList[r];
        if (row.code[1] >= kPartKinds || kindPlaced[row.code[1]]) continue;
        std::vector<int> columns;
        for (int x = nextColumn; x + design->hull.shapes[row.shape].length <= kGridLength; ++x)
            columns.push_back(x);
        const PlacedPart part = standingCandidate(r, columns);
        if (part.empty()) continue;
        design->parts()[static_cast<std::size_t>(placed++)] = part;
        kindPlaced[row.code[1]] = true;
        // The next search starts one column past the placed part's end, so each part lies to the
        // right of the one before it, with a column between them.
        nextColumn = part.x + part.length + 1;
    }
    return placed;
}

void placeFullDesign(int count) {
    WorkingDesign* design = getWorkingDesign();
    if (design == nullptr || design->hull.listRows == 0) return;
    WORD r = 0;
    // The row index advances after every try, so successive parts come from different rows. A slot
    // for which no row stands gets the empty part.
    for (int n = 0; n < count && n < kPlacedParts; ++n) {
        PlacedPart part = emptyPlacedPart();
        for (WORD tried = 0; tried < design->hull.listRows && part.empty(); ++tried) {
            part = standingCandidate(r, midshipsOutward());
            r = static_cast<WORD>((r + 1) % design->hull.listRows);
        }
        design->parts()[static_cast<std::size_t>(n)] = part;
    }
}

} // namespace qorv::test
