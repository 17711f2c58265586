// The submarine-area ambush: the chance from the troop's avoidance, the part a torpedo strikes on a
// surface ship or a submarine, the damage after defence, the battle log entry of the unseen
// attacker, the loss of a troop, and the view put back after it was scrolled to the hit.
#include "tactics/submarine_ambush.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "support/data_fixture.h"
#include "support/fresh_state.h"
#include "support/scripted_random.h"
#include "support/tac_unit_fixture.h"
#include "tactics/tactical_result_log.h"

namespace {

using qorv::test::ScriptedRandom;
namespace unit = qorv::test::combat_unit;

constexpr WORD kTroop = 1;
constexpr WORD kFull = 1000;

// A battle at sea with its log, the view of 20 x 16 cells at the map's top left.
class SubmarineAmbushTest : public qorv::test::TacUnitTest {
  protected:
    void SetUp() override {
        TacUnitTest::SetUp();
        ASSERT_EQ(initTacResultLog(), 1);
        const BYTE size[2] = {20, 16};
        setViewMapSize(size);
        setViewScale(0);
        const BYTE origin[2] = {0, 0};
        setViewOrigin(origin);
    }
    void TearDown() override {
        exitTacResultLog();
        TacUnitTest::TearDown();
    }

    // Troop kTroop of country 1, made afresh in view at (40, 40) on the surface, every section at
    // kFull endurance, its type's armour (gun endurance) set to armour.
    static void place(WORD type, BYTE armour, WORD x = 40, WORD y = 40) {
        enter(1, kTroop, type, 1, x, y, 4);
        pgetUDrecord(type)[unit_field::kGunEnd] = armour;
        for (WORD s = 0; s < 12; ++s)
            setTDendurance(1, kTroop, s, kFull);
    }
    static std::vector<WORD> endurance() {
        std::vector<WORD> e;
        for (WORD s = 0; s < 5; ++s)
            e.push_back(getTDendurance(1, kTroop, s));
        return e;
    }
    // The hull and deck at full endurance but the part, which has lost loss.
    static std::vector<WORD> struck(WORD part, WORD loss) {
        std::vector<WORD> e(5, kFull);
        e[part] = static_cast<WORD>(kFull - loss);
        return e;
    }
    static WORD logged() { return getTacResultWriteIndex(); }
    // The log's record n: attacker key, armament, shots, target key, hits, and the part hit.
    static std::vector<WORD> entry(WORD n) {
        const BYTE* r = viewTacResultLog().data() + n * kTacResultRecordSize;
        return {loadLe16(r + 5), loadLe16(r + 3), loadLe16(r + 7), loadLe16(r + 9), loadLe16(r + 11), r[13]};
    }
    static std::vector<WORD> ambushOf(WORD part) {
        return {makeUnitKey(10, 2040), 7, 1, makeUnitKey(1, kTroop), 1, part};
    }
};

// Draws after the ambush roll that a hit may ask for (the side, the part, the secondary damage);
// 0 is in every range they are drawn from.
constexpr int kPad = 0;

TEST_F(SubmarineAmbushTest, HalfTheRollsAgainstATroopWithoutAvoidanceHitAndNoneAgainstFullAvoidance) {
    struct Case {
        const char* what;
        WORD type;
        BYTE exp;
        int hits; // of the 100 rolls
    };
    const Case cases[] = {
        {"a submarine without avoidance", unit::kSub, 0, 50},
        // Avoidance 40 less 10 for a crew without experience: (100 - 30) x 50 / 100.
        {"a ship of avoidance 30", unit::kShip, 0, 35},
        {"a ship of avoidance 95", unit::kAce, 100, 2},
        // 99 stands for a troop nothing hits.
        {"a ship of avoidance 99", unit::kDodger, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int hits = 0;
        for (int roll = 0; roll < 100; ++roll) {
            place(c.type, 5);
            setTDexp(1, kTroop, c.exp);
            const WORD before = logged();
            ScriptedRandom random({roll, kPad, kPad, kPad, kPad});
            EXPECT_EQ(rollTacHit(1, kTroop), 1);
            const bool hit = logged() != before;
            hits += hit ? 1 : 0;
            // The hits are the lowest rolls; a miss draws nothing further.
            EXPECT_EQ(hit, roll < c.hits) << "roll " << roll;
            if (!hit) {
                EXPECT_EQ(random.asked().size(), 1u);
                EXPECT_EQ(endurance(), struck(0, 0));
            }
        }
        EXPECT_EQ(hits, c.hits);
    }
}

TEST_F(SubmarineAmbushTest, ASubmarineIsStruckOnItsHullWithItsDefenceAgainstASurfaceHit) {
    // Armour 5 defends 57 against a surface hit: (100 - 57) x 150 / 100 = 64.
    place(unit::kSub, 5);
    ScriptedRandom random({0, kPad, kPad, kPad});
    EXPECT_EQ(rollTacHit(1, kTroop), 1);
    EXPECT_EQ(endurance(), struck(0, 64));
    EXPECT_EQ(random.asked().front(), std::make_pair(0, 99));
    for (std::size_t i = 1; i < random.asked().size(); ++i)
        EXPECT_NE(random.asked()[i], std::make_pair(0, 3)) << "no side is drawn for a submarine";
    ASSERT_EQ(logged(), 1);
    EXPECT_EQ(entry(0), ambushOf(0));
}

TEST_F(SubmarineAmbushTest, ASurfaceShipIsStruckAheadAsternOrAbeamWithItsDefenceAgainstTorpedoes) {
    // Armour 5 defends 28 under water: (100 - 28) x 150 / 100 = 108.
    struct Case {
        const char* what;
        int side; // the draw 0-3
        int band; // the hit part's draw
        WORD part;
    };
    const Case cases[] = {
        {"ahead, low in the band: the bow", 0, 10, 2},
        {"astern: the stern", 1, 30, 3},
        {"from the left: port", 2, 60, 1},
        {"from the right: starboard", 3, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearTacResultLog();
        place(unit::kShip, 5);
        // No fire, flooding or engine damage follows: the secondary roll is 99.
        ScriptedRandom random({0, c.side, c.band, 99, kPad});
        EXPECT_EQ(rollTacHit(1, kTroop), 1);
        EXPECT_EQ(endurance(), struck(c.part, 108));
        ASSERT_GE(random.asked().size(), 2u);
        EXPECT_EQ(random.asked()[1], std::make_pair(0, 3));
        ASSERT_EQ(logged(), 1);
        EXPECT_EQ(entry(0), ambushOf(c.part));
        EXPECT_EQ(checkTDstatusDamage(1, kTroop, 0xF0), 0);
    }
}

TEST_F(SubmarineAmbushTest, ASurvivingShipRollsItsSecondaryDamageAsFromATorpedo) {
    place(unit::kShip, 5);
    // Struck ahead on the starboard side; the hull lost a tenth, so the secondary chance is 5 and
    // the roll of 0 takes the first of the pick list: a fire.
    ScriptedRandom random({0, 0, 60, 0, 0});
    EXPECT_EQ(rollTacHit(1, kTroop), 1);
    EXPECT_EQ(endurance(), struck(0, 108));
    EXPECT_NE(checkTDstatusDamage(1, kTroop, 0x80), 0);
}

TEST_F(SubmarineAmbushTest, DefenceTakesItsShareOfTheTorpedoAndAFullDefenceLeavesOnlyTheLogEntry) {
    struct Case {
        const char* what;
        WORD type;
        BYTE armour;
        WORD loss;
    };
    const Case cases[] = {
        {"a submarine without armour", unit::kSub, 0, 150},
        {"a submarine of the heaviest armour, defence 95", unit::kSub, 1, 7},
        // Only a division's armour reads 100 or more: half its gun endurance against this hit.
        {"defence 100", unit::kDivision, 200, 0},
        {"defence 127 takes nothing rather than wrapping round", unit::kDivision, 254, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearTacResultLog();
        place(c.type, c.armour);
        ScriptedRandom random({0, kPad, kPad, kPad});
        EXPECT_EQ(rollTacHit(1, kTroop), 1);
        EXPECT_EQ(getTDendurance(1, kTroop, 0), kFull - c.loss);
        ASSERT_EQ(logged(), 1);
        EXPECT_EQ(entry(0), ambushOf(0));
    }
    EXPECT_TRUE(qorv::test::reportedErrors().empty());
}

TEST_F(SubmarineAmbushTest, ATroopTheTorpedoSinksIsLoggedAndItsCellsAreRedrawn) {
    place(unit::kSub, 0, 100, 60);
    setTDendurance(1, kTroop, 0, 149);
    // The view starts at the unit's own cell (12, 7), so the cells up and left of it lie outside.
    const BYTE origin[2] = {12, 7};
    setViewOrigin(origin);
    rresetMCredrow(0, 0, 64, 64);
    ScriptedRandom random({0, kPad, kPad, kPad});
    // The fixture's ships name squadron 225, which no table holds: the loss, which brings the
    // sunk ship's squadron up to date, reports the number.
    {
        const qorv::test::ExpectedErrorBoxes fixtureSquadron;
        EXPECT_EQ(rollTacHit(1, kTroop), 0);
        for (const std::string& text : fixtureSquadron.texts())
            EXPECT_EQ(text, "ERROR:戦隊番号(getCpDnoFleet)\n\n");
    }
    EXPECT_EQ(checkTDexistence(1, kTroop), 0);
    ASSERT_EQ(logged(), 1);
    EXPECT_EQ(entry(0), ambushOf(0));
    // The cells round it were marked: the painter repainted (and unmarked) those in view at once,
    // the others keep their marks until they come into view.
    EXPECT_EQ(checkMCredrow(12, 7), 0);
    EXPECT_EQ(checkMCredrow(13, 8), 0);
    EXPECT_EQ(checkMCredrow(11, 6), 1);
    EXPECT_EQ(checkMCredrow(11, 7), 1);
}

TEST_F(SubmarineAmbushTest, TheViewGoesBackWhereItWasAfterAHitOutOfView) {
    struct Case {
        const char* what;
        WORD x, y;
        int roll;
    };
    const Case cases[] = {
        {"a hit far out of view", 480, 400, 0},
        {"a hit in view", 40, 40, 0},
        {"a miss out of view", 480, 400, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BYTE origin[2] = {3, 2};
        setViewOrigin(origin);
        place(unit::kSub, 5, c.x, c.y);
        ScriptedRandom random({c.roll, kPad, kPad, kPad});
        EXPECT_EQ(rollTacHit(1, kTroop), 1);
        BYTE now[2] = {};
        getViewOrigin(now);
        EXPECT_EQ(now[0], 3);
        EXPECT_EQ(now[1], 2);
    }
}

} // namespace
