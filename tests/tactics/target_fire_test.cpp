// The target class, the weapon a troop fires and the line a torpedo needs, on the small battle map
// with the combat fixture's weapons.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "strategy/game_date.h"
#include "support/battle_setup_fixture.h"
#include "support/data_fixture.h"
#include "support/test_env.h"
#include "tactics/attack_resolution.h"
#include "tactics/tactical_troop_table.h"
#include "tactics/target_fire.h"

namespace {

namespace unit = qorv::test::combat_unit;
namespace gun = qorv::test::combat_gun;

constexpr WORD kShooter = 0; // country 0
constexpr WORD kTarget = 0;  // country 1
constexpr WORD kBlocker = 1; // country 1
constexpr WORD kBuildingSide = 10;

class TargetFireTest : public qorv::test::BattleSetupTest {
  protected:
    void SetUp() override {
        BattleSetupTest::SetUp();
        setUDselBase(0); // at sea unless a test says otherwise
        clearTTT();
        resolveTDspecialArmament();
        setMinute(0);
        gCurrentAttack = WeaponShotInfo{};
    }

    static void setMinute(BYTE minute) {
        GameDate date{};
        getUDdate(&date);
        date.minute = minute;
        setUDdate(&date);
    }

    // Weapon slot of a unit type: armament, guns, count and the mounts firing ahead, astern, abeam.
    static void setSlot(WORD type, WORD slot, WORD armament, BYTE count) {
        BYTE* at = pgetUDrecord(type) + unit_field::kWeapons + slot * kWeaponSlotSize;
        at[0] = static_cast<BYTE>((armament + 1) & 0xFF);
        at[1] = static_cast<BYTE>((armament + 1) >> 8);
        at[2] = 1;
        at[3] = count;
        at[4] = at[5] = at[6] = 100;
    }
    static void clearSlot(WORD type, WORD slot) {
        BYTE* at = pgetUDrecord(type) + unit_field::kWeapons + slot * kWeaponSlotSize;
        std::fill_n(at, kWeaponSlotSize, BYTE{0});
    }
    // A ship whose only weapon is the deck machine gun (type 4, range 6, hit 40, charge 4).
    static void deckGunOnly() {
        clearSlot(unit::kShip, 0);
        clearSlot(unit::kShip, 1);
    }

    // A troop on the map, facing north, with rounds in every slot and four guns to a turret slot.
    static void place(WORD country, WORD troop, WORD type, WORD x, WORD y, BYTE layer = 4) {
        enter(country, troop, type, 1, x, y, layer);
        for (WORD i = 0; i < 21; ++i)
            setTDrestGun(country, troop, i, 5);
        for (WORD slot = 0; slot < 7; ++slot)
            setTDparGun(country, troop, slot, 4);
    }

