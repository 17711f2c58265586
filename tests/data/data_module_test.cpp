/*
 * Checks the shared data-module helpers: checkRange, ModuleTable's allocation and region
 * snapshots, and little-endian field access.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "data/data_module.h"
#include "support/data_fixture.h"
#include "support/test_env.h"

namespace {

using qorv::test::reportedErrors;

TEST(DataModuleTest, RangeCheckPassesBelowTheBoundAndReportsItsMessageAtIt) {
    qorv::test::freshHeadless();
    // A value passes when it is below the bound; a failure reports "<message>(<function>)\n" and
    // shows a box captioned ERROR.
    EXPECT_TRUE(checkRange(0, 1, "国番号", "getFDstatus"));
    EXPECT_TRUE(checkRange(22, 23, "司令官番号", "getADstatus"));
    EXPECT_TRUE(reportedErrors().empty());
    EXPECT_FALSE(checkRange(23, 23, "司令官番号", "getADstatus"));
    EXPECT_FALSE(checkRange(0, 0, "国番号が範囲外です", "getPLno"));
    // The value is unsigned, so 0xFFFFFFFF fails against 5.
    EXPECT_FALSE(checkRange(0xFFFFFFFF, 5, "国番号", "getFDstatus"));
    EXPECT_EQ(reportedErrors(),
              (std::vector<std::string>{"司令官番号(getADstatus)\n", "国番号が範囲外です(getPLno)\n",
                                        "国番号(getFDstatus)\n"}));
    EXPECT_EQ(qorv::test::shownBoxCaptions(), (std::vector<std::string>{"ERROR", "ERROR", "ERROR"}));
}

TEST(DataModuleTest, TableLifecycle) {
    ModuleTable table;
    // Release returns false when nothing is allocated, including a second release.
    EXPECT_FALSE(table.release());
    ASSERT_TRUE(table.allocate(912));
    EXPECT_EQ(table.size(), 912u);
    // Allocation zero-fills every byte.
    EXPECT_TRUE(std::all_of(table.bytes().begin(), table.bytes().end(), [](BYTE b) { return b == 0; }));
    EXPECT_TRUE(table.release());
    EXPECT_FALSE(table.allocated());
    EXPECT_FALSE(table.release());
}

TEST(DataModuleTest, RegionSnapshotRestoresOnlyItsRegion) {
    // A per-country snapshot covers one block of a table of several.
    ModuleTable table;
    ASSERT_TRUE(table.allocate(40));
    std::iota(table.bytes().begin(), table.bytes().end(), BYTE{0});
    // This snapshot copies bytes 10 to 19. The next call writes them back and discards the copy,
    // so every other byte keeps 0xEE.
    table.snap(1, 0, 10, 10);
    std::fill(table.bytes().begin(), table.bytes().end(), BYTE{0xEE});
    table.snap(0, 1, 0, 0);
    EXPECT_FALSE(table.hasSnapshot());
    for (std::size_t i = 0; i < 40; ++i)
        EXPECT_EQ(table.data()[i], (i >= 10 && i < 20) ? i : 0xEE) << i;

    // A region past the table takes no copy.
    table.snap(1, 0, 35, 10);
    EXPECT_FALSE(table.hasSnapshot());
}

TEST(DataModuleTest, LittleEndianFields) {
    BYTE bytes[4] = {};
    // The low byte is stored first; loads read narrower widths from the same bytes.
    storeLe<WORD>(bytes, 0x1234);
    EXPECT_EQ(bytes[0], 0x34);
    EXPECT_EQ(bytes[1], 0x12);
    storeLe<DWORD>(bytes, 0xA1B2C3D4);
    EXPECT_EQ(bytes[0], 0xD4);
    EXPECT_EQ(bytes[3], 0xA1);
    EXPECT_EQ(loadLe<DWORD>(bytes), 0xA1B2C3D4u);
    EXPECT_EQ(loadLe<WORD>(bytes), 0xC3D4);
    EXPECT_EQ(loadLe<BYTE>(bytes + 3), 0xA1);
}

} // namespace
