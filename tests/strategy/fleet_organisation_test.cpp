/*
 * Tests how ships are organised into squadrons and squadrons into fleets for country 0: joining,
 * leaving, renumbering, slot layout, taking over fleet orders, unloading a disposed transport,
 * refreshing after losses, and reporting bad numbers. The fixture rebuilds the unit types with one
 * added transport and gives the country a home base. Each test builds squadrons with putTroop and
 * joinTDtoCorps, then links them to fleets with joinCpDtoFleet or appendCpDtoFleet. It then reads
 * back places, slots, flagships, speeds and orders through the accessors. In these expectations,
 * 96 is what a squadron's fleet field and a fleet's flagship field hold when there is none. Most
 * tests end by requiring that no error was reported.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "strategy/fleet_organisation.h"
#include "support/data_fixture.h"
#include "support/force_fixture.h"
#include "support/test_env.h"
#include "support/unit_fixture.h"

namespace {

using qorv::test::reportedErrors;
using namespace qorv::test::force_unit;

// The unit-type index whose production stock setPNnum and getPNnum read and write in the disposal
// test.
constexpr WORD kTransport = 5; // kind 144, speed 10
constexpr BYTE kHomeBase = 3;
// The value each of a leaving squadron's five targets holds once it has left a fleet, as the
// leaving test expects.
constexpr DWORD kEmptyTarget = 0xF0C0F0C0;

class FleetOrganisationTest : public qorv::test::ForceTableTest {
  protected:
    // Unit types are torn down and set up again from the force records plus the transport, so that
    // the transport index exists. Country data must be allocated before the home base can be
    // written to it.
    void SetUp() override {
        ForceTableTest::SetUp();
        // The force types again, and a transport for the stock.
        qorv::test::tearDownTinyUnits();
        std::vector<qorv::test::UnitRecord> units = qorv::test::forceUnitRecords();
        units.push_back(qorv::test::UnitRecord(144, 0, "浜風丸型輸送船")
                            .u16(unit_field::kSpeedHigh, 10)
                            .u16(unit_field::kSpeedLow, 10)
                            .u8(unit_field::kScWat, 4));
        qorv::test::setUpUnitTypes(scratch(""), units);
        ASSERT_EQ(allocCountryData(), 1);
        setCDnoBase(0, kHomeBase);
    }
    // Country data is freed before the base teardown, undoing SetUp in reverse order.
    void TearDown() override {
        freeCountryData();
        ForceTableTest::TearDown();
    }

    // A squadron of `count` ships of the unit type, troops from `first` on, joined in order.
    static WORD squadronOf(WORD first, WORD count, WORD unit = kDestroyer) {
        const WORD corps = putCorps(0, 2);
        for (WORD i = 0; i < count; ++i) {
            putTroop(0, static_cast<WORD>(first + i), unit, corps);
            EXPECT_EQ(joinTDtoCorps(nullptr, 0, corps, static_cast<WORD>(first + i), i), 1);
        }
        return corps;
    }
    static WORD fleetPlace(WORD troop) {
        WORD place = 0;
        getTDrelaFleet(0, troop, &place);
        return place;
    }
    static DWORD strTarget(WORD corps, WORD i) {
        DWORD point = 0;
        getCpDstrTarget(0, corps, i, &point);
        return point;
    }
    // The low byte of the squadron's relation word is its slot in the fleet; the high byte is left
    // to the caller.
    static BYTE slotOf(WORD corps) { return static_cast<BYTE>(getCpDrela(0, corps) & 0xFF); }
};

TEST_F(FleetOrganisationTest, JoiningShipsLinesThemUpAndRenumberingClosesTheLine) {
    const WORD corps = putCorps(0, 2);
    for (WORD slot = 0; slot < 3; ++slot) {
        // The middle ship is a battleship, so the slowest ship bounds the squadron at 25; the
        // destroyer-only squadrons later show 35.
        putTroop(0, static_cast<WORD>(10 + slot), slot == 1 ? kBattleship : kDestroyer, corps);
        EXPECT_EQ(joinTDtoCorps(nullptr, 0, corps, static_cast<WORD>(10 + slot), slot), 1);
        EXPECT_EQ(getTDseqNo(0, static_cast<WORD>(10 + slot)), slot);
        EXPECT_EQ(getTDfFlagship(0, static_cast<WORD>(10 + slot)),
                  formationPlace(28, static_cast<BYTE>(8 + 8 * slot)));
        EXPECT_EQ(getTDtype(0, static_cast<WORD>(10 + slot)), slot == 0 ? 0 : 1);
    }
    EXPECT_EQ(getCpDnoFlagship(0, corps), 10);
    EXPECT_EQ(getCpDmaxSpeed(0, corps), 25);

    // Troop 13 is set to type 3 and sits in squadron 96. Joining it is refused, and its squadron
    // and type are left as they were.
    putTroop(0, 13, kDestroyer, 96);
    setTDtype(0, 13, 3);
    EXPECT_EQ(joinTDtoCorps(nullptr, 0, corps, 13, 6), 0);
    EXPECT_EQ(getTDnoCorps(0, 13), 96);
    EXPECT_EQ(getTDtype(0, 13), 3);

    // The flagship leaves: the next ship in line leads at the head and the last closes up.
    leaveTDfromCorps(0, 10);
    EXPECT_EQ(getTDtype(0, 10), 3);
    EXPECT_EQ(getCpDnoFlagship(0, corps), 11);
    const struct {
        WORD troop;
        BYTE type, seq;
        WORD place;
    } kAfter[] = {{11, 0, 0, formationPlace(24, 8)}, {12, 1, 1, formationPlace(24, 16)}};
    for (const auto& e : kAfter) {
        SCOPED_TRACE(e.troop);
        EXPECT_EQ(getTDtype(0, e.troop), e.type);
        EXPECT_EQ(getTDseqNo(0, e.troop), e.seq);
        EXPECT_EQ(getTDfFlagship(0, e.troop), e.place);
    }

    // A new flagship by hand leaves the order and places alone.
    EXPECT_EQ(setCorpsFlagship(0, 12), 1);
    EXPECT_EQ(getCpDnoFlagship(0, corps), 12);
    EXPECT_EQ(getTDtype(0, 12), 0);
    EXPECT_EQ(getTDtype(0, 11), 1);
    EXPECT_EQ(getTDseqNo(0, 12), 1);
    EXPECT_EQ(getTDfFlagship(0, 12), formationPlace(24, 16));
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(FleetOrganisationTest, AFleetLaysItsShipsOutByTheSlotTable) {
    const WORD fleet = newFleetData(0);
    // The low bytes are sorted as signed values to give slots, so -1 comes first. Each relation
    // also carries 0x01 in its high byte, which the reset must keep.
    const signed char kRelations[6] = {3, -1, 5, 0, 2, 4}; // stored order differs from slot order
    std::vector<WORD> squadrons;
    for (int i = 0; i < 6; ++i) {
        const WORD corps = squadronOf(static_cast<WORD>(20 + 3 * i), 3);
        setCpDnoFleet(0, corps, fleet);
        const WORD relation = static_cast<WORD>(0x0100 | static_cast<BYTE>(kRelations[i]));
        setCpDrela(0, corps, &relation);
        squadrons.push_back(corps);
    }
    // Slots are given by sorting on relation. Each squadron's ships are then placed at its slot's
    // table x, with y rising by 8 per ship from the slot's table y.
    resetFleetRelation(0, fleet);

    // Slot order: relation -1, 0, 2, 3, 4, 5 = squadrons 1, 3, 4, 0, 5, 2.
    const int kSlotOf[6] = {3, 0, 5, 1, 2, 4};
    EXPECT_EQ(getFDnoFlagship(0, fleet), squadrons[1]);
    for (int i = 0; i < 6; ++i) {
        const int slot = kSlotOf[i];
        SCOPED_TRACE(slot);
        EXPECT_EQ(getCpDrela(0, squadrons[i]), 0x0100 | slot); // the high byte is kept
        for (WORD j = 0; j < 3; ++j)
            EXPECT_EQ(fleetPlace(static_cast<WORD>(20 + 3 * i + j)),
                      formationPlace(kFleetSlotX[slot], static_cast<BYTE>(kFleetSlotY[slot] + 8 * j)));
    }
    EXPECT_TRUE(reportedErrors().empty());
}

// Seven squadrons with relations 0 to 6 exercise a table of six slots. The seventh keeps both its
// slot byte and the hand-set place of its ship.
TEST_F(FleetOrganisationTest, SquadronsPastTheLastSlotKeepTheirPlaces) {
    const WORD fleet = newFleetData(0);
    std::vector<WORD> squadrons;
    for (WORD i = 0; i < 7; ++i) {
        squadrons.push_back(squadronOf(static_cast<WORD>(700 + i), 1));
        setCpDnoFleet(0, squadrons.back(), fleet);
        const WORD relation = i;
        setCpDrela(0, squadrons.back(), &relation);
    }
    const WORD kept = 0x1234;
    setTDrelaFleet(0, 706, &kept);
    resetFleetRelation(0, fleet);
    EXPECT_EQ(fleetPlace(705), formationPlace(52, 16));
    EXPECT_EQ(fleetPlace(706), kept);
    EXPECT_EQ(slotOf(squadrons[6]), 6);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(FleetOrganisationTest, JoiningAFleetPutsTheSquadronInThePlaceAndTheHomePort) {
    const WORD fleet = newFleetData(0);
    setFDnoFlagship(0, fleet, 96);
    const WORD empty = putCorps(0, 2);
    // An empty squadron's speed is computed first. Joining it succeeds but leaves the fleet
    // without a flagship squadron.
    compCpDmaxSpeed(0, empty); // no ships: no limit on the fleet's speed
    EXPECT_EQ(joinCpDtoFleet(nullptr, 0, fleet, empty, 0), 1);
    EXPECT_EQ(getFDnoFlagship(0, fleet), 96); // no ships, no flagship squadron

    const WORD corps = squadronOf(40, 2, kBattleship);
    // Status bit 0x02 is set before a join at slot 6, which lies past the six slots. That join is
    // refused, and the squadron stays outside any fleet with 0x03 in its status.
    bsetCpDstatus(0, corps, 0x02);
    EXPECT_EQ(joinCpDtoFleet(nullptr, 0, fleet, corps, 6), 0);
    EXPECT_EQ(getCpDnoFleet(0, corps), 96);
    EXPECT_EQ(getCpDstatus(0, corps), 0x03);

    // A join at slot 0 succeeds. The squadron becomes the flagship squadron and its status reads
    // 0x11. It is also moved to the home base, which fills both halves of its position word.
    EXPECT_EQ(joinCpDtoFleet(nullptr, 0, fleet, corps, 0), 1);
    EXPECT_EQ(getCpDnoFleet(0, corps), fleet);
    EXPECT_EQ(slotOf(corps), 0);
    EXPECT_EQ(getFDnoFlagship(0, fleet), corps);
    EXPECT_EQ(fleetPlace(40), formationPlace(24, 8));
    EXPECT_EQ(fleetPlace(41), formationPlace(24, 16));
    EXPECT_EQ(getCpDstatus(0, corps), 0x11);
    DWORD position = 0;
    getCpDposition(0, corps, &position);
    EXPECT_EQ(position, DWORD{kHomeBase} << 16 | kHomeBase);
    EXPECT_EQ(getFDmaxSpeed(0, fleet), 25);

    const WORD third = squadronOf(50, 2);
    // A later squadron at slot 3 does not take the lead. Its two ships start at y 0 in column 40.
    EXPECT_EQ(joinCpDtoFleet(nullptr, 0, fleet, third, 3), 1);
    EXPECT_EQ(getFDnoFlagship(0, fleet), corps);
    EXPECT_EQ(fleetPlace(50), formationPlace(40, 0));
    EXPECT_EQ(fleetPlace(51), formationPlace(40, 8));
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(FleetOrganisationTest, AppendingTakesOverTheFleetsOrdersUntilTheFleetIsFull) {
    const WORD fleet = newFleetData(0);
    // Status, position, five targets, long move, direction and speed type are set on the fleet.
    // The test then checks that every appended squadron copies them.
    bsetFDstatus(0, fleet, 0x80);
    const DWORD at = 0x00500120;
    setFDposition(0, fleet, &at);
    for (WORD i = 0; i < 5; ++i) {
        const DWORD point = 0x00100010u * (i + 1);
        setFDstrTarget(0, fleet, i, &point);
    }
    setFDlongMove(0, fleet, 700);
    setFDstrDirection(0, fleet, 5);
    setFDtypeSpeed(0, fleet, 2);

    std::vector<WORD> squadrons;
    for (WORD i = 0; i < 7; ++i) {
        squadrons.push_back(squadronOf(static_cast<WORD>(60 + 2 * i), 2));
        // Each append takes the next free slot in call order, so the squadron appended i-th gets
        // relation i. The first appended becomes the flagship squadron.
        appendCpDtoFleet(0, squadrons.back(), fleet);
    }
    EXPECT_EQ(getFDnoFlagship(0, fleet), squadrons[0]);
    for (WORD i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const WORD corps = squadrons[i];
        EXPECT_EQ(getCpDnoFleet(0, corps), fleet);
        EXPECT_EQ(getCpDrela(0, corps), i);
        EXPECT_NE(getCpDstatus(0, corps) & 0x10, 0);
        DWORD position = 0;
        getCpDposition(0, corps, &position);
        EXPECT_EQ(position, at);
        for (WORD t = 0; t < 5; ++t)
            EXPECT_EQ(strTarget(corps, t), 0x00100010u * (t + 1));
        EXPECT_EQ(getCpDlongMove(0, corps), 700);
        EXPECT_EQ(getCpDstrDirection(0, corps), 5);
        EXPECT_EQ(getCpDtypeSpeed(0, corps), 2);
        // The second ship of each squadron lies 8 below its slot's table y.
        EXPECT_EQ(fleetPlace(static_cast<WORD>(60 + 2 * i + 1)),
                  formationPlace(kFleetSlotX[i], static_cast<BYTE>(kFleetSlotY[i] + 8)));
    }
    // The seventh finds the fleet full.
    EXPECT_EQ(getCpDnoFleet(0, squadrons[6]), 96);
    EXPECT_EQ(getCpDlongMove(0, squadrons[6]), 0);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(FleetOrganisationTest, LeavingAFleetTakesItsPlaceButNoneOfItsTargets) {
    const WORD fleet = newFleetData(0);
    bsetFDstatus(0, fleet, 0x80);
    const DWORD at = 0x00300040;
    setFDposition(0, fleet, &at);
    const DWORD target = 0x00110022;
    setFDstrTarget(0, fleet, 0, &target);
    setFDlongMove(0, fleet, 300);
    setFDstrDirection(0, fleet, 6);
    setFDtypeSpeed(0, fleet, 1);
    const WORD lead = squadronOf(100, 1, kBattleship);
    const WORD second = squadronOf(110, 2);
    const WORD third = squadronOf(120, 1);
    for (WORD corps : {lead, second, third})
        appendCpDtoFleet(0, corps, fleet);

    // Leaving with 1 copies the fleet's position, direction and speed type and sets status bit
    // 0x10. It clears all five targets to kEmptyTarget and the long move to 0.
    inheritFleetOrders(0, lead, 1);
    EXPECT_EQ(getCpDnoFleet(0, lead), 96);
    DWORD position = 0;
    getCpDposition(0, lead, &position);
    EXPECT_EQ(position, at);
    for (WORD t = 0; t < 5; ++t)
        EXPECT_EQ(strTarget(lead, t), kEmptyTarget);
    EXPECT_EQ(getCpDlongMove(0, lead), 0);
    EXPECT_EQ(getCpDstrDirection(0, lead), 6);
    EXPECT_EQ(getCpDtypeSpeed(0, lead), 1);
    EXPECT_NE(getCpDstatus(0, lead) & 0x10, 0);

    // The others close up, the next one leads, and the fleet is laid out anew.
    EXPECT_EQ(getFDnoFlagship(0, fleet), second);
    // The remaining squadrons are renumbered from slot 0 in their old order. The two-ship squadron
    // sits at x 24 and the one-ship squadron at x 32.
    EXPECT_EQ(slotOf(second), 0);
    EXPECT_EQ(slotOf(third), 1);
    EXPECT_EQ(fleetPlace(110), formationPlace(24, 8));
    EXPECT_EQ(fleetPlace(120), formationPlace(32, 8));

    // The last squadron leaves an existing fleet with no flagship squadron.
    inheritFleetOrders(0, third, 0);
    EXPECT_EQ(getFDnoFlagship(0, fleet), second);
    EXPECT_EQ(getFDmaxSpeed(0, fleet), 35);
    inheritFleetOrders(0, second, 0);
    EXPECT_EQ(checkFDexistence(0, fleet), 1);
    EXPECT_EQ(getFDnoFlagship(0, fleet), 96);
    EXPECT_EQ(getFDmaxSpeed(0, fleet), 0xFFFF);

    // A squadron in no fleet has nothing to take over.
    setCpDlongMove(0, second, 9);
    // A squadron outside any fleet takes nothing over, so its long move keeps the 9 set just
    // before.
    inheritFleetOrders(0, second, 1);
    EXPECT_EQ(getCpDlongMove(0, second), 9);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(FleetOrganisationTest, DisposingATransportPutsEverythingAboardAshoreAndStocksTheShip) {
    // The stock rises from 5 to 6, while 0xFFFF and 0xFFFE come back unchanged after disposal.
    const struct { WORD stock, after; } kStocks[] = {{5, 6}, {0xFFFF, 0xFFFF}, {0xFFFE, 0xFFFE}};
    WORD ship = 200;
    for (const auto& s : kStocks) {
        SCOPED_TRACE(s.stock);
        ship = static_cast<WORD>(ship + 10);
        // The offset of 10 per case keeps the three transports and their divisions on separate
        // troop numbers.
        const WORD corps = squadronOf(ship, 3, kTransport);
        const DWORD inPort = DWORD{kHomeBase} << 16 | kHomeBase;
        setCpDposition(0, corps, &inPort);
        const WORD firstDivision = static_cast<WORD>(ship + 5);
        for (WORD d = firstDivision; d < firstDivision + 3; ++d) {
            putTroop(0, d, kDivision, 225);
            setTDtype(0, d, 2);
            // The carrier field holds the ship's number plus one, here and in the reserve case
            // alike. Disposing that ship unloads all three divisions.
            setTDnoCarrier(0, d, static_cast<WORD>(ship + 1));
        }
        setPNnum(0, kTransport, s.stock);

        disposeTDship(0, ship);
        for (WORD d = firstDivision; d < firstDivision + 3; ++d) {
            SCOPED_TRACE(d);
            EXPECT_EQ(checkTDexistence(0, d), 1);
            // Each unloaded division becomes type 4, sits in the home base's number as its
            // squadron, and has its carrier field cleared.
            EXPECT_EQ(getTDtype(0, d), 4);
            EXPECT_EQ(getTDnoCorps(0, d), kHomeBase);
            EXPECT_EQ(getTDnoCarrier(0, d), 0);
        }
        EXPECT_EQ(getPNnum(0, kTransport), s.after);
        EXPECT_EQ(checkTDexistence(0, ship), 0);
        // The disposed ship is deleted. The next ship leads as type 0, and the remaining two close
        // up to (24, 8) and (24, 16).
        EXPECT_EQ(getCpDnoFlagship(0, corps), ship + 1);
        EXPECT_EQ(getTDtype(0, static_cast<WORD>(ship + 1)), 0);
        EXPECT_EQ(getTDfFlagship(0, static_cast<WORD>(ship + 1)), formationPlace(24, 8));
        EXPECT_EQ(getTDfFlagship(0, static_cast<WORD>(ship + 2)), formationPlace(24, 16));
        // The squadron is removed before the next case builds its own.
        killCorpsDataDown(0, corps);
    }

    // A transport in reserve lies at the home base, whatever squadron its record last named.
    const WORD elsewhere = squadronOf(260, 1);
    const DWORD away = 0x00070007;
    setCpDposition(0, elsewhere, &away);
    // This transport is type 3 and named squadron elsewhere. Disposing it still lands its division
    // at the home base and leaves that squadron's flagship as it was.
    putTroop(0, 270, kTransport, elsewhere);
    setTDtype(0, 270, 3);
    putTroop(0, 271, kDivision, 225);
    setTDtype(0, 271, 2);
    setTDnoCarrier(0, 271, 270 + 1);
    disposeTDship(0, 270);
    EXPECT_EQ(getTDtype(0, 271), 4);
    EXPECT_EQ(getTDnoCorps(0, 271), kHomeBase);
    EXPECT_EQ(getCpDnoFlagship(0, elsewhere), 260);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(FleetOrganisationTest, ASquadronKeepsAFlagshipAmongItsShips) {
    const WORD fleet = newFleetData(0);
    const WORD corps = squadronOf(300, 3);
    setTDnoUnit(0, 302, kBattleship);
    EXPECT_EQ(joinCpDtoFleet(nullptr, 0, fleet, corps, 0), 1);
    setCpDstrScout(0, corps, 0);
    setTDtype(0, 300, 3); // the flagship leaves without the squadron hearing of it

    // The refresh sees that its flagship is no longer type 0 and promotes the next ship aboard. It
    // then recomputes the squadron's and the fleet's speed and scout values, which were zeroed
    // just before.
    EXPECT_EQ(refreshCorpsData(0, corps), 1);
    EXPECT_EQ(getCpDnoFlagship(0, corps), 301);
    EXPECT_EQ(getTDtype(0, 301), 0);
    EXPECT_EQ(getTDtype(0, 302), 1);
    EXPECT_EQ(getCpDmaxSpeed(0, corps), 25);
    EXPECT_EQ(getCpDstrScout(0, corps), 30);
    EXPECT_EQ(getFDmaxSpeed(0, fleet), 25);
    EXPECT_EQ(getFDstrScout(0, fleet), 30);

    // A flagship still aboard keeps its role even when it is not first in line.
    setCorpsFlagship(0, 302);
    // Troop 302 was made flagship by hand while out of line, and the refresh keeps it. Troop 301
    // goes back to type 1.
    EXPECT_EQ(refreshCorpsData(0, corps), 1);
    EXPECT_EQ(getCpDnoFlagship(0, corps), 302);
    EXPECT_EQ(getTDtype(0, 301), 1);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(FleetOrganisationTest, AnEmptySquadronIsDeletedAndAnEmptyFleetWithIt) {
    const WORD fleet = newFleetData(0);
    const WORD corps = squadronOf(400, 1);
    EXPECT_EQ(joinCpDtoFleet(nullptr, 0, fleet, corps, 0), 1);
    ASSERT_EQ(getFDnoFlagship(0, fleet), corps);

    // Killing the only ship deletes its squadron, and with it the fleet that the squadron led.
    killTroopData(0, 400, 1);
    EXPECT_EQ(checkCpDexistence(0, corps), 0);
    EXPECT_EQ(checkFDexistence(0, fleet), 0);

    // A fleet with squadrons stays; one without goes.
    const WORD kept = newFleetData(0);
    EXPECT_EQ(joinCpDtoFleet(nullptr, 0, kept, squadronOf(410, 1), 0), 1);
    // The fleet refresh returns 1 and recomputes the speed while squadrons remain. It returns 0
    // and deletes the fleet when none are left.
    EXPECT_EQ(refreshFleetData(0, kept), 1);
    EXPECT_EQ(getFDmaxSpeed(0, kept), 35);
    const WORD bare = newFleetData(0);
    EXPECT_EQ(refreshFleetData(0, bare), 0);
    EXPECT_EQ(checkFDexistence(0, bare), 0);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(FleetOrganisationTest, ALostFlagshipSquadronHandsTheFleetOn) {
    struct Case {
        const char* name;
        BYTE mode;
        bool secondEntered, thirdEntered;
        bool thirdIndependent;
        int expectedLead; // 1 second, 2 third
    };
    const Case kCases[] = {
        {"on the map the next by slot leads", 0, false, true, true, 1},
        {"in battle the first still fighting leads", 1, false, true, true, 2},
        {"in battle with none fighting the next by slot leads", 1, false, false, false, 1},
        {"in battle the next by slot when it fights", 1, true, true, false, 1},
    };
    WORD first = 500;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        first = static_cast<WORD>(first + 10);
        const WORD t1 = first, t2 = static_cast<WORD>(first + 1), t3 = static_cast<WORD>(first + 2);
        // Mode 0 is set while the fleet is built, and the case's mode only just before the
        // flagship is lost.
        setUDmode(0);
        const WORD fleet = newFleetData(0);
        const WORD lead = squadronOf(t1, 1);
        const WORD second = squadronOf(t2, 1, kBattleship);
        const WORD third = squadronOf(t3, 1);
        // Slots set so that the squadron numbers' order is not the slot order.
        EXPECT_EQ(joinCpDtoFleet(nullptr, 0, fleet, lead, 0), 1);
        EXPECT_EQ(joinCpDtoFleet(nullptr, 0, fleet, third, 2), 1);
        // The third squadron joins before the second, so numbering order and slot order differ and
        // the choice must follow slots.
        EXPECT_EQ(joinCpDtoFleet(nullptr, 0, fleet, second, 1), 1);
        if (c.secondEntered) bsetTDstatus2(0, t2, 0x02);
        if (c.thirdEntered) bsetTDstatus2(0, t3, 0x02);
        if (c.thirdIndependent) setCpDindepend(0, third);
        setFDfMove(0, fleet, 1);
        setUDmode(c.mode);

        // Making the lead's only ship type 3 empties the lead squadron. The refresh therefore
        // deletes it and hands the fleet on.
        setTDtype(0, t1, 3);
        EXPECT_EQ(refreshCorpsData(0, lead), 0);
        EXPECT_EQ(checkCpDexistence(0, lead), 0);
        EXPECT_EQ(checkFDexistence(0, fleet), 1);
        // In mode 1 the first squadron still fighting leads, the third in the second case. With
        // none fighting, or with the next by slot fighting, the next by slot leads as in mode 0.
        const WORD expected = c.expectedLead == 1 ? second : third;
        EXPECT_EQ(getFDnoFlagship(0, fleet), expected);
        // A squadron moving on its own that now leads gathers the fleet on itself: the move step
        // taken at once leaves the fleet waiting for its members to close up (7).
        const bool gathers = c.mode == 1 && c.thirdIndependent && expected == third;
        EXPECT_EQ(checkCpDindepend(0, third), c.thirdIndependent && !gathers ? 1 : 0);
        EXPECT_EQ(getFDfMove(0, fleet), gathers ? 7 : 1);
        EXPECT_EQ(getFDmaxSpeed(0, fleet), 25);

        setUDmode(0);
        // The mode is set back and the fleet removed with all it holds, so the next case starts
        // from mode 0.
        killFleetDataDown(0, fleet);
    }
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(FleetOrganisationTest, BadNumbersAreReportedAndChangeNothing) {
    const WORD fleet = newFleetData(0);
    const WORD corps = squadronOf(600, 1);
    const struct {
        const char* report;
        std::function<void()> call;
    } kCalls[] = {
        {"国番号(joinCpDtoFleet)\n", [&] { EXPECT_EQ(joinCpDtoFleet(nullptr, 5, fleet, corps, 0), 0); }},
        {"艦隊番号(appendCpDtoFleet)\n", [&] { appendCpDtoFleet(0, corps, 16); }},
        {"戦隊番号(inheritFleetOrders)\n", [&] { inheritFleetOrders(0, 96, 1); }},
        {"部隊番号(joinTDtoCorps)\n", [&] { EXPECT_EQ(joinTDtoCorps(nullptr, 0, corps, 850, 1), 0); }},
        {"戦隊番号(renumberCorpsMembers)\n", [&] { renumberCorpsMembers(0, 225); }},
        {"艦隊番号(resetFleetRelation)\n", [&] { resetFleetRelation(0, 96); }},
        {"戦隊番号(refreshCorpsData)\n", [&] { EXPECT_EQ(refreshCorpsData(0, 96), 1); }},
        {"国番号(refreshFleetData)\n", [&] { EXPECT_EQ(refreshFleetData(7, 0), 1); }},
        {"部隊番号(disposeTDship)\n", [&] { disposeTDship(0, kNoTroopNumber); }},
    };
    // The bytes of troop 600 are taken before the bad calls, and are compared after them to show
    // that nothing was changed.
    const auto before = qorv::test::troopBytes(0, 600);
    for (const auto& c : kCalls) {
        // The headless state is made fresh before each call, so each call must report exactly its
        // own message and nothing more.
        qorv::test::freshHeadless();
        c.call();
        EXPECT_EQ(reportedErrors(), std::vector<std::string>{c.report});
    }
    EXPECT_EQ(qorv::test::troopBytes(0, 600), before);

    // A carried troop's "no squadron" asks for nothing.
    qorv::test::freshHeadless();
    // Squadron 225 is refused elsewhere, but a refresh of it returns 1 without any report, and the
    // real squadron and fleet are left as they were.
    EXPECT_EQ(refreshCorpsData(0, 225), 1);
    EXPECT_TRUE(reportedErrors().empty());
    EXPECT_EQ(getCpDnoFleet(0, corps), 96);
    EXPECT_EQ(checkFDexistence(0, fleet), 1);
}

} // namespace
