// An 8-bit picture in the game palette for the makers that draw their pictures: a pixel buffer
// with clipped drawing of the shapes they share, written out as a bottom-up BMP.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "content_registry.h"
#include "game_palette.h"

namespace mkdata {

// A 5 × 7 glyph, one row a byte, bit 4 the leftmost pixel.
using Glyph5x7 = std::array<std::uint8_t, 7>;

// A small fixed generator for the pictures' scattered shapes: the same numbers on every run and
// every platform.
class Dice {
  public:
    explicit Dice(std::uint32_t seed) : state_(seed) {}
    int roll(int lo, int hi) {
        state_ = state_ * 1664525u + 1013904223u;
        return lo + static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
    }

  private:
    std::uint32_t state_;
};

// The colour a fraction t of the way from a to b (both 0xRRGGBB), each channel rounded.
std::uint32_t mixRgb(std::uint32_t a, std::uint32_t b, double t);

class Canvas {
  public:
    // A width × height picture, all pixels palette index 0.
    Canvas(const PaletteTable& palette, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint8_t colour(std::uint32_t rgb) const { return paletteIndex(palette_, rgb); }
    std::uint8_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
    // Every pixel's palette index, top row first (as a movie frame holds them).
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // Pixels outside the picture are left out, by every drawing call.
    void setIndex(int x, int y, std::uint8_t index);
    void fillIndex(int x, int y, int w, int h, std::uint8_t index);
    void set(int x, int y, std::uint32_t rgb) { setIndex(x, y, colour(rgb)); }
    void fill(int x, int y, int w, int h, std::uint32_t rgb) { fillIndex(x, y, w, h, colour(rgb)); }
    // Light top and left edges, dark bottom and right (raised), or the other way (sunken).
    void bevel(int x, int y, int w, int h, std::uint32_t light, std::uint32_t dark);
    // A one-pixel outline of the rectangle.
    void frame(int x, int y, int w, int h, std::uint32_t rgb);
    // A glyph scaled by sx × sy with its top-left corner at (x, y).
    void glyph5x7(const Glyph5x7& glyph, int x, int y, int sx, int sy, std::uint32_t rgb);
    // A filled ellipse in the box.
    void ellipse(int x, int y, int w, int h, std::uint8_t c);
    // A one-pixel line with both end points.
    void line(int x0, int y0, int x1, int y1, std::uint8_t c);
    // A quadrilateral with vertical left and right edges: top and bottom run linearly between them.
    void trapezoid(int x0, int top0, int bottom0, int x1, int top1, int bottom1, std::uint8_t c);
    // A vertical gradient between two colours over the whole width of rows [y0, y1).
    void gradient(int y0, int y1, std::uint32_t from, std::uint32_t to);
    // Another picture's pixels with its top-left corner at (x, y).
    void paste(const Canvas& from, int x, int y);

    // The picture as an 8-bit BMP file with the palette.
    Bytes bmp() const;

  private:
    const PaletteTable& palette_;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

} // namespace mkdata
