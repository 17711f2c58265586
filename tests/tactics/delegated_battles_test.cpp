// The battle-start notice and the delegated battle: the war record, the notices shown or not, and
// the base taken in a battle the player does not fight.
#include "tactics/delegated_battles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "battleui/tactical_result_log.h"
#include "command/strategic_result_log.h"
#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "flow/event_references.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "strategy/game_date.h"
#include "support/scripted_random.h"
#include "support/tac_unit_fixture.h"
#include "tactics/attack_resolution.h"
#include "tactics/battle_aftermath.h"
#include "tactics/tactical_troop_table.h"
#include "tactics/target_fire.h"

namespace qorv::test {
namespace {

constexpr WORD kBase = 0; // 鷹ノ浦, its headquarters building 0

class DelegatedBattleTest : public TacUnitTest {
  protected:
    void SetUp() override {
        TacUnitTest::SetUp();
        resetBattleAftermath();
        ASSERT_EQ(allocStrResultLog(), 1);
        ASSERT_EQ(initTacResultLog(), 1);
        resetStrResultLog();
        setCDnoCapital(0, 2);
        const GameDate date{17, 6, 10, 12, 0, 0};
        setUDdate(&date);
        logRead_ = platform::headless::backend().debugLog().size();
    }
    void TearDown() override {
        setEnemyFightMode(0);
        freeStrResultLog();
        exitTacResultLog();
        TacUnitTest::TearDown();
    }

