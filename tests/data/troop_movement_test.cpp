/*
 * Tests the movement and carrying rules of troops against fixed troop records built by the combat
 * fixture. The rules covered are speed loss from damage, maximum and current speed, layer moves,
 * target slots and target positions, carried lists, carrier room and boarding checks. Most cases
 * write fields through the accessors, but some write record bytes or tactical rows directly and
 * then read back through the public functions. The carried-list test also checks that the kept
 * lists of a CarriedTroopsScope follow every kind of write. Bad country, troop, layer or squadron
 * numbers must show up in reportedErrors in the order the calls were made.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/game_state.h"
#include "data/tactical_troop_table.h"
#include "data/troop_membership.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_table.h"
#include "support/combat_fixture.h"
#include "support/test_env.h"
#include "support/troop_fixture.h"

namespace {

using qorv::test::freshHeadless;
using qorv::test::reportedErrors;
using qorv::test::tacRowBytes;
namespace unit = qorv::test::combat_unit;

// Helpers here reach the raw tactical and troop records so a case can set up a state the accessors
// would not produce on their own.
class TroopMovementTest : public qorv::test::CombatTest {
  protected:
    // Writes the layer byte straight into the tactical record, so the tests never depend on a
    // layer setter.
    static void setLayer(WORD country, WORD troop, BYTE layer) {
        *troopFieldAt(TroopRecordKind::Tactical, tac_troop_field::kLayer, country, troop, "test") = layer;
    }
    // Looks the byte up by tactical row, not by troop, so the row passed to makeTroop must match.
    static BYTE upDownOf(WORD row) { return tacRowBytes(row)[tac_troop_field::kUpDown]; }
    static std::vector<WORD> carried(WORD country, WORD carrier, int includeUnloaded) {
        // Fills the buffer with 0xEEEE and then cuts it to the returned count, so any slot
        // listTDcarried did not write drops out rather than showing as a troop.
        std::vector<WORD> keys(kLargestTroopBlock, 0xEEEE);
        keys.resize(listTDcarried(country, carrier, keys.data(), includeUnloaded));
        return keys;
    }
    // An aircraft unit of num aircraft aboard carrier (same country), loaded.
    static void board(WORD country, WORD troop, WORD carrier, BYTE num = 3, WORD row = 0xFFFF) {
        makeTroop(country, troop, unit::kCarried, num, row);
        setTDtype(country, troop, 2);
        // The carrier field holds the carrier's number plus one, so zero means no carrier; later
        // cases rely on this when they write 0 ("leaves") or 101 (carrier 100).
        setTDnoCarrier(country, troop, static_cast<WORD>(carrier + 1));
        setTDfCarry(country, troop);
    }
};

// Each case expects the lowest speed left after the hull, flooding and engine losses, not their
// sum. For example, speed 40 with the stern at half and engine 2 gives 20, below the 25 the hull
// alone would leave.
TEST_F(TroopMovementTest, DamageLossesTakeTheWorstOfHullFloodingAndEngine) {
    struct Case {
        const char* what;
        WORD unit, bow, stern;
        BYTE flooding, engine;
        WORD speed, expected;
    };
    // With speed 30, a stern at half leaves 18 (63 % of 30, cut down from 18.9) and a lost bow
    // leaves 21. Flooding of 5 against 40 must clamp at 0 and not wrap to a large WORD.
    const Case cases[] = {
        {"whole ship", unit::kShip, 1000, 1000, 0, 0, 30, 30},
        {"stern at half: 37 %", unit::kShip, 1000, 500, 0, 0, 30, 18},
        {"bow gone: 30 %", unit::kShip, 0, 1000, 0, 0, 30, 21},
        {"both: the larger loss", unit::kShip, 0, 500, 0, 0, 30, 18},
        {"flooding past the speed stops, no wrap", unit::kShip, 1000, 1000, 5, 0, 40, 0},
        {"engine", unit::kShip, 1000, 1000, 0, 1, 40, 30},
        {"engine worst of three", unit::kShip, 1000, 500, 1, 2, 40, 20},
        {"a division has no hull", unit::kDivision, 0, 0, 0, 0, 30, 30},
        {"a ship type without endurance", unit::kHullless, 0, 0, 0, 0, 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTroop(1, 40, c.unit);
        setTDendurance(1, 40, 2, c.bow);
        setTDendurance(1, 40, 3, c.stern);
        setTDdecSpeed(1, 40, c.flooding);
        setTDdecSpeed2(1, 40, c.engine);
        EXPECT_EQ(compTDdamageSpeed(1, 40, c.speed), c.expected);
    }
    EXPECT_TRUE(reportedErrors().empty());
}

// On the map a surface ship's maximum comes from its own speed, and troop 1 gets 32 against the 30
// of country 7's plain ship. A submarine's maximum follows its layer, and in battle the layers set
// the speed.
TEST_F(TroopMovementTest, MaximumSpeedIsTheSurfacesOnTheMapAndTheLayersInBattle) {
    makeTroop(0, 1, unit::kShip, 1, 1);
    makeTroop(0, 2, unit::kSub, 1, 2);
    setTDupSpeed(0, 1, 2);
    setLayer(0, 2, 2);
    setUDmode(0);
    EXPECT_EQ(getTDmaxSpeed(0, 1), 32);
    EXPECT_EQ(getTDmaxSpeed(0, 2), 16);
    setUDmode(1);
    setLayer(0, 1, 4);
    EXPECT_EQ(getTDmaxSpeed(0, 1), 32);
    EXPECT_EQ(getTDmaxSpeed(0, 2), 8);
    setTDendurance(0, 1, 3, 500);
    // 37 % off 32 is 20.16, which is cut down to 20.
    EXPECT_EQ(compTDmaxSpeed(0, 1), 20); // 32 less 37 %
    // Countries past the scenario's are still troops here.
    setUDmode(0);
    makeTroop(7, 3, unit::kShip, 1, 3);
    EXPECT_EQ(compTDmaxSpeed(7, 3), 30);
    // Country 10 is rejected and reported once, while country 7 still answered above.
    EXPECT_EQ(getTDmaxSpeed(10, 0), 0);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"国番号(getTDmaxSpeed)\n"});
}

TEST_F(TroopMovementTest, CurrentSpeedFollowsTheSpeedTypeWithinTheMaximum) {
    struct Case {
        WORD speedType;
        BYTE flooding;
        WORD speed;
    };
    // The speed type goes in the port word. 0x4000 gives 18 whether or not 0x2000 is also set,
    // 0x2000 alone gives 7 and 0x1000 stops the ship. Flooding of 1 lowers the maximum to 20, so
    // it caps type 0 but leaves the 18 of 0x4000 as it is.
    const Case cases[] = {{0, 0, 30},     {0x4000, 0, 18}, {0x6000, 0, 18}, {0x2000, 0, 7},
                          {0x1000, 0, 0}, {0, 1, 20},      {0x4000, 1, 18}};
    makeTroop(0, 1, unit::kShip, 1, 1);
    setLayer(0, 1, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed type " << std::hex << c.speedType);
        // Writes the raw word little-endian, so adjustTDspeed sees exactly the case's bits.
        BYTE* word = troopRecordAt(0, 1, "test") + troop_field::kPortWord;
        storeLe16(word, c.speedType);
        setTDdecSpeed(0, 1, c.flooding);
        adjustTDspeed(0, 1);
        EXPECT_EQ(getTDspeed(0, 1), c.speed);
        // The stored speed after adjustTDspeed and the computed one must agree for every case.
        EXPECT_EQ(compTDspeed(0, 1), c.speed);
    }
}

TEST_F(TroopMovementTest, LayerMovesRecordDirectionTargetAndTime) {
    makeTroop(0, 1, unit::kShip, 1, 6);
    setLayer(0, 1, 4);
    struct Step {
        WORD layer;
        int forced;
        BYTE upDown;
        WORD udCount;
    };
    // The steps run in order from layer 4, and each one builds on the state the one before left. A
    // repeat of an unforced move to the same target keeps the byte and the count. The move back to
    // the current layer clears the byte but leaves the count at 3.
    const Step steps[] = {
        {2, 0, 0x42, 5}, // down: the descent time
        {2, 1, 0x42, 5}, // already on the way there: nothing changes
        {1, 1, 0x61, 5}, // a new target, forced
        {7, 0, 0x87, 3}, // up: the climb time
        {4, 0, 0x00, 3}, // the current layer ends any move
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "to layer " << s.layer);
        moveTDcPosition(0, 1, s.layer, s.forced);
        EXPECT_EQ(upDownOf(6), s.upDown);
        EXPECT_EQ(getTDudCount(0, 1), s.udCount);
    }
    // Layer 11 is out of range, so it is reported and nothing is moved.
    moveTDcPosition(0, 1, 11, 0);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"階層番号(moveTDcPosition)\n"});
}

TEST_F(TroopMovementTest, MoveTargetsClearAndShift) {
    makeTroop(0, 1, unit::kShip, 1, 6);
    for (WORD slot = 0; slot < 4; ++slot) {
        const WORD p[2] = {static_cast<WORD>(slot * 10), static_cast<WORD>(slot * 10 + 1)};
        setTDtarget(0, 1, p, slot);
    }
    // Slot 0's point (0, 1) is dropped and the other slots shift down one. The freed last slot
    // reads kNoTargetPoint.
    cutTDtarget(0, 1);
    std::array<WORD, 8> points{};
    for (WORD slot = 0; slot < 4; ++slot)
        getTDtarget(0, 1, points.data() + 2 * slot, slot);
    EXPECT_EQ(points, (std::array<WORD, 8>{10, 11, 20, 21, 30, 31, kNoTargetPoint, kNoTargetPoint}));
    clrTDtarget(0, 1);
    for (WORD slot = 0; slot < 4; ++slot)
        getTDtarget(0, 1, points.data() + 2 * slot, slot);
    std::array<WORD, 8> none{};
    none.fill(kNoTargetPoint);
    EXPECT_EQ(points, none);
}

TEST_F(TroopMovementTest, TargetPositionAndPresenceOfTroopsAndBuildings) {
    makeTroop(0, 1, unit::kShip, 1, 6);
    makeTroop(1, 5, unit::kShip, 1, 7);
    const WORD at[2] = {100, 200};
    setTDposition(1, 5, at);
    // Points at the start of troop 1's tactical record, the base that the kTCountry and kTTroop
    // offsets are added to.
    BYTE* tac = troopFieldAt(TroopRecordKind::Tactical, 0, 0, 1, "test");
    WORD out[2] = {0xEEEE, 0xEEEE};

    // With no target set, both checks answer 0 and the output point is left as it was.
    EXPECT_EQ(compTDtPosition(0, 1, out), 0);
    EXPECT_EQ(checkTDtEnter(0, 1), 0);
    EXPECT_EQ(out[0], 0xEEEE);

    // These fields hold country and troop plus one, so 2 and 6 name troop 5 of country 1.
    tac[tac_troop_field::kTCountry] = 2; // troop 5 of country 1
    storeLe16(tac + tac_troop_field::kTTroop, 6);
    EXPECT_EQ(compTDtPosition(0, 1, out), 1);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[1], 200);
    EXPECT_EQ(checkTDtEnter(0, 1), 1);
    setTDfCarry(1, 5);
    // A target carried aboard, or one that no longer exists, is not counted as entered.
    EXPECT_EQ(checkTDtEnter(0, 1), 0); // aboard its carrier, off the map
    resetTDfCarry(1, 5);
    bresetTDstatus(1, 5, 0x01);
    EXPECT_EQ(checkTDtEnter(0, 1), 0);

    // Buildings of the battle's base: base 0 has building 0 standing at cell (10, 10).
    setUDselBase(1);
    setTDmCountry(0, 1, 11);
    setTDmTroop(0, 1, 1);
    EXPECT_EQ(compTDmPosition(0, 1, out), 1);
    EXPECT_EQ(out[0], 84);
    EXPECT_EQ(out[1], 84);
    EXPECT_EQ(checkTDmEnter(0, 1), 1);
    setUDselBase(2); // base 1: building 1 is destroyed
    setTDmTroop(0, 1, 2);
    EXPECT_EQ(checkTDmEnter(0, 1), 0);
    // Each of these answers depends on the state of one building: a destroyed building and one not
    // in use both give 0.
    setUDselBase(4); // base 3: building 0 is not in use
    setTDmTroop(0, 1, 1);
    EXPECT_EQ(checkTDmEnter(0, 1), 0);
    EXPECT_TRUE(reportedErrors().empty());

    // A target number past its table is reported, not answered with a stale point.
    storeLe16(tac + tac_troop_field::kTTroop, 3000);
    tac[tac_troop_field::kTCountry] = 2;
    out[0] = 0xEEEE;
    EXPECT_EQ(compTDtPosition(0, 1, out), 0);
    EXPECT_EQ(out[0], 0xEEEE);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"部隊番号(compTDtPosition)\n"});
}

TEST_F(TroopMovementTest, CarriedTroopsOnTheMapAndInBattle) {
    setUDmode(0);
    makeTroop(0, 100, unit::kCarrier, 2, 0);
    board(0, 200, 100, 3, 1);
    board(0, 201, 100, 3, 2);
    board(0, 202, 100);
    setTDtype(0, 202, 3); // new, not yet deployed
    board(0, 203, 100);
    bresetTDstatus(0, 203, 0x01); // gone
    board(0, 204, 99);
    board(0, 207, 100, 3, 3);
    // On the map, type 3 (203 gone), troop 202 and troop 204 on another carrier are left out. The
    // rest come in troop-number order.
    EXPECT_EQ(carried(0, 100, 0), (std::vector<WORD>{200, 201, 207}));

    // In battle only the table's troops count: on the map and loaded, or also launched with 1.
    setUDmode(1);
    clearTTT();
    for (WORD t : {100, 200, 201, 207})
        EXPECT_EQ(setTTTtroop(0, t), 1);
    board(0, 208, 100, 3, 4);
    bsetTDstatus2(0, 100, 0x02);
    bsetTDstatus2(0, 200, 0x02);
    bsetTDstatus2(0, 201, 0x02);
    resetTDfCarry(0, 201);       // launched
    bsetTDstatus2(0, 207, 0x0A); // entered but not active
    EXPECT_EQ(carried(0, 100, 0), (std::vector<WORD>{200}));
    EXPECT_EQ(carried(0, 100, 1), (std::vector<WORD>{200, 201}));
    // With a null buffer the call still returns the count.
    EXPECT_EQ(listTDcarried(0, 100, nullptr, 1), 2);
}

// A battle's set-up keeps who carries whom: every later write of a carrier field, a record or the
// table must show in the answers, which must be the walk's, troop for troop.
TEST_F(TroopMovementTest, KeptCarriedListsFollowEveryWrite) {
    setUDmode(0);
    makeTroop(0, 100, unit::kCarrier, 2, 0);
    makeTroop(0, 99, unit::kCarrier, 2, 1);
    board(0, 200, 100);
    board(0, 207, 100);
    board(0, 204, 99);
    const std::vector<WORD> walked = carried(0, 100, 0);
    ASSERT_EQ(walked, (std::vector<WORD>{200, 207}));

    std::vector<WORD> kept;
    // Outside a scope nothing is kept, so the answers come from a walk over the records.
    EXPECT_FALSE(keptCarriedCandidates(0, 100, kept)) << "nothing is kept without a scope";
    {
        const CarriedTroopsScope scope;
        EXPECT_EQ(carried(0, 100, 0), walked);
        EXPECT_EQ(carried(0, 99, 0), (std::vector<WORD>{204}));

        board(0, 203, 100); // boards after the lists were made
        EXPECT_EQ(carried(0, 100, 0), (std::vector<WORD>{200, 203, 207}));
        setTDnoCarrier(0, 200, 0); // leaves
        // Writing 101 moves troop 204 from carrier 99 to carrier 100, and both lists must follow
        // at once.
        setTDnoCarrier(0, 204, 101);
        EXPECT_EQ(carried(0, 100, 0), (std::vector<WORD>{203, 204, 207}));
        EXPECT_TRUE(carried(0, 99, 0).empty());

        // Existence and type are read from the record at each answer.
        bresetTDstatus(0, 203, 0x01);
        setTDtype(0, 207, 3);
        EXPECT_EQ(carried(0, 100, 0), (std::vector<WORD>{204}));

        // A record written whole, and the table written round the accessors.
        storeLe16(troopRecordAt(0, 210, "test") + troop_field::kNoCarrier, 101);
        troopRecordAt(0, 210, "test")[troop_field::kStatus] = 0x01;
        troopRecordWritten(0, 210);
        EXPECT_EQ(carried(0, 100, 0), (std::vector<WORD>{204, 210}));
        storeLe16(troopRecordAt(0, 204, "test") + troop_field::kNoCarrier, 100);
        // After a raw write to a different record, troopTableWritten makes the kept lists re-read
        // the whole table. Troop 204 then goes back to carrier 99.
        troopTableWritten();
        EXPECT_EQ(carried(0, 100, 0), (std::vector<WORD>{210}));
        EXPECT_EQ(carried(0, 99, 0), (std::vector<WORD>{204}));
    }
    // Once the scope has ended a write round the reports is seen again.
    storeLe16(troopRecordAt(0, 204, "test") + troop_field::kNoCarrier, 101);
    EXPECT_FALSE(keptCarriedCandidates(0, 100, kept));
    EXPECT_EQ(carried(0, 100, 0), (std::vector<WORD>{204, 210}));
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(TroopMovementTest, TroopsHeldByTheBattlesBase) {
    setUDselBase(2); // base 1, owned by country 1
    makeTroop(1, 3, unit::kDivision, 1, 0);
    // This troop is held for country 1, while troop 4's 0x8000 + 1 does not count for this base.
    // Answers pack the country with the troop, so 0x1003 is country 1, troop 3.
    setTDnoCarrier(1, 3, 0x8001 + 1); // held for country 1
    makeTroop(1, 4, unit::kDivision, 1, 1);
    setTDnoCarrier(1, 4, 0x8000 + 1);
    makeTroop(2, 5, unit::kDivision, 1, 2);
    setTDnoCarrier(2, 5, 0x8001 + 1);
    setUDmode(0);
    // On the map only the asked country's troops are looked at, so troop 5 of country 2 is absent.
    EXPECT_EQ(carried(1, kBaseHolder, 0), (std::vector<WORD>{0x1003}));
    // In battle every country's troops in the table are looked at.
    setUDmode(1);
    for (WORD c : {1, 2}) {
        const WORD t = c == 1 ? 3 : 5;
        EXPECT_EQ(setTTTtroop(c, t), 1);
        bsetTDstatus2(c, t, 0x03);
    }
    EXPECT_EQ(carried(1, kBaseHolder, 0), (std::vector<WORD>{0x1003, 0x2005}));
}

TEST_F(TroopMovementTest, CarrierRoomCountsLoadTroopLimitAndDeckDamage) {
    setUDmode(0);
    // Per the comments, room is 10 for each ship and each aircraft takes 2. So 20 less 2 × 6
    // leaves 8.
    makeTroop(0, 100, unit::kCarrier, 2); // room 20
    board(0, 200, 100, 3);                // takes 6
    board(0, 201, 100, 3);
    EXPECT_EQ(compTDrCarrier(0, 100), 8);
    EXPECT_EQ(compTDrCarriernonTroop(0, 100), 8);

    setTDnum(0, 100, 1); // lost a ship: 12 aboard room 10
    // Twelve aboard against room 10 gives 0, not a wrapped value.
    EXPECT_EQ(compTDrCarrier(0, 100), 0);
    EXPECT_EQ(compTDrCarriernonTroop(0, 100), 0);

    setTDnum(0, 100, 5); // room 50; twelve troops of 2 each
    for (WORD t = 202; t < 212; ++t)
        board(0, t, 100, 1);
    setTDnum(0, 200, 1);
    setTDnum(0, 201, 1);
    EXPECT_EQ(compTDrCarrier(0, 100), 0);
    // Twelve troops aboard leave compTDrCarrier no room at all. compTDrCarriernonTroop ignores the
    // troop count and gives 50 less 12 × 2 = 26.
    EXPECT_EQ(compTDrCarriernonTroop(0, 100), 26);

    setTDstatusDamage(0, 100, 0x10);
    // Deck damage 0x10 leaves both functions at 0.
    EXPECT_EQ(compTDrCarrier(0, 100), 0);
    EXPECT_EQ(compTDrCarriernonTroop(0, 100), 0);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(TroopMovementTest, FitNeedsMatchingKindsAndRoom) {
    setUDmode(0);
    makeTroop(0, 100, unit::kCarrier, 1); // room 10
    board(0, 200, 100, 3);                // 6 aboard, 4 left
    makeTroop(0, 300, unit::kCarried, 2); // needs 4
    makeTroop(0, 301, unit::kCarried, 3); // needs 6
    makeTroop(0, 302, unit::kShip, 1);
    struct Case {
        WORD troop, carrier;
        int checkRoom;
        BYTE fits;
    };
    // Without a room check, troop 301 fits on kinds alone. A troop already aboard fits even when
    // its own load would overflow.
    const Case cases[] = {
        {300, 100, 1, 1}, {301, 100, 1, 0}, {301, 100, 0, 1}, {302, 100, 0, 0}, // a ship does not board
        {300, 302, 0, 0}, // a ship without a hangar carries nothing
        {200, 100, 1, 1}, // already aboard, even with no room for it again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.troop << " onto " << c.carrier << " room check " << c.checkRoom);
        EXPECT_EQ(checkTrooptoCarrier(0, c.troop, c.carrier, c.checkRoom), c.fits);
    }
    // Each bad number is reported once, in call order, and the call answers 0.
    EXPECT_EQ(checkTrooptoCarrier(10, 0, 0, 0), 0);
    EXPECT_EQ(checkTrooptoCarrier(0, 850, 0, 0), 0);
    EXPECT_EQ(checkTrooptoCarrier(0, 0, 850, 0), 0);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{"国番号(checkTrooptoCarrier)\n",
                                                          "搭載部隊番号(checkTrooptoCarrier)\n",
                                                          "搭載先部隊番号(checkTrooptoCarrier)\n"}));
}

// Only existing ships in service count as squadron members. Types 0 and 4 count, type 3 does not,
// and divisions and aircraft never do.
TEST_F(TroopMovementTest, SubordinatesAreShipsInService) {
    struct Case {
        const char* what;
        WORD unit;
        BYTE type;
        bool exists;
        BYTE subord;
    };
    const Case cases[] = {
        {"ship", unit::kShip, 0, true, 1},         {"submarine", unit::kSub, 4, true, 1},
        {"new ship", unit::kShip, 3, true, 0},     {"gone", unit::kShip, 0, false, 0},
        {"division", unit::kDivision, 0, true, 0}, {"aircraft", unit::kBomber, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTroop(3, 9, c.unit);
        setTDtype(3, 9, c.type);
        setTDnoCorps(3, 9, 5);
        if (!c.exists) bresetTDstatus(3, 9, 0x01);
        EXPECT_EQ(checkTDsubord(3, 9), c.subord);
        EXPECT_EQ(checkTDsubordFor(3, 9, 5), c.subord);
        // The result is 1 only for the troop's own squadron. Squadron 6 gives 0.
        EXPECT_EQ(checkTDsubordFor(3, 9, 6), 0);
    }
    // Squadron 96 is rejected and reported, not answered as an empty squadron.
    EXPECT_EQ(checkTDsubordFor(3, 9, 96), 0);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"戦隊番号(checkTDsubordFor)\n"});
}

} // namespace
