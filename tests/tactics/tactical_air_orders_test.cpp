// The computer's air orders one step at a time: the special bomber's building, the escort choice,
// the patrols over their own deck, the idle aircraft and the muster at the map centre.
#include "tactics/tactical_air_orders.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "data/base_table.h"
#include "data/game_state.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_movement.h"
#include "data/troop_status.h"
#include "support/data_fixture.h"
#include "support/scripted_random.h"
#include "support/tac_ai_fixture.h"
#include "support/troop_fixture.h"
#include "tactics/tactical_ai.h"
#include "tactics/tactical_ai_memory.h"
#include "tactics/unit_operations.h"

namespace {

using qorv::test::ScriptedRandom;
using qorv::test::SpecialBomberName;
using qorv::test::TacAITest;
namespace unit = qorv::test::combat_unit;

constexpr WORD kNone = 0xF0C0;

std::vector<WORD> slotOf(WORD country, WORD troop, WORD slot) {
    WORD p[2] = {0, 0};
    getTDtarget(country, troop, p, slot);
    return {p[0], p[1]};
}

// A building as attack target is country code 11, which the troop records accept only up to the
// scenario's country count + 1: the game's scenarios have ten countries, the tiny one four. The
// building strikes run under a ten-country record.
class TenCountries {
  public:
    TenCountries() { qorv::test::installTroopScenario(10); }
    ~TenCountries() { qorv::test::installTroopScenario(4); }
    TenCountries(const TenCountries&) = delete;
    TenCountries& operator=(const TenCountries&) = delete;
};

class TacAirOrdersTest : public TacAITest {
  protected:
    // A troop of the country's that has not entered the battle yet, in the troop table.
    static void notEntered(WORD country, WORD troop, WORD type) {
        makeTroop(country, troop, type);
        ASSERT_EQ(setTTTtroop(country, troop), 1);
        bsetTDstatus2(country, troop, 0x0A);
    }
    // The battle at base 0 (the player's: headquarters, airfield, port, factory and radar at cells
    // (10, 10) to (50, 18)), with building 4's kind changed to the given one.
    void baseBattleWithBuilding4Of(BuildingKind kind) {
        auto bases = qorv::test::kTinyBases;
        bases[0].buildings[4].kind = kind;
        qorv::test::writeBytes(scratch("kinds.bdt"), qorv::test::makeBaseTable(bases));
        ASSERT_EQ(qorv::test::loadWith(scratch("kinds.bdt"), loadBaseData), 1);
        setUDselBase(1);
    }
};

// In special strike mode (flag 238 set, 260 clear) only capitals and factories are listed (not
// the special works), and the special bomber takes one of them whatever the weighted draw picked;
// other strikers and the bomber outside the mode keep the pick. Base 0's only such building is
// building 3, a factory.
TEST_F(TacAirOrdersTest, InSpecialStrikeModeTheSpecialBomberTakesAListedBuilding) {
    struct Case {
        bool flag238, flag260;
        WORD type;
        std::vector<int> draws; // the weighted pick first
        std::pair<int, int> pickRange;
        BYTE targetCountry;
        WORD targetTroop;
    };
    // One ship (country 0's troop 5) and one listed building: W = 2; five buildings: W = 6.
    const Case cases[] = {
        {true, false, unit::kHeavyBomber, {0, 0, 0, 3, 0, 0}, {0, 1}, 11, 4},
        {true, false, unit::kTorpedoPlane, {0, 0, 3, 0, 0}, {0, 1}, 1, 6},
        {false, false, unit::kHeavyBomber, {0, 0, 3, 0, 0}, {0, 5}, 1, 6},
        {true, true, unit::kHeavyBomber, {0, 0, 3, 0, 0}, {0, 5}, 1, 6},
    };
    SpecialBomberName bomber;
    TenCountries countries;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flag238 << c.flag260 << " type " << c.type);
        baseBattle(0);
        c.flag238 ? setUDfGlobal(ProgressFlag::RaidBombersBased)
                  : resetUDfGlobal(ProgressFlag::RaidBombersBased);
        c.flag260 ? setUDfGlobal(ProgressFlag::CapitalTargeted)
                  : resetUDfGlobal(ProgressFlag::CapitalTargeted);
        enter(0, 5, unit::kShip, 1, 300, 300, 4);
        notEntered(1, 20, c.type);
        const std::array<TacAIUnit, 1> units = {{{kTacClassStrike, 20}}};
        setTacAIUnits(units);
        const std::array<TacAITarget, 1> targets = {{{0, 0, 5, 1000}}};
        setTacAITargets(targets);
        {
            ScriptedRandom draws({});
            for (int d : c.draws)
                draws.add({d});
            orderTacStrikes(1);
            EXPECT_EQ(draws.left(), 0u);
            ASSERT_FALSE(draws.asked().empty());
            EXPECT_EQ(draws.asked().front(), c.pickRange);
        }
        EXPECT_EQ(checkTDenter(1, 20), 1);
        EXPECT_EQ(getTDtCountry(1, 20), c.targetCountry);
        EXPECT_EQ(getTDtTroop(1, 20), c.targetTroop);
        EXPECT_TRUE(newOrder(1, 20));
        EXPECT_EQ(getTDkGunHead(1, 20, 0), 2) << "the bomb (or torpedo) of slot 2 is loaded";
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::CapitalTargeted) != 0, c.flag260)
            << "no capital building to end the mode";
        clearTTT();
    }
    resetUDfGlobal(ProgressFlag::RaidBombersBased);
}

