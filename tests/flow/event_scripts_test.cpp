// The event scripts as the game runs them: written in the assembler's source syntax, assembled and
// loaded over the regular scenario, then run by the interpreter.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "flow/event_table.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "shipyard/design_requests.h"
#include "support/event_script_fixture.h"
#include "support/fresh_state.h"
#include "support/progress_flag_text.h"
#include "support/test_env.h"

namespace {

using qorv::test::EventScriptTest;

// A condition's two ways out: "held" sets flag 900, "not" flag 901. A third flag (902) says the
// script went on past both.
std::string conditionScript(const std::string& condition) {
    // The condition is followed by two labels: "held" is the way taken when it holds and "not" the
    // other. After "not" sets 901, the skip jumps over "held" to "done", so exactly one of 900 and
    // 901 is set, then 902.
    return "event day_start\n"
           "    " +
           condition +
           ", held, not\n"
           "not:\n"
           "    set_flag 901\n"
           "    skip done\n"
           "held:\n"
           "    set_flag 900\n"
           "done:\n"
           "    set_flag 902\n"
           "    end\n";
}

class EventScriptsTest : public EventScriptTest {
  protected:
    // 1 when the condition held, 0 when not, -1 when the script took neither way or both.
    int holds(const std::string& condition) {
        // All three flags are cleared first, so a flag left by the previous condition cannot pass
        // for this run's result.
        for (WORD f : {900, 901, 902})
            resetUDfGlobal(scriptFlag(f));
        // Anything but 1 from run means the script did not run through, and counts as neither way.
        if (run(conditionScript(condition)) != 1) return -1;
        const bool held = checkUDfGlobal(scriptFlag(900)) == 1;
        const bool fell = checkUDfGlobal(scriptFlag(901)) == 1;
        // Both or neither of 900 and 901, or a missing 902, means the skips went somewhere other
        // than the two labels.
        if (held == fell || checkUDfGlobal(scriptFlag(902)) != 1) return -1;
        return held ? 1 : 0;
    }
    // Every troop slot up to the country's maximum is scanned, and only existing troops whose unit
    // type matches are counted.
    static int countTroopsOfType(WORD country, WORD type) {
        int n = 0;
        for (WORD t = 0; t < getMaxTroop(country); ++t)
            if (checkTDexistence(country, t) == 1 && getTDnoUnit(country, t) == type) ++n;
        return n;
    }
};

// Every condition, both ways, and with skips of 0 falling through to the next instruction.
TEST_F(EventScriptsTest, ConditionsTakeTheirSkipOnlyWhenTheirTestAnswersExactlyOne) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::string yes;
        std::string no;
    };
    // The date cases show today is 1941-12-01: ">=" holds and ">" does not. In the annual cases,
    // 12-01 > 11-30 holds though day 1 < day 30, so the month is compared before the day.
    const Case cases[] = {
        {"date", [] {}, "if_date >=, 1941-12-01", "if_date >, 1941-12-01"},
        {"date code 1 is never true", [] {}, "if_date <=, 1941-12-01", "if_date !=, 1941-01-01"},
        {"flag", [] { setUDfGlobal(ProgressFlag::DefaultNameFirst); }, "if_flag 500", "if_flag 501"},
        {"owner", [] { setBDnoCountry(10, 2); }, "if_owner 10, britain", "if_owner 10, usa"},
        {"relation", [] { setCDdiplo(0, 1, 3); }, "if_relation japan, usa, ==, war",
         "if_relation japan, usa, !=, war"},
        {"relation with another code is false", [] { setCDdiplo(0, 1, 3); },
         "if_relation japan, usa, ==, war", "if_relation japan, usa, >=, war"},
        {"confidence", [] { setCDconf(1, 0, -20); }, "if_confidence usa, japan, <, 0",
         "if_confidence usa, japan, >, 0"},
        {"president", [] { setCDnoPresident(2, 7); }, "if_president britain, 7", "if_president britain, 8"},
        {"annual date", [] {}, "if_annual >=, 12-01", "if_annual <, 12-01"},
        {"annual date, later day of an earlier month", [] {}, "if_annual >, 11-30", "if_annual <=, 11-30"},
        {"s-points", [] { setCDsPoint(0, 700); }, "if_spoints japan, >=, 700", "if_spoints japan, >, 700"},
        {"s-point lead",
         [] {
             setCDsPoint(0, 700);
             setCDsPoint(1, 500);
         },
         "if_spoints_lead japan, usa, ==, 200", "if_spoints_lead usa, japan, <, 1000"},
        {"counter",
         [] {
             // Raises the event counter to at least 1 and leaves a higher counter as it is.
             while (getUDeventCounter() < 1)
                 incUDeventCounter();
         },
         "if_counter ==, 1", "if_counter >, 1"},
        {"holds",
         [] {
             // Two of the three listed bases go to country 0 and one to country 1, so holding 2 is
             // true and holding 3 is false.
             setBDnoCountry(10, 0);
             setBDnoCountry(11, 0);
             setBDnoCountry(12, 1);
         },
         "if_holds 2, [10, 11, 12]", "if_holds 3, [10, 11, 12]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // setUp runs again before every script, because a run may have changed the state it set.
        c.setUp();
        EXPECT_EQ(holds(c.yes), 1) << c.yes;
        c.setUp();
        EXPECT_EQ(holds(c.no), 0) << c.no;
        // Skips of 0: the next instruction either way.
        for (const std::string& cond : {c.yes, c.no}) {
            resetUDfGlobal(scriptFlag(903));
            c.setUp();
            // "next, next" makes both skips 0: whether or not the test holds, execution goes on to
            // set_flag 903.
            ASSERT_EQ(run("event day_start\n    " + cond + ", next, next\n    set_flag 903\n    end\n"), 1);
            EXPECT_EQ(checkUDfGlobal(scriptFlag(903)), 1) << cond;
        }
    }
}

