// "NEWWPN.KTQ": the technology news pictures, four of 160 × 160 side by side (640 × 160) in the
// game palette: a radar mast sweeping the sky (0), a proximity-fuzed shell bursting beside an
// aircraft (1), a rocket launcher firing a salvo (2) and a ray projector's beam (3). Drawn from
// circles, discs and lines so that every run gives the same bytes.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "canvas.h"
#include "content_registry.h"

namespace {

constexpr int kSize = 160;
constexpr int kPictures = 4;

constexpr std::uint32_t kNight = 0x101830, kDusk = 0x304870, kSea = 0x183048, kSeaLight = 0x386080,
                        kSteel = 0x909498, kSteelLight = 0xD0D4D8, kSteelDark = 0x484C50, kBrass = 0xC09040,
                        kFire = 0xFFC040, kFlame = 0xF06020, kSmoke = 0x808080, kGreen = 0x60F070,
                        kWhite = 0xFFFFFF, kRay = 0x80FFFF, kRayCore = 0xE0FFFF, kDeck = 0x605848;

// One picture: drawing is clipped to its own 160 × 160 cell of the strip.
class Panel {
  public:
    Panel(mkdata::Canvas& strip, int n) : strip_(strip), left_(n * kSize) {}

    void pixel(int x, int y, std::uint32_t rgb) {
        if (x >= 0 && x < kSize && y >= 0 && y < kSize) strip_.set(left_ + x, y, rgb);
    }
    void box(int x, int y, int w, int h, std::uint32_t rgb) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                pixel(i, j, rgb);
    }
    // A line of the given thickness (a square pen).
    void line(int x0, int y0, int x1, int y1, std::uint32_t rgb, int pen = 1) {
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int s = 0; s <= steps; ++s) {
            const int x = steps == 0 ? x0 : x0 + (x1 - x0) * s / steps;
            const int y = steps == 0 ? y0 : y0 + (y1 - y0) * s / steps;
            box(x - pen / 2, y - pen / 2, pen, pen, rgb);
        }
    }
    void disc(int cx, int cy, int r, std::uint32_t rgb) {
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r) pixel(cx + x, cy + y, rgb);
    }
    // The part of a ring between two angles (degrees, 0 to the right, counter-clockwise).
    void arc(int cx, int cy, int r, int from, int to, std::uint32_t rgb) {
        for (int a = from * 4; a <= to * 4; ++a) {
            const double t = a / 4.0 * 3.14159265358979 / 180.0;
            pixel(cx + static_cast<int>(std::lround(r * std::cos(t))),
                  cy - static_cast<int>(std::lround(r * std::sin(t))), rgb);
        }
    }
    // Sky fading from top to horizon, and the sea below it.
    void sky(int horizon) {
        for (int y = 0; y < horizon; ++y)
            box(0, y, kSize, 1, mkdata::mixRgb(kNight, kDusk, static_cast<double>(y) / horizon));
        for (int y = horizon; y < kSize; ++y)
            box(0, y, kSize, 1,
                mkdata::mixRgb(kSeaLight, kSea, static_cast<double>(y - horizon) / (kSize - horizon)));
    }

  private:
    mkdata::Canvas& strip_;
    int left_;
};

void drawRadar(Panel p) {
    p.sky(118);
    // The ship's superstructure and mast.
    p.box(30, 110, 100, 16, kDeck);
    p.box(56, 96, 48, 16, kSteelDark);
    p.line(80, 96, 80, 52, kSteel, 3);
    p.line(66, 70, 94, 70, kSteel, 2);
    // The mattress antenna: a grid of dipoles on a frame.
    p.box(58, 34, 44, 20, kSteelDark);
    for (int x = 60; x < 102; x += 6)
        p.line(x, 36, x, 51, kSteelLight);
    for (int y = 38; y < 52; y += 4)
        p.line(60, y, 99, y, kSteelLight);
    // The waves it sends out.
    for (int r = 20; r <= 60; r += 12) {
        p.arc(80, 44, r, 20, 70, kGreen);
        p.arc(80, 44, r, 110, 160, kGreen);
    }
}

void drawFuze(Panel p) {
    p.sky(140);
    // An aircraft crossing high up.
    p.line(96, 36, 140, 36, kSteelDark, 4);
    p.line(114, 26, 122, 46, kSteelDark, 3);
    p.line(100, 30, 102, 42, kSteelDark, 2);
    // The burst beside it: the fuze has felt the target.
    for (int a = 0; a < 360; a += 30) {
        const double t = a * 3.14159265358979 / 180.0;
        p.line(84, 52, 84 + static_cast<int>(std::lround(22 * std::cos(t))),
               52 - static_cast<int>(std::lround(22 * std::sin(t))), kFlame, 2);
    }
    p.disc(84, 52, 9, kFire);
    // The shell itself below, in profile: body, driving band and the fuze in its nose.
    p.box(20, 110, 70, 20, kSteel);
    p.box(20, 110, 70, 3, kSteelLight);
    p.box(30, 110, 4, 20, kBrass);
    for (int i = 0; i < 20; ++i)
        p.line(90 + i, 110 + i / 2, 90 + i, 129 - i / 2, i < 8 ? kSteel : kBrass);
    p.disc(112, 120, 3, kFlame);
}

void drawRocketLauncher(Panel p) {
    p.sky(120);
    p.box(10, 120, 140, 12, kDeck);
    // The launcher: rails on a trainable mount.
    p.box(40, 104, 40, 16, kSteelDark);
    for (int r = 0; r < 4; ++r)
        p.line(36, 100 - r * 6, 96, 70 - r * 6, kSteel, 2);
    // A salvo in flight with its trails.
    for (int k = 0; k < 4; ++k) {
        const int x = 104 + k * 10;
        const int y = 58 - k * 10;
        p.line(x - 34, y + 17, x, y, kSmoke, 3);
        p.line(x, y, x + 8, y - 4, kSteelLight, 3);
        p.disc(x - 3, y + 2, 2, kFire);
    }
}

void drawRayDevice(Panel p) {
    p.sky(130);
    p.box(10, 128, 140, 10, kDeck);
    // The projector: a dish on a tripod, aimed up and to the right.
    p.line(40, 128, 52, 96, kSteelDark, 3);
    p.line(64, 128, 52, 96, kSteelDark, 3);
    p.disc(52, 92, 16, kSteel);
    p.disc(54, 90, 11, kSteelLight);
    p.disc(56, 88, 4, kRayCore);
    // The beam, wide and pale around a bright core.
    p.line(58, 86, 150, 20, kRay, 7);
    p.line(58, 86, 150, 20, kRayCore, 3);
    for (int r = 6; r <= 18; r += 6)
        p.arc(150, 20, r, 150, 300, kWhite);
}

bool makeTechNews(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    mkdata::Canvas strip(palette, kSize * kPictures, kSize);
    drawRadar(Panel(strip, 0));
    drawFuze(Panel(strip, 1));
    drawRocketLauncher(Panel(strip, 2));
    drawRayDevice(Panel(strip, 3));
    return ctx.writeGameFile("NEWWPN.KTQ", strip.bmp());
}

} // namespace

QORV_CONTENT_MAKER(technews, makeTechNews);
