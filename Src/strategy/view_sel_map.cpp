#include "strategy/view_sel_map.h"

#include <algorithm>
#include <string_view>

#include "data/data_module.h"
#include "shell/work_buffers.h"

namespace {

constexpr WORD kViewSelBuffer = 2;

BYTE* cellBytes(std::uint32_t x, std::uint32_t y) {
    BYTE* grid = getWorkBuffer(kViewSelBuffer);
    return grid == nullptr ? nullptr : grid + (y * kViewSelSide + x) * 4;
}

bool rectOnGrid(WORD x, WORD y, WORD width, WORD height, std::string_view accessor) {
    return checkRange(x, kViewSelSide, "Ｘ位置が範囲外です", accessor) &&
           checkRange(y, kViewSelSide, "Ｙ位置が範囲外です", accessor) &&
           checkRange(std::uint32_t{x} + width, kViewSelSide + 1, "横幅が範囲外です", accessor) &&
           checkRange(std::uint32_t{y} + height, kViewSelSide + 1, "縦幅が範囲外です", accessor);
}

template <typename Update> void fillRect(WORD x, WORD y, WORD width, WORD height, Update update) {
    for (std::uint32_t row = y; row < std::uint32_t{y} + height; ++row)
        for (std::uint32_t column = x; column < std::uint32_t{x} + width; ++column) {
            BYTE* cell = cellBytes(column, row);
            if (cell == nullptr) return;
            storeLe32(cell, update(loadLe32(cell)));
        }
}

} // namespace

void clearViewSelMap() {
    BYTE* grid = getWorkBuffer(kViewSelBuffer);
    if (grid == nullptr) return;
    std::fill(grid, grid + std::uint32_t{kViewSelSide} * kViewSelSide * 4, BYTE{0});
}

void setViewSelCell(WORD x, WORD y, DWORD value) {
    if (!checkRange(x, kViewSelSide, "Ｘ位置が範囲外です", "setViewSelMap")) return;
    if (!checkRange(y, kViewSelSide, "Ｙ位置が範囲外です", "setViewSelMap")) return;
    if (BYTE* cell = cellBytes(x, y)) storeLe32(cell, value);
}

void setViewSelMap(WORD x, WORD y, WORD width, WORD height, DWORD value) {
    if (!rectOnGrid(x, y, width, height, "setViewSelMap")) return;
    fillRect(x, y, width, height, [value](DWORD) { return value; });
}

void setViewSelMap2(WORD x, WORD y, WORD width, WORD height, DWORD value) {
    if (!rectOnGrid(x, y, width, height, "setViewSelMap2")) return;
    fillRect(x, y, width, height,
             [value](DWORD old) { return old != kViewSelNone ? kViewSelSeveral : value; });
}

DWORD getViewSelMap(WORD x, WORD y) {
    if (!checkRange(x, kViewSelSide, "Ｘ位置が範囲外です", "getViewSelMap")) return 0;
    if (!checkRange(y, kViewSelSide, "Ｙ位置が範囲外です", "getViewSelMap")) return 0;
    const BYTE* cell = cellBytes(x, y);
    return cell == nullptr ? 0 : loadLe32(cell);
}
