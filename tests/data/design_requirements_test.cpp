// A foreign power's design request: the record's layout, the requirement set drawn for the
// player's technology and the flags that stop a draw, and the scoring of a design against it.
#include <gtest/gtest.h>

#include <string>

#include "data/design_requirements.h"
#include "data/game_state.h"
#include "platform/sys/cp932.h"
#include "shell/random.h"
#include "support/data_fixture.h"
#include "support/progress_flag_text.h"

namespace {

using namespace qorv::test;

// Every draw answers the low or the high end of its range.
bool gHigh = false;
// Installed as the range hook in SetUp, so every draw inside generateRequest answers one end of
// its range and the tables below can name exact values; gHigh is shared state that each test sets
// before it draws.
int lowOrHigh(int lo, int hi) {
    return gHigh ? hi : lo;
}

class DesignRequirementsTest : public TinyScenarioTest {
  protected:
    void SetUp() override {
        TinyScenarioTest::SetUp();
        // The hook goes in after the base fixture is up and comes out in TearDown before the base
        // fixture goes down, the reverse order.
        setRandomRangeHookForTest(lowOrHigh);
    }
    void TearDown() override {
        setRandomRangeHookForTest(nullptr);
        TinyScenarioTest::TearDown();
    }
    // A result that meets no requirement of any set.
    static RequestRecord metNothing() {
        // A protection of 0 counts as none, and a cost of 65000 lies above every cap the tables
        // draw (at most 20000), so no item is met; the groups stay as a new record leaves them.
        RequestRecord r;
        r.setAircraft(0);
        r.setProtection(0);
        r.setSpeed(0);
        r.setRange(0);
        r.setCost(65000);
        return r;
    }
};

TEST(RequestRecordTest, ANewRecordIsAllUnsetWithAnEmptyNameAndItsFiguresAreLittleEndian) {
    RequestRecord r;
    // A new record holds zeros in bytes 1 to 20, the name, and 255 everywhere else, so every
    // figure and group starts unset.
    for (std::size_t i = 0; i < kRequestRecordSize; ++i)
        EXPECT_EQ(r.bytes()[i], (i >= 1 && i <= 20) ? 0 : 255) << "byte " << i;
    // Speed, range and cost sit at bytes 51, 53 and 55, low byte first: 0x0102 puts 0x02 at 51 and
    // 0x01 at 52.
    r.setSpeed(0x0102);
    r.setRange(0x0304);
    r.setCost(0x0506);
    // Groups start at byte 21 and take four bytes each (kind, grade, count and open, in that
    // order), so group 6 has its kind at 45 and its open byte at 48.
    r.setGroup(6, RequestGroup{6, 1, 30, 1});
    r.setName(std::string(30, 'x'));
    EXPECT_EQ(r.bytes()[51], 0x02);
    EXPECT_EQ(r.bytes()[52], 0x01);
    EXPECT_EQ(r.bytes()[53], 0x04);
    EXPECT_EQ(r.bytes()[55], 0x06);
    EXPECT_EQ(r.bytes()[45], 6) << "group 6 at 21 + 24";
    EXPECT_EQ(r.bytes()[48], 1);
    EXPECT_EQ(r.name().size(), kRequestNameSize) << "a long name is cut, never past byte 20";
    // Byte 21, group 0's kind, stays 255: the 30-character name wrote only its first
    // kRequestNameSize bytes.
    EXPECT_EQ(r.bytes()[21], 255);
}

TEST_F(DesignRequirementsTest, TheSetFollowsTheTechnologyAndIsDrawnFromItsLists) {
    struct Case {
        WORD points;
        bool high;
        BYTE kind;
        const char* classText;
        const char* name;
        ProgressFlag flag;
        RequestGroup first, second, third;
        BYTE aircraft, protection;
        WORD speed, range, cost;
    };
    // The points pick the set: 1199 still draws the first battleship, 1200 the carrier and 1800
    // the second battleship. The high draw is the stricter one, with more barrels, a lower
    // protection figure, more speed and range, and a lower cost cap.
    const Case cases[] = {
        {1199,
         false,
         128,
         "新型戦艦",
         "ザクセン級",
         ProgressFlag::RequestSet1Made,
         {0, 2, 8, 1},
         {0, 11, 8, 1},
         {2, 255, 16, 1},
         255,
         4,
         270,
         8000,
         20000},
        {1199,
         true,
         128,
         "新型戦艦",
         "ザクセン級",
         ProgressFlag::RequestSet1Made,
         {0, 3, 12, 1},
         {0, 16, 12, 1},
         {2, 255, 32, 1},
         255,
         2,
         370,
         15000,
         12000},
        {1200,
         false,
         130,
         "新型空母",
         "ノルトマルク級",
         ProgressFlag::RequestSet2Made,
         {2, 255, 12, 1},
         {3, 255, 16, 1},
         {},
         70,
         11,
         310,
         10000,
         12000},
        {1799,
         true,
         130,
         "新型空母",
         "ノルトマルク級",
         ProgressFlag::RequestSet2Made,
         {2, 255, 24, 1},
         {3, 255, 56, 1},
         {},
         90,
         7,
         360,
         15000,
         6000},
        {1800,
         false,
         128,
         "新型戦艦",
         "オストマルク級",
         ProgressFlag::RequestSet3Made,
         {0, 1, 8, 1},
         {0, 11, 8, 1},
         {2, 255, 16, 1},
         255,
         3,
         270,
         8000,
         20000},
        {3000,
         true,
         128,
         "新型戦艦",
         "オストマルク級",
         ProgressFlag::RequestSet3Made,
         {0, 2, 12, 1},
         {0, 16, 12, 1},
         {2, 255, 32, 1},
         255,
         1,
         370,
         15000,
         12000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + (c.high ? " high" : " low"));
        // Clearing the user data between cases lets the flag check below see only the set flag
        // this draw raised.
        clearUserData();
        gHigh = c.high;
        DesignRequirement request;
        ASSERT_EQ(generateRequest(request, c.points), kRequestMade);
        const RequestRecord& r = request.requirement;
        EXPECT_EQ(r.kind(), c.kind);
        EXPECT_STREQ(request.classText, c.classText);
        EXPECT_EQ(std::string(r.name()), sj(c.name));
        // Exactly one set flag is up, the one of the set drawn.
        for (const ProgressFlag flag : kRequestSetFlags)
            EXPECT_EQ(checkUDfGlobal(flag), flag == c.flag ? 1 : 0) << flag;
        const RequestGroup expected[] = {c.first, c.second, c.third};
        for (int k = 0; k < kRequestGroups; ++k) {
            // Groups past the third, and the carrier's third, must equal a default RequestGroup.
            const RequestGroup want = k < 3 ? expected[k] : RequestGroup{};
            const RequestGroup got = r.group(k);
            EXPECT_EQ(got.kind, want.kind) << "group " << k;
            EXPECT_EQ(got.grade, want.grade) << "group " << k;
            EXPECT_EQ(got.count, want.count) << "group " << k;
            EXPECT_EQ(got.open, want.open) << "group " << k;
        }
        EXPECT_EQ(r.aircraft(), c.aircraft);
        EXPECT_EQ(r.protection(), c.protection);
        EXPECT_EQ(r.speed(), c.speed);
        EXPECT_EQ(r.range(), c.range);
        EXPECT_EQ(r.cost(), c.cost);
    }
}

TEST_F(DesignRequirementsTest, AnEndedSeriesOrARenewedPlanDrawsNothing) {
    struct Case {
        ProgressFlag flag;
        int answer;
    };
    for (const Case c : {Case{ProgressFlag::RequestsEnded, kRequestSeriesEnded},
                         Case{ProgressFlag::PlanRenewed, kRequestPlanRenewed}}) {
        // Either flag stops the draw before anything is written: the request keeps a null class
        // text and no kind, and no set flag is raised.
        clearUserData();
        setUDfGlobal(c.flag);
        DesignRequirement request;
        EXPECT_EQ(generateRequest(request, 1000), c.answer);
        EXPECT_EQ(request.classText, nullptr);
        EXPECT_EQ(request.requirement.kind(), kRequestNone);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::RequestSet1Made), 0);
    }
}

