/*
 * Checks the troop-record operations against a small troop table: fuel and transport-fuel setters
 * that keep the two in proportion, fuel range, strike radius, copying and comparing whole records,
 * the delete mark, the strategic-action bytes, the full name and army evolution. Each test writes
 * a record through setters or raw words, reads it back through getters or troopBytes, and then
 * checks reportedErrors. Out-of-range country or troop numbers must log one message naming the
 * function. Valid calls must log nothing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "data/scenario_record.h"
#include "data/troop_records.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/memory.h"
#include "support/data_fixture.h"
#include "support/troop_fixture.h"
#include "support/unit_fixture.h"

namespace {

using qorv::test::reportedErrors;
using qorv::test::troopBytes;
using qorv::test::UnitRecord;
using Bytes = std::vector<std::uint8_t>;

// Unit types by their fuel points F, transport-fuel capacity T and cruising consumption.
enum FuelType : WORD {
    // Each enumerator is the index of the matching fuelType entry in TroopFuelTest::SetUp, so this
    // order must follow that list.
    kF300T1000,
    kUnlimited,
    kNoTransport,
    kNoFuelPoints,
    kF300T1,
    kF1T65535,
    kUse4,
    kUse0,
    kUse1,
};

// The bytes on either side of the cruising-consumption byte are set to 99, so a read of the wrong
// byte would change every expected range.
UnitRecord fuelType(WORD f, WORD t, BYTE cruising = 0) {
    return UnitRecord(0x80, 0, "給油艦")
        .u16(unit_field::kFPoint, f)
        .u16(unit_field::kTransFuel, t)
        .u8(unit_field::kFConv + 1, cruising) // the 0x4000 speed state
        .u8(unit_field::kFConv, 99)
        .u8(unit_field::kFConv + 2, 99);
}

// Writes a little-endian word straight into the record and bypasses the setters; offset 56 holds
// fuel and 58 holds transport fuel, as the getters read them back.
void putWord(WORD country, WORD troop, std::uint32_t offset, WORD value) {
    storeLe16(troopRecordAt(country, troop, "test") + offset, value);
}

// Installs the nine fuel types after the base table set-up, and TearDown frees them before the
// base teardown, in reverse order.
class TroopFuelTest : public qorv::test::TroopTableTest {
  protected:
    void SetUp() override {
        TroopTableTest::SetUp();
        qorv::test::setUpUnitTypes(scratch(""),
                                   {fuelType(300, 1000), fuelType(65535, 500), fuelType(300, 0),
                                    fuelType(0, 800), fuelType(300, 1), fuelType(1, 65535),
                                    fuelType(300, 0, 4), fuelType(300, 0, 0), fuelType(300, 0, 1)});
    }
    void TearDown() override {
        qorv::test::tearDownTinyUnits();
        TroopTableTest::TearDown();
    }
};

// The other side is set from a whole percentage of the empty part: fuel 100 of 300 is 200 empty,
// 66 percent truncated, so 34 percent full, 340 of 1000. Unlimited fuel (65535) jumps to 65535 on
// any fuel set and ignores transport sets. A type with no transport capacity ignores transport
// sets and zeroes transport fuel on a fuel set. A type with no fuel points sets only fuel.
TEST_F(TroopFuelTest, FuelAndTransportFuelKeepTheirProportion) {
    enum Op { kSetFuel, kSetTrans };
    struct Case {
        WORD type;
        Op op;
        WORD value;
        WORD fuel, trans; // after the call, from fuel 9 and transport fuel 77
    };
    const Case cases[] = {
        {kF300T1000, kSetTrans, 500, 150, 500},
        {kF300T1000, kSetFuel, 150, 150, 500},
        // Percentages are whole numbers, truncated: 100 - 66.
        {kF300T1000, kSetFuel, 100, 100, 340},
        {kF300T1000, kSetTrans, 333, 102, 333},
        // More than the type holds (a drop tank) raises the other side in proportion.
        {kF300T1000, kSetFuel, 450, 450, 1500},
        {kUnlimited, kSetFuel, 123, 65535, 77},
        {kUnlimited, kSetTrans, 400, 9, 77},
        {kNoTransport, kSetTrans, 500, 9, 77},
        {kNoTransport, kSetFuel, 150, 150, 0},
        {kNoFuelPoints, kSetFuel, 40, 40, 77},
        // Far beyond capacity the sums would pass 32 bits; the fields stop at their top values,
        // fuel short of the unlimited mark.
        {kF300T1, kSetTrans, 65535, 65534, 65535},
        {kF1T65535, kSetFuel, 65534, 65534, 65535},
    };
    // Every case restarts from the same type, fuel 9 and transport fuel 77, so no case depends on
    // the one before it.
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.type) + (k.op == kSetFuel ? " fuel " : " trans ") +
                     std::to_string(k.value));
        setTDnoUnit(0, 12, k.type);
        putWord(0, 12, 56, 9);
        putWord(0, 12, 58, 77);
        (k.op == kSetFuel ? setTDfuel : setTDtransFuel)(0, 12, k.value);
        EXPECT_EQ(getTDfuel(0, 12), k.fuel);
        EXPECT_EQ(getTDtransFuel(0, 12), k.trans);
    }
    EXPECT_TRUE(reportedErrors().empty());

    // Troop 850 of country 0 and country 10 are out of range: each call logs one message naming
    // its function and changes nothing.
    setTDfuel(0, 850, 1);
    setTDtransFuel(10, 0, 1);
    EXPECT_EQ(reportedErrors(),
              (std::vector<std::string>{"部隊番号(setTDfuel)\n", "国番号(setTDtransFuel)\n"}));
}

// The cases fit a range of fuel times 10 over the cruising consumption, capped at 65000: 300 at 4
// gives 750, and 6500 at 1 reaches the cap. Zero consumption returns the fuel itself. Fuel 65535,
// the unlimited mark, stays 65535.
TEST_F(TroopFuelTest, FuelRangeAtCruisingConsumption) {
    struct Case {
        WORD type, fuel, range;
    };
    const Case cases[] = {
        {kUse4, 65535, 65535}, {kUse4, 300, 750},    {kUse0, 300, 300},
        {kUse1, 6499, 64990},  {kUse1, 6500, 65000}, {kUse1, 60000, 65000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.type) + " " + std::to_string(k.fuel));
        setTDnoUnit(3, 4, k.type);
        putWord(3, 4, 56, k.fuel);
        EXPECT_EQ(compTDfuelRange(3, 4), k.range);
    }
    // The capacity itself is the first troop number out of range; the call returns 0 and logs one
    // error.
    EXPECT_EQ(compTDfuelRange(3, kTroopCapacity[3]), 0);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"部隊番号(compTDfuelRange)\n"});
}

// Small reaches round down to nothing; unlimited fuel is a reach like any other, with no overflow.
TEST(StrikeRadiusTest, TwoFifthsRoundedDown) {
    // Two fifths of the reach, truncated: 7 gives 14/5 = 2, and 65535 gives 131070/5 = 26214,
    // which fits in a DWORD.
    const std::pair<DWORD, DWORD> cases[] = {{0, 0}, {2, 0},      {3, 1},        {5, 2},
                                             {7, 2}, {1000, 400}, {65535, 26214}};
    for (const auto& [reach, radius] : cases)
        EXPECT_EQ(compStrikeRadius(reach), radius) << reach;
}

class TroopRecordTest : public qorv::test::TroopTableTest {};

// compareTroopRecord returns 1 when the record still matches the buffer and 0 when any byte
// differs; the change to the last byte shows that the comparison covers the whole record.
TEST_F(TroopRecordTest, CopyAndCompareSeeEveryChange) {
    BYTE* buffer = allocTroopBuf();
    ASSERT_NE(buffer, nullptr);
    setTDmorale(2, 599, 80);
    getTroopRecord(2, 599, buffer);
    EXPECT_EQ(Bytes(buffer, buffer + kTroopRecordSize), troopBytes(2, 599));
    EXPECT_EQ(compareTroopRecord(2, 599, buffer), 1);
    setTDnoMissile(2, 599, 9); // the last byte of the record
    EXPECT_EQ(compareTroopRecord(2, 599, buffer), 0);
    setTDnoMissile(2, 599, 0);
    EXPECT_EQ(compareTroopRecord(2, 599, buffer), 1);
    EXPECT_TRUE(reportedErrors().empty());

    // Out of range: reported, the buffer left alone, and never "unchanged".
    std::memset(buffer, 0x5A, kTroopRecordSize);
    getTroopRecord(10, 0, buffer);
    getTroopRecord(2, 600, buffer);
    EXPECT_EQ(buffer[0], 0x5A);
    EXPECT_EQ(buffer[kTroopRecordSize - 1], 0x5A);
    // An out-of-range troop compares as changed (0), so a caller never treats it as unchanged.
    EXPECT_EQ(compareTroopRecord(2, 600, buffer), 0);
    EXPECT_EQ(reportedErrors(),
              (std::vector<std::string>{"国番号(getTroopRecord)\n", "部隊番号(getTroopRecord)\n",
                                        "部隊番号(compareTroopRecord)\n"}));
    freeMemory(buffer);
}

// Bit 0x01 of the status marks the troop as existing; the delete mark is bit 0x8000 of the word at
// offset 112.
TEST_F(TroopRecordTest, MarkedRecordsAreWipedAndOthersKept) {
    // Marked: everything stays until the wipe, the mark joins the repair flags.
    bsetTDstatus(1, 7, 0x01);
    setTDexp(1, 7, 90);
    putWord(1, 7, 112, 0x1234);
    setTDdeleteFlag(1, 7);
    Bytes marked = troopBytes(1, 7);
    // 0x1234 with 0x8000 added gives 0x9234, so the mark leaves the other flags in place.
    EXPECT_EQ(marked[112] | (marked[113] << 8), 0x9234);
    EXPECT_EQ(getTDexp(1, 7), 90);
    // Unmarked, though every other bit of the word is set.
    bsetTDstatus(1, 8, 0x01);
    putWord(1, 8, 112, 0x7FFF);
    const Bytes unmarked = troopBytes(1, 8);

    // Only the marked troop is wiped, and all of its bytes become zero, its existence bit too; the
    // unmarked one is left byte for byte.
    checkprocTDdeleteFlag(1, 7);
    checkprocTDdeleteFlag(1, 8);
    EXPECT_EQ(troopBytes(1, 7), Bytes(kTroopRecordSize, 0));
    EXPECT_EQ(checkTDexistence(1, 7), 0);
    EXPECT_EQ(troopBytes(1, 8), unmarked);
    EXPECT_EQ(checkTDexistence(1, 8), 1);
    EXPECT_TRUE(reportedErrors().empty());

    checkprocTDdeleteFlag(1, kTroopCapacity[1]);
    checkprocTDdeleteFlag(10, 0);
    setTDdeleteFlag(0, 850);
    EXPECT_EQ(reportedErrors(),
              (std::vector<std::string>{"部隊番号(checkprocTDdeleteFlag )\n",
                                        "国番号(checkprocTDdeleteFlag)\n", "部隊番号(setTDdeleteFlag)\n"}));
}

// Byte 114 holds the action in its low bits and the continue flag in 0x80. Setting an action
// rewrites the whole byte, which clears an earlier continue mark. getTDstrAction masks the flag
// off, so it reads 5 from 0x85. The target is a little-endian word at 115 and the missile count is
// at 117.
TEST_F(TroopRecordTest, StrategicActionContinuationTargetAndMissile) {
    setTDstrActionContinue(0, 5);
    EXPECT_EQ(checkTDstrActionContinue(0, 5), 1);
    setTDstrAction(0, 5, 5);
    EXPECT_EQ(troopBytes(0, 5)[114], 5);
    EXPECT_EQ(checkTDstrActionContinue(0, 5), 0);
    setTDstrActionContinue(0, 5);
    EXPECT_EQ(troopBytes(0, 5)[114], 0x85);
    EXPECT_EQ(getTDstrAction(0, 5), 5);

    setTDstrActionTarget(0, 5, 0xBEEF);
    setTDnoMissile(0, 5, 0x77);
    const Bytes r = troopBytes(0, 5);
    EXPECT_EQ(r[115], 0xEF);
    EXPECT_EQ(r[116], 0xBE);
    EXPECT_EQ(r[117], 0x77);
    EXPECT_EQ(getTDstrActionTarget(0, 5), 0xBEEF);
    EXPECT_EQ(getTDnoMissile(0, 5), 0x77);
    EXPECT_TRUE(reportedErrors().empty());

    EXPECT_EQ(getTDstrAction(0, 850), 0);
    setTDstrActionTarget(10, 0, 1);
    EXPECT_EQ(reportedErrors(),
              (std::vector<std::string>{"部隊番号(getTDstrAction)\n", "国番号(setTDstrActionTarget)\n"}));
}

// Corps number 225 puts the troop outside any corps, so with separator " " the label is just the
// name, converted from CP932.
TEST_F(TroopRecordTest, LabelOfATroopOutsideAnyCorpsIsItsName) {
    const std::string name = utf8ToCp932("第一号輸送艦");
    Bytes field(kTroopNameSize, 0);
    std::memcpy(field.data(), name.data(), name.size());
    setTDsName(0, 3, field.data());
    setTDnoCorps(0, 3, 225);
    char out[kTroopFullNameSize];
    buildTDfullName(0, 3, out, " ");
    EXPECT_EQ(cp932ToUtf8(out), "第一号輸送艦");

    // A name that fills its 20 bytes has no terminator of its own.
    const Bytes full(kTroopNameSize, 'A');
    setTDsName(0, 3, full.data());
    setTDtype(0, 3, 4); // the byte after the name is not part of it
    buildTDfullName(0, 3, out, " ");
    EXPECT_EQ(std::string(out), std::string(20, 'A'));
    EXPECT_TRUE(reportedErrors().empty());

    // An out-of-range troop empties the output buffer and does not leave its old text.
    std::strcpy(out, "old");
    buildTDfullName(0, 850, out, " ");
    EXPECT_EQ(std::string(out), "");
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"部隊番号(buildTDfullName)\n"});
}

// Builds the tiny scenario, then its units, then the troop tables; TearDown frees them in the
// reverse order.
class TroopEvolutionTest : public qorv::test::TinyScenarioTest {
  protected:
    void SetUp() override {
        TinyScenarioTest::SetUp();
        qorv::test::setUpTinyUnits(scratch(""));
        qorv::test::setUpTroopTables();
    }
    void TearDown() override {
        qorv::test::tearDownTroopTables();
        qorv::test::tearDownTinyUnits();
        TinyScenarioTest::TearDown();
    }
};

// Only troops whose status bit 0x01 is set are evolved: troop 451 has a unit number but no
// existence bit, so it keeps kDivisionUk. The destroyer's type has no evolution, so it is
// unchanged.
TEST_F(TroopEvolutionTest, ExistingDivisionsOfMajorPowersTakeTheirEvolvedType) {
    using namespace qorv::test::tiny_unit;
    ASSERT_EQ(getUDevolutionArmy(kDivisionUk), kDivisionUk500);
    bsetTDstatus(2, 450, 0x01);
    setTDnoUnit(2, 450, kDivisionUk);
    setTDnoUnit(2, 451, kDivisionUk); // no troop there
    bsetTDstatus(2, 452, 0x01);
    setTDnoUnit(2, 452, kDestroyer);
    // Evolution runs over one country's whole table in one call.
    evolveTDarmy(2);
    EXPECT_EQ(getTDnoUnit(2, 450), kDivisionUk500);
    EXPECT_EQ(getTDnoUnit(2, 451), kDivisionUk);
    EXPECT_EQ(getTDnoUnit(2, 452), kDestroyer);

    // Minor countries have no army types to evolve into.
    ASSERT_TRUE(installSDrecord(qorv::test::makeScenarioRecord({10})));
    bsetTDstatus(6, 0, 0x01);
    setTDnoUnit(6, 0, kDivisionUk);
    evolveTDarmy(6);
    EXPECT_EQ(getTDnoUnit(6, 0), kDivisionUk);
    EXPECT_TRUE(reportedErrors().empty());
}

} // namespace
