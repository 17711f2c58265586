// The diplomatic acts on the tiny scenario's four countries with the rolls scripted: the relations
// both ways, the third countries' confidence steps and their clamps, the odds of peace, alliance
// and surrender, the aid and its replies, and what the player's acts say and prompt.
#include "nations/diplomatic_acts.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/input.h"
#include "support/campaign_fixture.h"
#include "support/env_guard.h"
#include "support/progress_flag_text.h"
#include "support/scripted_random.h"

namespace {

using qorv::test::ScriptedRandom;

// Country numbers in the tiny scenario's tables; the surrender test's recorded notice names its
// country as 3, so the four loops in SetUp over 0..3 cover every country used here.
constexpr WORD kJapan = 0;
constexpr WORD kUs = 1;
constexpr WORD kBritain = 2;

// What the acts showed and prompted, one line each.
std::vector<std::string> gShown;

// Each recorder turns its call into one text line in gShown, converting the game's CP932 strings
// to UTF-8 so expectations can be written as plain literals; the speaker number is what
// EachAidReplyByRelationReceiverAndConfidence compares with getCDnoPresident of the receiver.
void recordPortrait(HWND, int speaker, const char* text) {
    gShown.push_back("portrait " + std::to_string(speaker) + " " + cp932ToUtf8(text));
}
void recordMessage(HWND, const char* heading, const char* text) {
    gShown.push_back("message " + cp932ToUtf8(heading) + " " + cp932ToUtf8(text));
}
// Particle and outcome are joined with no space between them, so a war notice on America reads
// "notice 1 0 を通達しました。" with kind 0, and an alliance "notice 1 2 を締結しました。".
void recordNotice(HWND, WORD country, int kind, const char* particle, const char* outcome) {
    gShown.push_back("notice " + std::to_string(country) + " " + std::to_string(kind) + " " +
                     cp932ToUtf8(particle) + cp932ToUtf8(outcome));
}
void recordPlan(WORD country) {
    gShown.push_back("plan " + std::to_string(country));
}
// Records the computer's offensive and reports 1 to the act; in the war test it is logged once per
// declaration, after the plan line.
int recordOffensive(WORD country) {
    gShown.push_back("offensive " + std::to_string(country));
    return 1;
}
// Installed in SetUp in place of the real dialogs and computer planning, so every act's visible
// effects become an ordered list that tests compare exactly.
constexpr DiplomaticActCalls kRecording = {
    .showPortraitMessage = recordPortrait,
    .showMessageDialog = recordMessage,
    .showDeclareWarDialog = recordNotice,
    .makeCompOperationPlan = recordPlan,
    .launchCompOffensive = recordOffensive,
};

// Each test starts from the tiny campaign with an empty record, the recorders installed and a
// known diplomatic table; TearDown undoes the process-wide hooks so they do not leak into other
// suites.
class DiplomaticActsTest : public qorv::test::TinyCampaignTest {
  protected:
    void SetUp() override {
        TinyCampaignTest::SetUp();
        gShown.clear();
        setDiplomaticActCallsForTest(&kRecording);
        // Every pair neutral and every confidence 0 unless a case says otherwise.
        for (WORD a = 0; a < 4; ++a) {
            for (WORD b = 0; b < 4; ++b) {
                // Every country is set allied with itself and neutral with all others, and every
                // confidence is set to 0; cases then change only the pairs they test.
                setCDdiplo(a, b, a == b ? kRelationAlliance : kRelationNeutral);
                setCDconf(a, b, 0);
            }
        }
    }
    // The country-6 pending mark is global state that makePeace and makeAlliance read, so it is
    // cleared here, as well as the hooks, even when a case leaves it set.
    void TearDown() override {
        setDiplomaticActCallsForTest(nullptr);
        setCountry6ActPending(false);
        TinyCampaignTest::TearDown();
    }
    // Sets a relation both ways, since the acts are checked on both directions of a pair.
    static void relate(WORD a, WORD b, BYTE relation) {
        setCDdiplo(a, b, relation);
        setCDdiplo(b, a, relation);
    }
    // Clears QORV_DEVELOPER for the whole test, so the developer's odds and skipped conditions
    // apply only where a test sets the variable itself, as the Shift test does.
    qorv::test::EnvGuard developer_{"QORV_DEVELOPER", nullptr};
};

// Germany starts allied to both America and Britain; when America declares war on Britain it turns
// neutral with the one it trusts less, and on a tie of 30 and 30 it leaves America, the declaring
// side.
TEST_F(DiplomaticActsTest, WarOnACountryAlliedToBothSidesMakesTheThirdLeaveTheSideItTrustsLess) {
    struct Case {
        signed char towardA;
        signed char towardB;
        WORD leaves; // the side the third country is neutral with afterwards
    };
    const Case cases[] = {{50, 20, kBritain}, {20, 50, kUs}, {30, 30, kUs}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.towardA);
        relate(kUs, kBritain, kRelationAlliance);
        relate(kGermany, kUs, kRelationAlliance);
        relate(kGermany, kBritain, kRelationAlliance);
        setCDconf(kGermany, kUs, c.towardA);
        setCDconf(kGermany, kBritain, c.towardB);
        EXPECT_EQ(declareWar(nullptr, kUs, kBritain), 1);
        EXPECT_EQ(getCDdiplo(kUs, kBritain), kRelationWar);
        EXPECT_EQ(getCDdiplo(kBritain, kUs), kRelationWar);
        const WORD stays = c.leaves == kUs ? kBritain : kUs;
        EXPECT_EQ(getCDdiplo(kGermany, c.leaves), kRelationNeutral);
        EXPECT_EQ(getCDdiplo(c.leaves, kGermany), kRelationNeutral);
        EXPECT_EQ(getCDdiplo(kGermany, stays), kRelationAlliance);
        // Only the relation changes on leaving; Germany's confidence toward America is exactly the
        // case's value afterwards.
        EXPECT_EQ(getCDconf(kGermany, kUs), c.towardA) << "leaving is no confidence step";
    }
    EXPECT_TRUE(gShown.empty()) << "a computer country's act shows nothing";
}

