/*
 * Lays out the working design. layOutDesign clears the grid and the slot counts. It puts each
 * sound part's anchor into the grid and counts its equipment, then sweeps the grid to paint the
 * upper and lower views, clearing the anchors. Next it fills every part's footprint and works out
 * the protected percentage. rebuildDesignLayout runs it, with a painter only when both pixel
 * buffers exist, then repaints. hitShipDesignGrid maps a click to a view cell, and buildCandidate
 * turns that cell and a part-list row into a placed part.
 */
#include "shipyard/design_layout.h"

#include <algorithm>
#include <bit>

#include "shipyard/design_mode.h"
#include "shipyard/design_readout.h"
#include "shipyard/design_views.h"

namespace {

constexpr int kLastColumn = kGridLength - 1;
constexpr int kLastRow = kGridRows - 1;

// Kinds whose box counts into the protected length: those of every hull, then those of one class.
bool isProtectedKind(BYTE kind, HullClass hull) {
    switch (kind) {
    case 0:
    case 6:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 16:
    case 17:
        return true;
    case 19:
        return hull == HullClass::Carrier;
    case 1:
        return hull == HullClass::Battleship || hull == HullClass::Cruiser;
    case 7:
        return hull == HullClass::Battleship;
    case 4:
        return hull == HullClass::Cruiser || hull == HullClass::Destroyer || hull == HullClass::Submarine;
    default:
        return false;
    }
}

// A placed entry the layout can stand: its row listed and its cells in the grid.
bool laidOut(const WorkingDesign& design, const PlacedPart& part) {
    return !part.empty() && part.row < design.hull.listRows && placedPartFitsGrid(part);
}

// The slot takes the code of the last part counted into it, while counts add up; slots past the
// table are ignored.
void countIntoSlot(WorkingDesign& design, const PlacedPart& part, WORD count) {
    const BYTE slot = part.code[9];
    if (slot >= kEquipmentSlots) return;
    design.equipment[slot].code = part.code;
    design.equipment[slot].count = static_cast<WORD>(design.equipment[slot].count + count);
}

// Writes entry n into every cell of its box where both footprints are set; a paired part also into
// its far copy across the middle plane, from the far footprint.
void fillFootprint(WorkingDesign& design, const PlacedPart& part, BYTE n) {
    const PartListRow& row = design.rowOf(part);
    // A shape with no pattern leaves the part with only its anchor.
    if (row.shape >= design.patterns.size()) return;
    const ShapePattern& pattern = design.patterns[row.shape];
    const int rows = std::min<int>(part.ly, kPatternRows);
    const int layers = std::min<int>(part.lz, kPatternRows);
    const int columns = std::min<int>({part.lx, kPatternColumns, kGridLength - part.boxX});
    // Keeps the top `columns` bits, so 3 columns keep 0xE0000000; 32 is handled apart because a
    // 32-bit shift is undefined.
    const std::uint32_t keep = columns >= 32 ? ~0u : ~(~0u >> columns);
    const bool paired = (row.placeFlags & kPlacePaired) != 0;
    // The far copy's first layer mirrors the box across the grid's depth.
    const int farFirst = kGridRows - (part.boxZ + part.lz);
    for (int r = 0; r < rows; ++r) {
        const int y = part.boxY + r;
        if (y > kLastRow) break;
        for (int s = 0; s < layers; ++s) {
            const auto fill = [&](std::uint32_t bits, int z) {
                if (z < 0 || z > kLastRow) return;
                bits &= keep;
                while (bits != 0) {
                    // Bit 31 is column 0; each pass writes the leftmost set column and clears it.
                    const int c = std::countl_zero(bits);
                    design.grid[gridIndex(part.boxX + c, y, z)] = n;
                    bits &= ~(0x80000000u >> c);
                }
            };
            fill(pattern.upper[static_cast<std::size_t>(r)] & pattern.lower[static_cast<std::size_t>(s)],
                 part.boxZ + s);
            if (paired)
                fill(pattern.upper[static_cast<std::size_t>(r)] & pattern.far[static_cast<std::size_t>(s)],
                     farFirst + s);
        }
    }
}

// If high falls below low, the range collapses to low; clamped is set whenever the value moves.
int clampInto(int value, int low, int high, bool& clamped) {
    const int result = std::clamp(value, low, std::max(low, high));
    if (result != value) clamped = true;
    return result;
}

} // namespace

