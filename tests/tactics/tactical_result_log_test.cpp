/*
 * Tests the tactical result log, a ring of kTacResultRecordSize-byte records filled by
 * addTacResultAttack. The ring has a write index, a top index that follows the newest three
 * records, a wrapped flag and a copy of the last record kept during ship test battles. Save and
 * load round-trip this state, and a damaged save is refused. Each fixture initialises the log
 * after its scenario setup and exits it before teardown. The second fixture checks how the last
 * two fields of a record depend on the target's kind and state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/data_module.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_membership.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "support/combat_fixture.h"
#include "support/data_fixture.h"
#include "support/test_env.h"
#include "tactics/tactical_result_log.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class TacResultLogTest : public qorv::test::TinyScenarioTest {
  protected:
    void SetUp() override {
        TinyScenarioTest::SetUp();
        ASSERT_EQ(initTacResultLog(), 1);
    }
    void TearDown() override {
        exitTacResultLog();
        TinyScenarioTest::TearDown();
    }
    // Copies every byte of the ring, so comparisons also cover untouched and zeroed slots.
    static Bytes ring() { return {viewTacResultLog().begin(), viewTacResultLog().end()}; }
    // n must name a slot inside the ring; the slice is taken at n × kTacResultRecordSize with no
    // bound.
    static Bytes record(int n) {
        const BYTE* r = viewTacResultLog().data() + n * kTacResultRecordSize;
        return {r, r + kTacResultRecordSize};
    }
    // A building of the battle's base hit by troop 5 of country 2.
    static void addBuildingHit(WORD hits) {
        const BYTE date[6] = {16, 12, 8, 14, 35, 0};
        addTacResultAttack(date, 2, 5, 300, 4, 10, 3, hits, 90, 60);
    }
};

TEST_F(TacResultLogTest, RecordsKeepTheCallersValuesForBuildings) {
    addBuildingHit(2);
    const BYTE date[6] = {16, 12, 8, 23, 59, 0};
    addTacResultAttack(date, 11, 0, 0, 7, 1, 0x123, 0, 12, 0);
    // Layout traced from the call: byte 0 is the kind (1); bytes 1 and 2 hold date[3] and date[4];
    // 300 becomes 0x2C,0x01 little-endian; country 2 and troop 5 pack as 2<<12|5 = 0x2005. Target
    // 10/3 packs the same way as 0xA003, followed by the hits, 90 and 60.
    const Bytes building = {1, 14, 35, 0x2C, 0x01, 0x05, 0x20, 4, 0, 0x03, 0xA0, 2, 0, 90, 0, 60, 0};
    EXPECT_EQ(record(0), building);
    const Bytes losses = {1, 23, 59, 0, 0, 0x00, 0xB0, 7, 0, 0x23, 0x11, 0, 0, 12, 0, 0, 0};
    EXPECT_EQ(record(1), losses);
    EXPECT_EQ(getTacResultWriteIndex(), 2);
    BYTE kept[kTacResultRecordSize];
    // Outside a ship test battle nothing is kept, so the call returns 0.
    EXPECT_EQ(getTacResultLast(kept), 0u); // no ship test battle running
}

TEST_F(TacResultLogTest, ViewFollowsTheNewestThreeAndTheRingWraps) {
    struct Step {
        int added;
        WORD top;
    };
    // The top stays 0 until there are four records, then trails the write index by three: 4
    // records give 1 and 1000 give 997.
    const Step steps[] = {{1, 0}, {2, 0}, {3, 0}, {4, 1}, {1000, 997}};
    int added = 0;
    for (const Step& s : steps) {
        while (added < s.added) {
            addBuildingHit(static_cast<WORD>(added));
            ++added;
        }
        SCOPED_TRACE(s.added);
        EXPECT_EQ(getTacResultTopIndex(), s.top);
    }
    // After 1000 records the write index is back at 0 and the wrapped flag is set.
    EXPECT_EQ(getTacResultWriteIndex(), 0);
    EXPECT_EQ(isTacResultLogWrapped(), 1u);
    // The 1,001st record overwrites slot 0; the top steps back across the seam.
    addBuildingHit(4321);
    EXPECT_EQ(loadLe16(record(0).data() + 11), 4321);
    // The write index is now 1, so the top is (1 − 3 + 1000) % 1000 = 998.
    EXPECT_EQ(getTacResultTopIndex(), 998);
    clearTacResultLog();
    EXPECT_EQ(ring(), Bytes(kTacResultRingSize, 0));
    EXPECT_EQ(isTacResultLogWrapped(), 0u);
}

TEST_F(TacResultLogTest, ShipTestBattleKeepsItsLastRecord) {
    // While ShipTest is set, each added record is also kept. Record 2, added after the reset, is
    // not kept, so the copy matches slot 1.
    setUDfGlobal(ProgressFlag::ShipTest);
    addBuildingHit(1);
    addBuildingHit(9);
    resetUDfGlobal(ProgressFlag::ShipTest);
    addBuildingHit(3);
    BYTE kept[kTacResultRecordSize];
    ASSERT_EQ(getTacResultLast(kept), 1u);
    EXPECT_EQ(Bytes(kept, kept + kTacResultRecordSize), record(1));
}

TEST_F(TacResultLogTest, SaveLoadsBackAndDamageIsRefused) {
    for (WORD k = 0; k < 5; ++k)
        addBuildingHit(k);
    const Bytes before = ring();
    // The saved image is the top index and the write index as little-endian words, followed by the
    // raw ring.
    const Bytes saved = qorv::test::saveWith(scratch("log.bin"), saveTacResultLog);
    ASSERT_EQ(saved.size(), getTacResultLogSize());
    EXPECT_EQ(loadLe16(saved.data()), 2);
    EXPECT_EQ(loadLe16(saved.data() + 2), 5);
    EXPECT_EQ(Bytes(saved.begin() + 4, saved.end()), before);

    clearTacResultLog();
    ASSERT_EQ(qorv::test::loadWith(scratch("log.bin"), loadTacResultLog), 1);
    EXPECT_EQ(ring(), before);
    EXPECT_EQ(getTacResultTopIndex(), 2);
    EXPECT_EQ(getTacResultWriteIndex(), 5);

    struct Case {
        const char* what;
        std::size_t offset;
        BYTE value;
    };
    // Raising the top's high byte gives 0x0402 = 1026 and the write index becomes 0xFF05, both
    // past the ring; slot 3 gets kind 2.
    const Case cases[] = {
        {"top index past the ring", 1, 0x04},
        {"write index past the ring", 3, 0xFF},
        {"record of an unknown kind", 4 + 3 * kTacResultRecordSize, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = saved;
        bad[c.offset] = c.value;
        qorv::test::writeBytes(scratch("bad.bin"), bad);
        EXPECT_EQ(qorv::test::loadWith(scratch("bad.bin"), loadTacResultLog), 0);
        // A refused load changes neither the ring nor the indices.
        EXPECT_EQ(ring(), before);
        EXPECT_EQ(getTacResultWriteIndex(), 5);
    }
    // A file one byte short of the full size is refused as well.
    qorv::test::writeBytes(scratch("short.bin"), Bytes(saved.begin(), saved.end() - 1));
    EXPECT_EQ(qorv::test::loadWith(scratch("short.bin"), loadTacResultLog), 0);
    EXPECT_EQ(ring(), before);
}

} // namespace

namespace {

class TacResultTargetTest : public qorv::test::CombatTest {
  protected:
    void SetUp() override {
        CombatTest::SetUp();
        ASSERT_EQ(initTacResultLog(), 1);
    }
    void TearDown() override {
        exitTacResultLog();
        CombatTest::TearDown();
    }
    static const BYTE* last() {
        // Slot of the newest record: the write index minus one, wrapping so that 0 gives
        // kTacResultCount − 1.
        const WORD n = static_cast<WORD>((getTacResultWriteIndex() + kTacResultCount - 1) % kTacResultCount);
        return viewTacResultLog().data() + n * kTacResultRecordSize;
    }
};

// The last two fields follow the target: a ship's hit part and damage state (sunk once gone), the
// aircraft or men a troop has left, nothing left once it is gone.
TEST_F(TacResultTargetTest, TheLastFieldsFollowTheTargetsKind) {
    using namespace qorv::test::combat_unit;
    makeTroop(1, 0, kShip);
    storeLe16(troopRecordAt(1, 0, "test", TroopCountryBound::All) + troop_field::kEndurance + 4,
              1); // part 2 wrecked
    makeTroop(1, 1, kBomber, 7);
    makeTroop(1, 2, kDivision);
    storeLe16(troopRecordAt(1, 2, "test", TroopCountryBound::All) + troop_field::kEndurance, 321); // men left
    makeTroop(1, 3, kShip);
    troopRecordAt(1, 3, "test", TroopCountryBound::All)[troop_field::kStatus] = 0; // sunk
    makeTroop(1, 4, kBomber, 3);
    troopRecordAt(1, 4, "test", TroopCountryBound::All)[troop_field::kStatus] = 0; // shot down
    troopRecordWritten(1, 3);
    troopRecordWritten(1, 4);
    const BYTE date[6] = {16, 12, 8, 9, 10, 0};

    // For a ship, byte 13 keeps only the low byte of 0x0302, and byte 14 takes the damage state of
    // that part.
    addTacResultAttack(date, 0, 1, 5, 2, 1, 0, 1, 0x0302, 999);
    EXPECT_EQ(last()[13], 0x02); // the part hit
    EXPECT_EQ(last()[14], compTDendurance(1, 0, 2));
    EXPECT_NE(last()[14], 0);
    EXPECT_EQ(loadLe16(last() + 15), 0);

    // For the sunk ship, byte 14 is 4 and the caller's 4 is kept in byte 13.
    addTacResultAttack(date, 0, 1, 5, 2, 1, 3, 1, 4, 999);
    EXPECT_EQ(last()[13], 4);
    EXPECT_EQ(last()[14], 4);

    // For aircraft, bytes 13–14 keep the caller's 9, while bytes 15–16 hold the 7 aircraft left
    // instead of the caller's 999.
    addTacResultAttack(date, 0, 1, 5, 2, 1, 1, 1, 9, 999);
    EXPECT_EQ(loadLe16(last() + 13), 9);
    EXPECT_EQ(loadLe16(last() + 15), 7);

    addTacResultAttack(date, 0, 1, 5, 2, 1, 4, 1, 9, 999);
    EXPECT_EQ(loadLe16(last() + 15), 0);

    // For a division, bytes 15–16 hold the 321 men left.
    addTacResultAttack(date, 0, 1, 5, 2, 1, 2, 1, 50, 999);
    EXPECT_EQ(loadLe16(last() + 13), 50);
    EXPECT_EQ(loadLe16(last() + 15), 321);
}

} // namespace
