// The game's allocator for temporary blocks and snapshots: it never hands back null.
#pragma once

#include <cstddef>
#include <cstdint>

// An uninitialised block of size bytes. When memory runs out the game ends through
// abortGameOnError; a size of 0 still gives a distinct block that freeMemory takes back.
void* allocMemory(std::uint32_t size);

// Gives a block from allocMemory back; null is ignored.
void freeMemory(void* block);

// The function allocMemory takes its blocks from: std::malloc unless a test has put another in
// place to see what happens when memory runs out. Null restores std::malloc.
using RawAllocator = void* (*)(std::size_t);
void setRawAllocator(RawAllocator allocator);
