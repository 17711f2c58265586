/*
 * Checks troop combat values: weapon shots, long-attack reach, mounts firing, avoidance, defence,
 * search by layer, ammunition slots, air scouting, the army overrun record and repair flags. For
 * countries 0 and 1, the fixture makes a ship, a bomber and a division from the combat fixture's
 * unit kinds. It gives every one of the 21 ammunition entries 5 rounds and the ship's first two
 * gun slots 4 and 3 mounts, then resets state so setup reports nothing. fire() clears the shot
 * info before each getTDwpAttackPower call, so each check sees that call's output only. The
 * expected numbers follow from the unit and gun tables the combat fixture installs.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/country_table.h"
#include "data/game_state.h"
#include "data/troop_combat.h"
#include "data/troop_records.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "support/combat_fixture.h"
#include "support/test_env.h"
#include "support/troop_fixture.h"

namespace {

using qorv::test::freshHeadless;
using qorv::test::reportedErrors;
using qorv::test::troopBytes;
namespace unit = qorv::test::combat_unit;
namespace gun = qorv::test::combat_gun;

// The same troop numbers are used in both countries.
constexpr WORD kShipTroop = 10;
constexpr WORD kBomberTroop = 20;
constexpr WORD kDivisionTroop = 30;

class TroopCombatTest : public qorv::test::CombatTest {
  protected:
    void SetUp() override {
        CombatTest::SetUp();
        // Done before the troops are made. The special-slot test later expects gun::kRay from
        // getTDspecialArmament.
        resolveTDspecialArmament();
        for (WORD country : {0, 1}) {
            makeTroop(country, kShipTroop, unit::kShip, 1, static_cast<WORD>(country));
            makeTroop(country, kBomberTroop, unit::kBomber, 1, static_cast<WORD>(10 + country));
            makeTroop(country, kDivisionTroop, unit::kDivision);
            for (WORD troop : {kShipTroop, kBomberTroop, kDivisionTroop})
                for (WORD i = 0; i < 21; ++i)
                    setTDrestGun(country, troop, i, 5);
            setTDparGun(country, kShipTroop, 0, 4);
            setTDparGun(country, kShipTroop, 1, 3);
        }
        // Setup's calls must not show in a test's reportedErrors.
        freshHeadless();
    }

    static int fire(WORD country, WORD troop, WORD slot, WORD kind, WORD distance, WORD relation,
                    WeaponShotInfo& shot) {
        shot = WeaponShotInfo{};
        return getTDwpAttackPower(country, troop, slot, kind, distance, relation, &shot);
    }
};

TEST_F(TroopCombatTest, HitPowerFallsWithDistanceBySideAndNeverBelowFour) {
    struct Case {
        WORD country, slot, kind, distance;
        int result;
        WORD hit;
    };
    // Main gun: range 10, hit 21 against class 1. A 99 hit is certain at any distance.
    const Case cases[] = {
        {0, 0, 1, 4, kShotFires, 21},   {0, 0, 1, 5, kShotFires, 16},       {1, 0, 1, 5, kShotFires, 15},
        {0, 0, 1, 7, kShotFires, 16},   {0, 0, 1, 8, kShotFires, 11},       {1, 0, 1, 8, kShotFires, 10},
        {0, 0, 1, 10, kShotFires, 11},  {0, 0, 1, 11, kShotOutOfRange, 21}, {0, 1, 3, 9, kShotFires, 250},
        {1, 1, 0, 10, kShotFires, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "country " << c.country << " slot " << c.slot << " distance " << c.distance);
        WeaponShotInfo shot{};
        EXPECT_EQ(fire(c.country, kShipTroop, c.slot, c.kind, c.distance, 2, shot), c.result);
        EXPECT_EQ(shot.hitPower, c.hit);
        EXPECT_EQ(shot.range, 10);
    }
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(TroopCombatTest, ShotInfoCarriesTheArmamentsValues) {
    WeaponShotInfo shot{};
    ASSERT_EQ(fire(0, kShipTroop, 0, 2, 3, 2, shot), kShotFires);
    EXPECT_EQ(shot.armament, gun::kMain);
    EXPECT_EQ(shot.type, 1);
    EXPECT_EQ(shot.attackPower, 100);
    EXPECT_EQ(shot.hitPower, 22);
    EXPECT_EQ(shot.number, 4);
    EXPECT_EQ(shot.charge, 2);
    EXPECT_EQ(shot.restRounds, 5);
}

TEST_F(TroopCombatTest, LongAttackShortensTheReachButNotTheDistanceRules) {
    WeaponShotInfo shot{};
    setTDlongAttack(0, kShipTroop, 1); // range 10 reaches 7
    // Reach falls from 10 to 7, yet distance 7 keeps the band computed from range 10, which gives
    // 16.
    EXPECT_EQ(fire(0, kShipTroop, 0, 1, 8, 2, shot), kShotOutOfRange);
    EXPECT_EQ(shot.hitPower, 21);
    EXPECT_EQ(shot.range, 10);
    EXPECT_EQ(fire(0, kShipTroop, 0, 1, 7, 2, shot), kShotFires);
    EXPECT_EQ(shot.hitPower, 16);      // 7 is within three quarters of 10
    setTDlongAttack(0, kShipTroop, 2); // reaches 5
    EXPECT_EQ(fire(0, kShipTroop, 0, 1, 6, 2, shot), kShotOutOfRange);
    EXPECT_EQ(fire(0, kShipTroop, 0, 1, 5, 2, shot), kShotFires);
}

// The one rule a ship's shot and a base's gun reach by: a range of 4 cells or less is never
// shortened, and an unknown setting shortens nothing.
TEST(LongAttackReach, ShortensOnlyRangesBeyondFourCells) {
    struct Case {
        WORD range;
        int setting;
        WORD reach;
    };
    // The cases fit a reach of three quarters for setting 1 and half for setting 2, both rounded
    // down: 5 gives 3 and 2. Ranges of 4 and less, and settings 0, 3 and -1, leave the range as it
    // is.
    const Case cases[] = {{10, 0, 10}, {10, 1, 7}, {10, 2, 5}, {10, 3, 10}, {10, -1, 10}, {5, 1, 3},
                          {5, 2, 2},   {4, 1, 4},  {4, 2, 4},  {1, 2, 1},   {0, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(longAttackReach(c.range, c.setting), c.reach) << c.range << " at " << c.setting;
}

TEST_F(TroopCombatTest, NumberFiringRoundsUpItsShareOfTheMounts) {
    struct Case {
        WORD troop, slot, relation;
        WORD deck;
        WORD number;
    };
    // Deck mounts follow endurance section 4 out of 1000: 450 gives 4 of 10.
    const Case cases[] = {
        {kShipTroop, 0, 2, 1000, 4},  // parGun 4, abeam 100 %
        {kShipTroop, 0, 0, 1000, 2},  // ahead 50 %: 2
        {kShipTroop, 0, 4, 1000, 1},  // astern 25 %: 1 rounded up
        {kShipTroop, 2, 2, 1000, 10}, // deck mounts: all 10 with a whole deck
        {kShipTroop, 2, 2, 450, 4},   // 45 % of the deck left
        {kDivisionTroop, 0, 0, 0, 5}, // a division fires its whole count whatever the bearing
        {kBomberTroop, 0, 4, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "troop " << c.troop << " slot " << c.slot << " relation " << c.relation);
        setTDendurance(0, c.troop, 4, c.deck);
        WeaponShotInfo shot{};
        EXPECT_EQ(fire(0, c.troop, c.slot, 1, 1, c.relation, shot), kShotFires);
        EXPECT_EQ(shot.number, c.number);
    }
    // With no mounts in the slot the ship cannot fire.
    setTDparGun(0, kShipTroop, 0, 0);
    WeaponShotInfo shot{};
    EXPECT_EQ(fire(0, kShipTroop, 0, 1, 1, 2, shot), kShotCannot);
}

TEST_F(TroopCombatTest, MissileAndSpecialArmamentNeedTheirScoutBits) {
    WeaponShotInfo shot{};
    EXPECT_EQ(getTDspecialArmament(), gun::kRay);
    // Without the scout bits, both the missile slot and the special slot refuse.
    EXPECT_EQ(fire(0, kShipTroop, kMissileSlot, 0, 20, 2, shot), kShotCannot);
    EXPECT_EQ(fire(0, kShipTroop, kSpecialSlot, 0, 3, 2, shot), kShotCannot);

    // 0x05 opens both slots here.
    bsetTDfScout(0, kShipTroop, 0x05);
    setTDnoMissile(0, kShipTroop, static_cast<BYTE>(gun::kMissile));
    ASSERT_EQ(fire(0, kShipTroop, kMissileSlot, 0, 20, 2, shot), kShotFires);
    EXPECT_EQ(shot.armament, gun::kMissile);
    // The missile's range is 30, so distance 20 falls in a reduced band.
    EXPECT_EQ(shot.hitPower, 56); // 20 of range 30: four fifths
    EXPECT_EQ(shot.number, 1);
    ASSERT_EQ(fire(0, kShipTroop, kSpecialSlot, 0, 3, 2, shot), kShotFires);
    EXPECT_EQ(shot.armament, gun::kRay);
    EXPECT_EQ(shot.restRounds, 255);
    EXPECT_EQ(shot.number, 1);

    // Entry 18 holds the missile's rounds; emptying it stops the shot.
    setTDrestGun(0, kShipTroop, 18, 0); // the missile's rounds
    EXPECT_EQ(fire(0, kShipTroop, kMissileSlot, 0, 20, 2, shot), kShotCannot);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(TroopCombatTest, AircraftFireSlotsZeroToTwoAndBombsHitShipsHardest) {
    WeaponShotInfo shot{};
    // Aircraft fire slots 0 to 2 only, so slot 3 is refused.
    EXPECT_EQ(fire(0, kBomberTroop, 3, 0, 1, 0, shot), kShotCannot);
    // Slot 2 fires whatever slot the first shell-kind byte names: none yet.
    EXPECT_EQ(fire(0, kBomberTroop, 2, 0, 1, 0, shot), kShotCannot);
    setTDkGunHead(0, kBomberTroop, 0, 1);
    ASSERT_EQ(fire(0, kBomberTroop, 2, 0, 1, 0, shot), kShotFires);
    EXPECT_EQ(shot.armament, gun::kBomb);
    EXPECT_EQ(shot.hitPower, 80); // 10 x 8 against class 0
    ASSERT_EQ(fire(0, kBomberTroop, 2, 3, 1, 0, shot), kShotFires);
    EXPECT_EQ(shot.hitPower, 40); // x 4 against any other class
    // Entry 2 holds the bomb's rounds.
    setTDrestGun(0, kBomberTroop, 2, 0);
    EXPECT_EQ(fire(0, kBomberTroop, 2, 0, 1, 0, shot), kShotCannot);
}

TEST_F(TroopCombatTest, VtShellsMultiplyTheHitOfTheCountryThatHasThem) {
    // Status2 bit 0x80 gives country 0 a VT factor greater than 1.
    bsetCDstatus2(0, 0x80);
    const WORD factor = getCDvtFactor(0);
    ASSERT_GT(factor, 1);
    setTDkGunHead(0, kShipTroop, 0, 2);
    WeaponShotInfo shot{};
    ASSERT_EQ(fire(0, kShipTroop, 0, 1, 2, 2, shot), kShotFires);
    EXPECT_EQ(shot.attackPower, 102);
    EXPECT_EQ(shot.hitPower, 41 * factor);
    // Slot 0 with shell kind 2 draws from entry 2, so emptying it stops the shot.
    setTDrestGun(0, kShipTroop, 2, 0); // slot 0, shell kind 2
    EXPECT_EQ(fire(0, kShipTroop, 0, 1, 2, 2, shot), kShotCannot);
}

TEST_F(TroopCombatTest, FiringRangeErrorsCannotFire) {
    WeaponShotInfo shot{};
    shot.hitPower = 7;
    // Country 4 is outside the scenario, troop 850 is past country 0's block and slot 9 is past
    // the slots. Each call reports in order and leaves the shot untouched, so hitPower stays 7.
    EXPECT_EQ(getTDwpAttackPower(4, 0, 0, 0, 1, 0, &shot), kShotCannot);
    EXPECT_EQ(getTDwpAttackPower(0, 850, 0, 0, 1, 0, &shot), kShotCannot);
    EXPECT_EQ(getTDwpAttackPower(0, kShipTroop, 9, 0, 1, 0, &shot), kShotCannot);
    EXPECT_EQ(shot.hitPower, 7);
    EXPECT_EQ(reportedErrors(),
              (std::vector<std::string>{"国番号(getTDwpAttackPower)\n", "部隊番号(getTDwpAttackPower)\n",
                                        "武器番号(getTDwpAttackPower)\n"}));
}

TEST_F(TroopCombatTest, AvoidanceByExperienceDamageAndDive) {
    struct Case {
        WORD unit;
        BYTE exp, damage, upDown;
        WORD avoid;
    };
    // For a ship, each 10 experience adds 1 (0 gives 30, 200 gives 50), and damage bit 0x20 halves
    // 40 to 20 while 0x10 has no effect. For the bomber, fUpDown1 0x40 raises 40 to 60 and 0x80
    // lowers it to 30, and damage 0x40 removes the dive gain.
    const Case cases[] = {
        {unit::kShip, 0, 0, 0, 30},           {unit::kShip, 99, 0, 0, 39},
        {unit::kShip, 100, 0, 0, 40},         {unit::kShip, 200, 0, 0, 50},
        {unit::kShip, 100, 0x20, 0, 20},      {unit::kShip, 100, 0x10, 0, 40},
        {unit::kDodger, 0, 0x80, 0, 99},      {unit::kAce, 250, 0, 0, 98},
        {unit::kBomber, 100, 0, 0x40, 60},    {unit::kBomber, 100, 0, 0x80, 30},
        {unit::kBomber, 100, 0x40, 0x40, 30}, {unit::kCarried, 100, 0, 0x40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << " exp " << int{c.exp});
        makeTroop(1, 500, c.unit, 1, 100);
        setTDexp(1, 500, c.exp);
        // Both status3 and fUpDown1 are cleared before each case's bits are set, so nothing
        // carries over from the previous case.
        bresetTDstatus3(1, 500, 0xFF);
        bsetTDstatus3(1, 500, c.damage);
        bresetTDfUpDown1(1, 500, 0xFF);
        bsetTDfUpDown1(1, 500, c.upDown);
        EXPECT_EQ(getTDavoid(1, 500), c.avoid);
    }
    // A troop at its country's capacity is refused and gives 0.
    EXPECT_EQ(getTDavoid(1, kTroopCapacity[1]), 0);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"部隊番号(getTDavoid)\n"});
}

TEST_F(TroopCombatTest, DefenceByKindSectionAndAttack) {
    struct Case {
        WORD unit, section, attack, defence;
    };
    // A division gains from attack 0x40 and attack 2. An armoured unit's section 2 gives half its
    // section 0.
    const Case cases[] = {
        {unit::kDivision, 0, 0, 5},  {unit::kDivision, 0, 1, 5},  {unit::kDivision, 0, 0x40, 9},
        {unit::kDivision, 0, 2, 10}, {unit::kBomber, 0, 0, 0},    {unit::kShip, 0, 0, 57},
        {unit::kShip, 3, 1, 28},     {unit::kArmoured, 0, 0, 57}, {unit::kArmoured, 2, 0, 28},
        {unit::kArmoured, 3, 1, 20}, {unit::kNoArmour, 0, 0, 0},  {unit::kNoArmour, 1, 1, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "unit " << c.unit << " section " << c.section << " attack " << c.attack);
        makeTroop(2, 50, c.unit);
        EXPECT_EQ(getTDdeffence(2, 50, c.section, c.attack), c.defence);
    }
    makeTroop(2, 50, unit::kShip);
    // Section 5 gives the unit's gun defence for attack 0.
    EXPECT_EQ(getTDdeffence(2, 50, 5, 0), getUDgunDeffence(unit::kShip, 0));
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(TroopCombatTest, DefenceReportsValuesItsTableLacks) {
    // The fixture's kBadArmour kind has an armour value the defence table lacks. Attack kind 2
    // against a ship is likewise missing, and each case reports once and gives 0.
    makeTroop(2, 50, unit::kBadArmour);
    EXPECT_EQ(getTDdeffence(2, 50, 0, 0), 0);
    makeTroop(2, 50, unit::kShip);
    EXPECT_EQ(getTDdeffence(2, 50, 0, 2), 0);
    EXPECT_EQ(reportedErrors(),
              (std::vector<std::string>{"装甲値(getTDdeffence)\n", "攻撃種類(getTDdeffence)\n"}));
}

TEST_F(TroopCombatTest, SearchValuesByLayerWeatherAndLight) {
    using Layers = std::array<WORD, kSearchLayers>;
    struct Case {
        WORD country;
        BYTE weather, dayStep, scout;
        Layers values;
    };
    // Weather 5 zeroes every layer. Scout bits 0xE0 replace the reduced values of country 1 at
    // night with their own list.
    const Case cases[] = {
        {0, 1, 4, 0, {0, 5, 13, 19, 76, 14, 47, 23, 4, 0}}, // day, haze: 95 %
        {1, 0, 5, 0, {0, 0, 1, 2, 9, 1, 6, 3, 0, 0}},       // another country at night: 12 %
        {0, 5, 4, 0, {}},                                   // nothing is seen in weather 5
        {1, 5, 5, 0xE0, {3, 6, 10, 10, 30, 0, 99, 110, 88, 55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "country " << c.country << " weather " << int{c.weather});
        setUDweather(c.weather);
        setUDdayStep(c.dayStep);
        bresetTDfScout(c.country, kShipTroop, 0xFF);
        bsetTDfScout(c.country, kShipTroop, c.scout);
        Layers out{};
        // 0xEEEE marks layers the call does not write.
        out.fill(0xEEEE);
        getTDscoutSkil(c.country, kShipTroop, out.data());
        EXPECT_EQ(out, c.values);
    }
    setUDweather(6);
    Layers out{};
    out.fill(0xEEEE);
    getTDscoutSkil(0, kShipTroop, out.data());
    // Weather 6 and country 4 are each refused with one message, and no layer is written.
    getTDscoutSkil(4, kShipTroop, out.data());
    EXPECT_EQ(out[0], 0xEEEE);
    EXPECT_EQ(reportedErrors(),
              (std::vector<std::string>{"天候(getTDscoutSkil)\n", "国番号(getTDscoutSkil)\n"}));
}

TEST_F(TroopCombatTest, AmmunitionIndexFollowsTheUnitKind) {
    struct Case {
        WORD troop, slot;
        BYTE shell;
        WORD index;
    };
    // The ship's slot 0 with shell 2 maps to entry 2, deck mounts map to entry 6, bomber slot 1 to
    // entry 1, bomber slots 2 and up to entry 2, and division slot 2 to entry 6.
    const Case cases[] = {
        {kShipTroop, 0, 2, 2},                              // a gun's shell kind picks the index
        {kShipTroop, 2, 1, 6},                              // deck mounts have one kind
        {kBomberTroop, 1, 0, 1},   {kBomberTroop, 5, 0, 2}, // aircraft: slots 2 and up share index 2
        {kDivisionTroop, 2, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "troop " << c.troop << " slot " << c.slot);
        setTDkGunHead(0, c.troop, c.slot, c.shell);
        // All entries are emptied so that only the compset write can give 9.
        for (WORD i = 0; i < 21; ++i)
            setTDrestGun(0, c.troop, i, 0);
        compsetTDrestGun(0, c.troop, c.slot, 9);
        EXPECT_EQ(getTDrestGun(0, c.troop, c.index), 9);
        EXPECT_EQ(compgetTDrestGun(0, c.troop, c.slot), 9);
    }
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(TroopCombatTest, RoundsLeftChecksOverTheFirstThreeSlots) {
    for (WORD i = 0; i < 21; ++i)
        setTDrestGun(0, kDivisionTroop, i, 0);
    EXPECT_EQ(checkATDrestGun(0, kDivisionTroop), 0);
    // Division slot 2 maps to entry 6, which counts for the Opt and Gun checks but not for the
    // Machine check; slot 1 counts for Machine.
    compsetTDrestGun(0, kDivisionTroop, 2, 1);
    EXPECT_EQ(checkATDrestOpt(0, kDivisionTroop), 1);
    EXPECT_EQ(checkATDrestGun(0, kDivisionTroop), 1);
    EXPECT_EQ(checkATDrestMachine(0, kDivisionTroop), 0);
    compsetTDrestGun(0, kDivisionTroop, 1, 1);
    EXPECT_EQ(checkATDrestMachine(0, kDivisionTroop), 1);

    // Troop 850 is past country 0's block and slot 7 is past the slots; each is reported under the
    // name in the expected list.
    EXPECT_EQ(checkATDrestMachine(0, 850), 0);
    compsetTDrestGun(0, kDivisionTroop, 7, 1);
    EXPECT_EQ(reportedErrors(),
              (std::vector<std::string>{"部隊番号(checkATDrestMAchine)\n", "武器番号(compgetTDrestGun)\n"}));
}

TEST_F(TroopCombatTest, AirScoutGrowsWithFuelUpToAThousand) {
    struct Case {
        WORD fuel;
        WORD scout;
    };
    // Scouting is twice the fuel, capped at 1000: 400 gives 800, and 503 would give 1006, so it
    // reads 1000.
    for (const Case c : {Case{0, 0}, Case{400, 800}, Case{503, 1000}, Case{65535, 1000}}) {
        SCOPED_TRACE(c.fuel);
        BYTE* record = troopRecordAt(0, kShipTroop, "test");
        // Fuel is written straight into the record at troop_field::kFuel, with no accessor in
        // between.
        storeLe16(record + troop_field::kFuel, c.fuel);
        EXPECT_EQ(compTDairScout(0, kShipTroop), c.scout);
    }
}

TEST_F(TroopCombatTest, ArmyOverrunRecordLivesInSectionsFourToSeven) {
    // With no target the check stays 0, but the value is still stored in endurance section 4.
    setTDarmyOverrun(0, kDivisionTroop, kOverrunNoTarget, 3, 77);
    EXPECT_EQ(checkTDarmyOverrun(0, kDivisionTroop), 0);
    EXPECT_EQ(getTDendurance(0, kDivisionTroop, 4), 77);

    setTDarmyOverrun(0, kDivisionTroop, 7, 3, 99);
    EXPECT_EQ(checkTDarmyOverrun(0, kDivisionTroop), 1);
    WORD value = 0;
    // Target 7 and the second argument 3 read back as 0x0307, with the second argument in the high
    // byte.
    EXPECT_EQ(getTDarmyOverrun(0, kDivisionTroop, &value), 0x0307);
    EXPECT_EQ(value, 99);
    WORD pos[2] = {};
    getTDarmyOverrunPos(0, kDivisionTroop, pos);
    EXPECT_EQ(pos[0], 512);
    EXPECT_EQ(pos[1], 512);

    makeTroop(0, kDivisionTroop, unit::kDivision, 1, 5);
    setTDarmyOverrun(0, kDivisionTroop, 7, 3, 99);
    const WORD at[2] = {1, 600};
    setTDposition(0, kDivisionTroop, at);
    // Copying takes the position set at (1, 600) into the overrun record, which then reads (4,
    // 508).
    copyTDarmyOverrunPos(0, kDivisionTroop);
    getTDarmyOverrunPos(0, kDivisionTroop, pos);
    EXPECT_EQ(pos[0], 4);
    EXPECT_EQ(pos[1], 508);

    setTDstayPort(0, kDivisionTroop);
    // Clearing zeroes sections 4 to 7 but keeps the stay-in-port flag.
    clearTDarmyOverrun(0, kDivisionTroop);
    EXPECT_EQ(checkTDarmyOverrun(0, kDivisionTroop), 0);
    EXPECT_EQ(checkTDstayPort(0, kDivisionTroop), 1);
    for (WORD s = 4; s < 8; ++s)
        EXPECT_EQ(getTDendurance(0, kDivisionTroop, s), 0) << s;
}

TEST_F(TroopCombatTest, RepairFlagsKeepTheDeleteMark) {
    setTDdeleteFlag(0, kShipTroop);
    // Repair takes the low 14 bits only. The delete flag keeps bit 15 set, so the word reads
    // 0xBFFF, and after repair 0 its high byte stays 0x80.
    setTDflagRepair(0, kShipTroop, 0xFFFF);
    EXPECT_EQ(getTDflagRepair(0, kShipTroop), 0x3FFF);
    const auto bytes = troopBytes(0, kShipTroop);
    EXPECT_EQ(bytes[112] | bytes[113] << 8, 0xBFFF);
    setTDflagRepair(0, kShipTroop, 0);
    EXPECT_EQ(getTDflagRepair(0, kShipTroop), 0);
    EXPECT_EQ(troopBytes(0, kShipTroop)[113], 0x80);
}

} // namespace
