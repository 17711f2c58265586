// The computer player's turn: which steps run for whom, the strike weights, the air orders and the
// sector a ground troop steps to.
#include "tactics/tactical_ai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_lists.h"
#include "shell/random.h"
#include "support/scripted_random.h"
#include "support/tac_ai_fixture.h"
#include "tactics/tactical_ai_memory.h"
#include "tactics/tactical_air_orders.h"
#include "tactics/tactical_ground_orders.h"
#include "tactics/unit_operations.h"

namespace {

using qorv::test::RangeHook;
using qorv::test::ScriptedRandom;
using qorv::test::TacAITest;
namespace unit = qorv::test::combat_unit;

constexpr auto lowest = qorv::test::lowestDraw;
constexpr auto highest = qorv::test::highestDraw;

TEST_F(TacAITest, UnitKindsGiveTheirClasses) {
    struct Case {
        BYTE kind;
        BYTE cls;
    };
    // The ends of each band of kinds, and kinds lying between bands, are checked; 0, 67, 92 and
    // 146 all give class 0.
    const Case cases[] = {{128, 4}, {145, 4}, {130, 6}, {143, 6}, {144, 11}, {34, 11}, {32, 7},
                          {37, 7},  {35, 8},  {38, 8},  {64, 3},  {89, 3},   {65, 1},  {72, 1},
                          {91, 1},  {67, 0},  {0, 0},   {77, 2},  {1, 9},    {146, 0}, {92, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(tacAIClassOfKind(c.kind), c.cls) << int{c.kind};
}

TEST_F(TacAITest, ThePlayersAircraftFollowItsSwitches) {
    struct Case {
        bool strike, scout;
        bool launched;
    };
    // Only scouting would launch the fighter here: no target for strikes, no enemy aircraft.
    const Case cases[] = {
        {false, false, false}, {true, false, false}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases) {
        // The two switches set the two unit flags read below: flag 8 for strikes, flag 15 for
        // scouting.
        SCOPED_TRACE(testing::Message() << c.strike << c.scout);
        carrierWithFighter(0, 1);
        setUDflag8(c.strike ? 1 : 0);
        setUDflag15(c.scout ? 1 : 0);
        RangeHook hook(lowest);
        runTacAI(0);
        // Without targets or enemy aircraft only the scouting switch can launch the fighter, and
        // it goes on patrol.
        EXPECT_EQ(checkTDfTakeoff(0, 2) != 0, c.launched);
        if (c.launched) {
            EXPECT_EQ(getTDfOperation(0, 2), kOpPatrol);
        }
        EXPECT_TRUE(viewTacAIUnits().empty()) << "the list ends with the run";
        // Each case starts from an empty troop table so the last case's launch leaves nothing
        // behind.
        clearTTT();
    }
}

TEST_F(TacAITest, NoAirStepInBadWeather) {
    for (BYTE weather = 0; weather <= 5; ++weather) {
        SCOPED_TRACE(int{weather});
        carrierWithFighter(1, 0);
        setUDweather(weather);
        RangeHook hook(lowest);
        runTacAI(1);
        // Only weather 0 and 1 allow the air step; from 2 up the fighter stays aboard.
        EXPECT_EQ(checkTDfTakeoff(1, 2) != 0, weather <= 1);
        clearTTT();
    }
}

TEST_F(TacAITest, UnitsInPortDuringABaseBattleGetNoOrders) {
    carrierWithFighter(1, 0);
    setTDstayPort(1, 1);
    setTDstayPort(1, 2);
    setUDfGlobal(ProgressFlag::BaseBattle);
    ScriptedRandom draws({});
    // An empty script shows that the run draws nothing at all for units in port during a base
    // battle.
    runTacAI(1);
    EXPECT_TRUE(draws.asked().empty());
    EXPECT_EQ(checkTDfTakeoff(1, 2), 0);
    resetUDfGlobal(ProgressFlag::BaseBattle);
}

TEST_F(TacAITest, StrikeWeightsFavourTheFirstTargets) {
    // Four targets and two buildings: W = 4 * 5 / 2 + 2 = 12.
    const std::array<int, 12> picks = {0, 0, 0, 0, 1, 1, 1, 2, 2, 3, 4, 5};
    // Target i gets n - i places and each building one: places 0-3 pick target 0, 4-6 target 1,
    // 7-8 target 2, 9 target 3, 10 and 11 the two buildings.
    for (int r = 0; r < 12; ++r)
        EXPECT_EQ(pickStrikeEntry(4, r), picks[static_cast<std::size_t>(r)]) << r;
    // With no targets the draw falls straight on the buildings, so draw 1 is entry 1.
    EXPECT_EQ(pickStrikeEntry(0, 1), 1) << "buildings only";
}

TEST_F(TacAITest, ScoutsOfAnotherClassKeepSixAirborne) {
    for (unsigned up : {5u, 6u, 7u}) {
        SCOPED_TRACE(up);
        enter(1, 1, unit::kDeckCarrier, 2, 100, 100, 4);
        std::vector<TacAIUnit> units;
        for (WORD t = 0; t < up; ++t) {
            airborne(1, static_cast<WORD>(10 + t), unit::kCarried, 1, 200, 200, 6);
            // Every airborne troop is listed as a fighter too, so the count given below includes
            // them.
            units.push_back({kTacClassFighter, static_cast<WORD>(10 + t)});
        }
        embark(1, 2, unit::kCarried, 1);
        units.push_back({kTacClassFighter, 2});
        setTacAIUnits(units);
        std::array<BYTE, kTacAIClassCount> counts{};
        counts[kTacClassFighter] = static_cast<BYTE>(units.size());
        RangeHook hook(lowest);
        launchTacScouts(1, counts);
        // The embarked fighter launches only while fewer than six are up: at 5 it goes, at 6 and 7
        // it stays.
        EXPECT_EQ(checkTDfTakeoff(1, 2) != 0, up < 6);
        clearTTT();
    }
}

TEST_F(TacAITest, ScoutingGoesFirstToALightlyKnownSector) {
    viewTacSectorMap()[10] = 2;
    viewTacSectorMap()[20] = 9;
    enter(1, 1, unit::kDeckCarrier, 2, 100, 100, 4);
    embark(1, 2, unit::kCarried, 1);
    const std::array<TacAIUnit, 1> units = {{{kTacClassFighter, 2}}};
    setTacAIUnits(units);
    std::array<BYTE, kTacAIClassCount> counts{};
    counts[kTacClassFighter] = 1;
    RangeHook hook(highest);
    launchTacScouts(1, counts);
    // The high draw fails the one-in-two launch of a non-scout class.
    EXPECT_EQ(checkTDfTakeoff(1, 2), 0);
    setRandomRangeHookForTest(lowest);
    launchTacScouts(1, counts);
    ASSERT_EQ(checkTDfTakeoff(1, 2), 1);
    WORD slot0[2] = {0, 0};
    getTDtarget(1, 2, slot0, 0);
    // Slot 0 of the target points is the scout's destination, and it lies in sector 10, the
    // weight-2 sector, not the weight-9 sector 20.
    EXPECT_EQ(sectorOfTacPoint(slot0), 10);
}

TEST_F(TacAITest, AntiSubmarineAircraftTakeOffOnAllButTheLastDraw) {
    struct Case {
        RandomRangeHook hook;
        bool launched;
    };
    // With one key the draw is 0..1: 1 (= k) keeps the aircraft aboard.
    const Case cases[] = {{lowest, true}, {highest, false}};
    for (const Case& c : cases) {
        enter(1, 1, unit::kDeckCarrier, 2, 100, 100, 4);
        embark(1, 2, unit::kCarried, 1);
        enter(0, 5, unit::kSub, 1, 300, 300, 3);
        const std::array<TacAIUnit, 1> units = {{{kTacClassASW, 2}}};
        setTacAIUnits(units);
        const std::array<WORD, 1> keys = {makeUnitKey(0, 5)};
        RangeHook hook(c.hook);
        launchTacASW(1, keys);
        // The lowest draw launches and the highest keeps the aircraft aboard.
        EXPECT_EQ(checkTDfTakeoff(1, 2) != 0, c.launched);
        if (c.launched) {
            // After a launch the target fields read country 1, troop 6 for the submarine entered
            // as country 0, troop 5.
            EXPECT_EQ(getTDtCountry(1, 2), 1);
            EXPECT_EQ(getTDtTroop(1, 2), 6);
        }
        clearTTT();
    }
}

TEST_F(TacAITest, AStrikeUnitWithoutAFittingWeaponCancelsItsTakeOff) {
    enter(1, 1, unit::kDeckCarrier, 2, 100, 100, 4);
    embark(1, 2, unit::kStrike41, 1);
    enter(0, 5, unit::kShip, 1, 300, 300, 4);
    const std::array<TacAIUnit, 1> units = {{{kTacClassStrike, 2}}};
    setTacAIUnits(units);
    const std::array<TacAITarget, 1> targets = {{{0, 0, 5, 1000}}};
    setTacAITargets(targets);
    // The strike aircraft has no weapon against this ship, so the strike order lifts its take-off
    // flag again.
    EXPECT_EQ(chooseStrikeWeapon(1, 2, 1), 0);
    RangeHook hook(lowest);
    orderTacStrikes(1);
    EXPECT_EQ(checkTDfTakeoff(1, 2), 0);
    // Cancelling clears the take-off flag but leaves the troop able to take off.
    EXPECT_EQ(checkTDtakeoff(1, 2), 1) << "back aboard, free to take off again";
}

TEST_F(TacAITest, AGroundTroopBelowEndurance150StepsAway) {
    struct Case {
        WORD endurance;
        WORD sector;
    };
    // From sector 27 toward the only threat, in sector 29 (heading 2): the window 1-3 shuffled by
    // draws of 1 puts sector 28 first; away (heading 6) the window 5-7 puts sector 26 first.
    const Case cases[] = {{150, 28}, {151, 28}, {149, 26}, {0, 26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endurance);
        clearTacAIMemory();
        viewTacSectorMap()[29] = 50;
        enter(1, 3, unit::kDivision, 1, 224, 224, 0);
        setTDendurance(1, 3, 0, c.endurance);
        ScriptedRandom draws({0, 1, 1, 1});
        // 150 and 151 still move toward the threat; 149 and below step away, so the bound is below
        // 150.
        EXPECT_EQ(chooseGroundSector(1, 3, buildTacThreatOrder()), c.sector);
        // Every scripted draw is used: the choice draws exactly four times.
        EXPECT_EQ(draws.left(), 0u);
        clearTTT();
    }
}

TEST_F(TacAITest, TheWaitModeAssaultsOnlyAfter1130) {
    struct Case {
        BYTE hour, minute;
        RandomRangeHook hook;
        bool assault;
    };
    const Case cases[] = {{11, 29, lowest, false},
                          {9, 0, lowest, false},
                          {11, 30, highest, false},
                          {11, 30, lowest, true},
                          {15, 0, lowest, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.hour} << ":" << int{c.minute});
        setUDselBase(1);
        // Base 0 belongs to country 0, so country 1 is the attacker waiting to assault.
        setBDnoCountry(0, 0);
        setUDfGlobal(ProgressFlag::AssaultWait);
        resetUDfGlobal(ProgressFlag::Assault);
        GameDate now{};
        getUDdate(&now);
        now.hour = c.hour;
        now.minute = c.minute;
        setUDdate(&now);
        RangeHook hook(c.hook);
        orderTacGroundAttack(1);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::Assault) != 0, c.assault);
        // An assault sets its own flag and clears the waiting flag; before 11:30, or under the
        // highest draw, both stay as they were.
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::AssaultWait) == 0, c.assault);
    }
    // The flags are cleared so later tests start without a waiting or running assault.
    resetUDfGlobal(ProgressFlag::AssaultWait);
    resetUDfGlobal(ProgressFlag::Assault);
}