TEST_F(DiplomaticActsTest, ConfidenceStepsStopAtNinetyNineEitherWay) {
    struct Case {
        const char* act;
        BYTE thirdToB; // the third country's relation to b
        signed char before;
        signed char after;
    };
    // Pairs traced from the table: a war on Germany's ally costs 30 (-20 to -50, -69 to -99) and
    // stops at -99 (-70); a war on Germany's enemy gains 10 (85 to 95) and stops at 99 (90); peace
    // with Germany's enemy costs 20 (-10 to -30); a neutral third country does not move (40 stays
    // 40).
    const Case cases[] = {
        {"war", kRelationAlliance, -70, -99},    {"war", kRelationAlliance, -69, -99},
        {"war", kRelationAlliance, -20, -50},    {"war", kRelationWar, 90, 99},
        {"war", kRelationWar, 85, 95},           {"peace", kRelationAlliance, 90, 99},
        {"peace", kRelationWar, -80, -99},       {"peace", kRelationWar, -10, -30},
        {"alliance", kRelationAlliance, 85, 99}, {"alliance", kRelationWar, -75, -99},
        {"cancel", kRelationAlliance, -90, -99}, {"cancel", kRelationWar, 89, 99},
        {"war", kRelationNeutral, 40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.act) + " " + std::to_string(c.before));
        // Cancelling needs an existing alliance between America and Britain; every other act
        // starts from neutral.
        relate(kUs, kBritain, std::string(c.act) == "cancel" ? kRelationAlliance : kRelationNeutral);
        relate(kGermany, kBritain, c.thirdToB);
        relate(kGermany, kUs, kRelationNeutral);
        setCDconf(kGermany, kUs, c.before);
        // Britain's confidence of 60 toward America together with the single scripted roll of 1
        // lets the peace and alliance cases succeed, so their confidence steps are actually
        // applied.
        setCDconf(kBritain, kUs, 60);
        const std::string act = c.act;
        ScriptedRandom rolls({1});
        if (act == "war") declareWar(nullptr, kUs, kBritain);
        if (act == "peace") {
            EXPECT_EQ(makePeace(nullptr, kUs, kBritain), 1);
        }
        if (act == "alliance") {
            EXPECT_EQ(makeAlliance(nullptr, kUs, kBritain), 1);
        }
        if (act == "cancel") cancelAlliance(nullptr, kUs, kBritain);
        EXPECT_EQ(getCDconf(kGermany, kUs), c.after);
    }
}

TEST_F(DiplomaticActsTest, TheTargetLosesConfidenceInTheDeclaringCountry) {
    // Britain, as the target, loses 50 confidence in America and stops at -99: 0 gives -50 and 99
    // gives 49, while -49 and -50 both end at -99.
    const std::pair<signed char, signed char> cases[] = {{-50, -99}, {-49, -99}, {0, -50}, {99, 49}};
    for (const auto& [before, after] : cases) {
        relate(kUs, kBritain, kRelationNeutral);
        setCDconf(kBritain, kUs, before);
        declareWar(nullptr, kUs, kBritain);
        EXPECT_EQ(getCDconf(kBritain, kUs), after) << int{before};
    }
}

