// A small hull held in memory for the tests of the working design: a deck on row 12 from x 10 to
// 145 with the hull below it down to the keel on row 27, 20 cells across (z 4-23), and six part
// rows, each of a kind of placement: a centre-line turret on the deck, a paired mount on the side,
// paired machinery against the middle plane, a hangar hung from the deck, a bridge whose box sits
// two rows under its picture's top, and a mount placed in height by the upper view.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shipyard/design_hull.h"
#include "shipyard/working_design.h"
#include "support/fresh_state.h"

namespace qorv::test {

inline constexpr int kFixtureDeck = 12;
inline constexpr int kFixtureFirstX = 10;
inline constexpr int kFixtureLastX = 145;
inline constexpr int kFixtureNearSide = 23; // the outermost z of the hull on the high side

enum FixtureRow : WORD {
    kTurretRow = 0,      // code 0/0 grade 4, shape 8 × 3 × 4 with a 6 × 3 × 4 house
    kSideMountRow = 1,   // code 0/3, shape 2 × 1 × 2, paired, placed across in the lower view
    kBoilerRow = 2,      // code 1/8 slot 8, shape 6 × 4 × 4, paired against the middle plane
    kHangarRow = 3,      // code 5/15 slot 15, shape 5 × 3 × 4, inset
    kBridgeRow = 4,      // code 3/16 slot 16, shape 4 × 6 × 3, box 4 × 4 × 3 two rows down
    kHeightMountRow = 5, // code 0/6, the side mount's shape, placed in height in the upper view
    kFixtureRows = 6,
};

// The design rules run in these tests with no game: the readout they draw asks for the player's
// points, which no country table holds, and reports that. Held over a test, it passes that report
// and no other error box.
class NoGameReadout {
  public:
    ~NoGameReadout() {
        for (const std::string& text : boxes_.texts())
            EXPECT_EQ(text, "ERROR:国番号が範囲外です(getCDsPoint)\n\n");
    }

  private:
    ExpectedErrorBoxes boxes_;
};

// The hull (of kind `hullKind`) and its shapes' footprints.
DesignHull fixtureHull(BYTE hullKind = 6);
std::vector<ShapePattern> fixturePatterns();
// A working design of the fixture hull, with no pictures.
WorkingDesign& beginFixtureDesign(BYTE hullKind = 6);

// The entry a fixture row becomes at a point of the design screen, in equipment slot `slot`
// where the row leaves it open; the test fails when the point is off the grids.
PlacedPart fixtureCandidate(WORD row, int x, int y, BYTE slot = 0);

} // namespace qorv::test
