// The strategic map pictures, drawn from the land mask in the game palette:
// - "STRMAP.KTQ": a container of 80 BMP pieces of 640 x 400 pixels, 8 pixels a map cell; piece
//   (column c, row r) of the 10 x 8 grid is entry r x 10 + c. The stem is provisional until the
//   scenario records name it.
// - "WORLDMAB.KTQ" 640 x 320, "WORLDMAM.KTQ" 320 x 160 and "WORLDMAS.KTQ" 160 x 80: plain BMP files
//   of the whole map for the overview windows, made by averaging the large picture.
//
// Coasts follow the land mask smoothly (land where the cells' land, interpolated between cell
// centres, passes one half), with a dark shore line; the straits and canals that the movement map
// opens by hand are cut through as narrow channels; the sea lightens toward the coast; the land
// runs from green at the shore to earth inland and to tundra and ice in the far north and south.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content_registry.h"
#include "data/movement_map.h"
#include "game_palette.h"
#include "land_mask.h"
#include "move_map.h"
#include "shell/bitmap_files.h"

namespace {

constexpr int kWidth = geography::kMapColumns * kStrCellPixels; // 6400
constexpr int kHeight = geography::kMapRows * kStrCellPixels;   // 3200
constexpr int kPieceWidth = 640;
constexpr int kPieceHeight = 400;
constexpr const char* kPieceContainer = "STRMAP.KTQ";

// Palette ramps (content/palette/game_palette.tsv), darkest first.
constexpr int kSeaFirst = 38, kSeaLast = 53;
constexpr int kLandFirst = 54, kLandLast = 67;
constexpr int kEarthFirst = 68;
constexpr int kGreyFirst = 82, kGreyLast = 97;

using Plane = std::vector<std::uint8_t>;

std::size_t at(int x, int y) {
    return static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
}

// Land (1) or sea (0) for every pixel of the whole map.
Plane landPixels(const geography::LandMask& mask) {
    Plane land(static_cast<std::size_t>(kWidth) * kHeight);
    for (int py = 0; py < kHeight; ++py) {
        const double v = (py + 0.5) / kStrCellPixels - 0.5;
        const int y0 = static_cast<int>(std::floor(v));
        const double fy = v - y0;
        for (int px = 0; px < kWidth; ++px) {
            const double u = (px + 0.5) / kStrCellPixels - 0.5;
            const int x0 = static_cast<int>(std::floor(u));
            const double fx = u - x0;
            const double top = mask.level(x0, y0) * (1 - fx) + mask.level(x0 + 1, y0) * fx;
            const double bottom = mask.level(x0, y0 + 1) * (1 - fx) + mask.level(x0 + 1, y0 + 1) * fx;
            land[at(px, py)] = (top * (1 - fy) + bottom * fy) * 2 >= geography::kFullLand ? 1 : 0;
        }
    }
    // A cell with a scrap of land that the smoothing lost (a small island) keeps a dot of land,
    // larger for more land, so that every island of the mask can be seen and found.
    for (int cy = 0; cy < geography::kMapRows; ++cy)
        for (int cx = 0; cx < geography::kMapColumns; ++cx) {
            const int level = mask.level(cx, cy);
            if (level == 0) continue;
            // Beside mostly-land cells the scrap is the edge of that land, drawn already.
            bool besideLand = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    besideLand = besideLand || mask.isLand(cx + dx, cy + dy);
            if (besideLand) continue;
            bool shown = false;
            for (int y = 0; y < kStrCellPixels && !shown; ++y)
                for (int x = 0; x < kStrCellPixels && !shown; ++x)
                    shown = land[at(cx * kStrCellPixels + x, cy * kStrCellPixels + y)] != 0;
            if (shown) continue;
            const int radius = level < 3 ? 1 : 2;
            const int centre = kStrCellPixels / 2;
            for (int y = -radius; y < radius; ++y)
                for (int x = -radius; x < radius; ++x)
                    land[at(cx * kStrCellPixels + centre + x, cy * kStrCellPixels + centre + y)] = 1;
        }
    return land;
}

// Straits and canals opened by hand are drawn as channels three pixels wide from the middle of each
// opened block to the middle of every sea block beside it, so that the picture shows the way the
// fleets take. The channels keep clear of the cells' middle pixels.
void carveChannels(Plane& land, const geography::MoveMap& map, const std::vector<geography::Block>& opened) {
    constexpr int kBlockPixels = 2 * kStrCellPixels;
    auto water = [&](int x, int y) { land[at(((x % kWidth) + kWidth) % kWidth, y)] = 0; };
    for (const auto& b : opened) {
        const int cx = b.x * kBlockPixels + kBlockPixels / 2, cy = b.y * kBlockPixels + kBlockPixels / 2;
        const geography::Block next[] = {{b.x + 1, b.y}, {b.x - 1, b.y}, {b.x, b.y + 1}, {b.x, b.y - 1}};
        for (const auto& n : next) {
            if (n.y < 0 || n.y >= geography::kBlockRows) continue;
            if (!map.sea((n.x + geography::kBlockColumns) % geography::kBlockColumns, n.y)) continue;
            const int nx = n.x * kBlockPixels + kBlockPixels / 2, ny = n.y * kBlockPixels + kBlockPixels / 2;
            for (int x = std::min(cx, nx) - 1; x <= std::max(cx, nx) + 1; ++x)
                for (int y = std::min(cy, ny) - 1; y <= std::max(cy, ny) + 1; ++y)
                    water(x, y);
        }
    }
}

// For every pixel, the distance in pixels (chamfer 3-4, divided by 3, at most kReach) to the
// nearest pixel of the other kind; the map wraps east-west.
constexpr int kReach = 120;
std::vector<std::uint16_t> distanceToOther(const Plane& land) {
    constexpr int kMargin = kReach + 2;
    constexpr int w = kWidth + 2 * kMargin;
    constexpr std::uint16_t kFar = kReach * 3;
    std::vector<std::uint16_t> d(static_cast<std::size_t>(w) * kHeight);
    auto kind = [&](int x, int y) { return land[at(((x - kMargin) % kWidth + kWidth) % kWidth, y)]; };
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t k = kind(x, y);
            bool edge = false;
            if (x > 0 && kind(x - 1, y) != k) edge = true;
            if (x + 1 < w && kind(x + 1, y) != k) edge = true;
            if (y > 0 && kind(x, y - 1) != k) edge = true;
            if (y + 1 < kHeight && kind(x, y + 1) != k) edge = true;
            d[static_cast<std::size_t>(y) * w + x] = edge ? 0 : kFar;
        }
    auto relax = [&](int x, int y, int nx, int ny, int cost) {
        if (nx < 0 || nx >= w || ny < 0 || ny >= kHeight) return;
        auto& here = d[static_cast<std::size_t>(y) * w + x];
        const int via = d[static_cast<std::size_t>(ny) * w + nx] + cost;
        if (via < here) here = static_cast<std::uint16_t>(via);
    };
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < w; ++x) {
            relax(x, y, x - 1, y, 3);
            relax(x, y, x - 1, y - 1, 4);
            relax(x, y, x, y - 1, 3);
            relax(x, y, x + 1, y - 1, 4);
        }
    for (int y = kHeight - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            relax(x, y, x + 1, y, 3);
            relax(x, y, x + 1, y + 1, 4);
            relax(x, y, x, y + 1, 3);
            relax(x, y, x - 1, y + 1, 4);
        }
    std::vector<std::uint16_t> out(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            out[at(x, y)] = static_cast<std::uint16_t>(d[static_cast<std::size_t>(y) * w + x + kMargin] / 3);
    return out;
}

