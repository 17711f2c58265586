// The layout of the working design on the fixture hull: points of the design screen turned into
// grid cells, the candidate a part becomes there, the grid and equipment rebuilt from the placed
// parts, and the protected length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shipyard/design_layout.h"
#include "support/design_fixture.h"

namespace {

using namespace qorv::test;

const PartShapeRow& shapeOfRow(WORD row) {
    const WorkingDesign& d = *getWorkingDesign();
    return d.hull.shapes[d.hull.partList[row].shape];
}

TEST(DesignLayoutTest, PointsBecomeCellsOfTheViewUnderThem) {
    beginFixtureDesign();
    // The turret's shape: 8 cells long, 3 high in the upper view, 4 across in the lower.
    const PartShapeRow& turret = shapeOfRow(kTurretRow);
    struct Case {
        int x, y;
        WORD result;
        BYTE column, row;
    };
    const Case cases[] = {
        {7, 60, kHitOutside, 0, 0},
        {633, 60, kHitOutside, 0, 0},
        {100, 35, kHitOutside, 0, 0},
        {100, 148, kHitOutside, 0, 0},
        {100, 151, kHitOutside, 0, 0},
        {100, 264, kHitOutside, 0, 0},
        {100, 60, kHitUpper, 19, 5},
        {100, 200, kHitLower, 19, 10},
        {100, 140, kHitUpper, 19, 25},
        {100, 147, kHitUpper | kHitClamped, 19, 25},
        // Pulled back into the grid: the left end, the top, the right end (156 - 8), the bottom (28 - 4).
        {8, 36, kHitUpper | kHitClamped, 0, 0},
        {632, 200, kHitLower | kHitClamped, 148, 10},
        {631, 263, kHitLower | kHitClamped, 148, 24},
    };
    for (const Case& c : cases) {
        DesignCell cell;
        const WORD hit = hitShipDesignGrid(POINT{c.x, c.y}, cell, turret);
        EXPECT_EQ(hit, c.result) << c.x << "," << c.y;
        if (c.result == kHitOutside) {
            EXPECT_EQ(cell.view, 0) << c.x << "," << c.y;
            EXPECT_TRUE(buildCandidate(blankPartCode(), kTurretRow, hit, cell, emptyPlacedPart()).empty())
                << c.x << "," << c.y << ": no candidate off the grids";
            continue;
        }
        EXPECT_EQ(cell.column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(cell.row, c.row) << c.x << "," << c.y;
    }
}

TEST(DesignLayoutTest, CandidatesStandWhereTheirRowsPlaceThem) {
    beginFixtureDesign();
    struct Case {
        const char* what;
        WORD row;
        int x, y; // a point of the design screen
        BYTE ax, ay, az;
    };
    // Column of x = 100 is 23 less half the part's length.
    const Case cases[] = {
        {"a turret stands on the deck on the centre line", kTurretRow, 100, 60, 19, 9, 12},
        {"a bridge's box, two rows under its top, stands on the deck", kBridgeRow, 100, 60, 21, 6, 12},
        {"machinery rests on the keel against the middle plane", kBoilerRow, 100, 60, 20, 24, 14},
        {"a hangar hangs from the deck", kHangarRow, 100, 60, 21, 12, 23},
        {"a mount placed in height takes the row pointed at", kHeightMountRow, 100, 48, 22, 3, 23},
        {"a side mount pointed at in the lower view takes that row", kSideMountRow, 100, 152 + 4 * 20, 22, 11,
         19},
        {"a side mount pointed at in the upper view stands on the near edge", kSideMountRow, 100, 60, 22, 11,
         23},
        {"off the hull's length a part falls to the grid's foot", kTurretRow, 16, 60, 0, 25, 12},
    };
    for (const Case& c : cases) {
        const PlacedPart p = fixtureCandidate(c.row, c.x, c.y);
        EXPECT_EQ(p.row, c.row) << c.what;
        EXPECT_EQ(p.x, c.ax) << c.what;
        EXPECT_EQ(p.y, c.ay) << c.what;
        EXPECT_EQ(p.z, c.az) << c.what;
        const PartShapeRow& s = shapeOfRow(c.row);
        EXPECT_EQ(p.boxX, p.x + s.dx) << c.what;
        EXPECT_EQ(p.boxY, p.y + s.dy) << c.what;
        EXPECT_EQ(p.boxZ, p.z + s.dz) << c.what;
        EXPECT_EQ(p.length, s.length) << c.what;
        EXPECT_EQ(p.ly, s.ly) << c.what;
    }
}

TEST(DesignLayoutTest, PairedPartsPlacedAboveTheMiddlePlaneAreMirroredBelowIt) {
    beginFixtureDesign();
    struct Case {
        const char* what;
        WORD row;
        int layer; // of the lower view
        BYTE z;
    };
    const Case cases[] = {
        // The mount's lower height is 2: layer 6 gives row 5, mirrored to 28 - (5 + 2).
        {"a side mount", kSideMountRow, 6, 21},
        {"a side mount already below", kSideMountRow, 20, 19},
        // Machinery pointed at above the plane lies against it from above (14 - 4), then mirrored.
        {"machinery", kBoilerRow, 5, 14},
        {"machinery below", kBoilerRow, 20, 14},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixtureCandidate(c.row, 100, 152 + 4 * c.layer + 1).z, c.z) << c.what;
}

TEST(DesignLayoutTest, APartPlacedAcrossKeepsItsRowWhilePointedAtInTheOtherView) {
    beginFixtureDesign();
    const PlacedPart across = fixtureCandidate(kSideMountRow, 100, 152 + 4 * 16);
    ASSERT_EQ(across.z, 15);
    DesignCell cell;
    const WORD hit = hitShipDesignGrid(POINT{140, 60}, cell, shapeOfRow(kSideMountRow));
    const PlacedPart moved = buildCandidate(blankPartCode(), kSideMountRow, hit, cell, across);
    EXPECT_EQ(moved.x, 32);
    EXPECT_EQ(moved.z, 15);
    // A candidate of another row does not lend its z.
    const PlacedPart fresh =
        buildCandidate(blankPartCode(), kSideMountRow, hit, cell, fixtureCandidate(kTurretRow, 100, 60));
    EXPECT_EQ(fresh.z, kFixtureNearSide);
}

TEST(DesignLayoutTest, TheCandidateTakesTheSlotOfThePartInHandWhereTheRowLeavesItOpen) {
    beginFixtureDesign();
    EXPECT_EQ(fixtureCandidate(kTurretRow, 100, 60, 4).code[9], 4);
    EXPECT_EQ(fixtureCandidate(kBoilerRow, 100, 60, 4).code[9], 8);
}

// Every cell of the grid holding entry n.
std::vector<std::uint32_t> cellsOf(const WorkingDesign& d, BYTE n) {
    std::vector<std::uint32_t> cells;
    for (std::uint32_t i = 0; i < kGridSize; ++i)
        if (d.grid[i] == n) cells.push_back(i);
    return cells;
}

TEST(DesignLayoutTest, TheGridHoldsEachPartsFootprintAndThePairedPartsMirror) {
    WorkingDesign& d = beginFixtureDesign();
    d.parts()[0] = fixtureCandidate(kTurretRow, 100, 60, 3);           // anchor 19, 9, 12
    d.parts()[5] = fixtureCandidate(kBoilerRow, 200, 60);              // anchor 45, 24, 14
    d.parts()[7] = fixtureCandidate(kSideMountRow, 300, 152 + 4 * 20); // anchor 72, 11, 19
    layOutDesign(d, nullptr);

    // The turret: 4 + 6 + 6 cells in each of 4 layers; its house's top row is narrower, so its
    // anchor cell stays empty.
    EXPECT_EQ(cellsOf(d, 0).size(), 16u * 4u);
    EXPECT_EQ(d.cell(19, 9, 12), kEmptyCell);
    EXPECT_EQ(d.cell(20, 9, 12), 0);
    EXPECT_EQ(d.cell(24, 11, 15), 0);
    EXPECT_EQ(d.cell(25, 10, 12), kEmptyCell) << "the barrels take no cells";
    // The machinery: 6 × 4 × 4 at z 14-17 and again at 10-13.
    EXPECT_EQ(cellsOf(d, 5).size(), 2u * 6u * 4u * 4u);
    EXPECT_EQ(d.cell(45, 24, 14), 5);
    EXPECT_EQ(d.cell(50, 27, 10), 5);
    EXPECT_EQ(d.cell(50, 27, 18), kEmptyCell);
    // The side mount's near copy (rows 2 + 1 at z 19, 20) and its far copy from the far footprint.
    EXPECT_EQ(d.cell(73, 11, 19), 7);
    EXPECT_EQ(d.cell(73, 11, 20), kEmptyCell);
    EXPECT_EQ(d.cell(72, 11, 7), 7);
    EXPECT_EQ(d.cell(73, 11, 7), kEmptyCell);
    EXPECT_EQ(d.cell(73, 11, 8), 7);
    EXPECT_EQ(cellsOf(d, 7).size(), 6u);

    // Counted by slot, a paired part twice.
    EXPECT_EQ(d.equipment[3].count, 1);
    EXPECT_EQ(d.equipment[3].code, d.parts()[0].code);
    EXPECT_EQ(d.equipment[8].count, 2);
    EXPECT_EQ(d.equipment[0].count, 2);
    EXPECT_EQ(getDesignSlotPattern(d.parts()[5].code), &d.equipment[8]);
    EXPECT_EQ(getDesignPattern(8), d.parts()[5].code);
    EXPECT_EQ(getDesignPattern(25), blankPartCode());
    EXPECT_EQ(d.equipment[1].count, 0);
    EXPECT_EQ(d.equipment[1].code, blankPartCode());

    // A rebuild starts over: the part taken away leaves nothing behind.
    d.parts()[5] = emptyPlacedPart();
    layOutDesign(d, nullptr);
    EXPECT_TRUE(cellsOf(d, 5).empty());
    EXPECT_EQ(d.equipment[8].count, 0);
}

TEST(DesignLayoutTest, ASubmarinesGroupLoadsCountByTheirSize) {
    WorkingDesign& d = beginFixtureDesign(27);
    PlacedPart load = emptyPlacedPart();
    load.code[0] = 0;
    load.code[1] = 3;
    load.code[4] = 12;
    load.code[9] = 2;
    d.parts()[kFirstGroupPart + 2] = load;
    layOutDesign(d, nullptr);
    EXPECT_EQ(d.equipment[2].count, 12);
    // On a surface ship the same entry is no load.
    WorkingDesign& surface = beginFixtureDesign(6);
    surface.parts()[kFirstGroupPart + 2] = load;
    layOutDesign(surface, nullptr);
    EXPECT_EQ(surface.equipment[2].count, 0);
}

TEST(DesignLayoutTest, TheProtectedLengthRunsFromTheFirstToTheLastProtectedBox) {
    struct Placed {
        WORD row;
        int x;     // point of the upper view
        BYTE kind; // the part's kind in its code
    };
    struct Case {
        const char* what;
        BYTE hull;
        std::vector<Placed> parts;
        WORD percent;
    };
    // The turret's box at x = (x - 8) / 4 - 4 for 6 cells, the machinery's at - 3 for 6.
    const Case cases[] = {
        {"nothing placed", 6, {}, 0},
        {"guns and machinery on a battleship",
         6,
         {{kTurretRow, 168, 0}, {kBoilerRow, 380, 8}},
         (95 - 36 + 1) * 100 / 156},
        {"a kind no hull protects", 6, {{kSideMountRow, 168, 3}}, 0},
        {"torpedoes count on a cruiser",
         14,
         {{kSideMountRow, 128, 4}, {kTurretRow, 400, 0}},
         (99 - 29 + 1) * 100 / 144},
        {"but not on a battleship", 6, {{kSideMountRow, 128, 4}, {kTurretRow, 400, 0}}, 6 * 100 / 156},
        {"funnels count on a carrier", 0, {{kSideMountRow, 128, 19}}, 2 * 100 / 156},
        {"bridges on a destroyer",
         23,
         {{kBridgeRow, 100, 16}, {kBridgeRow, 300, 17}},
         (74 - 21 + 1) * 100 / 120},
    };
    for (const Case& c : cases) {
        WorkingDesign& d = beginFixtureDesign(c.hull);
        BYTE n = 0;
        for (const Placed& p : c.parts) {
            PlacedPart part = fixtureCandidate(p.row, p.x, 60);
            part.code[1] = p.kind;
            d.parts()[n++] = part;
        }
        layOutDesign(d, nullptr);
        EXPECT_EQ(d.protectedPercent, c.percent) << c.what;
    }
}

TEST(DesignLayoutTest, PartsTheGridCannotHoldAreLeftOutOfTheLayout) {
    WorkingDesign& d = beginFixtureDesign();
    PlacedPart outside = fixtureCandidate(kTurretRow, 100, 60);
    outside.boxX = 153; // its box would run past column 155
    d.parts()[0] = outside;
    PlacedPart unlisted = fixtureCandidate(kTurretRow, 200, 60);
    unlisted.row = kFixtureRows;
    d.parts()[1] = unlisted;
    layOutDesign(d, nullptr);
    EXPECT_TRUE(cellsOf(d, 0).empty());
    EXPECT_TRUE(cellsOf(d, 1).empty());
    EXPECT_EQ(d.equipment[0].count, 0);
}

} // namespace
