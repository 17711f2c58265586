// The slot order of the roads over a small world of all land: a road that passes a base on its line
// leaps past another base between where the first has no slots left for its legs, a port whose sea
// lanes fill the slots that the legs ask for gives a lane up in the route table's next round, near
// neighbours a few cells apart keep their road before a longer leg takes the slot, and a far road of
// the base between that is longer than a leg gives way to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "../../tools/mkdata/land_roads.h"

namespace {

using landroads::Outcome;
using landroads::Place;

geography::LandMask allLand() {
    geography::LandMask mask;
    mask.levels.assign(static_cast<std::size_t>(geography::kMapColumns * geography::kMapRows),
                       geography::kFullLand);
    return mask;
}

// The road plan of the places, with the given bases' slots full of sea lanes (up to lanes each) to
// ports far off, from the first far port on.
struct SmallWorld {
    std::vector<Place> places;
    std::vector<landroads::Pair> pairs;
    std::vector<std::uint8_t> heads;

    SmallWorld(std::vector<Place> near, const std::vector<std::pair<std::size_t, int>>& lanes,
               const std::vector<std::pair<std::size_t, std::size_t>>& nearLanes = {})
        : places(near) {
        // Six ports far from the rest and from each other, for the lanes to lead to.
        const std::size_t far = places.size();
        for (int i = 0; i < landroads::kSlots; ++i)
            places.push_back({400 + 90 * i, 300, 0, true});
        heads.assign(places.size() * landroads::kSlots, 0);
        for (const auto& [base, count] : lanes)
            for (int s = 0; s < count; ++s)
                heads[base * landroads::kSlots + static_cast<std::size_t>(s)] =
                    static_cast<std::uint8_t>(far + static_cast<std::size_t>(s) + 1);
        // A lane between two of the places, in the first free slot of each.
        for (const auto& [a, b] : nearLanes)
            for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
                auto* slot = &heads[from * landroads::kSlots];
                *std::find(slot, slot + landroads::kSlots, std::uint8_t{0}) =
                    static_cast<std::uint8_t>(to + 1);
            }
        pairs = landroads::pairsOnOneLand(places, allLand());
    }
    landroads::RoadPlan plan() const { return landroads::planRoads(places, pairs, heads); }
    const landroads::PairPlan& of(const landroads::RoadPlan& plan, std::size_t a, std::size_t b) const {
        const auto at = std::ranges::find_if(
            pairs, [&](const landroads::Pair& p) { return p.a == std::min(a, b) && p.b == std::max(a, b); });
        EXPECT_NE(at, pairs.end()) << a << " - " << b;
        return plan.pairs[static_cast<std::size_t>(at - pairs.begin())];
    }
    static bool road(const landroads::RoadPlan& plan, std::size_t a, std::size_t b) {
        const auto& node = plan.nodes[a];
        for (std::size_t s = 0; s < landroads::kSlots; ++s)
            if (node.slot[s] == b + 1 && (node.roads & (1u << s)) != 0) return true;
        return false;
    }
    static bool givesALane(const landroads::RoadPlan& plan, std::size_t base) {
        return std::ranges::binary_search(plan.lanesGivingWay, base);
    }
};

// A (0) and B (1) 40 cells apart, north to south; C (2) a cell off their line halfway (legs 1.001
// times the road), on the line. D (3) is a second base between.
constexpr std::size_t kA = 0, kB = 1, kC = 2, kD = 3;
const std::vector<Place> kLine = {{100, 100, 0, false}, {100, 140, 0, false}, {101, 120, 0, true}};

