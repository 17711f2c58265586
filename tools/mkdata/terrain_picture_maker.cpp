// The battle map's pictures, drawn here in the game palette:
// - game/LANDGRAP.KTQ: 16 BMP entries of 256 x 480, terrain set s by day (s), at night (s + 4), in
//   bad weather (s + 8) and at night in bad weather (s + 12). Each holds every code's tile at three
//   scales: 32 x 32 from (0, 0), 16 x 16 from (0, 320) and 4 x 4 from (128, 320), eight to a row.
//   A tile shows its code's look (content/terrain/setN.tsv); building codes carry a symbol.
// - game/MPATTL.KTQ (640 x 128) and game/MPATTS.KTQ (320 x 64): the 76 map patterns, 20 to a row,
//   on black, which the game draws as transparent.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "canvas.h"
#include "content_registry.h"
#include "data/tactical_map.h"
#include "data/terrain_attributes.h"
#include "game_palette.h"
#include "source_files.h"
#include "tables/terrain_tables.h"

namespace {

using tables::TerrainLook;

// Ten rows of eight 32-pixel tiles fill the 256 x 320 area above kSmallTop, so up to 80 codes fit.
// The 16-pixel tiles, eight to a row, span 128 pixels, which is why the 4-pixel tiles start at
// kOverviewLeft.
constexpr int kLarge = 32;
constexpr int kSmall = 16;
constexpr int kOverview = 4;
constexpr int kTilesPerRow = 8;
constexpr int kSheetWidth = 256;
constexpr int kSheetHeight = 480;
constexpr int kSmallTop = 320;
constexpr int kOverviewLeft = 128;
constexpr int kPatternsPerRow = 20;
// Black serves both as the empty fill of pattern drawings and as the marker that average and
// patternSheet treat as transparent.
constexpr std::uint32_t kTransparent = 0x000000;

// A picture in full colour, quantised to the palette at the end.
struct Rgb {
    // Pixels are 0xRRGGBB, stored row-major. at does no bounds check, while set silently drops
    // anything outside, so shapes may run off the tile edge.
    int width, height;
    std::vector<std::uint32_t> px;
    Rgb(int w, int h, std::uint32_t fill = 0)
        : width(w), height(h), px(static_cast<std::size_t>(w * h), fill) {}
    std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y * width + x)]; }
    void set(int x, int y, std::uint32_t c) {
        if (x >= 0 && y >= 0 && x < width && y < height) px[static_cast<std::size_t>(y * width + x)] = c;
    }
    void fill(int x, int y, int w, int h, std::uint32_t c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                set(i, j, c);
    }
    // A pixel is filled when its centre (x + 0.5, y + 0.5) lies within r. The scan box is padded
    // by one pixel, and set clips whatever falls outside.
    void disc(double cx, double cy, double r, std::uint32_t c) {
        for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
            for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x)
                if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r) set(x, y, c);
    }
    // Fills pixels whose centre lies within width/2 of the circle of radius r. The scan box is
    // padded by two pixels to cover the band's outer half.
    void ring(double cx, double cy, double r, double width, std::uint32_t c) {
        for (int y = static_cast<int>(cy - r - 2); y <= static_cast<int>(cy + r + 2); ++y)
            for (int x = static_cast<int>(cx - r - 2); x <= static_cast<int>(cx + r + 2); ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                if (std::abs(d - r) <= width / 2) set(x, y, c);
            }
    }
    void line(double x0, double y0, double x1, double y1, double width, std::uint32_t c) {
        // Stamps a disc every half pixel along the segment. The length is floored at 1, so a
        // zero-length line still stamps discs at t 0, 0.5 and 1.
        const double len = std::max(1.0, std::hypot(x1 - x0, y1 - y0));
        for (double t = 0; t <= 1.0; t += 0.5 / len)
            disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, c);
    }
};

// Mixes three ints into a deterministic pseudo-random value, so a tile or pattern redraws
// identically on every run.
std::uint32_t hashOf(int a, int b, int c) {
    std::uint32_t h = static_cast<std::uint32_t>(a) * 73856093u ^ static_cast<std::uint32_t>(b) * 19349663u ^
                      static_cast<std::uint32_t>(c) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}
