// The performance readout on the fixture hull with a parameter table of the test's own: the weight
// and cost of the parts and the hull, power from the first engine and its turbines, speed from r
// and the speed table, range, the lines the screen shows, and figures that lie outside the table.
#include <gtest/gtest.h>

#include <string>

#include "platform/sys/cp932.h"
#include "shipyard/design_completion.h"
#include "shipyard/design_layout.h"
#include "shipyard/design_parameters.h"
#include "shipyard/design_readout.h"
#include "support/design_fixture.h"

namespace {

using namespace qorv::test;

// Two rows are appended after the fixture's own rows, and begin raises listRows by two to cover
// them.
constexpr WORD kTurbineRow = kFixtureRows;
constexpr WORD kReactorRow = kFixtureRows + 1;

// Stores a word low byte first, as designParameter reads it back. For example, bytes 7 and 9 read
// as 0x0907.
void put16(WorkingDesign& d, std::uint32_t at, WORD value) {
    d.parameters[at] = static_cast<BYTE>(value);
    d.parameters[at + 1] = static_cast<BYTE>(value >> 8);
}

class DesignReadoutTest : public ::testing::Test {
  protected:
    // Each test starts a working design through begin, so it is freed here even when an assertion
    // stops the test early.
    void TearDown() override { freeWorkingDesign(); }

    // The fixture hull with a turbine and a reactor row, its hull row: durability 100-400 by tier,
    // fuel 3,000, weight 1,000, no aircraft, limit 5,000, cost 800.
    static WorkingDesign& begin(BYTE hullKind = 6) {
        DesignHull hull = fixtureHull(hullKind);
        // The turbine row copies the boiler row's shape and flags, then takes group 2, with kind
        // and slot 12.
        hull.partList[kTurbineRow] = hull.partList[kBoilerRow];
        hull.partList[kTurbineRow].code[0] = 2;
        hull.partList[kTurbineRow].code[1] = 12;
        hull.partList[kTurbineRow].code[9] = 12;
        // The reactor row keeps the boiler's group and takes kind and slot 10. That kind is what
        // computeDesignFigures reports as engineKind 10.
        hull.partList[kReactorRow] = hull.partList[kBoilerRow];
        hull.partList[kReactorRow].code[1] = 10;
        hull.partList[kReactorRow].code[9] = 10;
        hull.listRows = kFixtureRows + 2;
        WorkingDesign& d = beginWorkingDesign(hull, fixturePatterns());
        // The four durability tiers are words two bytes apart, holding 100, 200, 300 and 400, so
        // tier t reads 100 × (t + 1).
        const std::uint32_t row = hullParameterAt(hullKind);
        for (WORD tier = 0; tier < 4; ++tier)
            put16(d, row + kHullDurabilityAt + 2u * tier, static_cast<WORD>(100 * (tier + 1)));
        put16(d, row + kHullFuelAt, 3000);
        put16(d, row + kHullWeightAt, 1000);
        put16(d, row + kHullLimitAt, 5000);
        put16(d, row + kHullCostAt, 800);
        return d;
    }

    // Entry n of list row `row` with its anchor at x, its code's size step `size`.
    static void place(WorkingDesign& d, WORD n, WORD row, BYTE x, BYTE size) {
        // The anchor and the box start at the same cell, and the extents match the length and
        // heights, so the layout sees a 4 × 2 × 2 part.
        PlacedPart p = emptyPlacedPart();
        p.row = row;
        p.code = d.hull.partList[row].code;
        p.code[3] = size;
        p.x = p.boxX = x;
        p.y = p.boxY = 14;
        p.z = p.boxZ = 10;
        p.length = p.lx = 4;
        p.upperHeight = p.ly = 2;
        p.lowerHeight = p.lz = 2;
        d.parts()[n] = p;
    }