TEST_F(TacAITest, AFleetWeakerThanEveryThreatRetreatsAndAtSeaTurnsAway) {
    struct Case {
        BYTE weight;
        bool atBase;
        BYTE heading;
        WORD sector;
    };
    // Two ships of endurance 1000 weigh 200. From sector 27 the threat in sector 29 lies at
    // heading 2; the window of three places is shuffled by draws of 1, so that its middle place
    // comes first. Retreating at sea turns to heading 6; at a base the retreat keeps heading 2.
    const Case cases[] = {{150, false, 2, 28},
                          {200, false, 2, 28},
                          {201, false, 6, 26},
                          {255, false, 6, 26},
                          {201, true, 6, 28}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.weight} << (c.atBase ? " at a base" : " at sea"));
        setUDselBase(c.atBase ? 1 : 0);
        clearTacAIMemory();
        viewTacSectorMap()[29] = c.weight;
        WORD fleet = 0;
        const WORD corps = fleetInBattle(&fleet);
        // The fleet's strength of 200 is what each sector weight is measured against.
        EXPECT_EQ(sumCorpsStrength(1, fleet, 1), 200);
        setCpDfDirection(1, corps, c.heading);
        ScriptedRandom draws({0, 1, 1, 1});
        // A weight equal to the strength still advances; only 201 and up make the fleet retreat.
        EXPECT_EQ(chooseFleetSector(1, corps, 1, buildTacThreatOrder()), c.sector);
        EXPECT_EQ(draws.left(), 0u);
        clearTTT();
    }
}

