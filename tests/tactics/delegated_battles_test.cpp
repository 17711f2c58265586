// The battle-start notice and the delegated battle: the war record, the notices shown or not, and
// the base taken in a battle the player does not fight.
#include "tactics/delegated_battles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "command/strategic_result_log.h"
#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/troop_status.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "shell/settings.h"
#include "strategy/game_date.h"
#include "support/tac_unit_fixture.h"
#include "tactics/battle_aftermath.h"
#include "tactics/tactical_troop_table.h"

namespace qorv::test {
namespace {

constexpr WORD kBase = 0; // 鷹ノ浦, its headquarters building 0

class DelegatedBattleTest : public TacUnitTest {
  protected:
    void SetUp() override {
        TacUnitTest::SetUp();
        resetBattleAftermath();
        ASSERT_EQ(allocStrResultLog(), 1);
        resetStrResultLog();
        setCDnoCapital(0, 2);
        const GameDate date{17, 6, 10, 12, 0, 0};
        setUDdate(&date);
        logRead_ = platform::headless::backend().debugLog().size();
    }
    void TearDown() override {
        setEnemyFightMode(0);
        freeStrResultLog();
        TacUnitTest::TearDown();
    }

    // The notices traced since the last call.
    std::vector<std::string> takeNotices() {
        const auto& log = platform::headless::backend().debugLog();
        std::vector<std::string> notices;
        for (std::size_t i = logRead_; i < log.size(); ++i)
            if (log[i].find("notice") != std::string::npos && log[i].rfind("notice:", 0) != 0)
                notices.push_back(cp932ToUtf8(log[i]));
        logRead_ = log.size();
        return notices;
    }

    // A base battle that country 2 wins: the unowned base's headquarters are down and its division
    // holds the ground.
    static void baseFallsToCountry2() {
        setUDselBase(kBase + 1);
        setBDnoCountry(kBase, kNoOwner);
        setBdDendurance(kBase, 0, 0);
        setUDbattleCountries(0x0004);
        enter(2, 10, combat_unit::kDivision, 1, 100, 100, 0);
    }

    std::size_t logRead_ = 0;
};

TEST_F(DelegatedBattleTest, WithTheNoticeOffNoWindowShowsAndTheWarRecordStillGetsTheBattle) {
    setEnemyFightMode(0);
    baseFallsToCountry2();
    const WORD before = getStrResultNext();
    showBattleNotice();
    EXPECT_TRUE(takeNotices().empty());
    EXPECT_EQ(getBDnoCountry(kBase), 2);
    EXPECT_EQ(getStrResultNext(), before + 1);
    EXPECT_EQ(gBattleNoticeCountries[2], 1u);
    EXPECT_EQ(gBattleNoticeCountries[0], 0u);
    // The resolution leaves the strategic mode behind it.
    EXPECT_EQ(getUDmode(), 0);
    EXPECT_EQ(gAutoBattleMode, 0);
}

TEST_F(DelegatedBattleTest, ABaseTakenUnderTheNoticeClosesItAndShowsTheOccupation) {
    setEnemyFightMode(1);
    baseFallsToCountry2();
    showBattleNotice();
    const std::vector<std::string> notices = takeNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].rfind("battle notice", 0), 0u);
    EXPECT_EQ(notices[1].rfind("occupation notice", 0), 0u);
    EXPECT_EQ(getBDnoCountry(kBase), 2);
}

TEST_F(DelegatedBattleTest, ABattleAtSeaShowsOnlyTheBattleNoticeAndRecordsThePoint) {
    setEnemyFightMode(1);
    setUDselBase(0);
    setUDbattleCountries(0x0003);
    enter(1, 1, combat_unit::kShip, 1, 50, 50, 1);
    const WORD before = getStrResultNext();
    showBattleNotice();
    const std::vector<std::string> notices = takeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "battle notice");
    EXPECT_EQ(getStrResultNext(), before + 1);
}

} // namespace
} // namespace qorv::test