TEST_F(DiplomaticActsTest, PeaceAndAllianceFollowTheOddsTableOnARollOfOneToAHundred) {
    struct Case {
        bool alliance;
        signed char conf;
        int roll;
        int expected;
    };
    // Success means a roll at or below the odds for the confidence: peace at 99 wins on 99 and
    // fails on 100, at 85 wins up to 75, at 45 up to 5, and at 39 never; alliance at 90 wins on
    // 99, at 89 up to 60, at 65 up to 10, and at 59 never.
    const Case cases[] = {
        {false, 99, 100, 0}, {false, 99, 99, 1}, {false, 85, 75, 1}, {false, 85, 76, 0},
        {false, 45, 5, 1},   {false, 45, 6, 0},  {false, 39, 1, 0},  {true, 90, 99, 1},
        {true, 89, 60, 1},   {true, 89, 61, 0},  {true, 65, 10, 1},  {true, 59, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.alliance) + " " + std::to_string(c.conf) + " " +
                     std::to_string(c.roll));
        relate(kUs, kGermany, kRelationWar);
        setCDconf(kGermany, kUs, c.conf);
        ScriptedRandom rolls({c.roll});
        EXPECT_EQ(c.alliance ? makeAlliance(nullptr, kUs, kGermany) : makePeace(nullptr, kUs, kGermany),
                  c.expected);
        // Every peace or alliance roll asks for a number from 1 to 100.
        EXPECT_EQ(rolls.asked().at(0), std::make_pair(1, 100));
        // A failure leaves the war in place both ways; a success sets alliance or neutral in both
        // directions.
        const BYTE relation = c.expected == 0 ? kRelationWar
                              : c.alliance    ? kRelationAlliance
                                              : kRelationNeutral;
        EXPECT_EQ(getCDdiplo(kUs, kGermany), relation);
        EXPECT_EQ(getCDdiplo(kGermany, kUs), relation);
    }
}

// With developer mode off, Shift changes nothing: the table's odds and Britain's and America's
// refusals hold; in developer mode the odds are 99 and the refusals are skipped.
TEST_F(DiplomaticActsTest, ShiftWithoutDeveloperModeKeepsTheOddsAndTheConditions) {
    // With Shift down and developer mode off, Britain's and America's refusals still stop the act:
    // the empty scripts show the first two tries never roll, and America's odds are 0 even at
    // confidence 99.
    platform::setKeyDown(VK_SHIFT, true);
    relate(kJapan, kBritain, kRelationWar);
    setCDconf(kBritain, kJapan, 99);
    {
        ScriptedRandom none(std::initializer_list<int>{});
        EXPECT_EQ(makePeace(nullptr, kJapan, kBritain), 0) << "flags 28 and 25 clear: no roll";
        EXPECT_EQ(makeAlliance(nullptr, kJapan, kBritain), 0) << "flag 25 clear: no roll";
    }
    relate(kJapan, kUs, kRelationWar);
    setCDconf(kUs, kJapan, 99);
    {
        ScriptedRandom rolls({1});
        EXPECT_EQ(makePeace(nullptr, kJapan, kUs), 0) << "America not yet friendly: odds 0";
    }
    // A pending country-6 act without the country-6 peace flag fails without a roll and clears the
    // pending mark; with the flag set the act succeeds and the flag is spent.
    setCountry6ActPending(true);
    {
        ScriptedRandom none(std::initializer_list<int>{});
        EXPECT_EQ(makePeace(nullptr, kJapan, kGermany), 0) << "country 6's act without flag 66";
        EXPECT_FALSE(country6ActPending()) << "spent by the act that read it";
    }
    setCountry6ActPending(true);
    setUDfGlobal(ProgressFlag::Country6Peace);
    {
        ScriptedRandom none(std::initializer_list<int>{});
        EXPECT_EQ(makeAlliance(nullptr, kJapan, kGermany), 1);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::Country6Peace), 0);
    }
    // With the developer variable set, Shift gives odds of 99 whatever the confidence or
    // conditions: a roll of 99 succeeds and the next roll of 100 still fails.
    qorv::test::EnvGuard developer("QORV_DEVELOPER", "1");
    {
        ScriptedRandom rolls({99, 100});
        EXPECT_EQ(makePeace(nullptr, kJapan, kBritain), 1) << "the developer's odds, no condition";
        relate(kJapan, kUs, kRelationWar);
        setCDconf(kUs, kJapan, -99);
        EXPECT_EQ(makePeace(nullptr, kJapan, kUs), 0) << "99 in 100 still fails on 100";
    }
    platform::setKeyDown(VK_SHIFT, false);
}

