// The target class, the weapon a troop fires and the line a torpedo needs, on the small battle map
// with the combat fixture's weapons.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/scenario_record.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "game/game_modes.h"
#include "game/save_file.h"
#include "game/tactical_mode.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/data_files.h"
#include "shell/notices.h"
#include "strategy/command_bar.h"
#include "strategy/main_mode.h"
#include "strategy/unit_notices.h"
#include "support/battle_setup_fixture.h"
#include "support/data_fixture.h"
#include "support/main_window_fixture.h"
#include "support/scripted_random.h"
#include "support/test_env.h"
#include "tactics/attack_resolution.h"
#include "tactics/tactical_result_log.h"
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

// ---- The troops' attack step and the targets they choose ----

constexpr BYTE kMayAttack = 0x80;
constexpr BYTE kTargetVanished = 0x02;

class TroopAttackTest : public TargetFireTest {
  protected:
    void SetUp() override {
        TargetFireTest::SetUp();
        // Ten countries, as the game has: only then does a troop's target code 11, a building,
        // come after the last country. The others have empty records and are at peace.
        setCountries(10);
        setBDnoCountry(0, 1); // base 0 is country 1's
        // A troop lost to a shot is not announced in a dialog nobody closes.
        setUnitEventEnabled(0);
    }
    void TearDown() override {
        setUnitEventEnabled(1);
        setCountries(4);
        TargetFireTest::TearDown();
    }
    static void setCountries(BYTE count) {
        std::vector<BYTE> record(viewSDrecord().begin(), viewSDrecord().end());
        record[scenario_field::kNumCountry] = count;
        ASSERT_TRUE(installSDrecord(record));
    }

    static void aimAt(WORD country, WORD troop, WORD targetCountry, WORD targetTroop) {
        setTDtCountry(country, troop, static_cast<WORD>(targetCountry + 1));
        setTDtTroop(country, troop, static_cast<WORD>(targetTroop + 1));
    }
    // The troop's attack target as {country, troop}, {-1, -1} for none.
    static std::pair<int, int> targetOf(WORD country, WORD troop) {
        const int c = getTDtCountry(country, troop);
        if (c == 0) return {-1, -1};
        return {c - 1, static_cast<int>(getTDtTroop(country, troop)) - 1};
    }
    // A troop that may attack, seen by the other side.
    static void armed(WORD country, WORD troop, WORD type, WORD x, WORD y, BYTE layer = 4) {
        place(country, troop, type, x, y, layer);
        setTDtype(country, troop, 3); // of no squadron
        bsetTDsAttack(country, troop, kMayAttack);
        setTDscout(country, troop);
    }
    // The player's rank for the target class of a kind (aircraft 6, submarines 4, divisions 7).
    static void playerRank(WORD troop, WORD targetClass, BYTE rank) {
        setTDrankAttack(0, troop, targetClass, rank);
    }
};

constexpr WORD kAircraftRankClass = 6;
constexpr WORD kDivisionRankClass = 7;