TEST_F(EventScriptsTest, ActsChangeTheGameStateWithinTheirLimits) {
    // Each starting value sits near a limit, so the acts show the clamping. 95 + 10 stops at 99,
    // -95 - 10 at -99, 2990 + 100 at 3000, and 3 - 10 at 0.
    setCDconf(1, 0, 95);
    setCDconf(2, 0, -95);
    setCDsPoint(0, 2990);
    setCDmPoint(1, 3);
    setBDnoCountry(20, 1);
    // "capital britain, 20" sets both country 2's capital and its base to 20; "hand_over" moves
    // base 20 from country 1 to country 0.
    ASSERT_EQ(run("event day_start\n"
                  "    set_flag 510\n"
                  "    clear_flag 511\n"
                  "    confidence usa, japan, 10\n"
                  "    confidence britain, japan, -10\n"
                  "    add_spoints japan, 100\n"
                  "    add_mpoints usa, -10\n"
                  "    capital britain, 20\n"
                  "    hand_over 20, japan\n"
                  "    nop5\n"
                  "    nop6\n"
                  "    nop23\n"
                  "    db 51\n" // above the last opcode: one byte, nothing done
                  "    set_flag 512\n"
                  "    end\n"),
              1);
    EXPECT_EQ(checkUDfGlobal(scriptFlag(510)), 1);
    EXPECT_EQ(checkUDfGlobal(scriptFlag(511)), 0);
    EXPECT_EQ(getCDconf(1, 0), 99);
    EXPECT_EQ(getCDconf(2, 0), -99);
    EXPECT_EQ(getCDsPoint(0), 3000);
    EXPECT_EQ(getCDmPoint(1), 0);
    EXPECT_EQ(getCDnoCapital(2), 20);
    EXPECT_EQ(getCDnoBase(2), 20);
    EXPECT_EQ(getBDnoCountry(20), 0);
    // Reaching flag 512 shows that nop5, nop6, nop23 and the byte 51 each took one byte and did
    // nothing.
    EXPECT_EQ(checkUDfGlobal(scriptFlag(512)), 1) << "the one-byte no-ops run on to the next instruction";
    EXPECT_TRUE(qorv::test::shownBoxTexts().empty());
}