void layOutDesign(WorkingDesign& design, DesignPartPainter* painter) {
    // Clearing everything first lets a rebuild give the same result each time.
    std::fill(design.grid.begin(), design.grid.end(), kEmptyCell);
    for (EquipmentSlotRow& row : design.equipment) {
        row.code = blankPartCode();
        row.count = 0;
    }
    if (painter != nullptr) painter->beginViews();
    const HullClass hullClass = hullClassOf(design.hullKind);
    PlacedParts& parts = design.parts();

    // Anchors, and the equipment counted by slot.
    for (BYTE n = 0; n < kLaidOutParts; ++n) {
        const PlacedPart& part = parts[n];
        if (!laidOut(design, part)) continue;
        design.grid[gridIndex(part.x, part.y, part.z)] = n;
        countIntoSlot(design, part, (design.rowOf(part).placeFlags & kPlacePaired) != 0 ? 2 : 1);
    }
    if (hullClass == HullClass::Submarine) {
        for (WORD n = kFirstGroupPart; n < kPlacedParts; ++n) {
            // Load-only entries add their code[4] count to their slot and take no grid cell.
            if (parts[n].code[1] == kLoadOnlyKind) countIntoSlot(design, parts[n], parts[n].code[4]);
        }
    }

    // The upper view from the far side of the ship to the near, each layer top row last; the lower
    // view from the keel up; anchors are taken out of the grid once drawn.
    for (int z = 0; z < kGridRows; ++z)
        for (int y = kLastRow; y >= 0; --y)
            for (int x = 0; x < kGridLength; ++x) {
                const BYTE n = design.grid[gridIndex(x, y, z)];
                if (n != kEmptyCell && painter != nullptr && design.shown(parts[n]))
                    painter->drawUpper(parts[n]);
            }
    for (int y = kLastRow; y >= 0; --y)
        for (int z = 0; z < kGridRows; ++z)
            for (int x = 0; x < kGridLength; ++x) {
                // This sweep also empties the anchors, so the grid holds only footprints
                // afterwards.
                BYTE& cell = design.grid[gridIndex(x, y, z)];
                if (cell == kEmptyCell) continue;
                if (painter != nullptr && design.shown(parts[cell])) painter->drawLower(parts[cell]);
                cell = kEmptyCell;
            }

    // Footprints, and the length the protected parts cover.
    design.protectedStrip.fill(0);
    // Overlapping footprints keep the later entry's number.
    for (BYTE n = 0; n < kLaidOutParts; ++n) {
        const PlacedPart& part = parts[n];
        if (!laidOut(design, part)) continue;
        fillFootprint(design, part, n);
        if (isProtectedKind(part.code[1], hullClass)) {
            const int end = std::min<int>(part.boxX + part.lx, kGridLength);
            std::fill(design.protectedStrip.begin() + part.boxX, design.protectedStrip.begin() + end,
                      BYTE{1});
        }
    }
    // The span runs from the first to the last marked column, gaps included: first 10 and last 49
    // give 40, or 50% of a length figure of 80.
    const auto first = std::find(design.protectedStrip.begin(), design.protectedStrip.end(), 1);
    if (first == design.protectedStrip.end()) {
        design.protectedPercent = 0;
    } else {
        const auto last = std::find(design.protectedStrip.rbegin(), design.protectedStrip.rend(), 1);
        const int covered = static_cast<int>(design.protectedStrip.rend() - last) -
                            static_cast<int>(first - design.protectedStrip.begin());
        design.protectedPercent = static_cast<WORD>(covered * 100 / hullLengthFigure(design.hullKind));
    }
}

void rebuildDesignLayout() {
    WorkingDesign* design = getWorkingDesign();
    // With no working design, nothing is laid out or repainted.
    if (design == nullptr) return;
    if (design->upperPixels != nullptr && design->lowerPixels != nullptr) {
        DesignViewPainter painter(*design);
        layOutDesign(*design, &painter);
    } else {
        layOutDesign(*design, nullptr);
    }
    repaintDesignGrids();
    drowDesignPerformance();
}

// The column centres the shape on the pointer: column 5 with length 12 gives -1, clamped to 0, and
// the clamped bit is set.
WORD hitShipDesignGrid(POINT point, DesignCell& cell, const PartShapeRow& shape) {
    cell = DesignCell{};
    // A click outside the grid's columns, or in neither view, returns kHitOutside with the cell
    // cleared.
    if (point.x < kGridLeft || point.x > kGridLeft + kGridLength * kCellPixels) return kHitOutside;
    const int viewHeight = kGridRows * kCellPixels;
    int height = 0;
    if (point.y >= kUpperGridTop && point.y < kUpperGridTop + viewHeight) {
        cell.view = static_cast<BYTE>(kHitUpper);
        cell.layer = static_cast<BYTE>((point.y - kUpperGridTop) / kCellPixels);
        height = shape.upperHeight;
    } else if (point.y >= kLowerGridTop && point.y < kLowerGridTop + viewHeight) {
        cell.view = static_cast<BYTE>(kHitLower);
        cell.layer = static_cast<BYTE>((point.y - kLowerGridTop) / kCellPixels);
        height = shape.lowerHeight;
    } else {
        return kHitOutside;
    }
    bool clamped = false;
    cell.column = static_cast<BYTE>(clampInto((point.x - kGridLeft) / kCellPixels - shape.length / 2, 0,
                                              std::min(kGridLength - shape.length, kLastColumn), clamped));
    cell.row = static_cast<BYTE>(
        clampInto(cell.layer - height / 2, 0, std::min(kGridRows - height, kLastRow), clamped));
    return static_cast<WORD>(cell.view | (clamped ? kHitClamped : 0));
}