// A road past two bases on its line, each base between tried in turn: C (2), whose legs come to
// least, has its six slots full of sea lanes and gives a lane up; D (3), four lanes, takes the legs,
// in either place of the order that tries them, though waiting for their own turns they would lose
// D's slots. First, with the leaps' legs: A (0) and B (1) 20 cells apart, C a cell off their line
// halfway, D four cells off it, and E (4) seven cells east of D, whose road to D is shorter than the
// legs. Then a far road past them in its turn: A and B 40 cells apart, C a cell off their line a
// quarter of the way, D, of another country, three cells off it, whose leg to A leaps past C till its
// own turn makes it a road, and whose leg to B, across the border, counts longer than A-B; in A-B's
// turn D's slots are its lanes, A-D and its far road to its own country's G (4), which gives way.
TEST(LandRoadsSlotOrder, ARoadPastABaseOnItsLineLeapsPastTheNextBaseBetweenWhereTheFirstIsFull) {
    const struct {
        const char* what;
        std::vector<Place> places; // A, B, C, D and E or G
    } cases[] = {
        {"the leaps' legs first",
         {{100, 100, 0, false},
          {100, 120, 0, false},
          {101, 110, 0, true},
          {104, 110, 0, true},
          {111, 110, 0, false}}},
        {"a far road in its turn",
         {{100, 100, 0, false},
          {100, 140, 0, false},
          {101, 110, 0, true},
          {103, 118, 1, true},
          {128, 118, 1, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SmallWorld world(c.places, {{kC, 6}, {kD, 4}});
        const auto plan = world.plan();
        EXPECT_EQ(world.of(plan, kA, kB).outcome, Outcome::Leap);
        EXPECT_EQ(world.of(plan, kA, kB).base, kD);
        EXPECT_FALSE(SmallWorld::road(plan, kA, kB));
        EXPECT_TRUE(SmallWorld::road(plan, kA, kD));
        EXPECT_TRUE(SmallWorld::road(plan, kD, kB));
        EXPECT_TRUE(SmallWorld::givesALane(plan, kC));
        // With slots free at C, C takes them.
        const SmallWorld free(c.places, {{kD, 4}});
        const auto freePlan = free.plan();
        EXPECT_EQ(free.of(freePlan, kA, kB).outcome, Outcome::Leap);
        EXPECT_EQ(free.of(freePlan, kA, kB).base, kC);
        EXPECT_TRUE(freePlan.lanesGivingWay.empty());
    }
}

TEST(LandRoadsSlotOrder, APortWhoseLanesFillTheSlotsOfTheLegsGivesALaneUpTillItTakesThem) {
    // C alone between: with six lanes and with five the road is kept and C gives a lane up; with four
    // C takes both legs and the road is no more.
    for (const int lanes : {6, 5, 4}) {
        SCOPED_TRACE(lanes);
        const SmallWorld world(kLine, {{kC, lanes}});
        const auto plan = world.plan();
        const bool room = lanes <= 4;
        EXPECT_EQ(SmallWorld::road(plan, kA, kB), !room);
        EXPECT_EQ(world.of(plan, kA, kB).outcome, room ? Outcome::Leap : Outcome::Road);
        EXPECT_EQ(SmallWorld::road(plan, kA, kC) && SmallWorld::road(plan, kC, kB), room);
        EXPECT_EQ(SmallWorld::givesALane(plan, kC), !room);
    }
}

TEST(LandRoadsSlotOrder, NearNeighboursAFewCellsApartKeepTheirRoadBeforeALongerLeg) {
    // M (0) and O (1) 3 cells apart; X (2) and Y (3) 30 cells apart with M and O on their line, M's
    // legs the shorter. M's lanes, one of them to Y (which carries that leg), leave it one slot: the
    // road to O takes it, not the leg to X, and the legs go through O.
    const std::vector<Place> places = {
        {200, 120, 0, true}, {203, 120, 0, false}, {200, 105, 0, false}, {201, 135, 0, true}};
    const SmallWorld world(places, {{0, 4}}, {{0, 3}});
    const auto plan = world.plan();
    EXPECT_TRUE(SmallWorld::road(plan, 0, 1));
    EXPECT_FALSE(SmallWorld::road(plan, 0, 2));
    EXPECT_EQ(world.of(plan, 2, 3).outcome, Outcome::Leap);
    EXPECT_EQ(world.of(plan, 2, 3).base, 1u);
}

TEST(LandRoadsSlotOrder, AFarRoadOfTheBaseBetweenLongerThanALegGivesWayToIt) {
    // A (0) and B (1), of one country, 40 cells apart north to south; C (2), of another, on their line
    // 22 cells from A and 18 from B, with four sea lanes. E (3) stands on the line of C-B and of A-B
    // too, its slots all sea lanes: no leg through it ever fits, so C-B and the road past it come to
    // their turns among the near and the far pairs, C-B first. F (4), of C's country, east of C: its
    // road counts less than A-C across the border, so it takes C's last slot before A-B's turn. Where
    // it is longer than the leg A-C it gives way, and A-B leaps past C; where it is shorter, it keeps
    // its slot, the road past C is kept and C gives a lane up.
    struct Case {
        int fx;
        bool givesWay;
    };
    for (const Case& c : {Case{131, true}, Case{122, false}}) {
        SCOPED_TRACE(c.fx);
        constexpr std::size_t a = 0, b = 1, between = 2, f = 4;
        const std::vector<Place> places = {{100, 100, 0, false},
                                           {100, 140, 0, false},
                                           {101, 122, 1, true},
                                           {101, 131, 0, true},
                                           {c.fx, 122, 1, false}};
        const SmallWorld world(places, {{between, 4}, {3, 6}});
        const auto plan = world.plan();
        EXPECT_TRUE(SmallWorld::road(plan, between, b));
        EXPECT_EQ(SmallWorld::road(plan, a, b), !c.givesWay);
        EXPECT_EQ(world.of(plan, a, b).outcome, c.givesWay ? Outcome::Leap : Outcome::Road);
        EXPECT_EQ(SmallWorld::road(plan, a, between), c.givesWay);
        EXPECT_EQ(SmallWorld::road(plan, between, f), !c.givesWay);
        EXPECT_EQ(SmallWorld::givesALane(plan, between), !c.givesWay);
        if (c.givesWay) {
            EXPECT_EQ(world.of(plan, a, b).base, between);
            // F, cut off, is joined to its land again by a joining road.
            EXPECT_TRUE(SmallWorld::road(plan, f, a) || SmallWorld::road(plan, f, b));
        }
    }
}

} // namespace
