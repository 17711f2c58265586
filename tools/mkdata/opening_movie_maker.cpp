// "open.avi": the movie the game plays once at start-up, over its main window, before the opening
// screen. 640 × 400, forty frames of an eighth of a second, RLE8-coded in the game palette. Dawn
// comes up over the sea while a battle line steams across it; the lead ship fires a broadside, a
// flight of aircraft passes over and the shells fall far off; then the name QORV comes out of the
// sky as the opening screen shows it, and that last frame stays until the player clicks.
#include <algorithm>
#include <array>
#include <cstdint>

#include "canvas.h"
#include "content_registry.h"
#include "game_palette.h"
#include "platform/media/avi_file.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;
constexpr int kHorizon = 250;
constexpr int kFrames = 40;
constexpr std::uint32_t kFrameMicroseconds = 125000;
// Where the parts begin: the broadside and the aircraft, the shells' fall, the title.
constexpr int kBroadsideFrom = 12;
constexpr int kSplashFrom = 22;
constexpr int kTitleFrom = 26;

constexpr std::uint32_t kNightTop = 0x040614, kNightLow = 0x1C2440, kDawnTop = 0x101838, kDawnLow = 0xE08850;
constexpr std::uint32_t kSeaNight = 0x0C1828, kSeaTop = 0x203850, kSeaDeep = 0x081020, kSun = 0xFFD080;
constexpr std::uint32_t kGlint = 0xF0B070, kShip = 0x080808, kFlash = 0xFFF2A0, kFire = 0xFF7A20;
constexpr std::uint32_t kSmoke = 0x383838, kSmokeLight = 0x707070, kFoam = 0xE8F0F8, kTitle = 0xF0E8D0;
constexpr std::uint32_t kShadow = 0x200808;

// 5 × 7 glyphs, bit 4 the leftmost pixel: Q, O, R, V, as the opening screen draws them.
constexpr std::array<mkdata::Glyph5x7, 4> kLetters = {{
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D},
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},
    {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},
}};

// How far a part has gone, 0 at its first frame and 1 at its last.
double progress(int frame, int from, int to) {
    return std::clamp(static_cast<double>(frame - from) / (to - from), 0.0, 1.0);
}

void blob(mkdata::Canvas& p, int cx, int cy, int r, std::uint32_t rgb) {
    if (r > 0) p.ellipse(cx - r, cy - r, 2 * r, 2 * r, p.colour(rgb));
}

// The sky brightening from night to dawn, the sun rising out of the sea, the water with the sun's
// broken path moving on it.
void drawSeaAndSky(mkdata::Canvas& p, int frame) {
    const double dawn = progress(frame, 0, kTitleFrom);
    p.gradient(0, kHorizon, mkdata::mixRgb(kNightTop, kDawnTop, dawn),
               mkdata::mixRgb(kNightLow, kDawnLow, dawn));
    const int sunX = 430;
    const int sunY = kHorizon + 30 - static_cast<int>(dawn * 48);
    for (int y = sunY - 40; y < kHorizon; ++y)
        for (int x = sunX - 40; x <= sunX + 40; ++x)
            if ((x - sunX) * (x - sunX) + (y - sunY) * (y - sunY) <= 40 * 40) p.set(x, y, kSun);
    p.gradient(kHorizon, kHeight, mkdata::mixRgb(kSeaNight, kSeaTop, dawn), kSeaDeep);
    if (sunY - 40 >= kHorizon) return;
    for (int y = kHorizon + 2; y < kHeight; y += 3) {
        const double depth = static_cast<double>(y - kHorizon) / (kHeight - kHorizon);
        const int half = 16 + static_cast<int>(depth * 90 * dawn);
        for (int x = sunX - half; x <= sunX + half; ++x)
            if (((x * 7 + y * 13 + frame * 5) % 23) < 6) p.set(x, y, kGlint);
    }
}

struct Warship {
    int length;
    int turrets; // forward and aft
    int funnels;
};

