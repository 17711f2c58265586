/*
 * Converts between caller-supplied DIB memory and the Surface objects behind bitmap handles.
 * CreateDIBitmap and CreateDIBSection check the header with validHeader, build a Surface in the
 * format formatFor picks, attach a colour table read by dibColours, and register it through
 * addBitmap. surfaceFromDib unpacks each stored row with dibValue, or copies 1- and 8-bit rows
 * whole. GetDIBits goes the other way: it rewrites the caller's header, writes a colour table
 * after it, then packs each requested row with setDibValue. Row order follows the sign of biHeight
 * throughout, with a positive height storing the bottom row first.
 */
#include "platform/gdi/dib.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"

namespace platform::gdi {
namespace {

// Accepts only an uncompressed, single-plane header of 1, 4, 8, 24 or 32 bits whose size fits the
// limits. The height's sign is orientation, so only its magnitude is checked, negated in long long
// so even the most negative int works. The product is also taken in long long: 16384 by 16384
// passes the side test but gives 268,435,456 pixels, above kMaxBitmapPixels (67,108,864), and
// fails.
bool validHeader(const BITMAPINFOHEADER* h) {
    if (!h || h->biSize < sizeof(BITMAPINFOHEADER)) return false;
    if (h->biCompression != BI_RGB || h->biPlanes != 1) return false;
    switch (h->biBitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
    case 32:
        break;
    default:
        return false;
    }
    long long w = h->biWidth;
    long long ht = h->biHeight < 0 ? -static_cast<long long>(h->biHeight) : h->biHeight;
    return w > 0 && ht > 0 && w <= kMaxBitmapSide && ht <= kMaxBitmapSide && w * ht <= kMaxBitmapPixels;
}

// Entries in the colour table: 0 above 8 bits, the full 2^bits when biClrUsed is 0, else biClrUsed
// capped at 2^bits (a 4-bit header claiming 20 colours gives 16).
int colourCount(const BITMAPINFOHEADER& h) {
    if (h.biBitCount > 8) return 0;
    int full = 1 << h.biBitCount;
    if (h.biClrUsed == 0) return full;
    return static_cast<int>(std::min<DWORD>(h.biClrUsed, static_cast<DWORD>(full)));
}

// The colour table of a DIB as RGB quads; DIB_PAL_COLORS tables index the DC's palette.
std::vector<RGBQUAD> dibColours(const BITMAPINFO* info, UINT usage, const DeviceContext* dc) {
    // The table starts biSize bytes past the info, so a header longer than BITMAPINFOHEADER is
    // stepped over. Entries are read with memcpy because the table need not be aligned.
    const auto& h = info->bmiHeader;
    int n = colourCount(h);
    std::vector<RGBQUAD> colours(static_cast<std::size_t>(n));
    const BYTE* table = reinterpret_cast<const BYTE*>(info) + h.biSize;
    for (int i = 0; i < n; ++i) {
        // Palette-index tables hold 2-byte entries. With no DC, no selected palette or an index
        // past its end, the entry stays zeroed (black).
        if (usage == DIB_PAL_COLORS) {
            WORD index;
            std::memcpy(&index, table + 2 * i, sizeof index);
            const PaletteObject* palette = dc ? dc->paletteObject.get() : nullptr;
            if (palette && index < palette->entries.size()) {
                const auto& e = palette->entries[index];
                colours[static_cast<std::size_t>(i)] = {e.peBlue, e.peGreen, e.peRed, 0};
            }
        } else {
            std::memcpy(&colours[static_cast<std::size_t>(i)], table + 4 * i, 4);
            // The fourth byte of every entry is forced to 0 whatever the DIB held.
            colours[static_cast<std::size_t>(i)].rgbReserved = 0;
        }
    }
    return colours;
}

// 4-bit DIBs become Indexed8 as well, their 16 indices fitting in a byte; 24 and 32 bits both
// become Rgb32.
PixelFormat formatFor(int bitCount) {
    if (bitCount == 1) return PixelFormat::Mono1;
    if (bitCount <= 8) return PixelFormat::Indexed8;
    return PixelFormat::Rgb32;
}

// The value of pixel x in one DIB row.
std::uint32_t dibValue(const BYTE* row, int x, int bitCount) {
    // 1-bit rows put the leftmost pixel in the high bit: x = 5 reads byte 0 shifted right by 2.
    // 4-bit rows put even x in the high nibble. 24- and 32-bit pixels give blue | green << 8 | red
    // << 16, and the fourth byte of a 32-bit pixel is never read.
    switch (bitCount) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
    case 8:
        return row[x];
    case 24: {
        const BYTE* p = row + 3 * x;
        return p[0] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
    }
    default: {
        const BYTE* p = row + 4 * x;
        return p[0] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
    }
    }
}

// The inverse of dibValue. 1- and 4-bit writes read, modify and write back their byte, so the row
// must already hold defined bytes; GetDIBits clears each row first. A 32-bit write sets the fourth
// byte to 0.
void setDibValue(BYTE* row, int x, int bitCount, std::uint32_t v) {
    switch (bitCount) {
    case 1: {
        BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
        row[x >> 3] = static_cast<BYTE>((v & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
        break;
    }
    case 4: {
        int shift = (x & 1) ? 0 : 4;
        row[x >> 1] = static_cast<BYTE>((row[x >> 1] & ~(0xF << shift)) | ((v & 0xF) << shift));
        break;
    }
    case 8:
        row[x] = static_cast<BYTE>(v);
        break;
    case 24:
        row[3 * x] = static_cast<BYTE>(v);
        row[3 * x + 1] = static_cast<BYTE>(v >> 8);
        row[3 * x + 2] = static_cast<BYTE>(v >> 16);
        break;
    default:
        row[4 * x] = static_cast<BYTE>(v);
        row[4 * x + 1] = static_cast<BYTE>(v >> 8);
        row[4 * x + 2] = static_cast<BYTE>(v >> 16);
        row[4 * x + 3] = 0;
        break;
    }
}

// A surface holding the DIB's pixels in the format that keeps them.
std::shared_ptr<Surface> surfaceFromDib(const BITMAPINFO* info, const void* bits, UINT usage,
                                        const DeviceContext* dc) {
    const auto& h = info->bmiHeader;
    int width = h.biWidth;
    bool topDown = h.biHeight < 0;
    int height = topDown ? -h.biHeight : h.biHeight;
    // 1- and 8-bit rows are copied whole, padding included (the strides are the same), into every
    // row: the pixels need no zeroing first.
    const bool copiedWhole = bits != nullptr && (h.biBitCount == 1 || h.biBitCount == 8);
    // Unfilled surfaces skip zeroing, so this choice must agree with the memcpy branch below,
    // which fills every row.
    auto surface = copiedWhole ? std::make_shared<Surface>(formatFor(h.biBitCount), width, height, false,
                                                           Surface::Unfilled{})
                               : std::make_shared<Surface>(formatFor(h.biBitCount), width, height);
    if (h.biBitCount <= 8) surface->setColourTable(dibColours(info, usage, dc));
    // With no bits the bitmap is blank apart from its colour table.
    if (!bits) return surface;
    std::uint32_t stride = dibStride(width, h.biBitCount);
    const BYTE* base = static_cast<const BYTE*>(bits);
    for (int y = 0; y < height; ++y) {
        // A bottom-up DIB stores the bottom row first: with height 4, surface row 0 comes from
        // stored row 3.
        int stored = topDown ? y : height - 1 - y;
        const BYTE* row = base + static_cast<std::size_t>(stored) * stride;
        if (h.biBitCount == 1 || h.biBitCount == 8) {
            // Copies stride bytes straight into the surface row, so the Mono1 and Indexed8 rows
            // must be at least this wide.
            std::memcpy(surface->row(y), row, stride);
        } else {
            // 4-bit indices, and 24- and 32-bit colours, are unpacked one pixel at a time into the
            // wider format.
            for (int x = 0; x < width; ++x)
                surface->setValue(x, y, dibValue(row, x, h.biBitCount));
        }
    }
    return surface;
}

// Wraps the surface in a BitmapObject, marked as a DIB section or not, and returns the handle
// addObject gives it.
HBITMAP addBitmap(std::shared_ptr<Surface> surface, bool dibSection) {
    return static_cast<HBITMAP>(addObject(std::make_shared<BitmapObject>(std::move(surface), dibSection)));
}

} // namespace
} // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    // The header is checked even with CBM_INIT, although the pixels are then laid out by info.
    if (!validHeader(header)) return nullptr;
    const DeviceContext* context = findDC(dc);
    // With CBM_INIT, size, depth and pixels all come from info; a null info or invalid info header
    // fails the call.
    if (init & CBM_INIT) {
        if (!info || !validHeader(&info->bmiHeader)) return nullptr;
        return addBitmap(surfaceFromDib(info, bits, usage, context), false);
    }
    int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    // Without CBM_INIT the bitmap takes header's size and depth, and only takes info's colour
    // table if info is present, valid and 8 bits or fewer.
    auto surface = std::make_shared<Surface>(formatFor(header->biBitCount), header->biWidth, height);
    if (info && validHeader(&info->bmiHeader) && info->bmiHeader.biBitCount <= 8)
        surface->setColourTable(dibColours(info, usage, context));
    return addBitmap(std::move(surface), false);
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE /*section*/,
                         DWORD /*offset*/) {
    // Cleared first so every failing path leaves the caller with null.
    if (bits) *bits = nullptr;
    if (!info || !validHeader(&info->bmiHeader)) return nullptr;
    const auto& h = info->bmiHeader;
    // Only depths whose formatFor result stores pixels at the same depth are taken, since *bits
    // exposes the surface's own memory; 4 and 24 bits would be widened.
    if (h.biBitCount != 1 && h.biBitCount != 8 && h.biBitCount != 32) return nullptr;
    int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // The last argument makes the surface top-down when the height is negative, matching the DIB
    // row order the caller will write.
    auto surface = std::make_shared<Surface>(formatFor(h.biBitCount), h.biWidth, height, h.biHeight < 0);
    if (h.biBitCount <= 8) surface->setColourTable(dibColours(info, usage, findDC(dc)));
    if (bits) *bits = surface->bits().data();
    return addBitmap(std::move(surface), true);
}

