// Attack resolution on the small battle (support/battle_setup_fixture.h): the hit rate and rolls,
// the part struck, troop and building damage with the aircraft at a building, the secondary
// damage of a ship, the morale of a kill, the battle log's entries, and the faults mended in the
// declaration of war, the kill count, divisions by empty data and the carried units' list.
#include "tactics/attack_resolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/random.h"
#include "support/battle_setup_fixture.h"
#include "support/data_fixture.h"
#include "support/progress_flag_text.h"
#include "support/scripted_random.h"
#include "tactics/tactical_result_log.h"

namespace {

using qorv::test::BattleSetupTest;
using qorv::test::ScriptedRandom;
namespace unit = qorv::test::combat_unit;
namespace gun = qorv::test::combat_gun;

constexpr WORD kSeaY = 300;   // map units: open sea
constexpr WORD kLandY = 40;   // map units: row 5, land
constexpr BYTE kDeckGun = 4;  // the fixture's deck gun: an armament type without rules of its own
constexpr WORD kAirfield = 1; // base 0's buildings: headquarters 0 (400), airfield 1 (600)
constexpr WORD kHeadquarters = 0;
constexpr WORD kRadar = 4;

// Every draw of 0..99 answered with one value, the critical hit's 0..49 never, the rest their
// lowest value.
int gRoll = 0;
// Installed by Rolls as the range hook, so each draw the code asks for lands here as a (lo, hi)
// pair and no real randomness is used while a Rolls lives.
int rollHook(int lo, int hi) {
    // The hit roll: a roll below the rate hits, so gRoll 0 hits at any rate of 1 or more and gRoll
    // 99 hits only at a rate above 99.
    if (lo == 0 && hi == 99) return gRoll;
    // Answering 1, the value the scripted draws in this file also use for no critical, keeps the
    // critical-hit draw from ever succeeding.
    if (lo == 0 && hi == 49) return 1;
    return lo;
}
// Installs the hook for one scope and removes it on destruction; it cannot be copied, so the hook
// is cleared once, when the one holder goes.
struct Rolls {
    explicit Rolls(int roll) {
        // gRoll is set before the hook goes in, so no draw can see the previous test's value.
        gRoll = roll;
        setRandomRangeHookForTest(&rollHook);
    }
    ~Rolls() { setRandomRangeHookForTest(nullptr); }
    Rolls(const Rolls&) = delete;
    Rolls& operator=(const Rolls&) = delete;
};

// The seven 16-bit fields of one battle-log record, in record order; the defaulted == lets whole
// vectors of entries be compared at once.
struct LogEntry {
    WORD armament, attacker, shots, target, hits, before, after;
    bool operator==(const LogEntry&) const = default;
};

// Lets the test framework print an entry in a failure message, with the two unit keys in hex and
// the counts in decimal.
void PrintTo(const LogEntry& e, std::ostream* os) {
    *os << "{arm " << e.armament << ", attacker " << std::hex << e.attacker << ", shots " << std::dec
        << e.shots << ", target " << std::hex << e.target << std::dec << ", hits " << e.hits << ", "
        << e.before << ", " << e.after << "}";
}

// Reads two bytes little-endian: {0x34, 0x12} gives 0x1234.
WORD le16(const BYTE* p) {
    return static_cast<WORD>(p[0] | p[1] << 8);
}

// Decodes every record written so far, up to the write index; bytes 0 to 2 of a record are skipped
// and the seven words start at offset 3.
std::vector<LogEntry> battleLog() {
    std::vector<LogEntry> entries;
    for (WORD n = 0; n < getTacResultWriteIndex(); ++n) {
        // Records are kTacResultRecordSize bytes apart in the log view, so record n starts n times
        // that far in.
        const BYTE* r = viewTacResultLog().data() + n * kTacResultRecordSize;
        entries.push_back(
            {le16(r + 3), le16(r + 5), le16(r + 7), le16(r + 9), le16(r + 11), le16(r + 13), le16(r + 15)});
    }
    return entries;
}

// Every attack test runs with the tactical result log open, mode 1, base selection 0 and an empty
// TTT list, so the log and the entries start empty.
class AttackTest : public BattleSetupTest {
  protected:
    void SetUp() override {
        BattleSetupTest::SetUp();
        // A failed open stops SetUp here, before any state the test relies on is set.
        ASSERT_EQ(initTacResultLog(), 1);
        setUDmode(1);
        setUDselBase(0);
        clearTTT();
    }
    void TearDown() override {
        // The log is closed before the base fixture tears down, the reverse of the order in SetUp.
        exitTacResultLog();
        BattleSetupTest::TearDown();
    }

