// What a battle and the calendar settle outside the battle itself: the plans on a base that changed
// hands or was destroyed, the reports and the player's commanders' fate after a battle with the
// game results they decide, and the month's dated events. Draws are scripted; what is shown is
// recorded in order.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "nations/computer_phases.h"
#include "platform/sys/cp932.h"
#include "support/campaign_fixture.h"
#include "support/data_fixture.h"
#include "support/event_script_fixture.h"
#include "support/progress_flag_text.h"
#include "support/scripted_random.h"

namespace {

using qorv::test::BaseSpec;
using qorv::test::CommanderSpec;
using qorv::test::ScriptedRandom;

using Log = std::vector<std::string>;
// Everything the fate calls below showed, one line per call in call order; SetUp and each case
// clear it, so a case compares the whole sequence at once.
Log gShown;
// Returned unchanged by getBattleBaseCapture; each case in the base-report test sets it, and SetUp
// zeroes it so no earlier test's capture leaks in.
BaseCapture gCapture{};
// The result judgeGameEnd writes through setGameResult: 4 lets a case end the game at the
// judgement, 0 lets reportAdmiralFate go on.
WORD gResultOnJudgement = 0;

// Each call appends one readable line to gShown and does nothing else, so the shown order is the
// tested behaviour; SetUp installs the table and TearDown removes it with nullptr.
const AdmiralFateCalls kRecordingFate = {
    .getBattleBaseCapture = [] { return gCapture; },
    .showOccupationReport =
        [](WORD base, DWORD occupied) {
            // Only occupied == 1 reads as taken; every other value reads as fallen.
            gShown.push_back("base " + std::to_string(base) + (occupied == 1 ? " taken" : " fallen"));
        },
    .showAnnihilatedReport =
        [](HWND, WORD country, WORD fleet) {
            gShown.push_back("annihilated " + std::to_string(country) + ":" + std::to_string(fleet));
        },
    .showPortraitMessage =
        [](HWND, int speaker, const char* text) {
            // The text is converted from CP932 so expectations can be UTF-8 literals; the speaker
            // number leads, so "0 …" is speaker 0's line.
            gShown.push_back(std::to_string(speaker) + " " + cp932ToUtf8(text));
        },
    .playCDTrack =
        [](int n, int force) {
            gShown.push_back("track " + std::to_string(n) + " " + std::to_string(force));
        },
    .judgeGameEnd =
        [] {
            gShown.push_back("judgement");
            // Setting the result here lets a case decide whether the judgement ends the game
            // before any commander is mourned.
            setGameResult(gResultOnJudgement);
        },
};

// Bases by code: the player's TKY and GUM, country 1's HWI, SFC and NYK, and an unowned atoll.
constexpr WORD kTky = 0, kHwi = 1, kSfc = 2, kNyk = 3, kGum = 4, kAtoll = 5;

// The player's commanders: 0 an admiral, 1 commander D (active, no admiral yet), 2 an admiral,
// 3 a commander; 4 is country 1's.
constexpr WORD kD = 1;

// SetUp builds five commanders and six bases on the tiny campaign, puts country 3 in use and
// installs the recording calls.
class CommanderFatesTest : public qorv::test::TinyCampaignTest {
  protected:
    void SetUp() override {
        TinyCampaignTest::SetUp();
        // The first byte is 0x81 on the entries the file's comment calls admirals and 0x01 on the
        // others; the second byte is the owning country, so entry 4 is country 1's.
        const std::vector<CommanderSpec> commanders = {
            {0x81, 0, "鷹野宗一郎", 1, {1, 1, 1, 1, 1}, 0},   {0x01, 0, "篠原周平", 2, {1, 1, 1, 1, 1}, 0},
            {0x81, 0, "桐生正臣", 1, {1, 1, 1, 1, 1}, 0},     {0x01, 0, "葛城透", 1, {1, 1, 1, 1, 1}, 0},
            {0x81, 1, "ウィンスレイ", 1, {1, 1, 1, 1, 1}, 0},
        };
        qorv::test::writeBytes(scratch("fates.adt"), qorv::test::makeCommanderTable(commanders));
        // loadWith returns 1 on success; ASSERT stops SetUp so no test runs on a half-loaded
        // table.
        ASSERT_EQ(qorv::test::loadWith(scratch("fates.adt"), loadCommanderData), 1);
        // Two numeric fields are derived from the index so each base differs: for GUM (4) they are
        // 140 and 54.
        auto base = [](BYTE owner, const char* code, WORD b) {
            return BaseSpec{0x01,
                            owner,
                            code,
                            code,
                            1,
                            static_cast<std::uint16_t>(100 + 10 * b),
                            static_cast<std::uint16_t>(50 + b),
                            100,
                            100,
                            {},
                            0,
                            {}};
        };
        // The list order matches the constants above, so each code constant is also the base's
        // index.
        loadBases({base(0, "TKY", kTky), base(1, "HWI", kHwi), base(1, "SFC", kSfc), base(1, "NYK", kNyk),
                   base(0, "GUM", kGum), base(kNoOwner, "RCF", kAtoll)});
        // Later tests use kD for commander reference 1, so this guards that the two agree.
        ASSERT_EQ(getCommanderRef(1), kD);
        // The capture test counts on country 3 being in use and country 2 not.
        setCDstatus(3, 1);
        // These globals outlive a test, so they are reset before each one.
        gShown.clear();
        gCapture = {};
        gResultOnJudgement = 0;
        setAdmiralFateCallsForTest(&kRecordingFate);
    }
    void TearDown() override {
        setAdmiralFateCallsForTest(nullptr);
        // Any error reported during the test fails it here, even when its own checks passed.
        EXPECT_TRUE(qorv::test::reportedErrors().empty());
        TinyCampaignTest::TearDown();
    }
    // Packs the plan for comparison: bytes 0–5 are the three (kind, base) pairs, byte 6 holds
    // entry e's proponent bit at bit e, and byte 7 stays 0.
    static std::array<BYTE, 8> rawPlan(WORD country) {
        std::array<BYTE, 8> out{};
        BYTE plan[6] = {};
        getCDplan(country, plan);
        for (WORD e = 0; e < 3; ++e) {
            out[2 * e] = plan[2 * e];
            out[2 * e + 1] = plan[2 * e + 1];
        }
        // Example: entries 0 and 1 marked gives 1 | 2 = 0b011.
        out[6] = static_cast<BYTE>(checkCDproponent(country, 0) | checkCDproponent(country, 1) << 1 |
                                   checkCDproponent(country, 2) << 2);
        return out;
    }
    static void today(BYTE day) {
        // Year 17, month 5, the given day, hour 6.
        const GameDate date{17, 5, day, 6, 0, 0};
        setUDdate(&date);
    }
};

TEST_F(CommanderFatesTest, CountryOnesKeyBaseFallsBackFromHawaiiToTheWestCoastToNewYorkOnly) {
    // HWI starts as country 1's key base.
    setCDnoBase(1, kHwi);
    struct Step {
        WORD captured;
        WORD keyAfter;
    };
    // A base that is not the key base moves nothing, and a lost key base never comes back.
    const Step steps[] = {{kGum, kHwi}, {kSfc, kHwi}, {kHwi, kSfc}, {kHwi, kSfc},
                          {kNyk, kSfc}, {kSfc, kNyk}, {kHwi, kNyk}, {kSfc, kNyk}};
    // Each step cancels plans on one base and checks the key: HWI falls to SFC, SFC to NYK, and
    // capturing NYK while SFC is key changes nothing.
    for (const Step& s : steps) {
        cancelCDplanOnBase(s.captured);
        EXPECT_EQ(getCDnoBase(1), s.keyAfter) << "after base " << s.captured;
    }
}

TEST_F(CommanderFatesTest,
       ACaptureSettlesOccupationsAndDestructionsOfThatBaseAndADestructionEmptiesOnlyItsOwn) {
    // Kinds: 1 occupation, 2 destruction, 3 anything else; country 3 is in use, country 2 is not.
    const BYTE one[6] = {1, kGum, 2, kGum, 3, kGum};
    // Country 3 has a destruction on GUM and an occupation and a destruction on TKY.
    const BYTE two[6] = {2, kGum, 1, kTky, 2, kTky};
    setCDplan(1, one, 0);
    setCDplan(3, two, 0);
    // Country 2 gets the same plan as country 1 but is then put out of use.
    setCDplan(2, one, 0);
    setCDstatus(2, 0);
    // The test expects the plans' bytes to stay and only proponent bits to change: country 1's
    // occupation and destruction of GUM (0b011) and country 3's destruction of GUM (0b001); kind 3
    // and entries on TKY stay unmarked.
    cancelCDplanOnBase(kGum);
    using Raw = std::array<BYTE, 8>;
    EXPECT_EQ(rawPlan(1), (Raw{1, kGum, 2, kGum, 3, kGum, 0b011, 0}));
    EXPECT_EQ(rawPlan(3), (Raw{2, kGum, 1, kTky, 2, kTky, 0b001, 0}));
    EXPECT_EQ(rawPlan(2), (Raw{1, kGum, 2, kGum, 3, kGum, 0b000, 0})) << "a country out of use";

    // The plans are written again before the destruction tests; the expectations below show byte 6
    // as 0.
    setCDplan(1, one, 0);
    setCDplan(3, two, 0);
    // Clearing zeroes only the kind of destruction entries on that base and keeps their base byte,
    // as country 3's entry 2 shows.
    clearCDplanOnBase(kTky);
    EXPECT_EQ(rawPlan(1), (Raw{1, kGum, 2, kGum, 3, kGum, 0, 0}));
    EXPECT_EQ(rawPlan(3), (Raw{2, kGum, 1, kTky, 0, kTky, 0, 0})) << "only the destruction of TKY goes";
    // On GUM this empties country 1's entry 1 and country 3's entry 0; the occupation and kind 3
    // entries stay.
    clearCDplanOnBase(kGum);
    EXPECT_EQ(rawPlan(1), (Raw{1, kGum, 0, kGum, 3, kGum, 0, 0}));
    EXPECT_EQ(rawPlan(3), (Raw{0, kGum, 1, kTky, 0, kTky, 0, 0}));
}

TEST_F(CommanderFatesTest, TheBaseReportComesFirstAndOnlyTokyoFallsToItsOwnMusic) {
    struct Case {
        const char* name;
        BaseCapture capture;
        WORD base;
        Log expected;
    };
    // Each case pairs a capture with the selected base; the annihilation line comes last in every
    // case, and only Tokyo's fall adds track 10 with force 1 before its report.
    const Case cases[] = {
        {"the player takes HWI", {1, 1, 0}, kHwi, {"base 1 taken", "annihilated 0:3"}},
        {"the player loses GUM", {1, 0, 1}, kGum, {"base 4 fallen", "annihilated 0:3"}},
        {"the player loses TKY", {1, 0, 1}, kTky, {"track 10 1", "base 0 fallen", "annihilated 0:3"}},
        {"country 1 takes from country 3", {1, 3, 1}, kHwi, {"annihilated 0:3"}},
        {"nothing changed hands", {0, 0, 1}, kTky, {"annihilated 0:3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gShown.clear();
        gCapture = c.capture;
        // The selected base is stored one above the base index.
        setUDselBase(static_cast<BYTE>(c.base + 1));
        clearTacFleets();
        // Fleet 3 of country 0 gives "annihilated 0:3" in every case; country 1's fleet 5 never
        // appears.
        setTacFleet(0, 3);
        setTacFleet(1, 5); // another country's fleet is never reported
        reportAdmiralFate();
        EXPECT_EQ(gShown, c.expected);
    }
}

TEST_F(CommanderFatesTest, CountryThreesLossesUnderFlag94EndTheGameBeforeAnyCommanderIsMourned) {
    // Commander 3 is marked killed (status 3) and put in the battle, so a case either mourns him
    // or ends first.
    setADstatus(3, 3);
    setTacAdmiral(3);
    struct Case {
        const char* name;
        bool flag94;
        WORD country;
        WORD result;
        Log expected;
    };
    // The staff's line, spoken by speaker 0, naming commander 3 as killed.
    const std::string mourned = "0 なんですと！葛城透司令が戦死！？@0・・・そうですか・・残念です・・・";
    const Case cases[] = {
        {"the judgement ends the game", true, 3, 4, {"judgement"}},
        {"the judgement goes on", true, 3, 0, {"judgement", mourned}},
        {"without flag 94", false, 3, 4, {mourned}},
        {"another country's fleet", true, 1, 4, {mourned}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gShown.clear();
        // The judgement can set FinaleDecided, so both it and the result are reset before each
        // case.
        setGameResult(0);
        resetUDfGlobal(ProgressFlag::FinaleDecided);
        if (c.flag94)
            setUDfGlobal(ProgressFlag::Country3AtTokyo);
        else
            resetUDfGlobal(ProgressFlag::Country3AtTokyo);
        gResultOnJudgement = c.result;
        clearTacFleets();
        setTacFleet(c.country, 2);
        reportAdmiralFate();
        EXPECT_EQ(gShown, c.expected);
        // FinaleDecided is expected only with flag 94 set and country 3's fleet lost, whether or
        // not the judgement ended the game.
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::FinaleDecided), c.flag94 && c.country == 3 ? 1 : 0);
    }
}

TEST_F(CommanderFatesTest, CapturedCommandersSpeakFirstAndCommanderDNeverGetsTheStaffsLine) {
    // Commander 0 took part and is still active: not mourned. D is captured, 2 killed, 3 captured;
    // country 1's commander 4 is not the player's loss.
    setADstatus(kD, 4);
    // Status 3 is killed and 4 captured, as the test's comment reads them.
    setADstatus(2, 3);
    setADstatus(3, 4);
    setADstatus(4, 3);
    for (WORD no : {0, 1, 2, 3, 4})
        setTacAdmiral(no);
    // Setting this flag marks D as promoted before the battle.
    setUDfGlobal(
        ProgressFlag::CommanderDPromoted); // D promoted: his capture decides the result without a draw
    // No draws are scripted, so the result must be reached without one.
    ScriptedRandom none{};
    reportAdmiralFate();
    // D speaks his own line and gets no staff line; commander 2's death is mourned; commander 3
    // speaks before the staff reports his capture; commander 4 gets nothing.
    EXPECT_EQ(gShown, (Log{
                          "1 もはやこれまでか・・・・うっ・・",
                          "0 なんですと！桐生正臣司令が戦死！？@0・・・そうですか・・残念です・・・",
                          "3 人命はなにものにも変え難い。潔く降伏しよう。",
                          "0 なんですと！葛城透司令が捕虜に！？@0・・・そうですか・・残念です・・・",
                      }));
    // Result 8, the same as for promoted D captured in the next test.
    EXPECT_EQ(getGameResult(), 8);
}

TEST_F(CommanderFatesTest, TheLossOfCommandersDecidesTheResultsAndDsPromotion) {
    struct Case {
        const char* name;
        bool flag98;
        BYTE dStatus;
        std::vector<std::pair<WORD, BYTE>> others; // commander and status
        std::vector<int> draws;
        WORD result;
        bool promoted;
    };
    // Results 7 and 8 follow a promoted D's death or capture and 9 losing every admiral; with one
    // admiral left, a roll of 49 promotes D and 50 does not.
    const Case cases[] = {
        {"promoted D killed", true, 3, {}, {}, 7, true},
        {"promoted D captured", true, 4, {}, {}, 8, true},
        {"no admiral left", false, 1, {{0, 3}, {2, 4}}, {}, 9, false},
        {"one admiral left, a roll below 50", false, 1, {{0, 3}}, {49}, 0, true},
        {"one admiral left, a roll of 50", false, 1, {{0, 3}}, {50}, 0, false},
        {"two admirals left", false, 1, {{3, 3}}, {}, 0, false},
        // D already promoted and alive: he is the last admiral, nothing more to decide.
        {"D promoted and alive", true, 1, {{0, 3}, {2, 3}}, {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is rewritten each case because setADstatus changes persist; D's first byte
        // carries 0x80 only when flag 98 is set.
        qorv::test::writeBytes(scratch("fates.adt"),
                               qorv::test::makeCommanderTable({
                                   {0x81, 0, "鷹野宗一郎", 1, {1, 1, 1, 1, 1}, 0},
                                   {static_cast<std::uint8_t>((c.flag98 ? 0x80 : 0) | c.dStatus),
                                    0,
                                    "篠原周平",
                                    2,
                                    {1, 1, 1, 1, 1},
                                    0},
                                   {0x81, 0, "桐生正臣", 1, {1, 1, 1, 1, 1}, 0},
                                   {0x01, 0, "葛城透", 1, {1, 1, 1, 1, 1}, 0},
                               }));
        ASSERT_EQ(qorv::test::loadWith(scratch("fates.adt"), loadCommanderData), 1);
        for (const auto& [no, status] : c.others)
            setADstatus(no, status);
        // All four of the player's commanders take part in every case.
        clearTacAdmirals();
        for (WORD no = 0; no < 4; ++no)
            setTacAdmiral(no);
        setGameResult(0);
        if (c.flag98)
            setUDfGlobal(ProgressFlag::CommanderDPromoted);
        else
            resetUDfGlobal(ProgressFlag::CommanderDPromoted);
        // Only the listed draws are available; left() == 0 checks that each one was used.
        ScriptedRandom draws{};
        for (int d : c.draws)
            draws.add({d});
        reportAdmiralFate();
        EXPECT_EQ(getGameResult(), c.result);
        // Promotion must show both in D's admiral bit and in the progress flag.
        EXPECT_EQ(checkADadmiral(kD) == 1, c.promoted);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::CommanderDPromoted) == 1, c.promoted);
        EXPECT_EQ(draws.left(), 0u);
    }
    // Nobody lost: nothing is decided, even with no admiral left.
    for (WORD no : {0, 2})
        setADstatus(no, 3);
    // No commander took part, though admirals 0 and 2 are killed.
    clearTacAdmirals();
    setGameResult(0);
    ScriptedRandom none{};
    reportAdmiralFate();
    EXPECT_EQ(getGameResult(), 0);
}

TEST_F(CommanderFatesTest, TheMonthsEventLevelPicksAtMostOneFlagOnTheEleventh) {
    struct Case {
        BYTE level;
        int roll;
        WORD flag; // 0: none
    };
    // Each case is level, roll and the flag expected: at level 11 a roll of 44 gives 67 and 45
    // gives 68; at 20 a roll of 85 gives none.
    const Case cases[] = {
        {0, 0, 0},    {10, 0, 0},   {11, 44, 67}, {11, 45, 68}, {20, 84, 68}, {20, 85, 0},
        {21, 34, 69}, {30, 64, 70}, {31, 24, 71}, {40, 49, 81}, {41, 16, 72}, {50, 29, 73},
        {51, 39, 74}, {60, 40, 0},  {61, 14, 75}, {70, 29, 76}, {71, 9, 77},  {80, 10, 0},
        {81, 29, 78}, {95, 29, 78}, {96, 29, 79}, {96, 30, 0},  {100, 0, 79},
    };
    // Every flag the event can set; all are reset before each case and checked after, so a second
    // flag set would fail.
    const std::vector<WORD> flags = {67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 81};
    today(11);
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " roll " + std::to_string(c.roll));
        for (WORD f : flags)
            resetUDfGlobal(scriptFlag(f));
        setUDeventLevel(c.level);
        ScriptedRandom draws{c.roll};
        runMonthlyEvents();
        for (WORD f : flags)
            EXPECT_EQ(checkUDfGlobal(scriptFlag(f)), f == c.flag ? 1 : 0) << "flag " << f;
        // Exactly one draw is asked for on the eleventh, over the range 0 to 99.
        EXPECT_EQ(draws.asked(), (std::vector<std::pair<int, int>>{{0, 99}}));
    }
    // Any other day draws nothing and sets nothing.
    resetUDfGlobal(monthlyIncidentFlag(12));
    // On the other days the test checks that monthlyIncidentFlag(12) stays 0 even at level 96, and
    // with no draws scripted.
    for (BYTE day : {BYTE{1}, BYTE{10}, BYTE{12}, BYTE{21}}) {
        today(day);
        setUDeventLevel(96);
        ScriptedRandom none{};
        runMonthlyEvents();
        EXPECT_EQ(checkUDfGlobal(monthlyIncidentFlag(12)), 0);
    }
}