TEST_F(DiplomaticActsTest, AidRaisesConfidenceByTheThousandsAndCapsThePoints) {
    struct Case {
        DWORD amount;
        DWORD pointsBefore;
        bool promised;
        signed char confAfter;
        DWORD pointsAfter;
    };
    // Britain's confidence starts at 10 and rises 1 per whole thousand, so 999 adds nothing, 5000
    // adds 5 and 200000 stops at 99; the receiver's points gain the amount but are capped at
    // 999999 (998000 plus 5000 gives 999999).
    const Case cases[] = {
        {999, 1000, false, 10, 1999},     {5000, 1000, false, 15, 6000},  {5000, 998000, false, 15, 999999},
        {2000, 999999, true, 15, 999999}, {200000, 0, false, 99, 200000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        setCDconf(kBritain, kJapan, 10);
        setCDcPoint(kBritain, c.pointsBefore);
        GameDate promise{};
        // A promise of aid is kept in special date 5 with the receiver in the field read back as
        // minute; aid to that receiver gives 15 for 2000 instead of 12, and the date's year is
        // then 0.
        if (c.promised) promise = {17, 1, 5, 0, static_cast<std::uint8_t>(kBritain), 0};
        setUDspecialDate(5, &promise);
        EXPECT_EQ(giveAid(nullptr, kJapan, kBritain, c.amount), 1);
        EXPECT_EQ(getCDconf(kBritain, kJapan), c.confAfter);
        EXPECT_EQ(getCDcPoint(kBritain), c.pointsAfter);
        GameDate after{};
        getUDspecialDate(5, &after);
        EXPECT_EQ(after.year, 0) << "a kept promise is cleared";
    }
    // A promise made to another country gives nothing extra and stays.
    const GameDate toUs{17, 1, 5, 0, static_cast<std::uint8_t>(kUs), 0};
    // A promise recorded for America is left alone by aid to Britain, and Britain gets only the
    // plain 1 for 1000.
    setUDspecialDate(5, &toUs);
    setCDconf(kBritain, kJapan, 0);
    EXPECT_EQ(giveAid(nullptr, kJapan, kBritain, 1000), 1);
    EXPECT_EQ(getCDconf(kBritain, kJapan), 1);
    GameDate kept{};
    getUDspecialDate(5, &kept);
    EXPECT_EQ(kept.minute, kUs);
}

TEST_F(DiplomaticActsTest, EachAidReplyByRelationReceiverAndConfidence) {
    struct Case {
        BYTE relation;
        WORD to;
        bool americaFriendly;
        DWORD amount;
        signed char conf;
        const char* reply; // its start
    };
    // The reply depends on the relation, the receiver, America's new-leader flag, the amount for
    // allies and the confidence otherwise; each pair of neighbouring cases marks a boundary, such
    // as 8000 against 7999 for Germany or -31 against -30 at war.
    const Case cases[] = {
        {kRelationAlliance, kGermany, false, 8000, 0, "貴国の多大なる資金援助は我が第三帝国"},
        {kRelationAlliance, kGermany, false, 7999, 0, "日本の惜しみない援助"},
        {kRelationAlliance, kGermany, false, 3999, 0, "日本の援助に感謝する。"},
        {kRelationAlliance, kBritain, false, 8000, 0, "貴国の多大なる資金援助に心より"},
        {kRelationAlliance, kUs, true, 4000, 0, "貴国の資金援助はなにものにも"},
        {kRelationAlliance, kBritain, false, 3999, 0, "貴国の援助に感謝します。"},
        {kRelationAlliance, kUs, false, 6000, 0, "貴国の多大なる援助に感謝する。"},
        {kRelationAlliance, kUs, false, 3000, 0, "貴国の援助に感謝する。お互い"},
        {kRelationAlliance, kUs, false, 2999, 0, "貴国の友好的な行為に感謝する。"},
        {kRelationWar, kUs, false, 1000, 99, "たとえどのような手段"},
        {kRelationWar, kBritain, false, 1000, 60, "貴国の外交努力は評価に値する。場合"},
        {kRelationWar, kUs, true, 1000, 20, "貴国の外交努力は評価に値する。"},
        {kRelationWar, kGermany, false, 1000, -31, "日本は一体、何を考えているのだ？"},
        {kRelationWar, kGermany, false, 1000, -30, "なんのつもりで"},
        {kRelationNeutral, kGermany, false, 1000, 90, "もう一度、予と手を組もう"},
        {kRelationNeutral, kGermany, false, 1000, 40, "再び我が第三帝国と"},
        {kRelationNeutral, kGermany, false, 1000, -31, "我が国との同盟を破棄"},
        {kRelationNeutral, kGermany, false, 1000, 39, "どの様な魂胆が"},
        {kRelationNeutral, kBritain, false, 1000, 90, "貴国の素晴らしい政策に感謝します。"},
        {kRelationNeutral, kUs, true, 1000, 89, "貴国の援助政策に感謝します。"},
        {kRelationNeutral, kBritain, false, 1000, -31, "一体なんのつもりなのだ？"},
        {kRelationNeutral, kBritain, false, 1000, -30, "貴国の友好的な行為に感謝する。"},
        {kRelationNeutral, kUs, false, 1000, 99, "一体なんのつもりなのだ？"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.relation) + " " + std::to_string(c.to) + " " +
                     std::to_string(c.amount) + " " + std::to_string(c.conf));
        relate(kJapan, c.to, c.relation);
        setCDconf(c.to, kJapan, c.conf);
        if (c.americaFriendly)
            setUDfGlobal(ProgressFlag::AmericaNewLeader);
        else
            resetUDfGlobal(ProgressFlag::AmericaNewLeader);
        gShown.clear();
        EXPECT_EQ(giveAid(nullptr, kJapan, c.to, c.amount), 1);
        ASSERT_EQ(gShown.size(), 1u);
        const std::string expected = "portrait " + std::to_string(getCDnoPresident(c.to)) + " " + c.reply;
        // Only the start of the reply is compared, and it must come as a portrait spoken by the
        // receiver's head of state.
        EXPECT_EQ(gShown[0].substr(0, expected.size()), expected) << gShown[0];
    }
}

