// A map point packed in a DWORD the way the tables store it: x in the low word, y in the high.
#pragma once

#include "platform/win/types.h"

inline constexpr DWORD packMapPoint(WORD x, WORD y) {
    return static_cast<DWORD>(x) | static_cast<DWORD>(y) << 16;
}
inline constexpr WORD mapPointX(DWORD point) {
    return static_cast<WORD>(point & 0xFFFF);
}
inline constexpr WORD mapPointY(DWORD point) {
    return static_cast<WORD>(point >> 16);
}
// The cell of a point of a sea lane or a strategic route, whose halves may carry a mark in their
// top bit (in y: a leg across the map's seam going west).
inline constexpr WORD mapCellX(DWORD point) {
    return static_cast<WORD>(point & 0x7FFF);
}
inline constexpr WORD mapCellY(DWORD point) {
    return static_cast<WORD>(point >> 16 & 0x7FFF);
}
