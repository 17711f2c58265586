/*
 * Builds a small hull in memory, with the cell footprints of its shapes, and opens a working
 * design on it. fixtureHull fills the plan and side masks across x 10 to 145, defines five shapes
 * and six part rows, and marks every other list row unused with 255. fixturePatterns gives each
 * shape the cells of its upper, lower and far views. beginFixtureDesign passes both to
 * beginWorkingDesign, and fixtureCandidate needs that design to exist before it hit-tests a screen
 * point against a row's shape.
 */
#include "support/design_fixture.h"

#include <gtest/gtest.h>

#include "shipyard/design_layout.h"

namespace qorv::test {

namespace {

// Cell 0 is the top bit. cells(0, 5) gives 0xFC000000 and cells(1, 4) gives 0x78000000.
std::uint32_t cells(int first, int last) {
    std::uint32_t bits = 0;
    for (int c = first; c <= last; ++c)
        bits |= 0x80000000u >> c;
    return bits;
}

// Both pictures are set to 0 and the far picture to 65535; limit keeps the value PartShapeRow
// starts with.
PartShapeRow shape(BYTE length, BYTE upper, BYTE lower, BYTE lx, BYTE ly, BYTE lz, BYTE dy = 0) {
    PartShapeRow s;
    s.upperPicture = 0;
    s.lowerPicture = 0;
    s.farPicture = 65535;
    s.length = length;
    s.upperHeight = upper;
    s.lowerHeight = lower;
    s.dy = dy;
    s.lx = lx;
    s.ly = ly;
    s.lz = lz;
    return s;
}

PartListRow row(PartCode code, BYTE shapeNumber, BYTE view, BYTE classes, BYTE place) {
    PartListRow r;
    r.code = code;
    r.shape = shapeNumber;
    r.viewFlags = view;
    r.classBits = classes;
    r.placeFlags = place;
    return r;
}

// Only bytes 0, 1, 2 and 9 are set; the rest keep blankPartCode's values. Slot 255 leaves the slot
// open.
PartCode code(BYTE group, BYTE kind, BYTE grade, BYTE slot = 255) {
    PartCode c = blankPartCode();
    c[0] = group;
    c[1] = kind;
    c[2] = grade;
    c[9] = slot;
    return c;
}

constexpr BYTE kDeckClasses = 0x48;  // deck and breadth
constexpr BYTE kInnerClasses = 0x45; // the hull below the deck and breadth

} // namespace

DesignHull fixtureHull(BYTE hullKind) {
    DesignHull hull;
    hull.hullKind = hullKind;
    // The deck row gets 0x08 in every column. Each row below it gets 0x04, or 0x01 from x 78
    // onward, with 0x10 added on the row just under the deck; so x 78, y 13 holds 0x11. Side
    // columns z 4 to 23 get 0x40, with 0x80 added on the two outermost.
    for (int x = kFixtureFirstX; x <= kFixtureLastX; ++x) {
        hull.planMask[static_cast<std::size_t>(kFixtureDeck * kGridLength + x)] = 0x08;
        for (int y = kFixtureDeck + 1; y < kGridRows; ++y)
            hull.planMask[static_cast<std::size_t>(y * kGridLength + x)] =
                static_cast<BYTE>((x >= 78 ? 0x01 : 0x04) | (y == kFixtureDeck + 1 ? 0x10 : 0));
        for (int z = 4; z <= kFixtureNearSide; ++z)
            hull.sideMask[static_cast<std::size_t>(z * kGridLength + x)] =
                static_cast<BYTE>(0x40 | (z == 4 || z == kFixtureNearSide ? 0x80 : 0));
    }
    hull.shapes[0] = shape(8, 3, 4, 6, 3, 4);
    hull.shapes[1] = shape(2, 1, 2, 2, 1, 2);
    hull.shapes[1].farPicture = 1;
    hull.shapes[2] = shape(6, 4, 4, 6, 4, 4);
    hull.shapes[3] = shape(5, 3, 4, 5, 3, 4);
    hull.shapes[4] = shape(4, 6, 3, 4, 4, 3, 2);
    hull.shapes[4].limit = 1;
    PartListRow unused;
    unused.code = blankPartCode();
    // Rows past the six fixture rows have all fields set to 255.
    unused.shape = unused.viewFlags = unused.classBits = unused.placeFlags = 255;
    hull.partList.fill(unused);
    hull.partList[kTurretRow] = row(code(0, 0, 4), 0, kViewOnDeck, kDeckClasses, kPlaceCentreLine);
    hull.partList[kSideMountRow] =
        row(code(0, 3, 3), 1, kViewOnDeck | kViewHitLower, kDeckClasses, kPlacePaired);
    hull.partList[kBoilerRow] = row(code(1, 8, 0, 8), 2, kViewNotInPreview, kInnerClasses,
                                    kPlacePaired | kPlaceMiddlePlane | kPlaceBoxOutline);
    hull.partList[kHangarRow] = row(code(5, 15, 0, 15), 3, kViewHitLower | kViewNotInPreview, kDeckClasses,
                                    kPlaceInset | kPlaceBoxOutline);
    hull.partList[kBridgeRow] = row(code(3, 16, 0, 16), 4, kViewOnDeck, kDeckClasses, kPlaceCentreLine);
    hull.partList[kHeightMountRow] = row(code(0, 6, 0), 1, kViewHitUpper, kDeckClasses, 0);
    // Only the first six list rows are in use.
    hull.listRows = kFixtureRows;
    hull.parts.fill(emptyPlacedPart());
    return hull;
}

// Each footprint is as wide as its shape's lx. Shape 3 has lx 5, so its rows use cells 0 to 4;
// shape 4 has lx 4, so its rows use cells 0 to 3.
std::vector<ShapePattern> fixturePatterns() {
    std::vector<ShapePattern> patterns(5);
    // The turret's house narrows on its top row; its barrels take no cells.
    patterns[0].upper = {cells(1, 4), cells(0, 5), cells(0, 5)};
    patterns[0].lower = {cells(0, 5), cells(0, 5), cells(0, 5), cells(0, 5)};
    patterns[1].upper = {cells(0, 1)};
    patterns[1].lower = {cells(0, 1), cells(0, 0)};
    patterns[1].far = {cells(0, 0), cells(0, 1)};
    for (int r = 0; r < 4; ++r) {
        patterns[2].upper[static_cast<std::size_t>(r)] = cells(0, 5);
        patterns[2].lower[static_cast<std::size_t>(r)] = cells(0, 5);
        patterns[2].far[static_cast<std::size_t>(r)] = cells(0, 5);
        patterns[3].lower[static_cast<std::size_t>(r)] = cells(0, 4);
        patterns[4].upper[static_cast<std::size_t>(r)] = cells(0, 3);
    }
    patterns[3].upper = {cells(0, 4), cells(0, 4), cells(0, 4)};
    patterns[4].lower = {cells(0, 3), cells(0, 3), cells(0, 3)};
    return patterns;
}

WorkingDesign& beginFixtureDesign(BYTE hullKind) {
    return beginWorkingDesign(fixtureHull(hullKind), fixturePatterns());
}

PlacedPart fixtureCandidate(WORD rowNumber, int x, int y, BYTE slot) {
    const WorkingDesign* design = getWorkingDesign();
    EXPECT_NE(design, nullptr);
    // The EXPECT records the failure, and the early return lets the test go on without
    // dereferencing a null design.
    if (design == nullptr) return emptyPlacedPart();
    DesignCell cell;
    const PartShapeRow& rowShape = design->hull.shapes[design->hull.partList[rowNumber].shape];
    const WORD hit = hitShipDesignGrid(POINT{x, y}, cell, rowShape);
    EXPECT_NE(hit, kHitOutside) << x << "," << y;
    // The part in hand is blank except for its slot in byte 9; buildCandidate fills the rest from
    // the row and the hit cell.
    PartCode inHand = blankPartCode();
    inHand[9] = slot;
    return buildCandidate(inHand, rowNumber, hit, cell, emptyPlacedPart());
}

} // namespace qorv::test
