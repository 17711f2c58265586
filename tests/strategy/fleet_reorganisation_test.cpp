/*
 * Tests how the computer reorganises its fleets. It covers ordering a fleet's squadrons and
 * placing their ships in formation, drawing squadron sizes per kind, and forming squadrons and
 * fleets from reserve ships and stock. It also covers embarking aircraft and divisions, calling
 * squadrons to a fleet in port, and listing free admirals. The fixture builds squadrons for
 * country kUs and reads their ships back in join order. nextCoinIs fixes the single coin draw that
 * picks between two formations, so a test can check both outcomes. Loops that rebuild forces call
 * clearForces first so each pass starts empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/production_lines.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "shell/random.h"
#include "strategy/fleet_organisation.h"
#include "strategy/fleet_reorganisation.h"
#include "support/campaign_fixture.h"
#include "support/data_fixture.h"
#include "support/scripted_random.h"

namespace {

namespace unit = qorv::test::campaign_unit;
// Country whose forces most tests build; only the free-admiral test uses country 0 instead.
constexpr WORD kUs = 1;

// Helpers here build squadrons and read ships or carried troops back for country kUs only.
class FleetReorganisationTest : public qorv::test::TinyCampaignTest {
  protected:
    // A squadron of the kind with ships of the type, in the fleet at the slot (or outside fleets).
    static WORD squadron(WORD kind, WORD type, int ships, WORD fleet = kNoFleet, WORD slot = 0) {
        // A squadron outside fleets is created with kCorpsOutsideFleet, and one bound for a fleet
        // is created with the fleet number and then joined at the slot; the join must return 1.
        const WORD corps = newCorpsData(kUs, fleet == kNoFleet ? kCorpsOutsideFleet : fleet);
        setCpDkind(kUs, corps, kind);
        if (fleet != kNoFleet) {
            EXPECT_EQ(joinCpDtoFleet(nullptr, kUs, fleet, corps, slot), 1);
        }
        // Each ship is made outside any squadron and then joined at position i, so its sequence
        // number follows the loop order that shipsOf sorts by.
        for (int i = 0; i < ships; ++i)
            EXPECT_EQ(joinTDtoCorps(nullptr, kUs, corps, newTroopData(kUs, kNoSquadron, type),
                                    static_cast<WORD>(i)),
                      1);
        return corps;
    }
    // Keeps only troops of types 0 and 1, which leaves out the type 2 troops that carriedBy counts
    // as carried. The sort by sequence number makes index 0 the first ship joined.
    static std::vector<WORD> shipsOf(WORD corps) {
        std::vector<WORD> ships;
        for (WORD t : troopsOf(kUs)) {
            if (getTDnoCorps(kUs, t) == corps && getTDtype(kUs, t) <= 1) ships.push_back(t);
        }
        std::sort(ships.begin(), ships.end(),
                  [](WORD a, WORD b) { return getTDseqNo(kUs, a) < getTDseqNo(kUs, b); });
        return ships;
    }
    // Seeds the generator so that the next getRandomRange(0, 1) gives `draw`.
    static void nextCoinIs(int draw) {
        // Probes seeds upward from 1 and reseeds with the hit, so the probe draw is replayed as
        // the next getRandomRange(0, 1).
        for (std::uint32_t seed = 1;; ++seed) {
            setRandomSeed(seed);
            if (getRandomRange(0, 1) == draw) {
                setRandomSeed(seed);
                return;
            }
        }
    }
    // Converts x and y to bytes before formationPlace packs them.
    static WORD at(int x, int y) { return formationPlace(static_cast<BYTE>(x), static_cast<BYTE>(y)); }
    static std::vector<WORD> carriedBy(WORD ship) {
        std::vector<WORD> out;
        for (WORD t : troopsOf(kUs)) {
            // The carrier field stores the ship's index plus one, so ship 4 is matched by the
            // value 5.
            if (getTDtype(kUs, t) == 2 && getTDnoCarrier(kUs, t) == ship + 1) out.push_back(t);
        }
        return out;
    }
};

// No coin is seeded here: a lone squadron is expected at formation 0's origin (20, 12). Its later
// ships go to (36, 12) and (16, 28), and the squadron at slot 3 becomes order 0 and flagship.
TEST_F(FleetReorganisationTest, OneSquadronTakesTheFirstFormation) {
    const WORD fleet = newFleetData(kUs);
    const WORD corps = squadron(2, unit::kUsBattleship, 3, fleet, 3);
    arrangeFDcorps(kUs, fleet);
    EXPECT_EQ(getCpDrela(kUs, corps), 0);
    EXPECT_EQ(getFDnoFlagship(kUs, fleet), corps);
    const std::vector<WORD> ships = shipsOf(corps);
    ASSERT_EQ(ships.size(), 3u);
    EXPECT_EQ(fleetPlace(kUs, ships[0]), at(20, 12));
    EXPECT_EQ(fleetPlace(kUs, ships[1]), at(36, 12));
    EXPECT_EQ(fleetPlace(kUs, ships[2]), at(16, 28));
}

// Slots 0 to 4 hold kinds 6, 1, 4, 6 and 2. The expected order puts kind 2 first, carriers (kind
// 1) second, destroyers third and both kind-6 squadrons last.
TEST_F(FleetReorganisationTest, SquadronsAreOrderedByKindWithCarriersSecondAndTransportsAtTheRear) {
    for (int coin : {0, 1}) {
        SCOPED_TRACE(coin);
        clearForces();
        const WORD fleet = newFleetData(kUs);
        const WORD transportA = squadron(6, unit::kUsTransport, 2, fleet, 0);
        const WORD carriers = squadron(1, unit::kUsCarrier, 2, fleet, 1);
        const WORD destroyers = squadron(4, unit::kUsDestroyer, 1, fleet, 2);
        const WORD transportB = squadron(6, unit::kUsTransport, 1, fleet, 3);
        const WORD battleships = squadron(2, unit::kUsBattleship, 1, fleet, 4);
        nextCoinIs(coin);
        arrangeFDcorps(kUs, fleet);

        // The battleship squadron leads although it sat at slot 4.
        EXPECT_EQ(getFDnoFlagship(kUs, fleet), battleships);
        const struct {
            WORD corps;
            WORD order;
        } kOrder[] = {{battleships, 0}, {carriers, 1}, {destroyers, 2}, {transportB, 3}, {transportA, 4}};
        for (const auto& e : kOrder)
            EXPECT_EQ(getCpDrela(kUs, e.corps), e.order);
        // The exchange sort moves the first transport squadron behind the second. Formation `coin`:
        // origin (20, 12); rows 1 and 2 for carriers and destroyers, rows 5 and 4 from the rear for
        // the transports.
        EXPECT_EQ(fleetPlace(kUs, shipsOf(battleships)[0]), at(20, 12));
        // Carriers fill row 1 at y 20, four apart in x. The destroyer lands on row 2 at (28, 0)
        // for both coins.
        EXPECT_EQ(fleetPlace(kUs, shipsOf(carriers)[0]), at(24, 20));
        EXPECT_EQ(fleetPlace(kUs, shipsOf(carriers)[1]), at(32, 20));
        EXPECT_EQ(fleetPlace(kUs, shipsOf(destroyers)[0]), at(28, 0));
        // Row 5 of the chosen formation is read straight from the table and offset from the shared
        // origin (20, 12), so the test follows the table's data.
        const auto& rearRow = kFleetFormationTable[static_cast<std::size_t>(coin)][5];
        EXPECT_EQ(fleetPlace(kUs, shipsOf(transportB)[0]), at(20 + rearRow[0].x, 12 + rearRow[0].y));
        // The first transport squadron, now order 4, takes row 4; its second ship is at place 1.
        EXPECT_EQ(fleetPlace(kUs, shipsOf(transportA)[1]), formationPlaceOf(coin, 4, 1));
    }

    // Without carriers the line formations 2 and 3 are used.
    for (int coin : {0, 1}) {
        SCOPED_TRACE(coin);
        clearForces();
        const WORD fleet = newFleetData(kUs);
        const WORD destroyers = squadron(4, unit::kUsDestroyer, 2, fleet, 0);
        const WORD battleships = squadron(2, unit::kUsBattleship, 2, fleet, 1);
        nextCoinIs(coin);
        arrangeFDcorps(kUs, fleet);
        EXPECT_EQ(getFDnoFlagship(kUs, fleet), battleships);
        // Two line squadrons with no carrier shift the choice to formations 2 and 3, so coin 0
        // gives formation 2.
        EXPECT_EQ(fleetPlace(kUs, shipsOf(battleships)[0]), formationOrigin(coin + 2));
        EXPECT_EQ(fleetPlace(kUs, shipsOf(battleships)[1]), formationPlaceOf(coin + 2, 0, 1));
        EXPECT_EQ(fleetPlace(kUs, shipsOf(destroyers)[1]), formationPlaceOf(coin + 2, 1, 1));
    }
}

TEST(FleetFormation, OffsetsWrapEachByteOnItsOwn) {
    // Formation 3 row 2 place 0 is (-24, 0) from the origin (24, 4).
    EXPECT_EQ(formationPlaceOf(3, 2, 0), formationPlace(0, 4));
    // Formation 2 row 2 place 4: (24 - 16, 12 - 12).
    EXPECT_EQ(formationPlaceOf(2, 2, 4), formationPlace(8, 0));
    // Formation 0 row 1 place 4: (20 - 20, 12 - 12); row 3 place 0: x 20 - 8, y 12 - 12.
    EXPECT_EQ(formationPlaceOf(0, 1, 4), formationPlace(0, 0));
    // Formation 1's row 0 place 0 is expected at (40, 24).
    EXPECT_EQ(formationPlaceOf(1, 0, 0), formationPlace(40, 24));
}

TEST(SquadronSize, DrawsFollowTheKindsOdds) {
    // A fixed seed makes the 2000 draws per kind repeatable; index 0 of seen stays unused since
    // kinds start at 1.
    setRandomSeed(12345);
    std::array<std::set<int>, 6> seen;
    for (int i = 0; i < 2000; ++i) {
        for (WORD kind = 1; kind <= 5; ++kind)
            seen[kind].insert(drawSquadronSize(kind));
    }
    // Odds that fill the hundred leave no room for the sizes after them.
    EXPECT_EQ(seen[1], (std::set<int>{1, 2, 3, 4}));
    for (WORD kind = 2; kind <= 4; ++kind)
        EXPECT_EQ(seen[kind], (std::set<int>{1, 2, 3, 4, 5, 6})) << kind;
    EXPECT_EQ(seen[5], (std::set<int>{1, 2, 3, 4, 5}));
}

// Feeds each draw 0 to 99 once, so the counts must equal the kind's percentage per size; every row
// of kCases sums to 100.
TEST(SquadronSize, EveryDrawOfTheHundredGivesTheKindsShareOfSizes) {
    const struct {
        WORD kind;
        std::array<int, 6> sizes; // how many of the draws 0..99 give sizes 1 to 6
    } kCases[] = {
        {1, {40, 40, 10, 10, 0, 0}}, {2, {30, 30, 20, 10, 5, 5}},  {3, {20, 30, 30, 10, 5, 5}},
        {4, {5, 5, 20, 30, 30, 10}}, {5, {20, 30, 30, 10, 10, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.kind);
        std::array<int, 6> counted{};
        for (int r = 0; r < 100; ++r) {
            // The scripted source answers the next draw with r and records the range asked for.
            qorv::test::ScriptedRandom draw({r});
            const int size = drawSquadronSize(c.kind);
            ASSERT_GE(size, 1);
            ASSERT_LE(size, 6);
            ++counted[static_cast<std::size_t>(size - 1)];
            // Each size costs exactly one draw over 0 to 99.
            EXPECT_EQ(draw.asked(), (std::vector<std::pair<int, int>>{{0, 99}}));
        }
        EXPECT_EQ(counted, c.sizes);
    }
}

TEST_F(FleetReorganisationTest, AStoredPatternPastTheTableIsToldOnceAndReadAsTheFirstRow) {
    // One carrier squadron and one transport squadron complete the first row; the last row would
    // want three transport squadrons.
    setTWfleetPatt(kUs, 5);
    // Status bit 0x02 is set on both squadrons, as on the squadrons the later tests gather into
    // fleets.
    bsetCpDstatus(kUs, squadron(1, unit::kUsCarrier, 1), 0x02);
    bsetCpDstatus(kUs, squadron(6, unit::kUsTransport, 1), 0x02);
    reorganizeCompFleets(kUs);
    ASSERT_EQ(fleetsOf(kUs), (std::vector<WORD>{0}));
    EXPECT_EQ(qorv::test::reportedErrors(), (std::vector<std::string>{"艦隊パターン(fleetPatternOf)\n"}));
    // After the report the stored pattern is at most 3, back inside the table.
    EXPECT_LE(getTWfleetPatt(kUs), 3);
}

TEST_F(FleetReorganisationTest, UnassignedShipsFormSquadronsOfTheCurrentSize) {
    // Sets the current size to 2 for kind 4 and 0 for kind 2.
    setTWcorpsConstiNum(kUs, 4, 2);
    setTWcorpsConstiNum(kUs, 2, 0);
    const WORD d1 = newReserveShip(kUs, unit::kUsDestroyer);
    const WORD d2 = newReserveShip(kUs, unit::kUsDestroyer);
    const WORD b1 = newReserveShip(kUs, unit::kUsBattleship);
    EXPECT_EQ(reorganizeCompFleets(kUs), 1);

    const WORD corps = getTDnoCorps(kUs, d1);
    ASSERT_LT(corps, kSquadronsPerPower);
    EXPECT_EQ(getTDnoCorps(kUs, d2), corps);
    EXPECT_EQ(getCpDkind(kUs, corps), 4);
    EXPECT_EQ(checkCpDnondeploy(kUs, corps), 1);
    EXPECT_EQ(getCpDnoFleet(kUs, corps), kCorpsOutsideFleet);
    // Type 3 marks the battleship as still unassigned, since size 0 forms no squadron.
    EXPECT_EQ(getTDtype(kUs, b1), 3); // size 0: no squadron of battleships
    EXPECT_EQ(squadronsOf(kUs).size(), 1u);
    // Forming the squadron draws a new size for the kind, which must lie in 1 to 6.
    const BYTE next = getTWcorpsConstiNum(kUs, 4);
    EXPECT_GE(next, 1);
    EXPECT_LE(next, 6);
}

TEST_F(FleetReorganisationTest, CarriersTakeAirGroupsFromTheStock) {
    // Stock of 40 fighters. Two groups of at least 15 leave at most 10, too few for a third.
    setPNnum(kUs, unit::kUsFighter, 40);
    const WORD carrier = newReserveShip(kUs, unit::kUsCarrier);
    EXPECT_EQ(embarkCompAircraft(kUs, carrier), 1);
    // Two groups of 15 to 20: after them fewer than 15 are left for a third.
    const std::vector<WORD> groups = carriedBy(carrier);
    ASSERT_EQ(groups.size(), 2u);
    int aboard = 0;
    for (WORD g : groups) {
        EXPECT_GE(getTDnum(kUs, g), 15);
        EXPECT_LE(getTDnum(kUs, g), 20);
        // Each group's first endurance value is 30 per aircraft, so 17 aircraft give 510.
        EXPECT_EQ(getTDendurance(kUs, g, 0), getTDnum(kUs, g) * 30);
        aboard += getTDnum(kUs, g);
    }
    // Aircraft are moved, not created: the aircraft aboard plus those left in stock still equal
    // 40.
    EXPECT_EQ(aboard + getPNnum(kUs, unit::kUsFighter), 40);

    // A carrier with room for less than one group takes exactly one, sized to its room.
    setPNnum(kUs, unit::kUsFighter, 0);
    setPNnum(kUs, unit::kUsBomber, 30);
    const WORD escort = newReserveShip(kUs, unit::kUsEscortCarrier);
    EXPECT_EQ(embarkCompAircraft(kUs, escort), 1);
    const std::vector<WORD> small = carriedBy(escort);
    ASSERT_EQ(small.size(), 1u);
    EXPECT_EQ(getTDnoUnit(kUs, small[0]), unit::kUsBomber);
    // With 10 places and 2 places per bomber, 10 / 2 = 5 bombers fill the escort carrier.
    EXPECT_EQ(getTDnum(kUs, small[0]), 5); // 10 places, 2 a bomber
    EXPECT_EQ(getPNnum(kUs, unit::kUsBomber), 25);
    // Zero here shows the escort carrier's room is used up.
    EXPECT_EQ(compTDrCarrier(kUs, escort), 0);

    // Nothing fitting in stock: nothing aboard.
    setPNnum(kUs, unit::kUsBomber, 14);
    // With no fighters and 14 bombers, too few for a group, the call returns 0.
    EXPECT_EQ(embarkCompAircraft(kUs, newReserveShip(kUs, unit::kUsCarrier)), 0);
}

TEST_F(FleetReorganisationTest, TransportSquadronsComeFromTheStockWithDivisionsAboard) {
    // Transport squadrons take 2 ships from a stock of 5, leaving 3.
    setTWcorpsConstiNum(kUs, 6, 2);
    setPNnum(kUs, unit::kUsTransport, 5);
    const DWORD men = getCDreservist(kUs);
    reorganizeCompFleets(kUs);
    const std::vector<WORD> transports = troopsOfType(kUs, unit::kUsTransport);
    ASSERT_EQ(transports.size(), 2u);
    const WORD corps = getTDnoCorps(kUs, transports[0]);
    EXPECT_EQ(getCpDkind(kUs, corps), 6);
    EXPECT_EQ(checkCpDnondeploy(kUs, corps), 1);
    for (WORD t : transports) {
        const std::vector<WORD> aboard = carriedBy(t);
        ASSERT_EQ(aboard.size(), 1u);
        EXPECT_EQ(getTDnoUnit(kUs, aboard[0]), unit::kUsInfantry);
        // Each division is 500 men, so two divisions take 1000 reservists.
        EXPECT_EQ(getTDendurance(kUs, aboard[0], 0), 500);
    }
    // Divisions are numbered in the order their transports were formed.
    EXPECT_EQ(troopName(kUs, carriedBy(transports[0])[0]), "第１師団");
    EXPECT_EQ(troopName(kUs, carriedBy(transports[1])[0]), "第２師団");
    EXPECT_EQ(getPNnum(kUs, unit::kUsTransport), 3);
    EXPECT_EQ(getCDreservist(kUs), men - 1000);

    // With two transport squadrons waiting, no third is formed.
    setTWcorpsConstiNum(kUs, 6, 1);
    reorganizeCompFleets(kUs);
    EXPECT_EQ(troopsOfType(kUs, unit::kUsTransport).size(), 3u);
    // This call forms nothing, leaving the total at 3.
    reorganizeCompFleets(kUs);
    EXPECT_EQ(troopsOfType(kUs, unit::kUsTransport).size(), 3u);
}

TEST_F(FleetReorganisationTest, AFullReserveBecomesAFleetWithAFreeAdmiral) {
    // Pattern 4 asks for three transport squadrons and nothing else.
    setTWfleetPatt(kUs, 4);
    // Two transport squadrons are one short of pattern 4, so no fleet forms yet.
    squadron(6, unit::kUsTransport, 1);
    squadron(6, unit::kUsTransport, 1);
    for (WORD corps : squadronsOf(kUs))
        bsetCpDstatus(kUs, corps, 0x02);
    reorganizeCompFleets(kUs);
    EXPECT_TRUE(fleetsOf(kUs).empty());

    bsetCpDstatus(kUs, squadron(6, unit::kUsTransport, 1), 0x02);
    reorganizeCompFleets(kUs);
    ASSERT_EQ(fleetsOf(kUs), (std::vector<WORD>{0}));
    EXPECT_EQ(fleetName(kUs, 0), "第１艦隊");
    EXPECT_EQ(checkFDnondeploy(kUs, 0), 1);
    // 0 stands for no admiral, since admirals are stored as commander index plus one.
    EXPECT_EQ(getFDnoAdmiral(kUs, 0), 0); // the country has no admiral in service
    for (WORD corps : squadronsOf(kUs))
        EXPECT_EQ(getCpDnoFleet(kUs, corps), 0);
    EXPECT_LE(getTWfleetPatt(kUs), 3);

    // Commander 2 serves America: in service and an admiral, he takes the next fleet.
    setADstatus(2, 1);
    // Commander 2 is now in service and an admiral, so one admiral is free.
    setADadmiral(2);
    EXPECT_EQ(listFreeAdmirals(kUs, nullptr), 1);
    setTWfleetPatt(kUs, 4);
    for (int i = 0; i < 3; ++i)
        bsetCpDstatus(kUs, squadron(6, unit::kUsTransport, 1), 0x02);
    reorganizeCompFleets(kUs);
    ASSERT_EQ(fleetsOf(kUs), (std::vector<WORD>{0, 1}));
    EXPECT_EQ(fleetName(kUs, 1), "第２艦隊");
    // Commander 2 is stored as 3 and is no longer free.
    EXPECT_EQ(getFDnoAdmiral(kUs, 1), 3);
    EXPECT_EQ(listFreeAdmirals(kUs, nullptr), 0);
}

TEST_F(FleetReorganisationTest, FleetsInPortTakeMissingSquadronsOrCallThemOrGoHome) {
    loadNavalBases();
    // Lanes 1-3 both ways.
    setLane(1, 0, 3);
    // Lanes join bases 1 and 3 both ways.
    setLane(3, 0, 1);
    // A fleet in port at base 3 with a line squadron; a carrier squadron waits there, a line
    // squadron at the neighbouring home port 1.
    const WORD fleet = newFleetData(kUs);
    const WORD line = squadron(2, unit::kUsBattleship, 1, fleet, 0);
    // The same base number is packed into the low and high words; atOne does the same for base 1.
    const DWORD atThree = 3 | 3u << 16;
    const DWORD atOne = 1 | 1u << 16;
    setFDposition(kUs, fleet, &atThree);
    // Status bit 0x80 marks the fleet as the one in port for this test.
    bsetFDstatus(kUs, fleet, 0x80);
    setCpDposition(kUs, line, &atThree);
    const WORD carriers = squadron(1, unit::kUsCarrier, 1);
    setCpDposition(kUs, carriers, &atThree);
    // Status bit 0x10 is set on both squadrons waiting outside the fleet.
    bsetCpDstatus(kUs, carriers, 0x10);
    const WORD called = squadron(2, unit::kUsBattleship, 1);
    setCpDposition(kUs, called, &atOne);
    bsetCpDstatus(kUs, called, 0x10);

    reorganizeCompFleets(kUs);
    EXPECT_EQ(getCpDnoFleet(kUs, carriers), fleet);
    // The carrier squadron joins the fleet, but the battleship squadron stays flagship.
    EXPECT_EQ(getFDnoFlagship(kUs, fleet), line); // carriers never lead
    // The line squadron at base 1 is on its way to base 3.
    DWORD leg = 0;
    getCpDstrTarget(kUs, called, 0, &leg);
    // The high word of the first leg names base 3, the fleet's port.
    EXPECT_EQ(leg, 0xF0BEu | 3u << 16);
    EXPECT_EQ(checkCpDstay(kUs, called), 0);
    // No transports anywhere: the fleet sets out for home.
    getFDstrTarget(kUs, fleet, 0, &leg);
    // The fleet's first leg names home base 1 and its third leg holds base 1 in the high word
    // only; its stay flag is cleared as it sails.
    EXPECT_EQ(leg, 0xF0BEu | 1u << 16);
    getFDstrTarget(kUs, fleet, 2, &leg);
    EXPECT_EQ(leg, 1u << 16);
    EXPECT_EQ(checkFDstay(kUs, fleet), 0);
}

TEST_F(FleetReorganisationTest, FreeAdmiralsAreThoseOfTheCountryInServiceWithoutAFleet) {
    // Commander 1 is Japan's admiral in service; commander 0 is not in service.
    std::array<WORD, kCommanderCount> out{};
    // Returns the count and writes each free commander's index into out.
    ASSERT_EQ(listFreeAdmirals(0, out.data()), 1);
    EXPECT_EQ(out[0], 1);
    const WORD fleet = newFleetData(0);
    // Storing 2 assigns commander 1 because of the plus-one encoding, which leaves no free
    // admiral.
    setFDnoAdmiral(0, fleet, 2);
    EXPECT_EQ(listFreeAdmirals(0, nullptr), 0);
    killFleetData(0, fleet);
    // Deleting the fleet frees commander 1 again.
    EXPECT_EQ(listFreeAdmirals(0, nullptr), 1);
}

} // namespace
