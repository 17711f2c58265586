// Device-independent bitmaps: making bitmaps and DIB sections from them, and reading bitmaps back
// out as DIBs. Only uncompressed DIBs (BI_RGB) are taken.
#pragma once

#include <memory>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/surface.h"

// A device bitmap from a DIB. It keeps the DIB's depth where the game depends on it: 1-bit stays
// monochrome, 4- and 8-bit become 8-bit with the DIB's colours (so blits between the game's
// pictures and its 8-bit back buffer work on colour indices), 24- and 32-bit become 32-bit.
// Without CBM_INIT the bitmap is left 0.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
// A DIB section of 1, 8 or 32 bits (a negative height makes it top-down); *bits receives its pixel
// memory, which stays valid until the bitmap is deleted.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
// Copies rows of a bitmap out as a DIB of info's bit count (1, 4, 8, 24 or 32), converting to the
// colour table it writes after the header: the bitmap's own for an 8-bit bitmap read as 8 bits,
// else the DC's selected palette. A bit count of 0 only fills in the header. Rows are counted as
// DIB rows (bottom-up for a positive height). Returns the number of rows copied.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);

namespace platform {

// Largest width or height, and pixel count, of any bitmap: larger requests fail instead of
// asking for gigabytes.
inline constexpr int kMaxBitmapSide = 16384;
inline constexpr long long kMaxBitmapPixels = 64LL << 20;

// Bytes per row of a DIB: the row padded to 4 bytes.
constexpr std::uint32_t dibStride(int width, int bitCount) {
    return static_cast<std::uint32_t>(((static_cast<long long>(width) * bitCount + 31) / 32) * 4);
}

} // namespace platform
