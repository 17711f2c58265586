// Icon (.ico) and cursor (.cur) files: one picture of up to 256 × 256 pixels with a hot spot, read
// from and written to the file form that the program's resources use. The writer always writes
// one 32-bit image with its AND mask; the reader takes the first image of 1, 4, 8, 24 or 32 bits.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

enum class IconFileKind : std::uint16_t { Icon = 1, Cursor = 2 };

struct IconPicture {
    int width = 0;
    int height = 0;
    // Where the pointer's tip is; an icon's is its centre.
    int hotX = 0;
    int hotY = 0;
    // Top-down rows of 0xAARRGGBB; alpha 0 is transparent.
    std::vector<std::uint32_t> argb;

    std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y * width + x)]; }
};

// The file bytes of one picture; empty when the picture is not 1..256 pixels a side or its pixel
// count does not match.
std::vector<std::uint8_t> writeIconFile(IconFileKind kind, const IconPicture& picture);

// The first picture of a file of that kind; nothing for a file of the other kind or a damaged one
// (every count, offset and size is checked against the bytes there are).
std::optional<IconPicture> readIconFile(std::span<const std::uint8_t> bytes, IconFileKind kind);

} // namespace platform
