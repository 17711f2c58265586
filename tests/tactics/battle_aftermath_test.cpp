// The end of a battle written back: the date, the capture of the battle's base, the air units
// still aloft, the player's capital and the fuel tank's stock.
#include "tactics/battle_aftermath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "flow/event_table.h"
#include "support/data_fixture.h"
#include "support/scripted_random.h"
#include "support/tac_unit_fixture.h"

namespace qorv::test {
namespace {

using combat_unit::kCarried;
using combat_unit::kCarrier;
using combat_unit::kDivision;

// kBase is zero-based but setUDselBase takes it one-based, as kBase + 1, and a selected base of 0
// puts the battle at sea, as the air-unit tests do.
constexpr WORD kBase = 0; // 鷹ノ浦: headquarters 0, airfield 1 (600), harbour 2
constexpr WORD kHeadquarters = 0;
constexpr WORD kAirfield = 1;

class BattleAftermathTest : public TacUnitTest {
  protected:
    // Each test starts with a cleared aftermath record, the battle at kBase and a midday clock, so
    // the early-hour date rollback fires only where a test sets an hour before six.
    void SetUp() override {
        TacUnitTest::SetUp();
        resetBattleAftermath();
        setUDselBase(kBase + 1);
        setDate(17, 6, 10, 12, 0);
        setCDnoCapital(0, 2); // the battle's base is not the player's capital unless a test says so
    }