    // Writes gCurrentAttack directly in its field order: armament, type, power, hit rate, 10,
    // number, charge, rest. A charge of 60 fires the number once each, and a rest of 255 leaves
    // the slot's rounds untouched (see RoundsByChargeAmmunitionAndStrength).
    static void arm(BYTE type, WORD power, WORD hit, WORD number = 1, WORD charge = 60, WORD rest = 255,
                    WORD armament = 0) {
        gCurrentAttack = WeaponShotInfo{armament, type, power, hit, 10, number, charge, rest};
    }
    // A ship of no squadron.
    static void ship(WORD country, WORD troop, WORD x = 100, WORD type = unit::kShip) {
        // Entered on the open-sea row at x, with troop type 3.
        enter(country, troop, type, 1, x, kSeaY, 4);
        setTDtype(country, troop, 3);
    }
    // Experience 100 leaves the type's evasion as it is.
    static void aircraft(WORD country, WORD troop, BYTE num = 1, WORD type = unit::kBomber) {
        enter(country, troop, type, num, 200, 200, 6);
        setTDexp(country, troop, 100);
        // The unit's endurance is the type's per-aircraft endurance times its count, so the damage
        // tests can read the aircraft left from the endurance.
        setTDendurance(country, troop, 0, static_cast<WORD>(getUDendurance(type) * num));
    }
    // A unit of the country held by a building of the battle base, loaded (carried) or not.
    static void heldBy(WORD country, WORD troop, WORD building, BYTE num, bool carried) {
        enter(country, troop, unit::kTorpedoPlane, num, 160, 96, 4);
        setTDtype(country, troop, 4);
        setTDnoCorps(country, troop, 0);
        setTDnoCarrier(country, troop, static_cast<WORD>((0x8000 | building) + 1));
        setTDendurance(country, troop, 0, static_cast<WORD>(30 * num));
        if (carried) setTDfCarry(country, troop);
    }
    // A pointer into the unit type's raw record; the tests write fields such as the mark and the
    // evasion through it before they fire.
    static BYTE* unitRecord(WORD type) { return pgetUDrecord(type); }
    // Country 1's fleet of one ship under ウィンスレイ (commander 2, type 1, every bonus 2).
    static WORD admiralsShip() {
        const WORD fleet = fleetOf(1, {unit::kShip}, 0);
        setFDnoAdmiral(1, fleet, 3);
        const WORD corps = getFDnoFlagship(1, fleet);
        const WORD troop = getCpDnoFlagship(1, corps);
        EXPECT_EQ(setTTTtroop(1, troop), 1);
        bsetTDstatus2(1, troop, 0x02);
        WORD at[2] = {140, kSeaY};
        setTDposition(1, troop, at);
        return troop;
    }
};

// ---- The hit rate and the rolls ----

struct SureHitCase {
    const char* name;
    BYTE weather;
    BYTE dayStep;
    BYTE experience;
    WORD targetType;
    BYTE targetScout;
};

// With hit 250 the rate is cut to 100, and a rate of 100 beats even a roll of 99. So each case
// fires three shots and scores three hits whatever weather, night, experience or doubled evasion
// it sets.
TEST_F(AttackTest, ASureHitHitsEveryRollWhateverWeatherExperienceOrEvasion) {
    const SureHitCase cases[] = {
        {"clear day", 0, 4, 100, unit::kShip, 0},
        {"storm", 5, 4, 100, unit::kShip, 0},
        {"fog at night, green crew", 2, 5, 0, unit::kShip, 0},
        {"an ace that doubles its evasion", 0, 4, 0, unit::kAce, 0x08},
    };
    for (const SureHitCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearTTT();
        setUDweather(c.weather);
        setUDdayStep(c.dayStep);
        ship(0, 1);
        setTDexp(0, 1, c.experience);
        ship(1, 2, 140, c.targetType);
        bsetTDfScout(1, 2, c.targetScout);
        arm(kDeckGun, 0, 250, 3);
        // The highest roll, the one most likely to miss.
        const Rolls rolls(99);
        resolveAttack(0, 1, 2, 1, 2, 1);
        EXPECT_EQ(gShotsFired, 3);
        EXPECT_EQ(gHitsScored, 3);
        EXPECT_EQ(gCurrentAttack.hitPower, 100);
    }
}

// Against the dodger type, rolled is the shots over 10 rounded up: 25 gives 3, 1 gives 1, 10 gives
// 1 and 11 gives 2. Each roll of 0 hits, so the hits equal the rolls.
TEST_F(AttackTest, EvasionNinetyNineRollsATenthOfTheShots) {
    for (const auto& [shots, rolled] : {std::pair{25, 3}, {1, 1}, {10, 1}, {11, 2}}) {
        clearTTT();
        ship(0, 1);
        ship(1, 2, 140, unit::kDodger);
        arm(kDeckGun, 0, 250, static_cast<WORD>(shots));
        const Rolls rolls(0);
        resolveAttack(0, 1, 2, 1, 2, 1);
        EXPECT_EQ(gShotsFired, shots);
        EXPECT_EQ(gHitsScored, rolled) << shots << " shots";
    }
}

// Hit rate 0 still gives a rate of 1, so the scripted 0 hits. The script of three draws must be
// used up exactly, no more and no fewer.
TEST_F(AttackTest, ARateOfNothingStillHitsOnARollOfZero) {
    aircraft(0, 1, 1, unit::kStrike41);
    aircraft(1, 2);
    arm(kDeckGun, 0, 0, 2);
    ScriptedRandom draws({0, 1, 1});
    resolveAttack(0, 1, 0, 1, 2, 1);
    EXPECT_EQ(gCurrentAttack.hitPower, 1);
    EXPECT_EQ(gHitsScored, 1);
    EXPECT_EQ(draws.left(), 0u);
}

// One hit-rate expectation: the setUp runs after the shared scene is built, and the three numbers
// choose who fires at whom, defaulting to the player's ship 1 at country 1.
struct RateCase {
    const char* name;
    int rate;
    std::function<void()> setUp;
    WORD attackerCountry = 0;
    WORD attackerTroop = 1;
    WORD targetCountry = 1;
};

// Record hit rate 80 against an aircraft unit of evasion 30, a clear day, by the player's ship
// unless the case says otherwise; each rate is checked on a roll just below it and one at it.
TEST_F(AttackTest, TheHitRateStepByStep) {
    // The player's division held at base 0, its own, in the rain.
    auto guardInRain = [] {
        // Weather 3 and base selection 1, the value these tests use for base 0. The division,
        // troop 5 of type 4 in corps 0 on the land row, is the one the base holds.
        setUDweather(3);
        setUDselBase(1);
        enter(0, 5, unit::kDivision, 1, 100, kLandY, 4);
        setTDtype(0, 5, 4);
        setTDnoCorps(0, 5, 0);
    };
    // Each rate is what the record's 80 becomes under the case's conditions. For example, rain
    // alone leaves 5 and the secured objective raises the base's gun to 112.
    const RateCase cases[] = {
        {"a ship firing at aircraft has no experience factor", 56, [] {}},
        {"rain", 5, [] { setUDweather(3); }},
        {"a computer's ship in fog at night", 14,
         [] {
             setUDweather(2);
             setUDdayStep(5);
             aircraft(0, 2);
         },
         1, 3, 0},
        {"night sights see fog at night as by day", 28,
         [] {
             setUDweather(2);
             setUDdayStep(5);
             bsetTDfScout(0, 1, 0x20);
         }},
        {"the half-sight bit ignores the weather", 28,
         [] {
             setUDweather(1);
             bsetTDfScout(0, 1, 0x10);
         }},
        {"a green aircraft crew", 49,
         [] {
             aircraft(0, 4, 1, unit::kStrike41);
             setTDexp(0, 4, 0);
         },
         0, 4},
        {"a veteran aircraft crew", 66,
         [] {
             aircraft(0, 4, 1, unit::kStrike41);
             setTDexp(0, 4, 250);
         },
         0, 4},
        {"a target doubling its evasion", 32, [] { bsetTDfScout(1, 2, 0x08); }},
        {"the base's gun in fog", 28,
         [] {
             setUDweather(2);
             setUDselBase(1);
         },
         10, kHeadquarters},
        {"the base's gun in fog with its radar standing", 56,
         [] {
             setUDweather(2);
             setUDselBase(1);
             checkPlanTarget();
         },
         10, kHeadquarters},
        {"the base's own division in the rain with the radar standing", 49,
         [guardInRain] {
             guardInRain();
             checkPlanTarget();
         },
         0, 5},
        {"the base's own division in the rain without it", 1, guardInRain, 0, 5},
        {"the base's gun at the player's troop on the secured objective", 112,
         [] {
             setUDselBase(1);
             gPlanObjectiveSecured = 1;
             aircraft(0, 2);
         },
         10, kHeadquarters, 0},
    };
    // The weather, day step, selected base and both plan and radar flags are reset for each case,
    // because a case's setUp changes them and they would carry over.
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearTTT();
        setUDweather(0);
        setUDdayStep(4);
        setUDselBase(0);
        gPlanObjectiveSecured = 0;
        gRadarIntact = 0;
        // The shared scene: the player's ship 1, country 1's ship 3 away at x 300, and country 1's
        // aircraft 2 as the usual target.
        ship(0, 1);
        ship(1, 3, 300);
        aircraft(1, 2);
        c.setUp();
        arm(kDeckGun, 0, 80, 2);
        // A rate above 99 hits on every roll.
        ScriptedRandom draws({std::min(c.rate - 1, 99), std::min(c.rate, 99), 1});
        resolveAttack(c.attackerCountry, c.attackerTroop, 2, c.targetCountry, 2, 1);
        EXPECT_EQ(gCurrentAttack.hitPower, c.rate);
        EXPECT_EQ(gHitsScored, c.rate > 99 ? 2 : 1);
        EXPECT_EQ(draws.left(), 0u);
    }
}

// One weapon's count, charge and rounds left against the firing unit's strength, with the shots
// fired and the rolls expected.
struct RoundsCase {
    const char* name;
    WORD number, charge, rest;
    BYTE strength;
    WORD shots;
    WORD rolls;
};

