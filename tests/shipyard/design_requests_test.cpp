// Germany's design request: the event command and the player's answer with the trust it moves,
// the windows the player answers in, and the reward or the end of the series once the design is
// done.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/country_table.h"
#include "data/design_requirements.h"
#include "data/game_state.h"
#include "data/improved_unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/desktop.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "shell/random.h"
#include "shell/window_registry.h"
#include "shipyard/design_requests.h"
#include "shipyard/working_design.h"
#include "support/data_fixture.h"
#include "support/design_fixture.h"
#include "support/dialog_fixture.h"
#include "support/progress_flag_text.h"
#include "support/test_env.h"

namespace {

using namespace qorv::test;

// One spoken message: who spoke, and the CP932 text converted to UTF-8 so it can be compared.
struct Said {
    int speaker;
    std::string text; // UTF-8
};
// The dialog hooks are constexpr lambdas without captures, so they reach the test's state only
// through these globals.
std::vector<Said> gSaid;
int gAnswer = 0;
int gAsked = 0;

// ask counts each question and answers with gAnswer, where 1 accepts the request. say records
// every message in gSaid.
constexpr DesignRequestDialogs kAnswering{
    .ask =
        [](HWND, DesignRequestWindow&) {
            ++gAsked;
            return gAnswer;
        },
    .say =
        [](HWND, int speaker, const char* text) {
            gSaid.push_back({speaker, cp932ToUtf8(text)});
        },
};
// Only the spoken messages are replaced: the request's own windows are answered by clicks.
constexpr DesignRequestDialogs kListening{.ask = nullptr, .say = kAnswering.say};
// Germany's head of state, who judges the design.
constexpr BYTE kGermanHead = 13;

class DesignRequestsTest : public TinyScenarioTest {
  protected:
    void SetUp() override {
        TinyScenarioTest::SetUp();
        gSaid.clear();
        gAsked = 0;
        gAnswer = 0;
        // A fixed random seed keeps the drawn requirement the same from run to run.
        setRandomSeed(3);
        setDesignRequestDialogsForTest(&kAnswering);
        // 900 points give the first class kind, 128. The acceptance test below shows that 1,500
        // points give kind 130.
        setCDsPoint(0, 900);
    }
    void TearDown() override {
        // Clears the hook so later tests use the real dialogs.
        setDesignRequestDialogsForTest(nullptr);
        TinyScenarioTest::TearDown();
    }
};

// Once RequestsEnded is set, the event returns kRequestSeriesEnded without asking, speaking or
// changing Germany's trust.
TEST_F(DesignRequestsTest, WithTheSeriesOverTheEventAsksNothingAndAnswersTwo) {
    setUDfGlobal(ProgressFlag::RequestsEnded);
    setCDconf(kGermany, 0, 5);
    EXPECT_EQ(startDesignRequestEvent(nullptr), kRequestSeriesEnded);
    EXPECT_EQ(gAsked, 0);
    EXPECT_TRUE(gSaid.empty());
    EXPECT_FALSE(designRequestActive());
    EXPECT_EQ(getCDconf(kGermany, 0), 5);
}

TEST_F(DesignRequestsTest, ARefusalLeavesTheDesignModeUnboundAndNeverRaisesTheTrust) {
    struct Case {
        signed char before, after;
    };
    // A refusal takes 2 off the trust but stops at 0: 5 falls to 3 and 1 to 0, while 0 and -10
    // stay as they are.
    for (const Case c : {Case{5, 3}, Case{1, 0}, Case{0, 0}, Case{-10, -10}}) {
        setCDconf(kGermany, 0, c.before);
        gSaid.clear();
        // A refusal makes the event return 1. Speaker 25 then reports the fall in trust.
        EXPECT_EQ(startDesignRequestEvent(nullptr), 1);
        EXPECT_FALSE(designRequestActive());
        EXPECT_EQ(getCDconf(kGermany, 0), c.after) << int{c.before};
        ASSERT_EQ(gSaid.size(), 1u);
        EXPECT_EQ(gSaid[0].speaker, 25);
        EXPECT_EQ(gSaid[0].text, "「ドイツの我が国に対する信頼が低下もようです。」");
    }
}

TEST_F(DesignRequestsTest, AnAcceptanceBindsTheDesignModeToTheClassAndRaisesTheTrustToNinetyNine) {
    gAnswer = 1;
    // Acceptance returns 0 and binds the design mode to a class kind chosen by points: 900 gives
    // 128 and 1,500 gives 130.
    for (const auto& [points, kind] : {std::pair<WORD, BYTE>{900, 128}, {1500, 130}}) {
        setCDsPoint(0, points);
        setCDconf(kGermany, 0, 98);
        // The previous pass left a request active, so the flag is cleared before the event is
        // started again.
        setDesignRequestActiveForTest(false);
        EXPECT_EQ(startDesignRequestEvent(nullptr), 0);
        EXPECT_TRUE(designRequestActive());
        EXPECT_EQ(designRequestClassKind(), kind);
        // Acceptance raises trust by one, from 98 to 99. A second acceptance at 99 leaves it at
        // 99.
        EXPECT_EQ(getCDconf(kGermany, 0), 99);
        setCDconf(kGermany, 0, 99);
        setDesignRequestActiveForTest(false);
        EXPECT_EQ(startDesignRequestEvent(nullptr), 0);
        EXPECT_EQ(getCDconf(kGermany, 0), 99) << "held at 99";
    }
}

TEST_F(DesignRequestsTest, AFinishedDesignIsScoredAndRewardedOnce) {
    gAnswer = 1;
    ASSERT_EQ(startDesignRequestEvent(nullptr), 0);
    DesignRequestWindow& request = designRequest();
    // Speed, range and cost met: three items.
    storeDesignRequestResult(-1);
    request.designed.setSpeed(request.requirement.speed());
    request.designed.setRange(request.requirement.range());
    request.designed.setCost(request.requirement.cost());
    setCDcPoint(0, 1000);
    setCDnoPresident(kGermany, kGermanHead);
    gSaid.clear();
    EXPECT_EQ(completeDesignRequest(), 1);
    EXPECT_FALSE(designRequestActive());
    EXPECT_EQ(request.score, 3);
    // A score of 3 pays 5,000 points on top of the 1,000 already held.
    EXPECT_EQ(getCDcPoint(0), 6000u);
    ASSERT_EQ(gSaid.size(), 2u);
    EXPECT_EQ(gSaid[0].speaker, kGermanHead) << "Germany's head of state judges";
    EXPECT_EQ(gSaid[1].speaker, 25);
    EXPECT_EQ(gSaid[1].text, "ドイツから特別報酬を@05000Ｐ受け取りました");
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::RequestsEnded), 0);

    // Nothing is due any more: a second completion pays nothing.
    gSaid.clear();
    // The first completion ended the request, so the second pays nothing and says nothing, yet
    // still returns 1.
    EXPECT_EQ(completeDesignRequest(), 1);
    EXPECT_EQ(getCDcPoint(0), 6000u);
    EXPECT_TRUE(gSaid.empty());
}