TEST_F(TacAITest, AFleetWithAGoalKeepsItUnlessTheDrawIsZero) {
    WORD fleet = 0;
    const WORD corps = fleetInBattle(&fleet);
    ASSERT_EQ(setTTTcorps(1, corps), 1);
    viewTacSectorMap()[27] = 10;
    // A target packs x in the low 16 bits and y in the high 16.
    const DWORD goal = 300u | (300u << 16);
    setCpDtarget(1, corps, 0, &goal);
    {
        ScriptedRandom draws({7});
        orderTacFleetMoves(1);
        // One draw is taken, and 7 is not the 0 that would choose a new goal, so the goal stays.
        EXPECT_EQ(draws.asked().size(), 1u);
    }
    DWORD now = 0;
    getCpDtarget(1, corps, 0, &now);
    EXPECT_EQ(now, goal);
    // An empty slot asks for no draw of 0 first: the goal is chosen at once, but not in a storm.
    const DWORD none = 0xF0C0u | (0xF0C0u << 16);
    setCpDtarget(1, corps, 0, &none);
    setUDweather(5);
    {
        ScriptedRandom draws({});
        orderTacFleetMoves(1);
        EXPECT_TRUE(draws.asked().empty());
    }
    getCpDtarget(1, corps, 0, &now);
    EXPECT_EQ(now, none);
    setUDweather(0);
    {
        RangeHook hook(lowest);
        orderTacFleetMoves(1);
    }
    getCpDtarget(1, corps, 0, &now);
    // With calm weather a goal is chosen for the empty slot.
    EXPECT_NE(now, none);
}