// Smooth value noise in 0..1 with a period of 64 pixels, the same on every run, wrapping east-west.
double noise(int px, int py) {
    auto hash = [](int x, int y) {
        std::uint32_t h =
            static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
    };
    constexpr int kPeriod = 64;
    constexpr int kColumns = kWidth / kPeriod;
    const double u = px / double(kPeriod), v = py / double(kPeriod);
    const int x0 = static_cast<int>(u), y0 = static_cast<int>(v);
    const double fx = u - x0, fy = v - y0;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = hash(x0 % kColumns, y0), b = hash((x0 + 1) % kColumns, y0);
    const double c = hash(x0 % kColumns, y0 + 1), e = hash((x0 + 1) % kColumns, y0 + 1);
    return (a * (1 - sx) + b * sx) * (1 - sy) + (c * (1 - sx) + e * sx) * sy;
}

Plane drawMap(const geography::LandMask& mask, const geography::MoveMap& map,
              const std::vector<geography::Block>& opened) {
    Plane land = landPixels(mask);
    carveChannels(land, map, opened);
    const auto distance = distanceToOther(land);
    Plane picture(land.size());
    for (int py = 0; py < kHeight; ++py) {
        const double latitude = std::abs(mask.latitudeAt((py + 0.5) / kStrCellPixels));
        for (int px = 0; px < kWidth; ++px) {
            const int d = distance[at(px, py)];
            int colour;
            if (!land[at(px, py)]) {
                // Surf at the shore, then shallows darkening in bands out to the deep sea.
                colour = d == 0 ? kSeaLast : kSeaLast - 1 - std::min(d / 10, kSeaLast - 1 - (kSeaFirst + 2));
            } else if (d == 0) {
                colour = kEarthFirst + 1; // the shore line
            } else {
                // How far in from the coast and how rough the ground is, in 0..1.
                const double inland = std::min(1.0, d / double(kReach));
                const double rough = noise(px, py);
                if (latitude > 71 + 4 * rough) {
                    colour = kGreyLast - 1 - static_cast<int>(rough * 3); // ice
                } else if (latitude > 63 + 4 * rough) {
                    colour = kGreyFirst + 9 + static_cast<int>(rough * 3); // tundra
                } else if (latitude > 47 + 6 * rough && inland > 0.3) {
                    colour = kLandFirst + 2 + static_cast<int>(rough * 4); // northern forest
                } else if (inland + rough * 0.5 > 0.9) {
                    colour = kEarthFirst + 5 + static_cast<int>((inland + rough) * 2.5); // dry inland
                } else {
                    colour = kLandLast - 3 - static_cast<int>((inland + rough) * 5); // green lowland
                }
            }
            picture[at(px, py)] = static_cast<std::uint8_t>(colour);
        }
    }
    return picture;
}