    // The seconds are always zero here, and the date test compares only year through minute.
    static void setDate(BYTE year, BYTE month, BYTE day, BYTE hour, BYTE minute) {
        const GameDate date{year, month, day, hour, minute, 0};
        setUDdate(&date);
    }
    static GameDate today() {
        GameDate date{};
        getUDdate(&date);
        return date;
    }
    // Sums the loss counters of both sides over classes 0 to 10, so a test can take losses as a
    // difference without knowing which class an aircraft is counted under.
    static int totalLosses() {
        int sum = 0;
        for (WORD side = 0; side < 2; ++side)
            for (WORD cls = 0; cls < 11; ++cls)
                sum += getUDlossCount(side, cls);
        return sum;
    }
    // A division of the country on the map at the battle's base.
    static void holder(WORD country, WORD troop) { enter(country, troop, kDivision, 1, 100, 100, 0); }
    // Diplomacy is held per direction, so both entries are written to keep the pair symmetric.
    static void relation(WORD a, WORD b, BYTE r) {
        setCDdiplo(a, b, r);
        setCDdiplo(b, a, r);
    }
    // Reloads the bases with the battle's base given these buildings.
    void rebuildBase(const std::vector<BuildingSpec>& buildings) {
        // A copy is edited so kTinyBases itself stays unchanged for later cases and tests.
        std::vector<BaseSpec> bases = kTinyBases;
        bases[kBase].buildings = buildings;
        writeBytes(scratch("bases.bdt"), makeBaseTable(bases));
        ASSERT_EQ(loadWith(scratch("bases.bdt"), loadBaseData), 1);
    }
};

// The date steps back a day only before 06:00, across month and year ends and leap years. For
// example, 1 March 05:59 in year 15 becomes 29 February. Hour and minute stay unchanged.
TEST_F(BattleAftermathTest, ANightBattleBeforeSixInTheMorningStepsTheDateBackADay) {
    struct Case {
        GameDate at;
        GameDate expected;
    };
    const Case cases[] = {
        {{17, 1, 1, 1, 30, 0}, {16, 12, 31, 1, 30, 0}}, // New Year's night: the old year's last day
        {{17, 1, 1, 14, 0, 0}, {17, 1, 1, 14, 0, 0}},   // the afternoon leaves the date
        {{15, 3, 1, 5, 59, 0}, {15, 2, 29, 5, 59, 0}},  // 1940 is a leap year
        {{17, 3, 1, 0, 0, 0}, {17, 2, 28, 0, 0, 0}},    // 1942 is not
        {{17, 5, 20, 6, 0, 0}, {17, 5, 20, 6, 0, 0}},   // six o'clock is morning already
    };
    // The five fields are compared as one vector so a failure shows all of them, and the streamed
    // text names the starting date.
    for (const Case& c : cases) {
        setUDdate(&c.at);
        applyBattleResult(0);
        const GameDate after = today();
        EXPECT_EQ((std::vector<int>{after.year, after.month, after.day, after.hour, after.minute}),
                  (std::vector<int>{c.expected.year, c.expected.month, c.expected.day, c.expected.hour,
                                    c.expected.minute}))
            << "from " << int(c.at.year) << "/" << int(c.at.month) << "/" << int(c.at.day) << " "
            << int(c.at.hour);
    }
}

TEST_F(BattleAftermathTest, GroundHoldersTakeABaseOnlyWithItsHeadquartersDown) {
    struct Case {
        const char* name;
        BYTE owner;
        std::vector<WORD> holders;
        bool headquartersDown;
        std::vector<std::pair<WORD, BYTE>> relations; // with the owner
        BYTE expected;
    };
    // With no owner, the player wins among the holders, and otherwise the highest-numbered holder
    // takes the base. In these cases an owned base changes hands only when every holder is at war
    // with the owner and the owner itself is not among them.
    const Case cases[] = {
        {"unowned, the player among the holders", kNoOwner, {2, 0, 1}, true, {}, 0},
        {"unowned, the highest-numbered holder", kNoOwner, {1, 2}, true, {}, 2},
        {"headquarters standing", kNoOwner, {1, 2}, false, {}, kNoOwner},
        {"owned by 3, holders at war", 3, {1, 2}, true, {{1, kRelationWar}, {2, kRelationWar}}, 2},
        {"owned by 3, one holder allied",
         3,
         {1, 2},
         true,
         {{1, kRelationWar}, {2, kRelationAlliance}},
         kNoOwner},
        {"owned by 3, the holder neutral", 3, {1}, true, {{1, kRelationNeutral}}, kNoOwner},
        {"the owner holds its own base", 3, {1, 3}, true, {{1, kRelationWar}}, kNoOwner},
    };
    // The base and the aftermath record are rebuilt each case so one case's capture, owner and
    // headquarters endurance do not carry into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuildBase(kTinyBases[kBase].buildings);
        resetBattleAftermath();
        setUDselBase(kBase + 1);
        setBDnoCountry(kBase, c.owner);
        setBdDendurance(kBase, kHeadquarters, c.headquartersDown ? 0 : 400);
        // Every other country is first made neutral toward 3, so only the relations a case lists
        // can decide it.
        for (WORD country = 0; country < 4; ++country)
            if (country != 3) relation(country, 3, kRelationNeutral);
        for (const auto& [country, r] : c.relations)
            relation(country, c.owner, r);
        clearTTT();
        // Troop numbers start at 10 and rise by one per holder, so each holder has its own slot.
        WORD troop = 10;
        for (WORD country : c.holders)
            holder(country, troop++);
        applyBattleResult(0);
        // kNoOwner as the expectation means no change, so the owner must still be the one the case
        // set.
        EXPECT_EQ(getBDnoCountry(kBase), c.expected == kNoOwner ? c.owner : c.expected);
        const BaseCapture capture = getBattleBaseCapture();
        EXPECT_EQ(capture.changed, c.expected == kNoOwner ? 0 : 1);
        if (c.expected != kNoOwner) {
            EXPECT_EQ(capture.newOwner, c.expected);
            EXPECT_EQ(capture.formerOwner, c.owner);
            EXPECT_EQ(getEventCapturedBase(), kBase);
            EXPECT_EQ(getEventCapturedCountry(), c.expected);
        } else {
            // When nothing changes hands, the event's captured base is expected to read 225.
            EXPECT_EQ(getEventCapturedBase(), 225);
        }
    }
}

TEST_F(BattleAftermathTest, ASurrenderAgreedInBattleHandsOverABaseWhoseHeadquartersStand) {
    setBDnoCountry(kBase, 1);
    setUDfGlobal(ProgressFlag::Surrender);
    // Country 0 is named as the receiver, and owner 1 loses the base although its headquarters
    // were never set down.
    setBattleCaptureReceiver(0);
    applyBattleResult(0);
    EXPECT_EQ(getBDnoCountry(kBase), 0);
    EXPECT_EQ(getBattleBaseCapture().changed, 1);
    EXPECT_EQ(getBDcts(kBase), 3000); // raised to 500 only when lower
    // The agreement applies to one battle only.
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::Surrender), 0);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::BaseBattle), 0);
}

