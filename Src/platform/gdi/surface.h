// Pixel surfaces behind bitmaps, the screen and (later) windows: 1-bit, 8-bit indexed with its own
// 256-entry colour table, or 32-bit. Rows are laid out as a DIB's are (each padded to 4 bytes,
// bottom-up unless made top-down), so a DIB section's bits are the surface's own memory.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace platform {

enum class PixelFormat : std::uint8_t { Mono1, Indexed8, Rgb32 };

// A colour as a 32-bit pixel holds it: 0x00RRGGBB (blue in the lowest byte, as in a DIB).
using Pixel32 = std::uint32_t;

constexpr Pixel32 pixelFromColorref(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF colorrefFromPixel(Pixel32 p) {
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
constexpr Pixel32 pixelFromQuad(RGBQUAD q) {
    return (static_cast<Pixel32>(q.rgbRed) << 16) | (static_cast<Pixel32>(q.rgbGreen) << 8) | q.rgbBlue;
}
constexpr RGBQUAD quadFromPixel(Pixel32 p) {
    return RGBQUAD{static_cast<BYTE>(p & 0xFF), static_cast<BYTE>((p >> 8) & 0xFF),
                   static_cast<BYTE>((p >> 16) & 0xFF), 0};
}

// The index of the table entry nearest to the colour (squared distance in RGB); the first of equal
// candidates wins, so a colour that appears twice always maps to its lower index.
int nearestColourIndex(std::span<const RGBQUAD> table, Pixel32 colour);

class Surface {
  public:
    // A surface of the given format, every pixel 0. Width and height must be positive.
    Surface(PixelFormat format, int width, int height, bool topDown = false);
    // The same with its pixel memory left as the allocator gives it, for a maker that writes every
    // byte (row padding included) before anything reads it: zeroing first would be wasted.
    struct Unfilled {};
    Surface(PixelFormat format, int width, int height, bool topDown, Unfilled);
    Surface(const Surface& other);
    Surface& operator=(const Surface&) = delete;
    Surface(Surface&&) noexcept = default;
    Surface& operator=(Surface&&) noexcept = default;
    ~Surface() = default;

    PixelFormat format() const { return format_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int bitsPerPixel() const;
    bool topDown() const { return topDown_; }
    // Bytes per row, a multiple of 4.
    int stride() const { return stride_; }
    // The mask of a pixel value: 1, 0xFF or 0xFFFFFF.
    std::uint32_t valueMask() const;

    // The whole pixel memory in DIB row order.
    std::span<std::uint8_t> bits() { return {bits_.get(), size_}; }
    std::span<const std::uint8_t> bits() const { return {bits_.get(), size_}; }
    // The bytes of row y counted from the top of the picture.
    std::uint8_t* row(int y) { return bits_.get() + rowOffset(y); }
    const std::uint8_t* row(int y) const { return bits_.get() + rowOffset(y); }

    // The colour table: 256 entries for an 8-bit surface, 2 for a 1-bit one (black and white unless
    // set), none for 32 bits. Read only: a new table goes through setColourTable, so that what is
    // cached from the old one goes too.
    std::span<const RGBQUAD> colourTable() const {
        return std::span<const RGBQUAD>(table_.data(), tableSize());
    }
    void setColourTable(std::span<const RGBQUAD> colours);
    // The colour table as 32-bit colours, kept with it (empty for 32 bits).
    std::span<const Pixel32> colours() const {
        return std::span<const Pixel32>(colours_.data(), tableSize());
    }
    // Changes with every new colour table, and no two different tables ever had the same one: what
    // is converted through a table is cached under its stamp.
    std::uint64_t colourStamp() const { return colourStamp_; }

    // How the indices of an 8-bit source stand on this 8-bit surface: index for index when both
    // tables hold the same colours, otherwise each source colour's nearest entry here. Kept for the
    // last few source tables until either table changes, as sprites of a few sheets go onto one
    // back buffer again and again.
    struct IndexMap {
        std::uint64_t sourceStamp = 0;
        bool identical = false;
        std::array<std::uint32_t, 256> values{};
    };
    const IndexMap& indexMapFrom(const Surface& source) const;

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // The stored value of a pixel (a bit, an index or 0x00RRGGBB); x, y must be inside.
    std::uint32_t value(int x, int y) const;
    void setValue(int x, int y, std::uint32_t v);
    // The colour of a pixel, through the colour table where there is one.
    Pixel32 colourAt(int x, int y) const;
    // The value that stands for a colour on this surface: the nearest table entry, or the colour.
    std::uint32_t valueForColour(Pixel32 colour) const;

    void fill(std::uint32_t v);

  private:
    std::size_t rowOffset(int y) const {
        return static_cast<std::size_t>(topDown_ ? y : height_ - 1 - y) * static_cast<std::size_t>(stride_);
    }
    std::size_t tableSize() const;
    // Sets the stride and size from the format and width and allocates the pixels (zeroed or not).
    void allocate(bool zeroed);
    void tableChanged();

    PixelFormat format_;
    int width_;
    int height_;
    bool topDown_;
    int stride_;
    // Pixel memory: a large block is mapped on its own, so that a new one starts on fresh zero
    // pages rather than on reused heap memory cleared byte by byte (the C library serves blocks up
    // to the size of the largest one freed so far from its heap); a small one comes from the heap.
    struct Free {
        std::size_t mapped; // the mapping's length; 0 for heap memory (a default one is 0)
        void operator()(std::uint8_t* p) const;
    };
    using Bits = std::unique_ptr<std::uint8_t[], Free>;
    static Bits allocateBits(std::size_t size, bool zeroed);
    std::size_t size_;
    Bits bits_;
    std::array<RGBQUAD, 256> table_{};
    std::array<Pixel32, 256> colours_{};
    std::uint64_t colourStamp_ = 0;
    // Caches of conversions through the table, emptied when it changes (copies start empty).
    struct NearestMemo {
        Pixel32 colour = 0;
        std::uint32_t value = 0;
        bool known = false;
    };
    mutable std::array<NearestMemo, 16> nearest_{};
    mutable std::array<std::unique_ptr<IndexMap>, 4> indexMaps_{};
    mutable std::size_t nextIndexMap_ = 0;
};

} // namespace platform
