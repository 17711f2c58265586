// The regular game's own story (the event table the content build makes for scen002.scn) run by
// the interpreter at the points of the day that start it: what the player is shown and what the
// story changes, each scene once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "flow/event_table.h"
#include "support/event_script_fixture.h"
#include "support/progress_flag_text.h"
#include "tactics/battle_aftermath.h"

namespace {

class StoryTest : public qorv::test::EventScriptTest {
  protected:
    // What the trigger showed this time.
    std::vector<std::string> runTrigger(EventTrigger trigger) {
        shown.clear();
        runEventsByTrigger(trigger);
        return shown;
    }
    static bool startsWith(const std::string& line, const std::string& head) {
        return line.compare(0, head.size(), head) == 0;
    }
};

// The regular game is at war from its first day; a week in, on the eve of the first strike, its title
// scene names that day in the era the game shows, and the council orders the operation the player
// adopted, whichever it was: it names none.
TEST_F(StoryTest, TheRegularGameShowsItsTitleSceneOnTheEveOfTheFirstStrike) {
    EXPECT_TRUE(runTrigger(EventTrigger::DayStart).empty()) << "the first day is the player's";
    setToday(1941, 12, 7);
    const auto eve = runTrigger(EventTrigger::DayStart);
    ASSERT_EQ(eve.size(), 5u) << ::testing::PrintToString(eve);
    EXPECT_EQ(eve[0], "picture 3");
    EXPECT_TRUE(startsWith(eve[1], "titled 正規ゲーム / @3照和十六年十二月七日。")) << eve[1];
    EXPECT_TRUE(startsWith(eve[2], "portrait 26 ")) << eve[2];
    EXPECT_EQ(eve[3], "close picture");
    EXPECT_TRUE(startsWith(eve[4], "message 大本営は採用された作戦の決行を命じた。")) << eve[4];
    EXPECT_TRUE(runTrigger(EventTrigger::MapEntry).empty());
}

// The month's incidents need event level 11, and a new game starts at 0: the war's first day lifts
// the level into the first band the monthly step draws from, once, and the nation's morale is what
// it was.
// Morale is what it was, at the scenario's own figure and near either bound.
TEST_F(StoryTest, TheWarsFirstDayOpensTheMonthsIncidents) {
    ASSERT_EQ(getUDeventLevel(), 0);
    ASSERT_EQ(getCDdiplo(0, 1), kRelationWar);
    for (const WORD morale : {getCDmPoint(0), WORD{5}, WORD{99}}) {
        SCOPED_TRACE(morale);
        setUDeventLevel(0);
        resetUDfGlobal(scriptFlag(176));
        const WORD counter = getUDeventCounter();
        setCDmPoint(0, morale);
        setToday(1941, 12, 1);
        EXPECT_TRUE(runTrigger(EventTrigger::DayStart).empty()) << "the first day is the player's";
        EXPECT_EQ(getUDeventLevel(), 11);
        EXPECT_EQ(getCDmPoint(0), morale);
        setToday(1941, 12, 2);
        runTrigger(EventTrigger::DayStart);
        EXPECT_EQ(getUDeventLevel(), 11) << "counted once";
        EXPECT_EQ(getUDeventCounter(), counter + 22);
    }
}

// At peace nothing is counted: the scenarios that open before the war are counted from its first day.
TEST_F(StoryTest, NothingIsCountedBeforeTheWar) {
    setCDdiplo(0, 1, kRelationNeutral);
    setCDdiplo(1, 0, kRelationNeutral);
    runTrigger(EventTrigger::DayStart);
    EXPECT_EQ(getUDeventLevel(), 0);
    EXPECT_EQ(getUDeventCounter(), 0);
}

// Thailand joins the war on the player's side on 25 January 1942: the regular game starts with it
// neutral, and its alliance is told.
TEST_F(StoryTest, ThailandAlliesWithThePlayerOnItsDate) {
    ASSERT_EQ(getCDdiplo(0, 7), kRelationNeutral);
    ASSERT_EQ(getCDdiplo(7, 0), kRelationNeutral);
    setToday(1942, 1, 24);
    runTrigger(EventTrigger::DayStart);
    EXPECT_EQ(getCDdiplo(0, 7), kRelationNeutral);
    setToday(1942, 1, 25);
    const auto told = runTrigger(EventTrigger::DayStart);
    ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
    EXPECT_TRUE(startsWith(told[0], "portrait 29 タイ王国が帝国と同盟を結びました。")) << told[0];
    EXPECT_EQ(getCDdiplo(0, 7), kRelationAlliance);
    EXPECT_EQ(getCDdiplo(7, 0), kRelationAlliance);
}

// Entering the map runs at a new game and after each lost war begun again: the story tells the
// restarted eras there, the last of them in its own words, and nothing on the first start.
TEST_F(StoryTest, ARestartedEraIsToldOnEnteringTheMap) {
    EXPECT_TRUE(runTrigger(EventTrigger::MapEntry).empty()) << "the first start";
    setUDfGlobal(ProgressFlag::FirstRestart);
    const auto again = runTrigger(EventTrigger::MapEntry);
    ASSERT_EQ(again.size(), 1u) << ::testing::PrintToString(again);
    EXPECT_TRUE(startsWith(again[0], "portrait 26 歴史は再び動き出しました。")) << again[0];
    setUDfGlobal(ProgressFlag::SecondRestart);
    EXPECT_EQ(runTrigger(EventTrigger::MapEntry), again) << "the second restart";
    setUDfGlobal(ProgressFlag::ThirdRestart);
    const auto last = runTrigger(EventTrigger::MapEntry);
    ASSERT_EQ(last.size(), 1u) << ::testing::PrintToString(last);
    EXPECT_TRUE(startsWith(last[0], "portrait 26 これが最後の機会です。")) << last[0];
}

// Taking Hawaii angers America and fortifies its west coast, once however many battles follow.
TEST_F(StoryTest, TakingHawaiiIsToldOnceAndSetsTheEnemysAnswer) {
    setToday(1942, 3, 10);
    const WORD hwi = getEventBaseRef("HWI");
    ASSERT_NE(hwi, kNoBaseRef);
    setEventCapturedBase(hwi, 0);
    const auto told = runTrigger(EventTrigger::AfterBattle);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told[0], "picture 1");
    EXPECT_TRUE(startsWith(told[1], "titled ハワイ占領 / ")) << told[1];
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::AmericaRoused), 1);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::WestCoastReinforcement), 1);
    EXPECT_TRUE(runTrigger(EventTrigger::AfterBattle).empty());
}

