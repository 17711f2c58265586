#include "tactics/detour_routes.h"

#include <algorithm>
#include <array>

#include "data/data_module.h"
#include "data/tactical_map.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "shell/state_resets.h"

namespace {

std::array<BYTE, kRouteTableSize> gRouteTable{};
const StateReset kStateReset(ResetStage::Values, [] { clearRouteTable(); });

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

// The first entry of (country, troop), or null.
BYTE* findEntry(WORD country, WORD troop) {
    for (std::uint32_t n = 0; n < kRouteEntryCount; ++n) {
        BYTE* e = &gRouteTable[n * kRouteEntrySize];
        if (e[0] == country + 1 && loadLe16(e + 1) == troop) return e;
    }
    return nullptr;
}

// The path search's marks: 0-3 the side a cell was reached from (the neighbour's number below),
// the stop mark on the target's cell and on cells the troop cannot enter.
constexpr BYTE kUnvisited = 255;
constexpr BYTE kStopMark = 8;
constexpr std::uint32_t kSearchCells = std::uint32_t{kTacMapSide} * kTacMapSide;
// Neighbours in the order they are tried: up, right, down, left.
constexpr int kStepX[4] = {0, 1, 0, -1};
constexpr int kStepY[4] = {-1, 0, 1, 0};
constexpr BYTE kAttackStatePointHeld = 0x01;

// The point the troop is bound for: its target point, or the position of the unit it follows
// while that unit is on the map. False when it is bound for nothing.
bool routeTarget(WORD country, WORD troop, WORD* out) {
    WORD point[2] = {kNoTargetPoint, kNoTargetPoint};
    getTDtarget(country, troop, point, 0);
    if (point[0] == kFollowAttackTarget)
        return checkTDtEnter(country, troop) == 1 && compTDtPosition(country, troop, out) == 1;
    if (point[0] != kNoTargetPoint && point[1] != kNoTargetPoint &&
        (getTDsAttack(country, troop) & kAttackStatePointHeld) == 0) {
        out[0] = point[0];
        out[1] = point[1];
        return true;
    }
    if (isAircraftKind(getUDtype(getTDnoUnit(country, troop))) && checkTDtEnter(country, troop) == 1 &&
        compTDtPosition(country, troop, out) == 1)
        return true;
    return checkTDmEnter(country, troop) == 1 && compTDmPosition(country, troop, out) == 1;
}

// The cell of a point in map units; false off the map.
bool cellOf(const WORD* point, int& x, int& y) {
    x = point[0] / kUnitsPerCell;
    y = point[1] / kUnitsPerCell;
    return x <= kLastCell && y <= kLastCell;
}

} // namespace

int searchTDroute(WORD country, WORD troop) {
    if (!checkTroopIndex(country, troop, "searchTDroute", TroopCountryBound::All)) return 0;
    WORD target[2] = {0, 0};
    WORD own[2] = {0, 0};
    int targetX = 0, targetY = 0, ownX = 0, ownY = 0;
    if (!routeTarget(country, troop, target) || !cellOf(target, targetX, targetY)) return 0;
    getTDposition(country, troop, own);
    if (!cellOf(own, ownX, ownY)) return 0;
    // What the troop's kind may enter, asked once per terrain rather than once per cell.
    const BYTE kind = getUDtype(getTDnoUnit(country, troop));
    std::array<BYTE, kTerrainCount> enterable{};
    for (BYTE n = 0; n < kTerrainCount; ++n)
        enterable[n] = checkMGmove(n, kind);

    std::array<BYTE, kSearchCells> marks;
    marks.fill(kUnvisited);
    std::array<std::uint16_t, kSearchCells> queue;
    const auto at = [](int x, int y) { return static_cast<std::uint32_t>(y * kTacMapSide + x); };
    const std::uint32_t ownCell = at(ownX, ownY);
    std::uint32_t head = 0, tail = 0;
    marks[at(targetX, targetY)] = kStopMark;
    queue[tail++] = static_cast<std::uint16_t>(at(targetX, targetY));
    // The walk below reads only marks laid before the troop's own cell was reached, so the search
    // may stop there.
    while (head < tail && marks[ownCell] == kUnvisited) {
        const int x = queue[head] % kTacMapSide;
        const int y = queue[head] / kTacMapSide;
        ++head;
        for (BYTE n = 0; n < 4; ++n) {
            const int nx = x + kStepX[n];
            const int ny = y + kStepY[n];
            if (nx < 0 || ny < 0 || nx > kLastCell || ny > kLastCell) continue;
            BYTE& mark = marks[at(nx, ny)];
            if (mark != kUnvisited) continue;
            const BYTE terrain = getMCcode(static_cast<WORD>(nx), static_cast<WORD>(ny));
            if (terrain >= kTerrainCount || enterable[terrain] == 0) {
                mark = kStopMark;
                continue;
            }
            mark = n;
            if (tail < kSearchCells) queue[tail++] = static_cast<std::uint16_t>(at(nx, ny));
        }
    }
    // Standing in the target's cell or in one it cannot enter, or walled off from the target: no
    // route, and the caller ends the course rather than steer by a cell the search never reached.
    if (marks[ownCell] > 3) return 0;

    BYTE* e = &gRouteTable[gRouteTable[kRouteTableSize - 1] * kRouteEntrySize];
    std::fill(e, e + kRouteEntrySize, kRouteEnd);
    e[0] = static_cast<BYTE>(country + 1);
    storeLe16(e + 1, troop);
    e[5] = 0;
    // Each cell on the way back carries the side it was reached from: step against it.
    int x = ownX, y = ownY;
    for (BYTE move = 0; move < kRouteSteps; ++move) {
        const BYTE mark = marks[at(x, y)];
        if (mark > 3) break;
        x -= kStepX[mark];
        y -= kStepY[mark];
        if (move == 0) {
            e[3] = static_cast<BYTE>(x);
            e[4] = static_cast<BYTE>(y);
        } else {
            e[5 + move] = static_cast<BYTE>((mark * 2 + 4) % 8);
        }
    }
    setTDdefrag(country, troop);
    BYTE& next = gRouteTable[kRouteTableSize - 1];
    next = static_cast<BYTE>(next + 1u < kRouteEntryCount ? next + 1 : 0);
    return 1;
}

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
        out[0] = static_cast<WORD>(e[3] * kUnitsPerCell + kUnitsPerCell / 2);
        out[1] = static_cast<WORD>(e[4] * kUnitsPerCell + kUnitsPerCell / 2);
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