int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
    DeviceContext* context = findDC(dc);
    auto object = findBitmap(bitmap);
    // The header must be at least a BITMAPINFOHEADER because it is both read and rewritten.
    if (!context || !object || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    const Surface& s = *object->surface;
    BITMAPINFOHEADER& h = info->bmiHeader;
    // A bit count of 0 asks only for the header: it receives the bitmap's own size, depth and
    // image size, and neither a colour table nor pixels are written.
    if (h.biBitCount == 0) {
        h.biWidth = s.width();
        h.biHeight = s.height();
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(s.bitsPerPixel());
        h.biCompression = BI_RGB;
        h.biSizeImage = dibStride(s.width(), s.bitsPerPixel()) * static_cast<std::uint32_t>(s.height());
        return s.height();
    }
    int bitCount = h.biBitCount;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) return 0;
    h.biWidth = s.width();
    // A zero height is taken as bottom-up; any other height keeps its sign but takes the bitmap's
    // row count.
    if (h.biHeight == 0) h.biHeight = s.height();
    bool topDown = h.biHeight < 0;
    h.biHeight = topDown ? -s.height() : s.height();
    h.biPlanes = 1;
    h.biCompression = BI_RGB;
    std::uint32_t stride = dibStride(s.width(), bitCount);
    h.biSizeImage = stride * static_cast<std::uint32_t>(s.height());
    h.biClrUsed = 0;
    h.biClrImportant = 0;

    // The output colour table.
    std::vector<RGBQUAD> table;
    bool sameTable = false;
    // Reading an Indexed8 surface as 8 bits or a Mono1 surface as 1 bit copies its table, and its
    // stored indices then go out unchanged.
    if (bitCount <= 8) {
        std::size_t n = std::size_t{1} << bitCount;
        if ((bitCount == 8 && s.format() == PixelFormat::Indexed8) ||
            (bitCount == 1 && s.format() == PixelFormat::Mono1)) {
            auto own = s.colourTable();
            table.assign(own.begin(), own.end());
            sameTable = true;
        } else {
            // Otherwise 1-bit output is black and white, and 4- or 8-bit output takes the DC's
            // palette entries in order, with entries beyond the palette left black.
            table.assign(n, RGBQUAD{0, 0, 0, 0});
            if (bitCount == 1) {
                table[1] = RGBQUAD{255, 255, 255, 0};
            } else if (context->paletteObject) {
                const auto& entries = context->paletteObject->entries;
                for (std::size_t i = 0; i < n && i < entries.size(); ++i)
                    table[i] = {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
            }
        }
        // The table goes right after the header at biSize bytes, mirroring where dibColours reads
        // it.
        BYTE* out = reinterpret_cast<BYTE*>(info) + h.biSize;
        // For DIB_PAL_COLORS the table is the identity indices 0 to n - 1, two bytes each.
        if (usage == DIB_PAL_COLORS) {
            for (std::size_t i = 0; i < table.size(); ++i) {
                WORD index = static_cast<WORD>(i);
                std::memcpy(out + 2 * i, &index, sizeof index);
            }
        } else {
            std::memcpy(out, table.data(), table.size() * sizeof(RGBQUAD));
        }
    }
    // With no bits buffer the header and table are still written and the bitmap's full height is
    // returned.
    if (!bits) return s.height();
    if (start >= static_cast<UINT>(s.height())) return 0;
    // The rows copied are capped at the end of the bitmap: height 100, start 90 and 20 lines copy
    // 10.
    UINT count = std::min<UINT>(lines, static_cast<UINT>(s.height()) - start);
    BYTE* base = static_cast<BYTE*>(bits);
    for (UINT i = 0; i < count; ++i) {
        int dibRow = static_cast<int>(start + i);
        // start counts DIB rows, so for a bottom-up DIB row 0 is the bitmap's last row.
        int y = topDown ? dibRow : s.height() - 1 - dibRow;
        // Output row i holds DIB row start + i; the buffer begins at the first requested row.
        BYTE* row = base + static_cast<std::size_t>(i) * stride;
        // Zeroing defines the padding bytes and gives the packed 1- and 4-bit writes a clean byte
        // to set bits in.
        std::memset(row, 0, stride);
        for (int x = 0; x < s.width(); ++x) {
            std::uint32_t v;
            // Matching tables copy indices, deeper output copies the colour, and any other indexed
            // output picks the nearest entry of the table just written.
            if (sameTable)
                v = s.value(x, y);
            else if (bitCount > 8)
                v = s.colourAt(x, y);
            else
                v = static_cast<std::uint32_t>(nearestColourIndex(table, s.colourAt(x, y)));
            setDibValue(row, x, bitCount, v);
        }
    }
    return static_cast<int>(count);
}
