#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "shell/block_packing.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes troopLikeBlock(std::size_t records, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes b(records * 118, 0);
    for (std::size_t r = 0; r < records; ++r) {
        if (rng() % 3 == 0) continue; // unused records stay zero
        for (std::size_t k = 0; k < 24; ++k) b[r * 118 + rng() % 118] = static_cast<std::uint8_t>(rng());
    }
    return b;
}

TEST(BlockPackingTest, FramesRoundTripForBothWidths)
{
    const struct {
        const char* name;
        Bytes block;
    } cases[] = {
        {"zeros", Bytes(6528, 0)},
        {"troop records", troopLikeBlock(40, 3)},
        {"noise is stored raw", [] {
             Bytes b(300);
             for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 1);
             return b;
         }()},
        {"one byte", Bytes{42}},
    };
    for (const auto& c : cases) {
        for (BlockLength width : {BlockLength::U16, BlockLength::U32}) {
            SCOPED_TRACE(testing::Message() << c.name << " width " << blockLengthBytes(width));
            Bytes framed = packBlock(c.block, width);
            EXPECT_EQ(framed.size(), packedBlockSize(c.block.data(), static_cast<std::uint32_t>(c.block.size()), width));
            // Followed by other bytes, as blocks are in a save file.
            Bytes stream = framed;
            stream.push_back(0x5A);
            Bytes back(c.block.size(), 0xCC);
            EXPECT_EQ(unpackBlock(stream, back, width), framed.size());
            EXPECT_EQ(back, c.block);
        }
    }
}

TEST(BlockPackingTest, RawBlockHasZeroLength)
{
    Bytes block = {1, 2, 3, 4};
    EXPECT_EQ(packBlock(block, BlockLength::U16), (Bytes{0, 0, 1, 2, 3, 4}));
    Bytes zeros(10, 0);
    EXPECT_EQ(packBlock(zeros, BlockLength::U32), (Bytes{3, 0, 0, 0, 0, 0, 10}));
}

TEST(BlockPackingTest, BlockBeyondU16IsStoredRawNotCut)
{
    // 200,000 bytes whose code is longer than 65,535 bytes but shorter than the block.
    Bytes block(200000);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = i % 7 < 5 ? 0 : i % 7 == 5 ? static_cast<std::uint8_t>(1 + i / 7 % 200) : 250;
    Bytes framed = packBlock(block, BlockLength::U16);
    ASSERT_EQ(framed.size(), 2 + block.size());
    EXPECT_EQ(framed[0], 0);
    EXPECT_EQ(framed[1], 0);
    Bytes back(block.size());
    EXPECT_EQ(unpackBlock(framed, back, BlockLength::U16), framed.size());
    EXPECT_EQ(back, block);
}

TEST(BlockPackingTest, DamagedFramesAreRejectedAndLeaveTheBlock)
{
    const Bytes before(20, 0xCC);
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"no length field", {5}},
        {"length not below the block size", {20, 0, 1, 1, 20}},
        {"length past the end of the data", {6, 0, 1, 1, 20}},
        {"raw block cut short", Bytes(2 + 19, 0)},
        {"code gives too little", {3, 0, 1, 1, 19}},
        {"code gives too much", {3, 0, 1, 1, 21}},
        {"code ends in a repeat without count", {5, 0, 1, 1, 18, 19, 19}},
        {"code continues past the block", {5, 0, 1, 1, 20, 7, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes block = before;
        EXPECT_EQ(unpackBlock(c.bytes, block, BlockLength::U16), 0u);
        EXPECT_EQ(block, before);
    }
    Bytes block = before;
    Bytes sound = {3, 0, 1, 1, 20};
    EXPECT_EQ(unpackBlock(sound, block, BlockLength::U16), 5u);
    EXPECT_EQ(block, Bytes(20, 1));
}

} // namespace
