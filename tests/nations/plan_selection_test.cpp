// The computer countries' operation plans on a small world of six bases, with the random draws
// scripted: the target finders, the opening of country 1's war, and the plans they make.
#include "nations/plan_selection.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "strategy/base_networks.h"
#include "support/campaign_fixture.h"
#include "support/data_fixture.h"
#include "support/scripted_random.h"

namespace {

using qorv::test::BaseSpec;
using qorv::test::ScriptedRandom;

constexpr WORD kPlayer = 0;
constexpr WORD kUs = 1;
constexpr WORD kBritain = 2;
constexpr WORD kGermany = 3;

// The bases: 1 is country 1's home, a road hub joined to 0, 2, 3 and 4; 5 lies behind 4.
constexpr WORD kJlt = 0, kHub = 1, kMts = 2, kGum = 3, kPlu = 4, kTpe = 5;

struct Plan {
    std::array<BYTE, 6> entries{};
    bool operator==(const Plan&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Plan& p) {
    for (std::size_t i = 0; i < 6; i += 2)
        out << '{' << int{p.entries[i]} << ',' << int{p.entries[i + 1]} << '}';
    return out;
}
Plan planOf(std::initializer_list<WORD> targets) {
    Plan p;
    std::size_t i = 0;
    for (WORD t : targets) {
        p.entries[i] = 1;
        p.entries[i + 1] = static_cast<BYTE>(t);
        i += 2;
    }
    return p;
}

// Answers for the noise of `count` judged bases: each up, by nothing.
void quiet(ScriptedRandom& draws, int count) {
    for (int i = 0; i < count; ++i)
        draws.add({0, 0});
}

class PlanSelectionTest : public qorv::test::TinyCampaignTest {
  protected:
    void SetUp() override {
        TinyCampaignTest::SetUp();
        loadWorld("SFC");
        for (WORD a = 0; a < 4; ++a)
            for (WORD b = 0; b < 4; ++b)
                if (a != b) setCDdiplo(a, b, kRelationNeutral);
        setCDnoBase(kPlayer, kJlt);
        setCDnoCapital(kPlayer, kJlt);
        setCDnoBase(kBritain, kPlu);
        setCDnoCapital(kBritain, kPlu);
        setCDnoBase(kGermany, kGum);
        setCDnoCapital(kGermany, kGum);
        const GameDate spring{17, 4, 10, 6, 0, 0};
        setUDdate(&spring);
    }
    void TearDown() override {
        EXPECT_TRUE(qorv::test::reportedErrors().empty());
        TinyCampaignTest::TearDown();
    }
    // The world with the hub under the code given; points 100, 10, 300, 200, 50, 500.
    void loadWorld(const char* hubCode) {
        auto base = [](BYTE owner, const char* code, WORD b, std::uint16_t points,
                       std::initializer_list<BYTE> links) {
            BaseSpec spec{0x01,
                          owner,
                          code,
                          code,
                          1,
                          static_cast<std::uint16_t>(100 + 10 * b),
                          static_cast<std::uint16_t>(50 + b),
                          points,
                          100,
                          {},
                          0,
                          {}};
            std::size_t slot = 0;
            for (BYTE link : links) {
                spec.nodes[slot] = static_cast<std::uint8_t>(link + 1);
                spec.roads = static_cast<std::uint8_t>(spec.roads | 1u << slot);
                ++slot;
            }
            return spec;
        };
        loadBases({
            base(kPlayer, "JLT", kJlt, 100, {kHub}),
            base(kUs, hubCode, kHub, 10, {kJlt, kMts, kGum, kPlu}),
            base(kPlayer, "MTS", kMts, 300, {kHub}),
            base(kBritain, "GUM", kGum, 200, {kHub}),
            base(kBritain, "PLU", kPlu, 50, {kHub, kTpe}),
            base(kBritain, "TPE", kTpe, 500, {kPlu}),
        });
    }
    static void war(WORD a, WORD b) {
        setCDdiplo(a, b, kRelationWar);
        setCDdiplo(b, a, kRelationWar);
    }
    // A sea lane both ways, in each base's next free slot.
    static void lane(WORD a, WORD b) {
        for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            WORD slot = 0;
            while (laneNeighbour(from, slot) != kNetworkCapacity)
                ++slot;
            setLane(from, slot, to);
        }
    }
    static Plan plan(WORD country) {
        Plan p;
        getCDplan(country, p.entries.data());
        return p;
    }
};

TEST_F(PlanSelectionTest, TheBestGainWeighsWhatTheCaptureAddsWithItsNoise) {
    war(kUs, kPlayer);
    // Country 1 reaches 10 at home; JLT brings 100, MTS 300, GUM 200, PLU 50 (TPE behind it stays
    // Britain's).
    struct Case {
        const char* name;
        int hostility;
        int wide;
        std::vector<int> draws; // sign and share of each front base in turn
        WORD expected;
    };
    const Case cases[] = {
        {"war only: Britain's bases stay out", 0, 1, {0, 0, 0, 0}, kMts},
        {"all but allies, no noise", 2, 1, {0, 0, 0, 0, 0, 0, 0, 0}, kMts},
        {"a quarter off MTS and onto GUM turns the choice", 2, 1, {0, 0, 1, 25, 0, 25, 0, 0}, kGum},
        {"a tenth either way does not", 2, 0, {0, 0, 1, 10, 0, 10, 0, 0}, kMts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRandom draws{};
        for (int d : c.draws)
            draws.add({d});
        EXPECT_EQ(pickBestGainTarget(kUs, 1, c.hostility, c.wide), c.expected);
        EXPECT_EQ(draws.left(), 0u);
        const int spread = c.wide == 1 ? 25 : 10;
        for (std::size_t i = 1; i < draws.asked().size(); i += 2)
            EXPECT_EQ(draws.asked()[i], (std::pair{0, spread}));
    }
    // No hostile neighbour: nothing, and nothing drawn.
    setCDdiplo(kUs, kPlayer, kRelationNeutral);
    ScriptedRandom none{};
    EXPECT_EQ(pickBestGainTarget(kUs, 1, 0, 1), kNoPlanTarget);
    EXPECT_EQ(pickMostHarmTarget(kUs, 1, 0, 1), kNoPlanTarget);
}

TEST_F(PlanSelectionTest, TheMostHarmLeavesTheOwnerLeastAndPassesUnownedBases) {
    war(kUs, kPlayer);
    // Taking JLT takes the player's home: he reaches nothing. Taking MTS leaves him JLT (100).
    {
        ScriptedRandom draws{0, 0, 0, 0};
        EXPECT_EQ(pickMostHarmTarget(kUs, 1, 0, 1), kJlt);
    }
    // Britain's home PLU taken leaves Britain nothing too: the tie stays with the first found.
    {
        ScriptedRandom draws{0, 0, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(pickMostHarmTarget(kUs, 1, 2, 1), kJlt);
    }
    // An unowned front base (GUM) has no owner to harm: judged for gain, never for harm, and not drawn for.
    setBDnoCountry(kGum, kNoOwner);
    setBDnoCountry(kJlt, kBritain);
    {
        ScriptedRandom draws{0, 0};
        EXPECT_EQ(pickMostHarmTarget(kUs, 1, 1, 1), kMts);
        EXPECT_EQ(draws.asked().size(), 2u);
    }
    {
        ScriptedRandom draws{0, 0, 0, 0};
        EXPECT_EQ(pickBestGainTarget(kUs, 1, 1, 1), kMts);
        EXPECT_EQ(draws.asked().size(), 4u) << "MTS and the unowned GUM";
    }
}

TEST_F(PlanSelectionTest, TwoGainTargetsKeepThePreviousBestAsTheSecond) {
    setCDdiplo(kUs, kBritain, kRelationNeutral);
    struct Case {
        const char* name;
        std::vector<std::pair<WORD, BYTE>> owners;
        int judged;
        std::vector<WORD> expected;
    };
    const Case cases[] = {
        // JLT is best first, MTS pushes it down; GUM, worth more than JLT, never was the best.
        {"four front bases", {}, 4, {kMts, kJlt}},
        {"one front base", {{kJlt, kUs}, {kGum, kUs}, {kPlu, kUs}, {kTpe, kUs}}, 1, {kMts}},
        {"none", {{kJlt, kUs}, {kMts, kUs}, {kGum, kUs}, {kPlu, kUs}, {kTpe, kUs}}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadWorld("SFC");
        for (const auto& [base, owner] : c.owners)
            setBDnoCountry(base, owner);
        ScriptedRandom draws{};
        quiet(draws, c.judged);
        std::array<WORD, 2> out{};
        const int n = pickTwoGainTargets(kUs, 1, out);
        EXPECT_EQ(std::vector<WORD>(out.begin(), out.begin() + n), c.expected);
        for (std::size_t i = 1; i < draws.asked().size(); i += 2)
            EXPECT_EQ(draws.asked()[i], (std::pair{0, 25}));
    }
}

TEST_F(PlanSelectionTest, CountryOnesThreeKeyBasesAreNeverProposedWithoutTheWideView) {
    // Britain, at home at PLU, faces only the hub: worth far more than anything else it could take.
    struct Case {
        const char* code;
        BYTE owner;
        bool shielded;
    };
    const Case cases[] = {
        {"NYK", kUs, true},  {"SFC", kUs, true},      {"WST", kUs, true},
        {"HWI", kUs, false}, {"SFC", kPlayer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " of country " + std::to_string(c.owner));
        loadWorld(c.code);
        setBDnoCountry(kHub, c.owner);
        war(kBritain, c.owner);
        const WORD narrow = c.shielded ? kNoPlanTarget : kHub;
        ScriptedRandom draws{};
        quiet(draws, 8);
        EXPECT_EQ(pickBestGainTarget(kBritain, 1, 0, 0), narrow);
        EXPECT_EQ(pickMostHarmTarget(kBritain, 1, 0, 0), narrow);
        EXPECT_EQ(pickBestGainTarget(kBritain, 1, 0, 1), kHub);
        EXPECT_EQ(pickMostHarmTarget(kBritain, 1, 0, 1), kHub);
        setCDdiplo(kBritain, c.owner, kRelationNeutral);
        setCDdiplo(c.owner, kBritain, kRelationNeutral);
    }
}

TEST_F(PlanSelectionTest, CountryOneOpensTheWarOnTheBasesOfOneRowThePlayerHolds) {
    war(kUs, kPlayer);
    const GameDate opening{16, 12, 10, 6, 0, 0};
    const GameDate later{17, 1, 10, 6, 0, 0};
    struct Case {
        const char* name;
        GameDate date;
        bool playerHoldsTpe;
        std::vector<int> draws;
        Plan expected;
    };
    // Without a row of the player's bases the plan is the ordinary one: the road front's best gain
    // (MTS), then its worst harm (JLT, the player's home).
    const std::vector<int> ordinary = {0, 0, 0, 0, 0, 0, 0, 0, 45};
    auto with = [&ordinary](std::initializer_list<int> first) {
        std::vector<int> all(first);
        all.insert(all.end(), ordinary.begin(), ordinary.end());
        return all;
    };
    const Case cases[] = {
        {"row 0: JLT and MTS, not Britain's PLU", opening, false, {1, 0, 45}, planOf({kJlt, kMts})},
        {"row 5: only TPE", opening, true, {0, 5, 45}, planOf({kTpe})},
        {"row 3 holds none of the player's", opening, false, with({0, 3}), planOf({kMts, kJlt})},
        {"in January the ordinary plan", later, true, ordinary, planOf({kMts, kJlt})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUDdate(&c.date);
        setBDnoCountry(kTpe, c.playerHoldsTpe ? kPlayer : kBritain);
        ScriptedRandom draws{};
        for (int d : c.draws)
            draws.add({d});
        makeCompOperationPlan(kUs);
        EXPECT_EQ(plan(kUs), c.expected);
        EXPECT_EQ(draws.left(), 0u);
        EXPECT_EQ(getCDelapsedDate(kUs), 45);
        EXPECT_EQ(getCDproponent(kUs), 0);
    }
}

TEST_F(PlanSelectionTest, APlanHoldsUpToThreeDifferentTargetsOrNone) {
    struct Case {
        const char* name;
        bool atWar;
        std::vector<std::pair<WORD, BYTE>> owners;
        std::vector<WORD> lanesFromHub;
        int judged;
        Plan expected;
    };
    const Case cases[] = {
        {"no front: an empty plan", false, {}, {}, 0, Plan{}},
        // The best gain and the worst harm of the road front are both JLT: entered once.
        {"one target, named once", true, {{kMts, kBritain}}, {}, 2, planOf({kJlt})},
        {"two from the road front", true, {}, {}, 4, planOf({kMts, kJlt})},
        // Two different sea targets make the plan at once: the road front's MTS is not looked at.
        {"a sea pair ends the choice", true, {{kGum, kPlayer}}, {kJlt, kGum}, 4, planOf({kGum, kJlt})},
        // GUM is the sea front's gain and harm both; the road front adds MTS and JLT.
        {"three", true, {{kGum, kPlayer}}, {kGum}, 2 + 3 + 3, planOf({kGum, kMts, kJlt})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadWorld("SFC");
        clearMovRouteTable();
        for (const auto& [base, owner] : c.owners)
            setBDnoCountry(base, owner);
        for (WORD to : c.lanesFromHub)
            lane(kHub, to);
        setCDdiplo(kUs, kPlayer, c.atWar ? kRelationWar : kRelationNeutral);
        setCDdiplo(kPlayer, kUs, c.atWar ? kRelationWar : kRelationNeutral);
        const BYTE earlier[6] = {2, kTpe, 1, kPlu, 1, kGum};
        setCDplan(kUs, earlier, 1);
        ScriptedRandom draws{};
        quiet(draws, c.judged);
        draws.add({30});
        makeCompOperationPlan(kUs);
        EXPECT_EQ(plan(kUs), c.expected);
        EXPECT_EQ(draws.left(), 0u);
    }
}

TEST_F(PlanSelectionTest, ATargetOfACountryNotAtWarBringsWarBothWays) {
    struct Case {
        const char* name;
        WORD planner;
        WORD home;
        WORD morale;
        WORD moraleAfter;
    };
    const Case cases[] = {
        // Germany at GUM faces only the hub, country 1's.
        {"Germany on country 1: the morale is not its business", kGermany, kGum, 20, 20},
        {"the player on country 1: its morale rises to 50", kPlayer, kJlt, 20, 50},
        {"but is never lowered", kPlayer, kJlt, 70, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBDnoCountry(c.home, static_cast<BYTE>(c.planner));
        setCDnoBase(c.planner, c.home);
        setCDdiplo(c.planner, kUs, kRelationNeutral);
        setCDdiplo(kUs, c.planner, kRelationNeutral);
        setCDmPoint(kUs, c.morale);
        ScriptedRandom draws{0, 0, 30};
        makeCompOperationPlan(c.planner);
        EXPECT_EQ(plan(c.planner), planOf({kHub}));
        EXPECT_EQ(getCDdiplo(c.planner, kUs), kRelationWar);
        EXPECT_EQ(getCDdiplo(kUs, c.planner), kRelationWar);
        EXPECT_EQ(getCDmPoint(kUs), c.moraleAfter);
        EXPECT_EQ(draws.left(), 0u);
    }
}

// The sea raid: the player's ports TKY (home, 100), MTS (200) and PLU (300), joined by road to
// TKY; country 1 holds HWI off TKY, JLT off MTS and TPE off PLU, each by a sea lane.
class SeaRaidTest : public PlanSelectionTest {
  protected:
    static constexpr WORD kTky = 0, kHwi = 1, kMtsPort = 2, kPluPort = 3, kJltPort = 4, kTpePort = 5;
    void SetUp() override {
        PlanSelectionTest::SetUp();
        const qorv::test::BuildingSpec factory{2, BuildingKind::Factory, 10, 500, 1, 1};
        const qorv::test::BuildingSpec tank{2, BuildingKind::FuelTank, 10, 500, 2, 2};
        auto base = [&](BYTE owner, const char* code, WORD b, std::uint16_t points,
                        std::initializer_list<BYTE> roads) {
            BaseSpec spec{0x01,
                          owner,
                          code,
                          code,
                          1,
                          static_cast<std::uint16_t>(100 + 10 * b),
                          static_cast<std::uint16_t>(50 + b),
                          points,
                          100,
                          {},
                          0,
                          {factory, tank}};
            std::size_t slot = 0;
            for (BYTE link : roads) {
                spec.nodes[slot] = static_cast<std::uint8_t>(link + 1);
                spec.roads = static_cast<std::uint8_t>(spec.roads | 1u << slot);
                ++slot;
            }
            return spec;
        };
        loadBases({
            base(kPlayer, "TKY", kTky, 100, {kMtsPort, kPluPort}),
            base(kUs, "HWI", kHwi, 10, {}),
            base(kPlayer, "MTS", kMtsPort, 200, {kTky}),
            base(kPlayer, "PLU", kPluPort, 300, {kTky}),
            base(kUs, "JLT", kJltPort, 10, {}),
            base(kUs, "TPE", kTpePort, 10, {}),
        });
        clearMovRouteTable();
        for (auto [a, b] : {std::pair{kTky, kMtsPort}, std::pair{kTky, kPluPort}, std::pair{kTky, kHwi},
                            std::pair{kMtsPort, kJltPort}, std::pair{kPluPort, kTpePort}})
            lane(a, b);
        setCDnoBase(kPlayer, kTky);
        setCDnoCapital(kPlayer, kTky);
        war(kUs, kPlayer);
    }
};

TEST_F(SeaRaidTest, TheRaidTakesTheCheapestStandingBorderPort) {
    constexpr WORD kFactorySlot = 0, kTankSlot = 1;
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<int> draws; // the 80-120 % factors, PLU's first
        WORD expected;
    };
    const Case cases[] = {
        // Without PLU the player keeps 300, without MTS 400; the home port is left alone.
        {"the smallest loss to the player", [] {}, {20, 20}, kPluPort},
        {"the factor turns it", [] {}, {40, 0}, kMtsPort},
        // A wrecked port is passed over itself; the other's loss leaves the wreck in the player's
        // reach, which puts it at the limit.
        {"PLU's factory wrecked", [] { setBdDendurance(kPluPort, kFactorySlot, 0); }, {}, kNoPlanTarget},
        {"PLU's fuel tank wrecked", [] { setBdDendurance(kPluPort, kTankSlot, 0); }, {}, kNoPlanTarget},
        {"wrecked works at home", [] { setBdDendurance(kTky, kTankSlot, 0); }, {}, kNoPlanTarget},
        {"MTS faces Britain's JLT, not the raider's",
         [] {
             setBDnoCountry(kJltPort, kBritain);
             war(kPlayer, kBritain);
         },
         {40},
         kPluPort},
        // With fewer than three border ports the home port, whose loss leaves nothing, is raided.
        {"few border ports", [] { setBDnoCountry(kTpePort, kPlayer); }, {20, 20}, kTky},
        {"not at war", [] { setCDdiplo(kUs, kPlayer, kRelationNeutral); }, {}, kNoPlanTarget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (WORD b : {kTky, kMtsPort, kPluPort})
            for (WORD slot : {kFactorySlot, kTankSlot})
                setBdDendurance(b, slot, 500);
        setBDnoCountry(kJltPort, kUs);
        setBDnoCountry(kTpePort, kUs);
        setCDdiplo(kUs, kPlayer, kRelationWar);
        setCDdiplo(kPlayer, kBritain, kRelationNeutral);
        setCDdiplo(kBritain, kPlayer, kRelationNeutral);
        c.change();
        ScriptedRandom draws{};
        for (int d : c.draws)
            draws.add({d});
        EXPECT_EQ(pickSeaRaidTarget(kUs), c.expected);
        EXPECT_EQ(draws.left(), 0u);
        for (const auto& range : draws.asked())
            EXPECT_EQ(range, (std::pair{0, 40}));
    }
}

} // namespace
