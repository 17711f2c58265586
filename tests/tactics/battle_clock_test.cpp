// The end of a tactical turn on the small battle (support/battle_setup_fixture.h): the clock's
// milestones and time limit, the end of the battle by elimination with the rules of a base
// battle, and the per-turn spread of fire, flooding and engine damage.
#include "tactics/battle_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "shell/notices.h"
#include "support/battle_setup_fixture.h"
#include "support/data_fixture.h"
#include "support/notice_fixture.h"
#include "support/scripted_random.h"

namespace {

using qorv::test::BattleSetupTest;
using qorv::test::NoticeWindow;
using qorv::test::ScriptedRandom;
namespace unit = qorv::test::combat_unit;

// These are the status damage bits the tests set and check. They combine, as kFire | kFlooding.
constexpr BYTE kFire = 0x80;
constexpr BYTE kFlooding = 0x40;
constexpr BYTE kEngine = 0x20;
constexpr WORD kSeaY = 300; // map units: row 37, open sea

class BattleClockTest : public BattleSetupTest {
  protected:
    void SetUp() override {
        BattleSetupTest::SetUp();
        setUDmode(1);
        clockAt(10, 5);
        // The players: 0 at war with 1, allied with 2; 1 and 2 at peace.
        relation(0, 1, 3);
        relation(0, 2, 0);
        relation(1, 2, 1);
    }

    // Diplomacy is held per direction, so both entries are written.
    static void relation(WORD a, WORD b, BYTE value) {
        setCDdiplo(a, b, value);
        setCDdiplo(b, a, value);
    }

    // Only hour and minute change; the day is whatever the fixture loaded.
    static void clockAt(BYTE hour, BYTE minute) {
        GameDate date{};
        getUDdate(&date);
        date.hour = hour;
        date.minute = minute;
        setUDdate(&date);
    }

    // Every ship sits on the open-sea row kSeaY; callers vary only x.
    static void ship(WORD country, WORD troop, WORD x = 100) {
        enter(country, troop, unit::kShip, 1, x, kSeaY, 4);
    }
    // A ship of no squadron: flooding recomputes its own speed.
    static void loneShip(WORD country, WORD troop, WORD x = 100) {
        ship(country, troop, x);
        setTDtype(country, troop, 4);
    }

    // The player's division aboard the transport, both in the battle.
    static void divisionAboard(WORD troop, WORD transport) {
        enter(0, transport, unit::kTransport, 1, 200, kSeaY, 4);
        enter(0, troop, unit::kDivision, 1, 200, kSeaY, 4);
        setTDtype(0, troop, 2);
        // The division's carrier field holds the transport one-based, and its carry flag marks it
        // aboard; both troops share the same square.
        setTDnoCarrier(0, troop, static_cast<WORD>(transport + 1));
        setTDfCarry(0, troop);
    }

    // Base 0 held by the owner, with its buildings as given and a battle there.
    void baseOf(BYTE owner, std::vector<qorv::test::BuildingSpec> buildings) {
        // The shared table is copied so kTinyBases stays unchanged. The reload goes through a
        // scratch file.
        std::vector<qorv::test::BaseSpec> bases = qorv::test::kTinyBases;
        bases[0].owner = owner;
        bases[0].buildings = std::move(buildings);
        qorv::test::writeBytes(scratch("bases.bdt"), qorv::test::makeBaseTable(bases));
        ASSERT_EQ(qorv::test::loadWith(scratch("bases.bdt"), loadBaseData), 1);
        // Base 0 is selected one-based, which makes this a base battle.
        setUDselBase(1);
    }
};

// ---- The clock ----

// The battle under a main window, for the time-out notice.
class BattleTimeTest : public BattleClockTest {
  protected:
    void SetUp() override {
        BattleClockTest::SetUp();
        window_.open();
        // A player ship and an enemy ship at war are both on the map, so presence alone never ends
        // the battle and only the clock can.
        ship(0, 1);
        ship(1, 1, 300);
    }
    void TearDown() override {
        window_.close();
        BattleClockTest::TearDown();
    }