// At its own (or an ally's) base the computer's ground troops hold the headquarters while the
// player lands at least as many divisions as it has and no enemy ship is present; otherwise, and at
// a base it attacks, they take the attack orders.
TEST_F(TacAITest, GroundTroopsHoldTheirOwnBaseUnlessTheyOutnumberThePlayer) {
    struct Case {
        const char* what;
        WORD owner;
        int playerDivisions;
        bool enemyShip;
        bool defend;
    };
    const Case cases[] = {
        {"outnumbering the player", 1, 0, false, false}, {"as many as the player", 1, 1, false, true},
        {"fewer than the player", 1, 2, false, true},    {"an enemy ship present", 1, 1, true, false},
        {"the player's base", 0, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setUDselBase(1);
        setBDnoCountry(0, c.owner);
        enter(1, 3, unit::kDivision, 1, 300, 60, 0);
        const WORD elsewhere[2] = {200, 40};
        // A target set beforehand shows whether the attack path kept it (200, 40) or the troop was
        // sent to defend (84, 84).
        setTDtarget(1, 3, elsewhere, 0);
        for (int d = 0; d < c.playerDivisions; ++d)
            enter(0, static_cast<WORD>(10 + d), unit::kDivision, 1, 400, 60, 0);
        if (c.enemyShip) enter(0, 20, unit::kShip, 1, 300, 300, 4);
        {
            // The high draws keep an attacking troop's present target.
            RangeHook hook(highest);
            runTacAI(1);
        }
        WORD slot0[2] = {0, 0};
        getTDtarget(1, 3, slot0, 0);
        const std::vector<WORD> expected = c.defend ? std::vector<WORD>{84, 84} : std::vector<WORD>{200, 40};
        EXPECT_EQ((std::vector<WORD>{slot0[0], slot0[1]}), expected);
        clearTTT();
    }
    // The base goes back to country 0 for the tests that follow.
    setBDnoCountry(0, 0);
}

// The threat order is a selection sort that swaps each heaviest sector forward; ties keep the
// places those swaps give them, not a stable order. Sector maps with few, many and no weights,
// and heavy ties, against the plain sort.
TEST_F(TacAITest, TheThreatOrderIsTheSelectionSortsOrderWhateverTheWeights) {
    struct Weights {
        const char* name;
        std::function<BYTE(std::size_t sector, unsigned draw)> weight;
    };
    const Weights cases[] = {
        {"all zero", [](std::size_t, unsigned) { return BYTE{0}; }},
        {"all alike and not zero", [](std::size_t, unsigned) { return BYTE{7}; }},
        {"a few weighted sectors",
         [](std::size_t s, unsigned d) { return BYTE(s % 13 == 5 ? d % 4 + 1 : 0); }},
        {"two weights", [](std::size_t, unsigned d) { return BYTE(d % 2 == 0 ? 3 : 9); }},
        {"every sector weighted", [](std::size_t, unsigned d) { return BYTE(d % 200 + 1); }},
        {"the lightest weight not zero",
         [](std::size_t s, unsigned d) { return BYTE(s < 60 ? 4 : d % 5 + 4); }},
    };
    // A fixed seed keeps the weights, and so the ties, the same on every run.
    std::mt19937 rng(55);
    for (const Weights& c : cases) {
        SCOPED_TRACE(c.name);
        auto map = viewTacSectorMap();
        for (std::size_t s = 0; s < map.size(); ++s)
            map[s] = c.weight(s, static_cast<unsigned>(rng()));
        TacThreatOrder expected{};
        for (std::size_t s = 0; s < expected.size(); ++s)
            expected[s] = static_cast<BYTE>(s);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            std::size_t best = i;
            for (std::size_t j = i + 1; j < expected.size(); ++j)
                if (map[expected[j]] > map[expected[best]]) best = j;
            std::swap(expected[i], expected[best]);
        }
        EXPECT_EQ(buildTacThreatOrder(), expected);
    }
    // The map is zeroed so later tests do not see these weights.
    std::fill(viewTacSectorMap().begin(), viewTacSectorMap().end(), BYTE{0});
}

} // namespace