// A head of state who was let down answers aid coldly (or not at all) and the act ends there: the
// points stay spent and nothing is gained.
TEST_F(DiplomaticActsTest, ColdRepliesEndTheAid) {
    struct Cold {
        WORD to;
        ProgressFlag flag;
        const char* shown;
    };
    // Each cold flag stops the aid: three of them show the same single reply and Britain's war
    // flag shows nothing; in every case the act returns 0 and the receiver's confidence and points
    // are unchanged.
    const Cold cases[] = {{kGermany, ProgressFlag::GermanyCold, "・・・・・"},
                          {kBritain, ProgressFlag::BritainCancelledCold, "・・・・・"},
                          {kUs, ProgressFlag::AmericaCold, "・・・・・"},
                          {kBritain, ProgressFlag::BritainWarCold, nullptr}};
    for (const Cold& c : cases) {
        SCOPED_TRACE(c.flag);
        setUDfGlobal(c.flag);
        setCDconf(c.to, kJapan, 0);
        setCDcPoint(c.to, 100);
        gShown.clear();
        EXPECT_EQ(giveAid(nullptr, kJapan, c.to, 5000), 0);
        EXPECT_EQ(getCDconf(c.to, kJapan), 0);
        EXPECT_EQ(getCDcPoint(c.to), 100u);
        ASSERT_EQ(gShown.size(), c.shown != nullptr ? 1u : 0u);
        if (c.shown != nullptr) {
            EXPECT_NE(gShown[0].find(c.shown), std::string::npos);
        }
        // The flag is cleared again so the next case sees only its own.
        resetUDfGlobal(c.flag);
    }
}

TEST_F(DiplomaticActsTest, SurrenderByMoraleOddsAndARefusalRaisesMorale) {
    struct Case {
        WORD morale;
        int roll;
        int expected;
        WORD moraleAfter;
    };
    // Odds fall with the target's morale: at 2 it succeeds up to 90, at 3 up to 60, at 9 up to 30,
    // and at 10 never; a refusal adds 10 morale (91 fails at 2 and leaves 12), capped at 99 (95
    // ends at 99).
    const Case cases[] = {{2, 90, 1, 2}, {2, 91, 0, 12}, {3, 60, 1, 3},  {5, 61, 0, 15},
                          {9, 30, 1, 9}, {9, 31, 0, 19}, {10, 1, 0, 20}, {95, 1, 0, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.morale) + " " + std::to_string(c.roll));
        setCDstatus(kGermany, 1);
        setCDmPoint(kGermany, c.morale);
        ScriptedRandom rolls({c.roll});
        EXPECT_EQ(recommendSurrender(nullptr, kUs, kGermany), c.expected);
        EXPECT_EQ(getCDmPoint(kGermany), c.moraleAfter);
        // Status 2 marks a surrendered country; a refusal keeps it at 1.
        EXPECT_EQ(getCDstatus(kGermany), c.expected == 1 ? 2 : 1);
    }
}

