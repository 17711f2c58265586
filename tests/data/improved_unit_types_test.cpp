/*
 * Tests the routines that turn aircraft types into improved types and that free user types in the
 * unit-type table. It covers copying a source row into an improved row and freeing it again,
 * rejecting row numbers outside each range, gun, engine, protection and search-gear changes with
 * their scaled and capped fields, name cutting and the ship-name uniqueness check, and the save
 * block. The fixture loads three unit types (a fighter with a gun in slot 0, a ship, a bomber with
 * slot 0 empty) and two armament files, so rank steps can be traced from fixed numbers. It then
 * clears the user rows and starts a headless state whose reported errors most tests expect to stay
 * empty.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/country_table.h"
#include "data/data_module.h"
#include "data/game_state.h"
#include "data/improved_unit_types.h"
#include "data/ship_designs.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/work_buffers.h"
#include "shipyard/unit_improvements.h"
#include "support/data_fixture.h"
#include "support/test_env.h"
#include "support/troop_fixture.h"
#include "support/unit_fixture.h"

namespace {

using qorv::test::reportedErrors;
using qorv::test::UnitRecord;

constexpr WORD kFighter = 0; // aircraft with gun rank 10 in slot 0
constexpr WORD kShip = 1;    // "岩戸型戦艦"
constexpr WORD kBomber = 2;  // aircraft with an empty slot 0
// A fixed improved row used as the builders' target; copyUnitAirImprov accepts it without a
// report.
constexpr WORD kImproved = 600;

// Armaments 146 ("13mm機銃") and 147 ("75mm砲"), both of type 26: rank 10 belongs to the value 147.
constexpr WORD kRank10 = 147;
// Two ranks above kRank10: moving slot 0 from 147 to 145 costs 2, so here a smaller stored value
// is a higher rank.
constexpr WORD kRank12 = 145;

// Field offsets the improvements change.
constexpr std::uint32_t kAvoid = 65, kSpeed = 46, kClimb = 50, kDescent = 52, kCeiling = 54, kFuel = 24,
                        kEndurance = 42;

// Gives each test a unit table with kFighter, kShip and kBomber at indices 0 to 2, loaded gun and
// armament tables, and small byte accessors for the unit rows.
class ImprovedUnitTypesTest : public qorv::test::TinyScenarioTest {
  protected:
    // Loading runs in dependency order: scenario, troop tables, work buffers, unit types, then
    // both armament files. freshHeadless comes last, after every loading step.
    void SetUp() override {
        TinyScenarioTest::SetUp();
        qorv::test::setUpTroopTables();
        ASSERT_EQ(allocWorkBuffers(), 1);
        using namespace unit_field;
        // Every aircraft starts from the same fields: avoid 50, speed 400, climb 100, descent 200,
        // fuel 1000, ceiling 5000, endurance 100. The engine and protection tests scale these
        // numbers.
        auto plane = [](const char* name) {
            return UnitRecord(0x45, 0, name)
                .u8(kAvoid, 50)
                .u16(kSpeed, 400)
                .u16(kClimb, 100)
                .u16(kDescent, 200)
                .u16(kFuel, 1000)
                .u16(kCeiling, 5000)
                .u16(kEndurance, 100);
        };
        // The list order gives the type numbers 0, 1 and 2. Only the fighter gets a weapon in slot
        // 0, so the bomber shows the case where the source had no gun.
        qorv::test::setUpUnitTypes(scratch(""), {
                                                    plane("試験戦闘機").weapon(0, kRank10 - 1, 2, 1),
                                                    UnitRecord(0x80, 0, "岩戸型戦艦"),
                                                    plane("試験爆撃機"),
                                                });
        // Rows 2 and 3 of the second armament file are renamed and given type 26.
        std::vector<std::uint8_t> others = qorv::test::makeTinyArmamentFile2();
        putOther(others, 2, "13mm機銃");
        putOther(others, 3, "75mm砲");
        qorv::test::writeBytes(scratch("yard.arm"), qorv::test::makeTinyGunFile());
        qorv::test::writeBytes(scratch("yard2.arm"), others);
        // Each loader returns the number of entries it read, so a short or malformed file stops
        // the fixture here.
        ASSERT_EQ(loadArmamentFile(scratch("yard.arm").c_str()), kGunTableSize);
        ASSERT_EQ(loadArmamentFile2(scratch("yard2.arm").c_str()), kOtherArmamentTableSize);
        // Empties the user and improved rows, so the free-row searches start at the first row of
        // each range.
        clearUserUnitTypes();
        qorv::test::freshHeadless();
    }
    // Frees everything SetUp allocated, in reverse order, before the base fixture tears down.
    void TearDown() override {
        freeUnitTables();
        freeWorkBuffers();
        qorv::test::tearDownTroopTables();
        TinyScenarioTest::TearDown();
    }
    // Writes armament type 26 into the row's first byte and the cp932 name from offset 2. No
    // terminator is written, so the name ends at whatever bytes the file already holds there.
    static void putOther(std::vector<std::uint8_t>& file, std::size_t row, const char* name) {
        const std::size_t at = row * kOtherArmamentRecordSize;
        file[at] = 26;
        const std::string text = utf8ToCp932(name);
        std::memcpy(file.data() + at + 2, text.data(), text.size());
    }
    // Copies the whole record, so comparisons cover every byte and not just the fields a test
    // names.
    static std::vector<BYTE> row(WORD type) {
        const BYTE* r = pgetUDrecord(type);
        return {r, r + kUnitRecordSize};
    }
    // Unit rows store 16-bit fields little-endian; these helpers read and write them in place.
    static WORD u16(WORD type, std::uint32_t at) { return loadLe16(pgetUDrecord(type) + at); }
    static void putU16(WORD type, std::uint32_t at, WORD v) { storeLe16(pgetUDrecord(type) + at, v); }
    static BYTE u8(WORD type, std::uint32_t at) { return pgetUDrecord(type)[at]; }
    // Slot 0's stored gun value is the 16-bit field at the start of the weapons area.
    static void putSlot0(WORD type, WORD stored) { putU16(type, unit_field::kWeapons, stored); }
};

// A copy equals its source except for the kEnter field, which takes country 0's getCDsPoint value.
// Once copied, the fighter is no longer offered for improvement. The ship never is, and the bomber
// still is.
TEST_F(ImprovedUnitTypesTest, CopyRecordsTheSourceAndTheDaysUntilUsable) {
    EXPECT_EQ(checkUDimprov(kFighter), 1);
    EXPECT_EQ(findFreeImproveType(), kFirstImprovedType);
    copyUnitAirImprov(kFirstImprovedType, kFighter);
    auto expected = row(kFighter);
    storeLe16(expected.data() + unit_field::kEnter, getCDsPoint(0));
    EXPECT_EQ(row(kFirstImprovedType), expected);
    EXPECT_EQ(getUDimproveSource(kFirstImprovedType), kFighter);
    EXPECT_EQ(checkUDimprov(kFighter), 0);
    EXPECT_EQ(checkUDimprov(kBomber), 1);
    EXPECT_EQ(checkUDimprov(kShip), 0);
    EXPECT_EQ(findFreeImproveType(), kFirstImprovedType + 1);

    // Freeing zeroes the row and resets the source to kNoImproveSource, not 0, which would be a
    // real type number.
    killUnitAirImprov(kFirstImprovedType);
    EXPECT_EQ(row(kFirstImprovedType), std::vector<BYTE>(kUnitRecordSize));
    EXPECT_EQ(getUDimproveSource(kFirstImprovedType), kNoImproveSource);
    // The fighter is type 0: a freed row marked with 0 would still claim it.
    EXPECT_EQ(checkUDimprov(kFighter), 1);
    EXPECT_TRUE(reportedErrors().empty());
}

// Marks every user row with kind 0x80 so that none is free, then frees 530 to show the search
// finds a single gap.
TEST_F(ImprovedUnitTypesTest, FreeRowSearchesRunOutAt690) {
    EXPECT_EQ(findFreeUserType(), kFirstUserType);
    for (WORD t = kFirstUserType; t <= kLastUserType; ++t)
        pgetUDrecord(t)[unit_field::kKind] = 0x80;
    EXPECT_EQ(findFreeUserType(), kNoFreeUnitType);
    killUnitUser(530);
    EXPECT_EQ(findFreeUserType(), 530);
    EXPECT_EQ(row(530), std::vector<BYTE>(kUnitRecordSize));
    // Filling every improved row from the bomber also makes checkUDimprov refuse the bomber, since
    // it now has copies.
    for (WORD t = kFirstImprovedType; t <= kLastImprovedType; ++t)
        copyUnitAirImprov(t, kBomber);
    EXPECT_EQ(findFreeImproveType(), kNoFreeUnitType);
    EXPECT_EQ(checkUDimprov(kBomber), 0);
    EXPECT_TRUE(reportedErrors().empty());
}

// A deleted user type takes its design record with it, and only its own.
TEST_F(ImprovedUnitTypesTest, KillingAUserTypeFreesItsDesignRecord) {
    // Hulls 4, 5 and 6 are set so the test can show that killing type 530 frees design 5 alone and
    // leaves its neighbours at hull 3.
    ASSERT_EQ(allocShipDesigns(), 1);
    for (WORD n : {4, 5, 6})
        setShipDesignHull(n, 3);
    pgetUDrecord(530)[unit_field::kKind] = 0x80;
    killUnitUser(530);
    EXPECT_EQ(getShipDesignHull(5), kFreeHull);
    EXPECT_EQ(getShipDesignHull(4), 3);
    EXPECT_EQ(getShipDesignHull(6), 3);
    ASSERT_EQ(freeShipDesigns(), 1);
    // Without a design table the type is still cleared, and nothing is reported.
    pgetUDrecord(530)[unit_field::kKind] = 0x80;
    killUnitUser(530);
    EXPECT_EQ(row(530), std::vector<BYTE>(kUnitRecordSize));
    EXPECT_TRUE(reportedErrors().empty());
}

// Every call below uses a row outside the builder's range (588, 690, 589, 524, or a source of
// kUnitTypeCount). Each reports exactly one message, in call order, and changes neither the
// improved row nor the first user row.
TEST_F(ImprovedUnitTypesTest, EveryBuilderRefusesATypeOutsideItsRows) {
    copyUnitAirImprov(kImproved, kFighter);
    const auto before = row(kImproved);
    const auto user = row(kFirstUserType);
    copyUnitAirImprov(588, kFighter);
    copyUnitAirImprov(kImproved, kUnitTypeCount); // a source past the table is not copied
    killUnitAirImprov(588);
    killUnitUser(589);
    killUnitUser(524);
    improvUDAsName(690, "x");
    improvUDAgun(588, kFighter, 0, kRank10);
    improvUDAgunCPoint(690, kFighter, 0);
    improvUDAengine(588);
    improvUDAbullet(690);
    improvUDAuntiair(524);
    improvUDAchef(588);
    improvUDAnCPoint(588, 5);
    EXPECT_EQ(checkUDimprov(kUnitTypeCount), 0);
    EXPECT_EQ(row(kImproved), before);
    EXPECT_EQ(row(kFirstUserType), user);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{
                                    "改良兵器番号が範囲外です(copyUnitAirImprov)\n",
                                    "兵器番号が範囲外です(copyUnitAirImprov)\n",
                                    "改良兵器番号(killUnitAirImprov)\n",
                                    "ユーザー兵器番号(killUnitUser)\n",
                                    "ユーザー兵器番号(killUnitUser)\n",
                                    "兵器番号が範囲外です(improvUDAsName)\n",
                                    "兵器番号が範囲外です(improvUDAgun)\n",
                                    "兵器番号が範囲外です(improvUDAgunCPoint)\n",
                                    "兵器番号が範囲外です(improvUDAengine)\n",
                                    "兵器番号が範囲外です(improvUDAbullet)\n",
                                    "兵器番号が範囲外です(improvUDAuntiair)\n",
                                    "兵器番号が範囲外です(improvUDAchef)\n",
                                    "兵器番号が範囲外です(improvUDAnCPoint)\n",
                                    "兵器番号が範囲外です(checkUDimprov)\n",
                                }));
}

// The cost is read from the rank step between the source's and the improved type's slot-0 gun. It
// is symmetric in sign and stops at the table's last step of 6, so ten ranks and "far beyond" both
// cost 6.
TEST_F(ImprovedUnitTypesTest, GunChangeCostFollowsTheRankStep) {
    struct Case {
        const char* what;
        WORD source, improved; // stored slot-0 values
        int cost;
    };
    const Case cases[] = {
        {"same gun", kRank10, kRank10, 0},
        {"two ranks up", kRank10, kRank12, 2},
        {"two ranks down", kRank12, kRank10, -2},
        {"from no gun: ten ranks, the table's last step", 0, kRank10, 6},
        {"far beyond the table", kRank10, 100, 6},
        {"to no gun", kRank10, 0, -6},
    };
    copyUnitAirImprov(kImproved, kFighter);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putSlot0(kFighter, c.source);
        putSlot0(kImproved, c.improved);
        EXPECT_EQ(improvUDAgunCPoint(kImproved, kFighter, 0), c.cost);
    }
    EXPECT_TRUE(reportedErrors().empty());
}

// Each case re-copies the fighter, so the avoid and speed values start fresh. Two ranks heavier
// takes 50 to 48 and 400 to 396. The last step takes 50 to 40 (20 percent) and 400 to 380 (5
// percent). Lighter guns raise the values, but avoid stops at 99 and speed at 65535.
TEST_F(ImprovedUnitTypesTest, GunChangeTradesManoeuvreAndSpeed) {
    struct Case {
        const char* what;
        WORD source, gun;
        BYTE avoid;
        WORD speed;
        BYTE avoidAfter;
        WORD speedAfter;
    };
    const Case cases[] = {
        {"two ranks heavier", kRank10, kRank12, 50, 400, 48, 396},
        {"two ranks lighter", kRank12, kRank10, 50, 400, 51, 404},
        {"much lighter: capped", 100, kRank10, 98, 65000, 99, 65535},
        {"much heavier: the last step", kRank10, 100, 50, 400, 40, 380},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        copyUnitAirImprov(kImproved, kFighter);
        putSlot0(kFighter, c.source);
        pgetUDrecord(kImproved)[kAvoid] = c.avoid;
        putU16(kImproved, kSpeed, c.speed);
        improvUDAgun(kImproved, kFighter, 0, c.gun);
        // The new gun value is stored in slot 0's first byte.
        EXPECT_EQ(u8(kImproved, unit_field::kWeapons), static_cast<BYTE>(c.gun));
        EXPECT_EQ(u8(kImproved, kAvoid), c.avoidAfter);
        EXPECT_EQ(u16(kImproved, kSpeed), c.speedAfter);
    }
    EXPECT_TRUE(reportedErrors().empty());
}

// With no gun in the bomber's slot 0, the new gun also gets mounting bytes 2 to 5 filled as 255,
// 2, 100 and 0.
TEST_F(ImprovedUnitTypesTest, AGunWhereTheSourceHadNoneGetsItsMounting) {
    copyUnitAirImprov(kImproved, kBomber);
    improvUDAgun(kImproved, kBomber, 0, kRank10);
    const BYTE* slot = pgetUDrecord(kImproved) + unit_field::kWeapons;
    EXPECT_EQ(slot[0], kRank10);
    EXPECT_EQ(slot[2], 255);
    EXPECT_EQ(slot[3], 2);
    EXPECT_EQ(slot[4], 100);
    EXPECT_EQ(slot[5], 0);
    EXPECT_EQ(u8(kImproved, kAvoid), 40); // ten ranks up: the table's last step, 20 percent
    EXPECT_EQ(u16(kImproved, kSpeed), 380);
}

// The engine raises avoid 50 to 55, speed 400 to 424, fuel 1000 to 1100 and ceiling 5000 to 5400,
// and lowers climb 100 to 90 and descent 200 to 180.
TEST_F(ImprovedUnitTypesTest, EngineAndProtectionScaleAndSaturate) {
    copyUnitAirImprov(kImproved, kFighter);
    improvUDAengine(kImproved);
    EXPECT_EQ(u8(kImproved, kAvoid), 55);
    EXPECT_EQ(u16(kImproved, kSpeed), 424);
    EXPECT_EQ(u16(kImproved, kClimb), 90);
    EXPECT_EQ(u16(kImproved, kDescent), 180);
    EXPECT_EQ(u16(kImproved, kFuel), 1100);
    EXPECT_EQ(u16(kImproved, kCeiling), 5400);

    // Unlimited fuel stays unlimited; the largest values stop at the top of their fields.
    copyUnitAirImprov(kImproved, kFighter);
    pgetUDrecord(kImproved)[kAvoid] = 95;
    putU16(kImproved, kFuel, 0xFFFF);
    putU16(kImproved, kCeiling, 61000);
    putU16(kImproved, kSpeed, 63000);
    improvUDAengine(kImproved);
    EXPECT_EQ(u8(kImproved, kAvoid), 99);
    EXPECT_EQ(u16(kImproved, kFuel), 0xFFFF);
    EXPECT_EQ(u16(kImproved, kCeiling), 0xFFFF);
    EXPECT_EQ(u16(kImproved, kSpeed), 0xFFFF);
    // 62000 raised by a tenth is 68200, so it also stops at 0xFFFF.
    putU16(kImproved, kFuel, 62000);
    improvUDAengine(kImproved);
    EXPECT_EQ(u16(kImproved, kFuel), 0xFFFF);

    // Protection costs avoid 50 to 46 and speed 400 to 384, and raises endurance 100 to 130. From
    // 60000 the raise would pass 65535, so it stops at 0xFFFF.
    copyUnitAirImprov(kImproved, kFighter);
    improvUDAbullet(kImproved);
    EXPECT_EQ(u8(kImproved, kAvoid), 46);
    EXPECT_EQ(u16(kImproved, kSpeed), 384);
    EXPECT_EQ(u16(kImproved, kEndurance), 130);
    putU16(kImproved, kEndurance, 60000);
    improvUDAbullet(kImproved);
    EXPECT_EQ(u16(kImproved, kEndurance), 0xFFFF);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(ImprovedUnitTypesTest, SearchGearCrewNameAndCost) {
    // Search gear sets air, surface and underwater search to 40, 30 and 15 and ORs 0xE0 into
    // kElect, keeping the 0x01 already there. Adding a cook then ORs in 0x08, giving 0xE9.
    copyUnitAirImprov(kImproved, kFighter);
    pgetUDrecord(kImproved)[unit_field::kElect] = 0x01;
    improvUDAuntiair(kImproved);
    EXPECT_EQ(u8(kImproved, unit_field::kScAir), 40);
    EXPECT_EQ(u8(kImproved, unit_field::kScWat), 30);
    EXPECT_EQ(u8(kImproved, unit_field::kScUnd), 15);
    EXPECT_EQ(u8(kImproved, unit_field::kElect), 0xE1);
    improvUDAchef(kImproved);
    EXPECT_EQ(u8(kImproved, unit_field::kElect), 0xE9);
    improvUDAnCPoint(kImproved, 1234);
    EXPECT_EQ(u16(kImproved, unit_field::kCPoint), 1234);

    // A name longer than the field is cut before a double-byte character, never inside one.
    struct Case {
        const char* name;
        std::string field; // cp932, zero-padded to 20
    };
    // The second name is "x" plus ten double-byte characters, 21 bytes. Only nine fit after the x,
    // so it becomes 19 bytes plus padding. The all-ASCII name is simply cut at 20.
    const Case cases[] = {
        {"改", sj("改")},
        {"xａａａａａａａａａａ", std::string("x") + sj("ａａａａａａａａａ")},
        {"xxxxxxxxxxxxxxxxxxxxyy", "xxxxxxxxxxxxxxxxxxxx"},
    };
    for (const Case& c : cases) {
        improvUDAsName(kImproved, sj(c.name));
        std::string expected = c.field;
        expected.resize(kUnitNameSize, '\0');
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(pgetUDsName(kImproved)), kUnitNameSize), expected)
            << c.name;
    }
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(ImprovedUnitTypesTest, ShipNamesAreUniqueAmongTypesOrShips) {
    // Type names compare over the new name's length: a prefix of a ship type is taken.
    EXPECT_EQ(checkNameUnique(sj("岩戸型"), 0), 0);
    EXPECT_EQ(checkNameUnique(sj("岩戸型戦艦"), 0), 0);
    EXPECT_EQ(checkNameUnique(sj("岩戸型戦艦改"), 0), 1);
    EXPECT_EQ(checkNameUnique(sj("試験戦闘機"), 0), 1); // aircraft names do not count
    // Once the flag is set only the user-designed types count.
    setUDfGlobal(ProgressFlag::Phase3);
    EXPECT_EQ(checkNameUnique(sj("岩戸型"), 0), 1);
    std::memcpy(pgetUDrecord(540), pgetUDrecord(kShip), kUnitRecordSize);
    EXPECT_EQ(checkNameUnique(sj("岩戸型"), 0), 0);
    resetUDfGlobal(ProgressFlag::Phase3);

    // Ships of country 0 compare by their whole 20-byte name.
    bsetTDstatus(0, 5, 0x01);
    setTDnoUnit(0, 5, kShip);
    BYTE name[kTroopNameSize] = {};
    const std::string text = sj("長門");
    std::memcpy(name, text.data(), text.size());
    setTDsName(0, 5, name);
    EXPECT_EQ(checkNameUnique(sj("長門"), 1), 0);
    EXPECT_EQ(checkNameUnique(sj("長"), 1), 1);
    setTDnoUnit(0, 5, kFighter);
    EXPECT_EQ(checkNameUnique(sj("長門"), 1), 1);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(ImprovedUnitTypesTest, TheSaveBlockKeepsTheBuiltTypesAndRefusesADamagedOne) {
    copyUnitAirImprov(kImproved, kFighter);
    improvUDAengine(kImproved);
    // Byte 391 of work buffer 3 is set before saving and checked again after loading.
    getWorkBuffer(3)[391] = 7;
    // The saved file's size must match the size the module reports for the block.
    const auto saved = qorv::test::saveWith(scratch("yard.bin"), saveUnitImproveData);
    EXPECT_EQ(saved.size(), sizeUnitImproveData());
    const auto built = row(kImproved);

    killUnitAirImprov(kImproved);
    ASSERT_EQ(qorv::test::loadWith(scratch("yard.bin"), loadUnitImproveData), 1);
    EXPECT_EQ(row(kImproved), built);
    EXPECT_EQ(getUDimproveSource(kImproved), kFighter);
    EXPECT_EQ(getWorkBuffer(3)[391], 7);

    // A packed length that runs past the file loads nothing.
    auto damaged = saved;
    storeLe16(damaged.data(), 0xFFF0);
    qorv::test::writeBytes(scratch("bad.bin"), damaged);
    killUnitAirImprov(kImproved);
    EXPECT_EQ(qorv::test::loadWith(scratch("bad.bin"), loadUnitImproveData), 0);
    EXPECT_EQ(row(kImproved), std::vector<BYTE>(kUnitRecordSize));
    EXPECT_EQ(getUDimproveSource(kImproved), kNoImproveSource);
}

} // namespace
