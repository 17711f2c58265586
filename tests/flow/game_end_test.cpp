// The end of the campaign: the judgement of the war, the fall of a country and the choice of the
// ending when the war ends by date, on a ten-country world of the tiny bases.
#include "flow/game_end.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/data_module.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_status.h"
#include "platform/sys/cp932.h"
#include "shell/palette.h"
#include "support/data_fixture.h"
#include "support/force_fixture.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"

namespace qorv::test {
namespace {

using force_unit::kDivision;

// Bases of the tiny scenario: 0 the player's capital, 1 country 1's, 2 country 2's, 3 a secret base,
// 4 an atoll the tests hand to a minor power.
constexpr WORD kCapital0 = 0;
constexpr WORD kCapital1 = 1;
constexpr WORD kBase2 = 2;
constexpr WORD kSecretBase = 3;
constexpr WORD kAtoll = 4;
// Troop type written by division(), so every placed division starts out stationed at its base; the
// overrun test expects each surviving division to still carry this type after a fall.
constexpr BYTE kStationed = 4;

// Ten countries: 0-2 in play at peace with one another, 3 and 4 out, the minor powers 5-9 in play.
std::vector<CountrySpec> tenCountries() {
    // Country 3 is taken out here with status 0, so the country-3 tests can bring it back into
    // play with setCDstatus(3, 1).
    std::vector<CountrySpec> countries = kTinyCountries;
    countries[3].status = 0;
    // These pushes land at indices 4 to 9 only because the tiny scenario holds four countries,
    // which gives the ten rows that the relation loop below walks.
    countries.push_back({0, "ソ連", 3, 3, 0, 40000, 0, 0, 0, 0, 0, {1, 1, 1, 1, 0}, {}, 0});
    for (BYTE c = 5; c < 10; ++c)
        countries.push_back({1, "小国", kAtoll, kAtoll, 0, 1000, 0, 0, 0, 0, 0, {1, 1, 1, 1, 1}, {}, 0});
    // Every zero relation between two different countries becomes 1, so all pairs that were left
    // unset start alike. The address comparison picks out a country's own entry, which is left as
    // given.
    for (auto& c : countries)
        for (int i = 0; i < 10; ++i)
            if (c.relations[i] == 0 && &c != &countries[static_cast<std::size_t>(i)]) c.relations[i] = 1;
    return countries;
}

class GameEndTest : public ForceTableTest {
  protected:
    void SetUp() override {
        ForceTableTest::SetUp();
        setUpTinyBases(scratch(""));
        ASSERT_EQ(allocCountryData(), 1);
        gSaveVersion = 5;
        writeBytes(scratch("ten.cdt"), makeCountryGroup(tenCountries()));
        ASSERT_EQ(loadWith(scratch("ten.cdt"), loadCountryData), 1);
        // The secret base starts as country 1's. The capital-fall test relies on this when it
        // expects the base to keep that owner, out of play.
        setBDnoCountry(kSecretBase, 1);
        // Each case starts from result 0, the value that a judgement which decides nothing leaves
        // in place.
        setGameResult(0);
        // Year 20 is later than every date threshold the judge cases use, so tests that never set
        // a date are judged as late in the war.
        setDate({20, 1, 1, 0, 0, 0});
        freshHeadless();
    }
    void TearDown() override {
        // Freed in the reverse order of SetUp, country data first and then the bases.
        freeCountryData();
        tearDownTinyBases();
        ForceTableTest::TearDown();
    }

