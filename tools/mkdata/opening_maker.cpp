// "OP01.KTQ": the opening screen, 640 × 400 in the game palette. A dawn sky over a dark sea, the sun
// on the horizon with its path on the water, a warship's silhouette, and the name QORV in large
// block letters with a shadow.
#include <array>
#include <cstdint>

#include "canvas.h"
#include "content_registry.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;
constexpr int kHorizon = 250;

// 5 × 7 glyphs, bit 4 the leftmost pixel: Q, O, R, V.
constexpr std::array<mkdata::Glyph5x7, 4> kLetters = {{
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D},
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},
    {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},
}};

constexpr std::uint32_t kSkyTop = 0x101838, kSkyLow = 0xE08850, kSeaTop = 0x203850, kSeaDeep = 0x081020,
                        kSun = 0xFFD080, kGlint = 0xF0B070, kShip = 0x080808, kTitle = 0xF0E8D0,
                        kShadow = 0x200808;

void drawShip(mkdata::Canvas& p) {
    // Hull, superstructure, funnel, turrets and masts, standing on the horizon left of the sun.
    const int base = kHorizon + 4;
    for (int i = 0; i < 150; ++i) {
        const int height = i < 12 ? i / 2 : (i > 130 ? (150 - i) / 3 + 3 : 9);
        p.fill(120 + i, base - height, 1, height, kShip);
    }
    p.fill(185, base - 24, 30, 15, kShip);
    p.fill(192, base - 36, 14, 12, kShip);
    p.fill(222, base - 28, 10, 19, kShip);
    p.fill(150, base - 14, 18, 5, kShip);
    p.fill(245, base - 14, 16, 5, kShip);
    p.fill(168, base - 13, 14, 2, kShip);
    p.fill(258, base - 13, 12, 2, kShip);
    p.fill(198, base - 52, 2, 16, kShip);
    p.fill(226, base - 40, 2, 12, kShip);
}

bool makeOpening(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    mkdata::Canvas p(palette, kWidth, kHeight);

    for (int y = 0; y < kHorizon; ++y)
        p.fill(0, y, kWidth, 1, mkdata::mixRgb(kSkyTop, kSkyLow, static_cast<double>(y) / kHorizon));
    // The sun: a half disc sitting on the horizon.
    const int sunX = 430;
    for (int y = kHorizon - 40; y < kHorizon; ++y)
        for (int x = sunX - 40; x <= sunX + 40; ++x)
            if ((x - sunX) * (x - sunX) + (y - kHorizon) * (y - kHorizon) <= 40 * 40) p.set(x, y, kSun);
    for (int y = kHorizon; y < kHeight; ++y) {
        const double depth = static_cast<double>(y - kHorizon) / (kHeight - kHorizon);
        p.fill(0, y, kWidth, 1, mkdata::mixRgb(kSeaTop, kSeaDeep, depth));
        // The sun's path: broken strokes that widen toward the viewer.
        const int half = 20 + static_cast<int>(depth * 90);
        for (int x = sunX - half; x <= sunX + half; ++x)
            if (((x * 7 + y * 13) % 23) < 6 && (y % 3) == 0) p.set(x, y, kGlint);
    }
    drawShip(p);

    // The title, centred in the upper sky.
    constexpr int kScale = 12;
    constexpr int kAdvance = 6 * kScale;
    const int left = (kWidth - (4 * kAdvance - kScale)) / 2;
    for (int n = 0; n < 4; ++n) {
        p.glyph5x7(kLetters[static_cast<std::size_t>(n)], left + n * kAdvance + 4, 44 + 4, kScale, kScale,
                   kShadow);
        p.glyph5x7(kLetters[static_cast<std::size_t>(n)], left + n * kAdvance, 44, kScale, kScale, kTitle);
    }
    p.fill(left, 44 + 8 * kScale, 4 * kAdvance - kScale, 3, kTitle);
    return ctx.writeGameFile("OP01.KTQ", p.bmp());
}

} // namespace

QORV_CONTENT_MAKER(opening, makeOpening);
