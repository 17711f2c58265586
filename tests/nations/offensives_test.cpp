// The computer countries' offensives and their daily care of units in port, on the naval bases of
// the campaign fixture with the random draws scripted: which fleets sail where, which divisions go
// aboard, the ranking of the border, the port service by thinking bits, the scouts and the
// divisions whose overrun failed.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "nations/offensives.h"
#include "strategy/unit_moves.h"
#include "support/campaign_fixture.h"
#include "support/data_fixture.h"
#include "support/scripted_random.h"

namespace {

namespace unit = qorv::test::campaign_unit;
using qorv::test::ScriptedRandom;

constexpr WORD kJapan = 0;
constexpr WORD kUs = 1;
constexpr WORD kBritain = 2;
constexpr WORD kGermany = 3;

constexpr DWORD pt(WORD x, WORD y) {
    return x | static_cast<DWORD>(y) << 16;
}

// Ports 0 to 5 of the naval bases joined both ways: 1-3, 3-2, 2-4, 1-5, 5-4, 2-0 (base 5 has no
// port). Base 3's sea slots are 0 -> 1 and 1 -> 2.
class OffensivesTest : public qorv::test::TinyCampaignTest {
  protected:
    void SetUp() override {
        TinyCampaignTest::SetUp();
        loadNavalBases();
        const WORD lanes[][2] = {{1, 3}, {3, 2}, {2, 4}, {1, 5}, {5, 4}, {2, 0}};
        std::array<WORD, 6> used{};
        for (const auto& lane : lanes) {
            setLane(lane[0], used[lane[0]]++, lane[1]);
            setLane(lane[1], used[lane[1]]++, lane[0]);
        }
        setCDdiplo(kUs, kJapan, kRelationWar);
    }
    void TearDown() override {
        EXPECT_TRUE(qorv::test::reportedErrors().empty());
        TinyCampaignTest::TearDown();
    }

