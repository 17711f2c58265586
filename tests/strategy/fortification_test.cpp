// The computer countries' fortification orders at bases facing an enemy, with a scripted random
// source.
#include "strategy/fortification.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/base_table.h"
#include "data/country_table.h"
#include "platform/backend/headless/headless_backend.h"
#include "support/data_fixture.h"
#include "support/scripted_random.h"

namespace {

using qorv::test::BaseSpec;
using qorv::test::BuildingSpec;
using qorv::test::ScriptedRandom;

// Countries 1, 2 and 3 play the computer; 1 is at war with 2 and 3, and 2 with the player.
// Base 0 (country 1) borders bases 1 (country 2) and 2 (country 3); base 3 is the player's and
// borders base 1; base 4 is nobody's and borders base 0; base 5 (country 1) borders base 0 of its
// own country and base 4, and names a base past the table on its third link.
class FortificationTest : public qorv::test::TinyScenarioTest {
  protected:
    void SetUp() override {
        TinyScenarioTest::SetUp();
        const BuildingSpec hq{2, BuildingKind::Headquarters, 100, 5000, 1, 1}; // 5,000 points
        const BuildingSpec port{2, BuildingKind::Port, 248, 12400, 2, 2};      // 12,400
        const BuildingSpec full{2, BuildingKind::Battery, 250, 12500, 3, 3};   // 12,500: never fortified
        const BuildingSpec radar{2, BuildingKind::Radar, 40, 2000, 4, 4};      // 2,000
        auto base = [](BYTE owner, const char* code, std::vector<std::uint8_t> nodes,
                       std::vector<BuildingSpec> buildings) {
            BaseSpec spec{0x01, owner, "基地", code, 1, 100, 100, 100, 100, {}, 0, std::move(buildings)};
            for (std::size_t i = 0; i < nodes.size(); ++i)
                spec.nodes[i] = nodes[i];
            return spec;
        };
        const std::vector<BaseSpec> bases = {
            base(1, "AAA", {2, 3}, {hq, full, port, radar}),
            base(2, "BBB", {1, 4}, {hq}),
            base(3, "CCC", {1}, {hq}),
            base(0, "DDD", {2}, {hq}),
            base(10, "EEE", {1}, {hq}),
            base(1, "FFF", {1, 5, 40}, {hq}),
        };
        qorv::test::writeBytes(scratch("fort.bdt"), qorv::test::makeBaseTable(bases));
        ASSERT_EQ(qorv::test::loadWith(scratch("fort.bdt"), loadBaseData), 1);
        for (WORD a = 0; a < 4; ++a)
            for (WORD b = 0; b < 4; ++b)
                setCDdiplo(a, b, a == b ? 0 : 1);
        war(1, 2);
        war(1, 3);
        war(0, 2);
        setCDcPoint(1, 100000);
    }
    static void war(WORD a, WORD b) {
        setCDdiplo(a, b, 3);
        setCDdiplo(b, a, 3);
    }
    static std::vector<int> orders(WORD base) {
        std::vector<int> out;
        for (WORD b = 0; b < kBuildingsPerBase; ++b)
            out.push_back(getBdDfortressValue(base, b));
        return out;
    }
};

TEST_F(FortificationTest, NeighboursCountWhenTheirOwnersAreAtWarWithTheBasesOwner) {
    struct Case {
        WORD base;
        int hostile;
    };
    for (const Case c : {Case{0, 2}, Case{1, 2}, Case{2, 1}, Case{3, 1}, Case{4, 0}, Case{5, 0}})
        EXPECT_EQ(countBDhostileNeighbours(c.base), c.hostile) << "base " << c.base;
    EXPECT_EQ(checkBDhostileNeighbour(0, 0), 1);
    EXPECT_EQ(checkBDhostileNeighbour(0, 2), 0); // no neighbour on the slot
    // A link past the table's bases names nobody, without an error report each day.
    EXPECT_EQ(checkBDhostileNeighbour(5, 2), 0);
    EXPECT_TRUE(platform::headless::backend().messageBoxLog().empty());
    // Peace with one of them leaves the other.
    setCDdiplo(1, 3, 2);
    EXPECT_EQ(countBDhostileNeighbours(0), 1);
}

TEST_F(FortificationTest, APlayerBaseOrANobodysBaseNeverGetsOrders) {
    ScriptedRandom random({});
    EXPECT_EQ(orderBDfortification(3, 100), 0);
    EXPECT_EQ(orderBDfortification(4, 100), 0);
    EXPECT_TRUE(random.asked().empty());
    EXPECT_EQ(orders(3), std::vector<int>(8, 0));
}

TEST_F(FortificationTest, TwoHostileNeighboursGiveTenPercentThenThreePerBuilding) {
    // The day's step: base 0 is offered 10 %, base 1 (two neighbours) and base 2 (one) too; base 3
    // is the player's. Base 0 is drawn 9 and passes, its first building 2 (below 3) and its size 2
    // (500 points); the full building is skipped undrawn; the port draws 3 and the radar 0, sized
    // 4 (1,000). Bases 1 and 2 draw 10 and 5: at or above their chances.
    ScriptedRandom random({9, 2, 2, 3, 0, 4, 10, 5});
    runFacilityRepairPhase();
    EXPECT_EQ(random.left(), 0u);
    EXPECT_EQ(orders(0), (std::vector<int>{500, 0, 0, 1000, 0, 0, 0, 0}));
    const std::vector<std::pair<int, int>> asked = {{0, 99}, {0, 99}, {1, 4},  {0, 99},
                                                    {0, 99}, {1, 4},  {0, 99}, {0, 99}};
    EXPECT_EQ(random.asked(), asked);
    // Orders under way: no further draw at the base.
    ScriptedRandom again({});
    EXPECT_EQ(orderBDfortification(0, 100), 0);
}

TEST_F(FortificationTest, AnOrderStopsAtTheLimitAndAFullBuildingIsNeverChosen) {
    // The headquarters misses; the port at 12,400 draws 2 steps (500) and gets the 100 left.
    ScriptedRandom random({0, 50, 0, 2, 50});
    EXPECT_EQ(orderBDfortification(0, 10), 100);
    EXPECT_EQ(orders(0), (std::vector<int>{0, 0, 100, 0, 0, 0, 0, 0}));
    EXPECT_EQ(random.left(), 0u);
}

TEST_F(FortificationTest, TheStepEndsAtTheFirstOrderTheOwnerCannotPay) {
    setCDcPoint(1, 300);
    // The headquarters draws 500 points: more than 300. Nothing is ordered and the later buildings
    // are not drawn for; nothing is paid.
    ScriptedRandom random({0, 0, 2});
    orderBDfortification(0, 10);
    EXPECT_EQ(orders(0), std::vector<int>(8, 0));
    EXPECT_EQ(random.left(), 0u);
    EXPECT_EQ(getCDcPoint(1), 300u);
    // 250 fits: ordered, and the step goes on to the next buildings.
    ScriptedRandom second({0, 0, 1, 99, 99});
    EXPECT_EQ(orderBDfortification(0, 10), 250);
    EXPECT_EQ(orders(0)[0], 250);
    EXPECT_EQ(getCDcPoint(1), 300u);
}

TEST_F(FortificationTest, TheRuleTableCanBeSwitchedAndPutBack) {
    EXPECT_EQ(searchRepairRule(BuildingKind::Lock), 12);
    EXPECT_EQ(searchRepairRule(BuildingKind::None), kNoRepairRule);
    EXPECT_EQ(getRepairRuleChance(4, 9), 3);
    EXPECT_EQ(getRepairRuleMin(0), 1);
    EXPECT_EQ(getRepairRuleMax(0), 4);
    EXPECT_EQ(getRepairRuleChance(13, 0), 0);
    EXPECT_EQ(getRepairRuleChance(0, 10), 0);

    std::vector<RepairRule> sure(kRepairRuleRows);
    for (int row = 0; row < kRepairRuleRows; ++row)
        sure[static_cast<std::size_t>(row)] = {
            static_cast<WORD>(row), {100, 100, 100, 100, 100, 100, 100, 100, 100, 100}, 2, 2, {0, 0}};
    setRepairRuleTable(sure.data());
    EXPECT_EQ(getRepairRuleChance(3, 0), 100);
    EXPECT_EQ(getRepairRuleKind(7), 7);
    // Every eligible building draws 99 and still passes.
    ScriptedRandom random({0, 99, 2, 99, 2, 99, 2});
    orderBDfortification(0, 10);
    EXPECT_EQ(orders(0), (std::vector<int>{500, 0, 100, 500, 0, 0, 0, 0}));
    resetRepairRuleTable();
    EXPECT_EQ(getRepairRuleChance(3, 0), 3);
}

} // namespace
