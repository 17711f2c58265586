// The battle-start notice and the delegated battle: the war record, the notices shown or not, and
// the base taken in a battle the player does not fight.
#include "tactics/delegated_battles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "game/battle_finder.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "shell/data_files.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "strategy/strategic_result_log.h"
#include "support/fresh_state.h"
#include "support/message_answers.h"
#include "support/scripted_random.h"
#include "support/tac_unit_fixture.h"
#include "support/test_env.h"
#include "tactics/attack_resolution.h"
#include "tactics/battle_aftermath.h"
#include "tactics/battle_setup.h"
#include "tactics/submarine_ambush.h"
#include "tactics/tactical_result_log.h"
#include "tactics/target_fire.h"

namespace qorv::test {
namespace {

constexpr WORD kBase = 0; // 鷹ノ浦, its headquarters building 0

class DelegatedBattleTest : public TacUnitTest {
  protected:
    void SetUp() override {
        TacUnitTest::SetUp();
        // The messages draw their speakers' portraits from the data files.
        readInstallPaths();
        qorv::test::answerMessageDialogs();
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
    {
        // The base is nobody's (country 10) while the notice paints its flag, a number past the tiny
        // scenario's countries, which the flag's check reports.
        const qorv::test::ExpectedErrorBoxes nobodysFlag;
        showBattleNotice();
        for (const std::string& text : nobodysFlag.texts())
            EXPECT_EQ(text, "ERROR:国旗番号が範囲外です(drowFlag)\n\n");
    }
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
        {
            // The fixture's ships name squadron 225, which no table holds: the loss, which brings the
            // sunk ship's squadron up to date, reports the number.
            const qorv::test::ExpectedErrorBoxes fixtureSquadron;
            runAutoCombat(1);
            for (const std::string& text : fixtureSquadron.texts())
                EXPECT_EQ(text, "ERROR:戦隊番号(getCpDnoFleet)\n\n");
        }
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

    setUDfGlobal(ProgressFlag::ShipTest);
    clearTacResultLog();
    reportSinkings(nullptr);
    EXPECT_TRUE(takeNotices().empty()) << "no attack kept";
    addTacResultAttack(date, 0, 1, 0, 1, 1, 2, 1, 0, 0);
    reportSinkings(nullptr);
    EXPECT_EQ(takeNotices(), std::vector<std::string>{
                                 "sinking report: 一二三四五六七八九十がABCDEFGHIJKLMNOPQRSを撃沈しました"});

    // A row whose attacker is no troop (the ambush's marker, a base gun) names no attacker, and a
    // target that is no troop (a building) has no sinking to report; no range error either way.
    struct Row {
        const char* what;
        WORD attackerCountry, attackerTroop;
        WORD targetCountry;
        const char* report; // null: none
    };
    const Row rows[] = {
        {"an ambush", kAmbushCountry, kAmbushTroop, 1, "sinking report: ABCDEFGHIJKLMNOPQRSを撃沈しました"},
        {"a base gun", 10, 3, 1, "sinking report: ABCDEFGHIJKLMNOPQRSを撃沈しました"},
        {"a building hit", 0, 1, 10, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        platform::headless::backend().clearMessageBoxLog();
        addTacResultAttack(date, r.attackerCountry, r.attackerTroop, 0, 1, r.targetCountry, 2, 1, 0, 0);
        reportSinkings(nullptr);
        const std::vector<std::string> expected =
            r.report ? std::vector<std::string>{r.report} : std::vector<std::string>{};
        EXPECT_EQ(takeNotices(), expected);
        EXPECT_TRUE(qorv::test::reportedErrors().empty());
    }
    resetUDfGlobal(ProgressFlag::ShipTest);
}

// The delegated-battle save's day-battle phase with fixed draws: the scan settles the British attack
// on Wilhelmshaven and the German one on Liverpool without the map. What each battle leaves is
// kept as a golden record, so that a change in the automatic combat, the fire or the aftermath
// shows: the base's owner and buildings, every participant, the losses and the war record entry.
class DelegatedBattleSaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto dir = makeScratchDir("delegated_battle_save");
        gIniPath = (dir / "qorv.ini").string();
        readInstallPaths();
        ASSERT_EQ(initModules(), 1);
        gOutcomes.clear();
    }
    void TearDown() override {
        setBattleFinderCallsForTest(nullptr);
        exitModules();
    }

    // The endurance of all the troop's sections together.
    static int hull(WORD country, WORD troop) {
        int sum = 0;
        for (WORD section = 0; section < 12; ++section)
            sum += getTDendurance(country, troop, section);
        return sum;
    }