TEST_F(BattleAftermathTest, AnAirUnitRefusedByItsFullCarrierIsLostForThePlayerAndStaysForTheComputer) {
    for (int messages : {0, 1}) {
        SCOPED_TRACE(messages);
        clearTTT();
        setUDselBase(0);              // at sea
        relation(0, 1, kRelationWar); // both sides' losses are counted
        enter(0, 1, kCarrier, 1, 50, 50, 1);
        enter(1, 1, kCarrier, 1, 60, 60, 1);
        airborne(0, 2, kCarried, 1, 52, 52, 3, 6); // 6 aircraft need 12 places of the 10
        airborne(1, 2, kCarried, 1, 62, 62, 3, 6);
        // Events are drained first so the check after the call sees only what applyBattleResult
        // posted.
        takeEvents();
        // Losses accumulate across both loop passes, so they are measured as a difference from
        // this count.
        const int before = totalLosses();
        applyBattleResult(messages);
        EXPECT_EQ(checkTDexistence(0, 2), 0);
        EXPECT_EQ(checkTDexistence(1, 2), 1);
        EXPECT_EQ(totalLosses() - before, 12);
        EXPECT_TRUE(takeEvents().empty()); // refused aboard is not "nowhere to return"
    }
}

TEST_F(BattleAftermathTest, AnAirUnitWithNowhereToReturnIsLostAndOnlyAFoughtBattleSaysSo) {
    for (int messages : {0, 1}) {
        SCOPED_TRACE(messages);
        clearTTT();
        setUDselBase(0);
        airborne(0, 2, kCarried, 1, 52, 52, 3, 2);
        // A carrier of 0 leaves the unit with nowhere to return. With messages 1 exactly one event
        // is expected, and with 0 none.
        setTDnoCarrier(0, 2, 0);
        applyBattleResult(messages);
        EXPECT_EQ(checkTDexistence(0, 2), 0);
        EXPECT_EQ(takeEvents().size(), messages == 1 ? 1u : 0u);
    }
}

TEST_F(BattleAftermathTest, AStationedAirUnitLandsOnlyOnAnAirfieldAboveAQuarterOfItsMaximum) {
    const WORD maximum = getBdDmaxEndu(kBase, kAirfield);
    // The maximum must divide by 4 so maximum / 4 is exactly the cut: for 600 the unit is lost at
    // 150 and lands at 151.
    ASSERT_EQ(maximum % 4, 0);
    struct Case {
        WORD endurance;
        int lives;
    };
    for (const Case c : {Case{static_cast<WORD>(maximum / 4), 0}, Case{static_cast<WORD>(maximum / 4 + 1), 1},
                         Case{maximum, 1}}) {
        SCOPED_TRACE(c.endurance);
        clearTTT();
        setBdDendurance(kBase, kAirfield, c.endurance);
        airborne(0, 3, kCarried, 0, 52, 52, 3, 2);
        setTDtype(0, 3, 4);
        setTDnoCorps(0, 3, kBase);
        // The unit is made type 4 and stationed at the battle's base. Its carrier value is the
        // one-based airfield index with the top bit set, which is how the test names the airfield
        // as the place to land.
        setTDnoCarrier(0, 3, static_cast<WORD>(0x8000 | (kAirfield + 1)));
        applyBattleResult(0);
        EXPECT_EQ(checkTDexistence(0, 3), c.lives);
        if (c.lives == 1) {
            // A unit that lands is marked as carried.
            EXPECT_EQ(checkTDfCarry(0, 3), 1);
        }
    }
}

TEST_F(BattleAftermathTest, ThePlayersCapitalWithoutItsCapitalBuildingFallsToCountryOne) {
    setCDnoCapital(0, kBase);
    setBDnoCountry(kBase, 0);
    // The base is country 0's capital and owned by it, and the battle-countries mask has only bit
    // 0 set. The base still goes to country 1 with a capture event, yet getBattleBaseCapture
    // reports no change.
    setUDbattleCountries(0x0001);
    applyBattleResult(0);
    EXPECT_EQ(getBDnoCountry(kBase), 1);
    EXPECT_EQ(getEventCapturedBase(), kBase);
    EXPECT_EQ(getEventCapturedCountry(), 1);
    EXPECT_EQ(getBattleBaseCapture().changed, 0);
}

