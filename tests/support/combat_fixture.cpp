/*
 * Sets up the combat tests: the tiny scenario with troop tables, the tactical troop table, twenty
 * unit types that each change one combat field from a shared ship, and gun and other-armament
 * tables built byte by byte, written to scratch files and read back through the game's loaders.
 * makeTroop writes a troop record directly, at its unit type's full endurance, so it needs the
 * types loaded by SetUp. It then tells the troop index and can place the troop in a tactical row.
 * TearDown frees the tables in the reverse order of SetUp.
 */
#include "support/combat_fixture.h"

#include <vector>

#include "data/tactical_troop_table.h"
#include "data/troop_membership.h"
#include "data/troop_records.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "support/test_env.h"
#include "support/troop_fixture.h"
#include "support/unit_fixture.h"

namespace qorv::test {

namespace {

// unit_field and combat_gun both hold a kBomb, so once both namespaces are opened that name must
// be written qualified.
std::vector<UnitRecord> combatUnits() {
    using namespace unit_field;
    using namespace combat_gun;
    // The shared ship that most entries vary, one field each; for example, "避庚" writes avoidance
    // 99 over the shared 40.
    auto ship = [](const char* name) {
        return UnitRecord(0x81, 0, name)
            .u16(kEndurance, 1000)
            .u8(kGunEnd, 5)
            .u16(kSpeedHigh, 30)
            .u16(kSpeedLow, 12)
            .u16(kClimb, 3)
            .u16(kDescent, 5)
            .u8(kAvoid, 40)
            .u8(kScAir, 50)
            .u8(kScWat, 80)
            .u8(kScUnd, 20);
    };
    // A unit's place in this list is its number, from 0 for "艦甲" to 19 for "重酉".
    return {
        ship("艦甲")
            .weapon(0, kMain, 2, 4, 50, 25, 100)
            .weapon(1, kSure, 1, 3, 100, 100, 100)
            .weapon(2, kDeck, 1, 10, 100, 100, 100),
        UnitRecord(0x45, 0, "爆乙")
            .u8(unit_field::kBomb, 1)
            .u8(kAvoid, 30)
            .u16(kSpeedHigh, 200)
            .weapon(0, kMG, 1, 2)
            .weapon(1, combat_gun::kBomb, 1, 1),
        UnitRecord(1, 0, "師団丙").u8(kGunEnd, 10).weapon(0, kMG, 1, 5),
        UnitRecord(0x21, 0, "潜丁")
            .u16(kSpeedHigh, 16)
            .u16(kSpeedLow, 8)
            .weapon(0, kMain, 1, 1, 100, 100, 100),
        ship("母戊").u8(kCarrier, 0x01).u16(kCapacity, 10),
        UnitRecord(0x45, 0, "載己").u8(kBoarding, 0x01).u16(kCapacity, 2),
        ship("避庚").u8(kAvoid, 99),
        ship("避辛").u8(kAvoid, 95),
        ship("装壬").u8(kDefType, 1),
        ship("装癸").u8(kDefType, 2),
        ship("壊子").u8(kGunEnd, 16),
        ship("壊丑").u16(kEndurance, 0),
        UnitRecord(0x41, 0, "攻寅").u16(kCeiling, 5000).u16(kSpeedHigh, 200).weapon(0, kMG, 1, 2),
        UnitRecord(0x45, 0, "雷卯")
            .u16(kCeiling, 9000)
            .u16(kFPoint, 300)
            .u16(kSpeedHigh, 200)
            .u16(kEndurance, 30)
            .u8(kBoarding, 0x01)
            .u16(kCapacity, 2)
            .weapon(0, kMG, 2, 2)
            .weapon(1, kMG, 3, 2)
            .weapon(2, kTorpedo, 1, 1)
            .weapon(3, kExtraTank, 1, 1),
        UnitRecord(0x21, 0, "潜辰")
            .u16(kEPoint, 100)
            .u16(kCeiling, 100)
            .u16(kSpeedHigh, 16)
            .u16(kSpeedLow, 8),
        ship("母巳").u8(kCarrier, 0x01).u16(kCapacity, 10).u8(kTakeoff, 9),
        UnitRecord(0x85, 0, "巡午")
            .u16(kEndurance, 1000)
            .u16(kSpeedHigh, 30)
            .u8(kCarrier, 0x01)
            .u16(kCapacity, 10)
            .u8(kTakeoff, 9),
        UnitRecord(74, 0, "水未")
            .u16(kCeiling, 3000)
            .u16(kSpeedHigh, 150)
            .u8(kBoarding, 0x01)
            .u16(kCapacity, 1),
        UnitRecord(0x90, 0, "輸申").u16(kEndurance, 500).u16(kSpeedHigh, 12),
        UnitRecord(0x42, 0, "重酉")
            .u16(kCeiling, 9000)
            .u16(kSpeedHigh, 150)
            .u8(kBoarding, 0x01)
            .u16(kCapacity, 2)
            .weapon(0, kMG, 1, 2)
            .weapon(2, combat_gun::kBomb, 1, 1),
    };
}

std::vector<std::uint8_t> combatGuns() {
    struct Gun {
        BYTE type, range;
        WORD attack;
        BYTE hit; // 0: 20 + 10 k + class
    };
    // Five guns; only a hit of 0 takes the per-kind, per-class formula.
    const Gun guns[] = {{1, 10, 100, 0}, {1, 10, 500, 99}, {4, 6, 60, 40}, {11, 2, 40, 10}, {3, 3, 5, 30}};
    // The table is zero-filled at full size, so every record after the fifth stays empty.
    std::vector<std::uint8_t> file(kGunTableSize, 0);
    for (std::size_t g = 0; g < std::size(guns); ++g) {
        const std::size_t at = g * kGunRecordSize;
        file[at] = guns[g].type;
        file[at + 1] = 50;
        storeLe16(file.data() + at + 2, 127);
        file[at + 4] = guns[g].range;
        // Gun 0 gets charge 2 and gun 4 charge 6.
        file[at + 5] = static_cast<std::uint8_t>(g + 2); // charge
        for (std::size_t k = 0; k < kWarheadKinds; ++k) {
            // Each warhead kind has 8 bytes from offset 6: a 16-bit attack that rises by the
            // kind's number, so gun 2's kind 1 attacks with 61, followed by one hit byte per
            // target class.
            const std::size_t w = at + 6 + k * 8;
            storeLe16(file.data() + w, static_cast<WORD>(guns[g].attack + k));
            // A hit of 0 gives 20 + 10 k + c: kind 1, class 2 gives 32. Any other hit is used for
            // every kind and class.
            for (std::size_t c = 0; c < kHitTargetClasses; ++c)
                file[w + 2 + c] = guns[g].hit != 0 ? guns[g].hit : static_cast<std::uint8_t>(20 + 10 * k + c);
        }
    }
    return file;
}

std::vector<std::uint8_t> combatArmaments2() {
    // Zero-filled, so records past the seven defined stay empty and each name ends at the zero
    // after it.
    std::vector<std::uint8_t> file(kOtherArmamentTableSize, 0);
    struct Other {
        BYTE type, charge;
        const char* name;
        BYTE range;
        WORD attack;
        BYTE hit;
    };
    const Other others[] = {{8, 3, "怪力線砲", 20, 900, 60},
                            {6, 1, "噴進弾", 30, 300, 70},
                            {9, 1, "魚雷", 2, 400, 50},
                            {24, 0, "増槽", 0, 0, 0},
                            // 148 to 150: a submarine's special weapons.
                            {18, 1, "誘導魚雷", 4, 0, 60},
                            {19, 1, "囮魚雷", 5, 0, 0},
                            {20, 1, "海底魚雷", 5, 0, 0}};
    for (std::size_t i = 0; i < std::size(others); ++i) {
        // Record layout: type, charge, a CP932 name from offset 2, the range at 18, a 16-bit
        // attack at 20 and one hit byte per class from 22.
        const std::size_t at = i * kOtherArmamentRecordSize;
        file[at] = others[i].type;
        file[at + 1] = others[i].charge;
        // The name is copied without a terminator; the zero fill ends it.
        const std::string name = utf8ToCp932(others[i].name);
        std::copy(name.begin(), name.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 2));
        file[at + 18] = others[i].range;
        storeLe16(file.data() + at + 20, others[i].attack);
        for (std::size_t c = 0; c < kHitTargetClasses; ++c)
            file[at + 22 + c] = others[i].hit;
    }
    return file;
}

} // namespace

