// The computer countries' daily attack orders on the naval bases of the campaign fixture, with the
// random draws scripted: which units are planned and found, what a fleet at sea attacks, how
// divisions advance, and where the bombers strike.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/weather_grid.h"
#include "nations/daily_planning.h"
#include "support/campaign_fixture.h"
#include "support/data_fixture.h"
#include "support/scripted_random.h"

namespace {

namespace unit = qorv::test::campaign_unit;
using qorv::test::ScriptedRandom;

// Country numbers as the tables index them; the tests treat Japan's units as the player's and
// America as the computer side that plans.
constexpr WORD kJapan = 0;
constexpr WORD kUs = 1;
constexpr WORD kGermany = 3;

// Packs x into the low word and y into the high word, so pt(200, 100) = 100 << 16 | 200 = 6553800;
// the cases recover x again with at & 0xFFFF.
constexpr DWORD pt(WORD x, WORD y) {
    return x | static_cast<DWORD>(y) << 16;
}

// An order as the flagship or troop holds it: action and target.
using Order = std::pair<BYTE, WORD>;
// The action/target pair an unplanned unit keeps; every "no order" expectation compares against
// it.
constexpr Order kNoOrder{0, 0};

class DailyPlanningTest : public qorv::test::TinyCampaignTest {
  protected:
    // Every test starts with country 3 in use and America at war with both Japan and Germany, so
    // an American attacker has two enemy countries to choose between.
    void SetUp() override {
        TinyCampaignTest::SetUp();
        loadNavalBases();
        setCDstatus(kGermany, 1);
        setCDdiplo(kUs, kJapan, kRelationWar);
        setCDdiplo(kUs, kGermany, kRelationWar);
    }
    // Checked before the base teardown so that errors reported while the test's units are still
    // alive fail that test.
    void TearDown() override {
        EXPECT_TRUE(qorv::test::reportedErrors().empty());
        TinyCampaignTest::TearDown();
    }
    // Any country other than Japan, Germany included, gets the American battleship type.
    static WORD shipType(WORD country) { return country == kJapan ? unit::kBattleship : unit::kUsBattleship; }
    // A squadron of one ship at sea (in the fleet given, or standing alone).
    static WORD squadronAt(WORD country, DWORD at, WORD fleet = kCorpsOutsideFleet) {
        const WORD corps = newCorpsData(country, fleet);
        setCpDposition(country, corps, &at);
        const WORD ship = newTroopData(country, corps, shipType(country));
        // The ship is retyped as flagship and recorded on the corps because orderOfSquadron reads
        // the squadron's order from that flagship.
        setTDtype(country, ship, kFlagshipType);
        setCpDnoFlagship(country, corps, ship);
        return corps;
    }
    // A fleet of one squadron at sea, on its way to the destination base.
    static WORD fleetAt(WORD country, DWORD at, WORD destination = 5) {
        const WORD fleet = newFleetData(country);
        setFDposition(country, fleet, &at);
        // Three route legs, each with the destination in its high word; the neutral-destination
        // test expects the first leg's low word to go from 0xF0BE to 0xF0BD when the fleet turns
        // round.
        const DWORD route[3] = {pt(0xF0BE, destination), pt(0, 0), pt(0, destination)};
        for (WORD i = 0; i < 3; ++i)
            setFDstrTarget(country, fleet, i, &route[i]);
        // The squadron gets the fleet's own position and membership, so the position table lists
        // the fleet and leaves this squadron out.
        squadronAt(country, at, fleet);
        return fleet;
    }
    static Order orderOfSquadron(WORD country, WORD corps) {
        const WORD flagship = getCpDnoFlagship(country, corps);
        return {getTDstrAction(country, flagship), getTDstrActionTarget(country, flagship)};
    }
    static Order orderOf(WORD country, WORD fleet) {
        // Only the first squadron listed is read; fleetAt makes exactly one per fleet.
        return orderOfSquadron(country, listSquadronsOf(country, fleet, 0).front());
    }
    static Order orderOfTroop(WORD country, WORD troop) {
        return {getTDstrAction(country, troop), getTDstrActionTarget(country, troop)};
    }
    static void pick(WORD country, WORD unit, int isFleet) {
        // A fresh table is built on each call, so units or flags changed since the last pick are
        // seen.
        const UnitPosTable table = makeUnitPosTable();
        pickCompUnitAttack(country, unit, isFleet, table);
    }
    // Divisions of the country at the base, full strength and without orders.
    static std::vector<WORD> divisionsAt(WORD country, WORD base, int n, WORD type) {
        std::vector<WORD> out;
        for (int i = 0; i < n; ++i) {
            const WORD t = newTroopData(country, base, type);
            setTDtype(country, t, kAtBaseType);
            // 500 is the full level; the last road-front case lowers one division to 149 to make
            // it too weak to advance.
            setTDendurance(country, t, 0, 500);
            out.push_back(t);
        }
        return out;
    }
    // Returns positions in the given vector, not troop numbers, of the troops holding action 4
    // against the target; {0} means the first division made.
    static std::vector<int> ordered(WORD country, const std::vector<WORD>& troops, WORD target) {
        std::vector<int> out;
        for (std::size_t i = 0; i < troops.size(); ++i)
            if (orderOfTroop(country, troops[i]) == Order{4, target}) out.push_back(static_cast<int>(i));
        return out;
    }
    static void today(int year, int month, int day) {
        // The fourth field is fixed at 6 and the rest zeroed, the same layout as the literal dates
        // in the air-strike cases.
        const GameDate d{static_cast<std::uint8_t>(year),
                         static_cast<std::uint8_t>(month),
                         static_cast<std::uint8_t>(day),
                         6,
                         0,
                         0};
        setUDdate(&d);
    }
};

TEST_F(DailyPlanningTest, OnlyUnitsAtSeaInFairOrFoulWeatherButNoStormAreEntered) {
    const WORD atSea = fleetAt(kUs, pt(200, 100));
    const WORD inPort = fleetAt(kUs, pt(210, 100));
    bsetFDstatus(kUs, inPort, kFleetInPort);
    const WORD heldBack = fleetAt(kUs, pt(220, 100));
    bsetFDstatus(kUs, heldBack, kFleetNotDeployed);
    const WORD inStorm = fleetAt(kUs, pt(255, 100));
    // Weather cells are 10 units square: the fleet at (255, 100) lies in cell (25, 10), while the
    // snow cell (20, 10) covers the fleet at (200, 100), which still gets an entry.
    setWeatherCell(25, 10, kStormWeather);
    setWeatherCell(20, 10, 4); // snow is no storm
    const WORD alone = squadronAt(kUs, pt(230, 100));
    const WORD alonePort = squadronAt(kUs, pt(231, 100));
    bsetCpDstatus(kUs, alonePort, kCorpsInPort);
    const WORD player = fleetAt(kJapan, pt(240, 100));
    const WORD german = fleetAt(kGermany, pt(245, 100));
    // Germany is put out of use after its fleet is made, so its fleet is missing until flag
    // Country3AtTokyo is set.
    setCDstatus(kGermany, 0);

    UnitPosTable table = makeUnitPosTable();
    EXPECT_EQ(table.fleets[kUs][atSea], pt(200, 100));
    for (WORD f : {inPort, heldBack, inStorm})
        EXPECT_EQ(table.fleets[kUs][f], kNotAtSea) << "fleet " << f;
    const WORD member = listSquadronsOf(kUs, atSea, 0).front();
    // The fleet's own entry carries the position; its member squadron's entry stays kNotAtSea.
    EXPECT_EQ(table.squadrons[kUs][member], kNotAtSea) << "a fleet's squadron moves with its fleet";
    EXPECT_EQ(table.squadrons[kUs][alone], pt(230, 100));
    EXPECT_EQ(table.squadrons[kUs][alonePort], kNotAtSea);
    EXPECT_EQ(table.fleets[kJapan][player], pt(240, 100)) << "the player's units are targets";
    EXPECT_EQ(table.fleets[kGermany][german], kNotAtSea) << "a country out of use";
    setUDfGlobal(ProgressFlag::Country3AtTokyo);
    // The table is a snapshot, so it must be rebuilt for the flag to count.
    table = makeUnitPosTable();
    EXPECT_EQ(table.fleets[kGermany][german], pt(245, 100)) << "country 3 under flag 94";

    // An enemy under the storm is not found by a fleet beside it in fair weather: no order, and
    // no draw is asked.
    const WORD enemy = fleetAt(kJapan, pt(259, 100));
    // The hunter at x 261 lies in fair cell 26 and the enemy at x 259 in storm cell 25, two units
    // apart; the script is empty and stays so.
    const WORD hunter = fleetAt(kUs, pt(261, 100));
    ScriptedRandom none{};
    pick(kUs, hunter, 1);
    EXPECT_EQ(orderOf(kUs, hunter), kNoOrder);
    EXPECT_EQ(orderOf(kJapan, enemy), kNoOrder);
}

TEST_F(DailyPlanningTest, AFleetAtItsDestinationAttacksAHostileBaseWithItsFirstBuildingStanding) {
    struct Case {
        const char* name;
        WORD destination;
        DWORD at;
        bool brokenFirstBuilding;
        std::vector<int> draws;
        Order order;
    };
    // Action 9 orders carry a squadron target that is known only once the enemy exists, so those
    // cases leave it 0 and the loop fills it in.
    const Case cases[] = {
        {"the enemy base by day", 0, pt(101, 51), false, {0}, {4, 0}},
        {"the enemy base by night", 0, pt(102, 48), false, {3}, {7, 0}},
        {"an unowned base", 4, pt(140, 54), false, {1}, {7, 4}},
        {"the broken base is passed over for the squadron beside it", 0, pt(101, 51), true, {4}, {9, 0x0000}},
        {"three cells off is not there yet", 0, pt(103, 50), false, {4}, {9, 0x0000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearForces();
        setBdDendurance(0, 0, c.brokenFirstBuilding ? 0 : 500);
        const WORD fleet = fleetAt(kUs, c.at, c.destination);
        // The enemy squadron sits one cell east of the fleet at y 51: pt(101, 51) puts it at (102,
        // 51).
        const WORD enemy = squadronAt(kJapan, pt(static_cast<WORD>((c.at & 0xFFFF) + 1), 51));
        ScriptedRandom draws{};
        for (int d : c.draws)
            draws.add({d});
        pick(kUs, fleet, 1);
        Order expected = c.order;
        // A squadron target is packed as country << 12 | corps; with Japan as 0, that is just the
        // corps number.
        if (expected.first == 9) expected.second = static_cast<WORD>(kJapan << 12 | enemy);
        EXPECT_EQ(orderOf(kUs, fleet), expected);
        // Each case must use up exactly its scripted draws.
        EXPECT_EQ(draws.left(), 0u);
    }
}

TEST_F(DailyPlanningTest, AFleetAtANeutralDestinationTurnsRoundAndStillLooksForEnemies) {
    setCDdiplo(kUs, 2, kRelationNeutral);
    const WORD fleet = fleetAt(kUs, pt(120, 52), 2);
    // Bit 0x80 is set beforehand so that its clearing after the turn can be checked.
    bsetFDcompThink(kUs, fleet, 0x80);
    const WORD enemy = fleetAt(kJapan, pt(121, 53));
    ScriptedRandom draws{0};
    pick(kUs, fleet, 1);
    DWORD leg = 0;
    getFDstrTarget(kUs, fleet, 0, &leg);
    EXPECT_EQ(leg & 0xFFFF, 0xF0BDu) << "the leg is walked back";
    EXPECT_EQ(getFDcompThink(kUs, fleet) & 0x80, 0);
    // Action 5 against the enemy fleet, packed 0 << 12 | enemy.
    EXPECT_EQ(orderOf(kUs, fleet), (Order{5, static_cast<WORD>(kJapan << 12 | enemy)}));
}

// Around the attacker at (200, 100): which of the enemy units within two cells it attacks.
TEST_F(DailyPlanningTest, TheLowestCountryIsAttackedFirstItsFleetsBeforeItsSquadrons) {
    struct Case {
        const char* name;
        bool japanFleet, japanSquadron, germanFleet;
        WORD country; // of the unit attacked; kNoOwner for none
        bool squadron;
    };
    const Case cases[] = {
        {"Japan's fleet", true, true, true, kJapan, false},
        {"Japan's squadron before Germany's fleet", false, true, true, kJapan, true},
        {"Germany's fleet", false, false, true, kGermany, false},
        {"nothing near", false, false, false, kNoOwner, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearForces();
        // The far-off fleet and squadron come first so the nearby units get other numbers; they
        // lie 100 or more cells away, outside the two-cell search.
        fleetAt(kJapan, pt(300, 100)); // fleet 0, far off
        const WORD jf = c.japanFleet ? fleetAt(kJapan, pt(202, 102)) : 0;
        squadronAt(kJapan, pt(330, 100)); // squadron 0, far off
        const WORD js = c.japanSquadron ? squadronAt(kJapan, pt(199, 101)) : 0;
        const WORD gf = c.germanFleet ? fleetAt(kGermany, pt(201, 99)) : 0;
        // Two attackers, a fleet and a squadron, find the same enemy.
        const WORD fleet = fleetAt(kUs, pt(200, 100));
        // Both attackers use one table, so the second pick sees the same units as the first.
        const WORD corps = squadronAt(kUs, pt(201, 100));
        ScriptedRandom draws{};
        // One draw per attacker is scripted only when an enemy is near; with none near, no draw
        // may be made.
        if (c.country != kNoOwner) draws.add({1, 0});
        const UnitPosTable table = makeUnitPosTable();
        pickCompUnitAttack(kUs, fleet, 1, table);
        pickCompUnitAttack(kUs, corps, 0, table);
        EXPECT_EQ(draws.left(), 0u);
        if (c.country == kNoOwner) {
            EXPECT_EQ(orderOf(kUs, fleet), kNoOrder);
            EXPECT_EQ(orderOfSquadron(kUs, corps), kNoOrder);
            continue;
        }
        const WORD index = c.country == kGermany ? gf : c.squadron ? js : jf;
        const WORD target = static_cast<WORD>(c.country << 12 | index);
        // A fleet attacking uses 8 against a fleet and 9 against a squadron; a lone squadron uses
        // 5 and 6.
        EXPECT_EQ(orderOf(kUs, fleet), (Order{static_cast<BYTE>(c.squadron ? 9 : 8), target}));
        EXPECT_EQ(orderOfSquadron(kUs, corps), (Order{static_cast<BYTE>(c.squadron ? 6 : 5), target}));
    }
}

// America (capital 3, home 5) faces Japan's base 0 by road from base 1; with base 3 in Japan's
// hands and flags 217/218 the Panama override ("PNM", base 3) draws the divisions of base 4.
TEST_F(DailyPlanningTest, BasesOnTheRoadFrontKeepFourDivisionsOrOneForAKeyBase) {
    // America's capital and home are set, and base 4 is made American, before any case runs.
    setCDnoCapital(kUs, 3);
    setCDnoBase(kUs, 5);
    setBDnoCountry(4, kUs);
    struct Case {
        const char* name;
        bool panama;
        WORD from;
        int divisions;
        std::vector<int> draws;
        std::vector<int> advanced;
        WORD target;
    };
    // With five divisions the second draw decides: 49 lets the first go, 50 keeps it. At the key
    // base both candidates go even on draws of 99, leaving one of three behind.
    const Case cases[] = {
        {"four stay", false, 1, 4, {0}, {}, 0},
        {"of five the first may go", false, 1, 5, {0, 49}, {0}, 0},
        {"and may not", false, 1, 5, {0, 50}, {}, 0},
        {"the key base takes all but one", true, 4, 3, {1, 99, 99}, {0, 1}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearForces();
        // Base 3 is Japan's only in the key-base case, which also sets flag PanamaTaken.
        setBDnoCountry(3, c.panama ? kJapan : kUs);
        if (c.panama) setUDfGlobal(ProgressFlag::PanamaTaken);
        const std::vector<WORD> divisions = divisionsAt(kUs, c.from, c.divisions, unit::kUsInfantry);
        ScriptedRandom draws{};
        for (int d : c.draws)
            draws.add({d});
        advanceCompArmyToFront(kUs);
        EXPECT_EQ(ordered(kUs, divisions, c.target), c.advanced);
        EXPECT_EQ(draws.left(), 0u);
        // The flag is cleared so the next case starts without the override.
        resetUDfGlobal(ProgressFlag::PanamaTaken);
    }
    // A closed key base (flag 218) is no override; a weak or busy division draws but stays.
    clearForces();
    setUDfGlobal(ProgressFlag::PanamaTaken);
    setUDfGlobal(ProgressFlag::PanamaRetaken);
    // Seven divisions leave three candidates beyond the four that stay: one opening draw, then one
    // for each candidate, four in all.
    std::vector<WORD> divisions = divisionsAt(kUs, 1, 7, unit::kUsInfantry);
    setTDendurance(kUs, divisions[0], 0, 149);
    setTDstrAction(kUs, divisions[1], 1);
    ScriptedRandom draws{0, 0, 0, 0};
    advanceCompArmyToFront(kUs);
    // Division 0 (endurance 149) and division 1 (already holding action 1) use their draws but
    // stay, so only division 2 advances.
    EXPECT_EQ(ordered(kUs, divisions, 0), (std::vector<int>{2}));
    EXPECT_EQ(draws.left(), 0u);
}

TEST_F(DailyPlanningTest, AMinorCountryWithoutADrawnNeighbourGivesNoOrders) {
    // The scenario is regrown to ten countries so a minor country number 6 exists; it gets base 5
    // and goes to war with America.
    qorv::test::TinyScenario ten = spec_;
    ten.countries = 10;
    ASSERT_TRUE(installSDrecord(qorv::test::makeScenarioRecord(ten)));
    constexpr WORD kMinor = 6;
    setCDstatus(kMinor, 1);
    setBDnoCountry(5, kMinor);
    setCDdiplo(kMinor, kUs, kRelationWar);
    struct Case {
        const char* name;
        std::vector<int> draws;
        std::vector<int> advanced;
    };
    // A second draw of 49 gives no neighbour and ends the plan; 50 goes on to three more draws
    // that order the first division only.
    const Case cases[] = {
        {"no neighbour drawn", {0, 49}, {}},
        {"the enemy neighbour drawn", {0, 50, 0, 10, 60}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearForces();
        const std::vector<WORD> divisions = divisionsAt(kMinor, 5, 2, unit::kUkInfantry);
        ScriptedRandom draws{};
        for (int d : c.draws)
            draws.add({d});
        advanceMinorArmy(kMinor);
        EXPECT_EQ(ordered(kMinor, divisions, 1), c.advanced);
        EXPECT_EQ(draws.left(), 0u);
    }
}

// Bombers of America at "KSH" (base 3) and at its home "SFC" (base 4) against Japan's "TKY" (its
// home and capital), "GUM" and the far "NGY"; America's plan names "GUM" and "NGY".
class AirStrikeTest : public DailyPlanningTest {
  protected:
    void SetUp() override {
        DailyPlanningTest::SetUp();
        // One airfield is copied into each of the six bases.
        const qorv::test::BuildingSpec airfield{2, BuildingKind::Airfield, 10, 500, 2, 2};
        auto base = [&](BYTE owner, const char* name, const char* code, std::uint16_t x) {
            return qorv::test::BaseSpec{0x01, owner, name, code, 1, x, 50, 100, 100, {}, 0, {airfield}};
        };
        // The bases take numbers in list order: TKY 0, KRE 1, GUM 2, KSH 3, SFC 4, NGY 5, all at y
        // 50, so reach depends only on x.
        const std::vector<qorv::test::BaseSpec> bases = {
            base(kJapan, "東京", "TKY", 100),   base(kJapan, "呉", "KRE", 104),
            base(kJapan, "グアム", "GUM", 120), base(kUs, "カシ", "KSH", 110),
            base(kUs, "サンフラ", "SFC", 130),  base(kJapan, "名古屋", "NGY", 300),
        };
        qorv::test::writeBytes(scratch("air.bdt"), qorv::test::makeBaseTable(bases));
        // The scratch table replaces the naval bases loaded in the base SetUp, and the event
        // references are resolved again against it.
        ASSERT_EQ(qorv::test::loadWith(scratch("air.bdt"), loadBaseData), 1);
        resolveEventReferences();
        setCDnoCapital(kJapan, 0);
        setCDnoBase(kJapan, 0);
        setCDnoCapital(kUs, 4);
        setCDnoBase(kUs, 4);
        // The plan bytes name bases 2 (GUM) and 5 (NGY).
        const BYTE plan[6] = {1, 2, 2, 5, 0, 0};
        setCDplan(kUs, plan, 0);
    }
    static WORD bomberAt(WORD base, WORD fuel) {
        const WORD t = newTroopData(kUs, base, unit::kUsBomber);
        setTDtype(kUs, t, kAtBaseType);
        // Fuel sets the bomber's reach; 65535 is the unlimited case.
        setTDfuel(kUs, t, fuel);
        return t;
    }
};

// The base list before its shuffle is GUM, NGY, TKY (home), TKY (capital); the four swap draws
// given put the two targets named first.
TEST_F(AirStrikeTest, EachBomberBaseServesOneTargetWithinItsReach) {
    struct Case {
        const char* name;
        GameDate date;
        std::vector<int> draws;
        WORD fuel;
        // The expected orders are action 4 against a base number, or no order.
        Order fromKsh, fromSfc;
    };
    // Swap draws: {2, 2, 2, 3} give TKY, GUM; {0, 2, 2, 3} GUM, TKY; {1, 1, 2, 3} NGY, GUM. Then
    // one draw for each base with bombers that a target reaches the scan of.
    const Case cases[] = {
        {"early war: not TKY, and not from KSH",
         {16, 12, 20, 6, 0, 0},
         {2, 2, 2, 3, 0, 0},
         1000,
         kNoOrder,
         {4, 2}},
        {"later: TKY from KSH, GUM from SFC", {17, 5, 1, 6, 0, 0}, {2, 2, 2, 3, 0, 0}, 1000, {4, 0}, {4, 2}},
        {"a base whose odds fail is left for the next target",
         {17, 5, 1, 6, 0, 0},
         {0, 2, 2, 3, 1, 0, 0},
         1000,
         {4, 0},
         {4, 2}},
        {"NGY out of every reach is not struck",
         {17, 5, 1, 6, 0, 0},
         {1, 1, 2, 3, 0, 0, 0},
         1000,
         {4, 2},
         kNoOrder},
        {"unlimited fuel reaches NGY", {17, 5, 1, 6, 0, 0}, {1, 1, 2, 3, 0, 0}, 65535, {4, 5}, {4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearForces();
        // The December date of year 16 is the early-war case that rules TKY out.
        setUDdate(&c.date);
        const WORD ksh = bomberAt(3, c.fuel);
        // Both bombers are made on every case, one at KSH (base 3) and one at SFC (base 4).
        const WORD sfc = bomberAt(4, c.fuel);
        ScriptedRandom draws{};
        for (int d : c.draws)
            draws.add({d});
        // A fresh table is built for each case after the bombers are made.
        planCompAirStrikes(kUs, makeUnitPosTable());
        EXPECT_EQ(orderOfTroop(kUs, ksh), c.fromKsh);
        EXPECT_EQ(orderOfTroop(kUs, sfc), c.fromSfc);
        EXPECT_EQ(draws.left(), 0u);
    }
}

TEST_F(AirStrikeTest, ScoutedEnemyUnitsInFairWeatherAreStruckByTheFirstBaseInReach) {
    const BYTE noPlan[6] = {};
    setCDplan(kUs, noPlan, 0);
    // Japan's home and capital become base 5, and base 5 is then given to America, so no enemy
    // home remains and only the scouted units are left as targets.
    setCDnoBase(kJapan, 5);
    setCDnoCapital(kJapan, 5);
    setBDnoCountry(5, kUs); // no enemy home left to strike
    today(17, 5, 1);
    const WORD seen = fleetAt(kJapan, pt(125, 50));
    // Only this fleet is marked scouted by America; its neighbour one cell away is not.
    bsetFDstatusScout(kJapan, seen, kUs);
    fleetAt(kJapan, pt(126, 50)); // unseen
    const WORD rainy = squadronAt(kJapan, pt(135, 60));
    bsetCpDstatusScout(kJapan, rainy, kUs);
    // Cell (13, 6) covers the scouted squadron at (135, 60) with weather 2.
    setWeatherCell(13, 6, 2);
    const WORD ksh = bomberAt(3, 1000);
    const WORD sfc = bomberAt(4, 1000);
    const WORD shortLegged = bomberAt(4, 100); // a radius of 40 miles
    // Two draws in all; KSH, 15 from the fleet on the x axis, takes it, and neither SFC bomber
    // gets an order.
    ScriptedRandom draws{0, 3};
    planCompAirStrikes(kUs, makeUnitPosTable());
    EXPECT_EQ(orderOfTroop(kUs, ksh), (Order{8, static_cast<WORD>(kJapan << 12 | seen)}));
    EXPECT_EQ(orderOfTroop(kUs, sfc), kNoOrder);
    EXPECT_EQ(orderOfTroop(kUs, shortLegged), kNoOrder);
    EXPECT_EQ(draws.left(), 0u);
}

} // namespace
