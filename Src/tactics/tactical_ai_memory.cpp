#include "tactics/tactical_ai_memory.h"

#include <array>

#include "data/data_module.h"

namespace {

std::array<BYTE, kTacSectorCount> gTacSectorMap{};

// The free-space check has always reserved a third copy; kept so that the check asks for no less.
constexpr std::uint32_t kReservedSize = 3 * kTacSectorCount;

} // namespace

int saveTacAIMemory(HANDLE file) {
    if (saveRawBlock(file, gTacSectorMap) == 0) return 0;
    return saveRawBlock(file, gTacSectorMap);
}

int loadTacAIMemory(HANDLE file) {
    std::array<BYTE, kTacSectorCount> first{};
    std::array<BYTE, kTacSectorCount> second{};
    if (loadRawBlock(file, first) == 0 || loadRawBlock(file, second) == 0) return 0;
    gTacSectorMap = second;
    return 1;
}

std::uint32_t sizeTacAIMemory() {
    return kReservedSize;
}

void clearTacAIMemory() {
    gTacSectorMap.fill(0);
}

std::span<BYTE> viewTacSectorMap() {
    return gTacSectorMap;
}