// Every roll hits, so the hits count the rolls.
TEST_F(AttackTest, RoundsByChargeAmmunitionAndStrength) {
    // Shots are the count times 60 / charge, then capped by the rounds left and multiplied by the
    // aircraft: 2 x 60 / 10 = 12, 2 x 60 / 30 = 4, the cap 5, and 2 x 3 = 6.
    const RoundsCase cases[] = {
        {"a slow weapon fires its count", 2, 60, 255, 1, 2, 2},
        {"a fast one fires 60 / charge times as often", 2, 10, 255, 1, 12, 12},
        {"charge 30", 2, 30, 255, 1, 4, 4},
        {"a charge of 0 adds no factor", 2, 0, 255, 1, 2, 2},
        {"the rounds left limit the shots", 2, 10, 5, 1, 5, 5},
        {"a unit fires once for each aircraft", 2, 60, 255, 3, 6, 6},
    };
    for (const RoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearTTT();
        aircraft(0, 1, c.strength, unit::kStrike41);
        aircraft(1, 2);
        // Slot 0 holds 7 rounds, so a limited weapon's spending shows in the count left.
        compsetTDrestGun(0, 1, 0, 7);
        arm(kDeckGun, 0, 250, c.number, c.charge, c.rest);
        const Rolls rolls(0);
        resolveAttack(0, 1, 0, 1, 2, 1);
        EXPECT_EQ(gShotsFired, c.shots);
        EXPECT_EQ(gHitsScored, c.rolls);
        // The slot charges for at least a minute and spends what it fired of limited rounds.
        EXPECT_EQ(getTDcCount(0, 1, 0), std::max<WORD>(c.charge, 60));
        // Rounds are spent per aircraft's shot: with rest 5 and 5 shots from a strength of 1, 7 -
        // 5 = 2 are left. Rest 255 leaves the 7.
        EXPECT_EQ(compgetTDrestGun(0, 1, 0), c.rest == 255 ? 7 : 7 - c.shots / c.strength);
    }
}

TEST_F(AttackTest, HalfRollsForAirburstShellsAndBurstsForMachineGuns) {
    // A gun firing shell kind 2 rolls half its shots, rounded up.
    ship(0, 1);
    aircraft(1, 2);
    // Shell kind 2 on slot 0 makes the type-1 gun roll half its shots: 5 shots give 3 rolls.
    setTDkGunHead(0, 1, 0, 2);
    arm(1, 0, 250, 5);
    {
        const Rolls rolls(0);
        resolveAttack(0, 1, 0, 1, 2, 1);
    }
    EXPECT_EQ(gShotsFired, 5);
    EXPECT_EQ(gHitsScored, 3);

    // Machine guns of the marked aircraft roll 3 in 20, then by the unit's own evasion.
    unitRecord(unit::kStrike41)[unit_field::kMark] = 12;
    unitRecord(unit::kStrike41)[unit_field::kAvoid] = 50;
    aircraft(0, 3, 1, unit::kStrike41);
    arm(10, 0, 250, 40);
    {
        const Rolls rolls(0);
        resolveAttack(0, 3, 0, 1, 2, 1);
    }
    EXPECT_EQ(gShotsFired, 40);
    EXPECT_EQ(gHitsScored, 3);
}

// ---- Buildings and the aircraft they hold ----

constexpr WORD kAircraftLosses = 9;
constexpr WORD kDivisionLosses = 10;

// A base battle at base 0, with country 1's aircraft 1 as the attacker and two units at the
// airfield: troop 5, 30 aircraft carried, and troop 6, 2 aircraft not carried.
class BaseAttackTest : public AttackTest {
  protected:
    void SetUp() override {
        AttackTest::SetUp();
        baseBattle(0); // base 0 of the player, defence 70 against country 1
        aircraft(1, 1, 1, unit::kStrike41);
        heldBy(0, 5, kAirfield, 30, true);
        heldBy(0, 6, kAirfield, 2, false);
    }
    // One hit of country 1's aircraft on the building, doing power x 30 / 100.
    static void strike(WORD building, WORD power, int silent) {
        // Against defence 70 the hit does 30% of the power: 2000 gives 600 and 2004 gives 601.
        arm(kDeckGun, power, 250, 1);
        const Rolls rolls(0);
        // Country 10 with a building number is how these tests aim at the battle base's buildings.
        resolveAttack(1, 1, 0, 10, building, silent);
    }
};

TEST_F(BaseAttackTest, DamageEqualToTheEnduranceWrecksTheAirfieldButOnlyDamagesItsAircraft) {
    // 600 equals the airfield's endurance of 600. Troop 5's 900 (30 x 30) loses 600, and the 300
    // left is 10 aircraft.
    strike(kAirfield, 2000, 1); // 600
    EXPECT_EQ(getBdDendurance(0, kAirfield), 0);
    ASSERT_EQ(checkTDexistence(0, 5), 1);
    EXPECT_EQ(getTDnum(0, 5), 10); // 300 of 900 left, 30 to an aircraft
    EXPECT_EQ(getTDnoCarrier(0, 6), (0x8000 | kAirfield) + 1);
}

// One point past the endurance destroys the carried unit, counting its 30 aircraft as lost, and
// clears the uncarried unit's carrier.
TEST_F(BaseAttackTest, MoreThanTheEnduranceDestroysItsAircraftAndSendsOffTheRest) {
    strike(kAirfield, 2004, 1); // 601
    EXPECT_EQ(getBdDendurance(0, kAirfield), 0);
    EXPECT_EQ(checkTDexistence(0, 5), 0);
    EXPECT_EQ(getUDlossCount(0, kAircraftLosses), 30);
    ASSERT_EQ(checkTDexistence(0, 6), 1);
    EXPECT_EQ(getTDnoCarrier(0, 6), 0);
}

// The radar's endurance is 200; the flag holds while 100 or more is left.
TEST_F(BaseAttackTest, TheRadarFlagFallsWithHalfTheRadarsEndurance) {
    checkPlanTarget();
    ASSERT_EQ(gRadarIntact, 1);
    strike(kRadar, 333, 1); // 99 of 200: 101 left, still half
    EXPECT_EQ(gRadarIntact, 1);
    strike(kRadar, 10, 1); // 3: 98 left
    EXPECT_EQ(gRadarIntact, 0);
}

// checkPlanTarget reads country 0's plan and the plan's support flag: secured for a plan with
// support on the battle base, pending without support unless it is a proponent's plan, and neither
// for another base or an empty slot.
TEST_F(BaseAttackTest, ThePlanFlagsOfTheBattleBase) {
    struct Case {
        const char* name;
        BYTE kind;
        BYTE target;
        bool support;
        BYTE proponent;
        BYTE secured, pending;
    };
    const Case cases[] = {
        {"an objective with support", 1, 0, true, 0, 1, 0},
        {"an objective without it", 2, 0, false, 0, 0, 1},
        {"an objective without it, a proponent's plan", 2, 0, false, 1, 0, 0},
        {"another base", 1, 1, true, 0, 0, 0},
        {"an empty slot", 0, 0, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The plan's kind is byte 2 and its target base byte 3.
        const BYTE plan[6] = {0, 0, c.kind, c.target, 0, 0};
        setCDplan(0, plan, c.proponent);
        if (c.support)
            setUDfGlobal(planSupportFlag(1));
        else
            resetUDfGlobal(planSupportFlag(1));
        checkPlanTarget();
        EXPECT_EQ(gPlanObjectiveSecured, c.secured);
        EXPECT_EQ(gPlanObjectivePending, c.pending);
    }
    // Base selection 0, with base 0 chosen elsewhere as 1, leaves the radar and both plan flags
    // clear.
    setUDselBase(0);
    checkPlanTarget();
    EXPECT_EQ(gRadarIntact + gPlanObjectiveSecured + gPlanObjectivePending, 0);
}

// ---- The battle log ----

TEST_F(BaseAttackTest, TheLogEntriesOfEachKindOfTarget) {
    // Targets of every kind for the log: country 1's ship 3, three torpedo planes (90 endurance)
    // and a division of 500.
    ship(0, 2);
    ship(1, 3, 140);
    aircraft(1, 4, 3, unit::kTorpedoPlane);
    enter(1, 7, unit::kDivision, 1, 100, kLandY, 4);
    setTDendurance(1, 7, 0, 500);
    const WORD divisionBefore = getTDendurance(1, 7, 0);
    // Silent 0 so that each shot writes its entry.
    auto fire = [](WORD country, WORD troop, WORD targetCountry, WORD targetTroop, WORD power) {
        arm(kDeckGun, power, 250, 1, 60, 255, gun::kDeck);
        const Rolls rolls(0);
        resolveAttack(country, troop, 0, targetCountry, targetTroop, 0);
    };
    fire(0, 2, 1, 3, 1);                // the ship: every roll of 0 takes the first weapon slot, part 5
    fire(0, 2, 1, 4, 40);               // 30 of the torpedo planes' 90: one aircraft
    fire(0, 2, 1, 7, 5);                // the division
    fire(1, 1, 10, kHeadquarters, 100); // 30 of 400
    fire(1, 1, 10, kAirfield, 2004);    // 601 of 600 wrecks the airfield and its aircraft
    const WORD ship = makeUnitKey(0, 2);
    const WORD division = getTDendurance(1, 7, 0);
    ASSERT_LT(division, divisionBefore);
    // The ship's before word packs part 5 in its low byte with 1 in the high byte and after 0. The
    // last entry, armament 0 from key (11, 0), records the airfield's carried unit losing its 30
    // to 0, with the building number in the shots field.
    const std::vector<LogEntry> expected = {
        {gun::kDeck, ship, 1, makeUnitKey(1, 3), 1, static_cast<WORD>(5 | 1 << 8), 0},
        {gun::kDeck, ship, 1, makeUnitKey(1, 4), 1, 3, 2},
        {gun::kDeck, ship, 1, makeUnitKey(1, 7), 1, divisionBefore, division},
        {gun::kDeck, makeUnitKey(1, 1), 1, makeUnitKey(10, kHeadquarters), 1, 400, 370},
        {gun::kDeck, makeUnitKey(1, 1), 1, makeUnitKey(10, kAirfield), 1, 600, 0},
        {0, makeUnitKey(11, 0), kAirfield, makeUnitKey(0, 5), 0, 30, 0},
    };
    EXPECT_EQ(battleLog(), expected);
    // The only event is the one the airfield's wreck raises; the other targets survive.
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"建物壊滅！！"});
}