// Takes the low 16 bits of the hash onto 0 to 1. A value of 0 gives 0.0 and 0xFFFF gives 1.0.
double unit(int a, int b, int c) {
    return (hashOf(a, b, c) & 0xFFFF) / 65535.0;
}

std::uint32_t shade(std::uint32_t rgb, double f) {
    auto ch = [&](int s) {
        const double v = ((rgb >> s) & 0xFF) * f;
        return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)) << s;
    };
    return ch(16) | ch(8) | ch(0);
}

// Ground speckled with a lighter and a darker shade of its colour.
void speckle(Rgb& t, std::uint32_t base, int seed, double amount) {
    // Pixels with u below amount take the lighter shade and those above 1 - amount the darker, so
    // amount 0.2 marks about a fifth each way. Only the 32 x 32 tile area is drawn.
    for (int y = 0; y < kLarge; ++y)
        for (int x = 0; x < kLarge; ++x) {
            const double u = unit(x, y, seed);
            t.set(x, y, u < amount ? shade(base, 1.15) : (u > 1 - amount ? shade(base, 0.85) : base));
        }
}

// Draws four rows of crests at y 4, 12, 20 and 28, two per row. Each crest is seven pixels wide
// with its end pixels one lower, and x wraps mod 32. For example, row 2 with k 1 starts at 22 + 16
// plus 0 to 6, which wraps to 6 to 12.
void waves(Rgb& t, std::uint32_t base, std::uint32_t crest, int seed) {
    t.fill(0, 0, kLarge, kLarge, base);
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 2; ++k) {
            const int cx = (row * 11 + k * 16 + static_cast<int>(unit(row, k, seed) * 6)) % kLarge;
            const int cy = row * 8 + 4;
            for (int dx = -3; dx <= 3; ++dx)
                t.set((cx + dx + kLarge) % kLarge, cy + (std::abs(dx) == 3 ? 1 : 0), crest);
        }
}

bool nameHas(const std::string& name, const char* word) {
    return name.find(word) != std::string::npos;
}

// facing 0 is the top edge, 1 the right, 2 the bottom and 3 the left; any other value draws
// nothing. Depths 0 to 2 are solid water. Depths 3 to 5 are foam, with about 40% of pixels left
// out by a fixed seed, so every shore tile gets the same gaps.
void surfAlong(Rgb& t, int facing, std::uint32_t water, std::uint32_t foam) {
    for (int i = 0; i < kLarge; ++i)
        for (int d = 0; d < 6; ++d) {
            const std::uint32_t c = d < 3 ? water : foam;
            if (d >= 3 && unit(i, d, 77) < 0.4) continue;
            switch (facing) {
            case 0:
                t.set(i, d, c);
                break;
            case 1:
                t.set(kLarge - 1 - d, i, c);
                break;
            case 2:
                t.set(i, kLarge - 1 - d, c);
                break;
            case 3:
                t.set(d, i, c);
                break;
            default:
                break;
            }
        }
}

// Crown centres fall in 3 to 29. Each crown is stamped three times: a shadow offset by (1, 1) at
// 0.6 shade, the crown itself, and an up-left highlight of a third of the radius at 1.3 shade.
void trees(Rgb& t, std::uint32_t ground, std::uint32_t crown, int seed, int count, double r) {
    speckle(t, ground, seed, 0.2);
    for (int k = 0; k < count; ++k) {
        const double x = 3 + unit(k, 1, seed) * 26, y = 3 + unit(k, 2, seed) * 26;
        t.disc(x + 1, y + 1, r, shade(crown, 0.6));
        t.disc(x, y, r, crown);
        t.disc(x - r / 3, y - r / 3, r / 3, shade(crown, 1.3));
    }
}