// Each monthly incident is answered and its flag cleared, so that the next month starts clean.
TEST_F(StoryTest, EveryMonthlyIncidentIsAnsweredAndCleared) {
    setToday(1942, 2, 11);
    for (std::size_t incident = 0; incident < 15; ++incident) {
        const ProgressFlag flag = monthlyIncidentFlag(incident);
        SCOPED_TRACE(flag);
        setUDfGlobal(flag);
        const auto told = runTrigger(EventTrigger::Monthly);
        EXPECT_FALSE(told.empty());
        EXPECT_EQ(checkUDfGlobal(flag), 0);
    }
    EXPECT_TRUE(runTrigger(EventTrigger::Monthly).empty()) << "no incident, nothing told";
}

// Germany's bid: war with the player, the flags of the finale, then the mystery fleet a month on.
TEST_F(StoryTest, TheFinaleTurnsGermanyAgainstThePlayerAndSendsItsFleet) {
    setCDdiplo(0, 3, kRelationAlliance);
    setCDdiplo(3, 0, kRelationAlliance);
    setToday(1944, 8, 1);
    runTrigger(EventTrigger::DayStart);
    EXPECT_EQ(getCDdiplo(0, 3), kRelationWar);
    EXPECT_EQ(getCDdiplo(3, 0), kRelationWar);
    for (ProgressFlag flag : {ProgressFlag::Finale, ProgressFlag::BritainAllianceRestored,
                              ProgressFlag::KielTargeted, ProgressFlag::AmericaJoiningAllowed})
        EXPECT_EQ(checkUDfGlobal(flag), 1) << flag;

    int fleetsBefore = 0;
    for (WORD f = 0; f < 16; ++f)
        fleetsBefore += checkFDexistence(3, f) == 1 ? 1 : 0;
    setToday(1944, 9, 1);
    const auto told = runTrigger(EventTrigger::DayStart);
    int fleetsAfter = 0;
    for (WORD f = 0; f < 16; ++f)
        fleetsAfter += checkFDexistence(3, f) == 1 ? 1 : 0;
    EXPECT_EQ(fleetsAfter, fleetsBefore + 1);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::Country3AtTokyo), 1);
    EXPECT_FALSE(told.empty());
}

// The peace question after the player's diplomacy: yes hands Hawaii back, no keeps it; each asked
// once.
TEST_F(StoryTest, ThePeaceQuestionHandsHawaiiBackOnlyOnAYes) {
    const WORD hwi = getEventBaseRef("HWI");
    ASSERT_NE(hwi, kNoBaseRef);
    for (int yes : {1, 0}) {
        SCOPED_TRACE(yes);
        resetUDfGlobal(scriptFlag(192));
        setBDnoCountry(hwi, 0);
        setCDdiplo(0, 1, kRelationNeutral);
        setCDdiplo(1, 0, kRelationNeutral);
        answers = {yes};
        const auto told = runTrigger(EventTrigger::Diplomacy);
        ASSERT_FALSE(told.empty());
        EXPECT_TRUE(startsWith(told[0], "ask ")) << told[0];
        EXPECT_EQ(getBDnoCountry(hwi), yes == 1 ? 1 : 0);
        EXPECT_TRUE(runTrigger(EventTrigger::Diplomacy).empty());
    }
}

// Each hidden base that intelligence uncovers (its flag set by the discovery) is reported after
// the intelligence by the officer who runs the spies, once; with none uncovered nothing is told.
TEST_F(StoryTest, EachDiscoveryOfIntelligenceIsReportedOnce) {
    setToday(1943, 12, 1);
    EXPECT_TRUE(runTrigger(EventTrigger::Diplomacy).empty());
    for (ProgressFlag flag :
         {ProgressFlag::LosAlamosFound, ProgressFlag::NurembergFound, ProgressFlag::ArkhangelskFound}) {
        SCOPED_TRACE(flag);
        setUDfGlobal(flag);
        const auto told = runTrigger(EventTrigger::Diplomacy);
        ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
        EXPECT_TRUE(startsWith(told[0], "portrait 29 ")) << told[0];
        EXPECT_TRUE(runTrigger(EventTrigger::Diplomacy).empty());
    }
}

} // namespace