    static WORD ships(WORD country, WORD kind) {
        if (country == kGermany || country == kUs)
            return kind == 6 ? unit::kUsTransport : unit::kUsBattleship;
        return kind == 6 ? unit::kTransport : unit::kBattleship;
    }
    // A squadron of the kind with n ships (outside fleets when fleet is kNoFleet), in port at the
    // base or at sea (base kMaxBases).
    static WORD squadron(WORD country, WORD kind, int n, WORD fleet, WORD base) {
        const WORD corps = newCorpsData(country, fleet == kNoFleet ? kCorpsOutsideFleet : fleet);
        setCpDkind(country, corps, kind);
        for (int i = 0; i < n; ++i) {
            const WORD t = newTroopData(country, corps, ships(country, kind));
            setTDtype(country, t, i == 0 ? kFlagshipType : kMemberType);
            if (i == 0) setCpDnoFlagship(country, corps, t);
        }
        place(country, corps, 0, base);
        return corps;
    }
    static void place(WORD country, WORD unit, int isFleet, WORD base) {
        const DWORD p = base < kMaxBases ? pt(base, 0) : pt(300, 120);
        if (isFleet == 1) {
            setFDposition(country, unit, &p);
            if (base < kMaxBases) bsetFDstatus(country, unit, kFleetInPort);
        } else {
            setCpDposition(country, unit, &p);
            if (base < kMaxBases) bsetCpDstatus(country, unit, kCorpsInPort);
        }
    }
    // A fleet in port (or at sea) with a combat squadron and/or a transport squadron of one ship.
    static WORD fleet(WORD country, WORD base, bool combat, bool transport) {
        const WORD f = newFleetData(country);
        place(country, f, 1, base);
        if (combat) squadron(country, 2, 1, f, base);
        if (transport) squadron(country, 6, 1, f, base);
        return f;
    }
    static DWORD slotOf(WORD country, WORD unit, int isFleet, WORD slot) {
        DWORD v = 0;
        if (isFleet == 1)
            getFDstrTarget(country, unit, slot, &v);
        else
            getCpDstrTarget(country, unit, slot, &v);
        return v;
    }
    static WORD finalOf(WORD country, WORD f) { return static_cast<WORD>(slotOf(country, f, 1, 2) >> 16); }
    static DWORD legOf(WORD country, WORD unit, int isFleet) { return slotOf(country, unit, isFleet, 0); }
    static std::vector<WORD> stationed(WORD country, WORD base, int n, WORD type) {
        std::vector<WORD> out;
        for (int i = 0; i < n; ++i) {
            const WORD t = newTroopData(country, base, type);
            setTDtype(country, t, kAtBaseType);
            setTDendurance(country, t, 0, 500);
            out.push_back(t);
        }
        return out;
    }
    static void plan(WORD country, BYTE kind, BYTE base) {
        const BYTE entries[6] = {kind, base, 0, 0, 0, 0};
        setCDplan(country, entries, 0);
    }
    static void addDock(WORD base) {
        setBDstatus(base, static_cast<BYTE>(getBDstatus(base) | kBaseStatusDock));
    }
    // The country holds bases 1, 2, 3 and 5 from home base 1; Japan 0; base 4 is nobody's.
    static void holdTheEast(WORD country) {
        for (WORD b : {1, 2, 3, 5})
            setBDnoCountry(b, static_cast<BYTE>(country));
        setCDnoBase(country, 1);
        setCDdiplo(country, kJapan, kRelationWar);
    }
};

TEST_F(OffensivesTest, TaskForcesSailHalfToThePlanAndHalfToTheBorderButCountry3AllToThePlan) {
    // The border of the country (node graph from home base 1) is base 1 itself, next to Japan's 0.
    // Three task forces lie at base 3: plan target 0 is reached by 3-2-0, the border by 3-1. The
    // shuffle's draws of 0 put them in the order 2, 0, 1.
    const struct {
        WORD country;
        bool planTarget;
        std::array<WORD, 3> finals;
    } kCases[] = {
        {kUs, true, {0, 1, 0}},
        {kGermany, true, {0, 0, 0}},
        {kUs, false, {1, 1, 1}},
        {kGermany, false, {1, 1, 1}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << "country " << c.country << (c.planTarget ? " with" : " without") << " plan");
        clearForces();
        holdTheEast(c.country);
        // Base 5 has no port standing: no plan target.
        plan(c.country, 1, c.planTarget ? 0 : 5);
        std::array<WORD, 3> forces{};
        for (WORD& f : forces)
            f = fleet(c.country, 3, true, true);
        ScriptedRandom draws{1, 1, 1, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(launchCompOffensive(c.country), 1);
        EXPECT_EQ(draws.left(), 0u);
        for (std::size_t i = 0; i < forces.size(); ++i) {
            EXPECT_EQ(finalOf(c.country, forces[i]), c.finals[i]) << "fleet " << i;
            const WORD next = c.finals[i] == 0 ? 2 : 1;
            EXPECT_EQ(legOf(c.country, forces[i], 1), pt(0xF0BE, next)) << "fleet " << i;
        }
    }
}

TEST_F(OffensivesTest, OnlyTaskForcesInPortAndNotBusySail) {
    holdTheEast(kUs);
    plan(kUs, 1, 0);
    const WORD combatOnly = fleet(kUs, 3, true, false);
    const WORD transportOnly = fleet(kUs, 3, false, true);
    const WORD busy = fleet(kUs, 3, true, true);
    bsetFDstatus(kUs, busy, kFleetUnderRepair);
    const WORD atSea = fleet(kUs, kMaxBases, true, true);
    const WORD ready = fleet(kUs, 3, true, true);
    const std::array<WORD, 4> idle = {combatOnly, transportOnly, busy, atSea};
    std::array<DWORD, 4> before{};
    for (std::size_t i = 0; i < idle.size(); ++i)
        before[i] = slotOf(kUs, idle[i], 1, 2);
    // One embark draw for each transport squadron in port, then the one plan target.
    ScriptedRandom draws{1, 1, 1, 0};
    launchCompOffensive(kUs);
    EXPECT_EQ(draws.left(), 0u);
    EXPECT_EQ(finalOf(kUs, ready), 0);
    for (std::size_t i = 0; i < idle.size(); ++i)
        EXPECT_EQ(slotOf(kUs, idle[i], 1, 2), before[i]) << "fleet " << i;
}

TEST_F(OffensivesTest, TransportsTakeDivisionsAboardWhileMoreThanTwoStay) {
    const struct {
        int divisions;
        int ships;
        int drawn;
        bool firstLoaded;
        std::vector<int> takenBy; // ship index taking division 0, 1, ...
    } kCases[] = {
        {2, 3, 3, false, {}},  {3, 3, 3, false, {0}}, {5, 3, 3, false, {0, 1, 2}},
        {5, 3, 1, false, {0}}, {5, 3, 2, true, {1}},  {4, 1, 1, false, {0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << c.divisions << " divisions, " << c.ships << " ships, " << c.drawn << " drawn");
        clearForces();
        const WORD f = newFleetData(kUs);
        place(kUs, f, 1, 3);
        const WORD transports = squadron(kUs, 6, c.ships, f, 3);
        const std::vector<WORD> hulls = listTroopsOf(kUs, transports, 0);
        if (c.firstLoaded) loadTDonCarrier(kUs, stationed(kUs, 3, 1, unit::kUsInfantry)[0], hulls[0]);
        const std::vector<WORD> divisions = stationed(kUs, 3, c.divisions, unit::kUsInfantry);
        ScriptedRandom draws{c.drawn};
        launchCompOffensive(kUs);
        EXPECT_EQ(draws.left(), 0u);
        ASSERT_EQ(draws.asked().front(), (std::pair<int, int>{1, c.ships}));
        for (std::size_t d = 0; d < divisions.size(); ++d) {
            if (d < c.takenBy.size()) {
                EXPECT_EQ(getTDnoCarrier(kUs, divisions[d]),
                          hulls[static_cast<std::size_t>(c.takenBy[d])] + 1)
                    << "division " << d;
            } else {
                EXPECT_EQ(getTDtype(kUs, divisions[d]), kAtBaseType) << "division " << d;
            }
        }
    }
}

// Home base 0 of America reaches bases 1 and 2 by road; 1 borders enemy base 3, 2 borders enemy
// base 4. Losing 1 leaves 0 and 2, losing 2 leaves 0 and 1.
class BorderRankTest : public qorv::test::TinyCampaignTest {
  protected:
    void world(std::uint16_t pointsOf1, std::uint16_t pointsOf2) {
        auto base = [](BYTE owner, const char* code, WORD b, std::uint16_t points,
                       std::initializer_list<std::uint8_t> nodes) {
            qorv::test::BaseSpec spec{
                0x01, owner,  code, code, 1,    static_cast<std::uint16_t>(100 + 10 * b),
                50,   points, 100,  {},   0x3F, {}};
            std::copy(nodes.begin(), nodes.end(), spec.nodes);
            return spec;
        };
        loadBases({base(kUs, "AAA", 0, 100, {2, 3}), base(kUs, "BBB", 1, pointsOf1, {1, 4}),
                   base(kUs, "CCC", 2, pointsOf2, {1, 5}), base(kJapan, "DDD", 3, 100, {2}),
                   base(kJapan, "EEE", 4, 100, {3}), base(10, "FFF", 5, 100, {})});
        setCDnoBase(kUs, 0);
        setCDdiplo(kUs, kJapan, kRelationWar);
    }
};

TEST_F(BorderRankTest, TheBaseWhoseLossCostsMostComesFirstAndTiesKeepTheSearchOrder) {
    const struct {
        std::uint16_t points1, points2;
        std::vector<BYTE> ranked;
    } kCases[] = {
        // The search reaches base 2 first (the last pushed is taken first).
        {100, 100, {2, 1}},
        {300, 100, {1, 2}},
        {100, 300, {2, 1}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.points1 << " / " << c.points2);
        world(c.points1, c.points2);
        std::array<BYTE, kMaxBases> out{};
        const int n = rankBorderBases(kUs, out);
        EXPECT_EQ(std::vector<BYTE>(out.begin(), out.begin() + n), c.ranked);
        // The owners are put back.
        EXPECT_EQ(getBDnoCountry(1), kUs);
        EXPECT_EQ(getBDnoCountry(2), kUs);
    }
}

TEST_F(OffensivesTest, AircraftScoutAndCoverOnlyInFairOrCloudyWeather) {
    // Base 1 stands at (110, 51): weather cell (11, 5).
    for (BYTE weather = 0; weather <= kStormWeather; ++weather) {
        SCOPED_TRACE(static_cast<int>(weather));
        clearForces();
        setWeatherCell(11, 5, weather);
        const WORD fighter = stationed(kUs, 1, 1, unit::kUsFighter)[0]; // kind 0x45 flies cover
        const WORD bomber = stationed(kUs, 1, 1, unit::kUsBomber)[0];   // kind 0x48 scouts at 15 in 100
        const WORD lateBomber = stationed(kUs, 1, 1, unit::kUsBomber)[0];
        const bool fair = weather <= 1;
        ScriptedRandom draws{89, 14};
        if (fair) draws.add({7});
        draws.add({15});
        runCompScouting();
        EXPECT_EQ(draws.left(), 0u);
        EXPECT_EQ(getTDstrAction(kUs, fighter), fair ? 16 : 0);
        EXPECT_EQ(getTDstrAction(kUs, bomber), fair ? 15 : 0);
        if (fair) {
            EXPECT_EQ(getTDstrActionTarget(kUs, bomber), 7);
        }
        EXPECT_EQ(getTDstrAction(kUs, lateBomber), 0);
    }
    // The tenth draw in a hundred keeps a cover flight at home; aircraft with orders are left alone.
    clearForces();
    setWeatherCell(11, 5, 0);
    const WORD fighter = stationed(kUs, 1, 1, unit::kUsFighter)[0];
    const WORD busy = stationed(kUs, 1, 1, unit::kUsFighter)[0];
    setTDstrAction(kUs, busy, 1);
    ScriptedRandom draws{90};
    runCompScouting();
    EXPECT_EQ(draws.left(), 0u);
    EXPECT_EQ(getTDstrAction(kUs, fighter), 0);
    EXPECT_EQ(getTDstrAction(kUs, busy), 1);
}

TEST_F(OffensivesTest, TheWeatherOfAnAircraftAboardIsItsFleetsOrSquadrons) {
    setWeatherCell(30, 12, kStormWeather); // the point at sea (300, 120)
    // In port the unit's position holds its base, whose own cell decides.
    const struct {
        const char* name;
        bool inFleet;
        WORD base;
        bool deployed;
        BYTE weatherAtBase1;
        int fair;
    } kCases[] = {
        {"squadron in port", false, 1, true, 1, 1},
        {"squadron in port under a storm", false, 1, true, kStormWeather, 0},
        {"squadron in a storm", false, kMaxBases, true, 0, 0},
        {"fleet in port", true, 1, true, 0, 1},
        {"fleet in port in fog", true, 1, true, 3, 0},
        {"fleet in a storm", true, kMaxBases, true, 0, 0},
        {"fleet not deployed", true, 1, false, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        clearForces();
        setWeatherCell(11, 5, c.weatherAtBase1);
        WORD corps = 0;
        if (c.inFleet) {
            const WORD f = newFleetData(kUs);
            place(kUs, f, 1, c.base);
            if (!c.deployed) bsetFDstatus(kUs, f, kFleetNotDeployed);
            corps = squadron(kUs, 1, 0, f, c.base);
        } else {
            corps = squadron(kUs, 1, 0, kNoFleet, c.base);
        }
        const WORD carrier = newTroopData(kUs, corps, unit::kUsCarrier);
        const WORD aircraft = newTroopData(kUs, kNoSquadron, unit::kUsFighter);
        loadTDonCarrier(kUs, aircraft, carrier);
        EXPECT_EQ(checkTDfairWeather(kUs, aircraft), c.fair);
    }
    const WORD nowhere = newTroopData(kUs, kNoSquadron, unit::kUsFighter);
    setTDtype(kUs, nowhere, kAboardType);
    EXPECT_EQ(checkTDfairWeather(kUs, nowhere), 0);
}

TEST_F(OffensivesTest, ADivisionWhoseOverrunFailedFallsBackOrIsLostOnAFriendlyBase) {
    // The division overruns base 0, whose one road leads to base 1.
    const struct {
        const char* name;
        BYTE targetOwner;
        WORD endurance;
        BYTE ownerOf1;
        BYTE action;
        bool alive;
    } kCases[] = {
        {"enemy base, strong", kJapan, 500, kUs, 0, true},
        {"enemy base, worn out", kJapan, 149, kUs, 1, true},
        {"ally's base", kBritain, 500, kUs, 1, true},
        {"ally's base, cut off", kBritain, 500, kJapan, 0, false},
        {"nobody's base, worn out, cut off", 10, 100, kJapan, 0, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        clearForces();
        setBDnoCountry(0, c.targetOwner);
        setBDnoCountry(1, c.ownerOf1);
        const WORD division = stationed(kUs, 1, 1, unit::kUsInfantry)[0];
        setTDarmyOverrun(kUs, division, 0, 0, 100);
        setTDendurance(kUs, division, 0, c.endurance);
        ScriptedRandom draws{};
        if (c.action == 1) draws.add({0});
        runCompScouting();
        EXPECT_EQ(draws.left(), 0u);
        EXPECT_EQ(checkTDexistence(kUs, division) == 1, c.alive);
        if (c.alive) {
            EXPECT_EQ(getTDstrAction(kUs, division), c.action);
            if (c.action == 1) {
                EXPECT_EQ(getTDstrActionTarget(kUs, division), 1);
            }
        }
    }
}

TEST_F(OffensivesTest, AShortBaseIsSoldStockOnceAtTheFirstShortfallAboveFiveThousandPoints) {
    // Each ship lacks 100 electric points, ten units of stock; what a ship takes leaves the stock.
    BYTE* record = pgetUDrecord(unit::kUsBattleship);
    ASSERT_NE(record, nullptr);
    record[26] = 100;
    record[27] = 0;
    const struct {
        DWORD points;
        WORD stock;
        int result;
        WORD stockAfter;
        DWORD pointsAfter;
    } kCases[] = {
        {200000, 0, 0, 1000, 199000},  {5001, 0, 0, 1000, 4001},   {5000, 0, 0, 0, 5000},
        {200000, 15, 0, 1000, 199000}, {200000, 20, 1, 0, 200000},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.points << " points, " << c.stock << " stock");
        clearForces();
        const WORD corps = squadron(kUs, 2, 2, kNoFleet, 1);
        const std::vector<WORD> hulls = listTroopsOf(kUs, corps, 0);
        for (WORD t : hulls)
            setTDelec(kUs, t, 0);
        setBDcts(1, c.stock);
        setCDcPoint(kUs, c.points);
        EXPECT_EQ(supplyCompGroup(kUs, corps, 0, 0), c.result);
        EXPECT_EQ(getBDcts(1), c.stockAfter);
        EXPECT_EQ(getCDcPoint(kUs), c.pointsAfter);
        // The routine stops at the first ship short: the second is not served from the purchase.
        if (c.stock == 0) {
            EXPECT_EQ(getTDelec(kUs, hulls[1]), 0);
        }
    }
}

TEST_F(OffensivesTest, ADockIsSoughtAmongTheFriendlySeaNeighboursTheLastFoundWinning) {
    // The squadron lies at base 3, whose sea neighbours are 1 (slot 0) and 2 (slot 1).
    const struct {
        const char* name;
        std::vector<WORD> docks;
        BYTE ownerOf1, ownerOf2;
        std::vector<int> draws;
        WORD next;
    } kCases[] = {
        {"two docks", {1, 2}, kUs, kBritain, {}, 2},
        {"one dock", {1}, kUs, kBritain, {}, 1},
        {"no dock, draw 0", {}, kUs, kBritain, {0}, 1},
        {"no dock, draw 1", {}, kUs, kBritain, {1}, 2},
        {"a dock at an enemy's port", {2}, kUs, kJapan, {0}, 1},
        {"no friendly port: home", {}, kJapan, kJapan, {}, 4},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        clearForces();
        loadNavalBases();
        setLane(1, 0, 3);
        setLane(3, 2, 4); // a lane straight to the home base of the last case
        setCDnoBase(kUs, c.next == 4 ? 4 : 1);
        setBDnoCountry(1, c.ownerOf1);
        setBDnoCountry(2, c.ownerOf2);
        for (WORD d : c.docks)
            addDock(d);
        const WORD corps = squadron(kUs, 2, 1, kNoFleet, 3);
        ScriptedRandom draws{};
        for (int d : c.draws)
            draws.add({d});
        sendCompToDock(kUs, corps, 3, 0);
        EXPECT_EQ(draws.left(), 0u);
        EXPECT_EQ(legOf(kUs, corps, 0), pt(0xF0BE, c.next));
    }
}

TEST_F(OffensivesTest, UnitsInPortAreServedByTheirFirstThinkingBit) {
    addDock(2);
    // Supply comes before the dock: the fleet stays and only its supply bit is cleared.
    const WORD f = fleet(kUs, 3, true, false);
    bsetFDcompThink(kUs, f, kThinkNeedsSupply | kThinkNeedsDock);
    setBDcts(3, 1000);
    runCompScouting();
    EXPECT_EQ(getFDcompThink(kUs, f), kThinkNeedsDock);
    EXPECT_EQ(checkFDstay(kUs, f), 1);

    // Then a base without a dock sends it to the dock next door.
    runCompScouting();
    EXPECT_EQ(legOf(kUs, f, 1), pt(0xF0BE, 2));
    EXPECT_EQ(finalOf(kUs, f), 2);

    // At a dock every ship in need goes under repair and the dock bit is cleared everywhere.
    clearForces();
    const WORD docked = fleet(kUs, 2, true, false);
    const WORD member = listSquadronsOf(kUs, docked, 0).front();
    const WORD hull = listTroopsOf(kUs, member, 0).front();
    setTDendurance(kUs, hull, 0, 10);
    ASSERT_EQ(checkTDneedRepair(kUs, hull), 1);
    bsetFDcompThink(kUs, docked, kThinkNeedsDock);
    bsetCpDcompThink(kUs, member, kThinkNeedsDock);
    runCompScouting();
    EXPECT_EQ(getFDcompThink(kUs, docked), 0);
    EXPECT_EQ(getCpDcompThink(kUs, member), 0);
    EXPECT_EQ(checkTDrepair(kUs, hull), 1);

    // A fleet with further legs takes the next one from its port; without a route the bit goes.
    clearForces();
    const WORD onward = fleet(kUs, 3, true, false);
    const DWORD toZero = pt(0, 0);
    setFDstrTarget(kUs, onward, 2, &toZero);
    bsetFDcompThink(kUs, onward, kThinkMoreLegs);
    const WORD stuck = fleet(kUs, 3, true, false);
    const DWORD toFive = pt(0, 5);
    setFDstrTarget(kUs, stuck, 2, &toFive);
    bsetFDcompThink(kUs, stuck, kThinkMoreLegs);
    runCompScouting();
    EXPECT_EQ(legOf(kUs, onward, 1), pt(0xF0BE, 2));
    EXPECT_EQ(getFDcompThink(kUs, onward) & kThinkMoreLegs, kThinkMoreLegs);
    EXPECT_EQ(getFDcompThink(kUs, stuck), 0);
}

TEST_F(OffensivesTest, ALegAtSeaStartsWhenMostSquadronsNeedADockOrASmallFleetIsBoundForAForeignBase) {
    const struct {
        const char* name;
        int squadrons;
        int needDock;
        WORD destination; // 1 is America's own, 0 Japan's
        bool starts;
    } kCases[] = {
        {"3 of which 1 need a dock, home-bound", 3, 1, 1, false},
        {"2 of which 1, home-bound", 2, 1, 1, true},
        {"3, none, bound for Japan", 3, 0, 0, true},
        {"4, none, bound for Japan", 4, 0, 0, false},
        {"4 of which 2, bound for Japan", 4, 2, 0, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        clearForces();
        const WORD f = newFleetData(kUs);
        place(kUs, f, 1, kMaxBases);
        for (int i = 0; i < c.squadrons; ++i) {
            const WORD s = squadron(kUs, 2, 1, f, kMaxBases);
            if (i < c.needDock) bsetCpDcompThink(kUs, s, kThinkNeedsDock);
        }
        const DWORD route[3] = {pt(0xF0BE, 3), pt(1, 0), pt(0, c.destination)};
        for (WORD i = 0; i < 3; ++i)
            setFDstrTarget(kUs, f, i, &route[i]);
        continueCompRoute(kUs, f, 1);
        EXPECT_EQ(legOf(kUs, f, 1) & 0xFFFF, c.starts ? 0xF0BDu : 0xF0BEu);
    }
    // A squadron starts only when it needs a dock; a submarine's move method is drawn each day.
    clearForces();
    const WORD plain = squadron(kUs, 2, 1, kNoFleet, kMaxBases);
    const WORD toDock = squadron(kUs, 2, 1, kNoFleet, kMaxBases);
    bsetCpDcompThink(kUs, toDock, kThinkNeedsDock);
    const WORD submarine = squadron(kUs, 5, 1, kNoFleet, kMaxBases);
    const DWORD leg = pt(0xF0BE, 3);
    for (WORD s : {plain, toDock, submarine})
        setCpDstrTarget(kUs, s, 0, &leg);
    for (const auto& [draw, method] : {std::pair{1, 0}, std::pair{0, 2}}) {
        ScriptedRandom draws{draw};
        runCompScouting();
        EXPECT_EQ(getCpDmove(kUs, submarine), method);
        EXPECT_EQ(draws.left(), 0u);
    }
    EXPECT_EQ(legOf(kUs, plain, 0) & 0xFFFF, 0xF0BEu);
    EXPECT_EQ(legOf(kUs, toDock, 0) & 0xFFFF, 0xF0BDu);
}

} // namespace
