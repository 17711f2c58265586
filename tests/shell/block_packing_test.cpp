/*
 * Checks the framing used to store data blocks: packBlock writes a two- or four-byte length field
 * followed by run-length code, or by the raw block when the length is zero. unpackBlock reads one
 * frame into a buffer of known size and returns the bytes it consumed, or zero for a damaged
 * frame, leaving the buffer as it was. packedBlockSize must predict each frame's size exactly. The
 * file tests rely on this to show that saveBlock writes frames back to back and that loadBlock
 * reads them in the same order and widths.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "shell/block_packing.h"
#include "shell/data_files.h"
#include "support/test_env.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a repeatable block of 118-byte records, since the fixed seed gives the same bytes every
// run. About a third of the records stay all zero and the rest get 24 random bytes at random
// offsets, so long zero runs mix with scattered values.
Bytes troopLikeBlock(std::size_t records, std::uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(records * 118, 0);
    for (std::size_t r = 0; r < records; ++r) {
        if (rng() % 3 == 0) continue; // unused records stay zero
        for (std::size_t k = 0; k < 24; ++k)
            b[r * 118 + rng() % 118] = static_cast<std::uint8_t>(rng());
    }
    return b;
}

TEST(BlockPackingTest, FramesRoundTripForBothWidths) {
    const struct {
        const char* name;
        Bytes block;
    } cases[] = {
        {"zeros", Bytes(6528, 0)},
        {"troop records", troopLikeBlock(40, 3)},
        {"noise is stored raw",
         [] {
             // Neighbouring bytes differ by 7 modulo 256, so no two are equal, no run can form and
             // the frame must fall back to raw storage.
             Bytes b(300);
             for (std::size_t i = 0; i < b.size(); ++i)
                 b[i] = static_cast<std::uint8_t>(i * 7 + 1);
             return b;
         }()},
        {"one byte", Bytes{42}},
    };
    for (const auto& c : cases) {
        for (BlockLength width : {BlockLength::U16, BlockLength::U32}) {
            SCOPED_TRACE(testing::Message() << c.name << " width " << blockLengthBytes(width));
            Bytes framed = packBlock(c.block, width);
            EXPECT_EQ(framed.size(),
                      packedBlockSize(c.block.data(), static_cast<std::uint32_t>(c.block.size()), width));
            // Followed by other bytes, as blocks are in a save file.
            Bytes stream = framed;
            // The extra byte checks that unpackBlock stops at the end of its frame and reports the
            // frame's size, not the stream's.
            stream.push_back(0x5A);
            // The 0xCC fill makes any byte the decoder leaves unwritten show up as a mismatch.
            Bytes back(c.block.size(), 0xCC);
            EXPECT_EQ(unpackBlock(stream, back, width), framed.size());
            EXPECT_EQ(back, c.block);
        }
    }
}

TEST(BlockPackingTest, RawBlockHasZeroLength) {
    Bytes block = {1, 2, 3, 4};
    // Four distinct bytes give code no shorter than the block, so the length is zero and the bytes
    // follow unchanged. Ten zeros code as 0, 0, 10, a pair followed by the run's full count, so
    // the four-byte length holds 3.
    EXPECT_EQ(packBlock(block, BlockLength::U16), (Bytes{0, 0, 1, 2, 3, 4}));
    Bytes zeros(10, 0);
    EXPECT_EQ(packBlock(zeros, BlockLength::U32), (Bytes{3, 0, 0, 0, 0, 0, 10}));
}

TEST(BlockPackingTest, BlockBeyondU16IsStoredRawNotCut) {
    // 200,000 bytes whose code is longer than 65,535 bytes but shorter than the block.
    Bytes block(200000);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = i % 7 < 5 ? 0 : i % 7 == 5 ? static_cast<std::uint8_t>(1 + i / 7 % 200) : 250;
    Bytes framed = packBlock(block, BlockLength::U16);
    // A raw frame is two zero length bytes plus the whole block.
    ASSERT_EQ(framed.size(), 2 + block.size());
    EXPECT_EQ(framed[0], 0);
    EXPECT_EQ(framed[1], 0);
    Bytes back(block.size());
    EXPECT_EQ(unpackBlock(framed, back, BlockLength::U16), framed.size());
    EXPECT_EQ(back, block);
}

TEST(BlockPackingTest, DamagedFramesAreRejectedAndLeaveTheBlock) {
    const Bytes before(20, 0xCC);
    // Here a pair of equal bytes is followed by the run's total count, so 1, 1, 20 fills the
    // 20-byte block. Each case breaks one rule: a length not below the block size, too few bytes,
    // a count that under- or overfills, or a pair with no count.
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
    // The same layout with a correct count decodes and returns its five frame bytes, so the
    // failures above come from the damage.
    Bytes sound = {3, 0, 1, 1, 20};
    EXPECT_EQ(unpackBlock(sound, block, BlockLength::U16), 5u);
    EXPECT_EQ(block, Bytes(20, 1));
}

TEST(BlockPackingTest, SavesAndLoadsThroughFiles) {
    qorv::test::freshHeadless();
    auto dir = qorv::test::makeScratchDir("block_packing");
    const std::string name = (dir / "BLOCKS.KTQ").string();
    Bytes troops = troopLikeBlock(50, 11);
    Bytes noise(64);
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<std::uint8_t>(i * 37 + 5);

    HANDLE file = nullptr;
    // Mode 1 is used for writing and 0 for reading, and each call returns 1 on success.
    ASSERT_EQ(openDataFile(&file, name.c_str(), 1), 1);
    EXPECT_EQ(saveBlock(file, troops.data(), static_cast<std::uint32_t>(troops.size()), BlockLength::U32), 1);
    EXPECT_EQ(saveBlock(file, noise.data(), static_cast<std::uint32_t>(noise.size()), BlockLength::U16), 1);
    EXPECT_EQ(closeDataFile(file), 1);
    std::string written = qorv::test::readFileBytes(name);
    // The file size equals the two predicted frame sizes added, so saveBlock writes nothing else.
    EXPECT_EQ(written.size(),
              packedBlockSize(troops.data(), static_cast<std::uint32_t>(troops.size()), BlockLength::U32) +
                  packedBlockSize(noise.data(), static_cast<std::uint32_t>(noise.size()), BlockLength::U16));

    Bytes troopsBack(troops.size()), noiseBack(noise.size());
    ASSERT_EQ(openDataFile(&file, name.c_str(), 0), 1);
    EXPECT_EQ(
        loadBlock(file, troopsBack.data(), static_cast<std::uint32_t>(troopsBack.size()), BlockLength::U32),
        1);
    EXPECT_EQ(
        loadBlock(file, noiseBack.data(), static_cast<std::uint32_t>(noiseBack.size()), BlockLength::U16), 1);
    // Nothing left: a further block read fails cleanly.
    Bytes extra(8, 0xAB);
    EXPECT_EQ(loadBlock(file, extra.data(), 8, BlockLength::U16), 0);
    EXPECT_EQ(closeDataFile(file), 1);
    EXPECT_EQ(troopsBack, troops);
    EXPECT_EQ(noiseBack, noise);
    // The failed read at end of file left the buffer untouched.
    EXPECT_EQ(extra, Bytes(8, 0xAB));
}

TEST(BlockPackingTest, DamagedFileBlocksFailWithoutTouchingTheTable) {
    qorv::test::freshHeadless();
    auto dir = qorv::test::makeScratchDir("block_packing_damaged");
    const struct {
        const char* name;
        std::string bytes;
        BlockLength width;
    } cases[] = {
        {"u16 length larger than the block", std::string("\xff\xff\x01\x01\x10", 5), BlockLength::U16},
        {"u32 length of 4 GB", std::string("\xff\xff\xff\xff\x01\x01\x10", 7), BlockLength::U32},
        {"code cut by the end of file", std::string("\x05\x00\x01\x01\x10", 5), BlockLength::U16},
        {"raw block cut short", std::string("\x00\x00\x01\x02\x03", 5), BlockLength::U16},
        {"length field cut short", std::string("\x03", 1), BlockLength::U16},
        {"code gives too few bytes", std::string("\x03\x00\x01\x01\x05", 5), BlockLength::U16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / "DAMAGED.KTQ";
        qorv::test::writeFileBytes(path, c.bytes);
        Bytes block(16, 0xCC);
        HANDLE file = nullptr;
        ASSERT_EQ(openDataFile(&file, path.string().c_str(), 0), 1);
        // loadBlock returns 0 and the block keeps its fill, even where the damage is found partway
        // through a frame.
        EXPECT_EQ(loadBlock(file, block.data(), 16, c.width), 0);
        EXPECT_EQ(closeDataFile(file), 1);
        EXPECT_EQ(block, Bytes(16, 0xCC));
    }
}

} // namespace
