// The surrender demands and soundings in a battle: the odds by morale, who gives himself up, what
// the story's commanders mark and where the battle's base goes.
#include "nations/battle_surrender.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/country_table.h"
#include "data/data_module.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/win/input.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/scripted_random.h"
#include "support/tac_order_fixture.h"
#include "tactics/battle_aftermath.h"
#include "tactics/tactical_ground_orders.h"

namespace {

using qorv::test::ScriptedRandom;
namespace unit = qorv::test::combat_unit;

// ---- Surrender demands and soundings ----

using qorv::test::TacAnswer;

constexpr WORD kEnemy = 1;

class SurrenderTest : public qorv::test::TacOrderTest {
  protected:
    void SetUp() override {
        TacOrderTest::SetUp();
        if (HasFatalFailure()) return;
        setSeaBattle();
        setCDdiplo(0, kEnemy, kRelationWar);
        setCDdiplo(kEnemy, 0, kRelationWar);
    }
    void TearDown() override {
        platform::setKeyDown(VK_SHIFT, false);
        TacOrderTest::TearDown();
    }
    static void setSeaBattle() {
        setUDselBase(0);
        clearTTT();
    }
    // A ship of the country in no squadron, on the map with the morale.
    static void ship(WORD country, WORD troop, BYTE morale) {
        enter(country, troop, unit::kShip, 1, static_cast<WORD>(100 + troop), 100, 4);
        setTDtype(country, troop, kNoSquadronType);
        setTDmorale(country, troop, morale);
    }
    // A ship in the battle that has not come onto the map yet.
    static void waiting(WORD country, WORD troop, BYTE morale) {
        ship(country, troop, morale);
        bsetTDstatus2(country, troop, 0x08);
        ASSERT_EQ(checkTDnonEnter(country, troop), 1);
    }
    // A fleet of the country whose ships (unit types) all enter the battle; their troop numbers.
    static std::vector<WORD> fleetInBattle(WORD country, std::initializer_list<WORD> types, BYTE admiral) {
        const WORD fleet = fleetOf(country, types, 0);
        if (admiral != 0) setFDnoAdmiral(country, fleet, admiral);
        const WORD corps = getFDnoFlagship(country, fleet);
        std::vector<WORD> troops;
        for (WORD t = 0; t < 200; ++t) {
            if (checkTDexistence(country, t) != 1 || getTDnoCorps(country, t) != corps) continue;
            bringIn(country, t, 150, 150, 4);
            setTDmorale(country, t, 0);
            troops.push_back(t);
        }
        return troops;
    }
    static void setCPoints(WORD type, WORD points) {
        storeLe16(pgetUDrecord(type) + unit_field::kCPoint, points);
    }
    int demand() { return demandBattleSurrender(main_, kEnemy); }
};

// The chance of acceptance is (100 - average morale) / 10 in a hundred: none at all for an average
// of 95, always for an average of 0 (no roll is made), and at the chance's edge either way.
TEST_F(SurrenderTest, TheEnemysAverageMoraleDecidesTheDemand) {
    struct Case {
        std::vector<BYTE> morale;
        std::vector<int> rolls;
        int accepted;
    };
    const Case cases[] = {
        {{0, 0, 0}, {}, 1}, {{95, 95}, {0}, 0}, {{99}, {0}, 0}, {{40, 60}, {4}, 1}, // chance 5: 0-4 accept
        {{40, 60}, {5}, 0}, {{10}, {8}, 1},     {{10}, {9}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.morale) + " roll " + ::testing::PrintToString(c.rolls));
        setSeaBattle();
        ship(0, 5, 80);
        WORD troop = 20;
        for (BYTE m : c.morale)
            ship(kEnemy, troop++, m);
        ScriptedRandom draws({});
        for (int r : c.rolls)
            draws.add({r});
        answer({TacAnswer::Yes, TacAnswer::Ok});
        EXPECT_EQ(demand(), c.accepted);
        EXPECT_EQ(draws.left(), 0u);
        for (const auto& range : draws.asked())
            EXPECT_EQ(range, std::make_pair(0, 99));
        const std::vector<std::string> shown = takeShown();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0], "question: アメリカに降伏を勧告しますか");
        EXPECT_EQ(shown[1],
                  c.accepted == 1 ? "notice: 敵は受け入れました" : "notice: 敵は受け入れませんでした");
        for (WORD t = 20; t < troop; ++t)
            EXPECT_EQ(checkTDexistence(kEnemy, t), c.accepted == 1 ? 0 : 1) << t;
        EXPECT_EQ(checkTDexistence(0, 5), 1);
    }
}