// Listing a capital building ends the mode for later runs; the run that lists it stays in the mode.
TEST_F(TacAirOrdersTest, AKind6BuildingEndsSpecialStrikeModeAfterItsRun) {
    SpecialBomberName bomber;
    TenCountries countries;
    baseBattleWithBuilding4Of(BuildingKind::Capital);
    setUDfGlobal(ProgressFlag::RaidBombersBased);
    resetUDfGlobal(ProgressFlag::CapitalTargeted);
    const std::array<TacAITarget, 1> targets = {{{0, 0, 5, 1000}}};
    setTacAITargets(targets);
    enter(0, 5, unit::kShip, 1, 300, 300, 4);
    for (WORD t : {20, 21})
        notEntered(1, t, unit::kHeavyBomber);
    const std::array<TacAIUnit, 2> units = {{{kTacClassStrike, 20}, {kTacClassStrike, 21}}};
    setTacAIUnits(units);
    {
        // Buildings 3 and 4 listed (W = 1 + 2); each bomber takes listed building 1 (building 4).
        ScriptedRandom draws({0, 1, 0, 3, 0, 0, 0, 1, 0, 3, 0, 0});
        orderTacStrikes(1);
        EXPECT_EQ(draws.left(), 0u);
        EXPECT_EQ(draws.asked()[0], std::make_pair(0, 2));
        EXPECT_EQ(draws.asked()[6], std::make_pair(0, 2)) << "the second bomber still in the mode";
    }
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::CapitalTargeted), 1);
    for (WORD t : {20, 21}) {
        EXPECT_EQ(getTDtCountry(1, t), 11);
        EXPECT_EQ(getTDtTroop(1, t), 5);
    }
    // The next run lists all five buildings and keeps the weighted pick.
    notEntered(1, 22, unit::kHeavyBomber);
    const std::array<TacAIUnit, 1> later = {{{kTacClassStrike, 22}}};
    setTacAIUnits(later);
    {
        ScriptedRandom draws({0, 0, 3, 0, 0});
        orderTacStrikes(1);
        EXPECT_EQ(draws.left(), 0u);
        EXPECT_EQ(draws.asked()[0], std::make_pair(0, 5));
    }
    EXPECT_EQ(getTDtCountry(1, 22), 1);
    EXPECT_EQ(getTDtTroop(1, 22), 6);
    resetUDfGlobal(ProgressFlag::RaidBombersBased);
    resetUDfGlobal(ProgressFlag::CapitalTargeted);
}

