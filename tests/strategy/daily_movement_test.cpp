/*
 * Unit tests of the strategy map's daily step: runDailyMovement moving fleets and squadrons along
 * waypoints and lane routes, burning fuel, resupplying and taking units into port, plus the range,
 * supply, training, production-day and turn-round helpers it relies on. SetUp writes and loads a
 * scratch file of thirteen unit types, most with consumption 10 at every speed, so a ship burns
 * one fuel per mile. Fleets and squadrons are then built straight into the tables with fleetAt and
 * squadronAt. Positions are packed by pt, and the top bits kFinal and kWest mark an arriving point
 * and a westward point. Looping cases call clearForces first, so units from an earlier case do not
 * linger in the tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/production_lines.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/settings.h"
#include "strategy/base_networks.h"
#include "strategy/daily_movement.h"
#include "strategy/unit_moves.h"
#include "strategy/unit_notices.h"
#include "strategy/unit_settings.h"
#include "support/campaign_fixture.h"
#include "support/data_fixture.h"
#include "support/message_answers.h"
#include "support/notice_fixture.h"
#include "support/unit_fixture.h"

namespace {

using qorv::test::UnitRecord;

// The test's unit types: fuel consumption 10 at every speed (a mile a point), unless said.
constexpr WORD kShip = 0;          // kind 0x87, fuel 1000, 100 carried
constexpr WORD kTransport = 1;     // kind 0x90 (left out of the carried-fuel count)
constexpr WORD kSubmarine = 2;     // kind 33, fuel 1000, 100 carried
constexpr WORD kFortress = 3;      // kind 38, unlimited fuel
constexpr WORD kPlane = 4;         // kind 0x45, fuel 100
constexpr WORD kUnlimited = 5;     // kind 0x80, unlimited fuel
constexpr WORD kCruiser = 6;       // kind 0x85
constexpr WORD kNoUse = 7;         // kind 0x87, consumption 0
constexpr WORD kHeavyUse = 8;      // kind 0x87, fuel 500, consumption 40
constexpr WORD kDryShip = 9;       // kind 0x87, fuel 1000, nothing carried
constexpr WORD kCarrierShip = 10;  // kind 0x82, room for 1 aircraft (boarding mask 0x01)
constexpr WORD kTorpedoPlane = 11; // kind 0x45, boards through mask 0x01
constexpr WORD kGlider = 12;       // kind 0x45, fuel 100, consumption 0

// Packs a map cell into one DWORD, x in bits 0 to 15 and y in bits 16 to 31; the tests read it
// back with & 0xFFFF and >> 16. For example, pt(110, 100) is 0x0064006E.
constexpr DWORD pt(WORD x, WORD y) {
    return x | static_cast<DWORD>(y) << 16;
}
// Both are the word's top bit. kFinal or'd into x marks a leg's last point, where the fleets below
// enter port. kWest or'd into y sends the leg west across the map's seam instead of east.
constexpr WORD kFinal = 0x8000;
constexpr WORD kWest = 0x8000;

// Built on NoticeTest, so the unit notices raised during a day can be read back afterwards.
class DailyMovementTest : public qorv::test::NoticeTest {
  protected:
    static constexpr WORD kSlow = 60;
    // Fast enough that the fuel, not the speed, limits a day.
    static constexpr WORD kFast = 400;
    // Dialogs are answered and the message pause is turned off before any movement can raise a
    // notice. The naval bases are loaded before any unit is placed near them.
    void SetUp() override {
        NoticeTest::SetUp();
        qorv::test::answerMessageDialogs();
        // The player's notices close themselves, as with the message pause off.
        setStrMessPause(0);
        loadNavalBases();
        using namespace unit_field;
        // Builds one type record. Every type gets 1000 in kCPoint and speed 30 high and low; the
        // types differ only in kind, tank size, the three consumption bytes (one value for all
        // speeds) and the carried-fuel figure.
        auto type = [](BYTE kind, const char* name, WORD fuel, BYTE use, WORD carried) {
            return UnitRecord(kind, 0, name)
                .u16(kCPoint, 1000)
                .u16(kFPoint, fuel)
                .u8(kFConv, use)
                .u8(kFConv + 1, use)
                .u8(kFConv + 2, use)
                .u16(kTransFuel, carried)
                .u16(kSpeedHigh, 30)
                .u16(kSpeedLow, 30);
        };
        // The records' order is the type number: each index must match the kShip to kGlider
        // constants above, which the tests pass to newTroopData.
        const std::vector<UnitRecord> types = {
            type(0x87, "試験駆逐艦", 1000, 10, 100),
            type(0x90, "試験輸送船", 1000, 10, 100),
            type(33, "試験潜水艦", 1000, 10, 100),
            type(38, "試験海中要塞", 65535, 10, 0),
            type(0x45, "試験艦戦", 100, 10, 0),
            type(0x80, "試験原子力艦", 65535, 10, 0),
            type(0x85, "試験重巡", 1000, 10, 0),
            type(0x87, "試験無燃費艦", 1000, 0, 100),
            type(0x87, "試験大食艦", 500, 40, 0),
            type(0x87, "試験空荷艦", 1000, 10, 0),
            type(0x82, "試験空母", 1000, 10, 0).u8(kCarrier, 0x01).u16(kCapacity, 1),
            type(0x45, "試験艦攻", 100, 10, 0).u8(kBoarding, 0x01).u16(kCapacity, 1),
            type(0x45, "試験滑空機", 100, 0, 0),
        };
        // The records are laid end to end into one file. loadUnitTypeFile returns the number of
        // bytes it read, so a short or refused load fails the size check.
        std::vector<std::uint8_t> file;
        for (const auto& r : types)
            file.insert(file.end(), r.bytes().begin(), r.bytes().end());
        qorv::test::writeBytes(scratch("movement.unt"), file);
        ASSERT_EQ(loadUnitTypeFile(scratch("movement.unt").c_str()), file.size());
    }

    // A fleet at sea at the point with one squadron of the kind holding ships of the types, at the
    // maximum speed given (60 makes a day's cruise shorter than 100 miles).
    static WORD fleetAt(WORD country, DWORD at, std::initializer_list<WORD> types, WORD kind = 2,
                        WORD speed = kSlow) {
        // The waypoint slots are emptied so that no leftover target moves the fleet. The fleet's
        // maximum speed is then copied from the squadron's, which kSlow or kFast set.
        const WORD fleet = newFleetData(country);
        setFDposition(country, fleet, &at);
        for (WORD slot = 0; slot < kStrTargetCount; ++slot)
            setFDstrTarget(country, fleet, slot, &kNoStrTarget);
        const WORD corps = squadronAt(country, at, types, kind, fleet, speed);
        setFDmaxSpeed(country, fleet, getCpDmaxSpeed(country, corps));
        setFDtypeSpeed(country, fleet, 1);
        return fleet;
    }
    static WORD squadronAt(WORD country, DWORD at, std::initializer_list<WORD> types, WORD kind = 2,
                           WORD fleet = kCorpsOutsideFleet, WORD speed = kSlow) {
        // Passing kCorpsOutsideFleet as the fleet gives a loose squadron. Each troop is switched
        // to kMemberType right after it is created.
        const WORD corps = newCorpsData(country, fleet);
        setCpDkind(country, corps, kind);
        setCpDposition(country, corps, &at);
        for (WORD slot = 0; slot < kStrTargetCount; ++slot)
            setCpDstrTarget(country, corps, slot, &kNoStrTarget);
        for (WORD type : types) {
            const WORD troop = newTroopData(country, corps, type);
            setTDtype(country, troop, kMemberType);
        }
        setCpDmaxSpeed(country, corps, speed);
        setCpDtypeSpeed(country, corps, 1);
        return corps;
    }
    // Writes the points into slots from 0 and fills the rest with kNoStrTarget. The movement tests
    // expect slot 0 to hold the point the current leg started from.
    static void setWaypoints(WORD country, WORD fleet, std::initializer_list<DWORD> points) {
        WORD slot = 0;
        for (DWORD p : points)
            setFDstrTarget(country, fleet, slot++, &p);
        for (; slot < kStrTargetCount; ++slot)
            setFDstrTarget(country, fleet, slot, &kNoStrTarget);
    }
    // Reads one waypoint slot; an empty slot reads as kNoStrTarget.
    static DWORD target(WORD country, WORD fleet, WORD slot) {
        DWORD v = 0;
        getFDstrTarget(country, fleet, slot, &v);
        return v;
    }
    static std::vector<WORD> troopsOfCorps(WORD country, WORD corps) {
        return troopsOfSquadron(country, corps);
    }
    // Requires the fleet to have a first squadron holding at least one troop, since both front()
    // calls assume it.
    static WORD firstTroop(WORD country, WORD fleet) {
        return troopsOfSquadron(country, squadronsOfFleet(country, fleet).front()).front();
    }
    // The fleet's day allowance made exactly `miles`: its ships burn no more than it has.
    static void allowance(WORD country, WORD fleet, WORD miles) {
        // The tests treat longMove as the miles already run on the current leg. Setting it to
        // miles minus the cruise speed therefore leaves the fleet `miles` along the leg after one
        // day's cruise: with a cruise of, say, 50, miles 224 stores 174. The assert keeps the WORD
        // subtraction from wrapping.
        const WORD cruise = getFDcruiseSpeed(country, fleet);
        ASSERT_LT(cruise, miles);
        setFDlongMove(country, fleet, static_cast<WORD>(miles - cruise));
    }
};

// The 10-cell leg ends exactly at the allowance, so slot 0 is cleared. The 11-cell leg stops one
// cell short at x 110, keeps its start in slot 0, and holds the 224 miles run in longMove.
TEST_F(DailyMovementTest, ALegAsLongAsTheAllowanceIsReachedOneCellMoreStopsInside) {
    struct Case {
        WORD cells;
        DWORD position;
        WORD longMove;
        DWORD slot0;
    };
    // 10 cells are 224 miles, 11 cells 246.
    const Case cases[] = {
        {10, pt(110, 100), 224, kNoStrTarget},
        {11, pt(110, 100), 224, pt(100, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        clearForces();
        const WORD fleet = fleetAt(0, pt(100, 100), {kUnlimited});
        setWaypoints(0, fleet, {pt(100, 100), pt(static_cast<WORD>(100 + c.cells), 100)});
        allowance(0, fleet, 224);
        runDailyMovement();
        EXPECT_EQ(fleetPosition(0, fleet), c.position);
        // longMove is checked only when a leg is still under way; after a finished leg its value
        // is not asserted.
        if (c.slot0 != kNoStrTarget) {
            EXPECT_EQ(getFDlongMove(0, fleet), c.longMove);
        }
        EXPECT_EQ(target(0, fleet, 0), c.slot0);
        EXPECT_EQ(getFDstrDirection(0, fleet), 2) << "east";
    }
}

// A cell is 22.4 miles and only whole cells are moved. So 100 miles is 4 cells (x 6) and 224 is 10
// (x 0). 336 is 15 cells, which wraps to x 795 on the 800-cell row, and 448 is 20 cells (x 790).
TEST_F(DailyMovementTest, AWestwardLegCrossesTheSeamAndNeverStandsPastIt) {
    struct Case {
        WORD miles;
        WORD x;
    };
    // 20 cells (448 miles) from x 10 west to x 790.
    const Case cases[] = {{100, 6}, {224, 0}, {336, 795}, {448, 790}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.miles);
        clearForces();
        const WORD fleet = fleetAt(0, pt(10, 100), {kUnlimited});
        setWaypoints(0, fleet, {pt(10, 100), pt(790, 100 | kWest)});
        allowance(0, fleet, c.miles);
        runDailyMovement();
        const DWORD at = fleetPosition(0, fleet);
        EXPECT_EQ(at, pt(c.x, 100));
        // x stays below 800 in every case: the seam is crossed by wrapping, not by standing at x
        // 800 or beyond.
        EXPECT_LT(at & 0xFFFF, 800u);
    }
}

// The start point plus four more gives four 1-cell legs. With 1000 miles to spare, all four finish
// in one day and every slot is emptied.
TEST_F(DailyMovementTest, UpToFourWaypointsADayAndTheListMovesUp) {
    const WORD fleet = fleetAt(0, pt(100, 100), {kUnlimited});
    setWaypoints(0, fleet, {pt(100, 100), pt(101, 100), pt(102, 100), pt(103, 100), pt(104, 100)});
    allowance(0, fleet, 1000);
    runDailyMovement();
    EXPECT_EQ(fleetPosition(0, fleet), pt(104, 100)) << "the fourth waypoint ends the day";
    for (WORD slot = 0; slot < kStrTargetCount; ++slot)
        EXPECT_EQ(target(0, fleet, slot), kNoStrTarget);

    // Two points passed, the third leg under way: the point last reached heads the list.
    setWaypoints(0, fleet, {pt(100, 100), pt(110, 100), pt(120, 100), pt(200, 100)});
    const DWORD at = pt(100, 100);
    setFDposition(0, fleet, &at);
    // 672 miles is 30 cells: 10 cells to x 110, 10 more to x 120, then 10 of the 80-cell leg to x
    // 130. That leaves 224 miles run on the unfinished leg.
    allowance(0, fleet, 224 * 3);
    runDailyMovement();
    EXPECT_EQ(fleetPosition(0, fleet), pt(130, 100));
    EXPECT_EQ(target(0, fleet, 0), pt(120, 100));
    EXPECT_EQ(target(0, fleet, 1), pt(200, 100));
    EXPECT_EQ(target(0, fleet, 2), kNoStrTarget);
    EXPECT_EQ(getFDlongMove(0, fleet), 224);
}

// Neither fleet has waypoints, so no fuel is burned. The player's empty troop is reported again
// each day, and the computer fleet's full ship is left untouched.
TEST_F(DailyMovementTest, IdleFleetsBurnNothingButThePlayersDryTroopStaysDry) {
    const WORD ours = fleetAt(0, pt(100, 100), {kShip, kShip});
    const WORD theirs = fleetAt(1, pt(200, 100), {kShip});
    const WORD dry = firstTroop(0, ours);
    setTDfuel(0, dry, 0);
    const WORD full = troopsOfSquadron(0, squadronsOfFleet(0, ours).front()).back();
    for (int day = 0; day < 2; ++day) {
        // The shown-event record is reset each day, so the assertion sees that day's notice and
        // not one kept from the day before.
        resetUnitNoticeState();
        runDailyMovement();
        // Told every day, and kept: the player decides what to do with it.
        const UnitEventShown& told = getUnitEventShown();
        ASSERT_NE(told.line1, nullptr) << "day " << day;
        EXPECT_EQ(cp932ToUtf8(told.line1), "我、燃料物資欠乏ノ為") << "day " << day;
        EXPECT_EQ(checkTDexistence(0, dry), 1);
        EXPECT_EQ(getTDfuel(0, dry), 0);
        EXPECT_EQ(getTDfuel(0, full), 1000);
        EXPECT_EQ(getTDfuel(1, firstTroop(1, theirs)), 1000);
    }
}

// At consumption 10 a mile costs one fuel, so 1000 − 301 leaves 699. A kind-6 convoy burns half,
// 301 / 2 truncated to 150, leaving 850. Exactly 301 fuel runs the tank to 0: the player's ship is
// kept, but the computer's is removed.
TEST_F(DailyMovementTest, FuelBurnsForTheDistanceAndEqualFuelRunsDry) {
    struct Case {
        const char* what;
        WORD country;
        WORD kind;   // squadron kind: 6 a transport convoy burns half
        WORD fuel;   // before
        WORD after;  // fuel after
        BYTE exists; // the troop afterwards
    };
    // A leg of 14 cells (313 miles) entered 12 miles in: 301 miles today.
    const Case cases[] = {
        {"a warship", 1, 2, 1000, 699, 1},
        {"a transport convoy burns for 150", 1, 6, 1000, 850, 1},
        {"the player's ship with exactly the day's fuel", 0, 2, 301, 0, 1},
        {"a computer ship with exactly the day's fuel", 1, 2, 301, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearForces();
        // kFast makes the fleet fast enough to reach the leg's end, so the distance, and with it
        // the fuel burned, is the same in every case.
        const WORD fleet = fleetAt(c.country, pt(100, 100), {kShip}, c.kind, kFast);
        const WORD troop = firstTroop(c.country, fleet);
        setTDfuel(c.country, troop, c.fuel);
        setWaypoints(c.country, fleet, {pt(100, 100), pt(114, 100)});
        setFDlongMove(c.country, fleet, 12);
        runDailyMovement();
        EXPECT_EQ(fleetPosition(c.country, fleet), pt(114, 100));
        // Existence is checked first, since a removed troop has no fuel worth reading.
        EXPECT_EQ(checkTDexistence(c.country, troop), c.exists);
        if (c.exists == 1) {
            EXPECT_EQ(getTDfuel(c.country, troop), c.after);
        }
    }
}

// Under way, the fortress ends the day beside the submarine and fills it to the type's full 1000.
// In the arriving case the fleet ends in port, and the submarine keeps its 100.
TEST_F(DailyMovementTest, AFortressAtSeaResuppliesNearbySubmarinesButNotOnArrival) {
    struct Case {
        const char* what;
        DWORD destination;
        WORD expected;
    };
    // The fortress fleet stops 10 cells short of (130, 50) at (120, 50); the submarine waits at
    // (121, 51). Base 2 stands at (120, 52) and is Britain's, an ally.
    const Case cases[] = {
        {"under way", pt(130, 50), 1000},
        {"arriving", pt(120 | kFinal, 52), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearForces();
        const WORD fleet = fleetAt(0, pt(110, 50), {kFortress});
        setWaypoints(0, fleet, {pt(110, 50), c.destination});
        allowance(0, fleet, 224);
        // Kind 5 is the squadron kind the tests use for submarines, as in the special-island test.
        const WORD subs = squadronAt(0, pt(121, 51), {kSubmarine}, 5);
        const WORD sub = troopsOfSquadron(0, subs).front();
        setTDfuel(0, sub, 100);
        runDailyMovement();
        EXPECT_EQ(getTDfuel(0, sub), c.expected);
    }
}

// These cases turn the leg back (slot 0 x becomes 0xF0BD, longMove 0): endurance 100 or below,
// carried fuel of 30 against the 100 each kShip holds, or ships that carry none. Endurance 101
// with 31 carried lets the fleet wait off the port, keeping 0xF0BE. Every case ends at the lane's
// far point, outside port.
TEST_F(DailyMovementTest, AHostilePortTurnsTheRouteBackUnlessTheFleetCanWaitOffIt) {
    struct Case {
        const char* what;
        WORD endurance;
        WORD type;
        WORD carried;
        WORD slot0x;
    };
    const Case cases[] = {
        {"building 0 at 100", 100, kShip, 31, 0xF0BD},
        {"at 101 with 31 % of the fuel carried", 101, kShip, 31, 0xF0BE},
        {"at 101 with 30 %", 101, kShip, 30, 0xF0BD},
        {"at 101 with ships that carry no fuel", 101, kDryShip, 0, 0xF0BD},
    };
    // A lane from base 0 to base 1 (America's, neutral toward the player): 10 cells.
    setLane(0, 0, 1);
    // Ten cells apart, with kFinal on the second point as the lane's end.
    setMovValue(0, 0, 0, pt(100, 50));
    setMovValue(0, 0, 1, pt(110 | kFinal, 51));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearForces();
        setBdDendurance(1, 0, c.endurance);
        const WORD fleet =
            fleetAt(0, pt(100, 50), {c.type, c.type, c.type, c.type, c.type, c.type, c.type}, 2, kFast);
        for (WORD troop : troopsOfSquadron(0, squadronsOfFleet(0, fleet).front()))
            if (c.carried != 0) setTDtransFuel(0, troop, c.carried);
        // A route order in the three-slot form shared by the lane tests; only slot 0's x word
        // changes when the leg is turned.
        const DWORD route[3] = {pt(0xF0BE, 1), pt(0, 0), pt(0, 1)};
        for (WORD i = 0; i < 3; ++i)
            setFDstrTarget(0, fleet, i, &route[i]);
        runDailyMovement();
        EXPECT_EQ(fleetPosition(0, fleet), pt(110, 51));
        EXPECT_EQ(checkFDstay(0, fleet), 0);
        EXPECT_EQ(target(0, fleet, 0) & 0xFFFF, c.slot0x);
        if (c.slot0x == 0xF0BD) {
            EXPECT_EQ(getFDlongMove(0, fleet), 0) << "the whole leg back to go";
        }
    }
}

// All kMovPoints points are filled and none carries kFinal, so the route can only end at the last
// of them. The fleet must stop there without any error being reported.
TEST_F(DailyMovementTest, ARouteWithoutAFinalMarkEndsAtItsNinthPoint) {
    setLane(0, 0, 2);
    for (WORD k = 0; k < kMovPoints; ++k)
        setMovValue(0, 0, k, pt(static_cast<WORD>(112 + k), 52));
    const WORD fleet = fleetAt(0, pt(112, 52), {kUnlimited});
    const DWORD route[3] = {pt(0xF0BE, 2), pt(0, 0), pt(6, 2)};
    for (WORD i = 0; i < 3; ++i)
        setFDstrTarget(0, fleet, i, &route[i]);
    allowance(0, fleet, 2000);
    runDailyMovement();
    EXPECT_TRUE(qorv::test::reportedErrors().empty());
    // Britain's base 2 takes the fleet in when the last point is reached.
    EXPECT_EQ(checkFDstay(0, fleet), 1);
    EXPECT_EQ(fleetPosition(0, fleet), pt(2, 2));
}

// With no lane leading to a player's base, the fleet stays at sea where it was. Once bases 1 and 0
// hang behind 3 and 2, the search through 2 comes first and the fleet is taken into port.
TEST_F(DailyMovementTest, RetreatGoesToTheFirstOwnPortInStackOrderOrNowhere) {
    const WORD fleet = fleetAt(0, pt(140, 54), {kShip});
    // From base 4: slot 0 to America's 3, slot 1 to Britain's 2; nothing of the player's beyond.
    setLane(4, 0, 3);
    setLane(4, 1, 2);
    retreatToOwnPort(0, fleet, 4, 1);
    EXPECT_EQ(checkFDstay(0, fleet), 0);
    EXPECT_EQ(fleetPosition(0, fleet), pt(140, 54));

    // Base 0 (the player's) behind 2, base 1 made the player's behind 3: 2 is searched first.
    setBDnoCountry(1, 0);
    setLane(3, 0, 1);
    setLane(2, 0, 0);
    retreatToOwnPort(0, fleet, 4, 1);
    EXPECT_EQ(checkFDstay(0, fleet), 1);
    EXPECT_EQ(fleetPosition(0, fleet), pt(0, 0));
}

// Writing KPT into base 2's code and resolving the event references makes base 2 the island that
// getEventBaseRef names. After that, only the kind-5 fleet and squadron can enter it, and the
// squadron gets kCorpsInPort.
TEST_F(DailyMovementTest, TheSpecialIslandTakesOnlySubmarines) {
    BYTE* code = pgetBDnamebase(2);
    code[0] = 'K', code[1] = 'P', code[2] = 'T';
    resolveEventReferences();
    ASSERT_EQ(getEventBaseRef("KPT"), 2);
    const WORD surface = fleetAt(0, pt(120, 52), {kShip});
    EXPECT_EQ(enterFDport(0, surface, 2), 0);
    EXPECT_EQ(checkFDstay(0, surface), 0);
    const WORD subs = fleetAt(0, pt(120, 52), {kSubmarine}, 5);
    EXPECT_EQ(enterFDport(0, subs, 2), 1);
    EXPECT_EQ(checkFDstay(0, subs), 1);
    EXPECT_EQ(getCpDstatus(0, squadronsOfFleet(0, subs).front()) & kCorpsInPort, kCorpsInPort);
    EXPECT_EQ(enterCpDport(0, squadronAt(0, pt(120, 52), {kShip}), 2), 0);
    EXPECT_EQ(enterCpDport(0, squadronAt(0, pt(120, 52), {kSubmarine}, 5), 2), 1);
    // Elsewhere the port decides; a computer's fleet is marked for its planners.
    const WORD theirs = fleetAt(1, pt(110, 51), {kShip});
    EXPECT_EQ(enterFDport(1, theirs, 1), 1);
    EXPECT_EQ(getFDcompThink(1, theirs) & 64, 64);
    EXPECT_EQ(enterFDport(1, fleetAt(1, pt(150, 55), {kShip}), 5), 0) << "no port there";
}

// Each case gives a base code, its owner, the player's relation toward country 3 and the progress
// flag, and lists the welcome bits left after the fleet enters the port.
TEST_F(DailyMovementTest, TheWelcomeOfAnAlliedPortIsAskedForOnlyWhereItIsDue) {
    struct Case {
        const char* code;
        BYTE owner;
        BYTE warWithGermany; // the player's relation toward Germany
        bool flag38;
        BYTE welcome;
    };
    const Case cases[] = {
        {"KIL", 3, 1, false, 1}, {"WHH", 3, 3, false, 1}, {"KIL", 2, 1, false, 0}, {"BSL", 2, 3, false, 2},
        {"BSL", 2, 1, false, 0}, {"HKN", 2, 3, true, 2},  {"HKN", 2, 3, false, 0}, {"NYK", 1, 3, false, 4},
        {"NYK", 1, 1, false, 0}, {"SHL", 2, 3, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " of " + std::to_string(c.owner));
        clearForces();
        // Base 2 bears the code and takes the player in as its owner's ally.
        BYTE* code = pgetBDnamebase(2);
        // Only the three code bytes are overwritten. resolveEventReferences must follow, or the
        // old code would still be the one looked up.
        std::copy_n(c.code, 3, code);
        resolveEventReferences();
        setBDnoCountry(2, c.owner);
        setCDdiplo(c.owner, 0, 0);
        setCDdiplo(0, 3, c.warWithGermany);
        if (c.flag38)
            setUDfGlobal(ProgressFlag::HongKongWelcome);
        else
            resetUDfGlobal(ProgressFlag::HongKongWelcome);
        const WORD fleet = fleetAt(0, pt(110, 52), {kUnlimited});
        setWaypoints(0, fleet, {pt(110, 52), pt(120 | kFinal, 52)});
        allowance(0, fleet, 500);
        runDailyMovement();
        EXPECT_EQ(checkFDstay(0, fleet), 1);
        EXPECT_EQ(getPortWelcomeFlags(), c.welcome);
        showPortWelcome();
        EXPECT_EQ(getPortWelcomeFlags(), c.welcome) << "kept until the next day's movement";
    }
    // A squadron entering asks for nothing.
    clearForces();
    const WORD corps = squadronAt(0, pt(110, 52), {kUnlimited});
    const DWORD way[2] = {pt(110, 52), pt(120 | kFinal, 52)};
    for (WORD slot = 0; slot < 2; ++slot)
        setCpDstrTarget(0, corps, slot, &way[slot]);
    // 500 miles is more than the 10-cell (224-mile) leg, so the squadron reaches the final point
    // and enters that same day.
    setCpDlongMove(0, corps, 500);
    runDailyMovement();
    EXPECT_EQ(checkCpDstay(0, corps), 1);
    EXPECT_EQ(getPortWelcomeFlags(), 0);
}

// The reserve ship ordered to base 2 arrives within the day: its type becomes kAtBaseType, and its
// corps field holds the base number.
TEST_F(DailyMovementTest, TroopsGoWhereTheirOrdersSendThem) {
    const WORD ship = newReserveShip(0, kShip);
    setTDactionMoveTo(0, ship, kTargetKindBase, 2);
    runDailyMovement();
    EXPECT_EQ(getTDtype(0, ship), kAtBaseType);
    EXPECT_EQ(getTDnoCorps(0, ship), 2);
    EXPECT_EQ(getTDnoCarrier(0, ship), 0);
    EXPECT_EQ(getTDstrAction(0, ship), kActionMove) << "the order itself stays";

    // Aboard a carrier with room for one: the first goes aboard, the second stays where it was.
    const WORD carrier = newReserveShip(0, kCarrierShip);
    const WORD first = newTroopData(0, 0, kTorpedoPlane);
    const WORD second = newTroopData(0, 0, kTorpedoPlane);
    for (WORD plane : {first, second}) {
        stationTDatBase(0, plane, 0);
        // Target kind 1 is a carrier. The order packs the kind from bit 12 upward with the
        // carrier's troop number, so carrier 5 reads 0x1005.
        setTDactionMoveTo(0, plane, 1, carrier);
        EXPECT_EQ(getTDstrActionTarget(0, plane), 1 << 12 | carrier);
    }
    runDailyMovement();
    EXPECT_EQ(getTDtype(0, first), kAboardType);
    EXPECT_EQ(getTDnoCorps(0, first), kAboardCorps);
    // The carrier is stored plus one, so 0, as read for the ship above, means not aboard.
    EXPECT_EQ(getTDnoCarrier(0, first), carrier + 1);
    EXPECT_EQ(getTDtype(0, second), kAtBaseType);
    EXPECT_EQ(getTDnoCorps(0, second), 0);
}

// Range is fuel × 10 / consumption miles: kHeavyUse's 500 fuel at 40 gives 125, and a kind-6
// convoy doubles that to 250.
TEST_F(DailyMovementTest, RangesFollowFuelConsumptionAndTheSquadronCap) {
    const WORD fleet = fleetAt(0, pt(100, 100), {kHeavyUse});
    const WORD corps = squadronsOfFleet(0, fleet).front();
    EXPECT_EQ(compFDrange(0, fleet), 125u);
    EXPECT_EQ(compCpDrange(0, corps), 125u);
    setCpDkind(0, corps, 6);
    EXPECT_EQ(compFDrange(0, fleet), 250u) << "a convoy burns half";
    EXPECT_EQ(compCpDrange(0, corps), 250u);

    // A squadron made only of unlimited-fuel types, and a fleet with no ships, both report
    // kUnlimitedRange.
    EXPECT_EQ(compCpDrange(0, squadronAt(0, pt(1, 1), {kUnlimited, kFortress})), kUnlimitedRange);
    EXPECT_EQ(compFDrange(0, fleetAt(0, pt(1, 1), {})), kUnlimitedRange);
    // Consumption 0 counts as 1: 60,000 fuel goes 600,000 miles, a squadron's at most 65,000.
    const WORD far = fleetAt(0, pt(1, 1), {kNoUse});
    setTDfuel(0, firstTroop(0, far), 60000);
    EXPECT_EQ(compFDrange(0, far), 600000u);
    EXPECT_EQ(compCpDrange(0, squadronsOfFleet(0, far).front()), kSquadronRangeCap);

    // A ship short of fuel sets the range while it lives, and no longer once it is gone.
    const WORD pair = fleetAt(0, pt(200, 100), {kHeavyUse, kHeavyUse});
    const WORD pairCorps = squadronsOfFleet(0, pair).front();
    const WORD shortOfFuel = troopsOfCorps(0, pairCorps).back();
    setTDfuel(0, shortOfFuel, 40);
    // 40 fuel at consumption 40 is 10 miles, the least of the two ships, so that ship sets the
    // range until it is killed.
    EXPECT_EQ(compFDrange(0, pair), 10u);
    EXPECT_EQ(compCpDrange(0, pairCorps), 10u);
    killTroopData(0, shortOfFuel, 0);
    EXPECT_EQ(compFDrange(0, pair), 125u);
    EXPECT_EQ(compCpDrange(0, pairCorps), 125u);
}

// Here each stock unit gives twice the consumption in fuel. Three units give a consumption-10
// plane 60 of its 100, and 2 units are short. Mode 0 fills the tank without touching the stock.
// The glider's 0 counts as 1, so its 100 fuel takes 50 of the 60 units.
TEST_F(DailyMovementTest, StockRefillsWhatItCanAndTellsWhatIsShort) {
    struct Case {
        const char* what;
        WORD type;
        WORD stock;
        int mode;
        WORD shortfall;
        WORD fuel;
        WORD stockAfter;
    };
    const Case cases[] = {
        {"5 units of 20 needed, 3 in stock", kPlane, 3, 1, 2, 60, 0},
        {"an unlimited store leaves the stock alone", kPlane, 3, 0, 0, 100, 3},
        {"consumption 0 counts as 1: 50 units of 2", kGlider, 60, 1, 0, 100, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WORD plane = newTroopData(0, kAboardCorps, c.type);
        setTDfuel(0, plane, 0);
        setBDcts(0, c.stock);
        EXPECT_EQ(supplyTDatBase(0, plane, 0, c.mode), c.shortfall);
        EXPECT_EQ(getTDfuel(0, plane), c.fuel);
        EXPECT_EQ(getBDcts(0), c.stockAfter);
    }

    // A ship tops up its carried fuel, and the tank follows it.
    const WORD fleet = fleetAt(0, pt(1, 1), {kShip, kNoUse});
    const auto troops = troopsOfSquadron(0, squadronsOfFleet(0, fleet).front());
    for (WORD troop : troops)
        setTDfuel(0, troop, 500);
    setBDcts(0, 1000);
    EXPECT_EQ(supplyFDatBase(0, fleet, 0), 0u);
    for (WORD troop : troops) {
        EXPECT_EQ(getTDtransFuel(0, troop), 100);
        EXPECT_EQ(getTDfuel(0, troop), 1000);
    }
    EXPECT_EQ(getBDcts(0), 900);
    EXPECT_EQ(getFDstatus(0, fleet) & 0x10, 0x10);
}

// The missile refit (record bit 0x01) is what fills slot 18; the engine refit (0x02) gets no rounds
// there and needs none.
TEST_F(DailyMovementTest, TheMissileLauncherIsOneFlagForSupplyAndNeed) {
    struct Case {
        WORD type;
        BYTE rounds;
    };
    // The launcher's rounds in slot 18 depend on its type: 12 for kCruiser and 24 for kShip. The
    // engine-refit ship has 0x02 without 0x01, so it neither needs nor gets rounds there.
    for (const Case& c : {Case{kCruiser, 12}, Case{kShip, 24}}) {
        SCOPED_TRACE(c.type);
        clearForces();
        const WORD corps = squadronAt(0, pt(1, 1), {c.type, c.type});
        const auto troops = troopsOfSquadron(0, corps);
        const WORD launcher = troops[0], engine = troops[1];
        bsetTDfScout(0, launcher, kMissileLauncherBit);
        bsetTDfScout(0, engine, 0x10 | 0x02);
        setTDtransFuel(0, launcher, 0);
        setTDfuel(0, launcher, 1000);
        // 3 rounds left in slot 18 are short of the full load, so the launcher needs supply even
        // with a full tank.
        setTDrestGun(0, launcher, 18, 3);
        EXPECT_EQ(checkTDneedSupply(0, launcher), 1);
        EXPECT_EQ(checkTDneedSupply(0, engine), 0);
        setBDcts(0, 100);
        supplyTDatBase(0, launcher, 0, 1);
        supplyTDatBase(0, engine, 0, 1);
        EXPECT_EQ(getTDrestGun(0, launcher, 18), c.rounds);
        EXPECT_EQ(checkTDneedSupply(0, launcher), 0);
        EXPECT_EQ(getTDrestGun(0, engine, 18), 0);
        EXPECT_EQ(checkTDneedSupply(0, engine), 0);
    }
}

// In phase 2, a computer's build days are halved rounding up, (days + 1) / 2, so 5 days would
// become 3. The player's orders and phase 1 keep the full count. Every phase flag is reset first,
// so only the phase set here decides.
TEST_F(DailyMovementTest, ComputerOrdersAreHalvedInPhaseTwoThePlayersAreNot) {
    const BYTE name[] = "試験";
    struct Case {
        WORD country;
        BYTE phase;
        bool halved;
    };
    for (const Case& c : {Case{0, 2, false}, Case{1, 2, true}, Case{1, 1, false}}) {
        SCOPED_TRACE(c.country * 10 + c.phase);
        for (const PhaseFlag& p : kPhaseFlags)
            resetUDfGlobal(p.flag);
        setUDphase(c.phase);
        ASSERT_EQ(getUDphase(), c.phase);
        const WORD days = compPLday(c.country, kShip, 1);
        ASSERT_GT(days, 1);
        setPLorderShip(c.country, 3, name, kShip);
        // The line records the type plus one, so kShip (0) reads 1.
        EXPECT_EQ(getPLno(c.country, 0, 3), kShip + 1);
        EXPECT_EQ(getPLday(c.country, 0, 3), c.halved ? (days + 1) / 2 : days);
        setPLorderAir(c.country, 4, kPlane, 3);
        const WORD air = compPLday(c.country, kPlane, 3);
        EXPECT_EQ(getPLnum(c.country, 4), 3);
        EXPECT_EQ(getPLday(c.country, 1, 4), c.halved ? (air + 1) / 2 : air);
    }
}

TEST_F(DailyMovementTest, SupplyDaysAre360MilesADayRoundedUp) {
    // From Japan's home base 0: base 1 is 10 cells (224 miles) away, base 2 20 cells (448).
    EXPECT_EQ(compSupplyDays(0, 0), 0);
    EXPECT_EQ(compSupplyDays(0, 1), 1);
    // 448 / 360 is 1.24, which rounds up to 2 days; the home base itself is 0 days.
    EXPECT_EQ(compSupplyDays(0, 2), 2);
}

TEST_F(DailyMovementTest, CargoFuelCountsSevenShipsAndNeverDividesByNothing) {
    const WORD fleet =
        fleetAt(0, pt(1, 1), {kDryShip, kDryShip, kDryShip, kDryShip, kDryShip, kDryShip, kDryShip});
    // Seven ships carrying no fuel give a share of 0 rather than a division by zero.
    EXPECT_EQ(checkFDcargoFuel(0, fleet), 0);
    const WORD six = fleetAt(0, pt(1, 1), {kShip, kShip, kShip, kShip, kShip, kShip, kTransport});
    EXPECT_EQ(checkFDcargoFuel(0, six), 0) << "a transport does not count";
}

// Method 5 on the fleet trains its members. The ship's experience goes from 149 to 150 and it
// burns 200 fuel. The unlimited ship keeps 65535, and the plane aboard gains 2 experience without
// burning fuel.
TEST_F(DailyMovementTest, TrainingRaisesExperienceAndBurnsShipsFuel) {
    const WORD fleet = fleetAt(0, pt(1, 1), {kShip, kUnlimited});
    setFDmove(0, fleet, 5);
    const WORD corps = squadronsOfFleet(0, fleet).front();
    const auto troops = troopsOfSquadron(0, corps);
    const WORD plane = newTroopData(0, kAboardCorps, kPlane);
    loadTDonCarrier(0, plane, troops[0]);
    setTDexp(0, troops[0], 149);
    trainMovingUnits();
    EXPECT_EQ(getTDexp(0, troops[0]), 150);
    EXPECT_EQ(getTDfuel(0, troops[0]), 800);
    EXPECT_EQ(getTDfuel(0, troops[1]), 65535);
    EXPECT_EQ(getTDexp(0, plane), 2);
    EXPECT_EQ(getTDfuel(0, plane), 100) << "aboard: no fuel";
    // A squadron of method 5 in a fleet of method 5 trains twice.
    setCpDmove(0, corps, 5);
    trainMovingUnits();
    EXPECT_EQ(getTDexp(0, plane), 6);
    EXPECT_EQ(getTDfuel(0, troops[0]), 400);
}

TEST_F(DailyMovementTest, FuelAveragingSharesTheRange) {
    const WORD corps = squadronAt(0, pt(1, 1), {kShip, kShip, kHeavyUse});
    const auto troops = troopsOfSquadron(0, corps);
    setTDfuel(0, troops[0], 1000); // 1,000 miles
    setTDfuel(0, troops[1], 0);
    setTDfuel(0, troops[2], 0);
    averageFDfuel(0, corps, 0);
    // 333 miles each: 333 fuel for the ships of use 10, 1,332 capped at 500 for the one of 40.
    EXPECT_EQ(getTDfuel(0, troops[2]), 500);
    // The two use-10 ships come out equal and at least 333 each; the test leaves the exact
    // rounding open.
    EXPECT_EQ(getTDfuel(0, troops[0]), getTDfuel(0, troops[1]));
    EXPECT_GE(getTDfuel(0, troops[0]), 333);
}

// Bases on the node graph: America's home 1 reaches 5 by road; a wrecked factory or fuel tank
// anywhere it reaches spoils the whole sum.
TEST_F(DailyMovementTest, ReachablePointsStopAtTheFirstWreckedWorks) {
    // With nothing wrecked, the intact sum equals the plain reachable sum and is above zero.
    const DWORD intact = listBDreachableIntact(1, 1);
    EXPECT_EQ(intact, listBDreachable(1, 1));
    EXPECT_GT(intact, 0u);
    // The port of base 5 wrecked is no factory; copying base 0's buildings over gives one.
    for (BuildingKind kind : {BuildingKind::Factory, BuildingKind::FuelTank}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const std::vector<qorv::test::BaseSpec> bases = {
            {0x01, 0, "甲", "AAA", 1, 100, 50, 100, 100, {}, 0, {{2, BuildingKind::Port, 10, 500, 1, 1}}},
            {0x01, 1, "乙", "BBB", 1, 110, 51, 100, 100, {3}, 0b1, {{2, BuildingKind::Port, 10, 500, 1, 1}}},
            {0x01, 1, "丙", "CCC", 1, 120, 52, 60000, 100, {2}, 0b1, {{2, kind, 10, 0, 1, 1}}},
            {0x01, 10, "丁", "DDD", 1, 130, 53, 100, 100, {}, 0, {}},
            {0x01, 10, "戊", "EEE", 1, 140, 54, 100, 100, {}, 0, {}},
            {0x01, 10, "己", "FFF", 1, 150, 55, 100, 100, {}, 0, {}},
        };
        // Base 2 gets the factory or fuel tank with 0 in the field where the ports have 500. Base
        // 2 is reachable from base 1 through its lane, so the whole sum becomes kWreckedWorks.
        qorv::test::writeBytes(scratch("works.bdt"), qorv::test::makeBaseTable(bases));
        ASSERT_EQ(qorv::test::loadWith(scratch("works.bdt"), loadBaseData), 1);
        EXPECT_EQ(listBDreachableIntact(1, 1), kWreckedWorks);
    }
}

TEST_F(DailyMovementTest, TurningRoundOnALegLeavesWhatIsLeftOfIt) {
    setLane(0, 0, 1);
    setMovValue(0, 0, 0, pt(100, 50));
    setMovValue(0, 0, 1, pt(110, 50));
    const WORD fleet = fleetAt(1, pt(105, 50), {kShip});
    const DWORD route[3] = {pt(0xF0BE, 1), pt(0, 0), pt(0, 1)};
    for (WORD i = 0; i < 3; ++i)
        setFDstrTarget(1, fleet, i, &route[i]);
    bsetFDcompThink(1, fleet, 0x80);
    // The fleet stands at x 105 on a 10-cell (224-mile) leg with 100 miles run. Turning round
    // leaves 224 − 100 = 124, changes slot 0's x from 0xF0BE to 0xF0BD, and clears thinking bit
    // 0x80.
    setFDlongMove(1, fleet, 100);
    EXPECT_EQ(setNextLongMove(1, fleet, 1), 1);
    EXPECT_EQ(target(1, fleet, 0), pt(0xF0BD, 1));
    EXPECT_EQ(getFDlongMove(1, fleet), 124);
    EXPECT_EQ(getFDcompThink(1, fleet) & 0x80, 0);
    // More covered than the leg holds: back from its end, not 65,000 miles.
    setFDlongMove(1, fleet, 300);
    setNextLongMove(1, fleet, 1);
    EXPECT_EQ(getFDlongMove(1, fleet), 0);
}

} // namespace

namespace {

// A leg with no lane (slot 6, what a route order stores when no sea link leads on) or with its
// last point already behind cannot be turned round: no leg starts, the thinking bit is cleared,
// and no range error is reported.
TEST_F(DailyMovementTest, TurningRoundOnALegItCannotReadStartsNoLeg) {
    setLane(0, 0, 1);
    // Nine points fill the lane, so the only thing stopping each case is its lane slot or its
    // step.
    for (WORD k = 0; k < 9; ++k)
        setMovValue(0, 0, k, pt(static_cast<WORD>(100 + k), 50));
    const struct {
        const char* name;
        DWORD lane;
        WORD step;
    } kCases[] = {{"no lane", pt(0, 6), 0}, {"past the last point", pt(0, 0), 8}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const WORD fleet = fleetAt(1, pt(105, 50), {kShip});
        const DWORD route[3] = {pt(0xF0BE, 1), c.lane, pt(c.step, 1)};
        for (WORD i = 0; i < 3; ++i)
            setFDstrTarget(1, fleet, i, &route[i]);
        bsetFDcompThink(1, fleet, 0x80);
        setFDlongMove(1, fleet, 100);
        EXPECT_EQ(setNextLongMove(1, fleet, 1), 1);
        EXPECT_EQ(target(1, fleet, 0), pt(0xF0BE, 1)) << "the leg is not turned";
        // Only the thinking bit changes: longMove keeps its 100, and slot 0 keeps 0xF0BE.
        EXPECT_EQ(getFDlongMove(1, fleet), 100);
        EXPECT_EQ(getFDcompThink(1, fleet) & 0x80, 0);
        EXPECT_TRUE(qorv::test::reportedErrors().empty());
    }
}

} // namespace