// At morale 0 a roll of 1 succeeds: every base Germany held passes to America, America's 1000
// points gain Germany's 500 for 1500, and one notice of kind 5 is the only line shown.
TEST_F(DiplomaticActsTest, ASurrenderHandsOverTheBasesAndThePoints) {
    std::vector<WORD> germanBases;
    for (WORD b = 0; b < getSDnumBase(); ++b)
        if (getBDnoCountry(b) == kGermany) germanBases.push_back(b);
    ASSERT_FALSE(germanBases.empty());
    setCDmPoint(kGermany, 0);
    setCDcPoint(kUs, 1000);
    setCDcPoint(kGermany, 500);
    ScriptedRandom rolls({1});
    EXPECT_EQ(recommendSurrender(nullptr, kUs, kGermany), 1);
    for (WORD b : germanBases)
        EXPECT_EQ(getBDnoCountry(b), kUs) << b;
    EXPECT_EQ(getCDcPoint(kUs), 1500u);
    EXPECT_EQ(gShown, std::vector<std::string>{"notice 3 5 は成功しました。"});
}

// The player's war on a trusting America shows, in this order, America's president's reply, the
// notice, the new plan and the offensive; it also sets America cold, drops its confidence to -99
// and raises its morale from 20 to 50.
TEST_F(DiplomaticActsTest, ThePlayersWarBringsTheRepliesTheNoticeAndTheEnemysNewPlan) {
    setCDmPoint(kUs, 20);
    setUDfGlobal(ProgressFlag::AmericaTrusting);
    declareWar(nullptr, kJapan, kUs);
    const std::string president = std::to_string(getCDnoPresident(kUs));
    EXPECT_EQ(gShown,
              (std::vector<std::string>{"portrait " + president +
                                            " なんという愚かな国だ！今まで築きあげた信頼を無にするとは！",
                                        "notice 1 0 を通達しました。", "plan 1", "offensive 1"}));
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::AmericaCold), 1);
    EXPECT_EQ(getCDconf(kUs, kJapan), -99);
    EXPECT_EQ(getCDmPoint(kUs), 50);
    // Germany's first reply sets its two flags; a second declaration says nothing more.
    gShown.clear();
    declareWar(nullptr, kJapan, kGermany);
    declareWar(nullptr, kJapan, kGermany);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::GermanyWarned), 1);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::GermanyBetrayed), 1);
    EXPECT_EQ(gShown.size(), 7u) << "one reply, two notices, two plans and two offensives";
    EXPECT_NE(gShown[0].find("愚かなことをしおって"), std::string::npos);
}

// Finds the first of America's unit types still unknown to the player, makes it usable, then
// checks that a successful alliance marks it known; the roll of 1 at confidence 95, with America's
// new-leader flag set, makes the alliance succeed.
TEST_F(DiplomaticActsTest, AnAllianceSettlesPlansAndMakesTheAllysTypesKnown) {
    WORD type = kUnitTypeCount;
    for (WORD t = 0; t < kUnitTypeCount && type == kUnitTypeCount; ++t)
        if (getUDfCountry(t) == kUs && checkUDfInfoUnit(t) == 0) type = t;
    ASSERT_NE(type, kUnitTypeCount);
    ASSERT_EQ(checkUDfInfoUnit(type), 0);
    setUDfUseableUnit(type);
    relate(kJapan, kUs, kRelationNeutral);
    setCDconf(kUs, kJapan, 95);
    setUDfGlobal(ProgressFlag::AmericaNewLeader);
    ScriptedRandom rolls({1});
    EXPECT_EQ(makeAlliance(nullptr, kJapan, kUs), 1);
    EXPECT_EQ(checkUDfInfoUnit(type), 1);
    EXPECT_EQ(getCDdiplo(kUs, kJapan), kRelationAlliance);
    EXPECT_EQ(gShown, std::vector<std::string>{"notice 1 2 を締結しました。"});
}

} // namespace