    // The battle notices and sinking reports traced since the last call.
    std::vector<std::string> takeNotices() {
        const auto& log = platform::headless::backend().debugLog();
        std::vector<std::string> notices;
        for (std::size_t i = logRead_; i < log.size(); ++i)
            if ((log[i].find("notice") != std::string::npos && log[i].rfind("notice:", 0) != 0) ||
                log[i].rfind("sinking report:", 0) == 0)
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

    static constexpr BYTE kRounds = 5;

    // A troop on the map with rounds in every slot and four guns to a turret slot.
    static void armed(WORD country, WORD troop, WORD unit, WORD x, WORD y, BYTE layer = 4) {
        enter(country, troop, unit, 1, x, y, layer);
        for (WORD i = 0; i < 21; ++i)
            setTDrestGun(country, troop, i, kRounds);
        for (WORD slot = 0; slot < 7; ++slot)
            setTDparGun(country, troop, slot, 4);
    }

    static void atWar(WORD a, WORD b) {
        setCDdiplo(a, b, 3);
        setCDdiplo(b, a, 3);
    }

    // The attacks of a battle without the map are silent and leave no log: a troop that fired
    // has spent rounds.
    static bool fired(WORD country, WORD troop) {
        for (WORD i = 0; i < 21; ++i)
            if (getTDrestGun(country, troop, i) != kRounds) return true;
        return false;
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

// Eleven candidates of rising value at sea: the draw 0..9 takes the first three tenths (0-2), the
// middle three (3-5) or the rest (6-10) by position, and in that range the draw 0..2 takes the
// smallest value (0) or the largest (1, 2). Ten candidates take no range draw at all.
TEST_F(DelegatedBattleTest, TheCandidatesAreSplitInTenthsByPositionAndTheSmallestOrLargestIsTaken) {
    struct Case {
        WORD candidates;
        int part; // -1: no range draw
        int pick;
        WORD target;
    };
    const Case cases[] = {
        {11, 0, 0, 0}, {11, 2, 1, 2},  {11, 3, 0, 3},  {11, 5, 2, 5},
        {11, 6, 0, 6}, {11, 9, 1, 10}, {10, -1, 0, 0}, {10, -1, 2, 9},
    };
    atWar(0, 1);
    setUDselBase(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.candidates << " candidates, draws " << c.part << ", " << c.pick);
        clearTTT();
        armed(0, 1, combat_unit::kShip, 100, 100);
        for (WORD t = 0; t < 12; ++t) {
            bresetTDstatus(1, t, 0xFF);
            bresetTDstatus2(1, t, 0xFF);
        }
        for (WORD t = 0; t < c.candidates; ++t)
            armed(1, t, combat_unit::kShip, 120, 100);
        // Per candidate the weapon's heading, then the spread: candidate n gets 3n percent.
        ScriptedRandom random({});
        for (WORD t = 0; t < c.candidates; ++t)
            random.add({0, 3 * t});
        if (c.part >= 0) random.add({c.part});
        random.add({c.pick});
        WORD tc = 0xFFFF;
        WORD tt = 0xFFFF;
        EXPECT_GE(chooseAutoCombatTarget(0, 1, &tc, &tt), 0);
        EXPECT_EQ(random.left(), 0u);
        EXPECT_EQ(tc, 1);
        EXPECT_EQ(tt, c.target);
    }
}

// The order list runs largest value first and stops at the first troop of value 0: a division
// that cannot move never attacks the enemy base's buildings, though the ship beside it does; given
// speed it does too.
TEST_F(DelegatedBattleTest, ATroopOfMaximumSpeedZeroEndsTheRoundForItselfAndThoseAfterIt) {
    atWar(0, 1);
    setUDselBase(kBase + 1);
    setBDnoCountry(kBase, 1);
    for (const BYTE upSpeed : {BYTE{0}, BYTE{5}}) {
        SCOPED_TRACE(static_cast<int>(upSpeed));
        clearTTT();
        armed(0, 10, combat_unit::kDivision, 100, 100, 0);
        setTDupSpeed(0, 10, upSpeed);
        armed(0, 1, combat_unit::kShip, 104, 100);
        setRandomSeed(7);
        runAutoCombat(1);
        EXPECT_EQ(fired(0, 10), upSpeed != 0);
        EXPECT_TRUE(fired(0, 1));
    }
}

// From 1942 country 2 makes no attacks at BSL while it holds it; before that, at another base or
// with another owner it does.
TEST_F(DelegatedBattleTest, Country2HoldsItsFireAtBslFrom1942) {
    struct Case {
        const char* code;
        BYTE owner;
        BYTE eraYear;
        bool attacks;
    };
    const Case cases[] = {
        {"BSL", 2, 17, false}, {"BSL", 2, 16, true}, {"BSL", 1, 17, true}, {"MLF", 2, 17, true}};
    constexpr WORD kBsl = 2;
    atWar(2, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.code << " owner " << int{c.owner} << " year " << int{c.eraYear});
        std::copy(c.code, c.code + 3, pgetBDnamebase(kBsl));
        resolveEventReferences();
        setBDnoCountry(kBsl, c.owner);
        const GameDate date{c.eraYear, 6, 10, 12, 0, 0};
        setUDdate(&date);
        setUDselBase(kBsl + 1);
        clearTTT();
        armed(2, 1, combat_unit::kShip, 100, 100);
        armed(1, 1, combat_unit::kShip, 104, 100);
        setRandomSeed(11);
        runAutoCombat(1);
        EXPECT_EQ(fired(2, 1), c.attacks);
        EXPECT_TRUE(fired(1, 1));
    }
}

// The report of a ship test battle names the last attack's attacker and target, each cut to 20
// bytes on a character boundary; without the test flag or without a kept attack it says nothing.
TEST_F(DelegatedBattleTest, TheSinkingReportNamesTheLastAttackOfAShipTest) {
    auto name = [](const std::string& utf8) {
        std::array<BYTE, 20> bytes{};
        const std::string text = utf8ToCp932(utf8);
        std::copy_n(text.begin(), std::min(text.size(), bytes.size()), bytes.begin());
        return bytes;
    };
    enter(0, 1, combat_unit::kShip, 1, 100, 100, 1);
    enter(1, 2, combat_unit::kShip, 1, 104, 100, 1);
    // Ten full-width characters fill the field; nineteen bytes and the first half of a character
    // (a damaged name) lose the half.
    setTDsName(0, 1, name("一二三四五六七八九十").data());
    std::array<BYTE, 20> cut = name("ABCDEFGHIJKLMNOPQRS");
    cut[19] = 0x88; // the lead byte of a double-byte character
    setTDsName(1, 2, cut.data());
    const BYTE date[6] = {17, 6, 10, 12, 0, 0};

    reportSinkings(nullptr);
    addTacResultAttack(date, 0, 1, 0, 1, 1, 2, 1, 0, 0);
    reportSinkings(nullptr);
    EXPECT_TRUE(takeNotices().empty()) << "no ship test";

    setUDfGlobal(200);
    clearTacResultLog();
    reportSinkings(nullptr);
    EXPECT_TRUE(takeNotices().empty()) << "no attack kept";
    addTacResultAttack(date, 0, 1, 0, 1, 1, 2, 1, 0, 0);
    reportSinkings(nullptr);
    EXPECT_EQ(takeNotices(), std::vector<std::string>{
                                 "sinking report: 一二三四五六七八九十がABCDEFGHIJKLMNOPQRSを撃沈しました"});
    resetUDfGlobal(200);
}

} // namespace
} // namespace qorv::test
