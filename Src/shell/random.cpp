#include "shell/random.h"

#include <ctime>
#include <optional>
#include <utility>

#include "shell/state_resets.h"

namespace {

std::uint32_t gRandomSeed = 1;
RandomRangeHook gRangeHook = nullptr;
std::optional<std::uint32_t> gStartSeed;
const StateReset kStateReset(ResetStage::Values, [] {
    gRandomSeed = 1;
    gRangeHook = nullptr;
    gStartSeed.reset();
});

} // namespace

void seedRandom() {
    gRandomSeed = gStartSeed ? *gStartSeed : static_cast<std::uint32_t>(std::time(nullptr)) & 0xFFFF;
}

void fixStartSeed(std::uint32_t seed) {
    gStartSeed = seed;
}

void setRandomSeed(std::uint32_t seed) {
    gRandomSeed = seed;
}

std::uint32_t getRandomSeed() {
    return gRandomSeed;
}

int nextRandomValue() {
    gRandomSeed = gRandomSeed * 214013u + 2531011u;
    return static_cast<int>((gRandomSeed >> 16) & 0x7FFF);
}

int getRandomRange(int lo, int hi) {
    // Reversed bounds would make a negative modulus; the range between them is meant.
    if (hi < lo) std::swap(lo, hi);
    if (gRangeHook != nullptr) return gRangeHook(lo, hi);
    // Unsigned, so that a range as wide as int itself cannot overflow; it wraps to 0 then.
    std::uint32_t size = static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo) + 1u;
    if (size == 0) size = 65535;
    const auto r = static_cast<std::uint32_t>(nextRandomValue());
    return static_cast<int>(static_cast<long long>(lo) + r % size);
}

void setRandomRangeHookForTest(RandomRangeHook hook) {
    gRangeHook = hook;
}