TEST_F(SurrenderTest, TroopsStillToEnterCountForTheAverageButOnlyTheEnteredGainMorale) {
    // 90 on the map and 0 still to come: an average of 45, chance 5, so roll 3 accepts (counting
    // only the entered troop it would be 90, chance 1). Both give themselves up.
    ship(kEnemy, 20, 90);
    waiting(kEnemy, 21, 0);
    {
        ScriptedRandom draws({3});
        answer({TacAnswer::Yes, TacAnswer::Ok});
        EXPECT_EQ(demand(), 1);
    }
    EXPECT_EQ(checkTDexistence(kEnemy, 20), 0);
    EXPECT_EQ(checkTDexistence(kEnemy, 21), 0);
    takeShown();
    // Refused: the entered troops gain 5 (up to 99); the one still to enter keeps its morale.
    setSeaBattle();
    ship(kEnemy, 22, 90);
    ship(kEnemy, 23, 97);
    waiting(kEnemy, 24, 90);
    ScriptedRandom draws({1});
    answer({TacAnswer::Yes, TacAnswer::Ok});
    EXPECT_EQ(demand(), 0);
    EXPECT_EQ(getTDmorale(kEnemy, 22), 95);
    EXPECT_EQ(getTDmorale(kEnemy, 23), 99);
    EXPECT_EQ(getTDmorale(kEnemy, 24), 90);
}

TEST_F(SurrenderTest, NoAnswerToTheQuestionMakesNoDemand) {
    ship(kEnemy, 20, 0);
    ScriptedRandom draws({});
    answer({TacAnswer::No});
    EXPECT_EQ(demand(), 0);
    EXPECT_EQ(checkTDexistence(kEnemy, 20), 1);
    answer({TacAnswer::No});
    EXPECT_EQ(soundOutBattleSurrender(main_, kEnemy), 0);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::Surrender), 0);
}

// The troops that give themselves up: counted as lost, gone, their fleet's admiral a prisoner, and a
// fifth of their c-points to a major power receiving them; none to a minor one.
TEST_F(SurrenderTest, SurrenderedTroopsAreLostAndAMajorReceiverGainsAFifthOfTheirPoints) {
    setCPoints(unit::kShip, 120);
    setCPoints(unit::kBomber, 31);
    for (WORD receiver : {WORD{0}, WORD{5}}) {
        SCOPED_TRACE(receiver);
        setSeaBattle();
        const std::vector<WORD> fleet = fleetInBattle(kEnemy, {unit::kShip, unit::kShip}, 3);
        ASSERT_EQ(fleet.size(), 2u);
        enter(kEnemy, 30, unit::kBomber, 4, 200, 200, 7);
        enter(kEnemy, 31, unit::kDivision, 1, 40, 5, 1);
        setTDtype(kEnemy, 30, kNoSquadronType);
        setTDtype(kEnemy, 31, kNoSquadronType);
        setTDendurance(kEnemy, 31, 0, 700);
        setADstatus(2, 1);
        const DWORD before = getCDcPoint(0);
        std::vector<WORD> losses;
        for (WORD k = 0; k < 11; ++k)
            losses.push_back(getUDlossCount(1, k));
        surrenderBattleTroops(kEnemy, receiver);
        for (WORD t : {fleet[0], fleet[1], WORD{30}, WORD{31}})
            EXPECT_EQ(checkTDexistence(kEnemy, t), 0) << t;
        EXPECT_EQ(getADstatus(2), 4) << "the fleet's admiral is taken";
        EXPECT_EQ(getCDcPoint(0), before + (receiver == 0 ? (120 + 120 + 31) / 5 : 0));
        int added = 0;
        for (WORD k = 0; k < 11; ++k)
            added += getUDlossCount(1, k) - losses[k];
        // Two ships, four aircraft and the division's 700 men.
        EXPECT_EQ(added, 1 + 1 + 4 + 700);
    }
}

