// The layout of the working design: the occupancy grid and the two views rebuilt from the placed
// parts, the protected length, the hit test that turns a point of the design screen into a grid
// cell, and the candidate entry a part in hand would become there.
#pragma once

#include "platform/win/types.h"
#include "shipyard/working_design.h"

// Where the two grids lie on the 640 × 400 design screen.
inline constexpr int kGridLeft = 8;
inline constexpr int kUpperGridTop = 36;
inline constexpr int kLowerGridTop = 152;

// Hit results: the view hit, bit 15 when the cell was pulled back into the grid; 32768 alone for a
// point outside both grids.
inline constexpr WORD kHitLower = 1;
inline constexpr WORD kHitUpper = 2;
inline constexpr WORD kHitClamped = 0x8000;
inline constexpr WORD kHitOutside = 0x8000;

struct DesignCell {
    BYTE view = 0;   // kHitUpper or kHitLower; 0 outside
    BYTE column = 0; // x of the part's anchor
    BYTE row = 0;    // y in the upper view, z in the lower
    BYTE layer = 0;  // the row under the point itself
};

// Rebuilds the grid, the equipment table, the protected length and both views from the placed
// parts, then has the screen show them.
void rebuildDesignLayout();

// Called for each part in the views' drawing order (the upper view back to front across the
// ship, then the lower view top down); null draws nothing.
class DesignPartPainter {
  public:
    virtual ~DesignPartPainter() = default;
    virtual void beginViews() = 0;
    virtual void drawUpper(const PlacedPart& part) = 0;
    virtual void drawLower(const PlacedPart& part) = 0;
};
// The rebuild on a design without the screen: grid, equipment, protected length, and the parts in
// drawing order to the painter.
void layOutDesign(WorkingDesign& design, DesignPartPainter* painter);

// The cell under a point of the design screen for a part of the shape: the column is the point's
// less half the part's length, the row its layer less half the view's height, both pulled back
// into the grid. kHitUpper or kHitLower (bit 15 when pulled back), or 32768 outside both grids.
WORD hitShipDesignGrid(POINT point, DesignCell& cell, const PartShapeRow& shape);

// The entry the part of list row `row` would become at the hit, from the hull's masks and the
// row's placement flags; `existing` is the candidate before it (its z stays when the hit lies in
// the view that does not place it). The code is the row's, with the equipment slot of the part in
// hand where the row leaves it open. An empty entry for a hit outside the grids or a row past the
// list.
PlacedPart buildCandidate(const PartCode& inHand, WORD row, WORD hit, const DesignCell& cell,
                          const PlacedPart& existing);