    // Both base flags are set anew and the exercise flag is set or reset explicitly, because the
    // cases share one fixture and each checks which milestone clears which flag.
    static void startAt(BYTE dayStep, BYTE hour, BYTE minute, bool exercise) {
        setUDdayStep(dayStep);
        clockAt(hour, minute);
        setUDfGlobal(ProgressFlag::BaseBattle);
        setUDfGlobal(ProgressFlag::BaseBattleStart);
        if (exercise)
            setUDfGlobal(ProgressFlag::Exercise);
        else
            resetUDfGlobal(ProgressFlag::Exercise);
    }

    // The end test with any notice acknowledged; the notices shown are added to told_.
    int endTest() {
        auto& headless = NoticeWindow::headless();
        const std::size_t from = headless.debugLog().size();
        // The OK command is scheduled before the call so that a notice shown inside checkBattleEnd
        // is acknowledged and the call returns. clearScheduled drops it if no notice appeared.
        NoticeWindow::later(10, [](HWND w) { PostMessageA(w, WM_COMMAND, kNoticeOkId, 0); });
        const int ends = checkBattleEnd();
        headless.clearScheduled();
        // Only log lines added during this call that start with "notice: " are kept, as rfind with
        // position 0 is a starts-with test. They are converted from CP932 so they compare with the
        // UTF-8 literal.
        for (std::size_t i = from; i < headless.debugLog().size(); ++i)
            if (headless.debugLog()[i].rfind("notice: ", 0) == 0)
                told_.push_back(cp932ToUtf8(headless.debugLog()[i]));
        return ends;
    }

    std::vector<std::string> told_;

  private:
    NoticeWindow window_;
};

const std::vector<std::string> kTimeOut = {"notice: 戦闘作戦時間が経過しました"};

struct ClockCase {
    const char* name;
    BYTE dayStep; // 4 by day, 5 by night
    BYTE hour, minute;
    bool exercise;
    int ends;
    // clears138 and clears100 say whether BaseBattleStart and BaseBattle must have been cleared by
    // the call.
    bool clears138, clears100;
};

TEST_F(BattleTimeTest, TheClockClearsTheBaseFlagsOnceAndEndsTheBattleAfterFourHours) {
    // By day BaseBattleStart clears only at exactly 10:30 and BaseBattle only at 11:00, and the
    // battle ends from 14:00. By night the same steps fall at 22:30, 23:00 and 02:00. 02:00 by day
    // does not end it, and an exercise never ends on time.
    const ClockCase cases[] = {
        {"day 10:29", 4, 10, 29, false, 0, false, false},
        {"day 10:30", 4, 10, 30, false, 0, true, false},
        {"day 11:00", 4, 11, 0, false, 0, false, true},
        {"day 11:30", 4, 11, 30, false, 0, false, false},
        {"day 13:59", 4, 13, 59, false, 0, false, false},
        {"day 14:00", 4, 14, 0, false, 1, false, false},
        {"day 14:37", 4, 14, 37, false, 1, false, false},
        {"day 02:00", 4, 2, 0, false, 0, false, false},
        {"exercise 14:00", 4, 14, 0, true, 0, false, false},
        {"night 10:30", 5, 10, 30, false, 0, false, false},
        {"night 14:00", 5, 14, 0, false, 0, false, false},
        {"night 22:30", 5, 22, 30, false, 0, true, false},
        {"night 23:00", 5, 23, 0, false, 0, false, true},
        {"night 02:00", 5, 2, 0, false, 1, false, false},
        {"night exercise 02:00", 5, 2, 0, true, 0, false, false},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.name);
        startAt(c.dayStep, c.hour, c.minute, c.exercise);
        told_.clear();
        EXPECT_EQ(endTest(), c.ends);
        EXPECT_EQ(told_, c.ends == 1 ? kTimeOut : std::vector<std::string>{});
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::BaseBattleStart), c.clears138 ? 0 : 1);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::BaseBattle), c.clears100 ? 0 : 1);
    }
}