    // Starts a case of a table from the fixture's world again.
    void fresh() {
        // Rebuilding the whole world means no row of a table inherits the flags, statuses, owners
        // or wars of the row before. gtest still calls TearDown once more at the end of the test.
        TearDown();
        SetUp();
    }
    static void setDate(const GameDate& date) { setUDdate(&date); }
    // Both directions are written, so the two sides of a pair never disagree.
    static void relation(WORD a, WORD b, BYTE r) {
        setCDdiplo(a, b, r);
        setCDdiplo(b, a, r);
    }
    // Status 2 is the value that judgeCountryFall gives a fallen country, as the fall tests check.
    static void out(WORD country) { setCDstatus(country, 2); }
    // A division of the country stationed at a base.
    static void division(WORD country, WORD troop, WORD base) {
        placeTroop(country, troop, kDivision, base);
        setTDtype(country, troop, kStationed);
    }
};

// ---- judgeGameEnd ----

struct JudgeCase {
    const char* name;
    GameDate date;
    std::vector<ProgressFlag> flags;
    std::vector<WORD> outCountries;
    std::vector<WORD> atWarWith; // countries at war with country 0
    WORD expected;
};

TEST_F(GameEndTest, TheWarIsJudgedByRelationsWhoIsStillInItAndTheDate) {
    const GameDate june4{19, 6, 4, 0, 0, 0};
    const GameDate june5{19, 6, 5, 0, 0, 0};
    const GameDate late{21, 3, 1, 0, 0, 0};
    const JudgeCase cases[] = {
        {"peace before the last summer waits", june4, {}, {}, {}, 0},
        {"peace from 5 June of year 19 is a victory", june5, {}, {}, {}, 1},
        {"an early end opens the way before June", june4, {ProgressFlag::EarlyEnd}, {}, {}, 1},
        {"a minor power gone makes it the lesser victory", june5, {}, {7}, {}, 2},
        {"the last minor power counts too", late, {}, {9}, {}, 2},
        {"the finale under way waits for its decision", late, {ProgressFlag::Finale}, {}, {}, 0},
        {"the finale decided judges", late, {ProgressFlag::Finale, ProgressFlag::FinaleDecided}, {}, {}, 1},
        {"country 1 out and country 2 at peace", late, {}, {1}, {1}, 2},
        {"both enemies out, still at war with 2", late, {}, {1, 2}, {1, 2}, 6},
        {"country 1 out, country 2 fights on", late, {}, {1}, {1, 2}, 0},
        {"country 2 out and country 1 at peace", late, {}, {2}, {2}, 2},
        {"both enemies in and at war", late, {}, {}, {1, 2}, 0},
        {"one enemy in and at war", late, {}, {}, {1}, 0},
    };
    // Trace: at june4 with no flags the result stays 0, and one day later it becomes 1. Setting
    // EarlyEnd brings the 1 forward to june4. With both enemies out but country 2 still at war,
    // the result is 6.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // fresh() makes each row start at peace with nothing out and no flags set.
        fresh();
        setDate(c.date);
        for (ProgressFlag f : c.flags)
            setUDfGlobal(f);
        for (WORD country : c.outCountries)
            out(country);
        for (WORD country : c.atWarWith)
            relation(0, country, kRelationWar);
        judgeGameEnd();
        EXPECT_EQ(getGameResult(), c.expected);
    }
}

TEST_F(GameEndTest, WithCountry3InTheWarEndsOnlyWhenBothEnemiesAreOutAndItIsNotAtWar) {
    struct Case {
        std::vector<WORD> outCountries;
        BYTE relationTo3;
        WORD expected;
    };
    const Case cases[] = {
        {{1, 2}, kRelationNeutral, 5}, {{1, 2}, kRelationAlliance, 5}, {{1, 2}, kRelationWar, 0},
        {{1}, kRelationNeutral, 0},    {{}, kRelationNeutral, 0},
    };
    for (const auto& c : cases) {
        fresh();
        // Country 3 is brought into play for every row before its relation and the outs are set.
        setCDstatus(3, 1);
        relation(0, 3, c.relationTo3);
        for (WORD country : c.outCountries)
            out(country);
        // Only rows with both 1 and 2 out and country 3 not at war store 5. An alliance counts the
        // same as neutral here, and every other row stays at 0.
        judgeGameEnd();
        EXPECT_EQ(getGameResult(), c.expected)
            << c.outCountries.size() << " out, relation " << int(c.relationTo3);
    }
}

TEST_F(GameEndTest, TheCapitalLostEndsTheGameWhateverElseStands) {
    // Year 17 lies before every date threshold, and a war is running, so only the lost capital can
    // decide the 12.
    setDate({17, 1, 1, 0, 0, 0});
    relation(0, 1, kRelationWar);
    setBDnoCountry(kCapital0, 1);
    judgeGameEnd();
    EXPECT_EQ(getGameResult(), 12);
}

TEST_F(GameEndTest, NoJudgementLeavesAResultAlreadyStored) {
    setDate({17, 1, 1, 0, 0, 0});
    // A nonzero result set in advance must survive a judgement that finds nothing to decide.
    setGameResult(7);
    judgeGameEnd();
    EXPECT_EQ(getGameResult(), 7);
}

TEST_F(GameEndTest, TheWarEndedByDateIsJudgedByCountry3) {
    struct Case {
        BYTE status3;
        BYTE relation;
        WORD expected;
    };
    const Case cases[] = {
        {1, kRelationWar, 3},      {1, kRelationNeutral, 3}, {1, kRelationAlliance, 5},
        {2, kRelationAlliance, 4}, {0, kRelationWar, 4},
    };
    // Rows run without fresh(), and each row overwrites status and relation anew. Status 1 gives 3
    // at war or neutral and 5 when allied, while statuses 2 and 0 give 4 whatever the relation.
    for (const auto& c : cases) {
        setCDstatus(3, c.status3);
        setCDdiplo(0, 3, c.relation);
        chooseEndingType();
        EXPECT_EQ(getGameResult(), c.expected)
            << "status " << int(c.status3) << ", relation " << int(c.relation);
    }
}

// ---- judgeCountryFall ----

TEST_F(GameEndTest, NoOwnerNeverFalls) {
    const WORD before = getCDstatus(0);
    // Country 10 lies past the ten loaded rows. For either winner the call returns 0 and changes
    // neither country 0's status nor the atoll's owner.
    EXPECT_EQ(judgeCountryFall(10, 0), 0);
    EXPECT_EQ(judgeCountryFall(10, 1), 0);
    EXPECT_EQ(getCDstatus(0), before);
    EXPECT_EQ(getBDnoCountry(kAtoll), kNoOwner);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(GameEndTest, AMajorPowerStandsWhileItHoldsItsCapitalWhateverElseItLoses) {
    // Country 1 gains base 2 and loses the secret base, but keeps its capital.
    setBDnoCountry(kBase2, 1);
    setBDnoCountry(kSecretBase, 0); // a base other than the capital lost
    EXPECT_EQ(judgeCountryFall(1, 0), 0);
    EXPECT_EQ(checkCDenter(1), 1);
    EXPECT_EQ(getBDnoCountry(kCapital1), 1);
}

TEST_F(GameEndTest, AMajorPowerFallsWithItsCapitalAndItsForcesGo) {
    setBDnoCountry(kBase2, 1);
    division(1, 0, kBase2);
    const WORD fleet = newFleetData(1);
    const WORD corps = putCorps(1, 2, fleet);
    // Country 1's 7000 points are set so the test can show the player's 500 stay unchanged after
    // the fall.
    setCDcPoint(0, 500);
    setCDcPoint(1, 7000);
    // Handing the capital to the player is what makes country 1 fall.
    setBDnoCountry(kCapital1, 0);

    EXPECT_EQ(judgeCountryFall(1, 0), 1);
    EXPECT_EQ(getCDstatus(1), 2);
    EXPECT_EQ(checkCDenter(1), 0);
    EXPECT_EQ(getBDnoCountry(kBase2), kNoOwner);
    // The secret base keeps its owner, out of play.
    EXPECT_EQ(getBDnoCountry(kSecretBase), 1);
    EXPECT_EQ(getBDstatus(kSecretBase), 0);
    EXPECT_EQ(checkTDexistence(1, 0), 0);
    EXPECT_EQ(checkFDexistence(1, fleet), 0);
    EXPECT_EQ(checkCpDexistence(1, corps), 0);
    // The player gains no points from a fall.
    EXPECT_EQ(getCDcPoint(0), 500u);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(GameEndTest, AMinorPowerFallsWhenItHoldsNoBaseAndTheWinnerTakesItsPoints) {
    setBDnoCountry(kAtoll, 6);
    division(6, 0, kAtoll);
    setCDcPoint(2, 100);
    setCDcPoint(6, 900);
    // The atoll is still country 6's own, so the first judgement leaves it standing.
    EXPECT_EQ(judgeCountryFall(6, 2), 0);
    EXPECT_EQ(checkCDenter(6), 1);

    setBDnoCountry(kAtoll, 2);
    // Once country 2 holds the atoll, country 6 falls, and country 2's 100 points plus country 6's
    // 900 give the 1000 checked below.
    EXPECT_EQ(judgeCountryFall(6, 2), 1);
    EXPECT_EQ(getCDstatus(6), 2);
    EXPECT_EQ(checkTDexistence(6, 0), 0);
    EXPECT_EQ(getCDcPoint(2), 1000u);
    EXPECT_TRUE(reportedErrors().empty());
}

// Only a base in play keeps a minor power standing: one out of play (status bit 1) or an empty
// record does not, while a secret base in play does.
TEST_F(GameEndTest, AMinorPowerStandsOnlyOnABaseInPlay) {
    struct Case {
        const char* what;
        BYTE status; // of the atoll, its only base
        int fallen;
    };
    // 0x09 adds bit 3 to an in-play base and still stands; 0x03 adds bit 1 and falls like an empty
    // record.
    const Case cases[] = {
        {"in play", 0x01, 0},
        {"secret, in play", 0x09, 0},
        {"out of play", 0x03, 1},
        {"no base", 0x00, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        setBDnoCountry(kAtoll, 6);
        setBDstatus(kAtoll, c.status);
        EXPECT_EQ(judgeCountryFall(6, 2), c.fallen);
        // A standing minor power keeps the status 1 it was loaded with.
        EXPECT_EQ(getCDstatus(6), c.fallen == 1 ? 2 : 1);
    }
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(GameEndTest, APlayerVictoryCostsTheConfidenceOfEveryoneNotAllied) {
    struct Case {
        BYTE fallen;
        BYTE winner;
        bool lowered;
    };
    // Only the row where minor 6 falls to the player lowers confidence. Minor 5 falling to the
    // player, or minor 6 falling to country 1, leaves all three values alone.
    const Case cases[] = {{6, 0, true}, {5, 0, false}, {6, 1, false}};
    for (const auto& c : cases) {
        fresh();
        setBDnoCountry(kAtoll, c.winner);
        relation(0, 7, kRelationAlliance);
        setCDconf(2, 0, 10);
        setCDconf(7, 0, 10);
        setCDconf(8, 0, -80);
        ASSERT_EQ(judgeCountryFall(c.fallen, c.winner), 1);
        // The loss is 30 and stops at -99, so 10 goes to -20 and -80 goes to -99 rather than -110.
        // Country 7, allied with the player, keeps its 10.
        EXPECT_EQ(getCDconf(2, 0), c.lowered ? -20 : 10) << int(c.fallen) << " to " << int(c.winner);
        EXPECT_EQ(getCDconf(7, 0), 10);
        EXPECT_EQ(getCDconf(8, 0), c.lowered ? -99 : -80);
    }
}

TEST_F(GameEndTest, TheWinnersPlansOnBasesItNowHoldsAreSettled) {
    // Three plans of two bytes each, a kind followed by a base. Entries 0 and 2 name country 1's
    // capital and entry 1 names base 2.
    const BYTE plan[6] = {1, kCapital1, 2, kBase2, 3, kCapital1};
    setCDplan(0, plan, 0);
    setBDnoCountry(kCapital1, 0);
    ASSERT_EQ(judgeCountryFall(1, 0), 1);
    EXPECT_EQ(checkCDproponent(0, 0), 1); // taken: settled
    EXPECT_EQ(checkCDproponent(0, 1), 0); // base 2 is still country 2's
    EXPECT_EQ(checkCDproponent(0, 2), 0); // not an attack plan
}

TEST_F(GameEndTest, DivisionsOverrunningTowardABaseSettleByItsOwnerAfterAFall) {
    // Country 6 has lost its last base; the atoll is the player's now. Country 2 is the player's
    // ally, country 1 its enemy, 7 and 8 neutral; country 7 holds the secret base.
    setBDnoCountry(kAtoll, 0);
    setBDnoCountry(kSecretBase, 7);
    relation(0, 2, kRelationAlliance);
    relation(0, 1, kRelationWar);
    struct Case {
        const char* name;
        WORD country;
        WORD home;   // the base it is stationed at
        WORD target; // the base it overruns toward
        bool exists;
        bool overrun;
        WORD base;
    };
    const Case cases[] = {
        {"the owner's own division takes up station", 0, kCapital0, kAtoll, true, false, kAtoll},
        {"an ally's division takes up station", 2, kBase2, kAtoll, true, false, kAtoll},
        {"a neutral's division at its own base stays home", 7, kSecretBase, kAtoll, true, false, kSecretBase},
        {"a neutral's division elsewhere is lost", 8, kBase2, kAtoll, false, false, kBase2},
        {"an enemy's division keeps going", 1, kCapital1, kAtoll, true, true, kCapital1},
    };
    // All five divisions share troop number 0 but belong to different countries, so each row has
    // its own record.
    for (const auto& c : cases) {
        division(c.country, 0, c.home);
        setTDarmyOverrun(c.country, 0, c.target, 1, 40);
    }
    // A single fall of country 6 settles every division overrunning toward the atoll at once,
    // which is why all of them are placed before the call.
    EXPECT_EQ(judgeCountryFall(6, 0), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkTDexistence(c.country, 0) != 0, c.exists);
        if (!c.exists) continue;
        EXPECT_EQ(checkTDarmyOverrun(c.country, 0) != 0, c.overrun);
        EXPECT_EQ(getTDnoCorps(c.country, 0), c.base);
        EXPECT_EQ(getTDtype(c.country, 0), kStationed);
    }
    EXPECT_TRUE(reportedErrors().empty());
}

// ---- showGameEnd: the restart ----

int gRestarts = 0;
// What the reload does to the flags that count the eras: the scenario's own flags have them clear.
int fakeRestart() {
    // Counts reloads so the tests can check how many restarts showGameEnd asked for.
    ++gRestarts;
    resetUDfGlobal(ProgressFlag::FirstRestart);
    resetUDfGlobal(ProgressFlag::SecondRestart);
    resetUDfGlobal(ProgressFlag::ThirdRestart);
    return 1;
}

class RestartTest : public GameEndTest {
  protected:
    void SetUp() override {
        GameEndTest::SetUp();
        // The window and its back bitmap are opened before any showGameEnd call draws the restart
        // card.
        window_.open();
        createBackBitmap(window_.main());
        gRestarts = 0;
        // The fake replaces the scenario reload for this fixture. TearDown clears it before the
        // window closes.
        setScenarioRestart(fakeRestart);
        // Phase 1 is the phase whose card reads year 16, December 1, as the phase table test
        // shows.
        setUDphase(1);
    }
    void TearDown() override {
        setScenarioRestart(nullptr);
        window_.close();
        GameEndTest::TearDown();
    }
    static std::vector<bool> eraFlags() {
        return {checkUDfGlobal(ProgressFlag::FirstRestart) != 0,
                checkUDfGlobal(ProgressFlag::SecondRestart) != 0,
                checkUDfGlobal(ProgressFlag::ThirdRestart) != 0};
    }

    NoticeWindow window_;
};

TEST_F(RestartTest, ThreeDefeatsGoBackThroughThreeErasAndTheFourthEndsTheGame) {
    setDate({17, 5, 1, 0, 0, 0});
    const std::vector<std::vector<bool>> flags = {
        {true, false, false}, {true, true, false}, {true, true, true}};
    const char* eras[] = {"紹和", "正和", "昭和"};
    // fakeRestart clears all three era flags, yet they still build up one per defeat. So the flags
    // are set after the reload hook returns, and each defeat's card uses the next era name.
    for (std::size_t defeat = 0; defeat < flags.size(); ++defeat) {
        setGameResult(11);
        EXPECT_EQ(showGameEnd(), 1) << "defeat " << defeat;
        EXPECT_EQ(eraFlags(), flags[defeat]);
        EXPECT_EQ(restartCardText(1), utf8ToCp932(std::string(eras[defeat]) + "１６年１２月１日"));
    }
    // After three restarts, a result of 12 returns 0 without a fourth reload, and card 0 shows the
    // closing line.
    setGameResult(12);
    EXPECT_EQ(showGameEnd(), 0);
    EXPECT_EQ(gRestarts, 3);
    EXPECT_EQ(restartCardText(0), utf8ToCp932("歴史は二度と繰り返さず"));
}

TEST_F(RestartTest, ADefeatBeforeDecemberOfYear16NeverRestarts) {
    struct Case {
        GameDate date;
        int restarted;
    };
    const Case cases[] = {
        {{16, 11, 30, 0, 0, 0}, 0},
        {{15, 12, 25, 0, 0, 0}, 0},
        {{16, 12, 1, 0, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        setDate(c.date);
        // Clearing the first flag keeps an earlier row's restart from making this row look like a
        // later defeat.
        resetUDfGlobal(ProgressFlag::FirstRestart);
        setGameResult(11);
        // 15/12/25 does not restart even though its month is December, because the year is checked
        // before the month.
        EXPECT_EQ(showGameEnd(), c.restarted)
            << int(c.date.year) << "/" << int(c.date.month) << "/" << int(c.date.day);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::FirstRestart) != 0, c.restarted == 1);
    }
}

TEST_F(RestartTest, ResultsOutsideTheDefeatsNeitherRestartNorShowTheCard) {
    setDate({18, 1, 1, 0, 0, 0});
    // Only results 11 and 12, used in the other restart tests, take the defeat path. 0, 13 and 200
    // return 0 without calling the reload.
    for (WORD result : {0, 13, 200}) {
        setGameResult(result);
        EXPECT_EQ(showGameEnd(), 0) << result;
    }
    EXPECT_EQ(gRestarts, 0);
}

TEST_F(RestartTest, TheCardGivesTheStartDateOfThePhaseInTheNewEra) {
    struct Case {
        BYTE phase;
        const char* text;
    };
    const Case cases[] = {
        {7, "照和１７年１月１日"},   {6, "照和１９年３月１日"},   {8, "照和１６年１１月１日"},
        {0, "照和１５年１０月１日"}, {3, "照和１５年１０月１日"}, {1, "照和１６年１２月１日"},
        {5, "照和１６年１２月１日"},
    };
    for (const auto& c : cases) {
        // The phase is kept in flags of its own, read in a fixed order: only this one set.
        for (const PhaseFlag& p : kPhaseFlags)
            resetUDfGlobal(p.flag);
        setUDphase(c.phase);
        // Reading the phase back proves that exactly this phase's flag was set before the card is
        // built.
        ASSERT_EQ(getUDphase(), c.phase);
        EXPECT_EQ(cp932ToUtf8(restartCardText(1)), c.text) << int(c.phase);
    }
}

} // namespace
} // namespace qorv::test
