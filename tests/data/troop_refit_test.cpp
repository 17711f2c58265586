/*
 * Checks how troops are created, refilled, repaired and refitted in country 0 of the tiny
 * scenario, and how their actions, targets and positions, their loss, and the choice of free troop
 * numbers behave. SetUp installs six unit types and two armament files whose weapons show each
 * ammunition and endurance rule. placeTroop builds a fleet when asked, then a squadron, then the
 * troop, and that order matters because each needs the number of the one before it. Costs draw on
 * the country's points, and starting a repair or refit marks the troop, its squadron and its
 * fleet.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/random.h"
#include "support/data_fixture.h"
#include "support/force_fixture.h"
#include "support/test_env.h"
#include "support/troop_fixture.h"
#include "support/unit_fixture.h"

namespace {

using qorv::test::freshHeadless;
using qorv::test::reportedErrors;
using qorv::test::UnitRecord;

namespace unit {
// Each constant is the index of its UnitRecord in TroopRefitTest::SetUp, and the number in each
// comment is that record's first constructor argument.
constexpr WORD kShip = 0;         // 0x80: 356 mm gun (2 guns, 4 mounts), torpedoes, 127 mm AA gun
constexpr WORD kDropTanker = 1;   // 0x45: gun, drop tank in slot 3
constexpr WORD kTorpedoPlane = 2; // 0x45: gun, torpedo in slot 2
constexpr WORD kSub = 3;          // 0x20: 127 mm gun, torpedoes
constexpr WORD kDivision = 4;     // 1
constexpr WORD kMissileShip = 5;  // 0x81 with a weapon of type 6: no missile refit
} // namespace unit
namespace arm {
// The drop tank and the rocket are the rows that addOther writes in SetUp, with the types shown
// here; their ranges come from those rows.
constexpr WORD k356 = 0;        // type 1
constexpr WORD k127AA = 1;      // type 2
constexpr WORD k127 = 2;        // type 1
constexpr WORD kTorpedo = 145;  // type 3
constexpr WORD kDropTank = 146; // type 24
constexpr WORD kRocket = 147;   // type 6
} // namespace arm

// Shared by SetUp and the expectations, so a change here changes both sides.
constexpr WORD kShipEndurance = 1000;
constexpr WORD kPlaneEndurance = 40;

// Country 0 of the tiny scenario, with squadrons and fleets and unit types whose weapons show
// every rule of the ammunition and endurance set-up.
class TroopRefitTest : public qorv::test::TinyScenarioTest {
  protected:
    // Unit types go in first, and then both armament files are written and loaded. Each load
    // returns its row count and must fill its whole table. clearUserUnitTypes and freshHeadless
    // then reset the remaining state.
    void SetUp() override {
        TinyScenarioTest::SetUp();
        qorv::test::setUpForceTables();
        using namespace unit_field;
        qorv::test::setUpUnitTypes(
            scratch(""),
            {
                UnitRecord(0x80, 0, "試験戦艦")
                    .u16(kEndurance, kShipEndurance)
                    .u16(kFPoint, 5000)
                    .u16(kEPoint, 300)
                    .u16(kEnter, 100)
                    .u16(kSpeedHigh, 100)
                    .u8(kElect, 0x20)
                    .weapon(0, arm::k356, 2, 4)
                    .weapon(1, arm::kTorpedo, 4, 2)
                    .weapon(2, arm::k127AA, 2, 2),
                UnitRecord(0x45, 0, "試験戦闘機")
                    .u16(kEndurance, kPlaneEndurance)
                    .u16(kFPoint, 800)
                    .weapon(0, arm::k127, 2, 1)
                    .weapon(3, arm::kDropTank, 1, 1),
                UnitRecord(0x45, 0, "試験雷撃機")
                    .u16(kEndurance, kPlaneEndurance)
                    .u16(kFPoint, 900)
                    .weapon(0, arm::k127, 1, 1)
                    .weapon(2, arm::kTorpedo, 1, 1),
                UnitRecord(0x20, 0, "試験潜水艦")
                    .u16(kEndurance, 300)
                    .u16(kFPoint, 2000)
                    .weapon(0, arm::k127, 1, 1)
                    .weapon(1, arm::kTorpedo, 6, 1),
                UnitRecord(1, 0, "試験歩兵").u16(kEndurance, 5000),
                UnitRecord(0x81, 0, "試験噴進艦").u16(kEndurance, 800).weapon(0, arm::kRocket, 2, 1),
            });
        std::vector<std::uint8_t> others = qorv::test::makeTinyArmamentFile2();
        addOther(others, 2, 24, "落下増槽", 0);
        addOther(others, 3, 6, "噴進砲", 28);
        qorv::test::writeBytes(scratch("refit.arm"), qorv::test::makeTinyGunFile());
        qorv::test::writeBytes(scratch("refit2.arm"), others);
        ASSERT_EQ(loadArmamentFile(scratch("refit.arm").c_str()), kGunTableSize);
        ASSERT_EQ(loadArmamentFile2(scratch("refit2.arm").c_str()), kOtherArmamentTableSize);
        clearUserUnitTypes();
        freshHeadless();
    }
    void TearDown() override {
        freeUnitTables();
        qorv::test::tearDownForceTables();
        TinyScenarioTest::TearDown();
    }
    // Each row holds the type at byte 0, the CP932 name from byte 2 (cut to kArmamentNameSize),
    // the range at 18, 100 at 20 and a hit value of 40 for every target class from byte 22.
    static void addOther(std::vector<std::uint8_t>& file, std::size_t row, BYTE type, const char* name,
                         BYTE range) {
        const std::size_t at = row * kOtherArmamentRecordSize;
        file[at] = type;
        const std::string text = utf8ToCp932(name);
        std::memcpy(file.data() + at + 2, text.data(), std::min<std::size_t>(text.size(), kArmamentNameSize));
        file[at + 18] = range;
        file[at + 20] = 100;
        for (std::size_t c = 0; c < kHitTargetClasses; ++c)
            file[at + 22 + c] = 40;
    }
    // A new troop of the type in a fresh squadron (in a fresh fleet when inFleet).
    static WORD placeTroop(WORD type, bool inFleet = false, WORD* corpsOut = nullptr,
                           WORD* fleetOut = nullptr) {
        // Pointers that are null are skipped; a squadron outside any fleet uses kCorpsOutsideFleet
        // and reports kNoFleet.
        const WORD fleet = inFleet ? newFleetData(0) : kNoFleet;
        const WORD corps = newCorpsData(0, inFleet ? fleet : kCorpsOutsideFleet);
        if (corpsOut != nullptr) *corpsOut = corps;
        if (fleetOut != nullptr) *fleetOut = fleet;
        return newTroopData(0, corps, type);
    }
};

// Sections 0 to 4 take the type's endurance. Sections 5 and up hold each weapon slot, and a gun
// slot holds its per-gun endurance times its gun count, so slot 0 with 2 guns gives 2 times the
// gun endurance. Morale starts at 80, and the scout flags copy the type's electronics byte 0x20.
TEST_F(TroopRefitTest, NewShipIsFullWithShellsByWarheadAndMountsByGun) {
    const WORD t = placeTroop(unit::kShip);
    ASSERT_EQ(t, 0);
    EXPECT_EQ(checkTDexistence(0, t), 1);
    EXPECT_EQ(getTDnoUnit(0, t), unit::kShip);
    EXPECT_EQ(std::memcmp(pgetTDsName(0, t), pgetUDsName(unit::kShip), kTroopNameSize), 0);
    for (WORD s = 0; s < 5; ++s)
        EXPECT_EQ(getTDendurance(0, t, s), kShipEndurance) << s;
    // Gun slots hold the per-gun endurance times the guns; the torpedo slot nothing.
    EXPECT_EQ(getTDendurance(0, t, 5), 2 * getUDgunEndurance(unit::kShip, 0));
    EXPECT_GT(getTDendurance(0, t, 5), 0);
    EXPECT_EQ(getTDendurance(0, t, 6), 0);
    EXPECT_EQ(getTDendurance(0, t, 7), 2 * getUDgunEndurance(unit::kShip, 2));
    EXPECT_EQ(getTDnum(0, t), 1);
    EXPECT_EQ(getTDfuel(0, t), 5000);
    EXPECT_EQ(getTDelec(0, t), 300);
    EXPECT_EQ(getTDmorale(0, t), 80);
    EXPECT_EQ(getTDfScout(0, t), 0x20);
    // Slot 0 is a gun (type 1): three shell kinds and its mounts; slots 1 and 2 count guns.
    for (WORD j = 0; j < 3; ++j)
        EXPECT_EQ(getTDrestGun(0, t, j), 255) << j;
    EXPECT_EQ(getTDparGun(0, t, 0), 4);
    EXPECT_EQ(getTDkGunHead(0, t, 0), compWDgunHead(arm::k356));
    // In these expectations each weapon slot takes three ammunition entries: the torpedo slot's 4
    // is at entry 3 and the AA gun's 2 at entry 6. The AA gun (type 2) gets no mounts.
    EXPECT_EQ(getTDrestGun(0, t, 3), 4);
    EXPECT_EQ(getTDrestGun(0, t, 4), 0);
    EXPECT_EQ(getTDrestGun(0, t, 6), 2);
    EXPECT_EQ(getTDparGun(0, t, 2), 0);
    // The next ship takes the next number of the ship range.
    EXPECT_EQ(placeTroop(unit::kShip), 1);
    EXPECT_TRUE(reportedErrors().empty());
}

// The drop tank adds 600 to the 800 fuel points and leaves its slot's ammunition at 0, while the
// torpedo slot starts with one torpedo.
TEST_F(TroopRefitTest, NewAircraftCarryTheirFirstBombBayLoad) {
    struct Case {
        WORD type;
        WORD fuel;
        BYTE head, slot2Ammo;
    };
    const Case cases[] = {
        {unit::kDropTanker, 800 + 600, 3, 0}, // a drop tank is fuel, not ammunition
        {unit::kTorpedoPlane, 900, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const WORD t = placeTroop(c.type);
        // Aircraft of country 0 take numbers from 250 and below 750, the range that getTDnullNo
        // gives for kind 0x45.
        EXPECT_GE(t, 250);
        EXPECT_LT(t, 750);
        EXPECT_EQ(getTDfuel(0, t), c.fuel);
        EXPECT_EQ(getTDkGunHead(0, t, 0), c.head);
        EXPECT_EQ(getTDrestGun(0, t, 0), getUDwpGun(c.type, 0));
        EXPECT_EQ(getTDrestGun(0, t, 2), c.slot2Ammo);
        EXPECT_EQ(getTDendurance(0, t, 0), kPlaneEndurance);
    }
    EXPECT_TRUE(reportedErrors().empty());
}

// The submarine shares the ship range and takes 0. The division takes 750, the first infantry
// number. kUnitTypeCount is one past the last type, so it yields kNoTroopNumber and a
// weapon-number error.
TEST_F(TroopRefitTest, NewSubmarineAndDivision) {
    const WORD sub = placeTroop(unit::kSub);
    EXPECT_EQ(sub, 0);
    EXPECT_EQ(getTDendurance(0, sub, 0), 300);
    EXPECT_EQ(getTDendurance(0, sub, 1), 0);
    EXPECT_EQ(getTDrestGun(0, sub, 0), 255);
    EXPECT_EQ(getTDparGun(0, sub, 0), 1);
    EXPECT_EQ(getTDrestGun(0, sub, 3), 6);
    const WORD division = placeTroop(unit::kDivision);
    EXPECT_EQ(division, 750);
    EXPECT_EQ(getTDendurance(0, division, 0), 5000);
    EXPECT_EQ(newTroopData(0, 0, kUnitTypeCount), kNoTroopNumber);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"兵器番号(newTroopData)\n"});
}

// A refill scales aircraft endurance by strength: 3 aircraft times 40 is 120. It restores fuel to
// the type's 900 and reloads the torpedo. While the Exercise flag is set, shells are refilled to
// 255 but the chosen warhead is kept. Once the flag is cleared, the next refill resets the warhead
// to compWDgunHead.
TEST_F(TroopRefitTest, RefillRestoresAircraftByStrengthAndKeepsExerciseShells) {
    const WORD plane = placeTroop(unit::kTorpedoPlane);
    setTDnum(0, plane, 3);
    setTDendurance(0, plane, 0, 7);
    setTDfuel(0, plane, 10);
    setTDrestGun(0, plane, 2, 0);
    refillTroopData(0, plane);
    EXPECT_EQ(getTDendurance(0, plane, 0), 3 * kPlaneEndurance);
    EXPECT_EQ(getTDfuel(0, plane), 900);
    EXPECT_EQ(getTDrestGun(0, plane, 2), 1);

    const WORD ship = placeTroop(unit::kShip);
    setTDkGunHead(0, ship, 0, 2);
    setTDrestGun(0, ship, 1, 0);
    setUDfGlobal(ProgressFlag::Exercise); // a military exercise keeps the shells chosen for it
    refillTroopData(0, ship);
    EXPECT_EQ(getTDkGunHead(0, ship, 0), 2);
    EXPECT_EQ(getTDrestGun(0, ship, 1), 255);
    resetUDfGlobal(ProgressFlag::Exercise);
    refillTroopData(0, ship);
    EXPECT_EQ(getTDkGunHead(0, ship, 0), compWDgunHead(arm::k356));
    EXPECT_TRUE(reportedErrors().empty());
}

// The cases fit one day per 80 points of damage on a masked section, rounded up, plus 15 for
// engine damage when mask bit 0x1000 is set. The total is then scaled by (3000 - sPoints) / 3000
// and truncated, with a floor of 1 day. For example, 400 damage gives 5 days, and 5 times
// 2400/3000 gives 4. At 3000 s-points or more the result is always 1 day.
TEST_F(TroopRefitTest, RepairDaysByDamageMaskAndTechnology) {
    struct Case {
        const char* what;
        WORD sPoints;
        WORD section, damage; // damage on one section
        bool engine;
        WORD mask;
        WORD days;
    };
    const Case cases[] = {
        {"75 on section 2: one day, cut to 0 and raised to 1", 1500, 2, 75, false, 0x04, 1},
        {"400 on section 0: five days, 600 s-points take a fifth", 600, 0, 400, false, 0x01, 4},
        {"a section outside the mask costs nothing", 600, 0, 400, false, 0x02, 1},
        {"engine damage adds 15 with mask 0x1000", 0, 0, 400, true, 0x1001, 20},
        {"engine damage outside the mask adds nothing", 0, 0, 400, true, 0x0001, 5},
        {"gun slot 0 counts as section 5", 0, 5, 81, false, 0x20, 2},
        {"at 3000 s-points and beyond still one day", 3000, 0, 1000, true, 0x1FFF, 1},
        {"far beyond 3000", 9000, 0, 1000, false, 0x0001, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setCDsPoint(0, c.sPoints);
        const WORD t = placeTroop(unit::kShip);
        EXPECT_EQ(checkTDneedRepair(0, t), 0);
        // Damage is applied by lowering the section below its full value, which makes
        // checkTDneedRepair switch to 1.
        setTDendurance(0, t, c.section, static_cast<WORD>(getTDendurance(0, t, c.section) - c.damage));
        if (c.engine) setTDstatusDamage(0, t, 0x20);
        EXPECT_EQ(checkTDneedRepair(0, t), 1);
        EXPECT_EQ(compTDrepairDays(0, t, c.mask), c.days);
    }
    EXPECT_TRUE(reportedErrors().empty());
}

// A new aircraft troop has endurance for one aircraft, so after its strength is set to 2 it is 40
// short: one day of repair. The division's 1000 damage gives 13 days (1000/80 = 12.5, rounded up).
// An out-of-range troop needs no repair and logs one error.
TEST_F(TroopRefitTest, RepairNeedByKind) {
    setCDsPoint(0, 0);
    const WORD plane = placeTroop(unit::kTorpedoPlane);
    setTDnum(0, plane, 2);
    // An aircraft group is whole at endurance times its strength.
    EXPECT_EQ(checkTDneedRepair(0, plane), 1);
    EXPECT_EQ(compTDrepairDays(0, plane, 1), 1);
    setTDendurance(0, plane, 0, 2 * kPlaneEndurance);
    EXPECT_EQ(checkTDneedRepair(0, plane), 0);
    // Damage bits alone need the yard.
    setTDstatusDamage(0, plane, 0x10);
    EXPECT_EQ(checkTDneedRepair(0, plane), 1);
    const WORD division = placeTroop(unit::kDivision);
    setTDendurance(0, division, 0, 4000);
    EXPECT_EQ(compTDrepairDays(0, division, 1), 13);
    EXPECT_EQ(checkTDneedRepair(0, 850), 0);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"部隊番号(checkTDneedRepair)\n"});
}

// Section 1 is 400 short, which gives 5 days, and these days are stored as the troop's count. The
// mask is kept as its repair flags. The squadron gets status bit 0x20 and the fleet bit 0x04. An
// undamaged ship still takes the 1-day floor.
TEST_F(TroopRefitTest, StartingARepairMarksTroopSquadronAndFleet) {
    setCDsPoint(0, 0);
    WORD corps = 0, fleet = 0;
    const WORD t = placeTroop(unit::kShip, true, &corps, &fleet);
    ASSERT_LT(fleet, kFleetsPerCountry);
    setTDendurance(0, t, 1, 600);
    startTDrepair(0, t, 0, 0x02);
    EXPECT_EQ(getTDmCount(0, t), 5);
    EXPECT_EQ(getTDflagRepair(0, t), 0x02);
    EXPECT_EQ(checkTDrepair(0, t), 1);
    EXPECT_NE(getCpDstatus(0, corps) & 0x20, 0);
    EXPECT_NE(getFDstatus(0, fleet) & 0x04, 0);

    // A squadron outside any fleet marks no fleet.
    const BYTE before = getFDstatus(0, fleet);
    WORD alone = 0;
    const WORD t2 = placeTroop(unit::kShip, false, &alone);
    startTDrepair(0, t2, 0, 0x01);
    EXPECT_EQ(getTDmCount(0, t2), 1);
    EXPECT_NE(getCpDstatus(0, alone) & 0x20, 0);
    EXPECT_EQ(getFDstatus(0, fleet), before);
    EXPECT_TRUE(reportedErrors().empty());
}

// Prices add up per flag. 0xFF is the sum of the other rows, with 500 and 20 days for 0x02 (taken
// from 0x80|0x02): 150 + 100 + 250 + 4000 + 2000 + 500 = 7000, and 3 + 1 + 2 + 60 + 30 + 20 = 116.
// No flags cost nothing.
TEST_F(TroopRefitTest, RefitPricesAddUpOverTheFlags) {
    struct Case {
        BYTE flags;
        DWORD cost;
        WORD days;
    };
    const Case cases[] = {
        {0x80 | 0x02, 650, 23}, {0xE0, 150, 3},   {0x10, 100, 1},    {0x08, 250, 2},
        {0x04, 4000, 60},       {0x01, 2000, 30}, {0xFF, 7000, 116}, {0x00, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compTDremodelCost(c.flags), c.cost) << int(c.flags);
        EXPECT_EQ(compTDremodelDays(c.flags), c.days) << int(c.flags);
    }
}

// s-points 240 above the entry value of 100 open the first engine refit. Each other refit is
// offered only when the matching country status2 bits are set, with 0x100 needed as well for some
// of them.
TEST_F(TroopRefitTest, RefitsOfferedByRecordAndCountryStatus) {
    setCDsPoint(0, 100 + 240);
    const WORD ship = placeTroop(unit::kShip); // record 0x20 from its electronics
    bresetCDstatus2(0, 0xFF);
    bresetCDstatus2(0, 0x100);
    EXPECT_EQ(getTDremodelAble(0, ship), kRefitEngine);
    bsetCDstatus2(0, 0x20 | 0x04 | 0x02);
    bsetCDstatus2(0, 0x100);
    EXPECT_EQ(getTDremodelAble(0, ship), 0xE0 | 0x10 | 0x08 | 0x02 | 0x01);
    // Parts already fitted are not offered again.
    bsetTDfScout(0, ship, 0xE0 | 0x10 | 0x01);
    EXPECT_EQ(getTDremodelAble(0, ship), 0x08 | 0x02);

    // A ship with a rocket weapon, or of a kind not listed, takes no missile refit.
    const WORD rocket = placeTroop(unit::kMissileShip);
    EXPECT_EQ(getTDremodelAble(0, rocket) & kRefitMissile, 0);
    const WORD sub = placeTroop(unit::kSub);
    EXPECT_EQ(getTDremodelAble(0, sub) & kRefitMissile, 0);
    EXPECT_TRUE(reportedErrors().empty());
}

// Each engine refit costs 500, and the second needs 480 above the entry value; after two,
// ableTDremodel returns 0 and nothing more is offered. The seed makes the 5 to 7 percent speed
// gain repeatable.
TEST_F(TroopRefitTest, AtMostTwoEngineRefitsAndTheSecondNeedsMoreTechnology) {
    setCDcPoint(0, 100000);
    setCDsPoint(0, 100 + 240);
    bresetCDstatus2(0, 0xFF);
    setRandomSeed(7);
    const WORD ship = placeTroop(unit::kShip);
    ASSERT_EQ(getTDremodelAble(0, ship), kRefitEngine);
    ASSERT_EQ(applyTDremodel(0, ship, kRefitEngine), 1);
    // 5 to 7 percent of the high-altitude speed of 100.
    const BYTE first = getTDupSpeed(0, ship);
    EXPECT_GE(first, 5);
    EXPECT_LE(first, 7);
    EXPECT_EQ(ableTDremodel(0, ship), 1);
    EXPECT_EQ(getTDremodelAble(0, ship), 0); // 480 above the entry value now
    setCDsPoint(0, 100 + 480);
    EXPECT_EQ(getTDremodelAble(0, ship), kRefitEngine);
    ASSERT_EQ(applyTDremodel(0, ship, kRefitEngine), 1);
    EXPECT_EQ(ableTDremodel(0, ship), 0);
    EXPECT_EQ(getTDremodelAble(0, ship), 0);
    EXPECT_GE(getTDupSpeed(0, ship), first + 5);
    EXPECT_LE(getTDupSpeed(0, ship), first + 7);
    EXPECT_EQ(getCDcPoint(0), 100000u - 1000);
    EXPECT_TRUE(reportedErrors().empty());
}

// The missile refit (2000, 30 days) and flag 0x10 (100, 1 day) cost 2100 and 31 days together.
// Both bits join the scout flags, 24 missiles are loaded into entry 18, and the squadron and fleet
// are marked as for a repair.
TEST_F(TroopRefitTest, ApplyingARefitChargesMarksAndLoadsMissiles) {
    setCDcPoint(0, 3000);
    WORD corps = 0, fleet = 0;
    const WORD ship = placeTroop(unit::kShip, true, &corps, &fleet);
    ASSERT_EQ(applyTDremodel(0, ship, kRefitMissile | kRefitFlag10), 1);
    EXPECT_EQ(getCDcPoint(0), 3000u - 2100);
    EXPECT_EQ(getTDmCount(0, ship), 31);
    EXPECT_EQ(checkTDremodel(0, ship), 1);
    EXPECT_EQ(getTDrestGun(0, ship, 18), 24);
    EXPECT_EQ(getTDfScout(0, ship), 0x20 | 0x10 | 0x01);
    EXPECT_NE(getCpDstatus(0, corps) & 0x20, 0);
    EXPECT_NE(getFDstatus(0, fleet) & 0x04, 0);
    EXPECT_TRUE(reportedErrors().empty());
}

// At 649 points the 650 refit is refused with 0, and neither the points nor a single record byte
// change. Exactly 650 is enough and leaves 0.
TEST_F(TroopRefitTest, ARefitTheCountryCannotPayIsRefusedAndChangesNothing) {
    setCDcPoint(0, 649);
    const WORD ship = placeTroop(unit::kShip);
    const std::vector<std::uint8_t> before = qorv::test::troopBytes(0, ship);
    EXPECT_EQ(applyTDremodel(0, ship, 0x80 | 0x02), 0);
    EXPECT_EQ(getCDcPoint(0), 649u);
    EXPECT_EQ(qorv::test::troopBytes(0, ship), before);
    setCDcPoint(0, 650);
    EXPECT_EQ(applyTDremodel(0, ship, 0x80 | 0x02), 1);
    EXPECT_EQ(getCDcPoint(0), 0u);
    EXPECT_EQ(getTDmCount(0, ship), 23);
    EXPECT_TRUE(reportedErrors().empty());
}

// A weapon counts only while its ammunition is left, so with the three shell entries empty the
// torpedo's 25 is the longest range. The rocket's 28 counts only once kRefitMissile is in the
// scout flags. The torpedo plane gives 0 here.
TEST_F(TroopRefitTest, MaximumRangeOfWeaponsWithAmmunitionLeft) {
    const WORD ship = placeTroop(unit::kShip);
    // Tiny guns: the 356 mm reaches 30, the AA gun 12, the torpedo 25; warhead 0 hits class 0 with 0.
    EXPECT_EQ(compTDmaxRange(0, ship, 1), 30);
    for (WORD j = 0; j < 3; ++j)
        setTDrestGun(0, ship, j, 0);
    EXPECT_EQ(compTDmaxRange(0, ship, 1), 25);
    // The missile slot counts only once the missile refit is fitted.
    setTDnoMissile(0, ship, static_cast<BYTE>(arm::kRocket));
    EXPECT_EQ(compTDmaxRange(0, ship, 1), 25);
    bsetTDfScout(0, ship, kRefitMissile);
    EXPECT_EQ(compTDmaxRange(0, ship, 1), 28);
    EXPECT_EQ(compTDmaxRange(0, placeTroop(unit::kTorpedoPlane), 1), 0);
    EXPECT_TRUE(reportedErrors().empty());
}

// A marked continuation (b) always keeps its action. With argument 1, action 1 and the work word
// survive while a's action 12 and its target are cleared. Argument 0 clears those too.
TEST_F(TroopRefitTest, DailyActionsEndUnlessMarkedToContinue) {
    const WORD a = placeTroop(unit::kShip);
    const WORD b = placeTroop(unit::kShip);
    const WORD c = placeTroop(unit::kShip);
    setTDstrAction(0, a, 12);
    setTDstrActionTarget(0, a, 9);
    setTDwWork(0, a, 5);
    setTDstrAction(0, b, 13);
    setTDstrActionContinue(0, b);
    setTDstrAction(0, c, 1);
    setTDstrActionTarget(0, c, 4);
    resetTDstrActions(1);
    EXPECT_EQ(getTDstrAction(0, a), 0);
    EXPECT_EQ(getTDstrActionTarget(0, a), 0);
    EXPECT_EQ(getTDwWork(0, a), 5);
    EXPECT_EQ(getTDstrAction(0, b), 13);
    EXPECT_EQ(getTDstrAction(0, c), 1);
    resetTDstrActions(0);
    EXPECT_EQ(getTDwWork(0, a), 0);
    EXPECT_EQ(getTDstrAction(0, b), 13);
    EXPECT_EQ(getTDstrAction(0, c), 0);
    EXPECT_EQ(getTDstrActionTarget(0, c), 0);
    EXPECT_TRUE(reportedErrors().empty());
}

// Each troop needs a tactical row before its targets and positions can be set. copyTDtarget copies
// the point and the target country and troop. It also copies the second country and troop, unless
// the destination's operation is 6, a landing.
TEST_F(TroopRefitTest, TacticalTargetsLandingPointsAndCarrierPosition) {
    const WORD from = placeTroop(unit::kShip);
    const WORD to = placeTroop(unit::kShip);
    const WORD plane = placeTroop(unit::kTorpedoPlane);
    qorv::test::putTacRow(0, from, 1);
    qorv::test::putTacRow(0, to, 2);
    qorv::test::putTacRow(0, plane, 3);
    const WORD point[2] = {100, 200};
    setTDtarget(0, from, point, 3);
    setTDtCountry(0, from, 2);
    setTDtTroop(0, from, 7);
    setTDmCountry(0, from, 3);
    setTDmTroop(0, from, 8);
    // A landing troop keeps where it is bound.
    setTDfOperation(0, to, 6);
    copyTDtarget(0, to, 0, from);
    WORD got[2] = {};
    getTDtarget(0, to, got, 3);
    EXPECT_EQ(got[0], 100);
    EXPECT_EQ(got[1], 200);
    EXPECT_EQ(getTDtCountry(0, to), 2);
    EXPECT_EQ(getTDtTroop(0, to), 7);
    EXPECT_EQ(getTDmCountry(0, to), 0);
    setTDfOperation(0, to, 0);
    copyTDtarget(0, to, 0, from);
    EXPECT_EQ(getTDmCountry(0, to), 3);
    EXPECT_EQ(getTDmTroop(0, to), 8);

    const WORD landing[2] = {4000, 3000};
    setTDlandinPoint(0, to, landing);
    getTDlandinPoint(0, to, got);
    EXPECT_EQ(got[0], 4000);
    EXPECT_EQ(got[1], 3000);

    const WORD at[2] = {320, 96};
    setTDposition(0, from, at);
    EXPECT_EQ(compTDcaPosition(0, plane, got), 0);
    // The carrier is stored as its troop number plus one, so 0 means none and compTDcaPosition
    // returns 0.
    setTDnoCarrier(0, plane, static_cast<WORD>(from + 1));
    got[0] = got[1] = 0;
    EXPECT_EQ(compTDcaPosition(0, plane, got), 1);
    EXPECT_EQ(got[0], 320);
    EXPECT_EQ(got[1], 96);

    // A bad destination troop and a bad source country are each reported once, under their own
    // labels.
    copyTDtarget(0, 850, 0, from);
    copyTDtarget(0, to, 4, from);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{"コピー先搭載部隊番号(copyTDtarget)\n",
                                                          "コピー元国番号(copyTDtarget)\n"}));
}

// After the reset, an overrun with strength left becomes action 7, and one with none becomes
// action 4. Both take the target 2 * 256 + 5, with the second argument as the high byte.
TEST_F(TroopRefitTest, OverrunningDivisionsKeepAttackingTheirPosition) {
    struct Case {
        WORD value; // the overrun's strength left
        BYTE action;
    };
    for (const Case& c : {Case{300, 7}, Case{0, 4}}) {
        const WORD t = placeTroop(unit::kDivision);
        setTDstrAction(0, t, 1);
        setTDarmyOverrun(0, t, 5, 2, c.value);
        resetTDstrActions(0);
        EXPECT_EQ(getTDstrAction(0, t), c.action) << c.value;
        EXPECT_EQ(getTDstrActionTarget(0, t), 2 * 256 + 5) << c.value;
    }
    EXPECT_TRUE(reportedErrors().empty());
}

// With bit 0x8000 the carrier number names a building, stored one above its index. The position is
// the middle of an 8-pixel cell: 20 * 8 + 4 = 164 and 12 * 8 + 4 = 100.
TEST_F(TroopRefitTest, AnAircraftAtABuildingStartsFromTheMiddleOfItsCell) {
    const WORD plane = placeTroop(unit::kTorpedoPlane);
    setUDselBase(1);                      // the battle is at base 0
    setTDnoCarrier(0, plane, 0x8000 | 2); // building 1, at cell (20, 12)
    WORD at[2] = {};
    EXPECT_EQ(compTDcaPosition(0, plane, at), 1);
    EXPECT_EQ(at[0], 20 * 8 + 4);
    EXPECT_EQ(at[1], 12 * 8 + 4);
    EXPECT_TRUE(reportedErrors().empty());
}

// Only the existence bit 0x01 of the status survives; all of status2 is cleared.
TEST_F(TroopRefitTest, StartingTacticsClearsBattleBits) {
    const WORD t = placeTroop(unit::kShip);
    bsetTDstatus(0, t, 0xF0);
    bsetTDstatus2(0, t, 0xFF);
    initTDtactics(0, t);
    EXPECT_EQ(getTDstatus(0, t), 0x01);
    EXPECT_EQ(getTDstatus2(0, t), 0);
}

// The admiral's status becomes 3 only when the last ship of the fleet sinks in battle mode (1).
// Sinking on the map, another squadron left in the fleet, or a troop of type 3 leaves it at 1. The
// fleet itself is gone whenever its last ship is.
TEST_F(TroopRefitTest, AnAdmiralIsLostOnlyWithAFleetSunkInBattle) {
    struct Case {
        const char* what;
        BYTE mode;
        bool secondSquadron; // the fleet keeps another squadron
        BYTE troopType;      // 3: a new troop, which refreshes nothing
        BYTE status;         // the admiral's status afterwards
        BYTE fleetLeft;
    };
    const Case cases[] = {
        {"sunk in battle with its last ship", 1, false, 0, 3, 0},
        {"sunk on the map", 0, false, 0, 1, 0},
        {"another squadron keeps the fleet", 1, true, 0, 1, 1},
        {"a new troop brings nothing up to date", 1, false, 3, 1, 1},
    };
    constexpr WORD kAdmiral = 1; // status 1 in the fixture
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setADstatus(kAdmiral, 1);
        WORD corps = 0, fleet = 0;
        const WORD ship = placeTroop(unit::kShip, true, &corps, &fleet);
        ASSERT_LT(fleet, kFleetsPerCountry);
        // The fleet stores the admiral's number plus one.
        setFDnoAdmiral(0, fleet, kAdmiral + 1);
        if (c.secondSquadron) {
            const WORD other = newCorpsData(0, fleet);
            EXPECT_NE(newTroopData(0, other, unit::kShip), kNoTroopNumber);
        }
        setTDtype(0, ship, c.troopType);
        setUDmode(c.mode);
        killTroopData(0, ship, 1);
        // Mode returns to 0 so the next case and later tests start on the map.
        setUDmode(0);
        EXPECT_EQ(checkTDexistence(0, ship), 0);
        EXPECT_EQ(getADstatus(kAdmiral), c.status);
        EXPECT_EQ(checkFDexistence(0, fleet), c.fleetLeft);
    }
    EXPECT_TRUE(reportedErrors().empty());
}

// Numbers by kind need the scenario's ten countries.
class TroopNumberTest : public qorv::test::ForceTableTest {};

// Each country and kind has its own number range, and a kind with no range for that country gives
// kNoTroopNumber. Ships and submarines of country 0 share numbers from 0, aircraft start at 250
// and infantry at 750.
TEST_F(TroopNumberTest, FirstFreeNumberOfTheKindsRange) {
    struct Case {
        WORD country;
        BYTE kind;
        WORD first;
    };
    const Case cases[] = {
        {0, 0x80, 0},
        {0, 0x20, 0},
        {0, 0x45, 250},
        {0, 1, 750},
        {1, 0x45, 500},
        {1, 144, 0},
        {1, 1, 1440},
        {2, 0x45, 200},
        {3, 1, 950},
        {4, 0x80, kNoTroopNumber},
        {4, 0x45, 0},
        {4, 1, 200},
        {5, 0x45, kNoTroopNumber},
        {5, 1, 0},
        {9, 0x20, kNoTroopNumber},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getTDnullNo(c.country, c.kind), c.first) << c.country << " " << int(c.kind);

    // Taken numbers are passed over; a full range gives none.
    putTroop(0, 250, qorv::test::force_unit::kFighter, 225);
    putTroop(0, 251, qorv::test::force_unit::kFighter, 225);
    EXPECT_EQ(getTDnullNo(0, 0x45), 252);
    for (WORD t = 750; t < 850; ++t)
        bsetTDstatus(0, t, 0x01);
    EXPECT_EQ(getTDnullNo(0, 1), kNoTroopNumber);
    EXPECT_TRUE(reportedErrors().empty());
    EXPECT_EQ(getTDnullNo(10, 1), kNoTroopNumber);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"国番号(getTDnullNo)\n"});
}

} // namespace