TEST_F(BaseAttackTest, ASilentResolutionLogsAndShowsNothing) {
    // With silent 1 even a wreck that destroys aircraft writes no record, raises no event, and
    // leaves gSilentResolution back at 0.
    strike(kAirfield, 2004, 1);
    EXPECT_TRUE(battleLog().empty());
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_EQ(gSilentResolution, 0u);
}

// ---- The part hit ----

struct PartCase {
    // The weapon type, the direction it comes from, the one scripted roll, the expected part, any
    // sections set to 0 first, and the withSlots argument.
    BYTE type;
    WORD direction;
    int roll;
    WORD part;
    std::vector<WORD> broken = {}; // sections at 0 endurance
    int withSlots = 1;
};

// The fixture's ship has weapons in slots 0 to 2 (parts 5 to 7).
TEST_F(AttackTest, TheHitPartBandsByTypeAndDirection) {
    constexpr BYTE kBombType = 11, kTorpedoType = 3, kGunType = 1;
    // Each case reads as type, direction, roll, part. A broken section moves the hit on: a bomb's
    // roll 3 would take slot part 5, but with section 5 at 0 it falls on the deck, part 4.
    const PartCase cases[] = {
        // From above: slot bands 6 wide, then deck, bow, stern, port, starboard.
        {kBombType, 2, 0, 5},
        {kBombType, 2, 7, 6},
        {kBombType, 2, 13, 7},
        {kBombType, 2, 20, 4},
        {kBombType, 2, 3, 4, {5}},
        {kBombType, 2, 20, 2, {4}},
        {kBombType, 2, 75, 2},
        {kBombType, 2, 85, 3},
        {kBombType, 2, 92, 1},
        {kBombType, 2, 97, 0},
        {29, 7, 40, 4},
        // Torpedoes from a diagonal: the end facing it, else the side.
        {kTorpedoType, 1, 10, 2},
        {kTorpedoType, 3, 10, 3},
        {kTorpedoType, 1, 10, 1, {2}},
        {kTorpedoType, 5, 30, 1},
        {kTorpedoType, 1, 30, 0},
        {12, 7, 19, 2},
        // Torpedoes from ahead, abeam or astern.
        {kTorpedoType, 0, 10, 2},
        {kTorpedoType, 0, 30, 3},
        {kTorpedoType, 2, 10, 3, {2}},
        {kTorpedoType, 6, 60, 1},
        {kTorpedoType, 2, 60, 0},
        // Other types from a diagonal: slot bands 3 wide below 25, else port.
        {kGunType, 1, 0, 5},
        {kGunType, 1, 4, 6},
        {kGunType, 1, 7, 7},
        {kGunType, 1, 10, 1},
        {kGunType, 1, 27, 4},
        {kGunType, 1, 27, 2, {4}},
        {kGunType, 3, 35, 3},
        {kGunType, 3, 35, 1, {3}},
        {kGunType, 5, 50, 1},
        {kGunType, 3, 50, 0},
        // Other types square on.
        {kGunType, 2, 0, 5},
        {kGunType, 2, 13, 7},
        {kGunType, 2, 20, 4},
        {kGunType, 2, 52, 2},
        {kGunType, 2, 57, 3},
        {kGunType, 6, 70, 1},
        {kGunType, 2, 70, 0},
        {kGunType, 2, 0, 4, {}, 0},
    };
    // Each case uses one draw, so the part depends only on the roll, the direction, the type and
    // the broken sections.
    for (const PartCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "type " << int{c.type} << ", direction " << c.direction << ", roll " << c.roll);
        clearTTT();
        ship(1, 2);
        for (WORD section : c.broken)
            setTDendurance(1, 2, section, 0);
        ScriptedRandom draws({c.roll});
        EXPECT_EQ(chooseHitPart(1, 2, c.direction, c.type, c.withSlots), c.part);
    }
}

// ---- Secondary damage ----

struct SecondaryCase {
    // The part hit, the weapon type, the damage status before, the scripted draws in order and the
    // status expected back.
    const char* name;
    WORD part;
    BYTE type;
    BYTE had; // damage status before
    std::vector<int> draws;
    WORD status;
};

