/*
 * Keeps one 130 × 130 grid of WORD cells in a file-scope vector, which the Values-stage state
 * reset empties. The grid is allocated on demand by allocFleetLineSelMap. The setter and getter
 * check coordinates first and report any bad one through showErrorMessage. Only after that do they
 * do nothing, or give 0, when no grid is allocated.
 */
#include "data/fleet_line_sel_map.h"

#include <algorithm>
#include <vector>

#include "platform/sys/cp932.h"
#include "shell/error_report.h"
#include "shell/state_resets.h"

namespace {

constexpr int kSide = kFleetLineSelMapSide;

std::vector<WORD> gMap;
const StateReset kStateReset(ResetStage::Values, [] { gMap = {}; });

} // namespace

int allocFleetLineSelMap() {
    // Allocates only when empty, so a second call keeps the cells as they are; the result is 1
    // either way.
    if (gMap.empty()) gMap.assign(static_cast<std::size_t>(kSide) * kSide, 0);
    return 1;
}

void freeFleetLineSelMap() {
    // Assigning an empty vector releases the storage, and later reads give 0 until the map is
    // allocated again.
    gMap = {};
}

void clearFleetLineSelMap() {
    // With no map, this does nothing.
    std::fill(gMap.begin(), gMap.end(), WORD{0});
}

void rsetFleetLineSelMap(int x, int y, int width, int height, WORD value) {
    if (x < 0 || x >= kSide) {
        showErrorMessage(sj("Ｘ位置が範囲外です(rsetFleetLineSelMap)\n"));
        return;
    }
    if (y < 0 || y > kSide - 1) {
        showErrorMessage(sj("Ｙ位置が範囲外です(rsetFleetLineSelMap)\n"));
        return;
    }
    // A width or height of 0 passes and writes nothing; x = 120 with width 10 reaches exactly 130
    // and is allowed, while width 11 is refused.
    if (width < 0 || x + width > kSide) {
        showErrorMessage(sj("横幅が範囲外です(rsetFleetLineSelMap)\n"));
        return;
    }
    if (height < 0 || y + height > kSide) {
        showErrorMessage(sj("縦幅が範囲外です(rsetFleetLineSelMap)\n"));
        return;
    }
    if (gMap.empty()) return;
    for (int row = y; row < y + height; ++row) {
        // Row-major: the cell (x, y) lies at y × 130 + x.
        const auto first = gMap.begin() + static_cast<std::ptrdiff_t>(row) * kSide + x;
        std::fill(first, first + width, value);
    }
}

WORD getFleetLineSelMap(int x, int y) {
    if (x < 0 || x > kSide - 1) {
        showErrorMessage(sj("Ｘ位置が範囲外です(getFleetLineSelMap)\n"));
        return 0;
    }
    if (y < 0 || y > kSide - 1) {
        showErrorMessage(sj("Ｙ位置が範囲外です(getFleetLineSelMap)\n"));
        return 0;
    }
    if (gMap.empty()) return 0;
    return gMap[static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)];
}