// Out of reach, an aircraft unit flies on to its target while a ship lets it go; a target that
// left the battle or went unseen is dropped, and an aircraft unit notes the one that left.
TEST_F(TroopAttackTest, ATargetIsKeptOrDroppedByWhatTheTroopCanDoAboutIt) {
    struct Case {
        const char* what;
        WORD attacker;    // a unit type
        WORD dx;          // the target east of the attacker, in map units
        bool entered;     // the target is still in the battle
        bool seen;        // the target is scouted
        BYTE chargeCount; // of the attacker's deck gun
        bool mayAttack;
        bool kept;
        bool vanished;
    };
    const Case cases[] = {
        {"a ship out of reach", unit::kShip, 120, true, true, 0, true, false, false},
        {"an aircraft unit out of reach", unit::kBomber, 120, true, true, 0, true, true, false},
        {"a ship still charging", unit::kShip, 16, true, true, 60, true, true, false},
        {"a ship whose target left", unit::kShip, 16, false, true, 0, true, false, false},
        {"an aircraft unit whose target left", unit::kBomber, 16, false, true, 0, true, false, true},
        {"an aircraft unit whose target is unseen", unit::kBomber, 16, true, false, 0, true, false, false},
        {"a troop that may not attack", unit::kShip, 16, false, false, 0, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearTTT();
        deckGunOnly();
        armed(0, kShooter, c.attacker, 100, 300, c.attacker == unit::kBomber ? 5 : 4);
        if (!c.mayAttack) bresetTDsAttack(0, kShooter, kMayAttack);
        setTDcCount(0, kShooter, 2, c.chargeCount);
        armed(1, kTarget, unit::kShip, static_cast<WORD>(100 + c.dx), 300);
        if (!c.entered) resetTDenter(1, kTarget);
        if (!c.seen) resetTDscout(1, kTarget);
        aimAt(0, kShooter, 1, kTarget);
        runTroopAttack(0, kShooter);
        EXPECT_EQ(targetOf(0, kShooter), c.kept ? std::make_pair(1, int{kTarget}) : std::make_pair(-1, -1));
        EXPECT_EQ((getTDsAttack(0, kShooter) & kTargetVanished) != 0, c.vanished);
    }
}

TEST_F(TroopAttackTest, ABuildingTargetStaysWhileItStands) {
    baseBattle(0);
    ASSERT_EQ(checkBdDenter(0, 0), 1);
    for (const WORD type : {unit::kShip, unit::kBomber}) {
        SCOPED_TRACE(type);
        clearTTT();
        armed(0, kShooter, type, 84, 100, type == unit::kBomber ? 5 : 4); // 2 cells below building 0
        // Every weapon charging: the target is kept without a shot.
        for (WORD slot = 0; slot < 7; ++slot)
            setTDcCount(0, kShooter, slot, 60);
        setTDtCountry(0, kShooter, 11);
        setTDtTroop(0, kShooter, 1);
        setBdDendurance(0, 0, getBdDmaxEndu(0, 0));
        runTroopAttack(0, kShooter);
        EXPECT_EQ(targetOf(0, kShooter), std::make_pair(int{kBuildingSide}, 0));
        setBdDendurance(0, 0, 0);
        runTroopAttack(0, kShooter);
        EXPECT_EQ(targetOf(0, kShooter).first, -1);
        EXPECT_EQ((getTDsAttack(0, kShooter) & kTargetVanished) != 0, type == unit::kBomber);
    }
}

// A troop without a target chooses one and aims at it in the same step; in port during a base
// battle, or holding its fire, it does neither.
TEST_F(TroopAttackTest, ATroopInPortOrHoldingFireChoosesNothing) {
    armed(0, kShooter, unit::kShip, 100, 300);
    armed(1, kTarget, unit::kShip, 116, 300);
    setTDfOperation(0, kShooter, 2);
    runTroopAttack(0, kShooter);
    EXPECT_EQ(targetOf(0, kShooter).first, -1) << "operation 2";
    setTDfOperation(0, kShooter, 0);
    setTDstayPort(0, kShooter);
    setUDfGlobal(ProgressFlag::BaseBattle);
    runTroopAttack(0, kShooter);
    EXPECT_EQ(targetOf(0, kShooter).first, -1) << "in port under flag 100";
    resetUDfGlobal(ProgressFlag::BaseBattle);
    runTroopAttack(0, kShooter);
    EXPECT_EQ(targetOf(0, kShooter), std::make_pair(1, int{kTarget})) << "in port without it";
}

// Troop 7 looks at everything in minutes 2, 7, 12, ...; in the others only at aircraft.
TEST_F(TroopAttackTest, ATroopSearchesFullyInItsOwnMinutesAndForAircraftInAll) {
    constexpr WORD kSeven = 7;
    playerRank(kSeven, kDivisionRankClass, 1);
    playerRank(kSeven, kAircraftRankClass, 2);
    for (BYTE minute = 0; minute < 15; ++minute) {
        SCOPED_TRACE(static_cast<int>(minute));
        setMinute(minute);
        clearTTT();
        armed(0, kSeven, unit::kShip, 100, 300);
        armed(1, kTarget, unit::kDivision, 116, 300);
        const bool full = minute % 5 == 2;
        EXPECT_EQ(chooseAutoTarget(0, kSeven), full ? 1 : 0);
        EXPECT_EQ(targetOf(0, kSeven).first, full ? 1 : -1);
        armed(1, kBlocker, unit::kBomber, 116, 300, 5);
        setTDtCountry(0, kSeven, 0);
        EXPECT_EQ(chooseAutoTarget(0, kSeven), 1);
        EXPECT_EQ(targetOf(0, kSeven), std::make_pair(1, int{full ? kTarget : kBlocker}))
            << "the division ranks first when it counts";
    }
}

// The player's ranks: the lowest rank wins over any score, 3 never picks; equal ranks go to the
// higher score.
TEST_F(TroopAttackTest, ThePlayersRanksOrderTheTargetsAndRankThreeNeverPicks) {
    setMinute(0);
    armed(0, kShooter, unit::kShip, 100, 300);
    armed(1, kTarget, unit::kDivision, 116, 300);
    armed(1, kBlocker, unit::kBomber, 100, 316, 5);
    struct Case {
        BYTE divisionRank, aircraftRank;
        int chosen; // troop of country 1, -1 for none
    };
    const Case cases[] = {
        {2, 2, kTarget}, {1, 2, kTarget}, {2, 1, kBlocker}, {3, 2, kBlocker},
        {3, 3, -1},      {8, 3, -1},      {7, 3, kTarget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.divisionRank) << "/" << static_cast<int>(c.aircraftRank));
        playerRank(kShooter, kDivisionRankClass, c.divisionRank);
        playerRank(kShooter, kAircraftRankClass, c.aircraftRank);
        setTDtCountry(0, kShooter, 0);
        EXPECT_EQ(chooseAutoTarget(0, kShooter), c.chosen >= 0 ? 1 : 0);
        EXPECT_EQ(targetOf(0, kShooter),
                  c.chosen >= 0 ? std::make_pair(1, c.chosen) : std::make_pair(-1, -1));
    }
}