// The ship's part 0 to 3 stands at 500 of 1,000 (a chance of 25), its deck likewise (d 50, q 25).
TEST_F(AttackTest, SecondaryDamageListsByPart) {
    constexpr BYTE kTorpedoType = 3;
    const SecondaryCase cases[] = {
        {"starboard: 16 fire", 0, 1, 0, {24, 15}, 0x80},
        {"then 3 flooding", 0, 1, 0, {24, 16}, 0x40},
        {"and engine last", 0, 1, 0, {24, 19}, 0x20},
        {"no roll past the chance", 0, 1, 0, {25}, 0},
        {"a torpedo: 4 fire", 1, kTorpedoType, 0, {0, 3}, 0x80},
        {"then 15 flooding", 1, kTorpedoType, 0, {0, 4}, 0x40},
        {"burning already: flooding first", 0, 1, 0x80, {0, 2}, 0x40},
        {"burning already: the engine after it", 0, 1, 0x80, {0, 3}, 0x20},
        {"burning already: nothing after", 0, 1, 0x80, {0, 4}, 0},
        {"the bow has no engine entry", 2, 1, 0, {0, 19}, 0},
        {"stern: 14 fire", 3, 1, 0, {0, 9}, 0x80},
        {"stern: engine from entry 10", 3, 1, 0, {0, 10}, 0x20},
        {"stern, a torpedo: flooding below 10", 3, kTorpedoType, 0, {0, 9}, 0x40},
        {"an incendiary sets fire without a roll", 0, 23, 0, {}, 0x80},
        {"deck: below q a list entry", 4, 1, 0, {10, 0}, 0x80},
        {"deck: from q to d fire", 4, 1, 0, {30}, 0x80},
        {"deck: nothing from d", 4, 1, 0, {50}, 0},
        {"a weapon slot hit by a torpedo", 5, kTorpedoType, 0, {}, 0},
        {"a weapon slot hit by a gun, the magazine holding", 5, 1, 0, {99}, 0},
        {"the magazine hit, starboard", 6, 1, 0, {0, 20}, 0x400},
        {"the magazine hit, port", 7, 1, 0, {0, 21}, 0x800},
    };
    for (const SecondaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearTTT();
        ship(1, 2);
        for (WORD section = 0; section < 5; ++section)
            setTDendurance(1, 2, section, 500);
        setTDstatusDamage(1, 2, c.had);
        // A magazine rate of 50, so a first draw of 99 holds and a low one hits the magazine on
        // parts 5 to 7.
        unitRecord(unit::kShip)[unit_field::kRateMag] = 50;
        // The script starts empty and is filled case by case, because a case such as the
        // incendiary's expects no draw at all.
        ScriptedRandom draws(std::initializer_list<int>{});
        for (int d : c.draws)
            draws.add({d});
        // Starting at 0xFFFF shows the call writes the status even when nothing happens.
        WORD status = 0xFFFF;
        // A return of 1 means the ship is still afloat.
        EXPECT_EQ(rollSecondaryDamage(1, 2, c.part, c.type, &status), 1);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(draws.left(), 0u);
        // Only the byte-sized statuses are damage bits on the troop; 0x400 and 0x800 are reported
        // without being set.
        if (c.status != 0 && c.status < 0x100) {
            EXPECT_EQ(checkTDstatusDamage(1, 2, static_cast<BYTE>(c.status)), 1);
        }
    }
}

// A carrier's deck at 500 of its endurance rolls from its own list: draws 10 and 1 give deck
// damage, 0x10.
TEST_F(AttackTest, ACarriersDeckListHoldsDeckDamage) {
    ship(1, 2, 100, unit::kCarrier);
    setTDendurance(1, 2, 4, 500);
    ScriptedRandom draws({10, 1});
    WORD status = 0;
    rollSecondaryDamage(1, 2, 4, 1, &status);
    EXPECT_EQ(status, 0x10);
    // A deck already wrecked is damaged at once.
    ship(1, 3, 140, unit::kCarrier);
    setTDendurance(1, 3, 4, 0);
    draws.add({99, 1});
    // At 0 endurance, the 99 that would pass the chance still leaves the deck damaged.
    rollSecondaryDamage(1, 3, 4, 1, &status);
    EXPECT_EQ(checkTDstatusDamage(1, 3, 0x10), 1);
}

// Draws 49, under rate 50, and 22 give a magazine hit that keeps the ship: section 0 falls from
// 1000 to 200 and slot 0's 4 guns to 2, with no damage bit set.
TEST_F(AttackTest, AMagazineHitKeepsAFifthOfTheSideAndHalfTheGuns) {
    ship(1, 2);
    unitRecord(unit::kShip)[unit_field::kRateMag] = 50;
    setTDparGun(1, 2, 0, 4);
    ScriptedRandom draws({49, 22});
    WORD status = 0;
    EXPECT_EQ(rollSecondaryDamage(1, 2, 5, 1, &status), 1);
    EXPECT_EQ(status, 0x400);
    EXPECT_EQ(getTDendurance(1, 2, 0), 200);
    EXPECT_EQ(getTDparGun(1, 2, 0), 2); // 4 guns in slot 0
    EXPECT_EQ(checkTDstatusDamage(1, 2, 0xFF), 0);
}

// Draws 0 and 19 explode the magazine: the call returns 0, the troop is gone and the sinking event
// is raised.
TEST_F(AttackTest, AMagazineExplosionSinksTheShip) {
    ship(1, 2);
    unitRecord(unit::kShip)[unit_field::kRateMag] = 50;
    ScriptedRandom draws({0, 19});
    WORD status = 0;
    EXPECT_EQ(rollSecondaryDamage(1, 2, 5, 1, &status), 0);
    EXPECT_EQ(checkTDexistence(1, 2), 0);
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"弾薬庫被弾！撃沈！！"});
}

// An aircraft returns status 0, and the incendiary type 23 that sets fire on a ship leaves a
// submarine without it.
TEST_F(AttackTest, OtherKindsHaveNoSecondaryDamage) {
    aircraft(1, 2);
    enter(1, 3, unit::kSub, 1, 100, kSeaY, 4);
    WORD status = 0xFFFF;
    EXPECT_EQ(rollSecondaryDamage(1, 2, 0, 23, &status), 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(rollSecondaryDamage(1, 3, 0, 23, &status), 1);
    EXPECT_EQ(checkTDstatusDamage(1, 3, 0x80), 0);
}

// ---- Kill morale ----

TEST_F(AttackTest, KillMoraleByKind) {
    // Kind to morale: for example 0x82 gives 7 and 0x80 gives 10.
    const std::pair<BYTE, int> cases[] = {{0x82, 7}, {0x8F, 7}, {0x80, 10}, {0x91, 10}, {0x85, 4}, {0x8D, 4},
                                          {0x87, 2}, {0x8E, 2}, {0x45, 2},  {0x21, 1},  {1, 5},    {0x90, 1}};
    // Troops 1 and 2 are the killer's side, 3 the victim's country, 4 a third country, and 5 the
    // killer's own but not entered.
    for (const auto& [kind, value] : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << std::hex << int{kind});
        clearTTT();
        ship(0, 1);
        ship(0, 2);
        ship(1, 3);
        ship(2, 4);
        ship(0, 5);
        resetTDenter(0, 5);
        setTDmorale(0, 1, 50);
        setTDmorale(0, 2, 95);
        setTDmorale(1, 3, 3);
        setTDmorale(2, 4, 50);
        setTDmorale(0, 5, 50);
        // 245 ends at 250 however large the kind's value.
        setTDexp(0, 1, 245);
        applyKillMorale(0, 1, 1, kind);
        EXPECT_EQ(getTDmorale(0, 1), 50 + value);
        // Morale gains stop at 99 and losses at 0.
        EXPECT_EQ(getTDmorale(0, 2), std::min(95 + value, 99));
        EXPECT_EQ(getTDmorale(1, 3), std::max(3 - value, 0));
        EXPECT_EQ(getTDmorale(2, 4), 50); // a bystander
        EXPECT_EQ(getTDmorale(0, 5), 50); // not in the battle
        EXPECT_EQ(getTDexp(0, 1), 250);
    }
}

// A kill by the base's headquarters gun still costs the victim's country's troop 10, from 50 to
// 40.
TEST_F(AttackTest, ABaseGunsKillGivesNoMoraleToABase) {
    baseBattle(0);
    ship(1, 3);
    setTDmorale(1, 3, 50);
    applyKillMorale(10, kHeadquarters, 1, 0x81);
    EXPECT_EQ(getTDmorale(1, 3), 40);
}

// ---- Troop damage ----

