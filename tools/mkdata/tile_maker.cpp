// The window background tiles "WINBACK.KTQ" and "winback2.ktq": 32 × 32 pictures in the game
// palette, drawn here. The game tiles dialogs and panels with their top-left 32 × 32 pixels, so
// both patterns repeat seamlessly at that size.
#include <cstdint>

#include "canvas.h"
#include "content_registry.h"
#include "shell/bitmap_files.h"

namespace {

constexpr int kTile = kWindowBackgroundTile;

// A tile whose shapes wrap: a pixel past one edge lands on the other side, so the pattern repeats.
class Tile {
  public:
    explicit Tile(const mkdata::PaletteTable& palette) : canvas_(palette, kTile, kTile) {}
    void set(int x, int y, std::uint32_t rgb) {
        x = ((x % kTile) + kTile) % kTile; // wrap, so shapes crossing an edge continue on the other side
        y = ((y % kTile) + kTile) % kTile;
        canvas_.set(x, y, rgb);
    }
    void fill(std::uint32_t rgb) { canvas_.fill(0, 0, kTile, kTile, rgb); }
    mkdata::Bytes bmp() const { return canvas_.bmp(); }

  private:
    mkdata::Canvas canvas_;
};

// A fixed pseudo-random sequence, so the speckle is the same on every run.
class Speckle {
  public:
    bool next(int oneIn) {
        state_ = state_ * 1103515245u + 12345u;
        return ((state_ >> 16) % static_cast<std::uint32_t>(oneIn)) == 0;
    }

  private:
    std::uint32_t state_ = 0x51A7E;
};

// Dark slate tread plate: short raised bars in alternating diagonals, lit from the top left. Texts
// stand straight on it, white and the dark red of refusals among them, so its bars rise by one
// step of the steel ramp only and its shadows are near black: no stroke of it is as light as the red.
mkdata::Bytes treadPlate(const mkdata::PaletteTable& palette) {
    constexpr std::uint32_t kBase = 0x202838, kSpeck = 0x2D3545, kLight = 0x2D3545, kShade = 0x101010,
                            kTop = 0x2D3545;
    Tile t(palette);
    t.fill(kBase);
    Speckle speckle;
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x)
            if (speckle.next(11)) t.set(x, y, kSpeck);
    for (int cy = 0; cy < 4; ++cy)
        for (int cx = 0; cx < 4; ++cx) {
            int x0 = cx * 8 + 4;
            int y0 = cy * 8 + 4;
            bool rising = (cx + cy) % 2 == 0;
            for (int d = -2; d <= 2; ++d) {
                int x = x0 + d;
                int y = rising ? y0 - d : y0 + d;
                t.set(x - 1, y, kLight);
                t.set(x, y - 1, kLight);
                t.set(x, y, kTop);
                t.set(x + 1, y, kShade);
                t.set(x, y + 1, kShade);
            }
        }
    return t.bmp();
}

// Basket weave in dark umber: 8 × 8 squares of two strands, horizontal and vertical in turn. The
// panels it fills carry figures in white and in the state colours, so even its shine stays dark.
mkdata::Bytes basketWeave(const mkdata::PaletteTable& palette) {
    constexpr std::uint32_t kGap = 0x101010, kEdge = 0x1F1F1F, kMid = 0x2E2E2E, kShine = 0x402810;
    const std::uint32_t strand[4] = {kEdge, kMid, kShine, kMid};
    Tile t(palette);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            bool horizontal = ((x / 8) + (y / 8)) % 2 == 0;
            int across = horizontal ? y % 4 : x % 4;
            int along = horizontal ? x % 8 : y % 8;
            std::uint32_t c = strand[across];
            if (along == 7) c = kGap; // where the strand dips under its neighbour
            if (along == 0 && c == kShine) c = kMid;
            t.set(x, y, c);
        }
    return t.bmp();
}

bool makeTiles(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette;
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    bool ok = ctx.writeGameFile("WINBACK.KTQ", treadPlate(palette));
    return ctx.writeGameFile("winback2.ktq", basketWeave(palette)) && ok;
}

} // namespace

QORV_CONTENT_MAKER(tiles, makeTiles);