    static std::string outcome() {
        const WORD base = static_cast<WORD>(getUDselBase() - 1);
        std::ostringstream out;
        out << std::string(reinterpret_cast<const char*>(pgetBDnamebase(base)), 3) << " owner "
            << int{getBDnoCountry(base)} << " buildings";
        for (WORD b = 0; b < kBuildingsPerBase; ++b)
            if (checkBdDenter(base, b) != 0)
                out << ' ' << int{kindByte(getBdDkind(base, b))} << ':' << getBdDendurance(base, b);
        out << "; troops";
        for (WORD i = 0; i < getTTTtroopCount(); ++i) {
            WORD c = 0;
            WORD t = 0;
            getTTTtroop(i, &c, &t);
            out << ' ' << c << '/' << t;
            if (checkTDexistence(c, t) == 0)
                out << " lost";
            else
                out << ' ' << hull(c, t) << 'x' << int{getTDnum(c, t)};
        }
        out << "; losses";
        for (WORD side = 0; side < 2; ++side)
            for (WORD cls = 0; cls < 11; ++cls)
                out << ' ' << getUDlossCount(side, cls);
        out << "; record";
        const auto ring = viewStrResultLog();
        const std::size_t at = static_cast<std::size_t>(getStrResultNext() - 1) * kStrResultEntrySize;
        for (std::size_t i = 0; i < kStrResultEntrySize; ++i)
            out << ' ' << int{ring[at + i]};
        return out.str();
    }

    static inline std::vector<std::string> gOutcomes;
};

TEST_F(DelegatedBattleSaveTest, TheDaysTwoBattlesWithoutThePlayerEndAsRecorded) {
    const std::string save = std::string(getSrcPath()) + "game/autobattle.ktq";
    if (!std::filesystem::exists(save)) QORV_MISSING("the build's data tree has no delegated-battle save");
    ASSERT_EQ(loadAllData(save.c_str()), 1);
    setEnemyFightMode(0);
    const BattleFinderCalls calls = {
        .setupTacticalBattle = setupTacticalBattle,
        .showBattleNotice =
            [] {
                showBattleNotice();
                gOutcomes.push_back(outcome());
            },
        .showBattleChoice = [](DWORD, WORD) { return 0; },
        .showBattleOccurredReport = [](HWND, WORD, const WORD*) {},
        .reportAdmiralFate = [] {},
        .showBattleResultReport = [](HWND, WORD) {},
        .runEventsByTrigger = [](EventTrigger) {},
        .getBattleBaseCapture = getBattleBaseCapture,
        .judgeCountryFall = [](BYTE, BYTE) { return 0; },
        .judgeGameEnd = [] {},
    };
    setBattleFinderCallsForTest(&calls);
    setRandomSeed(19420101);
    setUDdayStep(4);
    setUDbattleScanPos(0, 0);
    findStrBattles();
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    // Wilhelmshaven's guns graze the flagship (5,417 before) and the base stays German, though the
    // fleet's guns destroy its garrison division; Liverpool's three buildings and its garrison
    // division fall and the base with them, to Germany.
    EXPECT_EQ(gOutcomes,
              (std::vector<std::string>{
                  "WHH owner 3 buildings 0:397 1:789 2:1000 3:418 10:490; troops 3/967 lost 2/10 5399x1 2/11 "
                  "5565x1 2/12 3304x1 2/203 384x24 2/204 192x12 2/205 378x21 2/13 559x1 2/14 559x1 2/15 "
                  "559x1 2/16 77x1 2/17 77x1 2/18 77x1; losses 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
                  "0; record 1 147 12 0 84 0 131 0 3 3 16 12 1 3",
                  "LVP owner 3 buildings 0:0 1:0 2:0; troops 2/466 lost 3/0 5765x1 3/1 4675x1 3/2 3850x1 "
                  "3/250 384x24 3/251 216x12 3/3 2495x1 3/4 2415x1 3/5 650x1 3/6 650x1 3/7 650x1 3/8 650x1 "
                  "3/951 500x1 3/952 500x1; losses 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 500; "
                  "record 1 126 12 0 59 0 131 0 3 2 16 12 1 4"}));
    // Every participant fought in the day's phase.
    EXPECT_EQ(getTDwWork(2, 10), 10);
    EXPECT_EQ(getTDwWork(3, 952), 10);
    EXPECT_EQ(getUDmode(), 0);
}

} // namespace
} // namespace qorv::test