// Commanders A and B both present in an accepted demand to country 1 set flag 61; E present with
// ships of kind 128 sets flag 82 with their count in byte 4 of special date 3.
TEST_F(SurrenderTest, TheStorysCommandersPresentMarkAnAcceptedDemand) {
    // Commander 0 bears A's name (country 0), 1 B's and 2 E's (country 1).
    qorv::test::writeBytes(scratch("surrender.adt"),
                           qorv::test::makeCommanderTable({{1, 0, "桐生正臣", 1, {0, 0, 0, 0, 0}, 0},
                                                           {1, 1, "ウィンスレイ", 1, {0, 0, 0, 0, 0}, 0},
                                                           {1, 1, "ﾌﾞﾗﾑﾌｨｰﾙﾄﾞ", 2, {0, 0, 0, 0, 0}, 0}}));
    ASSERT_EQ(qorv::test::loadWith(scratch("surrender.adt"), loadCommanderData), 1);
    resolveEventReferences();
    ASSERT_EQ(getCommanderRef(2), 0);
    ASSERT_EQ(getCommanderRef(3), 1);
    ASSERT_EQ(getCommanderRef(5), 2);
    pgetUDrecord(unit::kNoArmour)[unit_field::kKind] = 0x80;
    struct Case {
        bool a, b, e;
        std::initializer_list<WORD> eShips;
        bool flag61, flag82;
        BYTE count;
    };
    const Case cases[] = {
        {true, true, false, {}, true, false, 0},
        {false, true, false, {}, false, false, 0},
        {true, false, true, {unit::kNoArmour, unit::kShip, unit::kNoArmour}, false, true, 2},
        {false, false, true, {unit::kShip}, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << c.b << c.e);
        resetUDfGlobal(ProgressFlag::BothAdmiralsAtSurrender);
        resetUDfGlobal(ProgressFlag::ShipsTaken);
        GameDate none{};
        setUDspecialDate(3, &none);
        setSeaBattle();
        for (WORD country = 0; country < 2; ++country)
            for (WORD f = 0; f < kNoFleet; ++f)
                if (checkFDexistence(country, f) == 1) setFDnoAdmiral(country, f, 0);
        if (c.a) fleetInBattle(0, {unit::kShip}, 1);
        if (c.b) fleetInBattle(kEnemy, {unit::kShip}, 2);
        if (c.e) fleetInBattle(kEnemy, c.eShips, 3);
        ship(kEnemy, 60, 0);
        answer({TacAnswer::Yes, TacAnswer::Ok});
        ASSERT_EQ(demand(), 1);
        takeShown();
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::BothAdmiralsAtSurrender) != 0, c.flag61);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::ShipsTaken) != 0, c.flag82);
        GameDate date{};
        getUDspecialDate(3, &date);
        EXPECT_EQ(date.minute, c.count);
        if (c.flag82) {
            GameDate today{};
            getUDdate(&today);
            EXPECT_EQ(date.day, today.day);
            EXPECT_EQ(date.month, today.month);
        }
    }
}

// At a base: a demand accepted from its owner hands it to the player, a sounding the player
// confirms at his own base hands it to the country sounded; the aftermath carries it out.
TEST_F(SurrenderTest, ASurrenderAtTheBattlesBaseHandsTheBaseOver) {
    struct Case {
        BYTE owner;
        bool sounding;
        BYTE receiver;
    };
    for (const Case c : {Case{1, false, 0}, Case{0, true, 1}, Case{2, false, 10}, Case{1, true, 10}}) {
        SCOPED_TRACE(::testing::Message() << int(c.owner) << c.sounding);
        resetUDfGlobal(ProgressFlag::Surrender);
        setBattleCaptureReceiver(10);
        baseBattle(1);
        setBDnoCountry(1, c.owner);
        ship(0, 5, 50);
        ship(kEnemy, 20, 0);
        answer({TacAnswer::Yes, TacAnswer::Ok});
        ASSERT_EQ(c.sounding ? soundOutBattleSurrender(main_, kEnemy) : demand(), 1);
        takeShown();
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::Surrender) != 0, c.receiver != 10);
        EXPECT_EQ(checkTDexistence(c.sounding ? 0 : kEnemy, c.sounding ? 5 : 20), 0);
        applyBattleResult(0);
        EXPECT_EQ(getBDnoCountry(1), c.receiver != 10 ? c.receiver : c.owner);
    }
}

// Shift is the developer's key only in developer mode: there a demand always succeeds, elsewhere
// Shift held changes nothing.
TEST_F(SurrenderTest, ShiftOnlyForcesAnAcceptanceInDeveloperMode) {
    platform::setKeyDown(VK_SHIFT, true);
    for (const char* developer : {static_cast<const char*>(nullptr), "1"}) {
        SCOPED_TRACE(developer == nullptr ? "off" : "on");
        qorv::test::EnvGuard mode("QORV_DEVELOPER", developer);
        setSeaBattle();
        ship(kEnemy, 20, 95);
        ScriptedRandom draws({50});
        answer({TacAnswer::Yes, TacAnswer::Ok});
        EXPECT_EQ(demand(), developer == nullptr ? 0 : 1);
        takeShown();
    }
}

TEST_F(SurrenderTest, TheMenuOffersTheCountriesAtWarWithTroopsInTheBattle) {
    EXPECT_TRUE(listSurrenderCountries().empty());
    // No enemy: the popup's item chosen, then the notice.
    answer({TacAnswer::Row0, TacAnswer::Ok});
    EXPECT_EQ(selectSurrenderMenu(main_), 0);
    EXPECT_EQ(takeShown(), std::vector<std::string>{"notice: 敵部隊がいません"});
    answer({TacAnswer::Dismiss});
    EXPECT_EQ(selectSurrenderMenu(main_), -1);
    // Country 1 at war with a troop still to enter; country 2 neutral; country 3 at war but gone.
    waiting(kEnemy, 20, 50);
    ship(2, 20, 50);
    ship(3, 20, 50);
    setCDdiplo(0, 3, kRelationWar);
    killTroopData(3, 20, 0);
    ship(0, 5, 50);
    EXPECT_EQ(listSurrenderCountries(), std::vector<WORD>{kEnemy});
    setCDdiplo(0, 2, kRelationWar);
    EXPECT_EQ(listSurrenderCountries(), (std::vector<WORD>{kEnemy, 2}));
}

} // namespace
