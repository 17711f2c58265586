#include <cstring>

#include <gtest/gtest.h>

#include "shell/memory.h"
#include "support/test_env.h"

namespace {

TEST(MemoryTest, BlocksAreWritableAndDistinctEvenForZeroBytes) {
    auto* big = static_cast<unsigned char*>(allocMemory(240'724));
    ASSERT_NE(big, nullptr);
    std::memset(big, 0xA5, 240'724); // the sanitizer catches a block shorter than asked
    EXPECT_EQ(big[240'723], 0xA5);

    void* a = allocMemory(0);
    void* b = allocMemory(0);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_NE(a, b);

    freeMemory(big);
    freeMemory(a);
    freeMemory(b);
    freeMemory(nullptr);
}

TEST(MemoryDeathTest, RunningOutOfMemoryEndsTheGameInsteadOfReturningNull) {
    EXPECT_EXIT(
        {
            qorv::test::freshHeadless();
            setRawAllocator([](std::size_t) -> void* { return nullptr; });
            void* block = allocMemory(16);
            // Only reached if allocMemory came back: make that visible as a different exit.
            std::_Exit(block == nullptr ? 3 : 4);
        },
        ::testing::ExitedWithCode(255), "");
}

} // namespace