// A region of the picture as an 8-bit BMP file (DIB rows bottom-up).
mkdata::Bytes bmpOf(const mkdata::PaletteTable& palette, int width, int height,
                    const std::function<std::uint8_t(int, int)>& pixel) {
    const int stride = (width + 3) & ~3;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bits[static_cast<std::size_t>(height - 1 - y) * stride + x] = pixel(x, y);
    return dibFileBytes(*makePackedDIB(width, height, 8, palette, bits));
}

// The whole map shrunk by an integer factor: each pixel the palette colour of the map's ramps
// nearest to the average of the pixels it covers.
mkdata::Bytes shrunk(const mkdata::PaletteTable& palette, const Plane& picture, int factor) {
    const int width = kWidth / factor, height = kHeight / factor;
    mkdata::PaletteTable ramps{};
    std::vector<std::uint8_t> rampIndex;
    for (int i = kSeaFirst; i <= kGreyLast; ++i) {
        ramps[rampIndex.size()] = palette[static_cast<std::size_t>(i)];
        rampIndex.push_back(static_cast<std::uint8_t>(i));
    }
    return bmpOf(palette, width, height, [&](int x, int y) {
        long r = 0, g = 0, b = 0;
        for (int dy = 0; dy < factor; ++dy)
            for (int dx = 0; dx < factor; ++dx) {
                const RGBQUAD& q = palette[picture[at(x * factor + dx, y * factor + dy)]];
                r += q.rgbRed;
                g += q.rgbGreen;
                b += q.rgbBlue;
            }
        const long n = long(factor) * factor;
        int best = 0;
        long bestError = -1;
        for (std::size_t i = 0; i < rampIndex.size(); ++i) {
            const long er = ramps[i].rgbRed - r / n, eg = ramps[i].rgbGreen - g / n,
                       eb = ramps[i].rgbBlue - b / n;
            const long error = er * er + eg * eg + eb * eb;
            if (bestError < 0 || error < bestError) {
                bestError = error;
                best = static_cast<int>(i);
            }
        }
        return rampIndex[static_cast<std::size_t>(best)];
    });
}

bool makeMapPictures(mkdata::ContentContext& ctx) {
    geography::LandMask mask;
    if (!geography::readLandMask(ctx, mask)) return false;
    mkdata::PaletteTable palette;
    if (!mkdata::readGamePalette(ctx, palette)) return false;

    geography::MoveMap map;
    std::vector<geography::Block> opened;
    if (!geography::deriveMoveMap(ctx, mask, map, opened)) return false;

    const Plane picture = drawMap(mask, map, opened);
    std::vector<mkdata::Bytes> pieces;
    for (int row = 0; row < kHeight / kPieceHeight; ++row)
        for (int column = 0; column < kWidth / kPieceWidth; ++column)
            pieces.push_back(bmpOf(palette, kPieceWidth, kPieceHeight, [&](int x, int y) {
                return picture[at(column * kPieceWidth + x, row * kPieceHeight + y)];
            }));
    bool ok = ctx.writeRederContainer(ctx.gameDir() / kPieceContainer, pieces);
    ok = ctx.writeGameFile("WORLDMAB.KTQ", shrunk(palette, picture, 10)) && ok;
    ok = ctx.writeGameFile("WORLDMAM.KTQ", shrunk(palette, picture, 20)) && ok;
    ok = ctx.writeGameFile("WORLDMAS.KTQ", shrunk(palette, picture, 40)) && ok;
    return ok;
}

} // namespace

QORV_CONTENT_MAKER(mappictures, makeMapPictures);
