// The computer powers' daily entries: who builds, replenishes, redeploys and attacks on which day,
// seen through the routines they call, on the tiny world grown to ten countries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/scenario_record.h"
#include "nations/computer_phases.h"
#include "nations/operation_plans.h"
#include "support/campaign_fixture.h"
#include "support/data_fixture.h"

namespace {

std::vector<std::string> gLog;

void record(const char* what, WORD country) {
    gLog.push_back(std::string(what) + " " + std::to_string(country));
}

const ComputerPowerCalls kRecordingCalls = {
    .chooseCompProduct =
        [](WORD country, WORD kind, WORD line) {
            gLog.push_back("product " + std::to_string(country) + " " + std::to_string(kind) + " " +
                           std::to_string(line));
            return 1;
        },
    .buildUpCompArmy = [](WORD country) { record("build", country); },
    .reorganizeCompFleets =
        [](WORD country) {
            record("fleets", country);
            return 1;
        },
    .raiseCompDivisions = [](WORD country) { record("raise", country); },
    .replenishCompUnits = [](WORD country) { record("replenish", country); },
    .runCompScouting =
        [] {
            gLog.push_back("scouting");
            return 1;
        },
    .redeployCompForces =
        [](WORD country) {
            record("redeploy", country);
            return 1;
        },
    .launchCompOffensive =
        [](WORD country) {
            record("offensive", country);
            return 1;
        },
    .planComputerCountries =
        [] {
            gLog.push_back("planning");
            return 1;
        },
    .makeCompOperationPlan = [](WORD country) { record("plan", country); },
};

using Log = std::vector<std::string>;

class ComputerPhasesTest : public qorv::test::TinyCampaignTest {
  protected:
    void SetUp() override {
        TinyCampaignTest::SetUp();
        qorv::test::TinyScenario ten = spec_;
        ten.countries = 10;
        ASSERT_TRUE(installSDrecord(qorv::test::makeScenarioRecord(ten)));
        for (WORD c = 0; c < 10; ++c)
            setCDstatus(c, 1);
        // Past the early war, so that country 1 builds.
        today(17, 3, 1);
        gLog.clear();
        setComputerPowerCallsForTest(&kRecordingCalls);
    }
    void TearDown() override {
        setComputerPowerCallsForTest(nullptr);
        EXPECT_TRUE(qorv::test::reportedErrors().empty());
        TinyCampaignTest::TearDown();
    }
    static void today(int year, int month, int day) {
        const GameDate d{static_cast<std::uint8_t>(year),
                         static_cast<std::uint8_t>(month),
                         static_cast<std::uint8_t>(day),
                         6,
                         0,
                         0};
        setUDdate(&d);
    }
    // What the entry calls on the day of the month.
    template <typename Entry> static Log on(int day, Entry entry) {
        today(17, 3, day);
        gLog.clear();
        EXPECT_EQ(entry(), 1);
        return gLog;
    }
};

TEST_F(ComputerPhasesTest, ArmyDaysBuildTheFirstMatchingRowAndReplenishByTheLastDigit) {
    struct Case {
        int day;
        Log calls;
    };
    const Case cases[] = {
        {2, {"build 1", "fleets 1", "replenish 3", "replenish 4", "replenish 8"}},
        {4, {"build 2", "fleets 2", "build 4", "fleets 4", "replenish 2", "replenish 6", "replenish 9"}},
        {1, {"build 3", "fleets 3", "replenish 2", "replenish 6", "replenish 9"}},
        {13,
         {"raise 5", "raise 6", "raise 7", "raise 8", "raise 9", "replenish 1", "replenish 5",
          "replenish 7"}},
        {18, {"build 3", "fleets 3", "replenish 1", "replenish 5", "replenish 7"}},
        {25, {"replenish 3", "replenish 4", "replenish 8"}},
        {29, {}},
        {30, {}},
        {31, {"replenish 2", "replenish 6", "replenish 9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        EXPECT_EQ(on(c.day, runCompArmyPhase), c.calls);
    }
    // Minor countries raise divisions on three days of the month only.
    std::vector<int> raiseDays;
    for (int d = 1; d <= 31; ++d) {
        const Log calls = on(d, runCompArmyPhase);
        if (std::find(calls.begin(), calls.end(), "raise 5") != calls.end()) raiseDays.push_back(d);
    }
    EXPECT_EQ(raiseDays, (std::vector<int>{3, 13, 23}));
}

TEST_F(ComputerPhasesTest, CountriesOutOfUseAndCountry1InTheEarlyWarAreLeftOut) {
    setCDstatus(4, 0);
    setCDstatus(7, 0);
    EXPECT_EQ(on(4, runCompArmyPhase),
              (Log{"build 2", "fleets 2", "replenish 2", "replenish 6", "replenish 9"}));
    EXPECT_EQ(on(16, runCompStrategyPhase), (Log{"redeploy 2"}));
    setCDstatus(4, 1);
    setCDstatus(7, 1);

    // Up to 15 December of year 16 country 1 builds and orders nothing, but is replenished.
    struct Case {
        int day;
        Log calls;
    };
    const Case cases[] = {
        {8, {"replenish 1", "replenish 5", "replenish 7"}},
        {14, {"replenish 2", "replenish 6", "replenish 9"}},
    };
    for (const Case& c : cases) {
        today(16, 12, c.day);
        gLog.clear();
        runCompArmyPhase();
        EXPECT_EQ(gLog, c.calls) << "day " << c.day;
    }
    today(16, 12, 20);
    gLog.clear();
    runCompArmyPhase();
    EXPECT_EQ(gLog.front(), "build 1") << "after the early war";
}

TEST_F(ComputerPhasesTest, EmptyProductionLinesOfMajorPowersAreOffered) {
    for (WORD c = 1; c < 5; ++c)
        for (WORD kind = 0; kind < 2; ++kind)
            for (WORD line = 0; line < kProductionLines; ++line)
                setPLno(c, kind, line, 1);
    setPLno(1, 0, 19, 0);
    setPLno(2, 1, 0, 0);
    setPLno(2, 0, 7, 0);
    setPLno(3, 1, 5, 0);
    setPLno(4, 0, 2, 0);
    setPLno(0, 0, 0, 0); // the player's lines are his own
    setCDstatus(3, 0);
    EXPECT_EQ(on(9, runCompDevelopPhase),
              (Log{"product 1 0 19", "product 2 0 7", "product 2 1 0", "product 4 0 2"}));
    today(16, 12, 15);
    gLog.clear();
    runCompDevelopPhase();
    EXPECT_EQ(gLog, (Log{"product 2 0 7", "product 2 1 0", "product 4 0 2"}))
        << "country 1 waits out the early war";
}

TEST_F(ComputerPhasesTest, StrategyDaysRedeployByTheirRows) {
    struct Case {
        int day;
        Log calls;
    };
    const Case cases[] = {
        {26, {"redeploy 1"}},
        {10, {"redeploy 2", "redeploy 4"}},
        {1, {"redeploy 3"}},
        {24, {"redeploy 3"}},
        {3, {}},
        {30, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        EXPECT_EQ(on(c.day, runCompStrategyPhase), c.calls);
    }
    // Earlier in the war country 1 redeploys all the same.
    today(16, 12, 8);
    gLog.clear();
    runCompStrategyPhase();
    EXPECT_EQ(gLog, (Log{"redeploy 1"}));
    EXPECT_EQ(on(7, runCompScoutPhase), (Log{"scouting"}));
    EXPECT_EQ(on(7, runCompPlanPhase), (Log{"planning"}));
}

// Days in order with the countries' offensive requests set before the first: what attacks each day and which
// requests are still open after it.
TEST_F(ComputerPhasesTest, OneOffensiveADayAndALaterRequestWaitsForAFreeDay) {
    struct Day {
        int day;
        Log calls;
        std::vector<WORD> open; // the countries whose requests stay
    };
    struct Case {
        const char* name;
        std::vector<WORD> requests; // countries
        std::vector<WORD> outOfUse;
        std::vector<Day> days;
    };
    const Case cases[] = {
        {"country 1 today, country 4 on the next free day",
         {1, 4},
         {},
         {{1, {"offensive 1"}, {4}}, {2, {"offensive 2"}, {4}}, {3, {"offensive 4"}, {}}, {4, {}, {}}}},
        {"requests of 2 and 3 on days of nobody",
         {2, 3},
         {},
         {{3, {"offensive 2"}, {3}}, {4, {"offensive 3"}, {}}, {5, {"offensive 3"}, {}}}},
        {"a country out of use loses its request", {2, 4}, {2}, {{3, {}, {4}}, {4, {"offensive 4"}, {}}}},
        {"its days are taken all the same",
         {2},
         {1},
         {{6, {}, {2}}, {13, {}, {2}}, {14, {"offensive 2"}, {}}}},
    };
    const WORD countries[] = {1, 2, 3, 4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (WORD country : countries)
            resetUDfGlobal(offensiveRequestFlag(country));
        for (WORD country : c.requests)
            setUDfGlobal(offensiveRequestFlag(country));
        for (WORD country : c.outOfUse)
            setCDstatus(country, 0);
        for (const Day& d : c.days) {
            SCOPED_TRACE("day " + std::to_string(d.day));
            EXPECT_EQ(on(d.day, runCompOffensivePhase), d.calls);
            std::vector<WORD> open;
            for (WORD country : countries)
                if (checkUDfGlobal(offensiveRequestFlag(country)) == 1) open.push_back(country);
            EXPECT_EQ(open, d.open);
        }
        for (WORD country : c.outOfUse)
            setCDstatus(country, 1);
    }
}

} // namespace

namespace {

// A computer power's operation ends at the day's start when every entry left is settled (targets
// now held by an ally made void first) or its days ran out; it then picks a new plan. Country 1's
// single entry is on base 0, whose owner each case sets.
TEST_F(ComputerPhasesTest, AnOperationSettledOrOutOfDaysGivesWayToANewPlan) {
    const OperationPlanCalls quiet{
        .makeOperationProposals = [](HWND, WORD, int) { gLog.push_back("proposals"); },
        .showPortraitMessage = [](HWND, int, const char*) {},
        .restoreMapView = [] {},
    };
    setOperationPlanCallsForTest(&quiet);
    struct Case {
        const char* name;
        BYTE kind; // 0 for an empty plan
        BYTE owner;
        BYTE relation; // country 1's relation to the owner
        bool settled;
        BYTE days;
        bool newPlan;
        BYTE kindAfter; // the entry's kind afterwards
        bool settledAfter;
    };
    const Case cases[] = {
        {"no plan", 0, 2, kRelationWar, false, 0, true, 0, false},
        {"an open target with days left", 1, 2, kRelationWar, false, 10, false, 1, false},
        {"the target reached", 1, 2, kRelationWar, true, 10, true, 1, true},
        {"the days run out", 2, 2, kRelationWar, false, 0, true, 2, false},
        {"the target now an ally's", 1, 2, kRelationAlliance, false, 10, true, 0, false},
        {"an own base defended while days are left", 3, 1, kRelationAlliance, false, 10, false, 3, false},
        {"an own base defended to the end", 3, 1, kRelationAlliance, false, 0, true, 3, true},
        {"a base lost while defended", 3, 2, kRelationWar, false, 0, true, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBDnoCountry(0, c.owner);
        setCDdiplo(1, 2, c.relation);
        const BYTE entries[6] = {c.kind, 0, 0, 0, 0, 0};
        setCDplan(1, entries, 0);
        setCDelapsedDate(1, c.days);
        if (c.settled) setCDproponent(1, 0);
        gLog.clear();
        finishOperation();
        EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "plan 1"), c.newPlan ? 1 : 0);
        BYTE plan[6] = {};
        getCDplan(1, plan);
        EXPECT_EQ(plan[0], c.kindAfter);
        EXPECT_EQ(checkCDproponent(1, 0), c.settledAfter ? 1 : 0);
    }
    // The player's own operation is left to his proposals; countries out of use are not asked.
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "plan 0"), 0);
    // The player's operation is finished there too: his empty plan counts as done, so the staffs
    // propose again; with days left on an open target nothing is shown.
    const BYTE none[6] = {};
    setCDplan(0, none, 0);
    setCDelapsedDate(0, 0);
    gLog.clear();
    finishOperation();
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "proposals"), 1);
    const BYTE open[6] = {1, 0, 0, 0, 0, 0};
    setBDnoCountry(0, 2);
    setCDdiplo(0, 2, kRelationWar);
    setCDplan(0, open, 0);
    setCDelapsedDate(0, 10);
    gLog.clear();
    finishOperation();
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "proposals"), 0);
    setCDstatus(3, 0);
    gLog.clear();
    finishOperation();
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "plan 3"), 0);
}

} // namespace
