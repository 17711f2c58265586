// The player's operation over the naval bases of the campaign fixture (0 Japan's, 1 America's home,
// 2 Britain's, 3 America's "PNM", 4 nobody's, 5 America's without a port): how it ends and what that
// does to morale and the event level, the staffs' proposals, the event scripts' look at the plan,
// and the allies' answers to a cooperation request.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/scenario_record.h"
#include "nations/ally_cooperation.h"
#include "nations/computer_phases.h"
#include "nations/daily_planning.h"
#include "nations/operation_plans.h"
#include "platform/sys/cp932.h"
#include "support/campaign_fixture.h"
#include "support/scripted_random.h"
#include "support/test_env.h"

namespace {

constexpr WORD kJapan = 0;
constexpr WORD kUs = 1;
constexpr WORD kBritain = 2;
constexpr WORD kPanama = 3;

std::vector<std::string> gShown;

const OperationPlanCalls kRecording{
    .makeOperationProposals = [](HWND, WORD country,
                                 int) { gShown.push_back("proposals " + std::to_string(country)); },
    .showPortraitMessage =
        [](HWND, int speaker, const char* text) {
            gShown.push_back(
                "speaker " + std::to_string(speaker) +
                (std::string(text).find(sj("成功")) != std::string::npos ? " success" : " failure"));
        },
    .restoreMapView = [] { gShown.push_back("map"); },
};

class OperationPlansTest : public qorv::test::TinyCampaignTest {
  protected:
    void SetUp() override {
        TinyCampaignTest::SetUp();
        loadNavalBases();
        for (WORD c = 0; c < getSDnumCountry(); ++c)
            setCDstatus(c, 1);
        setCDdiplo(kUs, kJapan, kRelationWar);
        setCDdiplo(kJapan, kUs, kRelationWar);
        today(18, 6, 1); // outside every dated window of the script
        gShown.clear();
        setOperationPlanCallsForTest(&kRecording);
    }
    void TearDown() override {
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
    static void plan(WORD country, std::initializer_list<BYTE> entries, BYTE days) {
        PlanEntries e{};
        std::copy(entries.begin(), entries.end(), e.begin());
        setCDplan(country, e.data(), kStaffArmy);
        setCDelapsedDate(country, days);
    }
    static void phase(int p) {
        for (const PhaseFlag& f : kPhaseFlags)
            resetUDfGlobal(f.flag);
        for (const PhaseFlag& f : kPhaseFlags)
            if (f.phase == p) setUDfGlobal(f.flag);
    }
};

// How the player's operation ends at the day's start, and what it does to morale (0..99) and the
// event level (0..100).
TEST_F(OperationPlansTest, TheOperationEndsInSuccessOrFailureWithItsEffects) {
    struct Case {
        const char* name;
        std::initializer_list<BYTE> entries;
        BYTE days;
        BYTE britainTo; // Britain's relation to Japan (base 2 is Britain's)
        WORD morale;
        BYTE level;
        std::vector<std::string> shown;
        WORD moraleAfter;
        BYTE levelAfter;
    };
    const std::vector<std::string> success{"speaker 0 success", "proposals 0", "map"};
    const std::vector<std::string> failure{"speaker 0 failure", "proposals 0", "map"};
    const Case cases[] = {
        {"running and open: nothing yet", {1, kPanama}, 10, kRelationWar, 50, 50, {}, 50, 50},
        {"targets now an ally's: cleared, a success",
         {1, 2, 2, 2},
         10,
         kRelationAlliance,
         50,
         50,
         success,
         51,
         42},
        {"days out on an occupation", {1, kPanama}, 0, kRelationWar, 50, 50, failure, 49, 55},
        {"days out on a defence only", {3, kPanama}, 0, kRelationWar, 50, 50, failure, 45, 50},
        {"an own base held to the end", {3, kJapan}, 0, kRelationWar, 50, 50, success, 50, 48},
        {"morale kept at 99", {1, 2}, 10, kRelationAlliance, 99, 3, success, 99, 0},
        {"morale kept at 0, level at 100", {1, kPanama, 2, kPanama}, 0, kRelationWar, 0, 98, failure, 0, 100},
        // A new game's plan holds no objective: no operation ran, so none is judged; the staffs
        // propose the first one.
        {"no operation yet", {}, 0, kRelationWar, 50, 50, {"proposals 0", "map"}, 50, 50},
        // An objective emptied when its target was destroyed still names its base: that
        // operation ran, and ended well.
        {"the target destroyed", {0, kPanama}, 10, kRelationWar, 50, 50, success, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setCDdiplo(kJapan, kBritain, c.britainTo);
        setCDdiplo(kBritain, kJapan, c.britainTo);
        plan(kJapan, c.entries, c.days);
        setCDmPoint(kJapan, c.morale);
        setUDeventLevel(c.level);
        gShown.clear();
        finishPlayerOperation();
        EXPECT_EQ(gShown, c.shown);
        EXPECT_EQ(getCDmPoint(kJapan), c.moraleAfter);
        EXPECT_EQ(getUDeventLevel(), c.levelAfter);
    }
}

// On the day the war opens, in the opening phases, a running operation ends without a word and the
// staffs propose at once; in other phases it runs on.
TEST_F(OperationPlansTest, TheWarsFirstDayEndsTheOperationSilentlyInTheOpeningPhases) {
    struct Case {
        int phase;
        bool ends;
    };
    for (const Case c : {Case{0, true}, Case{2, true}, Case{1, false}}) {
        SCOPED_TRACE(c.phase);
        today(16, 12, 1);
        phase(c.phase);
        plan(kJapan, {1, kPanama}, 20);
        gShown.clear();
        EXPECT_EQ(updateOperationPlan(), c.ends ? 1 : 0);
        finishPlayerOperation();
        const std::vector<std::string> expected =
            c.ends ? std::vector<std::string>{"proposals 0", "map"} : std::vector<std::string>{};
        EXPECT_EQ(gShown, expected);
        EXPECT_EQ(getCDelapsedDate(kJapan), c.ends ? 0 : 20);
    }
}

TEST_F(OperationPlansTest, TheScriptsLookAtThePlanSettlesItFirst) {
    plan(kJapan, {1, kPanama}, 10);
    EXPECT_EQ(updateOperationPlan(), 0);
    // Out of days: "no operation runs" answers 1 whatever the entries.
    setCDelapsedDate(kJapan, 0);
    EXPECT_EQ(updateOperationPlan(), 1);
    // A defence of an own base counts once the operation is over; then every entry is settled.
    plan(kJapan, {3, kJapan}, 0);
    EXPECT_EQ(updateOperationPlan(), 1);
    EXPECT_EQ(checkCDproponent(kJapan, 0), 1);
}

// With no enemy to take, every staff proposes to hold the capital (the border gives nothing).
TEST_F(OperationPlansTest, AProposalWithNoTargetDefendsTheCapital) {
    setCDdiplo(kUs, kJapan, kRelationNeutral);
    setCDdiplo(kJapan, kUs, kRelationNeutral);
    const BYTE capital = getCDnoCapital(kJapan);
    for (const PlanEntries& p : makeStaffProposals(kJapan)) {
        EXPECT_EQ(p[0], kPlanDefence);
        EXPECT_EQ(p[1], capital);
        EXPECT_EQ(p[2], 0);
    }
}

// The ヴェルトラ会's dated script: from 16/12/16 it would destroy "PNM" while flag 16 is clear and
// its owner is at war with the player.
TEST_F(OperationPlansTest, TheVertraScriptNamesItsDatedTargets) {
    // Both ends of the window count.
    for (const GameDate d : {GameDate{16, 12, 16, 6, 0, 0}, GameDate{17, 1, 20, 6, 0, 0}}) {
        SCOPED_TRACE(static_cast<int>(d.day));
        setUDdate(&d);
        const PlanEntries p = makeStaffProposals(kJapan)[kStaffVertra];
        EXPECT_EQ(p[0], kPlanDestruction);
        EXPECT_EQ(p[1], kPanama);
    }
}

TEST_F(OperationPlansTest, AdoptingAProposalStoresItAndEndsTheRequest) {
    setUDcoopRequest(kJapan, kBritain, 0);
    setUDfGlobal(planSupportFlag(1));
    phase(1);
    const PlanEntries entries{1, kPanama, 0, 0, 0, 0};
    {
        // The ヴェルトラ会 backs none of the plan slots outside phase 2, whatever the rolls.
        qorv::test::ScriptedRandom draws({45, 0, 0, 0}); // the duration first
        adoptOperationProposal(kJapan, kStaffVertra, entries);
    }
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::OperationAdopted), 1);
    EXPECT_EQ(getUDcoopRequest(kJapan, nullptr, nullptr), 0);
    for (WORD slot = 0; slot < kPlanEntryCount; ++slot)
        EXPECT_EQ(checkUDfGlobal(planSupportFlag(slot)), 0) << "slot " << slot;
    EXPECT_EQ(getCDproponent(kJapan), kStaffVertra);
    EXPECT_EQ(isOperationRunning(kJapan), 1);
    // The navy's 50: a roll of 49 sets the flag, 50 does not.
    qorv::test::ScriptedRandom more({45, 49, 50, 0});
    adoptOperationProposal(kJapan, kStaffNavy, entries);
    EXPECT_EQ(checkUDfGlobal(planSupportFlag(0)), 1);
    EXPECT_EQ(checkUDfGlobal(planSupportFlag(1)), 0);
    EXPECT_EQ(checkUDfGlobal(planSupportFlag(2)), 1);
}

// ---- cooperation ----

// An ally asks the player to join the first occupation or destruction of its plan whose target has
// a road node or a sea lane to a base of the player's (base 1's nodes reach Japan's base 0); a
// defence entry is never asked for.
TEST_F(OperationPlansTest, AnAllyAsksForTheFirstTargetNextToThePlayer) {
    plan(kUs, {3, 1, 1, kPanama, 2, 1}, 20);
    EXPECT_EQ(pickCoopEntryFor(kUs), 2);
    plan(kUs, {3, 1, 1, kPanama, 0, 0}, 20);
    EXPECT_EQ(pickCoopEntryFor(kUs), -1);
}

class CoopAnswerTest : public OperationPlansTest {
  protected:
    void SetUp() override {
        OperationPlansTest::SetUp();
        // America is the player's ally here and Britain the enemy holding the target, base 2.
        for (auto [a, b, r] :
             {std::tuple{kUs, kJapan, kRelationAlliance}, std::tuple{kJapan, kBritain, kRelationWar}}) {
            setCDdiplo(a, b, r);
            setCDdiplo(b, a, r);
        }
        // Lanes both ways: 2-3, 3-1; the target's heads lead to "PNM", America's.
        const WORD lanes[][2] = {{2, 3}, {3, 1}};
        std::array<WORD, 6> used{};
        for (const auto& lane : lanes) {
            setLane(lane[0], used[lane[0]]++, lane[1]);
            setLane(lane[1], used[lane[1]]++, lane[0]);
        }
        plan(kJapan, {1, 2, 3, kJapan}, 20);
    }
    // America's fleet in port at its home base with the speed given.
    static WORD fleetAtHome(WORD speed) {
        const WORD f = newFleetData(kUs);
        const DWORD at = 1;
        setFDposition(kUs, f, &at);
        bsetFDstatus(kUs, f, kFleetInPort);
        setFDmaxSpeed(kUs, f, speed);
        return f;
    }
};

// Confidence 50 lets the ally consider the request; below it the answer is no capacity down to 10,
// and no trust below.
TEST_F(CoopAnswerTest, ConfidenceDecidesWhetherTheAllyConsidersTheRequest) {
    fleetAtHome(20);
    struct Case {
        signed char trust;
        int mode;
    };
    for (const Case c : {Case{50, kCoopAccepted}, Case{49, kCoopNoCapacity}, Case{10, kCoopNoCapacity},
                         Case{9, kCoopNoTrust}, Case{-99, kCoopNoTrust}}) {
        SCOPED_TRACE(static_cast<int>(c.trust));
        setCDconf(kUs, kJapan, c.trust);
        WORD days = 0;
        EXPECT_EQ(decideCoopAnswer(kUs, kJapan, 0, &days), c.mode);
    }
}

// A fleet in port at a base within reach sails for the target and is told when it arrives; one that
// cannot move is never sent (its arrival would divide by its speed of 0).
TEST_F(CoopAnswerTest, OnlyAFleetThatCanMoveIsDispatched) {
    setCDconf(kUs, kJapan, 80);
    const WORD still = fleetAtHome(0);
    WORD days = 99;
    EXPECT_EQ(decideCoopAnswer(kUs, kJapan, 0, &days), kCoopUnable);
    DWORD final = 0;
    getFDstrTarget(kUs, still, 2, &final);
    EXPECT_EQ(final, 0u);
    const WORD moving = fleetAtHome(20);
    EXPECT_EQ(decideCoopAnswer(kUs, kJapan, 0, &days), kCoopAccepted);
    EXPECT_GE(days, 1);
    getFDstrTarget(kUs, moving, 2, &final);
    EXPECT_EQ(final >> 16, 2u) << "the fleet sails for the target";
    // A defence entry is nothing an ally can help with.
    EXPECT_EQ(decideCoopAnswer(kUs, kJapan, 1, &days), kCoopUnable);
}

// The answer comes on the second diplomacy phase after the request; a request to a country that is
// no longer an ally is then dropped without a word.
TEST_F(CoopAnswerTest, TheAnswerComesAfterTwoDiplomacyPhases) {
    setUDcoopRequest(kJapan, static_cast<BYTE>(kBritain), 0);
    runDiplomacyEventPhase();
    EXPECT_EQ(getUDcoopRequest(kJapan, nullptr, nullptr), 1);
    EXPECT_EQ(getUDcoopRequestWait(kJapan), 1);
    runDiplomacyEventPhase();
    EXPECT_EQ(getUDcoopRequest(kJapan, nullptr, nullptr), 0);
}

} // namespace