// A warship heading left, its bow at x, standing on the horizon; scale 2 for the nearest. Returns
// the muzzle of each turret through `muzzles` (up to four), and the funnels' tops through `funnels`.
void drawWarship(mkdata::Canvas& p, const Warship& s, int x, int base, int scale, int* muzzles,
                 int* funnelTops) {
    const int len = s.length * scale;
    for (int i = 0; i < len; ++i) {
        const int bowRise = i < 10 * scale ? i / 2 : 0;
        const int height =
            i < 10 * scale ? 3 * scale + bowRise / 2 : (i > len - 8 * scale ? 4 * scale : 5 * scale);
        p.fill(x + i, base - height, 1, height, kShip);
    }
    const int mid = x + len / 2;
    p.fill(mid - 12 * scale, base - 13 * scale, 20 * scale, 8 * scale, kShip);
    p.fill(mid - 8 * scale, base - 20 * scale, 7 * scale, 7 * scale, kShip);
    p.fill(mid - 5 * scale, base - 30 * scale, scale, 10 * scale, kShip);
    for (int k = 0; k < s.funnels; ++k) {
        const int fx = mid + 10 * scale + 9 * scale * k;
        p.fill(fx, base - 14 * scale, 5 * scale, 9 * scale, kShip);
        funnelTops[k] = fx + 2 * scale;
    }
    for (int k = 0; k < s.turrets; ++k) {
        const bool forward = k < s.turrets / 2;
        const int tx = forward ? x + 14 * scale + 11 * scale * k
                               : x + len - 22 * scale - 11 * scale * (k - s.turrets / 2);
        p.fill(tx, base - 8 * scale, 8 * scale, 3 * scale, kShip);
        // The guns trained forward, over the bow.
        p.fill(tx - 7 * scale, base - 7 * scale, 7 * scale, scale, kShip);
        muzzles[k] = tx - 7 * scale;
    }
}

// Smoke from a funnel blown aft as the ship steams: older puffs further behind, wider and paler.
void funnelSmoke(mkdata::Canvas& p, int x, int top, int scale, int frame) {
    for (int k = 5; k >= 0; --k) {
        const int drift = (k * 14 + (frame % 3) * 4) * scale;
        blob(p, x + drift, top - 2 * scale - k * 2 * scale, (2 + k) * scale,
             k % 2 == 0 ? kSmoke : kSmokeLight);
    }
}

// The battle line: a battleship leading near the viewer, a cruiser and a destroyer astern of it
// further off on the horizon, all moving left.
void drawFleet(mkdata::Canvas& p, int frame) {
    struct InLine {
        Warship ship;
        int scale;
        int astern; // the bow's distance behind the leader's
        int base;
    };
    constexpr InLine kLine[3] = {{{80, 2, 2}, 1, 450, kHorizon + 4},
                                 {{110, 4, 2}, 1, 320, kHorizon + 6},
                                 {{150, 4, 1}, 2, 0, kHorizon + 46}};
    const int headX = 300 - frame * 4;
    for (const InLine& s : kLine) {
        int muzzles[4]{};
        int funnels[2]{};
        drawWarship(p, s.ship, headX + s.astern, s.base, s.scale, muzzles, funnels);
        for (int k = 0; k < s.ship.funnels; ++k)
            funnelSmoke(p, funnels[k], s.base - 14 * s.scale, s.scale, frame);
        if (s.astern != 0) continue;
        // The leader's broadside: each turret's flash in turn, then its smoke rolling out ahead.
        for (int k = 0; k < s.ship.turrets; ++k) {
            const int age = frame - kBroadsideFrom - k;
            const int mx = muzzles[k];
            const int my = s.base - 7 * s.scale;
            if (age < 0) {
                continue;
            } else if (age < 2) {
                blob(p, mx - 10, my, 10 + 6 * age, kFire);
                blob(p, mx - 8, my, 6 + 4 * age, kFlash);
            } else if (age < 12) {
                blob(p, mx - 14 - 3 * age, my - 2 * age, 6 + 2 * age, age % 2 == 0 ? kSmokeLight : kSmoke);
            }
        }
    }
}

