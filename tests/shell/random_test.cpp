/*
 * Pins down the shell's pseudo-random generator: the exact sequence nextRandomValue gives from a
 * seed, how getRandomRange maps each value into a range (including reversed and extreme bounds),
 * and that seedRandom keeps only 16 bits. Each check sets the seed first, because the generator's
 * state carries over from one call to the next.
 */
#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "shell/random.h"

namespace {

TEST(RandomTest, GeneratorFollowsTheLinearCongruentialSequence) {
    // seed := seed * 214013 + 2531011 (mod 2^32), value = (seed >> 16) & 0x7FFF, worked by hand.
    struct Case {
        std::uint32_t seed;
        std::vector<int> values;
    };
    const Case cases[] = {
        {1, {41, 18467, 6334, 26500, 19169, 15724}},
        {12345, {7584, 19164, 25795, 22125, 5828, 23405}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        setRandomSeed(c.seed);
        for (int expected : c.values)
            EXPECT_EQ(nextRandomValue(), expected);
    }
    setRandomSeed(1);
    nextRandomValue();
    // One step from seed 1 leaves the raw product plus increment: 214013 + 2531011 = 2745024.
    EXPECT_EQ(getRandomSeed(), 1u * 214013u + 2531011u);
}

TEST(RandomTest, RangeTakesTheNextValueModuloTheRangeSize) {
    // Seed 1 gives 41, 18467, 6334: draws are lo + value mod (hi - lo + 1).
    struct Case {
        int lo, hi;
        int expected[3];
    };
    // From seed 1, 0..99 gives 0 + 41 mod 100 = 41, and 1..6 gives 1 + 41 mod 6 = 6.
    const Case cases[] = {
        {0, 99, {41, 67, 34}},
        {1, 6, {6, 6, 5}},
        {-10, 10, {10, -2, 3}},
        {5, 5, {5, 5, 5}},
        {6, 1, {6, 6, 5}}, // reversed bounds mean the same range
        {INT_MAX - 1, INT_MAX, {INT_MAX, INT_MAX, INT_MAX - 1}},
        {INT_MIN, INT_MIN + 2, {INT_MIN + 2, INT_MIN + 2, INT_MIN + 1}},
        // hi - lo + 1 wraps to 0: the modulus is 65535, which leaves every value as it is.
        {INT_MIN, INT_MAX, {INT_MIN + 41, INT_MIN + 18467, INT_MIN + 6334}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
        setRandomSeed(1);
        for (int expected : c.expected)
            EXPECT_EQ(getRandomRange(c.lo, c.hi), expected);
    }
}

TEST(RandomTest, RangeDrawsStayInsideTheBoundsAndReachEveryValue) {
    struct Case {
        int lo, hi;
    };
    for (const Case c : {Case{5, 5}, Case{1, 6}, Case{0, 99}, Case{7, -3}}) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
        const int low = std::min(c.lo, c.hi);
        const int high = std::max(c.lo, c.hi);
        // A fixed seed makes the 5000 draws the same on every run. That is far more draws than the
        // 11 values of the widest range.
        setRandomSeed(20260101);
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            const int v = getRandomRange(c.lo, c.hi);
            ASSERT_GE(v, low);
            ASSERT_LE(v, high);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(high - low + 1));
    }
}

TEST(RandomTest, SeedingFromTheClockKeepsOnlySixteenBits) {
    setRandomSeed(0xFFFFFFFF);
    seedRandom();
    // Starting from all ones shows that the upper 16 bits are cleared, not left over from before.
    EXPECT_LE(getRandomSeed(), 0xFFFFu);
}

} // namespace
