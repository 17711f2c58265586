/*
 * Checks the work buffers' lifetime. Before allocWorkBuffers, lookups give null and freeing
 * reports 0. After it, indices 0–3 give zero-filled buffers of the listed sizes, and index 4 gives
 * null and size 0. Freeing then reports 1 and lookups give null again.
 */
#include <gtest/gtest.h>

#include "shell/work_buffers.h"

namespace {

TEST(WorkBuffersTest, FourZeroedBuffersOfTheirSizesBetweenAllocAndFree) {
    EXPECT_EQ(getWorkBuffer(3), nullptr);
    EXPECT_EQ(freeWorkBuffers(), 0);

    ASSERT_EQ(allocWorkBuffers(), 1);
    const std::uint32_t sizes[kWorkBufferCount] = {48 * 1024, 56 * 1024, 202752, 32768};
    for (WORD n = 0; n < kWorkBufferCount; ++n) {
        ASSERT_NE(getWorkBuffer(n), nullptr) << n;
        EXPECT_EQ(workBufferSize(n), sizes[n]) << n;
        EXPECT_EQ(getWorkBuffer(n)[0], 0) << n;
        EXPECT_EQ(getWorkBuffer(n)[sizes[n] - 1], 0) << n; // the whole size is there (ASan checks)
    }
    EXPECT_EQ(getWorkBuffer(4), nullptr);
    EXPECT_EQ(workBufferSize(4), 0u);

    EXPECT_EQ(freeWorkBuffers(), 1);
    EXPECT_EQ(getWorkBuffer(0), nullptr);
}

} // namespace