// The escort is the class-3 unit nearest to the escorted one, measured from each candidate (its
// carrier's place while aboard, a base building's centre for one at the base) to the escorted
// unit's place, within 80 map units; on equal distances the later candidate.
TEST_F(TacAirOrdersTest, TheEscortIsTheNearestFighterWithin80) {
    struct Case {
        const char* what;
        int escortedX;             // 0: aboard its carrier at (100, 100); else in the air at (x, 100)
        std::vector<int> fighters; // each one's carrier at (x, 100); -1: at the base's airfield
        int chosen;                // index into fighters, -1 for none
    };
    // Base 0's airfield (building 1) stands at cell (20, 12): its centre is (164, 100).
    const Case cases[] = {
        {"exactly 80", 0, {180}, 0},
        {"81 is too far", 0, {181}, -1},
        {"the nearer, first", 0, {130, 150}, 0},
        {"the nearer, second", 0, {150, 130}, 1},
        {"equal: the later", 0, {140, 60}, 1},
        {"the same deck", 0, {100, 150}, 0},
        {"at the base", 0, {170, -1}, 1},
        {"from the escorted unit's place in the air", 300, {100, 240}, 1},
        {"in the air, none near", 300, {100, 150}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setUDselBase(1);
        enter(1, 1, unit::kDeckCarrier, 2, 100, 100, 4);
        if (c.escortedX == 0)
            embark(1, 20, unit::kHeavyBomber, 1);
        else
            airborne(1, 20, unit::kHeavyBomber, 1, static_cast<WORD>(c.escortedX), 100, 6);
        std::vector<TacAIUnit> units = {{kTacClassStrike, 20}};
        for (std::size_t i = 0; i < c.fighters.size(); ++i) {
            const auto fighter = static_cast<WORD>(10 + i);
            const auto deck = static_cast<WORD>(2 + i);
            if (c.fighters[i] < 0) {
                embark(1, fighter, unit::kCarried, 0);
                setTDtype(1, fighter, 4);
                setTDnoCorps(1, fighter, 0);
                setTDnoCarrier(1, fighter, 0x8000 | 2);
            } else if (c.fighters[i] == 100) {
                embark(1, fighter, unit::kCarried, 1);
            } else {
                enter(1, deck, unit::kDeckCarrier, 2, static_cast<WORD>(c.fighters[i]), 100, 4);
                embark(1, fighter, unit::kCarried, deck);
            }
            units.push_back({kTacClassFighter, fighter});
        }
        setTacAIUnits(units);
        ScriptedRandom draws({});
        assignTacEscort(1, 20);
        for (std::size_t i = 0; i < c.fighters.size(); ++i) {
            const auto fighter = static_cast<WORD>(10 + i);
            const bool chosen = static_cast<int>(i) == c.chosen;
            SCOPED_TRACE(i);
            EXPECT_EQ(checkTDfTakeoff(1, fighter) != 0, chosen);
            if (!chosen) continue;
            EXPECT_EQ(getTDfOperation(1, fighter), kOpEscort);
            EXPECT_EQ(getTDmCountry(1, fighter), 2);
            EXPECT_EQ(getTDmTroop(1, fighter), 21);
            EXPECT_TRUE(newOrder(1, fighter));
        }
        clearTTT();
    }
}

// One draw below 20 of 100 a fighter that may take off: it guards its own deck, a carrier troop or
// a building of the base.
TEST_F(TacAirOrdersTest, PatrolsGuardTheirOwnDeck) {
    setUDselBase(1);
    enter(1, 1, unit::kDeckCarrier, 2, 100, 100, 4);
    embark(1, 10, unit::kCarried, 1);
    embark(1, 11, unit::kCarried, 0);
    setTDtype(1, 11, 4);
    setTDnoCorps(1, 11, 0);
    setTDnoCarrier(1, 11, 0x8000 | 2);
    embark(1, 12, unit::kCarried, 1);
    embark(1, 13, unit::kCarried, 1);
    setTDfTakeoff(1, 13);
    embark(1, 14, unit::kCarried, 1);
    const std::array<TacAIUnit, 5> units = {{{kTacClassFighter, 10},
                                             {kTacClassFighter, 11},
                                             {kTacClassFighter, 12},
                                             {kTacClassFighter, 13},
                                             {kTacClassStrike, 14}}};
    setTacAIUnits(units);
    ScriptedRandom draws({19, 0, 20});
    launchTacPatrols(1);
    EXPECT_EQ(draws.left(), 0u);
    EXPECT_EQ(draws.asked().size(), 3u) << "no draw for one already taking off, none for a striker";
    struct Expect {
        WORD troop;
        bool up;
        BYTE mCountry;
        WORD mTroop;
    };
    const Expect expected[] = {{10, true, 2, 2}, {11, true, 11, 2}, {12, false, 0, 0}, {14, false, 0, 0}};
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.troop);
        EXPECT_EQ(checkTDfTakeoff(1, e.troop) != 0, e.up);
        if (!e.up) continue;
        EXPECT_EQ(getTDfOperation(1, e.troop), kOpEscort);
        EXPECT_EQ(getTDmCountry(1, e.troop), e.mCountry);
        EXPECT_EQ(getTDmTroop(1, e.troop), e.mTroop);
    }
}

