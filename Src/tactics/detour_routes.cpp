#include "tactics/detour_routes.h"

#include <algorithm>
#include <array>

#include "data/data_module.h"

namespace {

std::array<BYTE, kRouteTableSize> gRouteTable{};

constexpr BYTE kLastCell = 63;

bool soundEntry(const BYTE* e) {
    if (e[0] == 0) return true; // a free entry carries nothing the movement reads
    if (e[3] > kLastCell || e[4] > kLastCell || e[5] > kRouteSteps) return false;
    for (std::uint32_t k = 0; k < kRouteSteps; ++k) {
        const BYTE code = e[6 + k];
        if (code != kRouteEnd && (code > 6 || code % 2 != 0)) return false;
    }
    return true;
}

} // namespace

int saveRouteTable(HANDLE file) {
    return saveRawBlock(file, gRouteTable);
}

int loadRouteTable(HANDLE file) {
    std::array<BYTE, kRouteTableSize> staged{};
    if (loadRawBlock(file, staged) == 0) return 0;
    // The step index and cells address the map and the step codes: a damaged entry must not
    // steer a troop off the map.
    for (std::uint32_t n = 0; n < kRouteEntryCount; ++n) {
        if (!soundEntry(&staged[n * kRouteEntrySize])) return 0;
    }
    if (staged[kRouteTableSize - 1] >= kRouteEntryCount) return 0;
    gRouteTable = staged;
    return 1;
}

std::uint32_t getRouteTableSize() {
    return kRouteTableSize;
}

void clearRouteTable() {
    gRouteTable.fill(0);
}

std::span<BYTE> viewRouteTable() {
    return gRouteTable;
}