PlacedPart buildCandidate(const PartCode& inHand, WORD rowNumber, WORD hit, const DesignCell& cell,
                          const PlacedPart& existing) {
    const WorkingDesign* design = getWorkingDesign();
    const BYTE view = static_cast<BYTE>(hit & (kHitUpper | kHitLower));
    // An empty part is returned without a design, without a view bit or for an unlisted row.
    if (design == nullptr || view == 0 || rowNumber >= design->hull.listRows) return emptyPlacedPart();
    const DesignHull& hull = design->hull;
    const PartListRow& row = hull.partList[rowNumber];
    const PartShapeRow& shape = hull.shapes[row.shape];
    const bool centre = (row.placeFlags & kPlaceCentreLine) != 0;
    const bool paired = (row.placeFlags & kPlacePaired) != 0;
    const bool middle = (row.placeFlags & kPlaceMiddlePlane) != 0;
    const bool inset = (row.placeFlags & kPlaceInset) != 0;
    const bool lowerHit = view == kHitLower;
    const int x = std::min<int>(cell.column, kLastColumn);

    // Height: on the hull's top edge, down in it on its lowest row, or hung from its top.
    const int columnA = std::min(x + shape.dx, kLastColumn);
    const int columnB = std::clamp(x + shape.lx - 1, 0, kLastColumn);
    const auto hullRow = [&](int y) { return hull.plan(y, columnA) != 0 || hull.plan(y, columnB) != 0; };
    int r1 = -1, r2 = -1;
    // r1 and r2 are the top and bottom hull rows under the box's first or last column.
    for (int y = 0; y < kGridRows && r1 < 0; ++y)
        if (hullRow(y)) r1 = y;
    for (int y = kLastRow; y >= 0 && r2 < 0; --y)
        if (hullRow(y)) r2 = y;
    int y = 0;
    // With no hull under the box, the part is set against the top of the grid.
    if (r1 < 0) {
        y = kGridRows - (shape.dy + shape.upperHeight);
    } else if ((row.viewFlags & kViewOnDeck) != 0) {
        y = r1 - (shape.dy + shape.ly);
    } else {
        // Otherwise the box bottom sits on r2, and an inset part hangs from r1 when the hull is
        // deep enough for it.
        y = r2 - (shape.dy + shape.ly) + 1;
        const int bottom = r2 == 0 ? kLastRow : r2;
        if (inset && bottom - r1 + 1 >= shape.ly) y = r1 - shape.dy;
    }
    y = std::max(y, 0);

    // Across: on the centre line, against the middle plane, or on the hull's lowest row that takes it.
    const bool middleHitNearPlane = lowerHit && cell.layer >= 10 && cell.layer <= 17;
    int z = 0;
    if (centre && !paired && !(middle && middleHitNearPlane)) {
        z = (kGridRows - shape.lowerHeight) / 2;
    } else if (middle) {
        z = lowerHit && cell.layer < kMiddlePlane ? kMiddlePlane - shape.lowerHeight : kMiddlePlane;
    } else {
        // Takes the highest layer whose side mask admits the row's classes at either end, but not
        // below the middle plane.
        const int lastColumn = std::clamp(x + shape.length - 1, 0, kLastColumn);
        z = -1;
        for (int s = kLastRow; s >= 0 && z < 0; --s)
            if ((hull.side(s, x) & row.classBits) != 0 || (hull.side(s, lastColumn) & row.classBits) != 0)
                z = s;
        z = std::max(z, kMiddlePlane);
        if ((row.placeFlags & kPlaceUnderDeck) != 0) z -= shape.dz + shape.lz - 1 + (inset ? 1 : 0);
    }

    // The view the player points in places the part in that view's direction.
    const bool acrossFromLower = (!centre && !middle) || (centre && paired);
    // The view clicked can then override the height or the layer with the clicked row.
    if (lowerHit && (row.viewFlags & kViewHitLower) != 0 && acrossFromLower) z = cell.row;
    if (!lowerHit && (row.viewFlags & kViewHitUpper) != 0) y = cell.row;
    // An upper-view click on the same row keeps the existing part's layer.
    if (!lowerHit && (row.viewFlags & kViewHitLower) != 0 && acrossFromLower && existing.row == rowNumber)
        z = existing.z;

    // A paired part below the middle plane is mirrored to the far side.
    if (paired && z < kMiddlePlane) z = kGridRows - (z + shape.lowerHeight);
    z = std::clamp(z, 0, std::max(0, kGridRows - shape.lowerHeight));
    y = std::min(y, kLastRow);

    PlacedPart part;
    part.row = rowNumber;
    part.code = row.code;
    // A row whose group is 255 takes the group of the part in hand.
    if (part.code[9] == 255) part.code[9] = inHand[9];
    part.x = static_cast<BYTE>(x);
    part.y = static_cast<BYTE>(y);
    part.z = static_cast<BYTE>(z);
    part.length = shape.length;
    part.upperHeight = shape.upperHeight;
    part.lowerHeight = shape.lowerHeight;
    part.boxX = static_cast<BYTE>(x + shape.dx);
    part.boxY = static_cast<BYTE>(y + shape.dy);
    part.boxZ = static_cast<BYTE>(z + shape.dz);
    part.lx = shape.lx;
    part.ly = shape.ly;
    part.lz = shape.lz;
    return part;
}
