/*
 * Implements the Canvas drawing calls. Each shape comes down to setIndex or fillIndex on the
 * row-major index buffer, and both of these drop any pixel outside the picture. Colours given as
 * 0xRRGGBB are turned into palette indices on the way in. bmp flips the rows because the file
 * stores them bottom-up.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "shell/bitmap_files.h"

namespace mkdata {

// Each 8-bit channel is interpolated on its own and then rounded: halfway between channel values 0
// and 255 is 127.5, which rounds to 128.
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

// The rectangle is clamped to the picture before the loops, so x = −5 with w = 10 fills columns 0
// to 4.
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

// Bit 4 − col of a row is the pixel in column col, so bit 4 is the left edge; each set bit becomes
// an sx × sy block.
void Canvas::glyph5x7(const Glyph5x7& glyph, int x, int y, int sx, int sy, std::uint32_t rgb) {
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
            if ((glyph[static_cast<std::size_t>(row)] >> (4 - col)) & 1)
                fill(x + col * sx, y + row * sy, sx, sy, rgb);
}

void Canvas::ellipse(int x, int y, int w, int h, std::uint8_t c) {
    const double rx = w / 2.0, ry = h / 2.0, cx = x + rx, cy = y + ry;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            // A pixel is set when its centre lies inside the ellipse inscribed in the box; a zero
            // width or height draws nothing.
            const double dx = (i + 0.5 - cx) / rx, dy = (j + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) setIndex(i, j, c);
        }
}

// Integer Bresenham walk that draws both end points and steps x, y or both on each pass.
void Canvas::line(int x0, int y0, int x1, int y1, std::uint8_t c) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (true) {
        setIndex(x0, y0, c);
        if (x0 == x1 && y0 == y1) return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::trapezoid(int x0, int top0, int bottom0, int x1, int top1, int bottom1, std::uint8_t c) {
    // Swapping whole end columns lets callers give either end first; after this the columns run
    // left to right, both ends included.
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(top0, top1);
        std::swap(bottom0, bottom1);
    }
    for (int x = x0; x <= x1; ++x) {
        const double t = x1 == x0 ? 0.0 : double(x - x0) / (x1 - x0);
        // Top and bottom are interpolated per column and rounded; a column whose top lies below
        // its bottom stays empty.
        const int top = static_cast<int>(std::lround(top0 + t * (top1 - top0)));
        const int bottom = static_cast<int>(std::lround(bottom0 + t * (bottom1 - bottom0)));
        for (int y = top; y <= bottom; ++y)
            setIndex(x, y, c);
    }
}

void Canvas::gradient(int y0, int y1, std::uint32_t from, std::uint32_t to) {
    for (int y = y0; y < y1; ++y) {
        // t reaches 1 on the last row, y1 − 1, so both end colours appear; a one-row band gets
        // only from.
        const double t = y1 - y0 <= 1 ? 0.0 : double(y - y0) / (y1 - y0 - 1);
        fill(0, y, width_, 1, mixRgb(from, to, t));
    }
}

// Every pixel is copied, index 0 included, so nothing in the source is transparent; pixels that
// fall off this canvas are dropped.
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
