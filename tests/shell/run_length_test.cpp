/*
 * Checks the run-length coder in byte and word form: packRunLength, unpackRunLengthLimited with an
 * output limit, and decodeRunLength, which reports units written, units consumed and whether the
 * code was cut short. As the known cases show, a run is stored as its value twice followed by a
 * count of the whole run, one byte in byte form and one little-endian word in word form.
 * packRunLength returns 0 when packing saves nothing. The pack and unpack helpers guard their
 * buffers so that stray writes show up in the results.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "shell/run_length.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes pack(const Bytes& in, int mode = kRunLengthBytes) {
    // One byte more than the input is offered, and the returned length must still not exceed the
    // input size.
    Bytes out(in.size() + 1, 0xEE);
    int n = packRunLength(out.data(), in.data(), mode, static_cast<int>(in.size()));
    EXPECT_LE(static_cast<std::size_t>(n), in.size());
    // A result of 0 means no gain and is turned into an empty vector, which the cases use to mean
    // "stored raw".
    if (n == 0) return {};
    out.resize(static_cast<std::size_t>(n));
    return out;
}

Bytes unpack(const Bytes& packed, std::size_t limit, int mode = kRunLengthBytes) {
    // Eight guard bytes past the limit catch any write beyond it.
    Bytes out(limit + 8, 0xEE);
    int n = unpackRunLengthLimited(out.data(), packed.data(), mode, static_cast<int>(packed.size()),
                                   static_cast<int>(limit));
    // Nothing may be written past the limit.
    for (std::size_t i = limit; i < out.size(); ++i)
        EXPECT_EQ(out[i], 0xEE) << "byte " << i;
    // The decoder counts units, so in word form the byte length is twice n.
    out.resize(static_cast<std::size_t>(n) * (mode == kRunLengthWords ? 2 : 1));
    return out;
}

Bytes repeat(std::uint8_t v, std::size_t n) {
    return Bytes(n, v);
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes r;
    for (const auto& p : parts)
        r.insert(r.end(), p.begin(), p.end());
    return r;
}

struct ByteCase {
    const char* name;
    Bytes input;
    // Holds the exact packed bytes expected, or nothing when packing must gain nothing; only cases
    // that pack are also unpacked.
    Bytes packed; // empty: no gain
};

TEST(RunLengthTest, ByteFormPacksKnownInputs) {
    const std::vector<ByteCase> cases = {
        {"four equal then one", {0x41, 0x41, 0x41, 0x41, 0x42}, {0x41, 0x41, 0x04, 0x42}},
        {"no repeats", {0x41, 0x42, 0x43}, {}},
        {"a pair gains nothing", {0x41, 0x41}, {}},
        {"one byte", {0x41}, {}},
        {"255 at the very end keeps count 255", concat({{0x10}, repeat(7, 255)}), {0x10, 7, 7, 255}},
        {"255 then another byte splits 253 + 2", concat({repeat(7, 255), {0x09}}), {7, 7, 253, 7, 7, 2, 9}},
        {"256 at the end: 253 + 3", repeat(7, 256), {7, 7, 253, 7, 7, 3}},
        {"run between literals", {1, 2, 2, 2, 2, 3, 4, 5, 6}, {1, 2, 2, 4, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pack(c.input), c.packed);
        if (!c.packed.empty()) {
            EXPECT_EQ(unpack(c.packed, c.input.size()), c.input);
        }
    }
}

TEST(RunLengthTest, NoGainLeavesACopyOfTheInput) {
    Bytes in = {1, 2, 3, 3, 4};
    Bytes out(in.size(), 0);
    // With no gain, out still ends up holding a plain copy of the input.
    EXPECT_EQ(packRunLength(out.data(), in.data(), kRunLengthBytes, 5), 0);
    EXPECT_EQ(out, in);
}

TEST(RunLengthTest, AllZeroBlockPacksToGroupsOf253) {
    Bytes in(6528, 0);
    Bytes packed = pack(in);
    // 6528 = 25 × 253 + 203: 25 split groups and a final one, three bytes each.
    ASSERT_EQ(packed.size(), 26u * 3);
    for (std::size_t g = 0; g < 25; ++g)
        EXPECT_EQ(packed[g * 3 + 2], 253) << g;
    EXPECT_EQ(packed.back(), 203);
    EXPECT_EQ(unpack(packed, in.size()), in);
}

TEST(RunLengthTest, UnknownModeAndEmptyInputGiveZero) {
    Bytes in = {5, 5, 5, 5, 5, 5};
    Bytes out(in.size());
    // Mode 2 is neither form, so both calls report nothing done, as does an empty input.
    EXPECT_EQ(packRunLength(out.data(), in.data(), 2, 6), 0);
    EXPECT_EQ(packRunLength(out.data(), in.data(), kRunLengthBytes, 0), 0);
    EXPECT_EQ(unpackRunLengthLimited(out.data(), in.data(), 7, 6, 6), 0);
    EXPECT_EQ(unpackRunLengthLimited(out.data(), in.data(), kRunLengthBytes, 0, 6), 0);
}

TEST(RunLengthTest, WordFormRunEndingAfterItsSecondWord) {
    // Words 0x1234 0x5678 0x5678 0x5678: a literal and a run of three.
    Bytes in = {0x34, 0x12, 0x78, 0x56, 0x78, 0x56, 0x78, 0x56};
    EXPECT_EQ(pack(in, kRunLengthWords), Bytes{});     // 4 words → 4 words: no gain
    Bytes pair = {0x34, 0x12, 0x34, 0x12, 0x34, 0x12}; // three equal words
    EXPECT_EQ(pack(pair, kRunLengthWords), Bytes{});   // value, value, count: as long as the input

    Bytes longer = {1, 0, 1, 0, 1, 0, 1, 0, 2, 0};
    Bytes packed = pack(longer, kRunLengthWords);
    // Words 1,1,1,1,2 become 1, 1, count 4, then the literal 2: five words packed into four.
    EXPECT_EQ(packed, (Bytes{1, 0, 1, 0, 4, 0, 2, 0}));
    EXPECT_EQ(unpack(packed, longer.size(), kRunLengthWords), longer);

    // A stream that ends right after a run's second word and its count of 2.
    Bytes twoAtEnd = {9, 0, 3, 0, 3, 0, 2, 0};
    // Literal 9, then 3 twice with count 2, gives three words (six bytes), well inside the limit
    // of 16.
    EXPECT_EQ(unpack(twoAtEnd, 16, kRunLengthWords), (Bytes{9, 0, 3, 0, 3, 0}));
}

TEST(RunLengthTest, WordFormOddSizeIsStoredRaw) {
    Bytes in(9, 0);
    // Nine bytes do not split into whole words, so word form gains nothing.
    EXPECT_EQ(pack(in, kRunLengthWords), Bytes{});
}

TEST(RunLengthTest, WordFormSplitsRunsLongerThanACount) {
    // A run of 70000 words is more than a two-byte count can hold, so the packer must split it
    // into several groups that still unpack to the input.
    Bytes in(2 * 70000, 0);
    Bytes packed = pack(in, kRunLengthWords);
    ASSERT_FALSE(packed.empty());
    EXPECT_EQ(unpack(packed, in.size(), kRunLengthWords), in);
}

TEST(RunLengthTest, DecoderNeverReadsPastThePackedLength) {
    // The last unit repeats the value before it and has no count after it. The buffer holds a
    // guard past the packed length so a read beyond it would show as extra output.
    struct Case {
        const char* name;
        int mode;
        Bytes buffer;
        int packedLen;
        Bytes expected;
    };
    // In each case packedLen stops just before a run's count, or in the middle of a count word,
    // and the decoder must emit only the unit that is there; for example 5,5,3 then 6,6 gives
    // 5,5,5,6.
    const std::vector<Case> cases = {
        {"byte form", kRunLengthBytes, {0x41, 0x41, 0x09}, 2, {0x41}},
        {"byte form after a run", kRunLengthBytes, {5, 5, 3, 6, 6, 200}, 5, {5, 5, 5, 6}},
        {"word form", kRunLengthWords, {1, 0, 1, 0, 50, 0}, 4, {1, 0}},
        {"odd length in word form", kRunLengthWords, {1, 0, 2, 0, 2, 0, 9}, 7, {1, 0, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out(64, 0xEE);
        int n = unpackRunLengthLimited(out.data(), c.buffer.data(), c.mode, c.packedLen, 64);
        out.resize(static_cast<std::size_t>(n) * (c.mode == kRunLengthWords ? 2 : 1));
        EXPECT_EQ(out, c.expected);
        Bytes room(64);
        auto d = decodeRunLength(room, {c.buffer.data(), static_cast<std::size_t>(c.packedLen)}, c.mode);
        // Even though the decoded output looks right, the missing count must show up as
        // truncation.
        EXPECT_TRUE(d.truncated) << "a damaged end must not pass as a sound code";
    }
}

TEST(RunLengthTest, DecoderStopsAtTheLimitAndReportsLeftoverCode) {
    // Two sevens with count 200 and then three literals make 203 bytes in all.
    Bytes packed = {7, 7, 200, 1, 2, 3};
    for (std::size_t limit : {0u, 1u, 50u, 200u, 202u}) {
        SCOPED_TRACE(limit);
        Bytes out = unpack(packed, limit);
        // Every limit tried is below 203, so the output is exactly limit bytes and the code is
        // reported as truncated, even at 202.
        EXPECT_EQ(out.size(), std::min<std::size_t>(limit, 203));
        Bytes buf(limit);
        auto d = decodeRunLength(buf, packed, kRunLengthBytes);
        EXPECT_TRUE(d.truncated);
    }
    Bytes buf(203);
    auto d = decodeRunLength(buf, packed, kRunLengthBytes);
    // With exactly 203 bytes of room the whole code decodes: 203 units written and all 6 packed
    // bytes consumed.
    EXPECT_FALSE(d.truncated);
    EXPECT_EQ(d.units, 203u);
    EXPECT_EQ(d.consumed, packed.size());
}

TEST(RunLengthTest, LiteralsDoNotOverrunTheLimit) {
    Bytes packed = {1, 2, 3, 4, 5, 6, 7, 8};
    // Literals are copied only up to the limit: three of the eight.
    EXPECT_EQ(unpack(packed, 3), (Bytes{1, 2, 3}));
}

// Blocks shaped like the game's tables: stretches of zeros, repeated fields and noise.
Bytes tableLikeBlock(std::uint32_t seed, std::size_t size) {
    std::mt19937 rng(seed);
    Bytes b(size);
    std::size_t i = 0;
    while (i < size) {
        // Stretches of 1 to 300 bytes reach past 253 and 255, so the tests cover runs that must be
        // split.
        std::size_t len = 1 + rng() % 300;
        // Kind 0 gives zeros, kind 1 one repeated value, kind 2 values 0 to 2 that repeat by
        // chance, and kind 3 any byte.
        auto kind = rng() % 4;
        auto v = static_cast<std::uint8_t>(rng());
        for (std::size_t k = 0; k < len && i < size; ++k, ++i)
            b[i] = kind == 0 ? 0 : kind == 1 ? v : static_cast<std::uint8_t>(rng() % (kind == 2 ? 3 : 256));
    }
    return b;
}

TEST(RunLengthTest, RoundTripsRandomBlocks) {
    const std::uint32_t seeds[] = {1, 2, 3, 17, 99, 1234, 40000, 777777};
    // The sizes lie around the byte-count limits of 253 to 257, plus very small and very large
    // blocks.
    const std::size_t sizes[] = {2, 3, 118, 254, 255, 256, 257, 4096, 65535};
    for (auto seed : seeds) {
        for (auto size : sizes) {
            for (int mode : {kRunLengthBytes, kRunLengthWords}) {
                SCOPED_TRACE(testing::Message() << "seed " << seed << " size " << size << " mode " << mode);
                Bytes in = tableLikeBlock(seed, size);
                Bytes packed = pack(in, mode);
                // Blocks that gain nothing are skipped, since packing then writes no code to
                // decode.
                if (packed.empty()) continue;
                EXPECT_LT(packed.size(), in.size());
                Bytes out(in.size());
                auto d = decodeRunLength(out, packed, mode);
                EXPECT_FALSE(d.truncated);
                // consumed counts units, so in word form it is doubled to compare with the packed
                // byte length.
                EXPECT_EQ(d.consumed * (mode == kRunLengthWords ? 2 : 1), packed.size());
                EXPECT_EQ(out, in);
            }
        }
    }
}

} // namespace
