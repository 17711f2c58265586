// What stands at a point of the tactical map: the candidates round it and their codes.
#include "tactics/point_candidates.h"

#include <gtest/gtest.h>

#include <array>

#include "data/base_table.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "support/battle_setup_fixture.h"

namespace {

namespace unit = qorv::test::combat_unit;

class MapPointUnitsTest : public qorv::test::BattleSetupTest {};

// Eight troops round one point: six codes written, the count of all eight answered.
TEST_F(MapPointUnitsTest, AScreenPointListsSixCodesAndCountsThemAll) {
    baseBattle(0);
    for (WORD t = 0; t < 8; ++t)
        enter(0, static_cast<WORD>(t + 1), unit::kDivision, 1, static_cast<WORD>(200 + t % 3), 300, 4);
    std::array<DWORD, 8> codes{};
    codes.fill(0xDEADBEEF);
    // Map point (200, 300) at scale 0 with the view at origin (0, 0) and top (0, 28).
    EXPECT_EQ(listTacUnitsAtScreenPoint(800, 28 + 1200, codes.data()), 8);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(codes[static_cast<std::size_t>(i)], 0x40000000u | static_cast<DWORD>(i + 2)) << i;
    EXPECT_EQ(codes[6], 0xDEADBEEFu) << "nothing past the sixth";
    EXPECT_EQ(codes[7], 0xDEADBEEFu);
}

// The square round the point: 4 units each way at scale 0, 5 at scale 1, bounds included; a
// carried troop, a troop not entered and an unscouted enemy are left out; the building on the
// clicked cell comes last as country 10.
TEST_F(MapPointUnitsTest, TheCandidatesAreTheVisibleTroopsNearAndTheBuildingOnTheCell) {
    baseBattle(0);
    const WORD hq = searchBdDkind(0, BuildingKind::Headquarters);
    BYTE cell[2] = {0, 0};
    getBdDposition(0, hq, cell);
    const WORD x = static_cast<WORD>(cell[0] * 8 + 4), y = static_cast<WORD>(cell[1] * 8 + 4);
    enter(0, 1, unit::kDivision, 1, static_cast<WORD>(x + 4), y, 4); // on the edge
    enter(0, 2, unit::kBomber, 1, static_cast<WORD>(x - 5), y, 6);   // only at scale 1
    enter(0, 3, unit::kBomber, 1, x, static_cast<WORD>(y + 3), 6);   // carried
    setTDfCarry(0, 3);
    enter(1, 1, unit::kBomber, 1, x, y, 6);                        // an enemy not scouted
    enter(1, 2, unit::kBomber, 1, x, static_cast<WORD>(y - 2), 6); // a scouted enemy
    setTDscout(1, 2);
    enter(0, 4, unit::kDivision, 1, x, y, 4); // not entered
    resetTDenter(0, 4);
    const WORD point[2] = {x, y};
    DWORD twoAir = 7;
    ASSERT_EQ(collectTacUnitsNear(point, &twoAir), 3);
    EXPECT_EQ(twoAir, 0u);
    EXPECT_EQ(getTacPointEntry(0).country, 0);
    EXPECT_EQ(getTacPointEntry(0).index, 1);
    EXPECT_EQ(getTacPointEntry(0).ownGroup, 1);
    EXPECT_EQ(getTacPointEntry(1).country, 1);
    EXPECT_EQ(getTacPointEntry(1).ownGroup, 0);
    EXPECT_EQ(getTacPointEntry(2).country, 10);
    EXPECT_EQ(getTacPointEntry(2).index, hq);
    setViewScale(1);
    enter(0, 5, unit::kBomber, 1, x, static_cast<WORD>(y + 5), 6);
    EXPECT_EQ(collectTacUnitsNear(point, &twoAir), 5);
    EXPECT_EQ(twoAir, 1u) << "two own aircraft units among them";
    setViewScale(0);
}

} // namespace
