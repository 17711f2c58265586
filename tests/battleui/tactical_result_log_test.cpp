/*
 * Tests the tactical result log, a ring of fixed-size records filled by addTacResultAttack: the
 * byte layout of a record, how the top index follows the newest three records and wraps after
 * 1,000, the record kept while UD flag 200 is set, and saving and loading with damaged or short
 * files refused. Each test starts after initTacResultLog succeeds and ends with exitTacResultLog,
 * so every test sees an empty ring.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battleui/tactical_result_log.h"
#include "data/data_module.h"
#include "data/game_state.h"
#include "support/data_fixture.h"
#include "support/test_env.h"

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
    static Bytes ring() { return {viewTacResultLog().begin(), viewTacResultLog().end()}; }
    // Slot n starts n × kTacResultRecordSize bytes into the ring.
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
    // Worked layout of 17 bytes: kind byte 1, hour and minute from date[3] and date[4], 300 as a
    // little-endian word (2C 01), troop 5 | country 2 << 12 = 0x2005, then 4, then 10 << 12 | 3 =
    // 0xA003, hits 2 at offset 11, then 90 and 60.
    const Bytes building = {1, 14, 35, 0x2C, 0x01, 0x05, 0x20, 4, 0, 0x03, 0xA0, 2, 0, 90, 0, 60, 0};
    EXPECT_EQ(record(0), building);
    // Country 11 with troop 0 packs to 0xB000, and 1 << 12 | 0x123 gives 0x1123.
    const Bytes losses = {1, 23, 59, 0, 0, 0x00, 0xB0, 7, 0, 0x23, 0x11, 0, 0, 12, 0, 0, 0};
    EXPECT_EQ(record(1), losses);
    EXPECT_EQ(getTacResultWriteIndex(), 2);
    BYTE kept[kTacResultRecordSize];
    EXPECT_EQ(getTacResultLast(kept), 0u); // no ship test battle running
}

TEST_F(TacResultLogTest, ViewFollowsTheNewestThreeAndTheRingWraps) {
    struct Step {
        int added;
        WORD top;
    };
    // Each step gives a record count and the expected top index: 0 for up to three records, then
    // count − 3, so 1,000 records put it at 997.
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
    // Exactly 1,000 records bring the write index back to 0 and set the wrapped flag.
    EXPECT_EQ(getTacResultWriteIndex(), 0);
    EXPECT_EQ(isTacResultLogWrapped(), 1u);
    // The 1,001st record overwrites slot 0; the top steps back across the seam.
    addBuildingHit(4321);
    EXPECT_EQ(loadLe16(record(0).data() + 11), 4321);
    EXPECT_EQ(getTacResultTopIndex(), 998);
    // Clearing zeroes every byte of the ring and resets the wrapped flag.
    clearTacResultLog();
    EXPECT_EQ(ring(), Bytes(kTacResultRingSize, 0));
    EXPECT_EQ(isTacResultLogWrapped(), 0u);
}

TEST_F(TacResultLogTest, ShipTestBattleKeepsItsLastRecord) {
    // While flag 200 is set, the log keeps the last record written; the record added after the
    // reset does not replace it, so the kept copy matches slot 1.
    setUDfGlobal(200);
    addBuildingHit(1);
    addBuildingHit(9);
    resetUDfGlobal(200);
    addBuildingHit(3);
    BYTE kept[kTacResultRecordSize];
    ASSERT_EQ(getTacResultLast(kept), 1u);
    EXPECT_EQ(Bytes(kept, kept + kTacResultRecordSize), record(1));
}

TEST_F(TacResultLogTest, SaveLoadsBackAndDamageIsRefused) {
    for (WORD k = 0; k < 5; ++k)
        addBuildingHit(k);
    const Bytes before = ring();
    // The saved form is the top index and the write index as little-endian words, then the whole
    // ring; five records give top 2 and write 5.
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
    // Byte 1 turns the top index into 0x0402 = 1026, byte 3 turns the write index into 0xFF05 =
    // 65285, and the third case sets record 3's kind byte to 2. Each refused load returns 0 and
    // leaves the ring and write index as loaded before.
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
        EXPECT_EQ(ring(), before);
        EXPECT_EQ(getTacResultWriteIndex(), 5);
    }
    // A file one byte short is refused in the same way.
    qorv::test::writeBytes(scratch("short.bin"), Bytes(saved.begin(), saved.end() - 1));
    EXPECT_EQ(qorv::test::loadWith(scratch("short.bin"), loadTacResultLog), 0);
    EXPECT_EQ(ring(), before);
}

} // namespace
