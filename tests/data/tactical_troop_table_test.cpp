/*
 * Checks the tactical troop table, which holds two bounded lists of country and number pairs:
 * squadrons and troops. The fixture allocates the table before each test and frees it after, so
 * each test starts with both lists empty. Entries are added with the set calls and read back by
 * index, and a troop's list position becomes its row in getTDnoTac. A block written by saveTTT
 * must load back unchanged, and a damaged block must be refused without touching the table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "support/data_fixture.h"
#include "support/test_env.h"
#include "support/troop_fixture.h"

namespace {

using qorv::test::loadWith;
using qorv::test::reportedErrors;
using qorv::test::saveWith;
using qorv::test::writeBytes;

class TacticalTroopTableTest : public qorv::test::TroopTableTest {
  protected:
    void SetUp() override {
        TroopTableTest::SetUp();
        // Allocation must report 1, or the test stops before any table call.
        ASSERT_EQ(allocTTT(), 1);
    }
    void TearDown() override {
        EXPECT_EQ(freeTTT(), 1);
        TroopTableTest::TearDown();
    }

    // Every entry of both lists, as (country, number) pairs.
    static std::vector<std::pair<WORD, WORD>> entries() {
        std::vector<std::pair<WORD, WORD>> out;
        for (WORD i = 0; i < getTTTcorpsCount(); ++i) {
            WORD c = 0, n = 0;
            getTTTcorps(i, &c, &n);
            out.emplace_back(c, n);
        }
        for (WORD i = 0; i < getTTTtroopCount(); ++i) {
            WORD c = 0, n = 0;
            getTTTtroop(i, &c, &n);
            // Troop numbers get bit 0x1000 so a troop never equals a squadron with the same pair;
            // troop (1, 7) reads as (1, 0x1007).
            out.emplace_back(c, 0x1000 | n);
        }
        return out;
    }

    // Fills the troop list to its end with troops of the five major powers in turn.
    static void fillTroops() {
        WORD next[5] = {};
        for (WORD i = 0; i < kTacTroopListSize; ++i) {
            // Countries cycle 0 to 4, each with its own counter, so no two keys match: i = 7 gives
            // country 2, number 1.
            const WORD c = i % 5;
            ASSERT_EQ(setTTTtroop(c, next[c]++), 1);
        }
    }
};

TEST_F(TacticalTroopTableTest, EntriesKeepCountryAndNumberAndTroopsTakeTheirRow) {
    EXPECT_EQ(setTTTcorps(4, 95), 1);
    EXPECT_EQ(setTTTcorps(0, 0), 1);
    EXPECT_EQ(setTTTtroop(1, 2039), 1);
    EXPECT_EQ(setTTTtroop(9, 99), 1);
    EXPECT_EQ(getTTTcorpsCount(), 2);
    EXPECT_EQ(getTTTtroopCount(), 2);
    EXPECT_EQ(entries(),
              (std::vector<std::pair<WORD, WORD>>{{4, 95}, {0, 0}, {1, 0x1000 | 2039}, {9, 0x1000 | 99}}));
    // Troop rows follow list order: the first troop added gets row 0, the second row 1.
    EXPECT_EQ(getTDnoTac(1, 2039), 0);
    EXPECT_EQ(getTDnoTac(9, 99), 1);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(TacticalTroopTableTest, RangeErrorsAppendAndReadNothing) {
    // Each refused call returns 0 and reports its own message, and the messages come in call
    // order.
    EXPECT_EQ(setTTTcorps(10, 0), 0);
    EXPECT_EQ(setTTTcorps(0, 96), 0);
    EXPECT_EQ(setTTTtroop(10, 0), 0);
    EXPECT_EQ(setTTTtroop(0, 850), 0);
    WORD c = 77, n = 77;
    // Both lists are empty, so index 0 is out of range and the outputs keep their 77s.
    getTTTcorps(0, &c, &n);
    getTTTtroop(0, &c, &n);
    EXPECT_EQ(c, 77);
    EXPECT_EQ(n, 77);
    EXPECT_EQ(getTTTcorpsCount(), 0);
    EXPECT_EQ(getTTTtroopCount(), 0);
    EXPECT_EQ(reportedErrors(),
              (std::vector<std::string>{
                  "国番号が範囲外です(setTTTcorps)\n", "戦隊番号が範囲外です(setTTTcorps)\n",
                  "国番号が範囲外です(setTTTtroop)\n", "戦隊番号が範囲外です(setTTTtroop)\n",
                  "インデックスが範囲外です(getTTTcorps)\n", "インデックスが範囲外です(getTTTtroop)\n"}));
}

TEST_F(TacticalTroopTableTest, FullListsRefuseMoreAndSaySo) {
    fillTroops();
    // Presetting 77 shows whether the refused troop was given a row anyway.
    setTDnoTac(3, 500, 77);
    EXPECT_EQ(setTTTtroop(3, 500), 0);
    EXPECT_EQ(getTTTtroopCount(), kTacTroopListSize);
    EXPECT_EQ(getTDnoTac(3, 500), 77); // no row from this battle

    for (WORD i = 0; i < kTacCorpsListSize; ++i)
        ASSERT_EQ(setTTTcorps(static_cast<WORD>(i / 96), static_cast<WORD>(i % 96)), 1);
    EXPECT_EQ(setTTTcorps(0, 0), 0);
    EXPECT_EQ(getTTTcorpsCount(), kTacCorpsListSize);
    // A full list shows only in the zero return, never as a reported error.
    EXPECT_TRUE(reportedErrors().empty());

    clearTTT();
    EXPECT_EQ(getTTTcorpsCount(), 0);
    EXPECT_EQ(getTTTtroopCount(), 0);
    WORD c = 0, n = 0;
    getTTTtroop(0, &c, &n);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"インデックスが範囲外です(getTTTtroop)\n"});
}

TEST_F(TacticalTroopTableTest, SaveBlockRoundTripsPackedAndRaw) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full lists" : "short lists");
        clearTTT();
        EXPECT_EQ(setTTTcorps(4, 95), 1);
        EXPECT_EQ(setTTTcorps(2, 3), 1);
        if (full)
            fillTroops();
        else
            EXPECT_EQ(setTTTtroop(1, 7), 1);
        const auto before = entries();
        const auto bytes = saveWith(scratch("ttt.sav"), saveTTT);
        EXPECT_EQ(bytes.size(), sizeTTT());
        // Full lists give a two-byte little-endian length and the packed squadron list, then a
        // zero length, 1,000 raw two-byte troops and four bytes of counts.
        if (full) {
            // The troop list of 1,000 different keys does not pack and goes raw behind a zero length.
            EXPECT_EQ(bytes.size(), 2u + (bytes[0] | bytes[1] << 8) + 2u + 2000u + 4u);
        } else {
            EXPECT_LT(bytes.size(), 200u); // mostly zeros: both lists pack
        }

        clearTTT();
        ASSERT_EQ(loadWith(scratch("ttt.sav"), loadTTT), 1);
        EXPECT_EQ(entries(), before);
    }
}

TEST_F(TacticalTroopTableTest, DamagedBlockLeavesTheTableAsItWas) {
    EXPECT_EQ(setTTTcorps(4, 95), 1);
    EXPECT_EQ(setTTTtroop(1, 7), 1);
    auto bytes = saveWith(scratch("ttt.sav"), saveTTT);
    const auto before = entries();

    struct Damage {
        const char* what;
        std::vector<std::uint8_t> file;
    };
    auto withCounts = [&](WORD corps, WORD troops) {
        auto b = bytes;
        // The block ends with the squadron count, then the troop count, each a little-endian WORD;
        // 1001 is written as E9 03.
        const std::size_t at = b.size() - 4;
        b[at] = static_cast<std::uint8_t>(corps);
        b[at + 1] = static_cast<std::uint8_t>(corps >> 8);
        b[at + 2] = static_cast<std::uint8_t>(troops);
        b[at + 3] = static_cast<std::uint8_t>(troops >> 8);
        return b;
    };
    // Five bytes stop inside the first list; dropping the last byte leaves the troop count half
    // read.
    const Damage damages[] = {
        {"troop count past the list", withCounts(1, 1001)},
        {"squadron count past the list", withCounts(961, 1)},
        {"cut short in the counts", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1)},
        {"cut short in a list", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 5)},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        writeBytes(scratch("bad.sav"), d.file);
        EXPECT_EQ(loadWith(scratch("bad.sav"), loadTTT), 0);
        // A refused load keeps the entries from before it, not a partial read.
        EXPECT_EQ(entries(), before);
    }
    // The limits themselves are sound.
    writeBytes(scratch("edge.sav"), withCounts(960, 1000));
    // 960 and 1000 are the list sizes, so counts equal to them still load.
    EXPECT_EQ(loadWith(scratch("edge.sav"), loadTTT), 1);
    EXPECT_EQ(getTTTtroopCount(), 1000);
}

} // namespace