TEST_F(DesignRequirementsTest, ScoresCountTheItemsMetAndPayByTheTable) {
    gHigh = false;
    DesignRequirement base;
    // With 1000 points and low draws this is the first battleship set: groups {0,2,8}, {0,11,8}
    // and {2,255,16}, protection 4, speed 270, range 8000 and cost 20000, seven items in all.
    ASSERT_EQ(generateRequest(base, 1000), kRequestMade); // 46.0/50.8cm ×8, 20.3cm ×8, AA ×16, …
    struct Case {
        const char* what;
        void (*design)(RequestRecord&);
        int score;
        int reward;
        bool ended;
    };
    // Read from the cases: speed and range are met at or above the figure, cost at or below the
    // cap, protection by a nonzero figure at or below it, and a group by the same kind with a
    // grade at or below and a count at or above. A score of 2 or less pays nothing and raises
    // RequestsEnded, 3 pays 5000 and 7 pays 20000.
    const Case cases[] = {
        {"nothing", [](RequestRecord&) {}, 0, 0, true},
        {"two: speed and range",
         [](RequestRecord& r) {
             r.setSpeed(270);
             r.setRange(8000);
         },
         2, 0, true},
        {"three: speed, range and cost",
         [](RequestRecord& r) {
             r.setSpeed(300);
             r.setRange(9000);
             r.setCost(20000);
         },
         3, 5000, false},
        {"protection 0 is none, not the heaviest",
         [](RequestRecord& r) {
             r.setSpeed(300);
             r.setRange(9000);
         },
         2, 0, true},
        {"heavier protection, a bigger gun (lower grade), enough AA",
         [](RequestRecord& r) {
             r.setProtection(1);
             r.setGroup(0, RequestGroup{0, 1, 9, 0});
             r.setGroup(3, RequestGroup{2, 9, 20, 0});
         },
         3, 5000, false},
        {"a smaller gun or too few barrels meet nothing",
         [](RequestRecord& r) {
             r.setGroup(0, RequestGroup{0, 12, 12, 0}); // 15.5cm: smaller than both gun groups ask
             r.setGroup(1, RequestGroup{0, 11, 7, 0});  // one barrel short
             r.setGroup(2, RequestGroup{1, 11, 12, 0}); // another kind
         },
         0, 0, true},
        {"two groups of one kind close two requirement groups, not one twice",
         [](RequestRecord& r) {
             r.setGroup(0, RequestGroup{0, 2, 8, 0});
             r.setGroup(1, RequestGroup{0, 2, 8, 0});
             r.setGroup(2, RequestGroup{0, 2, 8, 0});
         },
         2, 0, true},
        {"everything and more is cut to 7",
         [](RequestRecord& r) {
             r.setProtection(2);
             r.setSpeed(400);
             r.setRange(20000);
             r.setCost(100);
             r.setGroup(0, RequestGroup{0, 0, 20, 0});
             r.setGroup(1, RequestGroup{0, 11, 20, 0});
             r.setGroup(2, RequestGroup{2, 11, 40, 0});
         },
         7, 20000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Scoring raises RequestsEnded on a low score, so each case starts with it down.
        resetUDfGlobal(ProgressFlag::RequestsEnded);
        DesignRequirement request = base;
        // Each case begins from a design that meets nothing and changes only the fields it names.
        request.designed = metNothing();
        c.design(request.designed);
        scoreDesignRequest(request);
        EXPECT_EQ(request.score, c.score);
        EXPECT_EQ(request.reward, c.reward);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::RequestsEnded), c.ended ? 1 : 0);
    }
}

TEST_F(DesignRequirementsTest, ARocketGroupInTheRequirementAddsTwoToThreeThousand) {
    for (const bool high : {false, true}) {
        gHigh = high;
        DesignRequirement request;
        // The requirement holds a rocket group besides speed, range and cost. The design meets
        // only those three, a score of 3 that pays 5000 by the table, so the rocket group adds
        // 2000 on the low draw and 3000 on the high.
        request.requirement.setGroup(0, RequestGroup{kRequestRocketKind, 255, 4, 1});
        request.requirement.setSpeed(300);
        request.requirement.setRange(9000);
        request.requirement.setCost(10000);
        request.designed = metNothing();
        request.designed.setSpeed(300);
        request.designed.setRange(9000);
        request.designed.setCost(10000);
        scoreDesignRequest(request);
        EXPECT_EQ(request.score, 3);
        EXPECT_EQ(request.reward, high ? 8000 : 7000);
    }
}

} // namespace
