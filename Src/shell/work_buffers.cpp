/*
 * Keeps four zero-filled byte vectors of fixed sizes, allocated together by allocWorkBuffers.
 * freeWorkBuffers or the Values reset releases them, and getWorkBuffer hands out the raw data of
 * one.
 */
#include "shell/work_buffers.h"

#include <array>
#include <new>
#include <vector>

#include "shell/state_resets.h"

namespace {

constexpr std::array<std::uint32_t, kWorkBufferCount> kSizes = {48 * 1024, 56 * 1024, 198 * 1024, 32 * 1024};

std::array<std::vector<BYTE>, kWorkBufferCount> gBuffers;
const StateReset kStateReset(ResetStage::Values, [] { freeWorkBuffers(); });

} // namespace

std::uint32_t workBufferSize(WORD n) {
    return n < kWorkBufferCount ? kSizes[n] : 0;
}

int allocWorkBuffers() {
    try {
        for (WORD n = 0; n < kWorkBufferCount; ++n)
            gBuffers[n].assign(kSizes[n], 0);
    } catch (const std::bad_alloc&) {
        // On bad_alloc each buffer, including those already filled, is swapped with an empty
        // vector, so its memory goes back and getWorkBuffer returns null for it.
        for (auto& buffer : gBuffers)
            std::vector<BYTE>().swap(buffer);
        return 0;
    }
    return 1;
}

int freeWorkBuffers() {
    // Buffer 0 stands for all four, as they are filled and emptied together.
    if (gBuffers[0].empty()) return 0;
    for (auto& buffer : gBuffers)
        std::vector<BYTE>().swap(buffer);
    return 1;
}

BYTE* getWorkBuffer(WORD n) {
    if (n >= kWorkBufferCount || gBuffers[n].empty()) return nullptr;
    return gBuffers[n].data();
}
