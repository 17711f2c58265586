#include "tactics/detour_routes.h"

#include <algorithm>
#include <array>

#include "data/data_module.h"
#include "data/troop_status.h"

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

constexpr BYTE kCellUnits = 8;

// The first entry of (country, troop), or null.
BYTE* findEntry(WORD country, WORD troop) {
    for (std::uint32_t n = 0; n < kRouteEntryCount; ++n) {
        BYTE* e = &gRouteTable[n * kRouteEntrySize];
        if (e[0] == country + 1 && loadLe16(e + 1) == troop) return e;
    }
    return nullptr;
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

int getRouteEntry(WORD country, WORD troop, WORD* out) {
    const BYTE* e = findEntry(country, troop);
    if (e == nullptr) return 0;
    if (out) {
        out[0] = static_cast<WORD>(e[3] * kCellUnits + kCellUnits / 2);
        out[1] = static_cast<WORD>(e[4] * kCellUnits + kCellUnits / 2);
    }
    return 1;
}

int stepRouteEntry(WORD country, WORD troop) {
    BYTE* e = findEntry(country, troop);
    if (e == nullptr) return 1;
    if (e[5] >= kRouteSteps) return -1;
    int x = e[3];
    int y = e[4];
    switch (e[6 + e[5]]) {
    case 0:
        --y;
        break;
    case 2:
        ++x;
        break;
    case 4:
        ++y;
        break;
    case 6:
        --x;
        break;
    default:
        return -1;
    }
    // A route that would lead off the map is used up rather than followed there.
    if (x < 0 || y < 0 || x > kLastCell || y > kLastCell) return -1;
    e[3] = static_cast<BYTE>(x);
    e[4] = static_cast<BYTE>(y);
    ++e[5];
    return 0;
}

void clearRouteEntry(WORD country, WORD troop) {
    for (std::uint32_t n = 0; n < kRouteEntryCount; ++n) {
        BYTE* e = &gRouteTable[n * kRouteEntrySize];
        if (e[0] == country + 1 && loadLe16(e + 1) == troop) std::fill(e, e + kRouteEntrySize, BYTE{0});
    }
    resetTDdefrag(country, troop);
}

// The path search is not built yet: until it is, no route is written and a blocked troop stops.
int searchTDroute(WORD, WORD) {
    return 0;
}