// Candidates must be at war, seen, not aboard another and not kept out of every choice.
TEST_F(TroopAttackTest, OnlyEnemiesInSightAreCandidates) {
    setMinute(0);
    playerRank(kShooter, kDivisionRankClass, 2);
    struct Case {
        const char* what;
        void (*spoil)();
    };
    const Case cases[] = {
        {"unseen", [] { resetTDscout(1, kTarget); }},
        {"carried", [] { setTDfCarry(1, kTarget); }},
        {"kept out", [] { bsetTDsAttack(1, kTarget, 0x08); }},
        {"at peace",
         [] {
             setCDdiplo(0, 1, 1);
             setCDdiplo(1, 0, 1);
         }},
        {"gone", [] { resetTDenter(1, kTarget); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearTTT();
        setCDdiplo(0, 1, 3);
        setCDdiplo(1, 0, 3);
        armed(0, kShooter, unit::kShip, 100, 300);
        armed(1, kTarget, unit::kDivision, 116, 300);
        c.spoil();
        EXPECT_EQ(chooseAutoTarget(0, kShooter), 0);
    }
}

TEST_F(TroopAttackTest, TheHeavyBomberTypePicksNoTroopButStillABuilding) {
    BYTE* name = pgetUDsName(unit::kShip);
    const std::string b30 = utf8ToCp932("B-30ｽｰﾊﾟｰﾌｫｰﾄﾚｽ");
    std::fill_n(name, kUnitNameSize, BYTE{0});
    std::copy(b30.begin(), b30.end(), name);
    resolveEventReferences();
    // The references outlive the unit table: the next test's ships are no bombers.
    struct Forget {
        BYTE* name;
        ~Forget() {
            std::fill_n(name, kUnitNameSize, BYTE{0});
            resolveEventReferences();
        }
    } forget{name};
    ASSERT_EQ(getB30TypeRef(), unit::kShip);
    setMinute(0);
    baseBattle(0);
    armed(0, kShooter, unit::kShip, 84, 116); // 4 cells below building 0
    armed(1, kTarget, unit::kDivision, 100, 116);
    armed(1, kBlocker, unit::kBomber, 84, 132, 5);
    for (WORD cls = 0; cls < 16; ++cls)
        setTDrankAttack(0, kShooter, cls, 2);
    EXPECT_EQ(chooseAutoTarget(0, kShooter), 1);
    EXPECT_EQ(targetOf(0, kShooter).first, int{kBuildingSide});
    setBDnoCountry(0, 0);
    setTDtCountry(0, kShooter, 0);
    EXPECT_EQ(chooseAutoTarget(0, kShooter), 0) << "its own base";
}

// Nobody's base: its guns fire at every side and every side may fire at its buildings.
TEST_F(TroopAttackTest, ABaseOfNobodyFiresAtEverySideAndIsEverySidesTarget) {
    setMinute(0);
    baseBattle(0);
    setBDnoCountry(0, kNoOwner);
    for (WORD cls = 0; cls < 16; ++cls)
        setTDrankAttack(0, kShooter, cls, 2);
    for (WORD side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        clearTTT();
        armed(side, kShooter, unit::kShip, 84, 116);
        EXPECT_EQ(chooseAutoTarget(side, kShooter), 1);
        EXPECT_EQ(targetOf(side, kShooter).first, int{kBuildingSide});
        WORD c = 99;
        WORD t = 99;
        EXPECT_EQ(chooseBaseTarget(0, 0, &c, &t), 1);
        EXPECT_EQ(c, side);
        EXPECT_EQ(t, kShooter);
    }
    // An owner fires only at its enemies.
    setBDnoCountry(0, 1);
    WORD c = 99;
    WORD t = 99;
    EXPECT_EQ(chooseBaseTarget(0, 0, &c, &t), 0) << "country 1's own troop";
    clearTTT();
    armed(0, kShooter, unit::kShip, 84, 116);
    EXPECT_EQ(chooseBaseTarget(0, 0, &c, &t), 1);
    EXPECT_EQ(c, 0);
}

// At the top altitude only aircraft reach a unit: neither a base nor a ship chooses it, an
// aircraft unit on cover does.
TEST_F(TroopAttackTest, ATargetAtTheTopIsLeftToAircraft) {
    setMinute(0);
    baseBattle(0);
    setBDnoCountry(0, 0); // the shooter's own base: its buildings are no target
    for (WORD cls = 0; cls < 16; ++cls)
        setTDrankAttack(0, kShooter, cls, 2);
    for (const BYTE layer : {BYTE{9}, BYTE{10}}) {
        SCOPED_TRACE(static_cast<int>(layer));
        clearTTT();
        armed(0, kShooter, unit::kShip, 84, 116);
        armed(0, 1, unit::kBomber, 84, 120, 7);
        setTDfOperation(0, 1, 18);
        armed(1, kTarget, unit::kBomber, 92, 116, layer);
        const int low = layer < 10 ? 1 : 0;
        EXPECT_EQ(chooseAutoTarget(0, kShooter), low) << "a ship";
        WORD c = 99;
        WORD t = 99;
        EXPECT_EQ(chooseBaseTarget(0, 0, &c, &t), low) << "a base";
        EXPECT_EQ(chooseAirTarget(0, 1), 1) << "aircraft on cover";
        EXPECT_EQ(targetOf(0, 1), std::make_pair(1, int{kTarget}));
        EXPECT_EQ(checkTDstatusMove(0, 1), 1);
    }
}

// Cover takes the nearest enemy aircraft within 24 cells (operation 18) or 4 (operation 8).
TEST_F(TroopAttackTest, CoverTakesTheNearestEnemyAircraftWithinItsSquare) {
    struct Case {
        BYTE operation;
        WORD near, far; // cells east
        int chosen;
    };
    const Case cases[] = {
        {18, 10, 20, kTarget}, {18, 30, 20, kBlocker}, {18, 30, 25, -1}, {8, 3, 4, kTarget},
        {8, 5, 4, kBlocker},   {8, 5, 6, -1},          {0, 1, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.operation) << ": " << c.near << ", " << c.far);
        clearTTT();
        armed(0, kShooter, unit::kBomber, 100, 300, 7);
        setTDfOperation(0, kShooter, c.operation);
        armed(1, kTarget, unit::kBomber, static_cast<WORD>(100 + 8 * c.near), 300, 7);
        armed(1, kBlocker, unit::kBomber, static_cast<WORD>(100 + 8 * c.far), 300, 7);
        armed(0, 1, unit::kShip, 108, 300); // no aircraft, and not an enemy
        EXPECT_EQ(chooseAirTarget(0, kShooter), c.chosen >= 0 ? 1 : 0);
        EXPECT_EQ(targetOf(0, kShooter),
                  c.chosen >= 0 ? std::make_pair(1, c.chosen) : std::make_pair(-1, -1));
    }
}

// An attack mission picks its target and the route to it whatever the distance; without the
// ammunition for it the unit stops attacking.
TEST_F(TroopAttackTest, AnAttackMissionSetsTheTargetAndTheRoute) {
    for (WORD cls = 0; cls < 16; ++cls)
        setTDrankAttack(0, kShooter, cls, 2);
    armed(0, kShooter, unit::kBomber, 100, 300, 7);
    setTDfOperation(0, kShooter, 4);
    armed(1, kTarget, unit::kShip, 400, 400);
    EXPECT_EQ(chooseAirTarget(0, kShooter), 0);
    EXPECT_EQ(targetOf(0, kShooter), std::make_pair(1, int{kTarget}));
    EXPECT_NE(getTDstatus(0, kShooter) & 0x40, 0);
    WORD point[2] = {};
    getTDtarget(0, kShooter, point, 1);
    EXPECT_EQ(point[0], 0xF0BF);
    EXPECT_EQ(point[1], 0xF0BF);
    for (const WORD slot : {WORD{0}, WORD{2}}) {
        getTDtarget(0, kShooter, point, slot);
        EXPECT_EQ(point[0] / 64, 400 / 64) << slot;
        EXPECT_EQ(point[1] / 64, 400 / 64) << slot;
    }

    setTDtCountry(0, kShooter, 0);
    for (WORD i = 0; i < 3; ++i)
        setTDrestGun(0, kShooter, i, 0);
    ASSERT_EQ(checkATDrestOpt(0, kShooter), 0);
    EXPECT_EQ(chooseAirTarget(0, kShooter), 0);
    EXPECT_EQ(targetOf(0, kShooter).first, -1);
    EXPECT_EQ(getTDsAttack(0, kShooter) & kMayAttack, 0);
}

// The mission and delegated choices: the lower of equal slots, and a charge time of 0 from a
// damaged armament table adds no rate factor (the deck gun's charge of 4 gives 15).
TEST_F(TroopAttackTest, MissionAndDelegatedChoicesPreferTheLowerSlotAndSurviveAChargeOfZero) {
    qorv::test::ScriptedRandom headings({0, 0, 0, 0});
    for (WORD slot = 0; slot < 3; ++slot)
        setSlot(unit::kShip, slot, gun::kDeck, 10);
    place(0, kShooter, unit::kShip, 100, 300);
    place(1, kTarget, unit::kTransport, 400, 300);
    std::uint32_t mission = 0;
    std::uint32_t delegated = 0;
    EXPECT_EQ(chooseMissionWeapon(0, kShooter, 1, kTarget, &mission), 0);
    EXPECT_EQ(mission, 60u * 10 * 15 * 40 / 100);
    EXPECT_EQ(chooseDelegatedWeapon(0, kShooter, 1, kTarget, &delegated), 0);
    setSlot(unit::kShip, 2, gun::kDeck, 11);
    EXPECT_EQ(chooseMissionWeapon(0, kShooter, 1, kTarget, nullptr), 2);
    EXPECT_EQ(chooseDelegatedWeapon(0, kShooter, 1, kTarget, nullptr), 2);
    EXPECT_EQ(gCurrentAttack.number, 11);

    std::string guns = qorv::test::readFileBytes(scratch("combat.arm"));
    guns[gun::kDeck * kGunRecordSize + 5] = 0;
    qorv::test::writeBytes(scratch("combat0.arm"), std::vector<std::uint8_t>(guns.begin(), guns.end()));
    ASSERT_EQ(loadArmamentFile(scratch("combat0.arm").c_str()), kGunTableSize);
    setSlot(unit::kShip, 2, gun::kDeck, 10);
    std::uint32_t score = 0;
    EXPECT_EQ(chooseMissionWeapon(0, kShooter, 1, kTarget, &score), 0);
    EXPECT_EQ(score, 60u * 10 * 40 / 100);
    EXPECT_EQ(chooseDelegatedWeapon(0, kShooter, 1, kTarget, &score), 0);
    EXPECT_EQ(score, delegated / 15);
}

// A troop's shots kept for its targets while a memo lives choose as working them out each time:
// targets of several classes and bearings, two of one class told apart by their own evasion, a
// second attacker not given the first one's shots; once the memo is gone a change is seen.
TEST_F(TroopAttackTest, DelegatedShotsKeptForATroopsTargetsChooseAsWorkedOutEachTime) {
    setSlot(unit::kShip, 0, gun::kDeck, 10);
    setSlot(unit::kShip, 1, gun::kDeck, 12);
    setSlot(unit::kShip, 2, gun::kDeck, 7);
    place(0, kShooter, unit::kShip, 100, 300);
    place(0, 1, unit::kShip, 100, 300);
    for (WORD i = 0; i < 21; ++i)
        setTDrestGun(0, 1, i, 0);
    place(1, 0, unit::kTransport, 400, 300);
    place(1, 1, unit::kTransport, 400, 300);
    setTDexp(1, 1, 200);
    place(1, 2, unit::kDivision, 400, 300);
    place(1, 3, unit::kSub, 400, 300, 2);
    struct Choice {
        int slot;
        std::uint32_t score;
        WORD number, hitPower, attackPower;
        bool operator==(const Choice&) const = default;
    };
    // (attacker, target troop of country 1, bearing draw)
    const std::array<std::array<WORD, 3>, 9> asks{{{kShooter, 0, 0},
                                                   {kShooter, 1, 0},
                                                   {kShooter, 2, 1},
                                                   {kShooter, 0, 2},
                                                   {kShooter, 3, 3},
                                                   {kShooter, 1, 2},
                                                   {1, 0, 0},
                                                   {kShooter, 0, 0},
                                                   {kShooter, 2, 1}}};
    auto chooseAll = [&] {
        qorv::test::ScriptedRandom bearings({asks[0][2]});
        for (std::size_t i = 1; i < asks.size(); ++i)
            bearings.add({asks[i][2]});
        std::vector<Choice> made;
        for (const auto& ask : asks) {
            gCurrentAttack = WeaponShotInfo{};
            std::uint32_t score = 0;
            const int slot = chooseDelegatedWeapon(0, ask[0], 1, ask[1], &score);
            made.push_back(
                {slot, score, gCurrentAttack.number, gCurrentAttack.hitPower, gCurrentAttack.attackPower});
        }
        return made;
    };
    const std::vector<Choice> workedOut = chooseAll();
    ASSERT_EQ(workedOut.size(), asks.size());
    EXPECT_NE(workedOut[0].slot, kNoWeapon);
    EXPECT_NE(workedOut[0].score, workedOut[1].score); // the second transport evades more
    EXPECT_EQ(workedOut[6].slot, kNoWeapon);           // troop 1 has no rounds
    {
        const DelegatedShotMemo memo;
        EXPECT_EQ(chooseAll(), workedOut);
    }
    for (WORD i = 0; i < 21; ++i)
        setTDrestGun(0, kShooter, i, 0);
    qorv::test::ScriptedRandom bearing({0});
    EXPECT_EQ(chooseDelegatedWeapon(0, kShooter, 1, 0, nullptr), kNoWeapon);
}

// The guns of a base by its owner, the player's shortened by the battle distance.
TEST_F(TroopAttackTest, BaseGunRecordsByOwnerAndDistance) {
    baseBattle(0); // building 0 at cell (10, 10)
    struct Case {
        BYTE owner;
        BYTE battleDistance;
        WORD cells; // below building 0
        WORD target;
        std::uint32_t score;
        WORD hit, range, firings;
    };
    const Case cases[] = {
        {2, 0, 8, unit::kShip, 15 * 6 * 5 / 100, 5, 10, 6},
        {2, 0, 8, unit::kDivision, 15 * 6 * 20 / 100, 20, 10, 6},
        {2, 0, 11, unit::kShip, 0, 5, 10, 6},
        {3, 0, 20, unit::kShip, 30 * 9 * 18 / 100, 18, 20, 9},
        {1, 0, 15, unit::kShip, 15 * 12 * 12 / 100, 12, 15, 12},
        {0, 0, 10, unit::kDivision, 15 * 6 * 20 / 100, 20, 10, 6},
        {0, 1, 7, unit::kDivision, 15 * 6 * 20 / 100, 20, 7, 6},
        {0, 1, 8, unit::kDivision, 0, 20, 7, 6},
        {0, 2, 5, unit::kDivision, 15 * 6 * 20 / 100, 20, 5, 6},
        {0, 2, 6, unit::kDivision, 0, 20, 5, 6},
        {2, 2, 10, unit::kDivision, 15 * 6 * 20 / 100, 20, 10, 6},
        {2, 0, 1, unit::kSub, 0, 0, 10, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "owner " << static_cast<int>(c.owner) << ", distance "
                                        << static_cast<int>(c.battleDistance) << ", " << c.cells << " cells");
        clearTTT();
        setBDnoCountry(0, c.owner);
        setUDatlong(c.battleDistance);
        place(1, kTarget, c.target, 84, static_cast<WORD>(84 + 8 * c.cells), c.target == unit::kSub ? 2 : 4);
        gCurrentAttack = WeaponShotInfo{};
        EXPECT_EQ(getBaseGunRecord(0, 0, 1, kTarget), c.score);
        if (c.score == 0) continue;
        // Past every armament: the log cannot read the gun as armament 0.
        EXPECT_EQ(gCurrentAttack.armament, kBaseFireArmament);
        EXPECT_GE(gCurrentAttack.armament, kArmamentCount);
        EXPECT_EQ(gCurrentAttack.type, 1);
        EXPECT_EQ(gCurrentAttack.hitPower, c.hit);
        EXPECT_EQ(gCurrentAttack.range, c.range);
        EXPECT_EQ(gCurrentAttack.number, c.firings);
        EXPECT_EQ(gCurrentAttack.charge, 180);
        EXPECT_EQ(gCurrentAttack.restRounds, 255);
    }
    setUDatlong(0);
}

// Without distance the automatic record fires once, with its own row choice: country 6's base
// has the middle guns in a battle but anyone's in an automatic one.
TEST_F(TroopAttackTest, TheAutomaticBaseGunRecordChoosesItsOwnRow) {
    baseBattle(0);
    place(1, kTarget, unit::kShip, 84, 500);
    struct Case {
        BYTE owner;
        WORD hit;
        std::uint32_t score;
    };
    const Case cases[] = {{3, 18, 30 * 18 / 100}, {1, 12, 1}, {4, 12, 1}, {6, 5, 1}, {0, 5, 1},
                          {kNoOwner, 5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.owner));
        setBDnoCountry(0, c.owner);
        EXPECT_EQ(getBaseGunRecordAuto(0, 1, kTarget), c.score);
        EXPECT_EQ(gCurrentAttack.hitPower, c.hit);
        EXPECT_EQ(gCurrentAttack.number, 1);
    }
    setBDnoCountry(0, 6);
    place(1, kTarget, unit::kShip, 84, 116);
    getBaseGunRecord(0, 0, 1, kTarget);
    EXPECT_EQ(gCurrentAttack.hitPower, 12);
}