TEST_F(EventScriptsTest, MessagesQuestionsAndPicturesGoToTheirDialogs) {
    // The first ask is answered yes and skips to yes1, past flag 520. The second is answered no
    // and falls through to set 521.
    answers = {1, 0};
    ASSERT_EQ(run("event day_start\n"
                  "    message \"一\"\n"
                  "    message2 \"二\"\n"
                  "    portrait 26, \"三\"\n"
                  "    titled \"見出し\", \"四\"\n"
                  "    ask \"五\", yes1, no1\n"
                  "no1:\n"
                  "    set_flag 520\n"
                  "yes1:\n"
                  "    ask \"六\", yes2, no2\n"
                  "no2:\n"
                  "    set_flag 521\n"
                  "yes2:\n"
                  "    picture 2\n"
                  "    close_picture\n"
                  "    end\n"),
              1);
    // The fixture's log of dialogs, in call order; the picture and its closing are recorded like
    // the messages.
    const std::vector<std::string> expected = {"message 一",         "message 二",   "portrait 26 三",
                                               "titled 見出し / 四", "ask 五",       "ask 六",
                                               "picture 2",          "close picture"};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(checkUDfGlobal(scriptFlag(520)), 0) << "a yes skips to its label, past the flag";
    EXPECT_EQ(checkUDfGlobal(scriptFlag(521)), 1) << "a no falls through";
}

TEST_F(EventScriptsTest, NothingRunsOnOrBeforeTheLastDayOfNovember1941) {
    ASSERT_TRUE(
        load("event day_start\n    set_flag 530\n    end\nevent monthly\n    set_flag 531\n    end\n"));
    // On 1941-11-30 no day_start script runs. On 12-01 the same call runs it.
    setToday(1941, 11, 30);
    runEventsByTrigger(EventTrigger::DayStart);
    EXPECT_EQ(checkUDfGlobal(scriptFlag(530)), 0);
    setToday(1941, 12, 1);
    runEventsByTrigger(EventTrigger::DayStart);
    EXPECT_EQ(checkUDfGlobal(scriptFlag(530)), 1);
    EXPECT_EQ(checkUDfGlobal(scriptFlag(531)), 0) << "only the entries of the trigger asked for";
    runEventsByTrigger(EventTrigger::Monthly);
    EXPECT_EQ(checkUDfGlobal(scriptFlag(531)), 1);
}

// A script counts as having acted for its trigger when it did an act; one that only tested and
// ended, or that did not run, does not.
TEST_F(EventScriptsTest, TheScriptsThatActedAreCountedPerTrigger) {
    // Three scripts: one always sets a flag, one only tests 541 and ends unless the flag is set,
    // and one is monthly.
    ASSERT_TRUE(load("event day_start\n    set_flag 540\n    end\n"
                     "event day_start\n    if_flag 541, next, quiet\n    set_flag 542\nquiet:\n    end\n"
                     "event monthly\n    set_flag 543\n    end\n"));
    setToday(1941, 12, 1);
    const DWORD dayStart = getEventScriptsActed(EventTrigger::DayStart);
    const DWORD monthly = getEventScriptsActed(EventTrigger::Monthly);
    runEventsByTrigger(EventTrigger::DayStart);
    // First run: only the flag-setting script acted, so +1. Once 541 is set, both day_start
    // scripts act, giving +2 more and +3 in all.
    EXPECT_EQ(getEventScriptsActed(EventTrigger::DayStart), dayStart + 1) << "the test alone did not act";
    setUDfGlobal(scriptFlag(541));
    runEventsByTrigger(EventTrigger::DayStart);
    EXPECT_EQ(getEventScriptsActed(EventTrigger::DayStart), dayStart + 3);
    EXPECT_EQ(getEventScriptsActed(EventTrigger::Monthly), monthly);
    runEventsByTrigger(EventTrigger::Monthly);
    EXPECT_EQ(getEventScriptsActed(EventTrigger::Monthly), monthly + 1);
    // kEventTriggerTypes is one past the last trigger, and asking for it gives 0.
    EXPECT_EQ(getEventScriptsActed(static_cast<EventTrigger>(kEventTriggerTypes)), 0u) << "no such trigger";
}

