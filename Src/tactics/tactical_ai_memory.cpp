/*
 * Keeps one weight of known enemy strength for each sector of the 8 x 8 battle grid, in one module
 * array. A state reset clears the array, a save writes it twice, and a load restores it from the
 * second copy. addSectorThreat raises the weights from points. The sector helpers turn points into
 * sectors, and sectors into random points or their eight neighbours, while clampTacPosition keeps
 * points inside the map's edge band.
 */
#include "tactics/tactical_ai_memory.h"

#include <algorithm>
#include <array>

#include "data/data_module.h"
#include "data/tactical_map.h"
#include "shell/random.h"
#include "shell/state_resets.h"

namespace {

std::array<BYTE, kTacSectorCount> gTacSectorMap{};
const StateReset kStateReset(ResetStage::Values, [] { clearTacAIMemory(); });

constexpr WORD kSectorSide = 64;
constexpr WORD kSectorsPerRow = 8;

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

WORD sectorOfTacPoint(const WORD* point) {
    // Integer division picks the column and the row: {130, 70} gives 2 + 8 * 1 = sector 10.
    return static_cast<WORD>(point[0] / kSectorSide + kSectorsPerRow * (point[1] / kSectorSide));
}

void addSectorThreat(const WORD* point, WORD value) {
    if (point == nullptr || !checkRange(point[0], kTacMapUnits, "マップＸ座標", "addSectorThreat") ||
        !checkRange(point[1], kTacMapUnits, "マップＹ座標", "addSectorThreat"))
        return;
    BYTE& weight = gTacSectorMap[sectorOfTacPoint(point)];
    // A value of 25 adds 2, a value of 5 still adds 1, and a weight of 250 plus 10 stops at 255.
    const unsigned added = std::max(1u, unsigned{value} / 10u);
    weight = static_cast<BYTE>(std::min(255u, weight + added));
}

void randomPointInSector(WORD sector, WORD* out) {
    if (out == nullptr || !checkRange(sector, kTacSectorCount, "セクタ番号", "randomPointInSector")) return;
    // Sector 10 is column 2, row 1, so x falls in 128..191 and y in 64..127.
    out[0] = static_cast<WORD>(sector % kSectorsPerRow * kSectorSide + getRandomRange(0, kSectorSide - 1));
    out[1] = static_cast<WORD>(sector / kSectorsPerRow * kSectorSide + getRandomRange(0, kSectorSide - 1));
}

void getNeighbourSectors(WORD sector, BYTE* out) {
    if (out == nullptr || !checkRange(sector, kTacSectorCount, "セクタ番号", "getNeighbourSectors")) return;
    // On a 10 x 10 grid with a one-cell border, so that off-map neighbours fall on the border.
    constexpr std::array<int, 8> kSteps = {-10, -9, 1, 11, 10, 9, -1, -11};
    // Sector 0 maps to cell 11. Its steps reach cells 12, 22 and 21, which are sectors 1, 9 and 8,
    // and the other five land on the border and give kNoSector.
    const int p = sector / kSectorsPerRow * 10 + 11 + sector % kSectorsPerRow;
    for (std::size_t h = 0; h < kSteps.size(); ++h) {
        const int n = p + kSteps[h];
        const bool off = n < 10 || n > 89 || n % 10 == 0 || n % 10 == 9;
        out[h] = off ? kNoSector : static_cast<BYTE>(n % 10 - 1 + kSectorsPerRow * (n / 10 - 1));
    }
}

int clampTacPosition(WORD* point) {
    if (point == nullptr) return 0;
    int moved = 0;
    for (int axis = 0; axis < 2; ++axis) {
        const WORD v = std::clamp(point[axis], kTacEdgeLow, kTacEdgeHigh);
        if (v != point[axis]) moved = 1;
        point[axis] = v;
    }
    return moved;
}
