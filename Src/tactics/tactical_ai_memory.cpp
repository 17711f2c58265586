#include "tactics/tactical_ai_memory.h"

// The tactical computer player is not built yet: until it is, the memory holds nothing, so nothing
// is written or read for it and it counts for nothing in the free-space check.
int loadTacAIMemory(HANDLE) { return 1; }
int saveTacAIMemory(HANDLE) { return 1; }
std::uint32_t sizeTacAIMemory() { return 0; }
