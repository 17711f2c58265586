/*
 * Tests the shipyard's deployment rules against a small campaign. The rules covered are: divisions
 * raised from and returned to the reservists, the size and cost of aircraft, ship and transport
 * orders, production-line use and cancel refunds, air units deployed at home or aboard carriers,
 * restoring a backup, and squadron membership. The fixture gives Japan base 0 as both capital and
 * home base, no reservists, 100000 national points and 1000 industrial points, so each test starts
 * from known balances. Most tests set a unit type's cost with setCost first, so the refunds and
 * charges they check follow directly from that cost.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/data_module.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "shipyard/deployment_rules.h"
#include "support/campaign_fixture.h"

namespace {

namespace unit = qorv::test::campaign_unit;
constexpr WORD kJapan = 0;
constexpr WORD kHome = 0; // Japan's capital and home base
constexpr WORD kUs = 1;
constexpr WORD kBritain = 2;

// Japan is set up fresh for each test, and the helpers reach into the raw unit record and the
// capital's division list.
class DeploymentRulesTest : public qorv::test::TinyCampaignTest {
  protected:
    void SetUp() override {
        TinyCampaignTest::SetUp();
        // Loading the naval bases comes before the capital and base are assigned to Japan.
        loadNavalBases();
        setCDnoCapital(kJapan, kHome);
        setCDnoBase(kJapan, kHome);
        setCDreservist(kJapan, 0);
        setCDcPoint(kJapan, 100000);
        setCDprofPoint(kJapan, 1000);
    }
    // Overwrites the little-endian cost word of the type's raw record, so charges and refunds
    // below follow from the cost chosen in each test.
    static void setCost(WORD type, WORD cost) {
        storeLe<WORD>(pgetUDrecord(type) + unit_field::kCPoint, cost);
    }
    // Keeps only Japan's own keys and returns troop indexes, because an ally's division at the
    // capital is listed too (see the ally test).
    static std::vector<WORD> divisionsAtHome() {
        std::vector<WORD> out;
        for (WORD key : capitalDivisionKeys(kJapan))
            if (unitKeyCountry(key) == kJapan) out.push_back(unitKeyIndex(key));
        return out;
    }
};

// ---- divisions ----

TEST_F(DeploymentRulesTest, ReservistsMakeWholeDivisionsAtTheCapitalAndNoMore) {
    // At 500 men per division, 1499 reservists pay for two whole divisions with 499 left over.
    setCDreservist(kJapan, 1499);
    EXPECT_EQ(undeployedDivisions(kJapan), 2);
    // Asking for three raises the two the reservists pay for.
    EXPECT_EQ(deployDivisions(kJapan, 3), 2);
    EXPECT_EQ(getCDreservist(kJapan), 499u);
    EXPECT_EQ(undeployedDivisions(kJapan), 0);
    const std::vector<WORD> divisions = divisionsAtHome();
    ASSERT_EQ(divisions.size(), 2u);
    // Divisions are numbered in the order they are raised.
    EXPECT_EQ(troopName(kJapan, divisions[0]), "第１師団");
    EXPECT_EQ(troopName(kJapan, divisions[1]), "第２師団");
    for (WORD d : divisions) {
        EXPECT_EQ(getTDnoUnit(kJapan, d), unit::kInfantry);
        // Each new division is an infantry group of one, with its 500 men held in endurance slot
        // 0.
        EXPECT_EQ(getTDendurance(kJapan, d, 0), 500);
        EXPECT_EQ(getTDnum(kJapan, d), 1);
        EXPECT_EQ(getTDtype(kJapan, d), kAtBaseType);
    }
}

// Returning a division adds its remaining men (endurance slot 0) to the reservists, clamped at
// 999999. The last case shows a balance already above the cap is pulled down to it.
TEST_F(DeploymentRulesTest, AReturnedDivisionGivesBackTheMenItHasLeftUpToTheCap) {
    const struct {
        DWORD reservists;
        WORD men;
        DWORD expected;
    } kCases[] = {
        {0, 120, 120},                // worn down: only what is left comes back
        {0, 500, 500},                // whole
        {999900, 500, 999999},        // the reservists stop at the cap
        {1000000 + 500, 500, 999999}, // already above: held at the cap
    };
    for (const auto& c : kCases) {
        // Each case starts from empty forces, so the single division raised is always the first
        // entry at home.
        clearForces();
        // Exactly one division's worth, so the deployment leaves no reservists over.
        setCDreservist(kJapan, 500);
        ASSERT_EQ(deployDivisions(kJapan, 1), 1);
        // The case's starting balance is set only after the division is raised, so the deployment
        // cost does not touch it.
        setCDreservist(kJapan, c.reservists);
        const WORD d = divisionsAtHome().at(0);
        setTDendurance(kJapan, d, 0, c.men);
        EXPECT_TRUE(returnDivision(kJapan, makeUnitKey(kJapan, d)));
        EXPECT_EQ(getCDreservist(kJapan), c.expected) << c.reservists << " " << c.men;
        // The troop record is removed on return.
        EXPECT_EQ(checkTDexistence(kJapan, d), 0);
    }
}

// The alliance is set in both directions before Britain's division is placed at Japan's capital.
TEST_F(DeploymentRulesTest, AnAllysDivisionAtTheCapitalIsListedButNotTakenIntoTheReservists) {
    setCDdiplo(kJapan, kBritain, kRelationAlliance);
    setCDdiplo(kBritain, kJapan, kRelationAlliance);
    const WORD ally = newTroopData(kBritain, kHome, unit::kUkInfantry);
    ASSERT_NE(ally, kNoTroopNumber);
    setTDtype(kBritain, ally, kAtBaseType);
    setTDendurance(kBritain, ally, 0, 500);
    const std::vector<WORD> keys = capitalDivisionKeys(kJapan);
    const WORD key = makeUnitKey(kBritain, ally);
    ASSERT_NE(std::find(keys.begin(), keys.end(), key), keys.end());
    // Its men are not Japan's, and the cancel of the dialog could not bring it back.
    EXPECT_FALSE(returnDivision(kJapan, key));
    // A refused return leaves the ally's record in place and Japan's reservists at zero.
    EXPECT_EQ(checkTDexistence(kBritain, ally), 1);
    EXPECT_EQ(getCDreservist(kJapan), 0u);
}

// ---- aircraft ----

TEST_F(DeploymentRulesTest, TheLargestAircraftOrderIsWhatThePointsPayAtMost500AndTheStockRoom) {
    // The limit is the smallest of points / cost, 500 and 65535 − stock. With cost 0 only 500 and
    // the stock room apply, so nothing is divided by zero.
    const struct {
        DWORD cost;
        DWORD points;
        WORD stock;
        DWORD expected;
    } kCases[] = {
        {1000, 999, 0, 0},        // not even one: only 0 may be entered
        {10, 1000000, 0, 500},    // ample points: 500
        {10, 1000, 0, 100},       // the points
        {10, 1000000, 65500, 35}, // the room left in the stock
        {10, 1000000, 65535, 0},  // a full stock
        {0, 0, 0, 500},           // a free type is held by 500, not divided by
    };
    // For example, cost 10 with 1000 points gives 100, and a stock of 65500 leaves room for 35.
    for (const auto& c : kCases)
        EXPECT_EQ(aircraftOrderLimit(c.cost, c.points, c.stock), c.expected)
            << c.cost << " " << c.points << " " << c.stock;
}

TEST_F(DeploymentRulesTest, AnAircraftOrderPaysBothKindsOfPointsRoundedOnceOverTheOrder) {
    // With a cost of 11 and 9 industrial points, Japan can pay for exactly one order of ten
    // fighters.
    setCost(unit::kFighter, 11);
    setCDcPoint(kJapan, 1000);
    setCDprofPoint(kJapan, 9);
    // 11 × 9 × 10 / 100 = 9 industrial points, where each aircraft alone would need none.
    EXPECT_EQ(aircraftIndustrialShare(11, 10), 9u);
    EXPECT_EQ(aircraftIndustrialShare(11, 1), 0u);
    ASSERT_EQ(orderAircraft(kJapan, unit::kFighter, 10), AirOrder::Placed);
    // 1000 − 11 × 10 = 890 national points.
    EXPECT_EQ(getCDcPoint(kJapan), 890u);
    EXPECT_EQ(getCDprofPoint(kJapan), 0);
    // Line entries hold type + 1, so 0 marks a free line. The middle index picks aircraft lines
    // (1) rather than ship lines (0).
    EXPECT_EQ(getPLno(kJapan, 1, 0), unit::kFighter + 1);
    EXPECT_EQ(getPLnum(kJapan, 0), 10);
    EXPECT_GT(getPLday(kJapan, 1, 0), 0);
    // The next order finds the industry spent and changes nothing.
    EXPECT_EQ(orderAircraft(kJapan, unit::kFighter, 10), AirOrder::NoIndustry);
    EXPECT_EQ(getCDcPoint(kJapan), 890u);
    EXPECT_EQ(getPLno(kJapan, 1, 1), 0);
    // An order of none places nothing.
    EXPECT_EQ(orderAircraft(kJapan, unit::kFighter, 0), AirOrder::Nothing);
    EXPECT_EQ(getPLno(kJapan, 1, 1), 0);
}

TEST_F(DeploymentRulesTest, AircraftOrdersWantAFreeLineAndCancellingRefundsATenth) {
    // 60000 industrial points keep industry from running out while every aircraft line is filled
    // at 40 × 30 = 1200 points each.
    setCost(unit::kFighter, 40);
    setCDprofPoint(kJapan, 60000);
    for (WORD line = 0; line < kProductionLines; ++line)
        ASSERT_EQ(orderAircraft(kJapan, unit::kFighter, 30), AirOrder::Placed);
    const DWORD points = getCDcPoint(kJapan);
    // A full set of lines refuses the order before anything is charged.
    EXPECT_EQ(orderAircraft(kJapan, unit::kFighter, 1), AirOrder::NoLine);
    EXPECT_EQ(getCDcPoint(kJapan), points);
    cancelAircraftLine(kJapan, 3);
    EXPECT_EQ(getCDcPoint(kJapan), points + 120); // 40 × 30 / 10
    EXPECT_EQ(getPLno(kJapan, 1, 3), 0);
    // The freed line is the one the next order would take.
    EXPECT_EQ(freeAircraftLine(kJapan), 3);
    // The refund stops at the cap.
    setCDcPoint(kJapan, 999990);
    // 999990 + 120 would pass 999999, so the balance is clamped.
    cancelAircraftLine(kJapan, 4);
    EXPECT_EQ(getCDcPoint(kJapan), 999999u);
}

TEST_F(DeploymentRulesTest, OrderableTypesAreTheCountrysOwnUsableOnesByEntryNumber) {
    // Marks the first 16 types usable for every country, then lists what each country may order.
    for (WORD t = 0; t < 16; ++t)
        setUDfUseableUnit(t);
    // Each country gets its own type for the same kind code.
    EXPECT_EQ(orderableAircraftKinds(kJapan), std::vector<BYTE>{0x45});
    EXPECT_EQ(orderableAircraftTypes(kJapan, 0x45), std::vector<WORD>{unit::kFighter});
    EXPECT_EQ(orderableAircraftTypes(kUs, 0x45), std::vector<WORD>{unit::kUsFighter});
    // Once its only usable type of that kind is cleared, Japan lists no kinds at all.
    resetUDfUseableUnit(unit::kFighter);
    EXPECT_TRUE(orderableAircraftKinds(kJapan).empty());
}

TEST_F(DeploymentRulesTest, ACarrierTakesEightAirUnitsWhateverItsRoom) {
    // The carrier is a new reserve ship; its troop index is used as the destination.
    const WORD carrier = newReserveShip(kJapan, unit::kCarrier); // room for 60
    setPNnum(kJapan, unit::kFighter, 100);
    // A single deployment is limited to 20 here, the same limit as at home.
    EXPECT_EQ(airDeployLimit(kJapan, unit::kFighter, carrier), 20u);
    // Eight one-aircraft units fill the carrier, after which the limit drops to 0 and a ninth is
    // refused. The stock falls by one per unit, from 100 to 92.
    for (int i = 0; i < kUnitsPerCarrier; ++i)
        ASSERT_NE(deployAirUnit(kJapan, unit::kFighter, carrier, 1), kNoTroopNumber) << i;
    EXPECT_EQ(airUnitsAt(kJapan, carrier).size(), 8u);
    EXPECT_EQ(airDeployLimit(kJapan, unit::kFighter, carrier), 0u);
    EXPECT_EQ(deployAirUnit(kJapan, unit::kFighter, carrier, 1), kNoTroopNumber);
    EXPECT_EQ(getPNnum(kJapan, unit::kFighter), 92);
    const WORD aboard = unitKeyIndex(airUnitsAt(kJapan, carrier).front());
    EXPECT_EQ(getTDtype(kJapan, aboard), kAboardType);
    // The carrier is recorded as its troop index + 1.
    EXPECT_EQ(getTDnoCarrier(kJapan, aboard), carrier + 1);
}

TEST_F(DeploymentRulesTest, AirUnitsAtHomeTakeTwentyAtMostAndGoBackToTheStock) {
    setPNnum(kJapan, unit::kFighter, 15);
    // The limit is the smaller of the stock and 20: a stock of 15 gives 15, a stock of 100 gives
    // 20.
    EXPECT_EQ(airDeployLimit(kJapan, unit::kFighter, kHomeBaseDestination), 15u);
    setPNnum(kJapan, unit::kFighter, 100);
    EXPECT_EQ(airDeployLimit(kJapan, unit::kFighter, kHomeBaseDestination), 20u);
    // Asking above the limit deploys nothing.
    EXPECT_EQ(deployAirUnit(kJapan, unit::kFighter, kHomeBaseDestination, 21), kNoTroopNumber);
    const WORD group = deployAirUnit(kJapan, unit::kFighter, kHomeBaseDestination, 20);
    ASSERT_NE(group, kNoTroopNumber);
    EXPECT_EQ(getTDnum(kJapan, group), 20);
    // Each aircraft adds 30 to the group's endurance.
    EXPECT_EQ(getTDendurance(kJapan, group, 0), 20 * 30);
    EXPECT_EQ(getTDtype(kJapan, group), kAtBaseType);
    EXPECT_EQ(getPNnum(kJapan, unit::kFighter), 80);
    // Back to a stock near its top: held at 65535.
    setPNnum(kJapan, unit::kFighter, 65530);
    returnAirUnit(kJapan, makeUnitKey(kJapan, group));
    EXPECT_EQ(getPNnum(kJapan, unit::kFighter), 65535);
    EXPECT_EQ(checkTDexistence(kJapan, group), 0);
}

TEST_F(DeploymentRulesTest, ScrappingAircraftRefundsATenth) {
    // Scrapping 30 stock fighters at cost 25 refunds 30 × 25 / 10 = 75. A deployed group of 10
    // then refunds 10 × 25 / 10 = 25.
    setCost(unit::kFighter, 25);
    setPNnum(kJapan, unit::kFighter, 40);
    setCDcPoint(kJapan, 1000);
    scrapStockAircraft(kJapan, unit::kFighter, 30);
    EXPECT_EQ(getPNnum(kJapan, unit::kFighter), 10);
    EXPECT_EQ(getCDcPoint(kJapan), 1000u + 75);
    const WORD group = deployAirUnit(kJapan, unit::kFighter, kHomeBaseDestination, 10);
    ASSERT_NE(group, kNoTroopNumber);
    scrapAirUnit(kJapan, makeUnitKey(kJapan, group));
    EXPECT_EQ(getCDcPoint(kJapan), 1000u + 75 + 25);
    EXPECT_EQ(checkTDexistence(kJapan, group), 0);
}

// ---- ships ----

TEST_F(DeploymentRulesTest, AShipOrderNeedsNinePercentOfItsCostInIndustryRoundedDown) {
    // The industrial share is cost × 9 / 100, rounded down: 100 needs 9, 11 needs 0, and 12 needs
    // 1.
    const struct {
        WORD cost;
        WORD industry;
        ShipOrder expected;
    } kCases[] = {
        {100, 9, ShipOrder::Placed},
        {100, 8, ShipOrder::NoIndustry},
        {11, 0, ShipOrder::Placed}, // 11 × 9 / 100 = 0
        {12, 0, ShipOrder::NoIndustry},
    };
    const BYTE name[20] = "TEST";
    for (const auto& c : kCases) {
        setCost(unit::kBattleship, c.cost);
        setPLno(kJapan, 0, 0, 0);
        setCDcPoint(kJapan, 1000);
        setCDprofPoint(kJapan, c.industry);
        EXPECT_EQ(orderShip(kJapan, unit::kBattleship, name), c.expected) << c.cost << " " << c.industry;
        if (c.expected != ShipOrder::Placed) continue;
        // The full cost comes out of the national points.
        EXPECT_EQ(getCDcPoint(kJapan), 1000u - c.cost);
        EXPECT_EQ(getCDprofPoint(kJapan), c.industry - shipIndustrialShare(c.cost));
        EXPECT_EQ(getPLno(kJapan, 0, 0), unit::kBattleship + 1);
    }
    // 99 points are short of the cost of 100, so the order is refused.
    setCDcPoint(kJapan, 99);
    setPLno(kJapan, 0, 0, 0);
    setCost(unit::kBattleship, 100);
    EXPECT_EQ(orderShip(kJapan, unit::kBattleship, name), ShipOrder::NoPoints);
}

TEST_F(DeploymentRulesTest, WithTwentyBusyLinesNothingIsOrdered) {
    const BYTE name[20] = "TEST";
    // At cost 10, filling every line costs far less than Japan's points, so only the lines run
    // out.
    setCost(unit::kBattleship, 10);
    for (WORD line = 0; line < kProductionLines; ++line)
        ASSERT_EQ(orderShip(kJapan, unit::kBattleship, name), ShipOrder::Placed);
    const DWORD points = getCDcPoint(kJapan);
    EXPECT_EQ(orderShip(kJapan, unit::kBattleship, name), ShipOrder::NoLine);
    // Transports use the same ship lines as ships, so they are refused too.
    EXPECT_EQ(orderTransports(kJapan, unit::kTransport, 5), ShipOrder::NoLine);
    EXPECT_EQ(getCDcPoint(kJapan), points);
}

// The limit is the smallest of points / cost, industry / per-unit share (cost × 9 / 100 rounded
// down), 50 and 65535 − stock. At cost 40 the share is 3, so 9 industry allows 3.
TEST_F(DeploymentRulesTest, TheLargestTransportOrderIsHeldByPointsIndustryFiftyAndTheStock) {
    const struct {
        DWORD cost;
        DWORD points;
        DWORD industry;
        WORD stock;
        DWORD expected;
    } kCases[] = {
        {40, 1000, 100, 0, 25}, // the national points: 1000 / 40
        {40, 100000, 9, 0, 3},  // the industry: 9 / 3
        {40, 100000, 1000, 0, 50}, {40, 100000, 1000, 65530, 5},
        {11, 100000, 0, 0, 50}, // no industrial share: no industrial limit
        {0, 0, 0, 0, 50},       // a free type: only 50 and the stock
        {40, 39, 1000, 0, 0},
    };
    // A per-unit share of 0, as at cost 11, imposes no industrial limit.
    for (const auto& c : kCases)
        EXPECT_EQ(transportOrderLimit(c.cost, c.points, c.industry, c.stock), c.expected)
            << c.cost << " " << c.points << " " << c.industry << " " << c.stock;
}

TEST_F(DeploymentRulesTest, CancellingAnOrderRefundsATenthOfWhatIsStillToCome) {
    setCost(unit::kTransport, 40);
    setCost(unit::kBattleship, 40);
    // Thirty transports at cost 40 take 1200 points and 30 × 3 = 90 industry, because the share is
    // rounded per unit.
    ASSERT_EQ(orderTransports(kJapan, unit::kTransport, 30), ShipOrder::Placed);
    EXPECT_EQ(getPLday(kJapan, 0, 0), 30);
    EXPECT_EQ(getCDcPoint(kJapan), 100000u - 1200);
    EXPECT_EQ(getCDprofPoint(kJapan), 1000 - 30 * 3);
    const BYTE name[20] = "TEST";
    ASSERT_EQ(orderShip(kJapan, unit::kBattleship, name), ShipOrder::Placed);
    const DWORD points = getCDcPoint(kJapan);
    const WORD industry = getCDprofPoint(kJapan);
    cancelShipLine(kJapan, 0);
    EXPECT_EQ(getCDcPoint(kJapan), points + 120);
    cancelShipLine(kJapan, 1);
    EXPECT_EQ(getCDcPoint(kJapan), points + 124);
    EXPECT_EQ(getCDprofPoint(kJapan), industry); // industry is not given back
    EXPECT_EQ(freeShipLine(kJapan), 0);
    EXPECT_EQ(getPLno(kJapan, 0, 1), 0);
}

TEST_F(DeploymentRulesTest, CancellingTheDialogPutsThePointsAndTheLinesBack) {
    setCost(unit::kBattleship, 100);
    const BYTE name[20] = "TEST";
    // Restoring the snapshot taken here with endBackupGameData(…, 1) undoes both orders: points,
    // industry and lines.
    backupGameData(kJapan);
    ASSERT_EQ(orderShip(kJapan, unit::kBattleship, name), ShipOrder::Placed);
    ASSERT_EQ(orderTransports(kJapan, unit::kTransport, 2), ShipOrder::Placed);
    endBackupGameData(kJapan, 1);
    EXPECT_EQ(getCDcPoint(kJapan), 100000u);
    EXPECT_EQ(getCDprofPoint(kJapan), 1000);
    EXPECT_EQ(freeShipLine(kJapan), 0);
    EXPECT_EQ(getPLno(kJapan, 0, 1), 0);
}

// A Japanese squadron of the destroyer kind is made and filled with new reserve destroyers; every
// assignment must succeed.
class SquadronRulesTest : public DeploymentRulesTest {
  protected:
    WORD squadronOf(int ships) {
        const WORD corps = makeSquadron(kJapan, kDestroyerKind);
        EXPECT_NE(corps, kNoSquadron);
        for (int i = 0; i < ships; ++i)
            EXPECT_TRUE(
                assignShip(kJapan, makeUnitKey(kJapan, newReserveShip(kJapan, unit::kDestroyer)), corps));
        return corps;
    }
    static constexpr BYTE kDestroyerKind = 0x87;
};

TEST_F(SquadronRulesTest, ASquadronTakesSixShipsAndTheFirstLeadsIt) {
    // The first ship assigned becomes the flagship and the rest become members.
    const WORD corps = squadronOf(6);
    const std::vector<WORD> members = squadronMembers(kJapan, corps);
    ASSERT_EQ(members.size(), 6u);
    EXPECT_EQ(getTDtype(kJapan, members[0]), kFlagshipType);
    for (std::size_t i = 1; i < members.size(); ++i)
        EXPECT_EQ(getTDtype(kJapan, members[i]), kMemberType);
    const WORD seventh = newReserveShip(kJapan, unit::kDestroyer);
    // A seventh ship is refused and stays outside any squadron.
    EXPECT_FALSE(assignShip(kJapan, makeUnitKey(kJapan, seventh), corps));
    EXPECT_EQ(getTDtype(kJapan, seventh), kNoSquadronType);
    EXPECT_EQ(squadronMembers(kJapan, corps).size(), 6u);
}

TEST_F(SquadronRulesTest, ScrappingTheFlagshipLeavesTheNextShipLeadingAndRefundsATenth) {
    // Scrapping the cost-40 flagship refunds 4. The next ship is promoted, and sequence numbers
    // close up so the second member is now 1.
    setCost(unit::kDestroyer, 40);
    const WORD corps = squadronOf(3);
    const std::vector<WORD> before = squadronMembers(kJapan, corps);
    const DWORD points = getCDcPoint(kJapan);
    scrapShip(kJapan, makeUnitKey(kJapan, before[0]), corps);
    EXPECT_EQ(getCDcPoint(kJapan), points + 4);
    const std::vector<WORD> after = squadronMembers(kJapan, corps);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], before[1]);
    EXPECT_EQ(getTDtype(kJapan, after[0]), kFlagshipType);
    EXPECT_EQ(getTDseqNo(kJapan, after[1]), 1);
}

TEST_F(SquadronRulesTest, ReorderingKeepsTheFlagshipRoleWithThePlace) {
    const WORD corps = squadronOf(3);
    const std::vector<WORD> before = squadronMembers(kJapan, corps);
    // Swapping the first and last ships moves the flagship role to whichever ship now holds the
    // first place.
    swapMembers(kJapan, corps, before[0], before[2]);
    const std::vector<WORD> after = squadronMembers(kJapan, corps);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], before[2]);
    EXPECT_EQ(after[2], before[0]);
    EXPECT_EQ(getTDtype(kJapan, before[2]), kFlagshipType);
    EXPECT_EQ(getTDtype(kJapan, before[0]), kMemberType);
}

TEST_F(SquadronRulesTest, StockTransportsJoinAsShipsAndGoBackIntoTheStock) {
    setPNnum(kJapan, unit::kTransport, 2);
    // Each transport in stock appears as an idle ship with the stock index, so a stock of 2 yields
    // two entries.
    const std::vector<WORD> idle = idleShips(kJapan, kTransportKind);
    ASSERT_EQ(idle.size(), 2u);
    EXPECT_EQ(unitKeyIndex(idle[0]), kStockTransportIndex);
    const WORD corps = makeSquadron(kJapan, kTransportKind);
    ASSERT_NE(corps, kNoSquadron);
    EXPECT_EQ(getCpDkind(kJapan, corps), 6);
    // Assigning a stock transport takes one from the stock and creates a troop record. Withdrawing
    // it puts it back and deletes that record.
    ASSERT_TRUE(assignShip(kJapan, idle[0], corps));
    EXPECT_EQ(getPNnum(kJapan, unit::kTransport), 1);
    const std::vector<WORD> members = squadronMembers(kJapan, corps);
    ASSERT_EQ(members.size(), 1u);
    withdrawShip(kJapan, members[0]);
    EXPECT_EQ(getPNnum(kJapan, unit::kTransport), 2);
    EXPECT_EQ(checkTDexistence(kJapan, members[0]), 0);
}

} // namespace