void CombatTest::SetUp() {
    TinyScenarioTest::SetUp();
    setUpTroopTables();
    ASSERT_EQ(allocTTT(), 1);
    setUpUnitTypes(scratch(""), combatUnits());
    writeBytes(scratch("combat.arm"), combatGuns());
    writeBytes(scratch("combat2.arm"), combatArmaments2());
    // Each loader answers with the bytes it read, which must equal the table's full size.
    ASSERT_EQ(loadArmamentFile(scratch("combat.arm").c_str()), kGunTableSize);
    ASSERT_EQ(loadArmamentFile2(scratch("combat2.arm").c_str()), kOtherArmamentTableSize);
    freshHeadless();
}

void CombatTest::TearDown() {
    freeUnitTables();
    freeTTT();
    tearDownTroopTables();
    TinyScenarioTest::TearDown();
}

// A row of 0xFFFF leaves the troop out of the tactical rows.
void CombatTest::makeTroop(WORD country, WORD troop, WORD unit, BYTE num, WORD row) {
    BYTE* record = troopRecordAt(country, troop, "makeTroop", TroopCountryBound::All);
    // A failed assertion leaves only this helper, so the test itself goes on.
    ASSERT_NE(record, nullptr);
    record[troop_field::kStatus] = 0x01;
    storeLe16(record + troop_field::kNoUnit, unit);
    record[troop_field::kNum] = num;
    // Every troop made here gets corps value 225.
    record[troop_field::kNoCorps] = 225;
    // Read from the loaded unit type, so the unit's type must be loaded before the troop is made;
    // all twelve sections start at this value.
    const WORD endurance = getUDendurance(unit);
    for (WORD s = 0; s < 12; ++s)
        storeLe16(record + troop_field::kEndurance + 2 * s, endurance);
    // Written round the accessors: the troop index is told.
    troopRecordWritten(country, troop);
    if (row != 0xFFFF) putTacRow(country, troop, row);
}

} // namespace qorv::test