TEST_F(EventScriptsTest, CountingEventsTwiceLowersMoraleOnceAndRaisesTheLevelUpTo99) {
    struct Case {
        BYTE level;
        WORD morale;
        BYTE levelAfter;
        WORD moraleAfter;
    };
    // Two count_event calls add 2 to the counter, but the level goes up by one (10 → 11) and
    // morale down by one (40 → 39). At level 99 and morale 0 both stay.
    for (const Case& c : {Case{10, 40, 11, 39}, Case{99, 0, 99, 0}}) {
        setUDeventLevel(c.level);
        setCDmPoint(0, c.morale);
        const WORD counter = getUDeventCounter();
        ASSERT_EQ(run("event day_start\n    count_event\n    count_event\n    end\n"), 1);
        EXPECT_EQ(getUDeventCounter(), counter + 2);
        EXPECT_EQ(getUDeventLevel(), c.levelAfter);
        EXPECT_EQ(getCDmPoint(0), c.moraleAfter);
    }
}

TEST_F(EventScriptsTest, TheEndWithThePlanRenewedClearsTheFlagOfTheHighestThresholdReached) {
    struct Case {
        WORD points;
        std::array<BYTE, 4> after; // the three request sets' flags, the plan renewed
    };
    // The table shows the thresholds. Below 600, none of the three flags is cleared. At 600
    // through 1799, set 1's or set 2's flag is cleared, the one for the highest threshold reached
    // (1799 clears set 2). At 1800, set 3's is cleared. PlanRenewed is cleared in every case.
    for (const Case& c : {Case{1799, {1, 0, 1, 0}}, Case{1800, {1, 1, 0, 0}}, Case{599, {1, 1, 1, 0}},
                          Case{600, {0, 1, 1, 0}}}) {
        SCOPED_TRACE(c.points);
        for (ProgressFlag f : kRequestSetFlags)
            setUDfGlobal(f);
        setUDfGlobal(ProgressFlag::PlanRenewed);
        setCDsPoint(0, c.points);
        ASSERT_EQ(run("event day_start\n    end\n"), 1);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::RequestSet1Made), c.after[0]);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::RequestSet2Made), c.after[1]);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::RequestSet3Made), c.after[2]);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::PlanRenewed), c.after[3]);
    }
}

TEST_F(EventScriptsTest, ThePlanStepMarksARenewedPlanAndATakenRequestEntersTheDesignMode) {
    // planRenewed and designTaken are the answers the fixture's stubbed plan and design dialogs
    // give: a renewed plan and a refused request first, then the reverse.
    planRenewed = 1;
    designTaken = 0;
    resetUDfGlobal(ProgressFlag::PlanRenewed);
    ASSERT_EQ(run("event day_start\n    plan_step\n    set_flag 540\n    end\n"), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"plan", "design", "design mode"}));
    EXPECT_EQ(checkUDfGlobal(scriptFlag(540)), 1);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::PlanRenewed), 0)
        << "the plan's mark is cleared again at the script's end";

    shown.clear();
    planRenewed = 0;
    designTaken = 1;
    ASSERT_EQ(run("event day_start\n    plan_step\n    end\n"), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"plan", "design"}));
}

TEST_F(EventScriptsTest, WithTheRequestSeriesOverThePlanStepAsksNothingAndStaysOnTheMap) {
    // Any window the request showed would be answered here; none may be.
    static int asked = 0;
    asked = 0;
    static const DesignRequestDialogs kCounting{.ask =
                                                    [](HWND, DesignRequestWindow&) {
                                                        ++asked;
                                                        return 1;
                                                    },
                                                .say = [](HWND, int, const char*) { ++asked; }};
    setDesignRequestDialogsForTest(&kCounting);
    // The real design request runs instead of the stub, with the counting dialogs standing in for
    // its windows.
    realDesignRequest = true;
    planRenewed = 0;
    setUDfGlobal(ProgressFlag::RequestsEnded);
    for (const ProgressFlag flag : kRequestSetFlags)
        resetUDfGlobal(flag);
    ASSERT_EQ(run("event day_start\n    plan_step\n    end\n"), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"plan", "design"})) << "no design mode";
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(designRequestActive());
    for (const ProgressFlag flag : kRequestSetFlags)
        EXPECT_EQ(checkUDfGlobal(flag), 0) << "nothing was drawn: flag " << flag;
    // With RequestsEnded set, a direct start of the request event returns kRequestSeriesEnded too,
    // not just the plan step.
    EXPECT_EQ(startDesignRequestEvent(nullptr), kRequestSeriesEnded);

    // The same step with the series going on asks, and an acceptance enters the design mode.
    resetUDfGlobal(ProgressFlag::RequestsEnded);
    shown.clear();
    ASSERT_EQ(run("event day_start\n    plan_step\n    end\n"), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"plan", "design", "design mode"}));
    EXPECT_EQ(asked, 2) << "the request and the envoy's word on the trust";
    EXPECT_TRUE(designRequestActive());
    setDesignRequestDialogsForTest(nullptr);
}

