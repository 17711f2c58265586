// What other countries do toward the player on their own: the diplomacy phase's order and the
// single events (surrender demands, gifts, aid requests and promises, alliances broken and wars
// declared, the computer powers' aid), on the tiny world grown to ten countries, with the dialogs
// answered by the test and the draws scripted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "nations/computer_phases.h"
#include "nations/diplomacy_events.h"
#include "nations/diplomacy_menu.h"
#include "nations/diplomatic_acts.h"
#include "support/campaign_fixture.h"
#include "support/data_fixture.h"
#include "support/scripted_random.h"

namespace {

using qorv::test::ScriptedRandom;
using Log = std::vector<std::string>;

Log gShown;
int gSurrenderAnswer = 0;
int gPromiseAnswer = 0;

void shown(const char* what, WORD country) {
    gShown.push_back(std::string(what) + " " + std::to_string(country));
}

const DiplomacyEventDialogs kRecordingDialogs = {
    .showSurrenderDemand =
        [](HWND, WORD country) {
            shown("surrender", country);
            return gSurrenderAnswer;
        },
    .showAircraftGift =
        [](HWND, WORD country, WORD type, WORD count) {
            shown(("gift " + std::to_string(type) + "x" + std::to_string(count)).c_str(), country);
        },
    .showAidRequest =
        [](HWND, WORD country, int mode) {
            shown(("aid " + std::to_string(mode)).c_str(), country);
            return mode == kAidAsked ? gPromiseAnswer : 0;
        },
    .showRelationNews = [](HWND, WORD country,
                           int mode) { shown(mode == kWarDeclared ? "war" : "break", country); },
};

class DiplomacyEventsTest : public qorv::test::TinyCampaignTest {
  protected:
    void SetUp() override {
        TinyCampaignTest::SetUp();
        qorv::test::TinyScenario ten = spec_;
        ten.countries = 10;
        ASSERT_TRUE(installSDrecord(qorv::test::makeScenarioRecord(ten)));
        for (WORD c = 0; c < 10; ++c) {
            setCDstatus(c, 1);
            setCDcPoint(c, 0);
            setCDmPoint(c, 50);
            for (WORD d = 0; d < 10; ++d)
                if (c != d) {
                    setCDdiplo(c, d, kRelationNeutral);
                    setCDconf(c, d, 0);
                }
        }
        today(17, 3, 2);
        const GameDate none{};
        setUDspecialDate(kAidPromiseDate, &none);
        setGameResult(0);
        gShown.clear();
        gSurrenderAnswer = 0;
        gPromiseAnswer = 0;
        setDiplomacyEventDialogsForTest(&kRecordingDialogs);
    }
    void TearDown() override {
        setDiplomacyEventDialogsForTest(nullptr);
        setGameResult(0);
        EXPECT_TRUE(qorv::test::reportedErrors().empty());
        TinyCampaignTest::TearDown();
    }
    static void today(int year, int month, int day) {
        const GameDate d{static_cast<std::uint8_t>(year),
                         static_cast<std::uint8_t>(month),
                         static_cast<std::uint8_t>(day),
                         6,
                         0,
                         0};
        setUDdate(&d);
    }
    static void relate(WORD country, BYTE relation, int confidence) {
        setCDdiplo(country, 0, relation);
        setCDdiplo(0, country, relation);
        setCDconf(country, 0, static_cast<signed char>(confidence));
    }
};

TEST_F(DiplomacyEventsTest, AllianceBreakAndWarFollowConfidenceAndTheRoll) {
    struct Case {
        const char* what;
        BYTE relation;
        int confidence;
        std::vector<int> draws; // empty: no roll is made
        BYTE after;
        Log shown;
    };
    const Case cases[] = {
        {"already at war", kRelationWar, -99, {}, kRelationWar, {}},
        {"neutral at -51", kRelationNeutral, -51, {}, kRelationNeutral, {}},
        {"neutral at -52, roll inside 10", kRelationNeutral, -52, {9}, kRelationWar, {"war 5"}},
        {"neutral at -52, roll outside", kRelationNeutral, -52, {10}, kRelationNeutral, {}},
        {"neutral at -95, roll 98", kRelationNeutral, -95, {98}, kRelationWar, {"war 5"}},
        {"neutral at -85, roll 70", kRelationNeutral, -85, {70}, kRelationNeutral, {}},
        {"ally at 0", kRelationAlliance, 0, {}, kRelationAlliance, {}},
        {"ally at -5, roll 4", kRelationAlliance, -5, {4}, kRelationNeutral, {"break 5"}},
        {"ally at -5, roll 5", kRelationAlliance, -5, {5}, kRelationAlliance, {}},
        {"ally at -60, roll 98", kRelationAlliance, -60, {98}, kRelationNeutral, {"break 5"}},
        {"ally at -95 is never at war at once", kRelationAlliance, -95, {0}, kRelationNeutral, {"break 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        relate(5, c.relation, c.confidence);
        gShown.clear();
        {
            ScriptedRandom draws({});
            for (int d : c.draws)
                draws.add({d});
            runAllianceBreakOrWar(5, 0);
            EXPECT_EQ(draws.left(), 0u);
            EXPECT_EQ(draws.asked().size(), c.draws.size());
        }
        EXPECT_EQ(getCDdiplo(5, 0), c.after);
        EXPECT_EQ(getCDdiplo(0, 5), c.after);
        EXPECT_EQ(gShown, c.shown);
    }
}

TEST_F(DiplomacyEventsTest, ForcedWarSparesAWarAlreadyOnAndLiftsCountry1sMorale) {
    ScriptedRandom none({});
    relate(1, kRelationAlliance, 90);
    setCDmPoint(1, 10);
    runAllianceBreakOrWar(1, 1);
    EXPECT_EQ(getCDdiplo(1, 0), kRelationWar);
    EXPECT_EQ(getCDmPoint(1), 50);
    runAllianceBreakOrWar(1, 1);
    EXPECT_EQ(gShown, (Log{"war 1"}));
    // Out of use: nothing.
    relate(6, kRelationNeutral, 0);
    setCDstatus(6, 0);
    runAllianceBreakOrWar(6, 1);
    EXPECT_EQ(getCDdiplo(6, 0), kRelationNeutral);
}

TEST_F(DiplomacyEventsTest, Days11To19VisitCountries1To9OnceAMonth) {
    for (WORD c = 1; c < 10; ++c)
        relate(c, kRelationNeutral, -95);
    // Surrender demands may follow the wars (the tiny player is weak): only the wars are counted.
    ScriptedRandom draws({0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (int day = 1; day <= 31; ++day) {
        today(17, 3, day);
        runDiplomacyEventPhase();
    }
    Log wars;
    for (const std::string& s : gShown)
        if (s.rfind("war", 0) == 0) wars.push_back(s);
    EXPECT_EQ(wars, (Log{"war 1", "war 2", "war 3", "war 4", "war 5", "war 6", "war 7", "war 8", "war 9"}));
    EXPECT_EQ(draws.left(), 0u);
}

TEST_F(DiplomacyEventsTest, Country6DeclaresWarOnTheDayOfItsFlag) {
    relate(6, kRelationNeutral, 99);
    ScriptedRandom none({});
    today(16, 12, 11);
    resetUDfGlobal(ProgressFlag::Country6EntersWar);
    runDiplomacyEventPhase();
    EXPECT_TRUE(gShown.empty());
    setUDfGlobal(ProgressFlag::Country6EntersWar);
    runDiplomacyEventPhase();
    resetUDfGlobal(ProgressFlag::Country6EntersWar);
    // The flag's war comes first; on day 11 country 1's own chance follows (neutral at 0: none).
    EXPECT_EQ(gShown, (Log{"war 6"}));
    EXPECT_EQ(getCDdiplo(0, 6), kRelationWar);
}

TEST_F(DiplomacyEventsTest, PurchasesOnDaysEndingIn1IncludingThe31st) {
    struct Case {
        int day;
        bool buys;
    };
    for (const Case& c : {Case{1, true}, Case{11, true}, Case{21, true}, Case{31, true}, Case{2, false},
                          Case{30, false}, Case{10, false}}) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        setCDcPoint(1, 600000);
        setCDmPoint(1, 98);
        setCDsPoint(1, 2399);
        setCDcPoint(2, 6000);
        setCDmPoint(2, 49);
        setCDsPoint(2, 0);
        setCDcPoint(3, 6000);
        setCDmPoint(3, 50);
        today(17, 1, c.day);
        ScriptedRandom none({});
        runDiplomacyEventPhase();
        // Rich: morale and technology, 500 each; poor with low morale: morale only; poor at 50:
        // nothing.
        EXPECT_EQ(getCDmPoint(1), c.buys ? 99 : 98);
        EXPECT_EQ(getCDsPoint(1), c.buys ? 2400 : 2399);
        EXPECT_EQ(getCDcPoint(1), c.buys ? 599000u : 600000u);
        EXPECT_EQ(getCDmPoint(2), c.buys ? 50 : 49);
        EXPECT_EQ(getCDsPoint(2), 0);
        EXPECT_EQ(getCDcPoint(2), c.buys ? 5500u : 6000u);
        EXPECT_EQ(getCDmPoint(3), 50);
        EXPECT_EQ(getCDcPoint(3), 6000u);
    }
}

TEST_F(DiplomacyEventsTest, AnUnusedMajorCountryEndsThePhaseAtTheAllyScan) {
    // Day 4: country 1's aid request and, on day 1 and 21, the purchases would follow the scan.
    relate(1, kRelationAlliance, 10);
    setCDcPoint(1, 600000);
    setCDmPoint(1, 40);
    setCDstatus(2, 0);
    today(17, 1, 21);
    {
        ScriptedRandom none({});
        runDiplomacyEventPhase();
    }
    EXPECT_EQ(getCDmPoint(1), 40);
    EXPECT_EQ(getCDcPoint(1), 600000u);
    // Country 3 or 4 unused: country 1 and 2 would still be scanned, but the purchases not.
    setCDstatus(2, 1);
    setCDstatus(4, 0);
    {
        ScriptedRandom none({});
        runDiplomacyEventPhase();
    }
    EXPECT_EQ(getCDmPoint(1), 40);
    setCDstatus(4, 1);
    {
        ScriptedRandom none({});
        runDiplomacyEventPhase();
    }
    EXPECT_EQ(getCDmPoint(1), 41);
}

TEST_F(DiplomacyEventsTest, TheAllyScanEndsAtTheFirstAskOrGift) {
    // Country 1: a trusting ally with nothing to ask for (no plan) but the roll of its request
    // comes up; the scan ends there and country 2's gift roll is never made.
    relate(1, kRelationAlliance, 95);
    relate(2, kRelationAlliance, 95);
    today(17, 1, 2);
    {
        ScriptedRandom draws({0});
        runDiplomacyEventPhase();
        ASSERT_EQ(draws.asked().size(), 1u);
        EXPECT_EQ(draws.asked()[0], (std::pair<int, int>{0, 100}));
    }
    // No request: the gift roll of country 1 (9 < 10 at 95), then the gift's own draws.
    setUDfUseableUnit(qorv::test::campaign_unit::kUsFighter);
    {
        ScriptedRandom draws({1, 9, 0, 3});
        runDiplomacyEventPhase();
        EXPECT_EQ(draws.left(), 0u);
    }
    EXPECT_EQ(gShown.size(), 1u);
    // At 90 the same roll brings nothing, and country 2 is scanned next.
    relate(1, kRelationAlliance, 90);
    gShown.clear();
    {
        ScriptedRandom draws({1, 9, 1, 99});
        runDiplomacyEventPhase();
        EXPECT_EQ(draws.left(), 0u);
    }
    EXPECT_TRUE(gShown.empty());
    resetUDfUseableUnit(qorv::test::campaign_unit::kUsFighter);
}

TEST_F(DiplomacyEventsTest, AGiftIsCutToFitTheStockAndDroppedWhenItIsFull) {
    using qorv::test::campaign_unit::kUsBomber;
    using qorv::test::campaign_unit::kUsFighter;
    setUDfUseableUnit(kUsFighter);
    setUDfUseableUnit(kUsBomber);
    struct Case {
        WORD stock;
        int count;
        WORD after;
        Log shown;
    };
    const std::string fighter = std::to_string(kUsFighter);
    const Case cases[] = {
        {100, 7, 107, {"gift " + fighter + "x7 1"}},
        {65530, 7, 65535, {"gift " + fighter + "x5 1"}},
        {65534, 1, 65535, {"gift " + fighter + "x1 1"}},
        {65535, 3, 65535, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stock);
        setPNnum(0, kUsFighter, c.stock);
        gShown.clear();
        ScriptedRandom draws({0, c.count});
        giveAircraftGift(1);
        EXPECT_EQ(getPNnum(0, kUsFighter), c.after);
        EXPECT_EQ(gShown, c.shown);
        EXPECT_EQ(draws.asked()[0], (std::pair<int, int>{0, 1})); // the two American aircraft
    }
    // A country that makes no aircraft gives nothing and draws nothing.
    ScriptedRandom none({});
    gShown.clear();
    giveAircraftGift(2);
    EXPECT_TRUE(gShown.empty());
    resetUDfUseableUnit(kUsFighter);
    resetUDfUseableUnit(kUsBomber);
    setPNnum(0, kUsFighter, 0);
}

TEST_F(DiplomacyEventsTest, ARefusedRequestCostsOneAndABrokenPromiseFiveAfterTwentyDays) {
    relate(1, kRelationAlliance, 40);
    setCDcPoint(1, 9999);
    today(17, 3, 4);
    {
        ScriptedRandom draws({19});
        requestAid(1);
    }
    EXPECT_EQ(getCDconf(1, 0), 39);
    // Rich, or the roll outside 20, or not an ally: no request.
    for (auto [points, roll, relation] :
         {std::tuple{DWORD{10000}, 0, kRelationAlliance}, std::tuple{DWORD{0}, 20, kRelationAlliance},
          std::tuple{DWORD{0}, 0, kRelationNeutral}}) {
        setCDcPoint(1, points);
        setCDdiplo(1, 0, relation);
        ScriptedRandom draws({roll});
        requestAid(1);
    }
    EXPECT_EQ(gShown, (Log{"aid 0 1"}));
    // A promise: today with the country in the fifth byte; no second request while it stands.
    relate(1, kRelationAlliance, 40);
    setCDcPoint(1, 0);
    gPromiseAnswer = 1;
    {
        ScriptedRandom draws({0});
        requestAid(1);
    }
    GameDate promise{};
    getUDspecialDate(kAidPromiseDate, &promise);
    EXPECT_EQ(promise.year, 17);
    EXPECT_EQ(promise.month, 3);
    EXPECT_EQ(promise.day, 4);
    EXPECT_EQ(promise.minute, 1);
    EXPECT_EQ(getCDconf(1, 0), 40);
    {
        ScriptedRandom none({});
        requestAid(1);
    }
    // The days after: the reminder on the 10th, the loss of trust and the end on the 20th.
    gShown.clear();
    for (int day = 5; day <= 31; ++day) {
        today(17, 3, day);
        askPlayerForAid();
    }
    EXPECT_EQ(gShown, (Log{"aid 1 1", "aid 2 1"}));
    EXPECT_EQ(getCDconf(1, 0), 35);
    getUDspecialDate(kAidPromiseDate, &promise);
    EXPECT_EQ(promise.year, 0);
    // The loss never goes below -99.
    relate(1, kRelationAlliance, -97);
    const GameDate old{17, 2, 9, 6, 1, 0};
    setUDspecialDate(kAidPromiseDate, &old);
    today(17, 3, 1); // 20 days after 9 February 1942 (28 days)
    askPlayerForAid();
    EXPECT_EQ(getCDconf(1, 0), -99);
}

TEST_F(DiplomacyEventsTest, AWeakPlayerIsAskedToSurrenderAndYieldingEndsThePhase) {
    relate(1, kRelationWar, -50);
    setCDmPoint(0, 10);
    today(17, 3, 4);
    gSurrenderAnswer = 0;
    {
        // Refused: the phase goes on to country 1's aid request (not an ally: no draw) and the
        // ally scan (no ally: no draw).
        ScriptedRandom none({});
        runDiplomacyEventPhase();
    }
    EXPECT_EQ(gShown, (Log{"surrender 1"}));
    EXPECT_EQ(getGameResult(), 0);
    gSurrenderAnswer = 1;
    relate(2, kRelationAlliance, 99); // its ask roll would come next
    {
        ScriptedRandom none({});
        runDiplomacyEventPhase();
    }
    EXPECT_EQ(getGameResult(), kSurrenderResult);
    // Not at war, or on another day: no demand.
    setGameResult(0);
    gShown.clear();
    relate(2, kRelationNeutral, 0);
    relate(1, kRelationNeutral, -50);
    runSurrenderDemand(1);
    relate(1, kRelationWar, -50);
    setCDstatus(1, 0);
    runSurrenderDemand(1);
    EXPECT_TRUE(gShown.empty());
}

TEST_F(DiplomacyEventsTest, ComputerAidPicksAnAdmissibleRecipientAndMayMakeAnAlly) {
    // Country 2 passes over country 3, itself and its ally 4, then gives 5 the 2000 that fits.
    setCDcPoint(2, 2500);
    setCDdiplo(2, 4, kRelationAlliance);
    setCDdiplo(4, 2, kRelationAlliance);
    setCDconf(5, 2, 78);
    // Country 5's ally 6 is at war with the giver: they part when 5 and 2 ally.
    setCDdiplo(5, 6, kRelationAlliance);
    setCDdiplo(6, 5, kRelationAlliance);
    setCDdiplo(2, 6, kRelationWar);
    setCDdiplo(6, 2, kRelationWar);
    {
        ScriptedRandom draws({3, 2, 4, 5, 3, 2});
        runCompAid(2);
        EXPECT_EQ(draws.left(), 0u);
    }
    EXPECT_EQ(getCDcPoint(2), 500u);
    EXPECT_EQ(getCDconf(5, 2), 80);
    EXPECT_EQ(getCDdiplo(2, 5), kRelationAlliance);
    EXPECT_EQ(getCDdiplo(5, 2), kRelationAlliance);
    EXPECT_EQ(getCDdiplo(5, 6), kRelationNeutral);
    EXPECT_EQ(getCDdiplo(6, 5), kRelationNeutral);
    EXPECT_EQ(getCDdiplo(2, 6), kRelationWar);
    // Under 1000 points: no aid and no draw.
    ScriptedRandom none({});
    runCompAid(2);
    EXPECT_EQ(getCDcPoint(2), 500u);
}

} // namespace
