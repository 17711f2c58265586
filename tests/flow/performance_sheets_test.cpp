/*
 * Checks the text rows that the performance sheet builds for unit types: number formatting, the
 * basic page for each kind of unit, the armament list, and each weapon's hit rates after the
 * multipliers. SetUp writes seven unit types and two armament files into scratch and loads them,
 * so every test reads sheets built from known records. The helpers turn a page's CP932 texts into
 * UTF-8 and search them for one whole line.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/troop_records.h"
#include "data/unit_types.h"
#include "flow/performance_sheets.h"
#include "platform/sys/cp932.h"
#include "support/data_fixture.h"
#include "support/troop_fixture.h"
#include "support/unit_fixture.h"

namespace {

using qorv::test::UnitRecord;

// Indices of the unit types written in SetUp, in the order of the list there.
constexpr WORD kShip = 0;
constexpr WORD kPlane = 1;
constexpr WORD kSubmarine = 2;
constexpr WORD kDivision = 3;
constexpr WORD kSmallShip = 4;
constexpr WORD kBomber = 5;
constexpr WORD kRadarShip = 6;

// Gun 0 reaches 255 (shown as 4000); other armament 145 is a bomb (type 11) of attack 30.
constexpr WORD kGun = 0;
constexpr WORD kBombArmament = 145;

class PerformanceSheetsTest : public qorv::test::TinyScenarioTest {
  protected:
    void SetUp() override {
        TinyScenarioTest::SetUp();
        qorv::test::setUpTroopTables();
        using unit_field::kBomb, unit_field::kCeiling, unit_field::kElect, unit_field::kEndurance,
            unit_field::kEPoint, unit_field::kFConv, unit_field::kFPoint, unit_field::kSpeedHigh;
        qorv::test::setUpUnitTypes(
            scratch(""),
            {
                UnitRecord(0x80, 0, "試験戦艦")
                    .u16(kSpeedHigh, 300)
                    .u16(kEndurance, 12345)
                    .weapon(0, kGun, 3, 2),
                UnitRecord(0x40, 0, "試験戦闘機").u16(kSpeedHigh, 300).u8(kCeiling, 0),
                UnitRecord(0x20, 0, "試験潜水艦").u16(kFPoint, 500).u8(kFConv + 1, 2).u16(kEPoint, 0),
                UnitRecord(0x01, 0, "試験師団"),
                UnitRecord(0x87, 0, "試験駆逐艦").u16(kEndurance, 999),
                UnitRecord(0x48, 0, "試験爆撃機").u8(kBomb, 1).weapon(0, kBombArmament, 1, 2),
                UnitRecord(0x80, 0, "電探戦艦").u8(kElect, 0x10).weapon(0, kGun, 3, 2),
            });
        std::vector<std::uint8_t> guns = qorv::test::makeTinyGunFile();
        // A gun range of 255 is the value the armament page shows as 4000.
        guns[kGun * kGunRecordSize + armament_field::kGunRange] = 255;
        // Ordinary shells of gun 0: attack 40, hit 80 against ships, 70 against aircraft.
        BYTE* shells = guns.data() + kGun * kGunRecordSize + armament_field::kGunWarheads + 8;
        shells[0] = 40;
        shells[1] = 0;
        for (int t = 0; t < 6; ++t)
            shells[2 + t] = t >= 3 ? 70 : 80;
        std::vector<std::uint8_t> others = qorv::test::makeTinyArmamentFile2();
        // Other armaments are numbered after the guns, so armament 145 is record 145 -
        // kGunArmamentCount of the second file.
        BYTE* bomb = others.data() + (kBombArmament - kGunArmamentCount) * kOtherArmamentRecordSize;
        bomb[armament_field::kOtherType] = 11;
        bomb[armament_field::kOtherAttack] = 30;
        bomb[armament_field::kOtherAttack + 1] = 0;
        // All six hit rates are 20, so any value other than 20 on the bomber's sheet comes from a
        // multiplier.
        for (int t = 0; t < 6; ++t)
            bomb[armament_field::kOtherHits + t] = 20;
        qorv::test::writeBytes(scratch("s.arm"), guns);
        qorv::test::writeBytes(scratch("s2.arm"), others);
        // Each load returns the size of its table, which checks that the written files have the
        // expected length.
        ASSERT_EQ(loadArmamentFile(scratch("s.arm").c_str()), kGunTableSize);
        ASSERT_EQ(loadArmamentFile2(scratch("s2.arm").c_str()), kOtherArmamentTableSize);
    }
    void TearDown() override {
        freeUnitTables();
        qorv::test::tearDownTroopTables();
        TinyScenarioTest::TearDown();
    }

    // The page's texts in UTF-8.
    static std::vector<std::string> texts(const std::vector<SheetText>& page) {
        std::vector<std::string> out;
        for (const SheetText& t : page)
            out.push_back(cp932ToUtf8(t.text));
        return out;
    }
    static std::vector<std::string> basic(WORD type) {
        return texts(basicPageTexts({0, 0, type, false}, 4, 224));
    }
    // Matches whole lines only, so a row containing the text as a part does not count.
    static bool has(const std::vector<std::string>& lines, const std::string& text) {
        for (const std::string& l : lines)
            if (l == text) return true;
        return false;
    }
};

TEST_F(PerformanceSheetsTest, NumbersTakeSixCharactersWithAThousandsComma) {
    struct Case {
        DWORD value;
        const char* shown;
    };
    // Values are right-aligned in six characters. 65,000 fills the field exactly, and 999 gets
    // three leading spaces.
    for (const Case& c : {Case{0, "     0"}, Case{999, "   999"}, Case{1000, " 1,000"}, Case{12345, "12,345"},
                          Case{65000, "65,000"}})
        EXPECT_EQ(sheetNumber(c.value), c.shown) << c.value;
}

// A stored speed is in tenths of a knot; aircraft show km/h (× 463 / 250).
TEST_F(PerformanceSheetsTest, SpeedsShowInKnotsForShipsAndKilometresForAircraft) {
    // Both types store 300 tenths of a knot. The ship shows 30.0, while for the fighter 300 × 463
    // / 250 = 555.6 is truncated to 555 tenths and shown as 55.5.
    EXPECT_TRUE(has(basic(kShip), "最大速力   30.0ノット"));
    EXPECT_TRUE(has(basic(kPlane), "最大速力   55.5Km/h"));
    EXPECT_TRUE(has(basic(kShip), "艦種       戦艦"));
    EXPECT_TRUE(has(basic(kPlane), "機種     艦上戦闘機"));
}

TEST_F(PerformanceSheetsTest, EnduranceUsesTheNumberFormat) {
    EXPECT_TRUE(has(basic(kShip), "耐久力     12,345"));
    // The label is followed by the same six-character field, so 999 lines up under 12,345.
    EXPECT_TRUE(has(basic(kSmallShip), "耐久力        999"));
}

// Without a submerged fuel store the submerged line repeats the surface range.
TEST_F(PerformanceSheetsTest, ASubmarineWithoutSubmergedFuelShowsTheSurfaceRangeTwice) {
    // kEPoint 0 on the submarine record is the missing submerged fuel store.
    const auto lines = basic(kSubmarine);
    EXPECT_TRUE(has(lines, "航続距離    2,500浬（水上）"));
    EXPECT_TRUE(has(lines, "   〃       2,500浬（水中）"));
}

TEST_F(PerformanceSheetsTest, EachKindHasItsOwnRows) {
    const auto land = basic(kDivision);
    EXPECT_TRUE(has(land, "艦種       陸上部隊"));
    EXPECT_FALSE(has(land, "特殊兵装"));
    EXPECT_TRUE(has(basic(kShip), "特殊兵装"));
    EXPECT_TRUE(has(basic(kShip), "防御方式   完全防御"));
    EXPECT_TRUE(has(basic(kBomber), "急降下爆撃可能"));
    EXPECT_FALSE(has(basic(kPlane), "急降下爆撃可能"));
    // The kElect value set on this record yields the radar line and removes the "なし" row.
    EXPECT_TRUE(has(basic(kRadarShip), "電波照準儀"));
    EXPECT_FALSE(has(basic(kRadarShip), "なし"));
}

TEST_F(PerformanceSheetsTest, ArmamentRowsShowRangeTwoFiftyFiveAsFourThousand) {
    const auto page = armamentPageTexts(0, 4, 224, kShip);
    const auto lines = texts(page);
    EXPECT_TRUE(has(lines, "4000"));
    // A gun's rounds are unlimited.
    EXPECT_TRUE(has(lines, " ∞"));
    EXPECT_TRUE(has(lines, "   2"));
}

TEST_F(PerformanceSheetsTest, ATypeWithoutWeaponsShowsOnlyTheHeading) {
    // The destroyer record was written without weapon(), so every slot reads kNoSheetWeapon and
    // only the heading row is built.
    const auto page = armamentPageTexts(0, 4, 224, kSmallShip);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(cp932ToUtf8(page[0].text).rfind("搭載兵器名", 0), 0u);
    for (WORD w : sheetWeapons(kSmallShip))
        EXPECT_EQ(w, kNoSheetWeapon);
    EXPECT_EQ(sheetWeapons(kShip)[0], kGun);
}

// The fire-control radar multiplies by 1.5 and a dive bomber's bombs hit ships eight times and the
// ground four times as often; no rate passes 100.
TEST_F(PerformanceSheetsTest, HitRatesAreCappedAtOneHundredAfterTheMultipliers) {
    // A plain battleship gets the rates written in SetUp back unchanged, 80 against ships and 70
    // in the middle column.
    const SheetHitRates plain = sheetHitRates(kGun, 1, kShip, 0);
    EXPECT_EQ(plain.ship, 80);
    EXPECT_EQ(plain.middle, 70);
    const SheetHitRates radar = sheetHitRates(kGun, 1, kRadarShip, 0);
    EXPECT_EQ(radar.attack, 40);
    EXPECT_EQ(radar.ship, 100);   // 120
    EXPECT_EQ(radar.middle, 100); // 105
    // The bomb's 20 becomes 160 against ships and is capped at 100. It becomes 80 against the
    // ground and stays 20 against submarines.
    const SheetHitRates bomber = sheetHitRates(kBombArmament, 0, kBomber, 0);
    EXPECT_EQ(bomber.ship, 100); // 160
    EXPECT_EQ(bomber.ground, 80);
    EXPECT_EQ(bomber.submarine, 20);
    // The fighter has no kBomb set, so the same bomb keeps its plain 20.
    const SheetHitRates fighter = sheetHitRates(kBombArmament, 0, kPlane, 0);
    EXPECT_EQ(fighter.ship, 20);
}

TEST_F(PerformanceSheetsTest, AGunsWeaponPageShowsItsThreeShellsAndOthersOneRowEach) {
    const auto gunPage = texts(weaponPageTexts(0, 4, 224, kShip, kSheetFirstWeaponPage));
    for (const char* shell : {"徹甲弾", "通常弾", "対空弾"})
        EXPECT_TRUE(has(gunPage, shell)) << shell;
    EXPECT_TRUE(has(gunPage, "  40       80   80   80   70   70   70"));
    const auto bomberPage = texts(weaponPageTexts(0, 4, 224, kBomber, kSheetFirstWeaponPage));
    EXPECT_FALSE(has(bomberPage, "徹甲弾"));
    // The attack of 30 comes first, then the four rates of a non-gun weapon, with the bomber's
    // multiplied 100 and 80 among the unmultiplied 20s.
    EXPECT_TRUE(has(bomberPage, "  30       20  100   80   20"));
}

} // namespace
