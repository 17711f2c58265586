/*
 * Checks the computer player's memory of an 8 by 8 map of sector weights: saving writes the map
 * twice and loading keeps the second copy, threats add to a sector's weight up to 255, and sector
 * numbers give random points inside them, their eight neighbours and edge-clamped positions.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "support/data_fixture.h"
#include "support/scripted_random.h"
#include "support/test_env.h"
#include "tactics/tactical_ai_memory.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using qorv::test::reportedErrors;
using qorv::test::ScriptedRandom;

TEST(TacAIMemory, SavedTwiceAndTheSecondCopyIsKept) {
    const auto dir = qorv::test::makeScratchDir("ai_memory");
    auto map = viewTacSectorMap();
    for (std::uint32_t s = 0; s < kTacSectorCount; ++s)
        map[s] = static_cast<BYTE>(s * 5 + 1);
    const Bytes weights(map.begin(), map.end());
    Bytes twice = weights;
    twice.insert(twice.end(), weights.begin(), weights.end());
    // The file holds the weights twice over, the second copy right after the first.
    EXPECT_EQ(qorv::test::saveWith(dir / "m.bin", saveTacAIMemory), twice);
    EXPECT_EQ(sizeTacAIMemory(), 192u);

    Bytes differing = twice;
    differing[3] = 200;     // first copy
    differing[64 + 5] = 77; // second copy
    qorv::test::writeBytes(dir / "d.bin", differing);
    // Clearing first shows that the weights checked below came from the file.
    clearTacAIMemory();
    ASSERT_EQ(qorv::test::loadWith(dir / "d.bin", loadTacAIMemory), 1);
    Bytes expected = weights;
    // Byte 3 of the first copy is lost and byte 5 of the second is taken, so only the second copy
    // is read.
    expected[5] = 77;
    EXPECT_EQ(Bytes(map.begin(), map.end()), expected);

    // Only one copy: the map stays as it was.
    qorv::test::writeBytes(dir / "short.bin", Bytes(weights.begin(), weights.end()));
    // A file of one copy fails the load and writes nothing into the map.
    EXPECT_EQ(qorv::test::loadWith(dir / "short.bin", loadTacAIMemory), 0);
    EXPECT_EQ(Bytes(map.begin(), map.end()), expected);
}

TEST(TacAIMemory, ThreatAddsATenthOfItsValueAndStopsAt255) {
    clearTacAIMemory();
    auto map = viewTacSectorMap();
    const WORD corner[2] = {511, 0};
    // Sectors are 64 units a side, numbered row by row: x 511 is column 7 and y 0 is row 0.
    EXPECT_EQ(sectorOfTacPoint(corner), 7u);
    map[7] = 250;
    addSectorThreat(corner, 100);
    // 250 plus a tenth of 100 would be 260; the weight stops at 255.
    EXPECT_EQ(map[7], 255);
    const WORD middle[2] = {300, 200}; // sector 4 + 3 * 8
    addSectorThreat(middle, 5);
    // A threat of 5 still adds 1, and 39 then adds 3 more.
    EXPECT_EQ(map[28], 1);
    addSectorThreat(middle, 39);
    EXPECT_EQ(map[28], 4);
    const WORD off[2] = {512, 0};
    addSectorThreat(off, 100);
    // x 512 lies past the map and is reported by name instead of counted.
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"マップＸ座標(addSectorThreat)\n"});
}

TEST(TacAIMemory, ARandomPointLiesInItsSector) {
    {
        ScriptedRandom draws({0, 63});
        WORD p[2] = {0, 0};
        randomPointInSector(63, p);
        // Sector 63 is column 7, row 7; its box starts at (448, 448), so draws of 0 and 63 give
        // (448, 511).
        EXPECT_EQ(p[0], 448);
        EXPECT_EQ(p[1], 511);
        EXPECT_EQ(draws.asked(), (std::vector<std::pair<int, int>>{{0, 63}, {0, 63}}));
    }
    // Unscripted draws must stay within the sector's 64 units each way.
    for (int i = 0; i < 200; ++i) {
        WORD p[2] = {0, 0};
        randomPointInSector(63, p);
        EXPECT_GE(p[0], 448);
        EXPECT_LE(p[0], 511);
        EXPECT_GE(p[1], 448);
        EXPECT_LE(p[1], 511);
    }
    ScriptedRandom draws({5, 6});
    WORD p[2] = {0, 0};
    randomPointInSector(10, p);
    // Sector 10 is column 2, row 1: 128 + 5 and 64 + 6.
    EXPECT_EQ(p[0], 133);
    EXPECT_EQ(p[1], 70);
}

TEST(TacAIMemory, NeighboursInHeadingOrderWithTheEdgesOffTheMap) {
    struct Case {
        WORD sector;
        std::array<BYTE, 8> around;
    };
    // Headings run clockwise from the row above: for 27, north 19, north-east 20, east 28 and on
    // to north-west 18; 255 marks a neighbour off the map.
    const Case cases[] = {
        {0, {255, 255, 1, 9, 8, 255, 255, 255}},   {63, {55, 255, 255, 255, 255, 255, 62, 54}},
        {7, {255, 255, 255, 255, 15, 14, 6, 255}}, {56, {48, 49, 57, 255, 255, 255, 255, 255}},
        {27, {19, 20, 28, 36, 35, 34, 26, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sector);
        std::array<BYTE, 8> out{};
        getNeighbourSectors(c.sector, out.data());
        EXPECT_EQ(out, c.around);
    }
}

TEST(TacAIMemory, APointIsClampedInsideTheEdges) {
    WORD p[2] = {2, 600};
    // Both coordinates are held to 4..508; the answer is 1 when either moved and 0 when neither
    // did, as the second call shows.
    EXPECT_EQ(clampTacPosition(p), 1);
    EXPECT_EQ(p[0], 4);
    EXPECT_EQ(p[1], 508);
    EXPECT_EQ(clampTacPosition(p), 0);
    WORD q[2] = {300, 3};
    EXPECT_EQ(clampTacPosition(q), 1);
    EXPECT_EQ(q[0], 300);
    EXPECT_EQ(q[1], 4);
}

} // namespace
