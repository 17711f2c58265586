// The daily building work: every base in play that has an owner takes one day of its ordered
// fortification, paid by the owner; an unowned base and a base out of play wait.
#include <gtest/gtest.h>

#include <vector>

#include "Class/window_object.h"
#include "command/building_repair.h"
#include "data/base_table.h"
#include "data/country_table.h"
#include "platform/win/input.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/popup_menus.h"
#include "shell/window_registry.h"
#include "support/data_fixture.h"
#include "support/dialog_fixture.h"
#include "support/env_guard.h"

namespace {

constexpr WORD kGrey = 1;    // America's
constexpr WORD kMilford = 2; // out of play
constexpr WORD kAtoll = 4;   // nobody's

using BuildingRepairTest = qorv::test::TinyScenarioTest;

TEST_F(BuildingRepairTest, OnlyOwnedBasesInPlayTakeADayOfWork) {
    copyBdD(kMilford, kGrey);
    copyBdD(kAtoll, kGrey);
    for (WORD base : {kGrey, kMilford, kAtoll}) {
        setBdDendurance(base, 0, getBdDmaxEndu(base, 0));
        setBdDfortress(base, 0, 2);
    }
    const WORD maximum = getBdDmaxEndu(kGrey, 0);
    const DWORD points = getCDcPoint(1);
    progressBaseRepairs();
    EXPECT_EQ(getBdDfortress(kGrey, 0), 1);
    EXPECT_EQ(getBdDmaxEndu(kGrey, 0), maximum + kEnduranceStep);
    EXPECT_EQ(getCDcPoint(1), points - kEnduranceStep);
    EXPECT_EQ(getBdDfortress(kMilford, 0), 2);
    EXPECT_EQ(getBdDfortress(kAtoll, 0), 2);
    EXPECT_EQ(getBdDmaxEndu(kAtoll, 0), maximum);
    EXPECT_TRUE(qorv::test::reportedErrors().empty());
}

// The player's base 0 has five standing buildings; base 1 is America's (neutral toward him).
constexpr WORD kPlayerBase = 0;
constexpr WORD kNeutralBase = 1;

TEST(BuildingRepairDays, TheCapacityIsSharedAmongTheBuildingsStillDamaged) {
    struct Case {
        std::vector<int> damages;
        int capacity;
        std::vector<int> days;
    };
    const Case cases[] = {
        {{500, 100}, 200, {3, 1}}, // 100 each, then 200 for the first alone
        {{200}, 200, {1}},
        {{201}, 200, {2}},
        {{0, 300}, 1200, {0, 1}},
        {{50, 50, 50}, 2, {0, 0, 0}}, // less than a point each a day: no end to count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damages.size());
        EXPECT_EQ(simulateRepairDays(c.damages, c.capacity), c.days);
    }
}

TEST_F(BuildingRepairTest, MarkedBuildingsGiveTheDaysAndPointsOfTheirRepair) {
    // Building 1 (maximum 600) with 500 of damage and building 2 (500) with 100 are marked;
    // building 0 is damaged but not marked.
    setBdDendurance(kPlayerBase, 1, 100);
    setBdDendurance(kPlayerBase, 2, 400);
    setBdDendurance(kPlayerBase, 0, 300);
    for (WORD b = 0; b < 5; ++b)
        resetBdDrepair(kPlayerBase, b);
    setBdDrepair(kPlayerBase, 1, 1);
    setBdDrepair(kPlayerBase, 2, 1);
    const BuildingRepairEstimate e = estimateBuildingRepairs(kPlayerBase);
    EXPECT_EQ(e.points, 60u);
    EXPECT_EQ(e.days[1], 3);
    EXPECT_EQ(e.days[2], 1);
    EXPECT_EQ(e.days[0], 0);
}

TEST_F(BuildingRepairTest, ARaisedLimitShowsItsDaysAndPoints) {
    // A limit raised from 3,000 to 3,500 in two steps of the upper-limit window.
    const int limit = stepDurabilityLimit(3000, 2);
    EXPECT_EQ(limit, 3500);
    EXPECT_EQ(durabilityDays(limit - 3000), 10);
    setBdDmaxEndu(kPlayerBase, 0, 3000);
    setBdDfortressValue(kPlayerBase, 0, limit - 3000);
    EXPECT_EQ(durabilityTotals(kPlayerBase).needed, 500u);
    EXPECT_EQ(stepDurabilityLimit(12400, 1), kDurabilityMax);
    EXPECT_EQ(stepDurabilityLimit(200, -1), kDurabilityMin);
    // A planned removal gives 100 points back for every 250.
    setBdDfortressValue(kPlayerBase, 0, -500);
    EXPECT_EQ(durabilityTotals(kPlayerBase).refunded, 200u);
    EXPECT_EQ(durabilityTotals(kPlayerBase).needed, 0u);
}

TEST_F(BuildingRepairTest, ShiftCountsOnlyInTheDeveloperMode) {
    struct Case {
        const char* developer;
        bool shift;
        BuildingWindowForm neutral;
    };
    const Case cases[] = {
        {nullptr, false, {false, false}},
        {nullptr, true, {false, false}},
        {"1", true, {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        qorv::test::EnvGuard developer("QORV_DEVELOPER", c.developer);
        platform::setKeyDown(VK_SHIFT, c.shift);
        const BuildingWindowForm home = buildingWindowForm(kPlayerBase);
        EXPECT_TRUE(home.fullView && home.fullForm);
        const BuildingWindowForm neutral = buildingWindowForm(kNeutralBase);
        EXPECT_EQ(neutral.fullView, c.neutral.fullView);
        EXPECT_EQ(neutral.fullForm, c.neutral.fullForm);
    }
    platform::setKeyDown(VK_SHIFT, false);
}

// The menu of an open window asks for the same base's window again: that request returns at once.
int gMenus = 0;
int gNestedMenus = 0;
int askAgainInside(HWND, LineMenuDesc*) {
    ++gMenus;
    if (gMenus == 1) {
        WindowObject again;
        const int before = gMenus;
        openBuildingRepairWindow(again, nullptr, kPlayerBase);
        gNestedMenus = gMenus - before;
    }
    return -1;
}

TEST_F(BuildingRepairTest, ASecondRepairWindowForTheBaseDoesNothing) {
    gMenus = gNestedMenus = 0;
    setBuildingMenuForTest(askAgainInside);
    WindowObject object;
    openBuildingRepairWindow(object, nullptr, kPlayerBase);
    EXPECT_EQ(gMenus, 1);
    EXPECT_EQ(gNestedMenus, 0);
    // Closed, it opens again.
    openBuildingRepairWindow(object, nullptr, kPlayerBase);
    EXPECT_EQ(gMenus, 2);
    setBuildingMenuForTest(nullptr);
}

// Picks row `row` once, then the answer; a cancelled repair window puts the marks back.
int gPick = 0;
int gAnswer = -1;
int pickThenAnswer(HWND, LineMenuDesc*) {
    if (gPick >= 0) {
        const int row = gPick;
        gPick = -1;
        return row;
    }
    return gAnswer;
}

TEST_F(BuildingRepairTest, RepairMarksStayOnAcceptAndGoBackOnCancel) {
    qorv::test::EnvGuard developer("QORV_DEVELOPER", nullptr);
    setBdDendurance(kPlayerBase, 0, 100);
    resetBdDrepair(kPlayerBase, 0);
    setBuildingMenuForTest(pickThenAnswer);
    WindowObject object;
    for (const auto& [answer, kept] : {std::pair{258, false}, std::pair{-1, false}, std::pair{257, true}}) {
        SCOPED_TRACE(answer);
        gPick = 0;
        gAnswer = answer;
        openBuildingRepairWindow(object, nullptr, kPlayerBase);
        EXPECT_EQ(checkBdDrepair(kPlayerBase, 0), kept ? 0 : 1);
    }
    setBuildingMenuForTest(nullptr);
}

// Both windows name their drawn 決定 to the menu, which takes Return as it.
int gAcceptSpot = -1;
int gAcceptLaidOut = 0;
int recordAcceptSpot(HWND, LineMenuDesc* desc) {
    gAcceptSpot = desc->acceptSpot;
    for (int i = 0; i < desc->extraCount; ++i)
        if (desc->extraSpots[i].id == desc->acceptSpot) ++gAcceptLaidOut;
    return -1;
}

TEST_F(BuildingRepairTest, BothWindowsTakeReturnAsTheirDecide) {
    setBdDendurance(kPlayerBase, 0, 100);
    setBuildingMenuForTest(recordAcceptSpot);
    WindowObject object;
    for (const bool durability : {false, true}) {
        SCOPED_TRACE(durability ? "durability" : "repair");
        gAcceptSpot = -1;
        gAcceptLaidOut = 0;
        if (durability)
            openDurabilityWindow(object, nullptr, 0, 0, kPlayerBase);
        else
            openBuildingRepairWindow(object, nullptr, kPlayerBase);
        EXPECT_EQ(gAcceptSpot, 257);
        EXPECT_EQ(gAcceptLaidOut, 1);
    }
    setBuildingMenuForTest(nullptr);
}

// The upper-limit window run as the player runs it: two steps up, then its button.
class DurabilityUpgradeTest : public BuildingRepairTest {
  protected:
    void SetUp() override {
        BuildingRepairTest::SetUp();
        ASSERT_EQ(allocWindowRegistry(), 1);
        gFont16 = createFixedFont(16);
        gFont12 = createFixedFont(12);
    }
    void TearDown() override {
        DeleteObject(gFont16);
        DeleteObject(gFont12);
        gFont16 = gFont12 = nullptr;
        freeWindowRegistry();
        BuildingRepairTest::TearDown();
    }
};

TEST_F(DurabilityUpgradeTest, CancelLeavesThePlannedChangeAsItWas) {
    setBdDmaxEndu(kPlayerBase, 0, 3000);
    setBdDfortressValue(kPlayerBase, 0, 250);
    struct Case {
        int buttonX; // 決定 or 取消
        bool accepted;
        int change;
    };
    for (const Case c : {Case{224 + 24, true, 750}, Case{280 + 24, false, 250}}) {
        SCOPED_TRACE(c.accepted);
        qorv::test::DialogPlayer player(platform::headless::backend());
        HWND window = nullptr;
        player.then([&] {
            window = GetActiveWindow();
            player.click(window, 192, 43); // the spin's upper half
        });
        player.then([&] { player.click(window, 192, 43); });
        player.then([&] { player.click(window, c.buttonX, 72 + 9); });
        bool accepted = !c.accepted;
        EXPECT_EQ(runDurabilityUpgrade(nullptr, kPlayerBase, 0, 0, 0, &accepted), c.change);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(getBdDfortressValue(kPlayerBase, 0), 250) << "the window itself stores nothing";
    }
}

} // namespace