TEST_F(BattleTimeTest, ABattleRunsTwoHundredFortyTurnsByDayAndByNightButAnExerciseRunsOn) {
    struct Run {
        BYTE dayStep;
        BYTE startHour;
        bool exercise;
        int endsAtTurn; // 0: still going after a whole day
    };
    // Starting at 10:00 by day or 22:00 by night, the end comes at turn 240 and the flags clear at
    // turns 30 and 60, so each tick moves the clock one minute: 30 ticks reach 10:30.
    for (const Run run : {Run{4, 10, false, 240}, Run{5, 22, false, 240}, Run{4, 10, true, 0}}) {
        SCOPED_TRACE(run.dayStep * 10 + run.exercise);
        startAt(run.dayStep, run.startHour, 0, run.exercise);
        told_.clear();
        int ended = 0;
        int cleared138 = 0;
        int cleared100 = 0;
        // At most a whole day of 24 × 60 turns is run, stopping at the first end.
        for (int turn = 1; turn <= 24 * 60 && ended == 0; ++turn) {
            GameDate date{};
            getUDdate(&date);
            tickBattleClock(&date);
            setUDdate(&date);
            if (endTest() == 1) ended = turn;
            if (cleared138 == 0 && checkUDfGlobal(ProgressFlag::BaseBattleStart) == 0) cleared138 = turn;
            if (cleared100 == 0 && checkUDfGlobal(ProgressFlag::BaseBattle) == 0) cleared100 = turn;
        }
        EXPECT_EQ(ended, run.endsAtTurn);
        EXPECT_EQ(told_, run.exercise ? std::vector<std::string>{} : kTimeOut);
        EXPECT_EQ(cleared138, 30);
        EXPECT_EQ(cleared100, 60);
    }
}

// ---- The end by elimination ----

struct PresenceCase {
    const char* name;
    std::vector<WORD> countries;
    BYTE status2Of1; // the battle entry bits of country 1's ship
    int ends;
};

TEST_F(BattleClockTest, AtSeaTheBattleGoesOnWhileTwoCountriesAtWarAreOnTheMap) {
    // Countries 1 and 2 are put at war so the ally-and-its-enemy case has a war on the map that
    // does not involve the player.
    relation(1, 2, 3);
    const PresenceCase cases[] = {
        {"player and enemy", {0, 1}, 0x02, 0},
        {"the enemy not yet arrived", {0, 1}, 0x0A, 0},
        {"the enemy gone", {0, 1}, 0x00, 1},
        {"the enemy withdrawn", {0, 1}, 0x06, 1},
        {"the player alone", {0}, 0x02, 1},
        {"the player and an ally", {0, 2}, 0x02, 1},
        {"the ally and its enemy", {0, 1, 2}, 0x02, 0},
        {"the player absent", {1, 2}, 0x02, 1},
    };
    for (const PresenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearTTT();
        for (WORD country : c.countries)
            ship(country, 1, static_cast<WORD>(100 + 50 * country));
        // The case's entry bits replace bits 0x0E of country 1's ship only when that ship is
        // second. Per the case names, 0x02 is on the map, 0x0A not yet arrived, and 0x00 or 0x06
        // gone or withdrawn.
        if (getTTTtroopCount() > 1 && c.countries[1] == 1) {
            bresetTDstatus2(1, 1, 0x0E);
            bsetTDstatus2(1, 1, c.status2Of1);
        }
        EXPECT_EQ(checkBattleEnd(), c.ends);
    }
    // The ally's war with a third country keeps it going even when the player is at peace with it.
    clearTTT();
    // The player is now at peace with 1, while 1 and 2 stay at war from the start of the test.
    relation(0, 1, 1);
    for (WORD country : {0, 1, 2})
        ship(country, 1, static_cast<WORD>(100 + 50 * country));
    EXPECT_EQ(checkBattleEnd(), 0);
}