    // A pair of boilers of grade 0, step 1 (power 1,000, weight 50, cost 20, consumption 2) and a
    // pair of turbines of step 0 (weight 40, cost 10, factor 30 %).
    static void addMachinery(WorkingDesign& d, WORD engineRow = kBoilerRow) {
        // Engine grade 0, step 1: power at +0, weight at +2, cost at +4, and a one-byte
        // consumption at +7.
        const std::uint32_t engine = engineParameterAt(0, 1);
        put16(d, engine, 1000);
        put16(d, engine + 2, 50);
        put16(d, engine + 4, 20);
        d.parameters[engine + 7] = 2;
        // The turbine entry depends on the hull kind: weight at +0, cost at +2, and the percentage
        // factor at +4.
        const std::uint32_t turbine = turbineParameterAt(0, d.hullKind);
        put16(d, turbine, 40);
        put16(d, turbine + 2, 10);
        put16(d, turbine + 4, 30);
        // The parts are written straight into the entries and then laid out. This is what fills
        // equipment[8] with the count of 2 that the next test asserts.
        place(d, 0, engineRow, 60, 1);
        place(d, 1, kTurbineRow, 70, 0);
        layOutDesign(d, nullptr);
    }
};

// The second argument of computeDesignFigures is the points used for the tech tier. 650 falls in
// tier 1, so durability reads the tier-1 word, 200.
TEST_F(DesignReadoutTest, AnEmptyDesignWeighsItsHullAndStandsStill) {
    WorkingDesign& d = begin();
    layOutDesign(d, nullptr);
    const DesignFigures f = computeDesignFigures(d, 650);
    EXPECT_EQ(f.weight, 1000u);
    EXPECT_EQ(f.cost, 800u);
    EXPECT_EQ(f.surfacePower, 0u);
    EXPECT_EQ(f.surfaceSpeed, 0) << "r = 0 takes the table's first index";
    EXPECT_EQ(f.durability, 200) << "650 points are tier 1";
    const ReadoutLines lines = designReadoutLines(d, f);
    EXPECT_EQ(cp932ToUtf8(lines[1]), "兵装１　配置されていません");
    EXPECT_EQ(cp932ToUtf8(lines[11]), "速　度　水上   0.0ノット");
    EXPECT_EQ(cp932ToUtf8(lines[15]), "耐久力　 200");
    EXPECT_EQ(cp932ToUtf8(lines[16]), "搭載数　搭載不可能");
    EXPECT_EQ(cp932ToUtf8(lines[17]), "重量Ｐ　  1000／5000");
    EXPECT_EQ(cp932ToUtf8(lines[18]), "国力Ｐ　   800ポイント　工業力　    72ポイント");
    // Every readout line must stay under 48 bytes in CP932.
    for (const std::string& line : lines)
        EXPECT_LT(line.size(), 48u);
}

TEST_F(DesignReadoutTest, PowerComesFromTheEngineTimesItsTurbinesAndSpeedFromPowerOverWeight) {
    WorkingDesign& d = begin();
    addMachinery(d);
    ASSERT_EQ(d.equipment[8].count, 2) << "a paired boiler counts two";
    const DesignFigures f = computeDesignFigures(d, 0);
    EXPECT_EQ(f.weight, 1000u + 2 * 50 + 2 * 40) << "paired parts off the centre line count twice";
    EXPECT_EQ(f.cost, 800u + 2 * 20 + 2 * 10);
    // Each of the two boilers gives 1,000 times the two turbines' 30 % each: 2 × 1,000 × 60 / 100
    // = 1,200.
    EXPECT_EQ(f.surfacePower, 2u * 1000 * (2 * 30) / 100);
    // r = ceiling(12,000 / 1,180) = 11, below the table's first entry.
    EXPECT_EQ(f.surfaceSpeed, 110);
    // Range is fuel × 10 divided by the consumption of both boilers: 3,000 × 10 / 4 = 7,500.
    EXPECT_EQ(f.surfaceRange, 3000u * 10 / (2 * 2));
    EXPECT_EQ(f.submergedPower, 0u) << "a surface ship on boilers has no submerged power";
    const ReadoutLines lines = designReadoutLines(d, f);
    EXPECT_EQ(cp932ToUtf8(lines[11]), "速　度　水上  11.0ノット");
    EXPECT_EQ(cp932ToUtf8(lines[12]), "航続力　  7500浬（巡航）");
    EXPECT_EQ(cp932ToUtf8(lines[13]), "出力Ｐ　水上   1200  水中      0");
}

// An engine of kind 10 sets the fuel figure to 65535. The readout shows that as ∞, and the unit
// record carries it in bytes 24 and 25.
TEST_F(DesignReadoutTest, AReactorShowsUnlimitedRangeAndItsTypeCarriesUnlimitedFuel) {
    WorkingDesign& d = begin();
    addMachinery(d, kReactorRow);
    const DesignFigures f = computeDesignFigures(d, 0);
    EXPECT_EQ(f.engineKind, 10);
    EXPECT_EQ(f.fuel, 65535);
    const ReadoutLines lines = designReadoutLines(d, f);
    EXPECT_EQ(cp932ToUtf8(lines[12]), "航続力　    ∞浬");
    std::array<BYTE, kUnitRecordSize> record{};
    writeDesignUnitRecord(d, f, 0, false, record);
    EXPECT_EQ(record[24] | record[25] << 8, 65535);
}

TEST_F(DesignReadoutTest, SpeedRangeAndTierFollowTheirTables) {
    struct IndexCase {
        DWORD r;
        int index;
    };
    // The index stays 0 up to r 25, then rises one per r up to 51. After that it rises more slowly
    // and stops at 78 from r 199 on.
    for (const IndexCase& c : {IndexCase{0, 0},
                               {25, 0},
                               {26, 1},
                               {50, 25},
                               {51, 26},
                               {100, 50},
                               {101, 51},
                               {130, 60},
                               {131, 61},
                               {198, 77},
                               {199, 78},
                               {200, 78},
                               {240, 78}})
        EXPECT_EQ(designSpeedIndex(c.r), c.index) << "r " << c.r;

    struct SpeedCase {
        const char* what;
        DWORD power, weight;
        BYTE engine;
        WORD speed;
    };
    // Speeds are in tenths of a knot, and r is power × 10 over weight, rounded up. For example, 1
    // × 10 / 3 rounds up to 4, giving 40. 1,000 × 10 / 10 = 1,000 is capped at 200 before engines
    // 9 and 10 raise the result, and a weight of 0 gives 0.
    const SpeedCase speeds[] = {
        {"r rounded up", 1, 3, 0, 40},
        {"r capped at 200", 1000, 10, 0, 440},
        {"the cap comes before the diesel factor", 1000, 10, 9, 518},
        {"and before the reactor factor, past the table's end", 1000, 10, 10, 528},
        {"no weight", 100, 0, 0, 0},
    };
    for (const SpeedCase& c : speeds)
        EXPECT_EQ(designSpeed(c.power, c.weight, c.engine), c.speed) << c.what;

    // Fuel of 65535 passes through unchanged. Otherwise the result is fuel × 10 / consumption,
    // truncated (1,000 × 10 / 3 = 3,333), and capped at 65,000, so 60,000 × 10 comes out as
    // 65,000.
    EXPECT_EQ(compCruiseRange(65535, 7), 65535u);
    EXPECT_EQ(compCruiseRange(1000, 0), 10000u) << "no consumption counts as 1";
    EXPECT_EQ(compCruiseRange(1000, 3), 3333u);
    EXPECT_EQ(compCruiseRange(60000, 1), 65000u);

    // Tiers step every 600 points: 599 is tier 0, 600 is tier 1, 1,200 is tier 2 and 1,800 is tier
    // 3.
    for (auto [points, tier] :
         {std::pair<DWORD, BYTE>{599, 0}, {600, 1}, {1199, 1}, {1200, 2}, {1799, 2}, {1800, 3}})
        EXPECT_EQ(designTechTier(points), tier) << points;
}

// A word is read only when both of its bytes lie inside the table. An offset of 0xFFFFFFFF must
// give 0 rather than wrap around.
TEST_F(DesignReadoutTest, FiguresOutsideTheTableReadAsZero) {
    WorkingDesign& d = begin();
    d.parameters[kDesignParameterSize - 2] = 7;
    d.parameters[kDesignParameterSize - 1] = 9;
    EXPECT_EQ(designParameter(d, kDesignParameterSize - 2), 0x0907);
    EXPECT_EQ(designParameter(d, kDesignParameterSize - 1), 0) << "its second byte lies past the table";
    EXPECT_EQ(designParameter(d, 0xFFFFFFFFu), 0);
    EXPECT_EQ(designParameterByte(d, kDesignParameterSize), 0);
    // A loaded design's boiler of size step 255 and a gun of grade 255 name rows past the table.
    place(d, 0, kBoilerRow, 60, 255);
    place(d, 1, kTurretRow, 90, 255);
    d.parts()[1].code[2] = 255;
    d.parts()[1].code[4] = 255;
    layOutDesign(d, nullptr);
    const DesignFigures f = computeDesignFigures(d, 0);
    EXPECT_EQ(f.weight, 1000u);
    EXPECT_EQ(f.surfacePower, 0u);
}

TEST_F(DesignReadoutTest, ASubmarineHidesItsProtectionLineAndScrollsWithinItsLines) {
    // The battleship hull shows 20 lines and the submarine hull 19. startDesignSession is passed
    // 525 for each.
    for (auto [hull, lines] : {std::pair<BYTE, int>{6, 20}, {27, 19}}) {
        startDesignSession(hull, 525);
        EXPECT_EQ(readoutLineCount(), lines);
        // Code 2 scrolls down until the call returns 0, which leaves the top line at the last
        // position that still fills the view.
        while (scrollDesignReadout(2, 0) != 0) {
        }
        EXPECT_EQ(readoutTopLine(), lines - kReadoutShown);
        EXPECT_EQ(scrollDesignReadout(0, 0), 1);
        // Code 1 with track position 296 jumps to the first line. After that, code 0 (up) returns
        // 0 because there is no further line above.
        EXPECT_EQ(scrollDesignReadout(1, 296), 1) << "the track's top is the first line";
        EXPECT_EQ(readoutTopLine(), 0);
        EXPECT_EQ(scrollDesignReadout(0, 0), 0);
    }
}

} // namespace
