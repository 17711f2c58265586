#include "shell/memory.h"

#include <cstdlib>

#include "shell/fatal_error.h"
#include "shell/state_resets.h"

namespace {

RawAllocator gRawAllocator = &std::malloc;
const StateReset kStateReset(ResetStage::Values, [] { gRawAllocator = &std::malloc; });

} // namespace

void* allocMemory(std::uint32_t size) {
    // malloc(0) may return null, which would read as a failure; one byte keeps the promise.
    void* block = gRawAllocator(size != 0 ? size : 1);
    if (block == nullptr) abortGameOnError();
    return block;
}

void freeMemory(void* block) {
    std::free(block);
}

void setRawAllocator(RawAllocator allocator) {
    gRawAllocator = allocator != nullptr ? allocator : &std::malloc;
}