TEST_F(BattleClockTest, AStandingKeyBuildingOfAHostileBaseKeepsTheBattleGoing) {
    using qorv::test::BuildingSpec;
    const BuildingSpec hq{2, BuildingKind::Headquarters, 8, 400, 10, 10};
    const BuildingSpec brokenHq{2, BuildingKind::Headquarters, 8, 0, 10, 10};
    const BuildingSpec airfield{2, BuildingKind::Airfield, 12, 600, 20, 12};
    struct BaseCase {
        const char* name;
        BYTE owner;
        std::vector<BuildingSpec> buildings;
        bool surrenderAgreed;
        int ends;
    };
    // A standing headquarters, special works or lock of a hostile, unowned or neutral base keeps
    // the battle going. A broken headquarters, a lone airfield, a headquarters not in use (first
    // field 1 instead of 2), a surrender or the player's own base ends it.
    const BaseCase cases[] = {
        {"enemy headquarters standing", 1, {hq, airfield}, false, 0},
        {"enemy headquarters broken", 1, {brokenHq, airfield}, false, 1},
        {"enemy factory standing", 1, {brokenHq, {2, BuildingKind::SpecialWorks, 4, 100, 30, 14}}, false, 0},
        {"enemy lock standing", 1, {brokenHq, {2, BuildingKind::Lock, 4, 100, 30, 14}}, false, 0},
        {"only an airfield standing", 1, {airfield}, false, 1},
        {"a headquarters not in use", 1, {{1, BuildingKind::Headquarters, 8, 400, 10, 10}}, false, 1},
        {"unowned base with a headquarters", 10, {hq}, false, 0},
        {"neutral base with a headquarters", 2, {hq}, false, 0},
        {"surrender agreed", 1, {hq}, true, 1},
        {"the player's own headquarters", 0, {hq}, false, 1},
    };
    // Only the player's ship is present, so only the base can keep the battle going.
    ship(0, 1);
    for (const BaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Country 2 is set at peace for the neutral-base case and restored to alliance after each
        // case, so later cases see the relations from SetUp.
        if (c.owner == 2) relation(0, 2, 1);
        baseOf(c.owner, c.buildings);
        if (c.surrenderAgreed)
            setUDfGlobal(ProgressFlag::Surrender);
        else
            resetUDfGlobal(ProgressFlag::Surrender);
        EXPECT_EQ(checkBattleEnd(), c.ends);
        relation(0, 2, 0);
    }
}

TEST_F(BattleClockTest, AnAllysBaseHoldsWhileACountryAtWarWithItIsThere) {
    // Country 1 is at peace with the player but at war with the base's owner, the player's ally.
    relation(0, 1, 1);
    relation(1, 2, 3);
    baseOf(2, {{2, BuildingKind::Port, 10, 500, 30, 14}});
    ship(0, 1);
    ship(1, 1, 300);
    EXPECT_EQ(checkBattleEnd(), 0);
    relation(1, 2, 1);
    // The port still stands, but with 1 and 2 at peace nothing keeps the battle going.
    EXPECT_EQ(checkBattleEnd(), 1);
}

TEST_F(BattleClockTest, ThePlayersDivisionsAllAboardAtAHostileBaseKeepTheBattleGoing) {
    baseOf(1, {{2, BuildingKind::Headquarters, 8, 0, 10, 10}}); // its headquarters broken
    // Two divisions sit aboard transports 1 and 3. While all of them are aboard the battle goes
    // on, and each later step ends it.
    divisionAboard(2, 1);
    divisionAboard(4, 3);
    EXPECT_EQ(checkBattleEnd(), 0) << "the landing has not begun";
    resetTDfCarry(0, 4);
    EXPECT_EQ(checkBattleEnd(), 1) << "one division ashore";
    setTDfCarry(0, 4);
    setUDfGlobal(ProgressFlag::Surrender);
    EXPECT_EQ(checkBattleEnd(), 1) << "the surrender was agreed";
    resetUDfGlobal(ProgressFlag::Surrender);
    baseOf(0, {{2, BuildingKind::Headquarters, 8, 0, 10, 10}});
    EXPECT_EQ(checkBattleEnd(), 1) << "the base is the player's";
}

// ---- The per-turn damage ----

