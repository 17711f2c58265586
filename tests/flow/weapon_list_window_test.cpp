#include <gtest/gtest.h>

#include <vector>

#include "data/game_state.h"
#include "data/unit_types.h"
#include "flow/weapon_detail.h"
#include "flow/weapon_list_window.h"
#include "support/data_fixture.h"
#include "support/troop_fixture.h"
#include "support/unit_fixture.h"

namespace {

using qorv::test::UnitRecord;

// Country 0: five destroyers, a battleship, a carrier and two fighters, all known but the last
// fighter; country 1: one unknown cruiser; country 2: nothing.
class WeaponListTest : public qorv::test::TinyScenarioTest {
  protected:
    void SetUp() override {
        TinyScenarioTest::SetUp();
        qorv::test::setUpTroopTables();
        using unit_field::kEndurance, unit_field::kEnter, unit_field::kSpeedHigh;
        std::vector<UnitRecord> rows;
        const WORD speeds[] = {350, 300, 380, 320, 340};
        for (int i = 0; i < 5; ++i)
            rows.push_back(UnitRecord(0x87, 0, "駆逐艦").u16(kSpeedHigh, speeds[i]).u16(kEnter, 50 - i));
        rows.push_back(UnitRecord(0x80, 0, "戦艦").u16(kEndurance, 3000));
        rows.push_back(UnitRecord(0x82, 0, "空母"));
        rows.push_back(UnitRecord(0x40, 0, "戦闘機"));
        rows.push_back(UnitRecord(0x40, 0, "新戦闘機"));
        rows.push_back(UnitRecord(0x85, 1, "巡洋艦"));
        rows.push_back(UnitRecord(0x01, 0, "師団"));
        qorv::test::setUpUnitTypes(scratch(""), rows);
        for (WORD t = 0; t < 8; ++t)
            setUDfInfoUnit(t);
        setUDfInfoUnit(10);
    }
    void TearDown() override {
        freeUnitTables();
        qorv::test::tearDownTroopTables();
        TinyScenarioTest::TearDown();
    }
};

TEST_F(WeaponListTest, KindsFallIntoTheirClasses) {
    struct Case {
        BYTE kind;
        BYTE expected;
    };
    for (const Case& c :
         {Case{128, 1}, Case{130, 0}, Case{133, 2}, Case{135, 3}, Case{144, kNoWeaponListClass}, Case{151, 0},
          Case{0x21, 4}, Case{64, 5}, Case{75, 6}, Case{73, 7}, Case{69, 8}, Case{87, 7},
          Case{0x01, kNoWeaponListClass}, Case{0x58, kNoWeaponListClass}})
        EXPECT_EQ(weaponListClassOf(c.kind), c.expected) << int(c.kind);
}

// Only known types of the country are listed; the class combo offers only classes with a type.
TEST_F(WeaponListTest, OnlyClassesWithAKnownTypeAreOffered) {
    EXPECT_EQ(listWeaponClasses(0), (std::vector<BYTE>{0, 1, 3, 5}));
    EXPECT_EQ(listWeaponTypes(0, 5), (std::vector<WORD>{7}));
    EXPECT_EQ(listWeaponTypes(0, 3), (std::vector<WORD>{0, 1, 2, 3, 4}));
    // The cruiser of country 1 is unknown to the player; country 2 has nothing.
    EXPECT_TRUE(listWeaponClasses(1).empty());
    EXPECT_TRUE(listWeaponClasses(2).empty());
    EXPECT_TRUE(listWeaponTypes(2, 0).empty());
}

// The speed button sorts by speed while it is down; released, the list returns to the kind order
// (kind, then entry value, then type number).
TEST_F(WeaponListTest, ReleasingTheSortButtonRestoresTheKindOrder) {
    std::vector<WORD> list{0, 1, 2, 3, 4, 5};
    sortWeaponList(list, 1, 0x02);
    EXPECT_EQ(list, (std::vector<WORD>{5, 1, 3, 4, 0, 2}));
    sortWeaponList(list, 1, 0);
    EXPECT_EQ(list, (std::vector<WORD>{5, 4, 3, 2, 1, 0}));
    sortWeaponList(list, 3, 0x08);
    EXPECT_EQ(list.back(), 5);
}

TEST_F(WeaponListTest, TheRangeKeyHasNoCapAndUnlimitedFuelSortsLast) {
    pgetUDrecord(0)[unit_field::kFPoint] = 0xFF;
    pgetUDrecord(0)[unit_field::kFPoint + 1] = 0xFF;
    EXPECT_EQ(weaponListRange(0), 0xFFFF);
    // 6,600 fuel at a consumption of 0 (counted as 1): 66,000 kept in 16 bits.
    pgetUDrecord(1)[unit_field::kFPoint] = 0xC8;
    pgetUDrecord(1)[unit_field::kFPoint + 1] = 0x19;
    EXPECT_EQ(weaponListRange(1), static_cast<WORD>(66000));
}

TEST(WeaponListRows, AShownTypeIsScrolledIntoView) {
    struct Case {
        int index, first, count, expected;
    };
    for (const Case& c : {Case{12, 0, 15, 5}, Case{3, 0, 15, 0}, Case{9, 0, 15, 0}, Case{10, 0, 15, 5},
                          Case{2, 5, 15, 2}, Case{7, 0, 8, 0}, Case{14, 5, 15, 5}})
        EXPECT_EQ(weaponListFirstRowFor(c.index, c.first, c.count), c.expected)
            << c.index << " " << c.first << " " << c.count;
}

TEST(WeaponDetailBrowse, TheEndsOfTheListDoNotWrap) {
    struct Case {
        int index, step, count, expected;
    };
    for (const Case& c :
         {Case{0, -1, 5, -1}, Case{4, 1, 5, -1}, Case{0, 1, 5, 1}, Case{4, -1, 5, 3}, Case{0, 1, 1, -1}})
        EXPECT_EQ(weaponDetailBrowse(c.index, c.step, c.count), c.expected) << c.index << " " << c.step;
}

} // namespace
