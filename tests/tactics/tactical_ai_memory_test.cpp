#include <gtest/gtest.h>

#include <vector>

#include "support/data_fixture.h"
#include "support/test_env.h"
#include "tactics/tactical_ai_memory.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(TacAIMemory, SavedTwiceAndTheSecondCopyIsKept) {
    const auto dir = qorv::test::makeScratchDir("ai_memory");
    auto map = viewTacSectorMap();
    for (std::uint32_t s = 0; s < kTacSectorCount; ++s)
        map[s] = static_cast<BYTE>(s * 5 + 1);
    const Bytes weights(map.begin(), map.end());
    Bytes twice = weights;
    twice.insert(twice.end(), weights.begin(), weights.end());
    EXPECT_EQ(qorv::test::saveWith(dir / "m.bin", saveTacAIMemory), twice);
    EXPECT_EQ(sizeTacAIMemory(), 192u);

    Bytes differing = twice;
    differing[3] = 200;     // first copy
    differing[64 + 5] = 77; // second copy
    qorv::test::writeBytes(dir / "d.bin", differing);
    clearTacAIMemory();
    ASSERT_EQ(qorv::test::loadWith(dir / "d.bin", loadTacAIMemory), 1);
    Bytes expected = weights;
    expected[5] = 77;
    EXPECT_EQ(Bytes(map.begin(), map.end()), expected);

    // Only one copy: the map stays as it was.
    qorv::test::writeBytes(dir / "short.bin", Bytes(weights.begin(), weights.end()));
    EXPECT_EQ(qorv::test::loadWith(dir / "short.bin", loadTacAIMemory), 0);
    EXPECT_EQ(Bytes(map.begin(), map.end()), expected);
}

} // namespace
