// The fuel loading window's figures: the arrow buttons between the ships' fuel and the base's
// stock, the places a click selects, and what 決定 writes into the fleet, its ships and the base.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "shipyard/fuel_loading.h"
#include "support/campaign_fixture.h"
#include "support/unit_fixture.h"

namespace {

// Builds a window state from the three figures, with the carried figure's selected place
// defaulting to kFuelPlaces - 1, which the cases below expect to read back as 5; every other field
// keeps FuelLoad's own initial value.
FuelLoad figures(DWORD capacity, DWORD carried, DWORD stock, BYTE place = kFuelPlaces - 1) {
    FuelLoad load;
    load.capacity = capacity;
    load.carried = carried;
    load.stock = stock;
    load.placeCarried = place;
    return load;
}

// Each case presses one button on a copy of its state. The cases show a stock limit of 60000:
// 55000 in stock takes only 5000 ashore, leaving 5000 aboard. At place 2 a step moves 1000. Any
// move that would pass the capacity or that limit, or that finds too little fuel, leaves both
// figures untouched.
TEST(FuelLoadFigures, ArrowButtonsMoveFuelWithinCapacityAndStockLimit) {
    struct Case {
        const char* what;
        FuelLoad load;
        int button;
        DWORD carried, stock;
        BYTE place;
    };
    // The last three numbers are carried, stock and place after the press. For example, 10000
    // aboard of 30000 with 5000 in stock takes all 5000, while 50000 in stock fills the 20000 of
    // room. In the step back, 1500 - 1000 leaves 500, whose thousands digit is blank, so the place
    // moves to 5.
    const Case cases[] = {
        {"all aboard, stock short of the room", figures(30000, 10000, 5000), kFuelAllAboard, 15000, 0, 5},
        {"all aboard, more stock than room", figures(30000, 10000, 50000), kFuelAllAboard, 30000, 30000, 5},
        {"all aboard, ships over their capacity", figures(1000, 1200, 500), kFuelAllAboard, 1200, 500, 5},
        {"all ashore up to the limit", figures(30000, 10000, 55000), kFuelAllAshore, 5000, 60000, 5},
        {"all ashore, everything fits", figures(30000, 10000, 100), kFuelAllAshore, 0, 10100, 5},
        // A stock already past the limit takes nothing (the room left must not wrap round).
        {"all ashore, stock past the limit", figures(30000, 500, 61000), kFuelAllAshore, 500, 61000, 5},
        {"a thousand aboard", figures(30000, 5000, 5000, 2), kFuelStepAboard, 6000, 4000, 2},
        {"the thousands place with stock 900", figures(30000, 5000, 900, 2), kFuelStepAboard, 5000, 900, 2},
        {"a step past the capacity", figures(5500, 5000, 5000, 2), kFuelStepAboard, 5000, 5000, 2},
        {"a step back onto a leading blank", figures(30000, 1500, 0, 2), kFuelStepAshore, 500, 1000, 5},
        {"a step back past the stock limit", figures(30000, 5000, 59500, 2), kFuelStepAshore, 5000, 59500, 2},
        {"a step with no place selected", figures(30000, 5000, 5000, kNoFuelPlace), kFuelStepAboard, 5000,
         5000, kNoFuelPlace},
    };
    // All cases run inside one test, so the trace names the case that failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FuelLoad load = c.load;
        pressFuelButton(load, c.button);
        EXPECT_EQ(load.carried, c.carried);
        EXPECT_EQ(load.stock, c.stock);
        EXPECT_EQ(load.placeCarried, c.place);
    }
}

// The carried digits sit 8 pixels apart from x 224 on the row at y 5. A click on place 0, a
// leading blank of 12345, changes nothing. A click on place 2 selects it and clears the stock's
// place. A click on the stock's row at y 45 leaves the carried place as it was.
TEST(FuelLoadFigures, AClickSelectsADigitOfTheCarriedFigureOnly) {
    FuelLoad load = figures(30000, 12345, 100);
    load.placeStock = 3;
    clickFuelFigure(load, 224 + 8 * 0 + 3, 5); // a leading blank
    EXPECT_EQ(load.placeCarried, kFuelPlaces - 1);
    EXPECT_EQ(load.placeStock, 3);
    clickFuelFigure(load, 224 + 8 * 2 + 3, 5);
    EXPECT_EQ(load.placeCarried, 2);
    EXPECT_EQ(load.placeStock, kNoFuelPlace);
    clickFuelFigure(load, 224 + 8 * 4, 45); // the stock's row
    EXPECT_EQ(load.placeCarried, 2);
}

using qorv::test::UnitRecord;

// These numbers are positions in the record order that SetUp writes.
constexpr WORD kTanker = 0; // fuel 1000, carries 20,000
constexpr WORD kEscort = 1; // fuel 1000, carries 10,000
// Type 2: fuel 1000, carries nothing.
constexpr WORD kAtomic = 3; // unlimited fuel: not counted
constexpr WORD kHomeBase = 0;