// Draws three triangles that widen 0.7 pixels per row from the apex at base - h. Their heights run
// 12, 17 and 12 via k % 2 * 5. The left half is lit and the right half shaded. With snow, the top
// third of the rows is white.
void peaks(Rgb& t, std::uint32_t ground, std::uint32_t rock, bool snow, int seed) {
    speckle(t, ground, seed, 0.2);
    for (int k = 0; k < 3; ++k) {
        const double cx = 6 + k * 10 + unit(k, 3, seed) * 4, base = 26 - unit(k, 4, seed) * 6,
                     h = 12 + k % 2 * 5;
        for (int y = 0; y < h; ++y) {
            const double half = (y + 1) * 0.7;
            for (int x = static_cast<int>(cx - half); x <= static_cast<int>(cx + half); ++x) {
                std::uint32_t c = x < cx ? shade(rock, 1.15) : shade(rock, 0.8);
                if (snow && y < h / 3) c = 0xF0F0F0;
                t.set(x, static_cast<int>(base - h + y), c);
            }
        }
    }
}

// Corners fall in 0 to 26, so each 6 x 5 house stays inside the tile. Its top two rows are the
// roof, alternating between two colours by k, with one dark pixel at (x+2, y+3).
void houses(Rgb& t, std::uint32_t ground, int seed, int count) {
    speckle(t, ground, seed, 0.15);
    for (int k = 0; k < count; ++k) {
        const int x = static_cast<int>(unit(k, 5, seed) * 26), y = static_cast<int>(unit(k, 6, seed) * 26);
        t.fill(x, y, 6, 5, 0xC8C0B0);
        t.fill(x, y, 6, 2, k % 2 != 0 ? 0xB04030 : 0x905040);
        t.set(x + 2, y + 3, 0x404048);
    }
}

// Plain ground for a building to stand on.
void lot(Rgb& t, std::uint32_t ground) {
    // The fixed seed 9, unlike the per-code seed elsewhere, gives every building lot the same
    // speckle.
    speckle(t, ground, 9, 0.15);
}