TEST_F(AttackTest, DamageToEachKindOfTroop) {
    // A division counts its men lost: the damage, or what it had.
    enter(1, 2, unit::kDivision, 1, 100, kLandY, 4);
    // A division's endurance is its men. Losing 30 of 100 counts 30, and the later 500 adds only
    // the 70 it had, for 100.
    setTDendurance(1, 2, 0, 100);
    EXPECT_EQ(applyTroopDamage(1, 2, 0, 30), 1);
    EXPECT_EQ(getTDendurance(1, 2, 0), 70);
    EXPECT_EQ(getUDlossCount(1, kDivisionLosses), 30);
    EXPECT_EQ(applyTroopDamage(1, 2, 0, 500), 0);
    EXPECT_EQ(getUDlossCount(1, kDivisionLosses), 100);
    EXPECT_EQ(checkTDexistence(1, 2), 0);

    // An aircraft unit keeps an aircraft for every part of 30 left.
    aircraft(1, 3, 3, unit::kTorpedoPlane);
    EXPECT_EQ(applyTroopDamage(1, 3, 0, 31), 1);
    EXPECT_EQ(getTDnum(1, 3), 2);
    EXPECT_EQ(getUDlossCount(1, kAircraftLosses), 1);
    EXPECT_EQ(applyTroopDamage(1, 3, 0, 59), 0);
    EXPECT_EQ(getUDlossCount(1, kAircraftLosses), 3);

    // A ship's weapon slot keeps guns by its endurance left; its hull is lost at 0 on part 0-3.
    ship(1, 4);
    const WORD unitType = unit::kShip;
    // A slot's full endurance is the per-gun endurance times its gun count, so slotFull - 1 leaves
    // 1 and the 4 guns fall to 2.
    const WORD slotFull = static_cast<WORD>(getUDgunEndurance(unitType, 0) * getUDwpGun(unitType, 0));
    ASSERT_GT(slotFull, 1);
    setTDendurance(1, 4, 5, slotFull);
    setTDparGun(1, 4, 0, 4);
    EXPECT_EQ(applyTroopDamage(1, 4, 5, static_cast<WORD>(slotFull - 1)), 1);
    EXPECT_EQ(getTDparGun(1, 4, 0), 2);            // one of two mounts of 2 guns
    EXPECT_EQ(applyTroopDamage(1, 4, 4, 5000), 1); // the deck is no hull section
    EXPECT_EQ(applyTroopDamage(1, 4, 3, 5000), 0);
    EXPECT_EQ(checkTDexistence(1, 4), 0);
    // One event per kind destroyed, in the order they fell.
    EXPECT_EQ(takeEvents(),
              (std::vector<std::string>{"敵部隊全滅！！", "敵航空部隊全機撃墜！", "敵艦船撃沈！！"}));
    EXPECT_EQ(applyTroopDamage(1, 4, 0, 1), 0); // no longer there
}

// A division's defence rises by the cover of its cell: the terrain's own cover table, the one the
// terrain content is made from, for every cell code of the map's terrain set.
TEST_F(AttackTest, ADivisionIsCoveredByItsCellsTerrain) {
    // The attacker is the player's ship, whose unit type getTDdeffence is asked about; the
    // division stands on map cell (12, 5).
    ship(0, 1);
    enter(1, 4, unit::kDivision, 1, 100, kLandY, 4);
    const WORD cellX = 100 / 8, cellY = kLandY / 8;
    const WORD set = getMCterrainSet();
    const int defence = getTDdeffence(1, 4, 0, getUDtype(getTDnoUnit(0, 1)));
    ASSERT_GT(defence, 0);
    ASSERT_LT(defence, 99);
    std::set<int> covers;
    for (WORD code = 0; code < kTerrainCount; ++code) {
        SCOPED_TRACE(code);
        setMCcode(cellX, cellY, static_cast<BYTE>(code));
        setTDendurance(1, 4, 0, 10000);
        arm(kDeckGun, 1000, 250, 1);
        {
            const Rolls rolls(0);
            resolveAttack(0, 1, 0, 1, 4, 0);
        }
        ASSERT_EQ(gHitsScored, 1);
        const int cover = getTerrainCover(set, static_cast<BYTE>(code));
        covers.insert(cover);
        // For example, defence 40 with cover 55 is 40 + 22 = 62, so 1000 power does 1000 x 38 /
        // 100 = 380.
        const int covered = std::min(defence + defence * cover / 100, 99);
        // Endurance is reset to 10000 each time, so what it lost is this shot's damage.
        EXPECT_EQ(10000 - getTDendurance(1, 4, 0), 1000 * (100 - covered) / 100) << "cover " << cover;
    }
    // The loop must meet each level of cover the table holds, or an untried level could hide a
    // wrong result.
    EXPECT_EQ(covers, (std::set<int>{0, 20, 38, 55})) << "every step of cover met";
}

TEST_F(AttackTest, EmptyTypeDataKeepsTheOldCounts) {
    // No endurance per aircraft: the unit keeps its aircraft.
    aircraft(1, 2, 3);
    ASSERT_EQ(getUDendurance(unit::kBomber), 0);
    setTDendurance(1, 2, 0, 100);
    EXPECT_EQ(applyTroopDamage(1, 2, 0, 50), 1);
    EXPECT_EQ(getTDnum(1, 2), 3);
    // No guns per mount: the slot keeps its guns.
    ship(1, 3);
    // The slot's guns-per-mount byte set to 0: the 900 damage to part 5 leaves slot 0's 4 guns.
    unitRecord(unit::kShip)[unit_field::kWeapons + 2] = 0;
    setTDparGun(1, 3, 0, 4);
    EXPECT_EQ(applyTroopDamage(1, 3, 5, 900), 1);
    EXPECT_EQ(getTDparGun(1, 3, 0), 4);
    // No gun in the slot (no gun endurance): likewise.
    setTDparGun(1, 3, 5, 3);
    EXPECT_EQ(applyTroopDamage(1, 3, 10, 900), 1);
    EXPECT_EQ(getTDparGun(1, 3, 5), 3);
}

// Types 17 and 22 hit each of the three targets with every roll but take no endurance or aircraft.
// Only 17 leaves the ship disabled, and across the six attacks three events are raised.
TEST_F(AttackTest, DisablingAndEventWeaponsTakeNoEndurance) {
    for (const BYTE type : {BYTE{17}, BYTE{22}}) {
        SCOPED_TRACE(int{type});
        clearTTT();
        ship(0, 1);
        ship(1, 2, 140);
        aircraft(1, 3);
        enter(1, 4, unit::kDivision, 1, 100, kLandY, 4);
        setTDendurance(1, 4, 0, 100);
        for (WORD target : {2, 3, 4}) {
            arm(type, 500, 250, 3);
            const Rolls rolls(0);
            resolveAttack(0, 1, 0, 1, target, 0);
            EXPECT_EQ(gHitsScored, 3);
        }
        for (WORD section = 0; section < 12; ++section)
            EXPECT_EQ(getTDendurance(1, 2, section), 1000);
        EXPECT_EQ(getTDendurance(1, 4, 0), 100);
        EXPECT_EQ(getTDnum(1, 3), 1);
        EXPECT_EQ(checkTDstatusDamage(1, 2, kStatusDisabled), type == 17 ? 1 : 0);
    }
    EXPECT_EQ(takeEvents(), (std::vector<std::string>(3, "投網弾命中！！")));
}

// Disabling the squadron's flagship sets bit 0x08 on its corps and bit 0x40 on its fleet.
TEST_F(AttackTest, ADisabledSquadronHoldsBackItsFleet) {
    const WORD fleet = fleetOf(1, {unit::kShip}, 0);
    const WORD corps = getFDnoFlagship(1, fleet);
    const WORD troop = getCpDnoFlagship(1, corps);
    ASSERT_EQ(setTTTtroop(1, troop), 1);
    bsetTDstatus2(1, troop, 0x02);
    ship(0, 1);
    arm(17, 0, 250, 1);
    const Rolls rolls(0);
    resolveAttack(0, 1, 0, 1, troop, 1);
    EXPECT_NE(getCpDstatus(1, corps) & 0x08, 0);
    EXPECT_NE(getFDstatus(1, fleet) & 0x40, 0);
}