TEST_F(DesignRequestsTest, NoDesignOrAPoorOneEndsTheSeries) {
    gAnswer = 1;
    ASSERT_EQ(startDesignRequestEvent(nullptr), 0);
    // Leaving the design empty gives a score of 0. No reward is paid, Germany's head of state
    // speaks once, and the whole series is marked as ended.
    storeDesignRequestResult(-1);
    setCDcPoint(0, 1000);
    setCDnoPresident(kGermany, kGermanHead);
    gSaid.clear();
    completeDesignRequest();
    EXPECT_EQ(designRequest().score, 0);
    EXPECT_EQ(getCDcPoint(0), 1000u);
    ASSERT_EQ(gSaid.size(), 1u);
    EXPECT_EQ(gSaid[0].speaker, kGermanHead) << "Germany's head of state judges";
    for (const ProgressFlag flag : {ProgressFlag::RequestsEnded, ProgressFlag::RequestSet1Made,
                                    ProgressFlag::RequestSet2Made, ProgressFlag::RequestSet3Made})
        EXPECT_EQ(checkUDfGlobal(flag), 1) << flag;
    gSaid.clear();
    // The next event stops at the series-ended check, so ask is never called again and gAsked
    // stays at 1.
    EXPECT_EQ(startDesignRequestEvent(nullptr), kRequestSeriesEnded);
    EXPECT_EQ(gAsked, 1) << "no second request";
}

TEST_F(DesignRequestsTest, TheFinishedDesignsGroupsCountBarrelsForGunsAndMountsForTheRest) {
    WorkingDesign& d = beginFixtureDesign(6); // a battleship's hull
    d.protection = 3;
    struct Slot {
        int group;
        BYTE kind, grade, size;
        WORD count;
        BYTE expected;
    };
    // Gun groups count mounts × nextDesignSize(size), capped at 255: 3 × 3 = 9, 8 × 2 = 16 and 2 ×
    // 7 = 14, while 200 mounts of step 2 give 600, which is capped. The torpedo group counts its 2
    // mounts.
    const Slot slots[] = {
        {0, 0, 4, 2, 3, 9},   // three triple 46.0cm turrets: nine barrels
        {1, 2, 15, 1, 8, 16}, // eight twin mounts
        {2, 3, 0, 5, 2, 14},  // size 5 steps to 7
        {3, 4, 1, 3, 2, 2},   // torpedo mounts count as mounts
        {4, 0, 2, 2, 200, 255},
    };
    for (const Slot& s : slots) {
        PartCode code{};
        code.fill(0xFF);
        code[1] = s.kind;
        code[2] = s.grade;
        code[3] = s.size;
        // Each slot takes a code that is blank apart from its kind, grade and size, so only those
        // fields feed the record.
        d.equipment[static_cast<std::size_t>(s.group)] = EquipmentSlotRow{code, s.count};
    }
    storeDesignRequestResult(kFirstUserType);
    const RequestRecord& r = designRequest().designed;
    EXPECT_EQ(r.kind(), 128);
    EXPECT_EQ(r.protection(), 3);
    for (const Slot& s : slots) {
        const RequestGroup g = r.group(s.group);
        EXPECT_EQ(g.kind, s.kind) << s.group;
        EXPECT_EQ(g.grade, s.grade) << s.group;
        EXPECT_EQ(g.count, s.expected) << s.group;
    }
    // Group 5 was never filled, so its kind reads kRequestNone.
    EXPECT_EQ(r.group(5).kind, kRequestNone) << "an empty group names no kind";
    freeWorkingDesign();
}

