#include <gtest/gtest.h>

#include <vector>

#include "data/troop_status.h"
#include "support/combat_fixture.h"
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

namespace {

TEST(DetourRouteEntries, StepsFollowTheCodesUntilTheRouteIsUsedUp) {
    clearRouteTable();
    auto t = viewRouteTable();
    // Troop 7 of country 0 at cell (3, 5): right, down, then the end mark.
    const BYTE route[kRouteEntrySize] = {1, 7, 0, 3, 5, 0, 2, 4, 255, 255, 255, 255, 255, 255};
    std::copy(std::begin(route), std::end(route), t.begin() + 4 * kRouteEntrySize);
    WORD point[2] = {0, 0};
    ASSERT_EQ(getRouteEntry(0, 7, point), 1);
    EXPECT_EQ(point[0], 28);
    EXPECT_EQ(point[1], 44);
    EXPECT_EQ(stepRouteEntry(0, 7), 0);
    EXPECT_EQ(stepRouteEntry(0, 7), 0);
    getRouteEntry(0, 7, point);
    EXPECT_EQ(point[0], 4 * 8 + 4);
    EXPECT_EQ(point[1], 6 * 8 + 4);
    EXPECT_EQ(stepRouteEntry(0, 7), -1); // end mark
    EXPECT_EQ(stepRouteEntry(1, 7), 1);  // no entry
    EXPECT_EQ(getRouteEntry(0, 8, point), 0);

    struct Case {
        const char* what;
        BYTE x, y, step, code;
    } const cases[] = {
        {"all eight steps taken", 10, 10, 8, 2}, {"step off the top", 10, 0, 0, 0},
        {"step off the right", 63, 10, 0, 2},    {"step off the left", 0, 10, 0, 6},
        {"step off the bottom", 10, 63, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearRouteTable();
        const BYTE e[kRouteEntrySize] = {3,      1,      0,      c.x,    c.y,    c.step, c.code,
                                         c.code, c.code, c.code, c.code, c.code, c.code, c.code};
        std::copy(std::begin(e), std::end(e), viewRouteTable().begin());
        EXPECT_EQ(stepRouteEntry(2, 1), -1);
        EXPECT_EQ(viewRouteTable()[3], c.x);
        EXPECT_EQ(viewRouteTable()[4], c.y);
    }
}

class DetourRouteTroopTest : public qorv::test::CombatTest {};

TEST_F(DetourRouteTroopTest, ClearingDropsEveryEntryOfTheTroopAndItsFlag) {
    makeTroop(1, 2, qorv::test::combat_unit::kShip);
    makeTroop(1, 3, qorv::test::combat_unit::kShip);
    setTDdefrag(1, 2);
    clearRouteTable();
    auto t = viewRouteTable();
    const BYTE mine[kRouteEntrySize] = {2, 2, 0, 1, 1, 0, 2, 255, 255, 255, 255, 255, 255, 255};
    const BYTE other[kRouteEntrySize] = {2, 3, 0, 1, 1, 0, 2, 255, 255, 255, 255, 255, 255, 255};
    std::copy(std::begin(mine), std::end(mine), t.begin());
    std::copy(std::begin(other), std::end(other), t.begin() + kRouteEntrySize);
    std::copy(std::begin(mine), std::end(mine), t.begin() + 30 * kRouteEntrySize);
    clearRouteEntry(1, 2);
    EXPECT_EQ(checkTDdefrag(1, 2), 0);
    EXPECT_EQ(getRouteEntry(1, 2, nullptr), 0);
    EXPECT_EQ(getRouteEntry(1, 3, nullptr), 1);
    EXPECT_EQ(Bytes(t.begin() + 30 * kRouteEntrySize, t.begin() + 31 * kRouteEntrySize),
              Bytes(kRouteEntrySize, 0));
}

} // namespace