// An aircraft in the air with code 0 gets code 1; with code 1 and nothing to go to (no point in slot
// 0, no attack or move target on the map) a point in a random sector.
TEST_F(TacAirOrdersTest, IdleAircraftGetAPatrolPointOnlyWithNothingToDo) {
    enum class Target { None, EnemyOnMap, EnemyAboard };
    struct Case {
        const char* what;
        BYTE cls;
        bool aboard;
        BYTE code;
        bool slot0;
        Target attack, move;
        BYTE codeAfter;
        bool sent;
    };
    const Case cases[] = {
        {"code 0 in the air", kTacClassScout, false, 0, false, Target::None, Target::None, 1, true},
        {"code 1, nothing to do", kTacClassFighter, false, 1, false, Target::None, Target::None, 1, true},
        {"a point to go to", kTacClassFighter, false, 1, true, Target::None, Target::None, 1, false},
        {"an attack target", kTacClassASW, false, 1, false, Target::EnemyOnMap, Target::None, 1, false},
        {"a move target", kTacClassStrike, false, 1, false, Target::None, Target::EnemyOnMap, 1, false},
        {"a target aboard", kTacClassASW, false, 1, false, Target::EnemyAboard, Target::None, 1, true},
        {"aboard", kTacClassScout, true, 0, false, Target::None, Target::None, 0, false},
        {"a ship's class", 4, false, 0, false, Target::None, Target::None, 0, false},
        {"on patrol", kTacClassFighter, false, kOpPatrol, false, Target::None, Target::None, kOpPatrol,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enter(1, 1, unit::kDeckCarrier, 2, 100, 100, 4);
        enter(0, 5, unit::kShip, 1, 300, 300, 4);
        enter(0, 6, unit::kDeckCarrier, 2, 400, 400, 4);
        embark(0, 7, unit::kCarried, 6);
        if (c.aboard)
            embark(1, 10, unit::kCarried, 1);
        else
            airborne(1, 10, unit::kCarried, 1, 200, 200, 6);
        setTDfOperation(1, 10, c.code);
        clrTDtarget(1, 10);
        if (c.slot0) {
            const WORD p[2] = {300, 300};
            setTDtarget(1, 10, p, 0);
        }
        // Stored + 1: the ship (troop 5) or the aircraft aboard the enemy carrier (troop 7).
        const auto troopOf = [](Target t) { return t == Target::EnemyOnMap ? WORD{6} : WORD{8}; };
        if (c.attack != Target::None) {
            setTDtCountry(1, 10, 1);
            setTDtTroop(1, 10, troopOf(c.attack));
        }
        if (c.move != Target::None) {
            setTDmCountry(1, 10, 1);
            setTDmTroop(1, 10, troopOf(c.move));
        }
        const std::array<TacAIUnit, 1> units = {{{c.cls, 10}}};
        setTacAIUnits(units);
        const std::vector<WORD> before = slotOf(1, 10, 0);
        {
            ScriptedRandom draws({});
            if (c.sent) draws.add({10, 5, 6});
            orderIdleAirPatrols(1);
            EXPECT_EQ(draws.left(), 0u);
        }
        EXPECT_EQ(getTDfOperation(1, 10), c.codeAfter) << "stored as it stands, not refined";
        if (c.sent) {
            // Sector 10 is column 2, row 1.
            EXPECT_EQ(slotOf(1, 10, 0), (std::vector<WORD>{133, 70}));
            EXPECT_TRUE(newOrder(1, 10));
        } else {
            EXPECT_EQ(slotOf(1, 10, 0), before);
        }
        clearTTT();
    }
}

// With no enemy in sight the strikers not yet in the battle enter it and fly to the map centre
// (sectors 27 and 28) on automatic bombing; the computer's load a weapon for submarines.
TEST_F(TacAirOrdersTest, StrikersMusterAtTheMapCentre) {
    for (const WORD country : {0, 1}) {
        SCOPED_TRACE(country);
        enter(country, 1, unit::kDeckCarrier, 2, 100, 100, 4);
        notEntered(country, 20, unit::kTorpedoPlane);
        airborne(country, 21, unit::kTorpedoPlane, 1, 200, 200, 6);
        setTDfOperation(country, 21, kOpPatrol);
        notEntered(country, 22, unit::kTorpedoPlane);
        const std::array<TacAIUnit, 3> units = {
            {{kTacClassStrike, 20}, {kTacClassStrike, 21}, {kTacClassScout, 22}}};
        setTacAIUnits(units);
        {
            // Each slot: the sector (27 + draw), then the point in it.
            ScriptedRandom draws({0, 1, 2, 1, 3, 4, 0, 5, 6});
            if (country != 0) draws.add({0});
            musterTacStrikers(country);
            EXPECT_EQ(draws.left(), 0u);
        }
        EXPECT_EQ(checkTDenter(country, 20), 1);
        EXPECT_EQ(getTDfOperation(country, 20), kOpAutoBombing);
        EXPECT_EQ(slotOf(country, 20, 0), (std::vector<WORD>{193, 194}));
        EXPECT_EQ(slotOf(country, 20, 1), (std::vector<WORD>{259, 196}));
        EXPECT_EQ(slotOf(country, 20, 2), (std::vector<WORD>{197, 198}));
        EXPECT_EQ(slotOf(country, 20, 3), (std::vector<WORD>{kNone, kNone}));
        EXPECT_TRUE(newOrder(country, 20));
        EXPECT_EQ(getTDkGunHead(country, 20, 0), country != 0 ? 2 : 0) << "the torpedo of slot 2";
        EXPECT_EQ(getTDfOperation(country, 21), kOpPatrol) << "already in the battle";
        EXPECT_EQ(checkTDnonEnter(country, 22), 1) << "not a striker";
        clearTTT();
    }
}

} // namespace
