// Drawing a row at a time: the fast paths of blits, fills, lines and the desktop composition. Each
// works on whole rows of packed values with memcpy, memset or 64-bit words; the per-pixel loops
// through Surface::value and setValue stay as the reference every fast path must match bit for
// bit (a 32-bit pixel's fourth byte is always written 0, as setValue writes it), and a test can
// force the reference to compare the two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/surface.h"

namespace platform::gdi {

// While on, every drawing call takes its per-pixel reference path. For the tests that compare both.
void setReferencePathOnly(bool on);
bool referencePathOnly();

// How the values of a source row become values of the destination. Same, Table and Mono go to an
// 8-bit or 32-bit destination; Bits to a 1-bit one.
struct RowConversion {
    enum class Kind : std::uint8_t { Same, Table, Mono, Bits };
    Kind kind = Kind::Same;
    PixelFormat from = PixelFormat::Indexed8;
    PixelFormat to = PixelFormat::Indexed8;
    // Table: the destination value of each source index; Mono: of the 0 and 1 bits; Bits from an
    // 8-bit source: the colour of each index.
    const std::uint32_t* table = nullptr;
    // Bits from an 8-bit or 32-bit source: the colour that gives 1 (any other gives 0). A 1-bit
    // source's bits go as they are.
    Pixel32 match = 0;
};

// Writes count destination values (8-bit or 32-bit) to out from the source row: from columns first, first +
// 1, … or, when columns is given, from columns[0], columns[1], … (each inside the row). rowBytes is the
// source row's length, so that a 1-bit row is never read past its end.
void convertRow(const RowConversion& conversion, const std::uint8_t* sourceRow, int rowBytes, int first,
                const int* columns, std::size_t count, std::uint8_t* out);

// Towards a 1-bit destination: count source values as bits, packed leftmost first from bit `shift`
// (0 to 7, counted from the high bit) of out[0] on; the bits of out before it and after the last
// are left undefined. Source columns as for convertRow.
void packBitsRow(const RowConversion& conversion, const std::uint8_t* sourceRow, int rowBytes, int first,
                 const int* columns, std::size_t count, int shift, std::uint8_t* out);
// The ternary raster operation over the count pixels of a 1-bit row from column x on, with source
// bits packed as packBitsRow packs them with shift x % 8 (null: a source of 0s) and a pattern bit.
// The other bits of the row stay as they are.
void ropBitsRow(std::uint8_t rop3, std::uint8_t* destRow, int x, const std::uint8_t* source, bool pattern,
                std::size_t count);

// The ternary raster operation over count packed pixels of an 8-bit or 32-bit row: dest combined
// with source (null: a source of 0s) and the pattern value. Source and dest must not overlap.
void ropRow(PixelFormat format, std::uint8_t rop3, std::uint8_t* dest, const std::uint8_t* source,
            std::uint32_t pattern, std::size_t count);

// A pen's binary raster operation over the pixels left <= x < right of row y, all inside the
// surface (any format).
void rop2Span(Surface& surface, int y, int left, int right, int rop2, std::uint32_t pen);
// The same over a rectangle inside the surface (R2_COPYPEN fills it).
void rop2Area(Surface& surface, const RECT& r, int rop2, std::uint32_t pen);

// Puts the colours of a whole surface onto another at (x, y), clipped to it.
void copyColours(Surface& to, int x, int y, const Surface& from);

// A window's picture on the desktop, its top left at (x, y).
struct Layer {
    const Surface* surface;
    int x;
    int y;
};
// The desktop picture: the background colour, then the layers from the bottom up, as copyColours
// would put them one over another. A row at a time, only the spans that show, so that each pixel of
// the picture is written once. With an area, only the pixels inside it are composed (the reference
// path composes the whole picture, which holds the same pixels there).
void composeLayers(Surface& to, std::uint32_t background, std::span<const Layer> layers);
void composeLayers(Surface& to, std::uint32_t background, std::span<const Layer> layers, const RECT& area);

} // namespace platform::gdi
