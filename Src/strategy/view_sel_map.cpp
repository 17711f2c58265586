#include "strategy/view_sel_map.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "data/data_module.h"
#include "shell/state_resets.h"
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

// What was written since the grid was last cleared, so that a clear wipes only that: the rectangles
// themselves while they are few (a tactical paint marks a few dozen units), and the band of rows
// they span, which a clear wipes whole once the rectangles are too many to keep. Every write goes
// through this module; at the start the whole grid counts as written.
struct Written {
    std::uint32_t x, y, width, height;
};
constexpr std::size_t kKeptRects = 128;
std::array<Written, kKeptRects> gWritten{};
std::size_t gWrittenCount = 0;
// More rectangles than kept were written: the clear takes the band of rows.
bool gWrittenMany = true;
std::uint32_t gWrittenFrom = 0;
std::uint32_t gWrittenTo = kViewSelSide;
// A fresh program takes the whole map as written, so the first clear clears it all.
const StateReset kStateReset(ResetStage::Values, [] {
    gWrittenCount = 0;
    gWrittenMany = true;
    gWrittenFrom = 0;
    gWrittenTo = kViewSelSide;
});

void noteWritten(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
    if (gWrittenCount < kKeptRects)
        gWritten[gWrittenCount++] = {x, y, width, height};
    else
        gWrittenMany = true;
    const std::uint32_t end = y + height;
    if (gWrittenFrom >= gWrittenTo) {
        gWrittenFrom = y;
        gWrittenTo = end;
        return;
    }
    gWrittenFrom = std::min(gWrittenFrom, y);
    gWrittenTo = std::max(gWrittenTo, end);
}

template <typename Update> void fillRect(WORD x, WORD y, WORD width, WORD height, Update update) {
    noteWritten(x, y, width, height);
    if (width == 0 || height == 0) return;
    // The grid looked up once; its rows then walked by pointer.
    BYTE* first = cellBytes(x, y);
    if (first == nullptr) return;
    for (std::uint32_t row = 0; row < height; ++row) {
        BYTE* cell = first + std::size_t{row} * kViewSelSide * 4;
        for (std::uint32_t column = 0; column < width; ++column, cell += 4)
            storeLe32(cell, update(loadLe32(cell)));
    }
}

} // namespace

void clearViewSelMap() {
    BYTE* grid = getWorkBuffer(kViewSelBuffer);
    if (grid == nullptr) return;
    if (gWrittenMany) {
        if (gWrittenFrom < gWrittenTo)
            std::memset(grid + std::size_t{gWrittenFrom} * kViewSelSide * 4, 0,
                        std::size_t{gWrittenTo - gWrittenFrom} * kViewSelSide * 4);
    } else {
        for (std::size_t i = 0; i < gWrittenCount; ++i) {
            const Written& w = gWritten[i];
            for (std::uint32_t row = w.y; row < w.y + w.height; ++row)
                std::memset(grid + (std::size_t{row} * kViewSelSide + w.x) * 4, 0, std::size_t{w.width} * 4);
        }
    }
    gWrittenCount = 0;
    gWrittenMany = false;
    gWrittenFrom = gWrittenTo = 0;
}

void setViewSelCell(WORD x, WORD y, DWORD value) {
    if (!checkRange(x, kViewSelSide, "Ｘ位置が範囲外です", "setViewSelMap")) return;
    if (!checkRange(y, kViewSelSide, "Ｙ位置が範囲外です", "setViewSelMap")) return;
    if (BYTE* cell = cellBytes(x, y)) {
        noteWritten(x, y, 1, 1);
        storeLe32(cell, value);
    }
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