// Chooses a drawing by code.look and then refines it by substrings of the code's name. In
// OpenGround the later tests win, so a name holding both "snow" and "sand" ends up sand-coloured.
// The code index n seeds the noise, so codes sharing a look still differ. The grass colour depends
// on the set: set 2, set 1, or any other.
void drawLook(Rgb& t, const tables::TerrainCode& code, int set, int n) {
    const std::string& name = code.name;
    const std::uint32_t grass = set == 2 ? 0xA8A060 : (set == 1 ? 0x70A040 : 0x6C9C48);
    const std::uint32_t sand = 0xE0C888;
    switch (code.look) {
    case TerrainLook::DeepSea:
        waves(t, 0x1C3C88, 0x4868B8, n);
        break;
    case TerrainLook::Shallows: {
        waves(t, nameHas(name, "canal") || nameHas(name, "river") ? 0x3878A8 : 0x3C8CB4, 0x78B8D8, n);
        // A negative shore side gives shallows no surf. Beach, however, falls back to facing 0.
        const int f = tables::terrainShoreSide(name);
        if (f >= 0) surfAlong(t, f, 0x3C8CB4, 0xE8F0F8);
        if (nameHas(name, "coral") || nameHas(name, "reef") || nameHas(name, "rocky"))
            for (int k = 0; k < 8; ++k)
                t.disc(unit(k, 1, n) * 32, unit(k, 2, n) * 32, 1.5, 0xC8B090);
        break;
    }
    case TerrainLook::Beach: {
        speckle(t,
                nameHas(name, "black") ? 0x605850
                                       : (nameHas(name, "mud") || nameHas(name, "tidal") ? 0xA09070 : sand),
                n, 0.25);
        const int f = tables::terrainShoreSide(name);
        surfAlong(t, f >= 0 ? f : 0, 0x3C8CB4, 0xE8F0F8);
        break;
    }
    case TerrainLook::OpenGround: {
        std::uint32_t c = grass;
        if (nameHas(name, "snow") || nameHas(name, "tundra")) c = 0xD8E0E0;
        if (nameHas(name, "sand") || nameHas(name, "desert") || nameHas(name, "dune") ||
            nameHas(name, "salt"))
            c = sand;
        if (nameHas(name, "gravel") || nameHas(name, "lava") || nameHas(name, "wadi") ||
            nameHas(name, "riverbed"))
            c = 0x9C8C78;
        if (nameHas(name, "marsh") || nameHas(name, "swamp")) c = 0x587850;
        speckle(t, c, n, 0.2);
        if (nameHas(name, "marsh") || nameHas(name, "swamp"))
            for (int k = 0; k < 6; ++k)
                t.fill(static_cast<int>(unit(k, 1, n) * 26), static_cast<int>(unit(k, 2, n) * 30), 5, 1,
                       0x4878A0);
        if (nameHas(name, "road") || nameHas(name, "track") || nameHas(name, "boulevard") ||
            nameHas(name, "square"))
            t.fill(0, 14, 32, 4, 0xA09880);
        if (nameHas(name, "rail") || nameHas(name, "embankment")) {
            t.fill(0, 14, 32, 4, 0x786858);
            for (int x = 1; x < 32; x += 4)
                t.fill(x, 13, 1, 6, 0x504030);
        }
        if (nameHas(name, "bridge") || nameHas(name, "breakwater")) {
            // The waves repaint the whole tile, wiping the ground and any road or rail drawn
            // above, before the deck goes on.
            waves(t, 0x3C8CB4, 0x78B8D8, n);
            t.fill(0, 12, 32, 8, 0x989088);
        }
        break;
    }
    case TerrainLook::Brush:
        speckle(t, shade(grass, 0.9), n, 0.2);
        for (int k = 0; k < 14; ++k)
            t.disc(unit(k, 1, n) * 32, unit(k, 2, n) * 32, 1.6, 0x587830);
        break;
    case TerrainLook::Fields:
        for (int y = 0; y < kLarge; ++y)
            for (int x = 0; x < kLarge; ++x)
                t.set(x, y, ((x + y / 2 + n) / 4) % 2 != 0 ? 0xC8B858 : shade(grass, 1.05));
        break;
    case TerrainLook::Town:
        houses(t, 0xA8A090, n, set == 3 ? 14 : 8);
        break;
    case TerrainLook::Forest:
        trees(t, shade(grass, 0.8), 0x2C6428, n, 12, 4);
        break;
    case TerrainLook::Jungle:
        trees(t, 0x305820, 0x1E5A1E, n, 20, 4.5);
        break;
    case TerrainLook::BrokenHills:
        speckle(t, 0x8C8850, n, 0.2);
        for (int k = 0; k < 3; ++k)
            t.ring(8 + k * 9, 22 - k % 2 * 8, 7, 2, 0x6C6438);
        break;
    case TerrainLook::Mountains:
        peaks(t, 0x8C8060, 0x807468, nameHas(name, "snow") || nameHas(name, "high"), n);
        break;
    case TerrainLook::Rock:
        speckle(t, 0x8C8884, n, 0.3);
        for (int k = 0; k < 5; ++k)
            t.line(unit(k, 1, n) * 32, unit(k, 2, n) * 32, unit(k, 3, n) * 32, unit(k, 4, n) * 32, 1,
                   0x545050);
        break;
    case TerrainLook::Headquarters:
        lot(t, grass);
        t.fill(6, 12, 20, 14, 0xD0C8B8);
        t.fill(6, 10, 20, 3, 0x805040);
        t.line(16, 10, 16, 2, 1.2, 0x605850);
        t.fill(17, 2, 7, 4, 0xD83030);
        break;
    case TerrainLook::Airfield:
        lot(t, grass);
        t.fill(0, 10, 32, 12, 0x808080);
        for (int x = 2; x < 32; x += 8)
            t.fill(x, 15, 4, 2, 0xF0F0F0);
        break;
    case TerrainLook::Port:
        waves(t, 0x3C8CB4, 0x78B8D8, n);
        t.fill(0, 0, 32, 10, 0x989088);
        t.fill(6, 10, 5, 18, 0x989088);
        t.fill(20, 10, 5, 18, 0x989088);
        t.fill(2, 2, 8, 5, 0x705848);
        t.line(26, 2, 26, 8, 1.5, 0x404040);
        break;
    case TerrainLook::Battery:
        lot(t, grass);
        t.disc(16, 18, 9, 0x707068);
        t.disc(16, 18, 5, 0x505048);
        t.line(16, 18, 28, 6, 3, 0x383830);
        break;
    case TerrainLook::Radar:
        lot(t, grass);
        t.line(16, 28, 16, 12, 2, 0x505050);
        t.disc(16, 9, 8, 0xC0C8D0);
        // The grass disc cuts the upper part of the grey dish away, leaving a crescent.
        t.disc(16, 5, 7, grass);
        t.disc(16, 12, 2, 0xE04040);
        break;
    case TerrainLook::Capital:
        houses(t, 0xB0A898, n, 4);
        t.fill(6, 14, 20, 14, 0xE8E0D0);
        t.disc(16, 14, 7, 0x60A890);
        t.fill(8, 20, 2, 8, 0xA8A090);
        t.fill(15, 20, 2, 8, 0xA8A090);
        t.fill(22, 20, 2, 8, 0xA8A090);
        break;
    case TerrainLook::Factory:
    case TerrainLook::KeyFactory: {
        const std::uint32_t wall = code.look == TerrainLook::KeyFactory ? 0xA04838 : 0x8C7868;
        lot(t, 0x989080);
        t.fill(3, 14, 26, 14, wall);
        // Draws four roof teeth, each five rows that shrink from 6 to 2 pixels while stepping
        // right by one.
        for (int k = 0; k < 4; ++k)
            for (int y = 0; y < 5; ++y)
                t.fill(3 + k * 6 + y, 9 + y, 6 - y, 1, shade(wall, 0.8));
        t.fill(24, 2, 3, 12, 0x604838);
        t.disc(26, 2, 2, 0xB0B0B0);
        break;
    }
    case TerrainLook::SpecialWorks:
        lot(t, grass);
        t.fill(4, 10, 24, 18, 0xB0B8C0);
        t.ring(16, 18, 6, 1.5, 0x4060C0);
        t.disc(16, 18, 2, 0xE0E040);
        t.fill(4, 8, 24, 2, 0x606870);
        break;
    case TerrainLook::FuelTanks:
        lot(t, grass);
        t.disc(10, 11, 6, 0xC0C0B8);
        t.disc(22, 21, 6, 0xC0C0B8);
        t.ring(10, 11, 6, 1, 0x707068);
        t.ring(22, 21, 6, 1, 0x707068);
        break;
    case TerrainLook::Lock:
        waves(t, 0x3878A8, 0x78B8D8, n);
        t.fill(0, 0, 6, 32, 0x989088);
        t.fill(26, 0, 6, 32, 0x989088);
        t.fill(6, 8, 20, 3, 0x705040);
        t.fill(6, 22, 20, 3, 0x705040);
        break;
    }
}