// A flight of five aircraft in a vee, crossing from the left high over the ships.
void drawAircraft(mkdata::Canvas& p, int frame) {
    if (frame < kBroadsideFrom) return;
    const int leadX = -60 + (frame - kBroadsideFrom) * 36;
    constexpr int kOffsets[5][2] = {{0, 0}, {-34, -16}, {-34, 16}, {-68, -30}, {-68, 30}};
    for (const auto& o : kOffsets) {
        const int x = leadX + o[0];
        const int y = 90 + o[1];
        p.fill(x - 14, y - 1, 28, 3, kShip);      // fuselage
        p.fill(x - 4, y - 5, 6, 11, kShip);       // wings, seen end-on in the vee's slant
        p.fill(x - 15, y - 5, 3, 5, kShip);       // fin
        p.fill(x + 14, y - 3, 1, 7, kSmokeLight); // the propeller's blur
    }
}

// The shells falling far off: white columns on the horizon's left end, rising and sinking.
void drawSplashes(mkdata::Canvas& p, int frame) {
    constexpr int kSplashX[4] = {60, 92, 118, 150};
    for (int k = 0; k < 4; ++k) {
        const int age = frame - kSplashFrom - k;
        if (age < 0 || age > 8) continue;
        const int h = age < 4 ? 8 + 10 * age : 48 - 6 * (age - 4);
        p.trapezoid(kSplashX[k] - 3, kHorizon - h, kHorizon + 1, kSplashX[k] + 3, kHorizon - h, kHorizon + 1,
                    p.colour(kFoam));
        blob(p, kSplashX[k], kHorizon - h, 5, kFoam);
    }
}

// The name, coming out of the sky: each letter's colour mixed from the sky's to its own, with its
// shadow, and the rule beneath it drawn out from the middle.
void drawTitle(mkdata::Canvas& p, int frame) {
    if (frame < kTitleFrom) return;
    const double shown = progress(frame, kTitleFrom, kFrames - 4);
    constexpr int kScale = 12;
    constexpr int kAdvance = 6 * kScale;
    constexpr int kTop = 44;
    const int left = (kWidth - (4 * kAdvance - kScale)) / 2;
    const std::uint32_t sky = mkdata::mixRgb(kDawnTop, kDawnLow, static_cast<double>(kTop) / kHorizon);
    const std::uint32_t letter = mkdata::mixRgb(sky, kTitle, shown);
    const std::uint32_t shadow = mkdata::mixRgb(sky, kShadow, shown);
    for (std::size_t n = 0; n < kLetters.size(); ++n) {
        const int x = left + static_cast<int>(n) * kAdvance;
        p.glyph5x7(kLetters[n], x + 4, kTop + 4, kScale, kScale, shadow);
        p.glyph5x7(kLetters[n], x, kTop, kScale, kScale, letter);
    }
    const int rule = static_cast<int>((4 * kAdvance - kScale) * shown);
    p.fill(kWidth / 2 - rule / 2, kTop + 8 * kScale, rule, 3, kTitle);
}

bool makeOpeningMovie(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette;
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    platform::AviMovie movie;
    movie.width = kWidth;
    movie.height = kHeight;
    movie.microsecondsPerFrame = kFrameMicroseconds;
    movie.colours = palette;
    for (int frame = 0; frame < kFrames; ++frame) {
        mkdata::Canvas p(palette, kWidth, kHeight);
        drawSeaAndSky(p, frame);
        drawSplashes(p, frame);
        drawFleet(p, frame);
        drawAircraft(p, frame);
        drawTitle(p, frame);
        movie.frames.push_back(p.pixels());
    }
    return ctx.writeGameFile("open.avi", platform::aviFileBytes(movie, true));
}

} // namespace

QORV_CONTENT_MAKER(openingmovie, makeOpeningMovie);