// The month's events of trigger 3 run after the flag is set: a monthly script sees it.
class MonthlyEventScriptTest : public qorv::test::EventScriptTest {};

TEST_F(MonthlyEventScriptTest, TheMonthlyScriptsRunAfterTheFlagOnTheEleventhOnly) {
    // The script sets 900 when flag 67 is already set and 901 when it is not.
    ASSERT_TRUE(load("event monthly\n"
                     "    if_flag 67, held, not\n"
                     "not:\n"
                     "    set_flag 901\n"
                     "    skip done\n"
                     "held:\n"
                     "    set_flag 900\n"
                     "done:\n"
                     "    end\n"));
    // At this level with a roll of 0 the test expects flag 67 to be set on the eleventh, before
    // the script runs.
    setUDeventLevel(15);
    for (int day : {10, 11}) {
        SCOPED_TRACE("day " + std::to_string(day));
        // On day 10 neither flag may appear, so the script does not run; on day 11 only 900 does.
        setToday(1942, 5, day);
        for (WORD f : {67, 900, 901})
            resetUDfGlobal(scriptFlag(f));
        ScriptedRandom draws{};
        if (day == 11) draws.add({0});
        runMonthlyEvents();
        EXPECT_EQ(checkUDfGlobal(scriptFlag(900)), day == 11 ? 1 : 0);
        EXPECT_EQ(checkUDfGlobal(scriptFlag(901)), 0);
    }
}

} // namespace
