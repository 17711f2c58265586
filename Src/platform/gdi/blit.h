// Block transfers between DCs with raster operations. Pixels convert on the way: through the
// colour tables between indexed and 32-bit surfaces (index for index between 8-bit surfaces of the
// same table), and monochrome sources take the destination's text colour (0 bits) and background
// colour (1 bits); a colour source copied into a monochrome surface gives 1 where it has the
// source DC's background colour. The operations then work on the stored values, so on an 8-bit
// surface they combine colour indices.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_types.h"

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
// Nearest-pixel scaling; a negative width or height on one side mirrors.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);
BOOL PatBlt(HDC dest, int x, int y, int width, int height, DWORD rop);

namespace platform::gdi {

// The ternary raster operation (the truth-table byte of a ROP code) applied bitwise, so that it
// combines many packed pixels of a word (or a vector of words) at once.
template <typename Bits> constexpr Bits rop3Bits(std::uint8_t rop3, Bits p, Bits s, Bits d) {
    switch (rop3) {
    case 0xCC:
        return s;
    case 0x88:
        return s & d;
    case 0xEE:
        return s | d;
    case 0x66:
        return s ^ d;
    case 0x33:
        return ~s;
    case 0xF0:
        return p;
    case 0x55:
        return ~d;
    case 0x5A:
        return p ^ d;
    case 0x00:
        return Bits{};
    case 0xFF:
        return ~Bits{};
    default:
        break;
    }
    Bits r{};
    for (int i = 0; i < 8; ++i) {
        if (!((rop3 >> i) & 1)) continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r;
}
constexpr std::uint32_t applyRop3(std::uint8_t rop3, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    return rop3Bits<std::uint32_t>(rop3, p, s, d);
}

// A binary raster operation (R2_…) of pen and destination, bitwise like the ternary ones.
template <typename Bits> constexpr Bits rop2Bits(int rop2, Bits p, Bits d) {
    if (rop2 == 13) return p;
    unsigned table = static_cast<unsigned>(rop2 - 1) & 0xF;
    Bits r{};
    for (int i = 0; i < 4; ++i) {
        if (!((table >> i) & 1)) continue;
        r |= ((i & 2) ? p : ~p) & ((i & 1) ? d : ~d);
    }
    return r;
}
constexpr std::uint32_t applyRop2(int rop2, std::uint32_t p, std::uint32_t d) {
    return rop2Bits<std::uint32_t>(rop2, p, d);
}

// A sprite drawn over the destination the way the usual three blits draw it: a 1-bit mask made
// from the source (1 where a pixel has the source DC's background colour), that mask combined into
// the destination with SRCAND (1 bits as the destination DC's background colour, 0 bits as its text
// colour), then the source combined with SRCPAINT. Done in one pass a row, without the mask. The
// same pixels as the three blits; false (nothing drawn) where it does not apply — a destination or
// source that is not 8-bit, one surface for both, a source rectangle not wholly inside the source
// — and the caller makes the three blits instead.
bool maskAndPaintBlit(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY);

} // namespace platform::gdi