// The request's own windows, answered by a click as the player answers them.
class DesignRequestWindowsTest : public DesignRequestsTest {
  protected:
    void SetUp() override {
        // These tests show the real windows, since kListening leaves ask null, and a click stands
        // in for the player.
        DesignRequestsTest::SetUp();
        // The message shows the envoy's portrait, which only the build's data tree holds.
        const char* data = std::getenv("QORV_SRCPATH");
        // Without the data tree the envoy portrait cannot load, so the test reports a missing
        // prerequisite rather than failing.
        if (data == nullptr || !std::filesystem::exists(std::filesystem::path(data) / "game/MAN.KTQ"))
            QORV_MISSING("the build's data tree is not made");
        readInstallPaths();
        setDesignRequestDialogsForTest(&kListening);
        ASSERT_EQ(allocWindowRegistry(), 1);
        gFont16 = createFixedFont(16);
        gFont12 = createFixedFont(12);
    }
    void TearDown() override {
        // Releases what SetUp made, in reverse order, before the base fixture tears down.
        DeleteObject(gFont16);
        DeleteObject(gFont12);
        gFont16 = gFont12 = nullptr;
        freeWindowRegistry();
        DesignRequestsTest::TearDown();
    }
};

TEST_F(DesignRequestWindowsTest, EachButtonOfTheRequirementWindowClosesBothWindowsWithItsAnswer) {
    struct Case {
        int x; // the button's centre
        int answer;
        const char* word;
    };
    // The first button, centred at 240, accepts: the event returns 0 and the message says trust
    // rose. The second, at 288, refuses: it returns 1 and the message says trust fell.
    for (const Case c : {Case{216 + 24, 0, "上がった"}, Case{264 + 24, 1, "低下"}}) {
        setDesignRequestActiveForTest(false);
        gSaid.clear();
        DialogPlayer player(platform::headless::backend());
        HWND requirement = nullptr;
        HWND message = nullptr;
        // The queued action runs while startDesignRequestEvent waits for an answer. That is when
        // both windows exist and can be captured and clicked.
        player.then([&] {
            requirement = designRequest().own;
            ASSERT_NE(requirement, nullptr);
            message = designRequest().parent;
            EXPECT_TRUE(IsWindowVisible(requirement));
            // For a person to look at: the message with the requirements drawn beside it.
            std::filesystem::create_directories(testOutputDir());
            EXPECT_TRUE(platform::captureDesktopPng(
                testOutputDir() / (std::string("design_request_") + std::to_string(c.answer) + ".png")));
            // y 145 is the centre of the button row, which starts at 136.
            player.click(requirement, c.x, 136 + 9);
        });
        EXPECT_EQ(startDesignRequestEvent(nullptr), c.answer);
        EXPECT_FALSE(IsWindow(requirement));
        // Both handles are kept before the click, so the test can check that neither window
        // outlives the answer.
        EXPECT_FALSE(IsWindow(message)) << "the message closes with its requirement window";
        ASSERT_EQ(gSaid.size(), 1u);
        EXPECT_NE(gSaid[0].text.find(c.word), std::string::npos) << gSaid[0].text;
    }
}

TEST_F(DesignRequestWindowsTest, FromTheDesignModeTheHullButtonAsksForTheMenu) {
    gAnswer = 1;
    // From the design mode, the wider button centred at 224 returns 1, and the one at 292 returns
    // 0.
    for (const auto& button : {std::pair<int, int>{184 + 40, 1}, {268 + 24, 0}}) {
        const int x = button.first;
        DialogPlayer player(platform::headless::backend());
        player.then([&] { player.click(designRequest().own, x, 136 + 9); });
        EXPECT_EQ(showDesignRequestFromMode(nullptr), button.second);
    }
}

} // namespace
