// Reading the strategic map pictures the content tools make: an 8-bit DIB unpacked top-down, and
// the palette ramps its sea and land are drawn in.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/gdi/surface.h"
#include "shell/bitmap_files.h"

namespace qorv::test {

inline bool seaColour(int index) {
    return index >= 38 && index <= 53;
}
inline bool landColour(int index) {
    return index >= 54 && index <= 97;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels; // top-down
    std::vector<RGBQUAD> colours;
    int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

inline Picture pictureOf(std::span<const std::uint8_t> bmp) {
    PackedDIBPtr dib;
    Picture p;
    EXPECT_EQ(readDIB(bmp, dib), DIBError::None);
    if (!dib) return p;
    const auto& h = dib->header();
    EXPECT_EQ(h.biBitCount, 8);
    p.width = h.biWidth;
    p.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    const int stride = (p.width + 3) & ~3;
    p.pixels.resize(static_cast<std::size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int row = h.biHeight < 0 ? y : p.height - 1 - y;
            p.pixels[static_cast<std::size_t>(y * p.width + x)] = dib->bits()[row * stride + x];
        }
    p.colours.assign(dib->colours().begin(), dib->colours().end());
    return p;
}

} // namespace qorv::test