// Night darker and bluer, bad weather greyer.
std::uint32_t lightOf(std::uint32_t rgb, bool night, bool bad) {
    // In bad weather the colour is blended by 0.45 with its own grey, taken as l = (3r + 6g + b) /
    // 10, and then shaded to 0.85. Night is applied after that, so a night sheet in bad weather
    // gets both effects.
    if (bad) {
        const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
        const int l = (r * 3 + g * 6 + b) / 10;
        rgb = mkdata::mixRgb(rgb, static_cast<std::uint32_t>(l << 16 | l << 8 | l), 0.45);
        rgb = shade(rgb, 0.85);
    }
    if (night) rgb = mkdata::mixRgb(shade(rgb, 0.42), 0x101838, 0.2);
    return rgb;
}

// A box's average of the non-black pixels, or black when most are black (patterns stay
// transparent round their shapes).
std::uint32_t average(const Rgb& t, int x, int y, int side, bool keepBlack) {
    long sums[3] = {};
    int n = 0, black = 0;
    for (int j = y; j < y + side; ++j)
        for (int i = x; i < x + side; ++i) {
            const std::uint32_t c = t.at(i, j);
            if (keepBlack && c == kTransparent) {
                ++black;
                continue;
            }
            sums[0] += (c >> 16) & 0xFF;
            sums[1] += (c >> 8) & 0xFF;
            sums[2] += c & 0xFF;
            ++n;
        }
    if (n == 0 || black * 2 > side * side) return kTransparent;
    // Adds n/2 before dividing so the mean rounds to nearest; for example, sums of 5 over 2 give
    // 3.
    auto ch = [&](long s) { return static_cast<std::uint32_t>((s + n / 2) / n); };
    return ch(sums[0]) << 16 | ch(sums[1]) << 8 | ch(sums[2]);
}

