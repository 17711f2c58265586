// "STARTFT.KTQ": the pictures of the battle reports, one 800 × 120 BMP in the game palette holding
// four 200 × 120 scenes side by side: a line of warships firing at sea, divisions advancing with a
// tank, a flight of aircraft among clouds, and a ship going down in flames (the annihilation
// report's).
#include <cstdint>

#include "canvas.h"
#include "content_registry.h"

namespace {

constexpr int kSceneWidth = 200;
constexpr int kHeight = 120;
constexpr int kScenes = 4;

constexpr std::uint32_t kSkyTop = 0x4070B0, kSkyLow = 0xC8DCF0, kSeaTop = 0x3D6AA0, kSeaLow = 0x0C2048;
constexpr std::uint32_t kHull = 0x4A5262, kHullDark = 0x2D3545, kDeck = 0x7E6641, kFlash = 0xFFD040,
                        kSmoke = 0x707070, kSmokeDark = 0x383838, kFire = 0xF06020, kWhite = 0xFFFFFF,
                        kGround = 0x6A7A3A, kGroundDark = 0x4A5A28, kDust = 0xB0A070, kUniform = 0x5A5A30,
                        kSkin = 0xD8B088, kTank = 0x505A34, kDuskTop = 0x401818, kDuskLow = 0xC06030,
                        kFrameDark = 0x202020;

// A warship heading left with its bow at x, the waterline at y, length long.
void warship(mkdata::Canvas& p, int x, int y, int length, bool firing) {
    const std::uint8_t hull = p.colour(kHull), dark = p.colour(kHullDark);
    p.trapezoid(x, y - 6, y, x + length, y - 8, y + 2, hull);
    p.fill(x + length / 4, y - 10, length / 2, 4, kDeck);
    p.fill(x + length * 2 / 5, y - 18, length / 6, 8, kHullDark);
    p.fill(x + length / 2 + 2, y - 16, 4, 6, kHullDark);
    for (int t : {length / 6, length * 3 / 4}) {
        p.ellipse(x + t - 4, y - 12, 9, 5, dark);
        p.line(x + t - 4, y - 10, x + t - 12, y - 12, dark);
        if (firing) p.ellipse(x + t - 20, y - 16, 9, 7, p.colour(kFlash));
    }
}

void shipsScene(mkdata::Canvas& p, int x0) {
    for (int y = 0; y < 78; ++y)
        p.fill(x0, y, kSceneWidth, 1, mkdata::mixRgb(kSkyTop, kSkyLow, y / 77.0));
    for (int y = 78; y < kHeight; ++y)
        p.fill(x0, y, kSceneWidth, 1, mkdata::mixRgb(kSeaTop, kSeaLow, (y - 78) / 41.0));
    warship(p, x0 + 20, 84, 70, true);
    warship(p, x0 + 110, 80, 54, true);
    warship(p, x0 + 70, 106, 86, false);
    // Shell splashes where the enemy's fire falls short.
    for (int s : {40, 150, 176})
        p.trapezoid(x0 + s, 70, 88, x0 + s + 4, 64, 88, p.colour(kWhite));
}

// A soldier at (x, y) (feet), rifle forward to the right.
void soldier(mkdata::Canvas& p, int x, int y) {
    p.ellipse(x - 2, y - 20, 5, 5, p.colour(kSkin));
    p.fill(x - 2, y - 16, 5, 9, kUniform);
    p.line(x - 1, y - 7, x - 3, y, p.colour(kUniform));
    p.line(x + 1, y - 7, x + 4, y, p.colour(kUniform));
    p.line(x + 1, y - 13, x + 10, y - 16, p.colour(kHullDark));
}

void divisionsScene(mkdata::Canvas& p, int x0) {
    for (int y = 0; y < 64; ++y)
        p.fill(x0, y, kSceneWidth, 1, mkdata::mixRgb(kSkyTop, kSkyLow, y / 63.0));
    p.fill(x0, 64, kSceneWidth, kHeight - 64, kGround);
    p.trapezoid(x0, 58, 64, x0 + 80, 48, 64, p.colour(kGroundDark));
    p.trapezoid(x0 + 80, 48, 64, x0 + 199, 60, 64, p.colour(kGroundDark));
    // A tank in the dust it raises.
    p.ellipse(x0 + 112, 70, 70, 22, p.colour(kDust));
    p.fill(x0 + 120, 78, 54, 12, kTank);
    p.fill(x0 + 134, 70, 24, 9, kTank);
    p.line(x0 + 157, 73, x0 + 186, 71, p.colour(kHullDark));
    p.fill(x0 + 118, 88, 58, 5, kHullDark);
    for (int s = 0; s < 6; ++s)
        soldier(p, x0 + 16 + s * 17 + (s % 2) * 6, 100 + (s % 3) * 6);
}

// An aircraft flying right, its nose at (x, y), span wide.
void aircraft(mkdata::Canvas& p, int x, int y, int span) {
    const std::uint8_t body = p.colour(kHullDark);
    p.ellipse(x - span, y - 3, span, 6, body);
    p.trapezoid(x - span * 2 / 3, y - span / 2, y, x - span / 2, y - 1, y + span / 2, body);
    p.trapezoid(x - span, y - 8, y, x - span + 6, y - 2, y + 1, body);
}

void aircraftScene(mkdata::Canvas& p, int x0) {
    for (int y = 0; y < kHeight; ++y)
        p.fill(x0, y, kSceneWidth, 1, mkdata::mixRgb(kSkyTop, kSkyLow, y / double(kHeight - 1)));
    for (int c : {10, 90, 150})
        p.ellipse(x0 + c, 70 + c % 30, 48, 16, p.colour(kWhite));
    aircraft(p, x0 + 80, 30, 30);
    aircraft(p, x0 + 124, 44, 26);
    aircraft(p, x0 + 64, 60, 26);
    aircraft(p, x0 + 170, 24, 22);
    aircraft(p, x0 + 150, 84, 30);
}

void annihilationScene(mkdata::Canvas& p, int x0) {
    for (int y = 0; y < 80; ++y)
        p.fill(x0, y, kSceneWidth, 1, mkdata::mixRgb(kDuskTop, kDuskLow, y / 79.0));
    for (int y = 80; y < kHeight; ++y)
        p.fill(x0, y, kSceneWidth, 1, mkdata::mixRgb(kSeaTop, kSeaLow, (y - 80) / 39.0));
    // The hull goes down by the bow, its stern in the air.
    p.trapezoid(x0 + 50, 96, 100, x0 + 150, 56, 70, p.colour(kHull));
    p.trapezoid(x0 + 90, 70, 84, x0 + 120, 58, 72, p.colour(kHullDark));
    p.fill(x0 + 40, 96, 120, 24, kSeaTop);
    for (int y = 96; y < kHeight; ++y)
        p.fill(x0 + 40, y, 120, 1, mkdata::mixRgb(kSeaTop, kSeaLow, (y - 80) / 39.0));
    p.ellipse(x0 + 70, 14, 60, 50, p.colour(kSmokeDark));
    p.ellipse(x0 + 96, 4, 50, 40, p.colour(kSmoke));
    p.ellipse(x0 + 84, 64, 40, 24, p.colour(kFire));
    p.ellipse(x0 + 94, 70, 20, 12, p.colour(kFlash));
    for (int w : {30, 140})
        p.fill(x0 + w, 100, 30, 1, kWhite);
}

bool makeBattleReportPictures(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    mkdata::Canvas p(palette, kSceneWidth * kScenes, kHeight);
    shipsScene(p, 0);
    divisionsScene(p, kSceneWidth);
    aircraftScene(p, 2 * kSceneWidth);
    annihilationScene(p, 3 * kSceneWidth);
    for (int s = 0; s < kScenes; ++s)
        p.frame(s * kSceneWidth, 0, kSceneWidth, kHeight, kFrameDark);
    return ctx.writeGameFile("STARTFT.KTQ", p.bmp());
}

} // namespace

QORV_CONTENT_MAKER(battlereportpictures, makeBattleReportPictures);