TEST_F(BattleClockTest, AFireGoesOutWhenTheDrawIsAtMostAQuarterOfTheMorale) {
    ship(0, 1);
    // With morale 40 the quarter is 10, so draws 0 and 10 put the fire out. Draws 11 and 99 fail
    // and cost one morale. Exactly one draw over 0 to 99 is asked each turn.
    for (int draw : {0, 10, 11, 99}) {
        SCOPED_TRACE(draw);
        // Damage and morale are reset each pass, since a pass clears the bit and a failure lowers
        // morale.
        setTDstatusDamage(0, 1, kFire);
        setTDmorale(0, 1, 40);
        ScriptedRandom random({draw});
        updateTacTroopsPerTurn();
        const bool out = draw <= 10;
        EXPECT_EQ(checkTDstatusDamage(0, 1, kFire), out ? 0 : 1);
        EXPECT_EQ(getTDmorale(0, 1), out ? 40 : 39);
        EXPECT_EQ(random.asked(), (std::vector<std::pair<int, int>>{{0, 99}}));
    }
}

TEST_F(BattleClockTest, MoraleFallsOneATurnOfWorseningDamageButNeverBelowTen) {
    loneShip(0, 1);
    setTDstatusDamage(0, 1, kFire | kFlooding);
    setTDmorale(0, 1, 11);
    // Fire and flooding each draw once a turn, so three turns use all six draws. Morale 11 loses
    // one point on the first turn and then holds at 10.
    ScriptedRandom random({99, 99, 99, 99, 99, 99});
    updateTacTroopsPerTurn();
    EXPECT_EQ(getTDmorale(0, 1), 10) << "two failed tests in a turn cost one point";
    updateTacTroopsPerTurn();
    EXPECT_EQ(getTDmorale(0, 1), 10);
    updateTacTroopsPerTurn();
    EXPECT_EQ(getTDmorale(0, 1), 10);
    EXPECT_EQ(random.left(), 0U);
    EXPECT_EQ(checkTDstatusDamage(0, 1, kFire | kFlooding), 1);
}

TEST_F(BattleClockTest, FloodingAndEngineDamageSlowTheShipUpToTheCapAndAFailedEngineTestCostsNoMorale) {
    struct SpeedCase {
        const char* name;
        WORD unit;
        BYTE damage;
        BYTE lossBefore;
        BYTE floodLossAfter, engineLossAfter;
    };
    // A failed flooding test raises the first speed loss by 1, for example 10 to 11. Engine damage
    // raises the second loss by 5 on a ship (10 to 15) but only by 1 on a bomber. Both are held at
    // 200, as 198 becomes 200. Only flooding costs morale, 40 to 39.
    const SpeedCase cases[] = {
        {"flooding", unit::kShip, kFlooding, 10, 11, 10},
        {"flooding at the cap", unit::kShip, kFlooding, 200, 200, 200},
        {"engine without a shift", unit::kShip, kEngine, 10, 10, 15},
        {"engine near the cap", unit::kShip, kEngine, 198, 198, 200},
        {"engine at the cap", unit::kShip, kEngine, 200, 200, 200},
        {"engine with a shift", unit::kBomber, kEngine, 10, 10, 11},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same country and troop number are reused, so the map is cleared each case.
        clearTTT();
        enter(0, 1, c.unit, 1, 100, kSeaY, 4);
        setTDtype(0, 1, 4);
        setTDdecSpeed(0, 1, c.lossBefore);
        setTDdecSpeed2(0, 1, c.lossBefore);
        setTDstatusDamage(0, 1, c.damage);
        setTDmorale(0, 1, 40);
        ScriptedRandom random({99});
        updateTacTroopsPerTurn();
        EXPECT_EQ(getTDdecSpeed(0, 1), c.floodLossAfter);
        EXPECT_EQ(getTDdecSpeed2(0, 1), c.engineLossAfter);
        EXPECT_EQ(checkTDstatusDamage(0, 1, c.damage), 1) << "the test failed";
        EXPECT_EQ(getTDmorale(0, 1), c.damage == kFlooding ? 39 : 40);
    }
    // Passed tests end the damage.
    setTDstatusDamage(0, 1, kFlooding | kEngine);
    // The last case's troop gets both bits, and draws of 0 pass both tests and clear them.
    ScriptedRandom random({0, 0});
    updateTacTroopsPerTurn();
    EXPECT_EQ(checkTDstatusDamage(0, 1, kFlooding | kEngine), 0);
}