    static int choose(WORD targetCountry, WORD targetTroop, std::uint32_t* score = nullptr,
                      bool allowSpecial = true) {
        return chooseTroopWeapon(0, kShooter, targetCountry, targetTroop, score, allowSpecial);
    }
};

TEST_F(TargetFireTest, TargetClassBySurfaceDepthGroundAndAltitude) {
    place(0, kShooter, unit::kShip, 100, 300);
    place(0, 1, unit::kStrike41, 100, 300, 6);
    struct Case {
        WORD attackerCountry, attacker, target;
        BYTE layer;
        int expected;
    };
    const Case cases[] = {
        {0, kShooter, unit::kShip, 4, kTargetSurface},
        {0, kShooter, unit::kSub, 4, kTargetSurface},
        {0, kShooter, unit::kSub, 2, kTargetSubmerged},
        {0, kShooter, unit::kDivision, 4, kTargetGround},
        {0, kShooter, unit::kBomber, 5, kTargetAirLow},
        {0, kShooter, unit::kBomber, 7, kTargetAirMiddle},
        {0, kShooter, unit::kBomber, 9, kTargetAirHigh},
        {0, 1, unit::kBomber, 5, kTargetAirMiddle},
        {0, 1, unit::kBomber, 9, kTargetAirMiddle},
        {kBuildingSide, 0, unit::kBomber, 5, kTargetAirLow},
        {kBuildingSide, 0, unit::kBomber, 10, kTargetAirHigh},
        {kBuildingSide, 0, unit::kSub, 3, kTargetSubmerged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "attacker " << c.attackerCountry << "/" << c.attacker << " type "
                                        << c.target << " layer " << static_cast<int>(c.layer));
        place(1, kTarget, c.target, 116, 300, c.layer);
        EXPECT_EQ(getTargetClass(c.attackerCountry, c.attacker, 1, kTarget), c.expected);
    }
    EXPECT_EQ(getTargetClass(0, kShooter, kBuildingSide, 0), kTargetGround);
    EXPECT_EQ(getTargetClass(0, 1, kBuildingSide, 0), kTargetGround);
}

// One gun, the deck machine gun, against targets that show each rule of the choice.
TEST_F(TargetFireTest, WeaponChoiceRefusesOutOfRangeChargingAndExcludedWeapons) {
    deckGunOnly();
    baseBattle(0); // building 0 stands at cell (10, 10): (84, 84)
    struct Case {
        const char* what;
        WORD target; // a unit type, or kBuildingSide for building 0
        BYTE layer;
        WORD dx; // east of the shooter, in map units
        BYTE operation;
        BYTE chargeCount;
        int expected;
    };
    const Case cases[] = {
        {"a ship", unit::kShip, 4, 16, 0, 0, 2},
        {"a division", unit::kDivision, 4, 16, 0, 0, 2},
        {"a division on operation 4", unit::kDivision, 4, 16, 4, 0, kNoWeapon},
        {"a division on operation 17", unit::kDivision, 4, 16, 17, 0, kNoWeapon},
        {"a building on operation 17", kBuildingSide, 0, 16, 17, 0, kNoWeapon},
        {"a building", kBuildingSide, 0, 16, 0, 0, 2},
        {"a ship on operation 4: only the ground is left to other weapons", unit::kShip, 4, 16, 4, 0, 2},
        {"a division at 8 cells, beyond the gun's 6", unit::kDivision, 4, 64, 0, 0, kWeaponOutOfRange},
        {"a division at 6 cells", unit::kDivision, 4, 48, 0, 0, 2},
        {"the gun still charging", unit::kDivision, 4, 16, 0, 60, kWeaponCharging},
        {"the gun just charged", unit::kDivision, 4, 16, 0, 59, 2},
        {"aircraft at the top", unit::kBomber, 10, 16, 0, 0, kNoWeapon},
        {"aircraft below the top", unit::kBomber, 9, 16, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearTTT();
        const bool building = c.target == kBuildingSide;
        const WORD y = building ? 84 : 300;
        place(0, kShooter, unit::kShip, static_cast<WORD>(building ? 84 - c.dx : 100), y);
        setTDfOperation(0, kShooter, c.operation);
        setTDcCount(0, kShooter, 2, c.chargeCount);
        if (!building) place(1, kTarget, c.target, static_cast<WORD>(100 + c.dx), y, c.layer);
        std::uint32_t score = 99;
        const int slot = building ? choose(kBuildingSide, 0, &score) : choose(1, kTarget, &score);
        EXPECT_EQ(slot, c.expected);
        EXPECT_EQ(score > 0, slot >= 0);
    }
}

// A usable weapon that is charging outranks one out of range, whichever slot comes first; the ray
// of slot 8 fires only in even minutes and only when allowed.
TEST_F(TargetFireTest, ChargingOutranksOutOfRangeAndTheRayWaitsForEvenMinutes) {
    place(0, kShooter, unit::kShip, 100, 300);
    bsetTDfScout(0, kShooter, 0x04);
    place(1, kTarget, unit::kShip, 100 + 120, 300); // 15 cells: only the ray's 20 reach
    EXPECT_EQ(choose(1, kTarget, nullptr, false), kWeaponOutOfRange);
    setMinute(7);
    EXPECT_EQ(choose(1, kTarget), kWeaponCharging);
    setMinute(8);
    EXPECT_EQ(choose(1, kTarget), 8);
    EXPECT_EQ(gCurrentAttack.armament, gun::kRay);

    // 8 cells: both turret guns reach but charge, the deck gun is out of range after them.
    place(1, kTarget, unit::kShip, 100 + 64, 300);
    setTDcCount(0, kShooter, 0, 60);
    setTDcCount(0, kShooter, 1, 60);
    EXPECT_EQ(choose(1, kTarget, nullptr, false), kWeaponCharging);
    setTDcCount(0, kShooter, 1, 0);
    EXPECT_EQ(choose(1, kTarget, nullptr, false), 1);
}

TEST_F(TargetFireTest, ASubmarineBelowTheSurfaceFiresOnlyTorpedoesAndRockets) {
    place(1, kTarget, unit::kShip, 116, 300);
    place(0, kShooter, unit::kSub, 100, 300, 2); // its one weapon is a turret gun
    EXPECT_EQ(choose(1, kTarget), kNoWeapon);
    setLayer(0, kShooter, 4);
    EXPECT_EQ(choose(1, kTarget), 0);
}

TEST_F(TargetFireTest, ATorpedoNeedsAClearLine) {
    place(1, kTarget, unit::kShip, 120, 300);
    place(1, kBlocker, unit::kShip, 110, 300);
    place(0, kShooter, unit::kStrike41, 100, 300, 5); // its one weapon is of torpedo type 3
    EXPECT_EQ(choose(1, kTarget), kNoWeapon);
    resetTDenter(1, kBlocker);
    EXPECT_EQ(choose(1, kTarget), 0);
    EXPECT_EQ(gCurrentAttack.type, 3);
}

// The deck gun on every slot: 60 power x 10 mounts x 60 / charge 4 x hit 40.
TEST_F(TargetFireTest, EqualScoresFireTheLowerSlot) {
    for (WORD slot = 0; slot < 3; ++slot)
        setSlot(unit::kShip, slot, gun::kDeck, 10);
    place(0, kShooter, unit::kShip, 100, 300);
    place(1, kTarget, unit::kShip, 116, 300);
    std::uint32_t score = 0;
    EXPECT_EQ(choose(1, kTarget, &score), 0);
    EXPECT_EQ(score, 60u * 10 * 15 * 40);
    EXPECT_EQ(gCurrentAttack.armament, gun::kDeck);

    setTDcCount(0, kShooter, 0, 60);
    EXPECT_EQ(choose(1, kTarget, &score), 1) << "slot 2 scores the same";
    EXPECT_EQ(score, 60u * 10 * 15 * 40);

    setSlot(unit::kShip, 2, gun::kDeck, 11);
    EXPECT_EQ(choose(1, kTarget, &score), 2) << "a higher score wins whatever its slot";
    EXPECT_EQ(score, 60u * 11 * 15 * 40);
}

// A damaged armament table may give a charge time of 0: the gun then fires at its plain rate
// instead of dividing by nothing.
TEST_F(TargetFireTest, AChargeTimeOfZeroAddsNoRateFactor) {
    std::string guns = qorv::test::readFileBytes(scratch("combat.arm"));
    guns[gun::kDeck * kGunRecordSize + 5] = 0;
    qorv::test::writeBytes(scratch("combat0.arm"), std::vector<std::uint8_t>(guns.begin(), guns.end()));
    ASSERT_EQ(loadArmamentFile(scratch("combat0.arm").c_str()), kGunTableSize);
    deckGunOnly();
    place(0, kShooter, unit::kShip, 100, 300);
    place(1, kTarget, unit::kShip, 116, 300);
    std::uint32_t score = 0;
    EXPECT_EQ(choose(1, kTarget, &score), 2);
    EXPECT_EQ(score, 60u * 10 * 40);
}

// At a base the land between blocks a shot that at sea would pass; an island of 3 x 3 cells at
// (20..22, 30..32) in the small battle map's sea.
TEST_F(TargetFireTest, LandAtABaseBlocksTheLine) {
    qorv::test::TacMapSpec map = qorv::test::smallBattleMap();
    for (int x = 20; x <= 22; ++x)
        for (int y = 30; y <= 32; ++y)
            map.set(x, y, qorv::test::kBattleLand);
    useMap(map);
    struct Case {
        const char* what;
        WORD x1, y1, x2, y2;
        int clear;
    };
    const Case cases[] = {
        {"along a row over the island", 124, 252, 228, 252, 0},
        {"along a row below it", 124, 284, 228, 284, 1},
        {"along a column over it", 172, 200, 172, 300, 0},
        {"on a slant over it", 124, 220, 228, 292, 0},
        {"on a slant across its corner cell", 170, 270, 200, 240, 0},
        {"on a slant just past its corner", 176, 280, 200, 256, 1},
        {"on a slant past it", 124, 340, 228, 400, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        baseBattle(0);
        place(0, kShooter, unit::kShip, c.x1, c.y1);
        place(1, kTarget, unit::kShip, c.x2, c.y2);
        EXPECT_EQ(checkTacLineOfFire(0, kShooter, 1, kTarget), c.clear);
        EXPECT_EQ(checkTacLineOfFire(1, kTarget, 0, kShooter), c.clear) << "and back";
        setUDselBase(0);
        EXPECT_EQ(checkTacLineOfFire(0, kShooter, 1, kTarget), 1) << "the land counts only at a base";
    }
}

// A unit on the surface blocks when the line passes from 4 units before to 3 after it, strictly
// between the two ends.
TEST_F(TargetFireTest, AShipBetweenBlocksTheLine) {
    struct Case {
        const char* what;
        WORD x1, y1, x2, y2;
        WORD bx, by;
        BYTE layer;
        int clear;
    };
    const Case cases[] = {
        {"on the line", 100, 300, 300, 300, 200, 300, 4, 0},
        {"4 units before it", 100, 300, 300, 300, 200, 304, 4, 0},
        {"5 units before it", 100, 300, 300, 300, 200, 305, 4, 1},
        {"3 units after it", 100, 300, 300, 300, 200, 297, 4, 0},
        {"4 units after it", 100, 300, 300, 300, 200, 296, 4, 1},
        {"level with the target", 100, 300, 300, 300, 300, 301, 4, 1},
        {"behind the shooter", 100, 300, 300, 300, 90, 300, 4, 1},
        {"in the air", 100, 300, 300, 300, 200, 300, 5, 1},
        {"under water", 100, 300, 300, 300, 200, 300, 2, 1},
        {"on a column", 200, 150, 200, 400, 202, 300, 4, 0},
        {"far beside a column", 200, 150, 200, 400, 350, 300, 4, 1},
        {"on a slant", 100, 300, 300, 400, 200, 350, 4, 0},
        {"beside a slant", 100, 300, 300, 400, 200, 360, 4, 1},
        {"on a steep slant", 100, 100, 140, 400, 120, 250, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearTTT();
        place(0, kShooter, unit::kShip, c.x1, c.y1);
        place(1, kTarget, unit::kShip, c.x2, c.y2);
        place(1, kBlocker, unit::kShip, c.bx, c.by, c.layer);
        EXPECT_EQ(checkTacLineOfFire(0, kShooter, 1, kTarget), c.clear);
        const WORD point = static_cast<WORD>(kLineOfFirePoint | c.x2);
        EXPECT_EQ(checkTacLineOfFire(0, kShooter, point, c.y2), c.clear) << "to the target's point";
    }
    place(1, kBlocker, unit::kShip, 200, 300);
    resetTDenter(1, kBlocker);
    EXPECT_EQ(checkTacLineOfFire(0, kShooter, 1, kTarget), 1) << "a unit no longer in the battle";
}

} // namespace
