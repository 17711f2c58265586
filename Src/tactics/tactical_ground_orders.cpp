#include "tactics/tactical_ground_orders.h"

#include <array>
#include <bitset>
#include <cstddef>

#include "data/base_table.h"
#include "data/game_state.h"
#include "shell/random.h"
#include "tactics/tactical_map.h"
#include "tactics/terrain_attributes.h"

namespace {

constexpr int kSide = 64;
constexpr std::size_t kCells = kSide * kSide;
constexpr WORD kHeadquartersKind = 0;
constexpr BYTE kShipClass = 0x80;
constexpr BYTE kSubmarineClass = 0x20;
constexpr BYTE kDivisionClass = 0x01;
// Up, right, down, left.
constexpr std::array<std::array<int, 2>, 4> kSteps = {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};

std::array<BYTE, 2> gLandingCell = {kLandingUnsearched, kLandingUnsearched};

using CellSet = std::bitset<kCells>;

std::size_t indexOf(int x, int y) {
    return static_cast<std::size_t>(y * kSide + x);
}

bool onMap(int x, int y) {
    return x >= 0 && y >= 0 && x < kSide && y < kSide;
}

bool admits(int x, int y, BYTE kind) {
    return checkMGmove(getMCcode(static_cast<WORD>(x), static_cast<WORD>(y)), kind) != 0;
}

// Depth-first fill from a cell over the cells that pass. A cell is marked seen when pushed, so the
// stack never holds more than the map's 4,096 cells.
template <typename Passes, typename Visit> void fillFrom(int x, int y, Passes passes, Visit visit) {
    std::array<WORD, kCells> stack{};
    std::size_t depth = 0;
    CellSet seen;
    seen.set(indexOf(x, y));
    stack[depth++] = static_cast<WORD>(indexOf(x, y));
    while (depth > 0) {
        const WORD cell = stack[--depth];
        const int cx = cell % kSide;
        const int cy = cell / kSide;
        visit(cx, cy);
        for (const auto& step : kSteps) {
            const int nx = cx + step[0];
            const int ny = cy + step[1];
            if (!onMap(nx, ny) || seen.test(indexOf(nx, ny)) || !passes(nx, ny)) continue;
            seen.set(indexOf(nx, ny));
            stack[depth++] = static_cast<WORD>(indexOf(nx, ny));
        }
    }
}

bool seaAt(const CellSet& sea, int x, int y) {
    return onMap(x, y) && sea.test(indexOf(x, y));
}

} // namespace

void getTacLandingCell(BYTE* xy) {
    xy[0] = gLandingCell[0];
    xy[1] = gLandingCell[1];
}

void setTacLandingCell(BYTE x, BYTE y) {
    gLandingCell = {x, y};
}

void resetTacLandingCell() {
    gLandingCell[0] = kLandingUnsearched;
}

void searchLandingPoint(int mode) {
    const BYTE selBase = getUDselBase();
    if (selBase == 0) return;
    const WORD base = static_cast<WORD>(selBase - 1);
    const WORD headquarters = searchBdDkind(base, kHeadquartersKind);
    if (headquarters >= 8) return;

    int startX = -1, startY = -1;
    for (WORD direction = 0; direction < 8 && startX < 0; ++direction) {
        WORD packed = 0;
        getMCpos(0, direction, &packed);
        const int x = packed & 0xFF;
        const int y = packed >> 8;
        if (x != 0 && y != 0 && onMap(x, y)) startX = x, startY = y;
    }
    if (startX < 0) return;

    CellSet sea;
    fillFrom(
        startX, startY,
        [](int x, int y) { return admits(x, y, kShipClass) && admits(x, y, kSubmarineClass); },
        [&sea](int x, int y) { sea.set(indexOf(x, y)); });

    BYTE hq[2] = {0, 0};
    getBdDposition(base, headquarters, hq);
    if (!onMap(hq[0], hq[1])) return;
    std::array<WORD, kCells> candidates{};
    std::size_t count = 0;
    fillFrom(
        hq[0], hq[1], [](int x, int y) { return admits(x, y, kDivisionClass); },
        [&](int x, int y) {
            if (checkMGlanding(getMCcode(static_cast<WORD>(x), static_cast<WORD>(y))) == 0) return;
            for (const auto& step : kSteps)
                if (seaAt(sea, x + step[0], y + step[1])) {
                    candidates[count++] = static_cast<WORD>(indexOf(x, y));
                    return;
                }
        });
    if (count == 0) return;

    const WORD chosen = candidates[static_cast<std::size_t>(getRandomRange(0, static_cast<int>(count - 1)))];
    const int cx = chosen % kSide;
    const int cy = chosen / kSide;
    if (mode != 1) {
        setTacLandingCell(static_cast<BYTE>(cx), static_cast<BYTE>(cy));
        return;
    }
    const int first = getRandomRange(0, 3);
    for (int i = 0; i < 4; ++i) {
        const auto& step = kSteps[static_cast<std::size_t>((first + i) % 4)];
        if (seaAt(sea, cx + step[0], cy + step[1])) {
            setTacLandingCell(static_cast<BYTE>(cx + step[0]), static_cast<BYTE>(cy + step[1]));
            return;
        }
    }
}