// A base's guns choose only in minutes divisible by 3, and the strictly highest score.
TEST_F(TroopAttackTest, ABaseChoosesEveryThirdMinuteTheHighestScore) {
    baseBattle(0);
    setBDnoCountry(0, 1);
    armed(0, kShooter, unit::kShip, 84, 116);
    armed(0, 1, unit::kDivision, 92, 116);
    armed(0, 2, unit::kDivision, 76, 116);
    for (BYTE minute = 0; minute < 7; ++minute) {
        SCOPED_TRACE(static_cast<int>(minute));
        setMinute(minute);
        WORD c = 99;
        WORD t = 99;
        const int found = chooseBaseTarget(0, 0, &c, &t);
        EXPECT_EQ(found, minute % 3 == 0 ? 1 : 0);
        if (found == 1) {
            EXPECT_EQ(t, 1) << "the first of the two divisions";
        }
    }
}

// ---- Through the phase cycle on the battle test save ----

std::vector<BYTE> gRowsEntered;
LRESULT recordRows(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
    if (message == kMsgTacNextRow) gRowsEntered.push_back(TacPhaseTable[gTacPhase].next);
    return handleMainWindowMessage(window, message, wParam, lParam, handled);
}

struct LogEntry {
    BYTE minute;
    WORD attackerCountry;
    WORD armament;
};