TEST_F(EventScriptsTest, SpecialDatesPlusASpanCompareAcrossTheYearsEnd) {
    // Special date 1 is 20 November 1941; plus 11 days it is 1 December, plus 1 month 20 December.
    const GameDate mark{16, 11, 20, 0, 0, 0};
    setUDspecialDate(1, &mark);
    EXPECT_EQ(checkUDspecialDateAfter(1, 0, 0, 0, 11), 1);
    EXPECT_EQ(checkUDspecialDateAfter(1, 3, 0, 1, 0), 1);
    // Across the year's end: 20 December plus 15 days is 4 January 1942.
    const GameDate december{16, 12, 20, 0, 0, 0};
    setUDspecialDate(1, &december);
    setToday(1942, 1, 4);
    // Code 0 holds at exactly 15 days, code 2 with 14 days and code 3 with 16 days, all against
    // today, 4 January.
    EXPECT_EQ(checkUDspecialDateAfter(1, 0, 0, 0, 15), 1);
    EXPECT_EQ(checkUDspecialDateAfter(1, 2, 0, 0, 14), 1);
    EXPECT_EQ(checkUDspecialDateAfter(1, 3, 0, 0, 16), 1);
    EXPECT_EQ(checkUDspecialDateAfter(1, 1, 0, 0, 1), 0) << "code 1 is never true";
    // The same in a script, and mark_date keeps what the special date holds after the date.
    GameDate withCount{0, 0, 0, 0, 5, 0};
    setUDspecialDate(3, &withCount);
    // Special date 1 is still 20 December, and 15 days later is today, 4 January.
    EXPECT_EQ(holds("if_since 1, ==, 0, 0, 15"), 1);
    ASSERT_EQ(run("event day_start\n    mark_date 3\n    end\n"), 1);
    GameDate marked{};
    getUDspecialDate(3, &marked);
    EXPECT_EQ(marked.year, 17);
    EXPECT_EQ(marked.month, 1);
    EXPECT_EQ(marked.day, 4);
    EXPECT_EQ(marked.minute, 5);
}

TEST_F(EventScriptsTest, TheReinforcementMakesAtMostSixCapturedBattleships) {
    const WORD type = getEventUnitTypeRef("鹵獲戦艦");
    ASSERT_NE(type, kNoTypeRef);
    GameDate count{};
    // The count kept in special date 3's minute is 8, yet only six ships are made.
    count.minute = 8;
    setUDspecialDate(3, &count);
    const int before = countTroopsOfType(0, type);
    ASSERT_EQ(run("event day_start\n    reinforcements\n    end\n"), 1);
    EXPECT_EQ(countTroopsOfType(0, type), before + 6);
    EXPECT_TRUE(qorv::test::shownBoxTexts().empty());
}

TEST_F(EventScriptsTest, TheMysteryFleetStopsAtTheFirstRecordItCannotGet) {
    // Country 3's troop table with room for three more records only.
    std::vector<WORD> filler;
    const WORD transport = getEventUnitTypeRef("Ｚ44");
    ASSERT_NE(transport, kNoTypeRef);
    // Fills country 3's table until newTroopData returns kNoTroopNumber, then frees the last
    // three, so exactly three records are free.
    for (WORD t = newTroopData(3, kNoSquadron, transport); t != kNoTroopNumber;
         t = newTroopData(3, kNoSquadron, transport))
        filler.push_back(t);
    ASSERT_GE(filler.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        killTroopData(3, filler.back(), 0);
        filler.pop_back();
    }
    ASSERT_EQ(run("event day_start\n    mystery_fleet\n    set_flag 550\n    end\n"), 1);
    EXPECT_EQ(checkUDfGlobal(scriptFlag(550)), 1) << "the script goes on";
    // The fleet took all three free records, so the table is full again; the flag set before shows
    // the script went on past the shortfall.
    EXPECT_EQ(newTroopData(3, kNoSquadron, transport), kNoTroopNumber) << "the three free records were used";
    EXPECT_TRUE(qorv::test::shownBoxTexts().empty()) << "nothing indexed with a none number";
    // The fleet stands with what was made.
    bool found = false;
    for (WORD f = 0; f < kFleetsPerCountry; ++f)
        if (checkFDexistence(3, f) == 1 &&
            cp932ToUtf8(reinterpret_cast<const char*>(pgetFDsName(3, f))).rfind("謎の艦隊", 0) == 0)
            found = true;
    EXPECT_TRUE(found);
}

