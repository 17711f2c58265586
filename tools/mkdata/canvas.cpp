#include "canvas.h"

#include <algorithm>
#include <cmath>

#include "shell/bitmap_files.h"

namespace mkdata {

std::uint32_t mixRgb(std::uint32_t a, std::uint32_t b, double t) {
    auto channel = [&](int shift) {
        const double x = ((a >> shift) & 0xFF) * (1 - t) + ((b >> shift) & 0xFF) * t;
        return static_cast<std::uint32_t>(std::lround(x)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

Canvas::Canvas(const PaletteTable& palette, int width, int height)
    : palette_(palette), width_(width), height_(height),
      pixels_(static_cast<std::size_t>(width * height), 0) {}

void Canvas::setIndex(int x, int y, std::uint8_t index) {
    if (x >= 0 && x < width_ && y >= 0 && y < height_)
        pixels_[static_cast<std::size_t>(y * width_ + x)] = index;
}

void Canvas::fillIndex(int x, int y, int w, int h, std::uint8_t index) {
    for (int j = std::max(y, 0); j < std::min(y + h, height_); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, width_); ++i)
            pixels_[static_cast<std::size_t>(j * width_ + i)] = index;
}

void Canvas::bevel(int x, int y, int w, int h, std::uint32_t light, std::uint32_t dark) {
    fill(x, y, w, 1, light);
    fill(x, y, 1, h, light);
    fill(x, y + h - 1, w, 1, dark);
    fill(x + w - 1, y, 1, h, dark);
}

void Canvas::frame(int x, int y, int w, int h, std::uint32_t rgb) {
    fill(x, y, w, 1, rgb);
    fill(x, y + h - 1, w, 1, rgb);
    fill(x, y, 1, h, rgb);
    fill(x + w - 1, y, 1, h, rgb);
}

void Canvas::glyph5x7(const Glyph5x7& glyph, int x, int y, int sx, int sy, std::uint32_t rgb) {
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
            if ((glyph[static_cast<std::size_t>(row)] >> (4 - col)) & 1)
                fill(x + col * sx, y + row * sy, sx, sy, rgb);
}

void Canvas::paste(const Canvas& from, int x, int y) {
    for (int j = 0; j < from.height_; ++j)
        for (int i = 0; i < from.width_; ++i)
            setIndex(x + i, y + j, from.at(i, j));
}

Bytes Canvas::bmp() const {
    std::vector<std::uint8_t> bits(pixels_.size());
    for (int y = 0; y < height_; ++y)
        std::copy_n(pixels_.begin() + y * width_, width_, bits.begin() + (height_ - 1 - y) * width_);
    return dibFileBytes(*makePackedDIB(width_, height_, 8, palette_, bits));
}

} // namespace mkdata