TEST_F(BattleClockTest, AFloodingShipSlowsItsSquadron) {
    // A two-ship fleet is built, and its flagship corps' flagship troop is placed in the battle
    // and marked on the map with bit 0x02. The squadron's top speed is computed first for the
    // comparison.
    const WORD fleet = fleetOf(0, {unit::kShip, unit::kShip}, 0x00640064);
    const WORD corps = getFDnoFlagship(0, fleet);
    const WORD troop = getCpDnoFlagship(0, corps);
    ASSERT_EQ(setTTTtroop(0, troop), 1);
    bsetTDstatus2(0, troop, 0x02);
    compCpDmaxSpeed(0, corps);
    const WORD before = getCpDmaxSpeed(0, corps);
    // A failed flooding test takes the loss from 99 to 100, and the squadron's maximum speed drops
    // below its earlier value.
    setTDdecSpeed(0, troop, 99);
    setTDstatusDamage(0, troop, kFlooding);
    setTDmorale(0, troop, 40);
    ScriptedRandom random({99});
    updateTacTroopsPerTurn();
    EXPECT_EQ(getTDdecSpeed(0, troop), 100);
    EXPECT_LT(getCpDmaxSpeed(0, corps), before);
}

TEST_F(BattleClockTest, OnlyTroopsOnTheMapAndNotAboardAreUpdated) {
    ship(0, 1);
    ship(0, 2);
    // Troop 2 is off the map, troop 3 is arriving and troop 5 is aboard transport 4. Only troop 1
    // is updated, and it uses the single draw.
    bresetTDstatus2(0, 2, 0x0E);
    ship(0, 3);
    bsetTDstatus2(0, 3, 0x08); // arriving
    divisionAboard(5, 4);
    for (WORD troop : {1, 2, 3, 5}) {
        setTDstatusDamage(0, troop, kFire);
        setTDmorale(0, troop, 40);
    }
    ScriptedRandom random({0});
    updateTacTroopsPerTurn();
    EXPECT_EQ(checkTDstatusDamage(0, 1, kFire), 0);
    for (WORD troop : {2, 3, 5})
        EXPECT_EQ(checkTDstatusDamage(0, troop, kFire), 1) << troop;
}

TEST_F(BattleClockTest, ATroopLostToItsFireLeavesTheTroopsAfterItUpdated) {
    loneShip(0, 1);
    loneShip(1, 2, 300);
    loneShip(0, 3, 150);
    setTDstatusDamage(0, 1, kFire | kFlooding);
    setTDstatusDamage(1, 2, kFire | kFlooding);
    setTDstatusDamage(0, 3, kFire | kFlooding);
    // All three troops start with morale 40 and speed loss 10.
    for (auto [country, troop] : {std::pair<WORD, WORD>{0, 1}, {1, 2}, {0, 3}}) {
        setTDmorale(country, troop, 40);
        setTDdecSpeed(country, troop, 10);
    }
    // The second troop's fire has consumed it: the record is gone, the battle's list still holds it.
    bresetTDstatus(1, 2, 0x01);
    // The four draws cover fire and flooding of troops 1 and 3 only. Troop 3's flooding passes yet
    // its loss still rises 10 to 11, and the lost troop 2 takes no draw.
    ScriptedRandom random({0, 0, 0, 0});
    updateTacTroopsPerTurn();
    EXPECT_EQ(checkTDstatusDamage(0, 3, kFire | kFlooding), 0) << "the troop after the lost one";
    EXPECT_EQ(getTDdecSpeed(0, 3), 11);
    EXPECT_EQ(getTDdecSpeed(1, 2), 10) << "nothing more happens to the lost troop";
    EXPECT_EQ(random.left(), 0U);
}

} // namespace
