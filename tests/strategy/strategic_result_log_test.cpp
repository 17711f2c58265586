/*
 * Checks the strategic result log, a ring of kStrResultCount entries of kStrResultEntrySize bytes.
 * The tests cover the byte layout of point and event entries, how the first shown entry follows
 * the newest ones within eight lines, wrap-around and reset. They also check a save made of two
 * 16-bit indexes and then the ring, which loads back and refuses damaged or short files without
 * touching the ring. Each test allocates the log first and frees it afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/data_module.h"
#include "strategy/strategic_result_log.h"
#include "support/data_fixture.h"
#include "support/test_env.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class StrResultLogTest : public ::testing::Test {
  protected:
    // Allocation reports 1 on success; any other value stops the test before an entry is written.
    void SetUp() override { ASSERT_EQ(allocStrResultLog(), 1); }
    void TearDown() override { freeStrResultLog(); }
    static Bytes ring() { return {viewStrResultLog().begin(), viewStrResultLog().end()}; }
    // Entries lie end to end, so entry(n + 1) also serves as the end of entry n.
    static const BYTE* entry(int n) { return viewStrResultLog().data() + n * kStrResultEntrySize; }
};

TEST_F(StrResultLogTest, EntriesCarryTheirFieldsAndLineCounts) {
    const BYTE date[3] = {17, 6, 30};
    addStrResultPoint(0x0005, 0x00200010, date);
    addStrResultEvent(4, 0, 0x00030002, date);
    addStrResultEvent(4, 7, 0x00030002, date);
    // A point entry has kind 2 in byte 0. Bytes 2-3 hold the 16-bit value 5. Bytes 4-7 hold
    // 0x00200010 little-endian, bytes 10-12 the date, and byte 13 its three lines.
    const Bytes point = {2, 0, 5, 0, 0x10, 0, 0x20, 0, 0, 0, 17, 6, 30, 3};
    EXPECT_EQ(Bytes(entry(0), entry(1)), point);
    EXPECT_EQ(entry(1)[0], 3);
    // An event entry has kind 3, its first argument in byte 1, its WORD in bytes 8-9 and two
    // lines.
    EXPECT_EQ(entry(1)[1], 4);
    EXPECT_EQ(loadLe16(entry(1) + 8), 0);
    EXPECT_EQ(entry(1)[13], 2);
    EXPECT_EQ(loadLe16(entry(2) + 8), 7);
    EXPECT_EQ(getStrResultNext(), 3);
}

TEST_F(StrResultLogTest, FirstShownFollowsTheNewestAndTheRingWraps) {
    const BYTE date[3] = {1, 1, 1};
    // 3 + 2 + 2 lines fit in the eight: all three show.
    addStrResultPoint(1, 0, date);
    addStrResultEvent(1, 1, 0, date);
    addStrResultEvent(1, 1, 0, date);
    EXPECT_EQ(getStrResultFirstShown(), 0);
    // A fourth entry pushes the first out.
    addStrResultEvent(1, 1, 0, date);
    // Adding 2 lines makes 9, past the eight, so the first entry drops out and 2 + 2 + 2 lines
    // remain.
    EXPECT_EQ(getStrResultFirstShown(), 1);

    // This brings the total to kStrResultCount entries, so the next index wraps to 0.
    for (int k = 4; k < kStrResultCount; ++k)
        addStrResultEvent(2, 1, 0, date);
    EXPECT_EQ(getStrResultNext(), 0);
    // The 1,001st entry overwrites the first.
    addStrResultPoint(0x3FF, 0, date);
    EXPECT_EQ(getStrResultNext(), 1);
    EXPECT_EQ(entry(0)[0], 2);
    EXPECT_EQ(loadLe16(entry(0) + 2), 0x3FF);
    resetStrResultLog();
    EXPECT_EQ(ring(), Bytes(kStrResultRingSize, 0));
    EXPECT_EQ(getStrResultNext(), 0);
}

TEST_F(StrResultLogTest, SaveLoadsBackAndDamageIsRefused) {
    const auto dir = qorv::test::makeScratchDir("str_result");
    const BYTE date[3] = {20, 12, 8};
    for (int k = 0; k < 6; ++k)
        addStrResultEvent(static_cast<BYTE>(k), static_cast<WORD>(k), 0x00010001u * k, date);
    const Bytes before = ring();
    const Bytes saved = qorv::test::saveWith(dir / "s.bin", saveStrResultLog);
    ASSERT_EQ(saved.size(), sizeStrResultLog());
    // The save holds the first shown index, then the next index, both little-endian, and then the
    // whole ring.
    EXPECT_EQ(loadLe16(saved.data()), getStrResultFirstShown());
    EXPECT_EQ(loadLe16(saved.data() + 2), 6);
    EXPECT_EQ(Bytes(saved.begin() + 4, saved.end()), before);

    resetStrResultLog();
    ASSERT_EQ(qorv::test::loadWith(dir / "s.bin", loadStrResultLog), 1);
    EXPECT_EQ(ring(), before);
    EXPECT_EQ(getStrResultNext(), 6);
    EXPECT_EQ(qorv::test::saveWith(dir / "again.bin", saveStrResultLog), saved);

    struct Case {
        const char* what;
        std::size_t offset;
        BYTE value;
    };
    // The offsets work out as follows. Offset 1 is the high byte of the first shown index and
    // offset 3 that of the next index. 4 + 13 is the line count of the first entry, 4 + 14 + 13
    // that of the second, and 4 + 28 the kind of the third.
    const Case cases[] = {
        {"first shown index past the ring", 1, 0x04}, // 0x0400 = 1024
        {"next index past the ring", 3, 0x04},        {"entry of one line", 4 + 13, 1},
        {"entry of five lines", 4 + 14 + 13, 5},      {"unknown kind", 4 + 28, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = saved;
        bad[c.offset] = c.value;
        qorv::test::writeBytes(dir / "bad.bin", bad);
        EXPECT_EQ(qorv::test::loadWith(dir / "bad.bin", loadStrResultLog), 0);
        // A refused load leaves both the ring and the next index as they were.
        EXPECT_EQ(ring(), before);
        EXPECT_EQ(getStrResultNext(), 6);
    }
    qorv::test::writeBytes(dir / "short.bin", Bytes(saved.begin(), saved.end() - 1));
    EXPECT_EQ(qorv::test::loadWith(dir / "short.bin", loadStrResultLog), 0);
    EXPECT_EQ(ring(), before);
}

} // namespace