// Palette lookups are many and their colours few.
class Quantiser {
  public:
    // Keeps a reference to the palette, which must outlive the quantiser. One instance is shared
    // by all sheets, so its cache spans every sheet made in a run.
    explicit Quantiser(const mkdata::PaletteTable& p) : palette_(p) {}
    std::uint8_t operator()(std::uint32_t rgb) {
        const auto it = cache_.find(rgb);
        if (it != cache_.end()) return it->second;
        const std::uint8_t index = mkdata::paletteIndex(palette_, rgb);
        cache_.emplace(rgb, index);
        return index;
    }

  private:
    const mkdata::PaletteTable& palette_;
    std::map<std::uint32_t, std::uint8_t> cache_;
};

// Lifted off black so that a shape never turns transparent.
std::uint32_t opaque(std::uint32_t rgb) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // A channel sum below 0x60 is replaced by a fixed dark grey. 0x202020 sums to exactly 0x60 and
    // is kept, while 0x1F1F1F is replaced.
    return r + g + b < 0x60 ? 0x202428 : rgb;
}

// Each code is drawn once at 32 x 32 and lit. The large copy is then taken pixel for pixel, the
// small one from 2 x 2 means and the overview from 8 x 8 means. For example, code 13 sits in
// column 5, row 1: large at (160, 32), small at (80, 336), overview at (148, 324).
mkdata::Bytes tileSheet(const mkdata::PaletteTable& palette, Quantiser& q,
                        const tables::TerrainSetDesign& design, int set, bool night, bool bad) {
    mkdata::Canvas sheet(palette, kSheetWidth, kSheetHeight);
    for (int n = 0; n < kTerrainCount; ++n) {
        Rgb t(kLarge, kLarge);
        drawLook(t, design[static_cast<std::size_t>(n)], set, n);
        for (auto& c : t.px)
            c = lightOf(opaque(c), night, bad);
        const int col = n % kTilesPerRow, row = n / kTilesPerRow;
        for (int y = 0; y < kLarge; ++y)
            for (int x = 0; x < kLarge; ++x)
                sheet.setIndex(col * kLarge + x, row * kLarge + y, q(t.at(x, y)));
        for (int y = 0; y < kSmall; ++y)
            for (int x = 0; x < kSmall; ++x)
                sheet.setIndex(col * kSmall + x, kSmallTop + row * kSmall + y,
                               q(average(t, x * 2, y * 2, 2, false)));
        for (int y = 0; y < kOverview; ++y)
            for (int x = 0; x < kOverview; ++x)
                sheet.setIndex(kOverviewLeft + col * kOverview + x, kSmallTop + row * kOverview + y,
                               q(average(t, x * 8, y * 8, 8, false)));
    }
    return sheet.bmp();
}

constexpr double kPi = std::numbers::pi;

// Heading d: 0 north, then clockwise by eighths.
void headingVector(int d, double& dx, double& dy) {
    // Screen y grows downward, so north is (0, -1). Heading 2 gives (1, 0), east.
    dx = std::sin(d * kPi / 4);
    dy = -std::cos(d * kPi / 4);
}

