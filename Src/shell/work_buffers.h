// The four shared work buffers (48, 56, 198 and 32 KB) that the start-up chain allocates after the
// data modules and frees after them.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

inline constexpr WORD kWorkBufferCount = 4;

// Size in bytes of buffer n (0 for n of 4 or more).
std::uint32_t workBufferSize(WORD n);

// Allocates the four buffers, zeroed; 0 when memory is short (nothing is kept then).
[[nodiscard]] int allocWorkBuffers();
// Frees them; 0 when they were never allocated.
int freeWorkBuffers();

// Buffer n, or null before allocWorkBuffers or for n of 4 or more.
BYTE* getWorkBuffer(WORD n);