// When the flagship is lost, the other member becomes the corps' flagship with type 0. Unit 50,
// airborne, loses its carrier; unit 51, embarked, keeps the flagship's number + 1.
TEST_F(AttackTest, ALostFlagshipPassesItsRoleAndItsUnitsInTheAirLoseTheirCarrier) {
    const WORD fleet = fleetOf(1, {unit::kCarrier, unit::kShip}, 0);
    const WORD corps = getFDnoFlagship(1, fleet);
    const WORD flagship = getCpDnoFlagship(1, corps);
    std::vector<WORD> members = troopsOfSquadron(1, corps);
    ASSERT_EQ(members.size(), 2u);
    const WORD member = members[0] == flagship ? members[1] : members[0];
    for (WORD t : members) {
        ASSERT_EQ(setTTTtroop(1, t), 1);
        bsetTDstatus2(1, t, 0x02);
    }
    setTDtype(1, member, 1);
    airborne(1, 50, unit::kCarried, flagship, 200, 200, 6);
    embark(1, 51, unit::kCarried, flagship);
    cleanupTDloss(1, flagship);
    EXPECT_EQ(getCpDnoFlagship(1, corps), member);
    EXPECT_EQ(getTDtype(1, member), 0);
    EXPECT_EQ(getTDnoCarrier(1, 50), 0);
    EXPECT_EQ(getTDnoCarrier(1, 51), flagship + 1);
}

TEST_F(AttackTest, CleanUpOutsideABattleReachesEveryCarriedUnit) {
    // Country 1 may hold 2,040 troops: all but the carrier are listed as carried by it.
    setUDmode(0);
    const WORD troops = getMaxTroop(1);
    ASSERT_GT(troops, 1020);
    makeTroop(1, 0, unit::kCarrier);
    setTDtype(1, 0, 3);
    // More than 1020 carried units all name troop 0 (stored as 1), so clearing must reach the
    // whole list.
    for (WORD t = 1; t < troops; ++t) {
        makeTroop(1, t, unit::kCarried);
        setTDtype(1, t, 2);
        setTDnoCarrier(1, t, 1);
    }
    cleanupTDloss(1, 0);
    WORD still = 0;
    for (WORD t = 1; t < troops; ++t)
        still = static_cast<WORD>(still + (getTDnoCarrier(1, t) != 0 ? 1 : 0));
    EXPECT_EQ(still, 0);
}

// The submarine flagship is sunk at layer 2 with admiral number 3 aboard. Commander 2's status
// becomes 3 and the fleet is left with no admiral.
TEST_F(AttackTest, ASubmarineFlagshipLostUnderTheSurfaceTakesItsAdmiral) {
    const WORD fleet = fleetOf(1, {unit::kSub}, 0);
    const WORD corps = getFDnoFlagship(1, fleet);
    const WORD sub = getCpDnoFlagship(1, corps);
    ASSERT_EQ(setTTTtroop(1, sub), 1);
    bsetTDstatus2(1, sub, 0x02);
    setTDtype(1, sub, 0);
    setLayer(1, sub, 2);
    setFDnoAdmiral(1, fleet, 3);
    EXPECT_EQ(applyTroopDamage(1, sub, 0, 60000), 0);
    EXPECT_EQ(getADstatus(2), 3);
    EXPECT_EQ(getFDnoAdmiral(1, fleet), 0);
}

// ---- The faults mended ----

TEST_F(AttackTest, AfterDeclaringWarTheAttackGoesOnOnlyWhileBothSidesAreEntered) {
    // Country 2 is at peace with the player; the player's troop 2 (its country number) is entered.
    for (const bool targetEntered : {false, true}) {
        SCOPED_TRACE(targetEntered ? "both entered" : "the target gone");
        clearTTT();
        setCDdiplo(0, 2, 1);
        setCDdiplo(2, 0, 1);
        setCDconf(2, 0, 10);
        ship(0, 1);
        ship(0, 2, 300);
        ship(2, 5, 140);
        if (!targetEntered) resetTDenter(2, 5);
        setUDcoopRequest(0, 2, 0);
        arm(kDeckGun, 0, 250, 1);
        gHitsScored = 0;
        const Rolls rolls(0);
        resolveAttack(0, 1, 0, 2, 5, 1);
        EXPECT_EQ(getCDdiplo(0, 2), 3);
        EXPECT_EQ(getCDdiplo(2, 0), 3);
        EXPECT_EQ(getCDconf(2, 0), -40);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::BrokenPromise), 1);
        EXPECT_EQ(gHitsScored, targetEntered ? 1 : 0);
    }
    // A deep grudge goes to the bottom.
    setCDdiplo(0, 2, 1);
    // From -50 the same 50 would give -100; it stops at -99.
    setCDconf(2, 0, -50);
    resolveAttack(0, 1, 0, 2, 5, 1);
    EXPECT_EQ(getCDconf(2, 0), -99);
}

// The sinking hit adds 10 to experience and morale (100 to 110, 50 to 60). Only three draws are
// made, so no secondary-damage draw follows.
TEST_F(AttackTest, AHitThatSinksTheShipCountsOneKillAndRollsNoSecondaryDamage) {
    ship(0, 1);
    ship(1, 2, 140);
    setTDendurance(1, 2, 1, 1);
    setTDexp(0, 1, 100);
    setTDmorale(0, 1, 50);
    // 1 roll, no critical, direction 6 (silent), part 1 from abeam (roll 70): sunk.
    arm(kDeckGun, 100, 250, 1);
    ScriptedRandom draws({0, 1, 70});
    resolveAttack(0, 1, 0, 1, 2, 1);
    EXPECT_EQ(checkTDexistence(1, 2), 0);
    EXPECT_EQ(draws.left(), 0u);
    EXPECT_EQ(draws.asked().size(), 3u);
    EXPECT_EQ(getTDexp(0, 1), 110);
    EXPECT_EQ(getTDmorale(0, 1), 60);
}

// ---- The answer ----

struct AnswerCase {
    // A case's name, the setUp that removes one condition of the answer, and the silent argument
    // passed through.
    const char* name;
    std::function<void()> setUp;
    int silent = 0;
};

// The player's ship 1 fires at country 1's ship 2, which answers with its main gun; every roll
// hits. Each case takes away one condition of the answer.
TEST_F(AttackTest, TheTargetAnswersOnceAndOnlyWhenItMay) {
    const AnswerCase cases[] = {
        {"the answer", [] {}},
        {"a silent call", [] {}, 1},
        {"the attacker unseen", [] { resetTDscout(0, 1); }},
        {"the target staying in port", [] { setTDstayPort(1, 2); }},
        {"the target never chosen", [] { bsetTDsAttack(1, 2, 0x08); }},
        {"the target on operation 10", [] { setTDfOperation(1, 2, 10); }},
        {"an aircraft target of a ship", [] { aircraft(1, 2, 1, unit::kStrike41); }},
        {"the target destroyed",
         [] {
             // With its deck and weapons wrecked the hit falls on a hull section of 1.
             for (WORD section = 0; section < 8; ++section)
                 setTDendurance(1, 2, section, section < 4 ? 1 : 0);
         }},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearTTT();
        clearTacResultLog();
        ship(0, 1);
        ship(1, 2, 140);
        // Both ships get 20 rounds and 4 guns in slot 0 and are marked scouted, so either could
        // fire back.
        for (WORD country : {0, 1}) {
            const WORD troop = static_cast<WORD>(country + 1);
            compsetTDrestGun(country, troop, 0, 20);
            setTDparGun(country, troop, 0, 4);
            setTDscout(country, troop);
        }
        c.setUp();
        arm(kDeckGun, 1000, 250, 1, 60, 255, gun::kDeck);
        const Rolls rolls(0);
        // Silent or not, only the first case answers, so the log holds 2, 1 or 0 entries.
        resolveAttack(0, 1, 2, 1, 2, c.silent);
        const bool answers = std::string(c.name) == "the answer";
        const std::vector<LogEntry> log = battleLog();
        ASSERT_EQ(log.size(), c.silent != 0 ? 0u : answers ? 2u : 1u);
        if (answers) {
            EXPECT_EQ(log[1].attacker, makeUnitKey(1, 2));
            EXPECT_EQ(log[1].target, makeUnitKey(0, 1));
            EXPECT_EQ(log[1].armament, gun::kMain);
        }
        // The answer's slot has charged, and the first shooter's did not answer in turn.
        EXPECT_EQ(getTDcCount(1, 2, 0) != 0, answers);
        EXPECT_EQ(getTDcCount(0, 1, 0), 0);
    }
}