// SetUp writes four unit type records into a scratch file and loads them, so type numbers 0 to 3
// name these records.
class FuelLoadTest : public qorv::test::TinyCampaignTest {
  protected:
    void SetUp() override {
        TinyCampaignTest::SetUp();
        using namespace unit_field;
        // Every type gets its fuel, its transport fuel and a kCPoint of 100; the fourth type's
        // fuel of 65535 is what the uncounted-ship tests rely on.
        auto type = [](const char* name, WORD fuel, WORD carried) {
            return UnitRecord(0x87, 0, name).u16(kFPoint, fuel).u16(kTransFuel, carried).u16(kCPoint, 100);
        };
        const std::vector<UnitRecord> types = {type("試験給油艦", 1000, 20000),
                                               type("試験護衛艦", 1000, 10000), type("試験空荷艦", 1000, 0),
                                               type("試験原子力艦", 65535, 5000)};
        std::vector<std::uint8_t> file;
        for (const auto& r : types)
            file.insert(file.end(), r.bytes().begin(), r.bytes().end());
        qorv::test::writeBytes(scratch("fuel.unt"), file);
        // The load returns the bytes it read, so a short or refused read stops the test here,
        // before its body runs.
        ASSERT_EQ(loadUnitTypeFile(scratch("fuel.unt").c_str()), file.size());
    }
    // Makes a squadron of country 0, in the given fleet or, by default, outside any fleet, and
    // adds one member troop per type in list order.
    static WORD squadronOf(std::initializer_list<WORD> types, WORD fleet = kCorpsOutsideFleet) {
        const WORD corps = newCorpsData(0, fleet);
        for (WORD type : types) {
            const WORD troop = newTroopData(0, corps, type);
            setTDtype(0, troop, kMemberType);
        }
        return corps;
    }
    // Collects the squadron's troops in troopsOf order; the tests below index them as created,
    // tanker first.
    static std::vector<WORD> shipsOf(WORD corps) {
        std::vector<WORD> ships;
        for (WORD t : troopsOf(0))
            if (getTDnoCorps(0, t) == corps) ships.push_back(t);
        return ships;
    }
};

// The atomic ship is left out of both count and figures: capacity is 20000 + 10000 and carried is
// 4000 + 6000.
TEST_F(FuelLoadTest, GatheringCountsTheShipsOfLimitedFuel) {
    const WORD fleet = newFleetData(0);
    const WORD corps = squadronOf({kTanker, kEscort, kAtomic}, fleet);
    const auto ships = shipsOf(corps);
    setTDtransFuel(0, ships[0], 4000);
    setTDtransFuel(0, ships[1], 6000);
    setBDcts(kHomeBase, 5000);
    // A plain number asks for a fleet.
    const FuelLoad load = gatherFuelLoad(static_cast<WORD>(fleet), kHomeBase);
    EXPECT_EQ(load.unitCount, 2);
    EXPECT_EQ(load.capacity, 30000u);
    EXPECT_EQ(load.carried, 10000u);
    EXPECT_EQ(load.stock, 5000u);
    EXPECT_EQ(load.isSquadron, 0);
    // Setting 0x100 asks for the squadron whose number is in the low bits; it holds the same
    // ships, so its capacity matches the fleet's.
    const FuelLoad squadron = gatherFuelLoad(static_cast<WORD>(0x100 | corps), kHomeBase);
    EXPECT_EQ(squadron.isSquadron, 1);
    EXPECT_EQ(squadron.number, corps);
    EXPECT_EQ(squadron.capacity, 30000u);
}

// Accept spreads the carried total by each ship's share of capacity, not by what it held before.
// The tanker goes from 4000 to 10000 and the escort from 6000 to 5000. The base's stock is set
// from the window, and the fleet gets status bit 0x10.
TEST_F(FuelLoadTest, AcceptSpreadsTheFuelByShareAndSetsTheStock) {
    const WORD fleet = newFleetData(0);
    const WORD corps = squadronOf({kTanker, kEscort}, fleet);
    const auto ships = shipsOf(corps);
    setTDtransFuel(0, ships[0], 4000);
    setTDtransFuel(0, ships[1], 6000);
    setBDcts(kHomeBase, 5000);
    FuelLoad load = gatherFuelLoad(static_cast<WORD>(fleet), kHomeBase);
    pressFuelButton(load, kFuelAllAboard); // 15,000 of 30,000: half of each tank
    acceptFuelLoad(load);
    EXPECT_EQ(getBDcts(kHomeBase), 0);
    EXPECT_EQ(getTDtransFuel(0, ships[0]), 10000);
    EXPECT_EQ(getTDtransFuel(0, ships[1]), 5000);
    EXPECT_NE(getFDstatus(0, fleet) & 0x10, 0);
}

TEST_F(FuelLoadTest, ASquadronWithoutCapacityKeepsItsTransportFuel) {
    // A ship of unlimited fuel is not counted: its squadron has no capacity to spread fuel over.
    const WORD corps = squadronOf({kAtomic});
    const WORD ship = shipsOf(corps)[0];
    const WORD carried = getTDtransFuel(0, ship);
    setBDcts(kHomeBase, 300);
    // With no capacity the all-aboard press moves nothing, so accept leaves the ship's figure and
    // the base's 300 as they were, yet still sets bit 0x04 on the squadron.
    FuelLoad load = gatherFuelLoad(static_cast<WORD>(0x100 | corps), kHomeBase);
    EXPECT_EQ(load.capacity, 0u);
    EXPECT_EQ(load.unitCount, 0);
    pressFuelButton(load, kFuelAllAboard);
    acceptFuelLoad(load);
    EXPECT_EQ(getTDtransFuel(0, ship), carried);
    EXPECT_EQ(getBDcts(kHomeBase), 300);
    EXPECT_NE(getCpDstatus(0, corps) & 0x04, 0);
}

} // namespace
