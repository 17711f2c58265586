// The base supply dialog's rules: whose figures it shows, which buttons work by day step and
// buildings, and where it stands beside a base clicked on the map.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "data/base_table.h"
#include "data/game_state.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shipyard/base_supply_dialog.h"
#include "support/campaign_fixture.h"
#include "support/env_guard.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"

namespace {

using qorv::test::BaseSpec;
using qorv::test::BuildingSpec;

constexpr WORD kPlayerBase = 0;  // Japan's, with a port
constexpr WORD kNeutralBase = 1; // America's: neutral toward the player
constexpr WORD kAlliedBase = 2;  // Britain's (allied), without buildings
constexpr WORD kNobodysBase = 4;

class SupplyDialogRulesTest : public qorv::test::TinyCampaignTest {
  protected:
    void TearDown() override {
        platform::setKeyDown(VK_SHIFT, false);
        TinyCampaignTest::TearDown();
    }
    static SupplyButtons rules(WORD base) { return supplyButtonRules(base, supplyDetailsVisible(base)); }
};

bool onlyStatus(const SupplyButtons& b) {
    return b.status && !b.ships && !b.aircraft && !b.divisions && !b.transports && !b.stockpile && !b.embark;
}

TEST_F(SupplyDialogRulesTest, OtherPowersBasesShowNothingButTheirBuildings) {
    qorv::test::EnvGuard developer("QORV_DEVELOPER", nullptr);
    EXPECT_TRUE(supplyDetailsVisible(kPlayerBase));
    EXPECT_TRUE(supplyDetailsVisible(kAlliedBase));
    for (WORD base : {kNeutralBase, kNobodysBase}) {
        SCOPED_TRACE(base);
        EXPECT_FALSE(supplyDetailsVisible(base));
        EXPECT_TRUE(onlyStatus(rules(base)));
    }
    // Shift alone, outside the developer mode, opens nothing.
    platform::setKeyDown(VK_SHIFT, true);
    EXPECT_FALSE(supplyDetailsVisible(kNeutralBase));
    EXPECT_TRUE(onlyStatus(rules(kNeutralBase)));
}

TEST_F(SupplyDialogRulesTest, TheDeveloperKeyShowsAnyBaseAndLetsTransportsThrough) {
    qorv::test::EnvGuard developer("QORV_DEVELOPER", "1");
    EXPECT_FALSE(supplyDetailsVisible(kNeutralBase));
    platform::setKeyDown(VK_SHIFT, true);
    ASSERT_TRUE(supplyDetailsVisible(kNeutralBase));
    const SupplyButtons b = rules(kNeutralBase);
    EXPECT_TRUE(b.ships);
    EXPECT_TRUE(b.transports);
    EXPECT_TRUE(b.embark);
}

TEST_F(SupplyDialogRulesTest, ButtonsFollowTheDayStepAndTheBuildings) {
    qorv::test::EnvGuard developer("QORV_DEVELOPER", nullptr);
    setUDdayStep(1);
    const SupplyButtons home = rules(kPlayerBase);
    EXPECT_TRUE(home.ships && home.aircraft && home.divisions && home.transports && home.stockpile &&
                home.embark && home.status);

    // In day step 3 nobody embarks, not even at the player's own base.
    setUDdayStep(3);
    const SupplyButtons late = rules(kPlayerBase);
    EXPECT_FALSE(late.embark);
    EXPECT_FALSE(late.transports);
    EXPECT_FALSE(late.stockpile);
    EXPECT_TRUE(late.ships);
    setUDdayStep(1);

    // An allied base without a port: no ships, no transports.
    const SupplyButtons allied = rules(kAlliedBase);
    EXPECT_FALSE(allied.ships);
    EXPECT_FALSE(allied.transports);
    EXPECT_TRUE(allied.aircraft);
}

TEST_F(SupplyDialogRulesTest, ABrokenFuelTankOrNoRoadHomeStopsTheStockpile) {
    qorv::test::EnvGuard developer("QORV_DEVELOPER", nullptr);
    setUDdayStep(1);
    std::vector<BaseSpec> bases = qorv::test::kTinyBases;
    bases[kPlayerBase].buildings.push_back(BuildingSpec{2, BuildingKind::FuelTank, 4, 0, 60, 20});
    // A second base of the player's that no route joins to his home base.
    bases[kNobodysBase].owner = 0;
    loadBases(bases);
    EXPECT_FALSE(rules(kPlayerBase).stockpile);
    EXPECT_TRUE(rules(kPlayerBase).ships);
    EXPECT_FALSE(rules(kNobodysBase).stockpile);
    EXPECT_TRUE(rules(kNobodysBase).aircraft);
}

TEST_F(SupplyDialogRulesTest, TheDialogStandsBesideTheBaseAwayFromTheViewsMiddle) {
    // The player's base stands at cell (612, 150).
    struct Case {
        int viewX, viewY;
        POINT expected;
    };
    const Case cases[] = {
        {600, 140, {(612 - 600) * 8 + 32, (150 - 140) * 8 + 52}},   // upper left quarter
        {560, 100, {(612 - 560) * 8 - 352, (150 - 100) * 8 - 148}}, // lower right
        // A view left of the seam: the base counts 800 cells further east.
        {790, 140, {(612 + 800 - 790) * 8 - 352, (150 - 140) * 8 + 52}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewX);
        const POINT at = supplyDialogPlace(kPlayerBase, c.viewX, c.viewY, 100, 80);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
    }
}

TEST_F(SupplyDialogRulesTest, CountsReadTheBase) {
    const SupplyCounts c = countSupplyBase(kPlayerBase);
    EXPECT_EQ(c.stockpile, getBDcts(kPlayerBase));
    EXPECT_EQ(c.transports, getBDtrans(kPlayerBase));
    EXPECT_EQ(c.ships, 0u);
}

// The replenishment popups of the supply dialog stand a quarter inside it, wherever the main
// window stands on the screen.
class SupplyPopupsTest : public qorv::test::NoticeTest {};

TEST_F(SupplyPopupsTest, TheTransportAndStockpilePopupsStandAQuarterInsideTheDialog) {
    if (!pictures()) QORV_MISSING("the build's data tree is not made");
    qorv::test::EnvGuard developer("QORV_DEVELOPER", nullptr);
    setUDdayStep(1);
    MoveWindow(main_, 64, 48, 1024, 768, TRUE);
    struct Case {
        const char* what;
        int button;
    };
    for (const Case& c : {Case{"輸送船補充", kSupplyTransports}, Case{"備蓄Ｐ補充", kSupplyStockpile}}) {
        SCOPED_TRACE(c.what);
        RECT dialog{}, popup{};
        std::uint64_t at = 0;
        for (const std::function<void(HWND)>& step :
             std::vector<std::function<void(HWND)>>{[&](HWND d) {
                                                        GetWindowRect(d, &dialog);
                                                        pressItem(d, c.button);
                                                    },
                                                    [&](HWND p) {
                                                        GetWindowRect(p, &popup);
                                                        PostMessageA(p, WM_CLOSE, 0, 0);
                                                    },
                                                    [](HWND d) { PostMessageA(d, WM_CLOSE, 0, 0); }})
            later(at += 20, step);
        openSupplyDialog(main_, kPlayerBase, 0);
        headless().clearScheduled();
        ASSERT_NE(dialog.right, 0);
        EXPECT_EQ(popup.left, dialog.left + (dialog.right - dialog.left) / 4);
        EXPECT_EQ(popup.top, dialog.top + (dialog.bottom - dialog.top) / 4);
    }
}

} // namespace