TEST_F(EventScriptsTest, AnAllianceNeutralisesAThirdCountryAtWarWithTheNewPartner) {
    // Britain is allied with Japan and at war with the USSR; Japan allies with the USSR.
    const WORD c = 4;
    const WORD third = 2;
    setCDdiplo(0, third, 0);
    setCDdiplo(third, 0, 0);
    setCDdiplo(c, third, 3);
    setCDdiplo(third, c, 3);
    // Each side plans to occupy a base of the other.
    const WORD japanBase = getCDnoBase(0);
    const WORD theirBase = getCDnoBase(c);
    // Each plan's second byte is the other side's base, so both countries plan against each other
    // before the alliance.
    const BYTE japanPlan[6] = {1, static_cast<BYTE>(theirBase), 0, 0, 0, 0};
    const BYTE theirPlan[6] = {2, static_cast<BYTE>(japanBase), 0, 0, 0, 0};
    setCDplan(0, japanPlan, 0);
    setCDplan(c, theirPlan, 0);
    ASSERT_EQ(run("event day_start\n    diplomacy japan, ussr, alliance\n    end\n"), 1);
    EXPECT_EQ(getCDdiplo(0, c), 0);
    EXPECT_EQ(getCDdiplo(c, 0), 0);
    // Britain was allied with Japan and at war with the new partner, and ends with value 1 toward
    // Japan both ways. The partner's war with Britain is left as it was.
    EXPECT_EQ(getCDdiplo(0, third), 1);
    EXPECT_EQ(getCDdiplo(third, 0), 1);
    EXPECT_EQ(getCDdiplo(c, third), 3) << "the partner stays at war";
    EXPECT_EQ(checkCDproponent(0, 0), 1);
    EXPECT_EQ(checkCDproponent(c, 0), 1);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::OffensiveRequestCountry4), 1);
}

TEST_F(EventScriptsTest, AScriptRunningOutOfTheTableStopsWithOneReportAndTheOthersRun) {
    struct Case {
        const char* what;
        std::string script;
    };
    const Case cases[] = {
        {"no end instruction", "    set_flag 560\n"},
        {"an operand past the body", "    set_flag 560\n    db 10\n"},
        {"a skip past the body", "    set_flag 560\n    skip +200\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetUDfGlobal(scriptFlag(560));
        resetUDfGlobal(scriptFlag(561));
        platform::headless::backend().clearMessageBoxLog();
        // The runaway script is the first entry, and the last in the table.
        ASSERT_TRUE(
            load("entry day_start bad\nentry day_start good\ngood:\n    set_flag 561\n    end\nbad:\n" +
                 c.script));
        const qorv::test::ExpectedErrorBoxes runaway;
        runEventsByTrigger(EventTrigger::DayStart);
        EXPECT_EQ(checkUDfGlobal(scriptFlag(561)), 1);
        // The runaway script still did what came before the point where it ran out: flag 560 is
        // set.
        EXPECT_EQ(checkUDfGlobal(scriptFlag(560)), 1);
        EXPECT_EQ(qorv::test::shownBoxTexts().size(), 1u);
        // Running the bad entry directly returns 0 and gives a second report, so each run reports
        // once.
        EXPECT_EQ(runEventScript(getEventScriptStart(0)), 0);
        EXPECT_EQ(runaway.texts().size(), 2u) << "one report for each run";
    }
}

} // namespace
