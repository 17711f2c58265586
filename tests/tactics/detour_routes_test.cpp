#include <gtest/gtest.h>

#include <vector>

#include "support/data_fixture.h"
#include "support/test_env.h"
#include "tactics/detour_routes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Two live entries and a ring that has moved on.
void fillRoutes() {
    clearRouteTable();
    auto t = viewRouteTable();
    const BYTE a[kRouteEntrySize] = {1, 7, 0, 10, 63, 2, 0, 2, 4, 6, 255, 255, 255, 255};
    const BYTE b[kRouteEntrySize] = {3, 0x34, 0x12, 0, 0, 8, 6, 6, 6, 6, 6, 6, 6, 6};
    std::copy(std::begin(a), std::end(a), t.begin());
    std::copy(std::begin(b), std::end(b), t.begin() + 49 * kRouteEntrySize);
    t[kRouteTableSize - 1] = 2;
}

TEST(DetourRoutes, BlockRoundTripsAsItStands) {
    const auto dir = qorv::test::makeScratchDir("routes_roundtrip");
    fillRoutes();
    const Bytes before(viewRouteTable().begin(), viewRouteTable().end());
    const Bytes saved = qorv::test::saveWith(dir / "r.bin", saveRouteTable);
    EXPECT_EQ(saved, before);
    EXPECT_EQ(saved.size(), getRouteTableSize());
    clearRouteTable();
    ASSERT_EQ(qorv::test::loadWith(dir / "r.bin", loadRouteTable), 1);
    EXPECT_EQ(Bytes(viewRouteTable().begin(), viewRouteTable().end()), before);
}

TEST(DetourRoutes, DamagedBlocksAreRefusedAndLeaveTheTable) {
    const auto dir = qorv::test::makeScratchDir("routes_damaged");
    fillRoutes();
    const Bytes good = qorv::test::saveWith(dir / "good.bin", saveRouteTable);
    struct Case {
        const char* what;
        std::size_t offset;
        BYTE value;
    };
    const Case cases[] = {
        {"cell x past the map", 3, 64},
        {"cell y past the map", 4, 200},
        {"step index past the route", 5, 9},
        {"direction code that is no direction", 6 + 1, 3},
        {"next slot past the ring", kRouteTableSize - 1, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = good;
        bad[c.offset] = c.value;
        qorv::test::writeBytes(dir / "bad.bin", bad);
        clearRouteTable();
        EXPECT_EQ(qorv::test::loadWith(dir / "bad.bin", loadRouteTable), 0);
        EXPECT_EQ(Bytes(viewRouteTable().begin(), viewRouteTable().end()), Bytes(kRouteTableSize, 0));
    }
    // A free entry's leftover bytes are not read by the movement, so they do not spoil a save.
    Bytes freeEntry = good;
    freeEntry[kRouteEntrySize + 3] = 99;
    qorv::test::writeBytes(dir / "free.bin", freeEntry);
    EXPECT_EQ(qorv::test::loadWith(dir / "free.bin", loadRouteTable), 1);

    Bytes shortBlock(good.begin(), good.end() - 1);
    qorv::test::writeBytes(dir / "short.bin", shortBlock);
    fillRoutes();
    EXPECT_EQ(qorv::test::loadWith(dir / "short.bin", loadRouteTable), 0);
    EXPECT_EQ(Bytes(viewRouteTable().begin(), viewRouteTable().end()), good);
}

} // namespace