std::vector<LogEntry> battleLog() {
    std::vector<LogEntry> out;
    const auto ring = viewTacResultLog();
    const WORD written = getTacResultWriteIndex();
    for (WORD i = 0; i < written && (i + 1u) * kTacResultRecordSize <= ring.size(); ++i) {
        const BYTE* r = ring.data() + i * kTacResultRecordSize;
        out.push_back(
            {r[2], unitKeyCountry(static_cast<WORD>(r[5] | r[6] << 8)), static_cast<WORD>(r[3] | r[4] << 8)});
    }
    return out;
}

class BattleSaveFireTest : public qorv::test::MainWindowFixture {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        openMainWindow("target_fire_battle");
        gRowsEntered.clear();
        // The units' event dialogs (a building destroyed, a ship lost) are not what is tested.
        setUnitEventEnabled(0);
    }
    void TearDown() override {
        setUnitEventEnabled(1);
        headless().clearScheduled();
        closeMainWindow();
        WindowTest::TearDown();
    }
};

// From the save's first wait for orders: the attack row of the first minute in which one of the
// fleet's ships searches fully fires and fills the log (in the others it looks for aircraft only),
// and the base's guns answer at the turn ends of minutes divisible by 3 only.
TEST_F(BattleSaveFireTest, TheFirstAttackRowFiresAndTheBaseAnswersEveryThirdMinute) {
    const std::string save = std::string(getSrcPath()) + "game/tacbattle.ktq";
    if (!std::filesystem::exists(save)) QORV_MISSING("the build's data tree has no battle test save");
    ASSERT_EQ(loadAllData(save.c_str()), 1);
    ASSERT_NE(getUDselBase(), 0) << "a battle at a base";
    GameDate date{};
    getUDdate(&date);
    ASSERT_EQ(date.minute, 0);
    WORD firstMinute = 5;
    std::vector<WORD> ships;
    for (WORD i = 0; i < getTTTtroopCount(); ++i) {
        WORD c = 0;
        WORD t = 0;
        getTTTtroop(i, &c, &t);
        if (c != 0 || checkTDenter(c, t) == 0) continue;
        ships.push_back(t);
        firstMinute = std::min<WORD>(firstMinute, t % 5);
    }
    ASSERT_FALSE(ships.empty());
    setGameModeHandlerForTest(2, recordRows);
    PostMessageA(main_, kMsgSetMode, 2, 1);
    platform::pumpReadyMessages();
    ASSERT_EQ(gTacInputOpen, 1);
    EXPECT_EQ(getTacResultWriteIndex(), 0);
    SendMessageA(main_, WM_COMMAND, kCmdTacResume, 0);
    acknowledgeNotices();
    const auto rows = static_cast<std::ptrdiff_t>(firstMinute) + 1;
    for (int slice = 0; slice < 4000 && std::count(gRowsEntered.begin(), gRowsEntered.end(), 9) < rows;
         ++slice)
        platform::runFor(10);
    ASSERT_EQ(std::count(gRowsEntered.begin(), gRowsEntered.end(), 9), rows);
    const std::vector<LogEntry> first = battleLog();
    EXPECT_FALSE(first.empty()) << "the attack row of minute " << firstMinute << " fired";
    int targets = 0;
    for (WORD i = 0; i < getTTTtroopCount(); ++i) {
        WORD c = 0;
        WORD t = 0;
        getTTTtroop(i, &c, &t);
        targets += getTDtCountry(c, t) != 0 ? 1 : 0;
    }
    EXPECT_GT(targets, 0) << "troops chose targets";

    // The base's guns: the buildings rebuilt, the fleet brought to the open sea cell nearest the
    // headquarters (the save's fleet lies beyond the guns' reach) and every ship seen and holding its
    // fire, so that only the base shoots, for ten turns more.
    const WORD base = static_cast<WORD>(getUDselBase() - 1);
    for (WORD b = 0; b < kBuildingsPerBase; ++b)
        if (checkBdDenter(base, b) == 1) setBdDendurance(base, b, getBdDmaxEndu(base, b));
    const WORD headquarters = searchBdDkind(base, BuildingKind::Headquarters);
    ASSERT_LT(headquarters, kBuildingsPerBase);
    BYTE gun[2] = {0, 0};
    getBdDposition(base, headquarters, gun);
    const WORD near = ships.front();
    const BYTE kind = getUDtype(getTDnoUnit(0, near));
    int best = -1;
    WORD cell[2] = {0, 0};
    for (int y = 1; y < 63; ++y)
        for (int x = 1; x < 63; ++x) {
            const int d = std::max(std::abs(x - gun[0]), std::abs(y - gun[1]));
            if (checkMGmove(getMCcode(static_cast<WORD>(x), static_cast<WORD>(y)), kind) == 0 ||
                (best >= 0 && d >= best))
                continue;
            best = d;
            cell[0] = static_cast<WORD>(x);
            cell[1] = static_cast<WORD>(y);
        }
    ASSERT_GE(best, 0);
    const WORD at[2] = {static_cast<WORD>(cell[0] * 8 + 4), static_cast<WORD>(cell[1] * 8 + 4)};
    for (WORD t : ships) {
        setTDposition(0, t, at);
        setTDscout(0, t);
        bresetTDsAttack(0, t, kMayAttack);
        setTDtCountry(0, t, 0);
    }
    const std::size_t fromEntry = battleLog().size();
    for (int slice = 0; slice < 4000 && std::count(gRowsEntered.begin(), gRowsEntered.end(), 9) < rows + 10;
         ++slice)
        platform::runFor(10);
    headless().clearScheduled();
    int baseShots = 0;
    const std::vector<LogEntry> entries = battleLog();
    for (std::size_t i = fromEntry; i < entries.size(); ++i) {
        const LogEntry& e = entries[i];
        if (e.attackerCountry != kBuildingSide) continue;
        ++baseShots;
        EXPECT_EQ(e.minute % 3, 0) << static_cast<int>(e.minute);
        EXPECT_EQ(e.armament, kBaseFireArmament) << "base fire, not armament 0";
    }
    EXPECT_GT(baseShots, 0) << "the base fired";
    SendMessageA(main_, kMsgBattleLeave, 0, 0);
}

} // namespace