// Pattern numbers map as follows: 0 to 13 splash, 14 to 27 muzzle flash, 28 to 37 explosion, 38 to
// 45 shell, 46 to 53 torpedo, 54 to 69 rocket, 70 fire, 71 and 72 glow, 73 submarine, 74 target,
// and everything from 75 on rubble.
void drawPattern(Rgb& t, int p) {
    const double c = kLarge / 2.0;
    if (p < 14) { // splash: a column of water rising and falling back
        // f runs from 0 to 1 across the frames. The jet height is sin(f·π)·13 + 2, so it is 2 at
        // frames 0 and 13 and peaks near frame 6 or 7.
        const double f = p / 13.0;
        const double h = std::sin(f * kPi) * 13 + 2;
        t.disc(c, 26, 4 + f * 8, 0x90B8D8);
        t.disc(c, 26, 2 + f * 7, 0x3C8CB4);
        for (int k = 0; k < 5; ++k)
            t.line(c - 4 + k * 2, 26, c - 6 + k * 3, 26 - h * (0.7 + 0.3 * (k % 2)), 2, 0xF0F8FF);
    } else if (p < 28) { // muzzle flash: a star swelling and fading
        const int f = p - 14;
        // The radius rises and falls symmetrically. Frames 0 and 13 give about 5.3, and the peak
        // near frame 6 or 7 is about 14. From frame 9 the core takes the cooler colour.
        const double r = 3 + std::sin((f + 1) / 15.0 * kPi) * 11;
        const std::uint32_t hot = f < 9 ? 0xFFF0A0 : 0xD09040;
        for (int k = 0; k < 8; ++k)
            t.line(c, c, c + std::cos(k * kPi / 4) * r, c + std::sin(k * kPi / 4) * r, 2, 0xF0A030);
        t.disc(c, c, r * 0.45, hot);
    } else if (p < 38) { // explosion: a fireball that turns to smoke
        const int f = p - 28;
        // The radius grows by 1.3 per frame, from 4 to 15.7 at frame 9. The outer colour turns
        // grey from frame 6 and the inner from frame 7.
        const double r = 4 + f * 1.3;
        const std::uint32_t outer = f < 6 ? 0xE05018 : 0x707070;
        const std::uint32_t inner = f < 4 ? 0xFFE070 : (f < 7 ? 0xF09030 : 0x909090);
        t.disc(c, c, r, outer);
        for (int k = 0; k < 6; ++k)
            t.disc(c + std::cos(k * 1.1 + f) * r * 0.6, c + std::sin(k * 1.1 + f) * r * 0.6, r * 0.35, outer);
        t.disc(c, c, r * 0.6, inner);
    } else if (p < 46) { // shell in flight
        double dx, dy;
        headingVector(p - 38, dx, dy);
        t.line(c - dx * 10, c - dy * 10, c, c, 1.5, 0xB0A080);
        t.disc(c + dx * 2, c + dy * 2, 2.2, 0xFFE080);
    } else if (p < 54) { // torpedo with its wake
        double dx, dy;
        headingVector(p - 46, dx, dy);
        t.line(c - dx * 14, c - dy * 14, c - dx * 4, c - dy * 4, 3, 0xD8E8F0);
        t.line(c - dx * 5, c - dy * 5, c + dx * 6, c + dy * 6, 2.5, 0x707880);
        t.disc(c + dx * 6, c + dy * 6, 1.3, 0xA0A8B0);
    } else if (p < 70) { // rocket: two frames a heading, the flame long and short
        // Pattern 57, for example, gives heading 1 (north-east) and frame 1, which is the short
        // flame.
        const int d = (p - 54) / 2, frame = (p - 54) % 2;
        double dx, dy;
        headingVector(d, dx, dy);
        const double flame = frame == 0 ? 9 : 5;
        t.line(c - dx * (6 + flame), c - dy * (6 + flame), c - dx * 6, c - dy * 6, 3, 0xF08020);
        t.line(c - dx * (6 + flame * 0.5), c - dy * (6 + flame * 0.5), c - dx * 6, c - dy * 6, 1.5, 0xFFF080);
        t.line(c - dx * 6, c - dy * 6, c + dx * 8, c + dy * 8, 3, 0xC8C8C0);
        t.disc(c + dx * 8, c + dy * 8, 1.5, 0xC03030);
    } else if (p == 70) { // the fire of a damaged unit
        for (int k = 0; k < 5; ++k) {
            const double x = 8 + k * 4;
            t.line(x, 28, x + (k % 2 != 0 ? 2 : -2), 12 + (k % 3) * 4, 4, 0xE05010);
            t.line(x, 28, x, 18 + (k % 3) * 3, 2, 0xFFD040);
        }
        t.disc(c, 8, 4, 0x606060);
    } else if (p == 71 || p == 72) { // the beam's glow, two frames
        const double r = p == 71 ? 13 : 10;
        t.disc(c, c, r, 0x6030A0);
        t.disc(c, c, r * 0.7, 0xA060E0);
        t.disc(c, c, r * 0.35, 0xF0D0FF);
    } else if (p == 73) { // submarine
        t.fill(3, 17, 26, 6, 0x485058);
        t.disc(3, 20, 3, 0x485058);
        t.disc(29, 20, 3, 0x485058);
        t.fill(13, 11, 7, 6, 0x586068);
        t.line(16, 11, 16, 6, 1, 0x707880);
    } else if (p == 74) { // target mark
        t.ring(c, c, 11, 2, 0xF03030);
        t.line(c, 1, c, 9, 2, 0xF03030);
        t.line(c, 23, c, 31, 2, 0xF03030);
        t.line(1, c, 9, c, 2, 0xF03030);
        t.line(23, c, 31, c, 2, 0xF03030);
    } else { // a destroyed building: rubble and smoke
        for (int k = 0; k < 12; ++k)
            t.fill(4 + static_cast<int>(unit(k, 1, 75) * 22), 18 + static_cast<int>(unit(k, 2, 75) * 10), 4,
                   3, k % 2 != 0 ? 0x706860 : 0x8C7058);
        t.line(8, 28, 10, 14, 2, 0x403830);
        t.line(24, 28, 22, 16, 2, 0x403830);
        t.disc(14, 9, 5, 0x707070);
        t.disc(20, 6, 4, 0x888888);
    }
}