TEST_F(BattleAftermathTest, TheFuelTankScalesTheStockByItsEnduranceSinceTheBattleBegan) {
    struct Case {
        const char* name;
        WORD recorded;
        WORD endurance;
        WORD cts;
        WORD expected;
    };
    // The stock becomes cts × endurance / recorded, for example 3000 × 500 / 1000 = 1500. A record
    // of 0 leaves the stock untouched. 50000 × 12000 / 10 passes the cap and is held at
    // kMaxBaseStock.
    const Case cases[] = {
        {"half the tank left", 1000, 500, 3000, 1500},
        {"tank destroyed", 1000, 0, 3000, 0},
        {"nothing recorded at set-up, tank standing", 0, 500, 3000, 3000},
        {"nothing recorded at set-up, tank destroyed", 0, 0, 3000, 3000},
        {"a tank grown past its record is held at the stock's cap", 10, 12000, 50000, kMaxBaseStock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only a headquarters and a fuel tank are built, so the tank is the one building whose
        // endurance scales the stock.
        rebuildBase({{2, BuildingKind::Headquarters, 8, 400, 10, 10},
                     {2, BuildingKind::FuelTank, 255, c.endurance, 20, 20}});
        setBDnoCountry(kBase, 1);
        setBDcts(kBase, c.cts);
        // setUDbattleWord gives the tank endurance taken as recorded when the battle was set up.
        setUDbattleWord(c.recorded);
        applyBattleResult(0);
        EXPECT_EQ(getBDcts(kBase), c.expected);
    }
}

TEST_F(BattleAftermathTest, TheExperienceOfEveryTroopLeftRisesByFiveUpTo250) {
    setUDselBase(0);
    enter(1, 1, combat_unit::kShip, 1, 50, 50, 1);
    enter(1, 2, combat_unit::kShip, 1, 52, 50, 1);
    setTDexp(1, 1, 100);
    // 248 plus 5 would be 253, so this troop shows the cap at 250.
    setTDexp(1, 2, 248);
    applyBattleResult(0);
    EXPECT_EQ(getTDexp(1, 1), 105);
    EXPECT_EQ(getTDexp(1, 2), 250);
    EXPECT_EQ(checkTDentryMap(1, 1), 0); // out of the battle
}

TEST_F(BattleAftermathTest, ThePlayersNightReturnCostsAircraftByExperience) {
    // Experience 101: (201 - 101) / 4 = 25 percent an aircraft.
    setUDdayStep(1); // a night battle
    setUDselBase(0);
    airborne(0, 2, kCarried, 1, 52, 52, 3, 4);
    setTDtype(0, 2, 4);
    setTDnoCorps(0, 2, 3); // stationed elsewhere
    setTDexp(0, 2, 101);
    // Draws 10 and 24 fall under 25 and each cost an aircraft, while 25 and 99 do not. So four
    // aircraft become two, and exactly one draw is used per aircraft.
    ScriptedRandom random({10, 24, 25, 99});
    rollNightReturnLosses(0, 2);
    EXPECT_EQ(getTDnum(0, 2), 2);
    EXPECT_EQ(random.left(), 0u);
    // The losses produce one event.
    EXPECT_EQ(takeEvents().size(), 1u);
    // The computer's units never suffer it.
    rollNightReturnLosses(1, 2);
}

} // namespace
} // namespace qorv::test

namespace qorv::test {
namespace {

TEST_F(BattleAftermathTest, ThePlayerLosingTheKeyBaseLosesTheStockAndTheProductionLines) {
    ASSERT_EQ(getCDnoBase(0), kBase);
    // Non-zero stock and production-line values make the clearing to zero visible.
    setPNnum(0, 5, 10);
    setPLno(0, 1, 19, 7);
    setPLday(0, 1, 19, 30);
    killLostTroops(0, 1, kBase);
    EXPECT_EQ(getPNnum(0, 5), 0);
    EXPECT_EQ(getPLno(0, 1, 19), 0);
    EXPECT_EQ(getPLday(0, 1, 19), 0);
    // Another base keeps them.
    setPNnum(0, 5, 10);
    killLostTroops(0, 1, 1);
    EXPECT_EQ(getPNnum(0, 5), 10);
}

TEST_F(BattleAftermathTest, ACaptureRaisesTheTakerAndLowersTheLoserByTheEra) {
    struct Case {
        BYTE year;
        int fall;
    };
    // Per the cases, the loser falls 2 in year 20, 4 from 21 through 27 and 7 from 28, while the
    // taker rises one point from 98 to 99. Points are reset each case.
    for (const Case c : {Case{20, 2}, Case{21, 4}, Case{27, 4}, Case{28, 7}}) {
        SCOPED_TRACE(int(c.year));
        setDate(c.year, 1, 1, 12, 0);
        setCDmPoint(1, 98);
        setCDmPoint(2, 5);
        changeCapturePoints(2, 1);
        EXPECT_EQ(getCDmPoint(1), 99);
        // 5 - 7 would be negative, so the expectation is floored at zero.
        EXPECT_EQ(getCDmPoint(2), std::max(5 - c.fall, 0));
    }
}

} // namespace
} // namespace qorv::test