// ---- Admirals and the story's flags ----

TEST_F(AttackTest, AFleetAdmiralsBonusesGoToShipsOfHisType) {
    // The admiral's ship firing gets his +2 on the rate; as a target it adds 2 to evasion.
    const WORD flagship = admiralsShip();
    aircraft(0, 2);
    ship(0, 1);
    arm(kDeckGun, 0, 80, 1);
    {
        const Rolls rolls(99);
        resolveAttack(1, flagship, 2, 0, 2, 1);
    }
    EXPECT_EQ(gCurrentAttack.hitPower, 57); // (80 + 2) x 70 / 100
    arm(kDeckGun, 0, 80, 1);
    {
        const Rolls rolls(99);
        resolveAttack(0, 1, 2, 1, flagship, 1);
    }
    EXPECT_EQ(gCurrentAttack.hitPower, 47); // 80 - 10 for a green crew, x (100 - 30 - 2) / 100
}

// Type 22 on the admiral's ship sets commander 2's hit flag and leaves the hull at 1000.
TEST_F(AttackTest, AnEventWeaponOnAnAdmiralsShipSetsHisFlag) {
    const WORD flagship = admiralsShip();
    ship(0, 1);
    arm(22, 100, 250, 1);
    const Rolls rolls(0);
    resolveAttack(0, 1, 2, 1, flagship, 1);
    EXPECT_EQ(checkUDfGlobal(admiralHitFlag(2)), 1);
    EXPECT_EQ(getTDendurance(1, flagship, 0), 1000);
}

class StoryBaseTest : public AttackTest {
  protected:
    // Base 0 with the code and owner and a headquarters (building 0) and capital (building 1);
    // base 1 keeps its owner, country 1, with the code given.
    void bases(const char* code0, BYTE owner0, const char* code1) {
        std::vector<qorv::test::BaseSpec> list = qorv::test::kTinyBases;
        list[0].code = code0;
        list[0].owner = owner0;
        list[0].buildings = {{2, BuildingKind::Headquarters, 8, 400, 10, 10},
                             {2, BuildingKind::Capital, 8, 400, 12, 10}};
        list[1].code = code1;
        qorv::test::writeBytes(scratch("bases.bdt"), qorv::test::makeBaseTable(list));
        ASSERT_EQ(qorv::test::loadWith(scratch("bases.bdt"), loadBaseData), 1);
        resolveEventReferences();
        setUDselBase(1);
    }
};

// Each case clears the five flags first, then expects only its own flag to be set, or none.
TEST_F(StoryBaseTest, AnEventWeaponOnACapitalOrAKeyHeadquarters) {
    struct Case {
        const char* code0;
        BYTE owner0;
        const char* code1;
        WORD building;
        std::optional<ProgressFlag> flag; // none of the capitals' and the headquarters' flags
    };
    using enum ProgressFlag;
    constexpr std::nullopt_t none = std::nullopt;
    const Case cases[] = {
        {"WST", 0, "GRH", 1, CapitalHitWashington}, {"LDN", 2, "GRH", 1, CapitalHitLondon},
        {"TKY", 0, "GRH", 1, CapitalHitTokyo},      {"TKY", 0, "GRH", 0, none},
        {"HWI", 1, "GRH", 0, AmericaHqHit},         {"SFC", 1, "HWI", 0, none},
        {"SFC", 1, "NYK", 0, AmericaHqHit},         {"HWI", 1, "GRH", 1, none},
    };
    const ProgressFlag flags[] = {CapitalHitWashington, CapitalHitBerlin, CapitalHitLondon, CapitalHitTokyo,
                                  AmericaHqHit};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.code0 << " / " << c.code1 << ", building " << c.building);
        for (ProgressFlag f : flags)
            resetUDfGlobal(f);
        bases(c.code0, c.owner0, c.code1);
        checkSpecialEventHit(10, c.building);
        for (ProgressFlag f : flags)
            EXPECT_EQ(checkUDfGlobal(f), f == c.flag ? 1 : 0) << f;
    }
}

// The same headquarters raid by a ship leaves the key-base flag clear; by the aircraft it sets it.
TEST_F(StoryBaseTest, TheAircraftRaidOnAKeyHomeBase) {
    bases("KRE", 0, "GRH");
    ship(1, 2);
    aircraft(1, 3, 1, unit::kStrike41);
    arm(kDeckGun, 0, 0, 1);
    const Rolls rolls(99);
    resolveAttack(1, 2, 0, 10, kHeadquarters, 1);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::KeyBaseAirRaid), 0);
    resolveAttack(1, 3, 0, 10, kHeadquarters, 1);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::KeyBaseAirRaid), 1);
}

TEST_F(StoryBaseTest, AWreckedCapitalCostsItsOwnerAQuarterOfItsPoints) {
    // Points before and after: 100 gives 75 and 24 gives 20.
    for (const auto& [points, left] : {std::pair{100, 75}, {24, 20}}) {
        bases("LDN", 2, "GRH");
        setCDmPoint(2, static_cast<WORD>(points));
        std::vector<BaseAircraftRow> rows(kBaseAircraftRows);
        WORD count = 0;
        // 401 of damage wrecks building 1, the capital with 400, and the call returns 0.
        EXPECT_EQ(applyBuildingDamage(1, 401, rows.data(), &count), 0);
        EXPECT_EQ(getCDmPoint(2), left);
    }
}

// The player's capital, base 0, under country 1's bomber of map mark 19 with a type-11 bomb.
TEST_F(StoryBaseTest, TheAtomicBombEndsTheAttackWithNothingApplied) {
    struct Case {
        const char* name;
        bool flag85, flag83;
        BYTE mark;
        BYTE type;
        bool bomb;
    };
    // Only the first case has every condition: the country-1 flag set, the barring flag clear,
    // mark 19 and type 11.
    const Case cases[] = {
        {"the bomb", true, false, 19, 11, true},        {"not yet allowed", false, false, 19, 11, false},
        {"never any more", true, true, 19, 11, false},  {"another aircraft", true, false, 18, 11, false},
        {"another weapon", true, false, 19, 29, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearTTT();
        bases("TKN", 0, "GRH");
        setCDnoCapital(0, 0);
        c.flag85 ? setUDfGlobal(ProgressFlag::AtomicBombCountry1)
                 : resetUDfGlobal(ProgressFlag::AtomicBombCountry1);
        c.flag83 ? setUDfGlobal(ProgressFlag::AtomicBombBarred)
                 : resetUDfGlobal(ProgressFlag::AtomicBombBarred);
        unitRecord(unit::kStrike41)[unit_field::kMark] = c.mark;
        aircraft(1, 3, 1, unit::kStrike41);
        arm(c.type, 100, 250, 1);
        const Rolls rolls(0);
        resolveAttack(1, 3, 0, 10, kHeadquarters, 1);
        // The hit still counts. The bomb leaves the headquarters at 400; otherwise 100 power does
        // 30, leaving 370.
        EXPECT_EQ(gHitsScored, 1);
        EXPECT_EQ(getBdDendurance(0, kHeadquarters), c.bomb ? 400 : 370);
    }
}

} // namespace