mkdata::Bytes patternSheet(const mkdata::PaletteTable& palette, Quantiser& q, int side) {
    // Rows round up: 76 patterns at 20 per row need 4 rows. That gives 640 x 128 at side 32 and
    // 320 x 64 at side 16, with scale 1 or 2.
    const int rows = (kMapPatternCount + kPatternsPerRow - 1) / kPatternsPerRow;
    mkdata::Canvas sheet(palette, kPatternsPerRow * side, rows * side);
    const int scale = kLarge / side;
    for (int p = 0; p < kMapPatternCount; ++p) {
        Rgb t(kLarge, kLarge, kTransparent);
        drawPattern(t, p);
        const int ox = p % kPatternsPerRow * side, oy = p / kPatternsPerRow * side;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const std::uint32_t rgb = average(t, x * scale, y * scale, scale, true);
                // A transparent box is written as index 0 directly. Any other colour goes through
                // opaque before it is quantised.
                sheet.setIndex(ox + x, oy + y, rgb == kTransparent ? 0 : q(opaque(rgb)));
            }
    }
    return sheet.bmp();
}

// Each step returns false at its first failure. Unlike makeTerrain, the set files are only parsed
// here, with no design check.
bool makeTerrainPictures(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    std::array<tables::TerrainSetDesign, kTerrainSetCount> sets;
    for (int s = 0; s < kTerrainSetCount; ++s) {
        const std::string file = tables::terrainSource(s);
        mkdata::Bytes text;
        if (!ctx.readSource(file, text)) return false;
        std::vector<std::string> errors;
        // Errors are reported only when the parse fails, and the run stops at the first such set.
        if (!tables::readTerrainSet(mkdata::textOf(text), file, sets[static_cast<std::size_t>(s)], errors)) {
            for (const std::string& e : errors)
                ctx.fail(e);
            return false;
        }
    }
    Quantiser q(palette);
    std::vector<mkdata::Bytes> entries;
    // With bad outermost, then night, then set, entry index = bad·8 + night·4 + s. For example,
    // set 2 at night in bad weather is entry 14.
    for (int bad = 0; bad < 2; ++bad)
        for (int night = 0; night < 2; ++night)
            for (int s = 0; s < kTerrainSetCount; ++s)
                entries.push_back(
                    tileSheet(palette, q, sets[static_cast<std::size_t>(s)], s, night != 0, bad != 0));
    // The files are written in order: LANDGRAP.KTQ, then MPATTL.KTQ, then MPATTS.KTQ. The chain
    // stops at the first failed write.
    return ctx.writeRederContainer(ctx.gameDir() / "LANDGRAP.KTQ", entries) &&
           ctx.writeGameFile("MPATTL.KTQ", patternSheet(palette, q, kLarge)) &&
           ctx.writeGameFile("MPATTS.KTQ", patternSheet(palette, q, kSmall));
}

} // namespace

QORV_CONTENT_MAKER(terrain_pictures, makeTerrainPictures);
