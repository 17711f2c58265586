// "EVGRP01.KTQ": the pictures the event scripts put up in the picture window, 240 × 160 each in the
// game palette, one BMP entry a picture. Drawn here as simple scenes of sky, sea and silhouettes:
//   0 a fleet at sea at dawn, 1 a harbour at night under searchlights, 2 aircraft over the clouds,
//   3 a map table in the staff room, 4 a battleship on the slip under its gantry, 5 a harbour
//   burning after an air raid, 6 a conference room with its long table under two flags;
//   11 the enemy leader's office (the scenes of the special weapons' discovery), 12 the flagship's
//   operations room (the same scenes on our side); 14 the base picture of the occupation report: a
//   harbour by day with its quay, warehouses, a crane and the headquarters under its pennant.
// The entries between them are used by no script: empty, which the game takes as no picture.
// Every shape is placed by a fixed generator, so the pictures are the same on every run.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "canvas.h"
#include "content_registry.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 160;
// The name the game looks the container up by (string 1314), exactly so.
constexpr const char* kContainer = "EVGRP01.KTQ";
// The occupation report's base picture.
constexpr int kBaseEntry = 14;

using mkdata::Canvas;
using mkdata::Dice;
using mkdata::mixRgb;

void disc(Canvas& c, int cx, int cy, int rx, int ry, std::uint32_t rgb) {
    for (int y = -ry; y <= ry; ++y) {
        const double t = 1.0 - static_cast<double>(y * y) / (ry * ry);
        const int half = static_cast<int>(std::lround(rx * std::sqrt(std::max(0.0, t))));
        c.fill(cx - half, cy + y, 2 * half + 1, 1, rgb);
    }
}

// A triangle filled row by row between its left and right edges.
void triangle(Canvas& c, int x0, int y0, int x1, int y1, int x2, int y2, std::uint32_t rgb) {
    const std::array<std::array<int, 4>, 3> edges = {{{x0, y0, x1, y1}, {x1, y1, x2, y2}, {x2, y2, x0, y0}}};
    for (int y = std::min({y0, y1, y2}); y <= std::max({y0, y1, y2}); ++y) {
        int left = kWidth, right = -1;
        for (const auto& [xa, ya, xb, yb] : edges) {
            if (y < std::min(ya, yb) || y > std::max(ya, yb)) continue;
            const int xs = ya == yb ? std::min(xa, xb) : xa + (xb - xa) * (y - ya) / (yb - ya);
            const int xe = ya == yb ? std::max(xa, xb) : xs;
            left = std::min(left, xs);
            right = std::max(right, xe);
        }
        if (right >= left) c.fill(left, y, right - left + 1, 1, rgb);
    }
}

// A warship's side view standing on the waterline y: a long hull, a bridge, a funnel, turrets and
// a mast, scaled by length.
void warship(Canvas& c, int x, int y, int length, std::uint32_t rgb) {
    const int h = std::max(3, length / 14);
    triangle(c, x, y - h, x + length / 8, y, x + length / 8, y - h, rgb);
    c.fill(x + length / 8, y - h, length - length / 4, h + 1, rgb);
    triangle(c, x + length - length / 8, y - h, x + length, y - h - 1, x + length - length / 8, y, rgb);
    const int mid = x + length / 2;
    c.fill(mid - length / 10, y - 3 * h, length / 5, 2 * h, rgb);                  // bridge
    c.fill(mid - length / 24, y - 5 * h, std::max(2, length / 12), 2 * h, rgb);    // tower
    c.fill(mid + length / 7, y - 3 * h - 2, std::max(2, length / 16), 2 * h, rgb); // funnel
    c.fill(mid - 1, y - 7 * h, 1, 2 * h, rgb);                                     // mast
    for (int turret : {x + length / 5, x + length - length / 4})
        c.fill(turret, y - h - 2, std::max(3, length / 12), 3, rgb);
}

// A plane seen from below: wings, fuselage and tail.
void plane(Canvas& c, int x, int y, int span, std::uint32_t rgb) {
    c.fill(x - span / 2, y, span, 2, rgb);
    c.fill(x - 1, y - span / 3, 3, span * 2 / 3 + 2, rgb);
    c.fill(x - span / 5, y + span / 3 - 1, 2 * (span / 5) + 1, 2, rgb);
}

void fleetAtDawn(Canvas& c) {
    constexpr int kHorizon = 96;
    c.gradient(0, kHorizon, 0x1A2350, 0xF0A060);
    disc(c, 176, kHorizon - 6, 12, 12, 0xFFE8A0);
    c.gradient(kHorizon, kHeight, 0x5A6A80, 0x101828);
    Dice dice(11);
    for (int i = 0; i < 40; ++i) {
        const int y = dice.roll(kHorizon + 2, kHeight - 2);
        c.fill(dice.roll(120, 230), y, dice.roll(4, 14), 1, 0xE0B070); // the sun on the water
    }
    warship(c, 20, kHorizon + 4, 90, 0x202228);
    warship(c, 122, kHorizon + 1, 54, 0x303238);
    warship(c, 186, kHorizon, 34, 0x3A3C44);
}

void harbourAtNight(Canvas& c) {
    constexpr int kWater = 112;
    c.gradient(0, kWater, 0x050A1E, 0x18264A);
    Dice dice(23);
    for (int i = 0; i < 60; ++i)
        c.set(dice.roll(0, kWidth - 1), dice.roll(0, 70), 0xD0D8FF);
    // Searchlight beams from the shore, pale against the sky.
    triangle(c, 60, kWater - 10, 10, 0, 34, 0, 0x3C5078);
    triangle(c, 170, kWater - 12, 200, 0, 226, 0, 0x3C5078);
    triangle(c, 110, kWater - 14, 120, 0, 140, 0, 0x344670);
    // Sheds and cranes along the quay, a few windows lit.
    for (int x = 0; x < kWidth;) {
        const int w = dice.roll(14, 30);
        const int h = dice.roll(10, 34);
        c.fill(x, kWater - h, w, h, 0x0A0C14);
        for (int k = 0; k < w * h / 90; ++k)
            c.fill(x + dice.roll(1, w - 3), kWater - dice.roll(3, h - 2), 2, 2, 0xF0D070);
        x += w + dice.roll(0, 6);
    }
    c.fill(92, kWater - 52, 3, 40, 0x0A0C14);
    c.fill(78, kWater - 52, 34, 3, 0x0A0C14);
    c.gradient(kWater, kHeight, 0x101C38, 0x04060E);
    for (int i = 0; i < 50; ++i)
        c.fill(dice.roll(0, kWidth - 8), dice.roll(kWater + 2, kHeight - 2), dice.roll(2, 8), 1, 0x806830);
    warship(c, 130, kWater + 10, 70, 0x05070C);
}

void aircraftOverClouds(Canvas& c) {
    c.gradient(0, kHeight, 0x2C5CA8, 0x9CC4EC);
    Dice dice(37);
    for (int i = 0; i < 14; ++i) {
        const int cx = dice.roll(-10, kWidth + 10);
        const int cy = dice.roll(100, kHeight + 10);
        for (int k = 0; k < 4; ++k)
            disc(c, cx + dice.roll(-24, 24), cy + dice.roll(-6, 6), dice.roll(14, 30), dice.roll(6, 12),
                 k == 0 ? 0xC8D4E4 : 0xF4F8FC);
    }
    // A formation of three vics.
    const std::array<std::array<int, 2>, 9> at = {
        {{120, 30}, {100, 44}, {140, 44}, {60, 60}, {44, 72}, {76, 72}, {180, 60}, {164, 72}, {196, 72}}};
    for (const auto& p : at)
        plane(c, p[0], p[1], 18, 0x1C2028);
}

void mapTable(Canvas& c) {
    c.gradient(0, kHeight, 0x4A3020, 0x24160C);
    // The sheet, its coasts a wandering line, the sea shaded.
    constexpr int kLeft = 20, kTop = 16, kRight = 220, kBottom = 144;
    c.fill(kLeft, kTop, kRight - kLeft, kBottom - kTop, 0xB8C8D0);
    Dice dice(41);
    int coast = 70;
    for (int y = kTop; y < kBottom; ++y) {
        coast = std::clamp(coast + dice.roll(-3, 3), 40, 110);
        c.fill(kLeft, y, coast - kLeft, 1, 0xD8C898);
        c.set(coast, y, 0x6A5A3A);
    }
    for (int i = 0; i < 9; ++i) {
        const int cx = dice.roll(120, 210);
        const int cy = dice.roll(24, 136);
        disc(c, cx, cy, dice.roll(2, 6), dice.roll(1, 4), 0xD8C898);
    }
    for (int x = kLeft; x < kRight; x += 20)
        c.fill(x, kTop, 1, kBottom - kTop, 0x98A8B0);
    for (int y = kTop; y < kBottom; y += 20)
        c.fill(kLeft, y, kRight - kLeft, 1, 0x98A8B0);
    c.frame(kLeft, kTop, kRight - kLeft, kBottom - kTop, 0x3A2A1A);
    // Two fleets' markers and the arrow of an advance.
    for (int i = 0; i < 4; ++i)
        c.fill(150 + 12 * i, 60, 6, 6, 0xC82020);
    for (int i = 0; i < 3; ++i)
        c.fill(96 + 10 * i, 110, 6, 6, 0x2040C0);
    c.fill(112, 100, 40, 2, 0x2040C0);
    triangle(c, 152, 95, 152, 106, 162, 101, 0x2040C0);
    disc(c, 200, 132, 10, 4, 0x6A4A2A); // the lamp's foot
}

constexpr std::uint32_t kSkyTop = 0x3868A8, kSkyLow = 0xD8E4F0, kSeaTop = 0x3D6AA0, kSeaLow = 0x0C2048,
                        kHill = 0x56703A, kHillFar = 0x7A8C68, kConcrete = 0x9C9C94, kConcreteDark = 0x5C5C58,
                        kWall = 0xC8B890, kRoof = 0x8A3A2A, kRoofDark = 0x5A2418, kWindow = 0x283040,
                        kSteel = 0x404850, kPennant = 0xD8A020, kWhite = 0xFFFFFF, kHull = 0x4A5262,
                        kFrameDark = 0x202020;

void shipOnTheSlip(Canvas& c) {
    c.gradient(0, kHeight, 0x8090A0, 0xC0C4C0);
    // The gantry: two towers and the bridge crane across them.
    for (int x : {20, 206})
        c.fill(x, 14, 10, 120, 0x3A3E44);
    c.fill(20, 14, 196, 8, 0x3A3E44);
    for (int x = 34; x < 206; x += 16)
        c.line(x, 22, x + 8, 14, c.colour(0x3A3E44));
    c.fill(120, 22, 2, 30, 0x202428); // the crane's hook line
    // The slip sloping to the water, the hull on its cradle.
    c.trapezoid(0, 134, 160, kWidth, 118, 160, c.colour(0x6A665E));
    c.gradient(150, kHeight, 0x3A5A7A, 0x1A2A40);
    c.trapezoid(40, 84, 124, 210, 70, 112, c.colour(0x5A6068));
    c.trapezoid(40, 118, 124, 210, 104, 112, c.colour(0x8A3030)); // red below the waterline
    Dice dice(53);
    for (int i = 0; i < 40; ++i) // rivet lines and plates
        c.fill(dice.roll(48, 200), dice.roll(80, 104), dice.roll(6, 20), 1, 0x4A4E56);
    for (int x = 60; x < 200; x += 24) // scaffold poles along the hull
        c.fill(x, 60, 2, 54, 0x7A5A3A);
    c.fill(56, 60, 150, 2, 0x7A5A3A);
    c.frame(0, 0, kWidth, kHeight, 0x202020);
}

void harbourBurning(Canvas& c) {
    constexpr int kWater = 108;
    c.gradient(0, kWater, 0x2A1E1E, 0x8A4A2A);
    Dice dice(67);
    // Columns of smoke leaning with the wind, fire at their feet.
    for (int s = 0; s < 5; ++s) {
        const int x0 = 20 + 48 * s + dice.roll(-8, 8);
        for (int k = 0; k < 12; ++k)
            disc(c, x0 + 3 * k, kWater - 12 - 8 * k, 8 + k, 5 + k / 2, mixRgb(0x302828, 0x6A5A58, k / 12.0));
        disc(c, x0, kWater - 6, 10, 6, 0xF08020);
        disc(c, x0, kWater - 6, 5, 3, 0xFFD060);
    }
    for (int x = 0; x < kWidth;) { // the burnt-out sheds
        const int w = dice.roll(16, 30);
        const int h = dice.roll(8, 22);
        c.fill(x, kWater - h, w, h, 0x1A1414);
        x += w + dice.roll(2, 10);
    }
    c.gradient(kWater, kHeight, 0x4A2A1A, 0x100A08);
    for (int i = 0; i < 60; ++i) // the fires mirrored on the water
        c.fill(dice.roll(0, kWidth - 10), dice.roll(kWater + 2, kHeight - 2), dice.roll(3, 10), 1, 0xC06020);
    // A battleship settled on the bottom, listing, and a capsized hull.
    c.trapezoid(30, 122, 134, 120, 126, 136, c.colour(0x14100E));
    c.fill(66, 108, 12, 16, 0x14100E);
    c.line(72, 108, 80, 92, c.colour(0x14100E));
    c.ellipse(150, 128, 70, 14, c.colour(0x2A2220));
}

void conferenceRoom(Canvas& c) {
    c.gradient(0, 100, 0x6A5A44, 0x4A3C2C);
    c.fill(0, 100, kWidth, kHeight - 100, 0x3A2A1C);
    // Two flags on the wall, left and right of a clock.
    c.fill(40, 16, 50, 34, 0xF4F4F4);
    disc(c, 65, 33, 9, 9, 0xC81E1E);
    c.fill(150, 16, 50, 34, 0x2A3A8A);
    for (int y = 18; y < 48; y += 6)
        c.fill(152, y, 46, 2, 0xE8E8E8);
    disc(c, 120, 30, 9, 9, 0xE8E0C8);
    c.line(120, 30, 120, 23, c.colour(0x202020));
    c.line(120, 30, 125, 32, c.colour(0x202020));
    // The long table in perspective, papers and inkwells, the chairs along it.
    c.trapezoid(60, 96, 104, 180, 96, 104, c.colour(0x5A3A20));
    c.trapezoid(20, 104, 150, 220, 104, 150, c.colour(0x6A4428));
    Dice dice(79);
    for (int i = 0; i < 8; ++i)
        c.fill(dice.roll(40, 190), dice.roll(110, 140), 12, 8, 0xE8E4D8);
    for (int x = 24; x < 220; x += 28) {
        c.fill(x, 86, 14, 18, 0x2A1A10);
        c.fill(x - 6, 146, 18, 14, 0x2A1A10);
    }
    c.frame(0, 0, kWidth, kHeight, 0x202020);
}

void leadersOffice(Canvas& c) {
    c.gradient(0, 110, 0xD8D0B8, 0xB8AE94);
    c.fill(0, 110, kWidth, kHeight - 110, 0x4A2A24); // the carpet
    // Tall windows with their curtains, the sky beyond.
    for (int x : {20, 176}) {
        c.fill(x, 14, 44, 78, 0x8AB0D8);
        c.fill(x + 21, 14, 2, 78, 0xF0F0F0);
        c.fill(x - 8, 10, 10, 86, 0x8A2024);
        c.fill(x + 42, 10, 10, 86, 0x8A2024);
    }
    // The striped flag on its staff behind the desk.
    c.fill(118, 18, 2, 80, 0xC8A040);
    for (int k = 0; k < 7; ++k)
        c.fill(120, 22 + 4 * k, 36, 4, k % 2 == 0 ? 0xB8202A : 0xF4F4F4);
    c.fill(120, 22, 14, 16, 0x28306A);
    // The broad desk with its lamp and telephone.
    c.fill(54, 96, 132, 30, 0x5A3418);
    c.fill(50, 92, 140, 6, 0x6E4420);
    c.fill(70, 80, 4, 12, 0xC8A040);
    disc(c, 72, 78, 10, 5, 0x2A6A3A);
    c.fill(160, 86, 14, 6, 0x141414);
    c.frame(0, 0, kWidth, kHeight, 0x202020);
}

void operationsRoom(Canvas& c) {
    c.gradient(0, kHeight, 0x5C6460, 0x2C3230);
    // Rivets along the bulkhead and three portholes with the sea beyond.
    for (int x = 6; x < kWidth; x += 12)
        c.set(x, 8, 0x8A928E);
    for (int x : {50, 120, 190}) {
        disc(c, x, 36, 16, 16, 0xA0A8A4);
        disc(c, x, 36, 12, 12, 0x3A6A9A);
        c.fill(x - 12, 38, 25, 10, 0x24486A);
    }
    // The chart table under its hanging lamp, dividers and the markers of two fleets.
    c.fill(119, 0, 2, 58, 0x202020);
    triangle(c, 108, 66, 132, 66, 120, 56, 0x2A3A2A);
    disc(c, 120, 68, 10, 3, 0xF8E8A0);
    c.trapezoid(30, 92, 140, 210, 92, 140, c.colour(0x6A5034));
    c.fill(40, 96, 160, 38, 0xC8D0C0);
    Dice dice(97);
    int coast = 60;
    for (int y = 96; y < 134; ++y) {
        coast = std::clamp(coast + dice.roll(-2, 2), 44, 90);
        c.fill(40, y, coast - 40, 1, 0xD8C898);
    }
    for (int i = 0; i < 3; ++i)
        c.fill(120 + 12 * i, 106, 5, 5, 0xC82020);
    for (int i = 0; i < 3; ++i)
        c.fill(150 + 10 * i, 122, 5, 5, 0x2040C0);
    c.line(100, 100, 112, 124, c.colour(0x303030));
    c.line(100, 100, 92, 124, c.colour(0x303030));
    c.frame(0, 0, kWidth, kHeight, 0x202020);
}

void building(Canvas& p, int x, int y, int w, int h) {
    p.fill(x, y, w, h, kWall);
    p.trapezoid(x - 2, y - 2, y, x + w + 1, y - 2, y, p.colour(kRoofDark));
    p.fill(x, y - 8, w, 6, kRoof);
    for (int wx = x + 4; wx + 4 < x + w; wx += 9)
        p.fill(wx, y + 4, 4, 5, kWindow);
    p.frame(x, y, w, h, kConcreteDark);
}

void baseByDay(Canvas& p) {
    constexpr int kHorizon = 70;
    constexpr int kQuay = 112;
    p.gradient(0, kHorizon, kSkyTop, kSkyLow);
    for (int y = kHorizon; y < kHeight; ++y)
        p.fill(0, y, kWidth, 1,
               mkdata::mixRgb(kSeaTop, kSeaLow, (y - kHorizon) / double(kHeight - kHorizon)));
    // Hills behind the harbour, the farther ones paler.
    p.ellipse(-40, 40, 160, 70, p.colour(kHillFar));
    p.ellipse(120, 48, 150, 56, p.colour(kHillFar));
    p.ellipse(40, 54, 140, 44, p.colour(kHill));
    // The quay across the front, a pier out to the left.
    p.fill(60, kQuay - 34, kWidth - 60, 34, kConcrete);
    p.fill(60, kQuay, kWidth - 60, 4, kConcreteDark);
    p.fill(0, kQuay - 6, 64, 6, kConcrete);
    p.fill(0, kQuay, 64, 2, kConcreteDark);
    building(p, 84, 86, 44, 22);
    building(p, 134, 90, 30, 18);
    building(p, 196, 84, 40, 24);
    // The headquarters, taller, with a signal pennant (the picture serves every country's base).
    building(p, 168, 70, 24, 38);
    p.fill(179, 44, 2, 26, kSteel);
    p.trapezoid(181, 44, 54, 197, 48, 50, p.colour(kPennant));
    p.trapezoid(181, 47, 51, 190, 48, 50, p.colour(kWhite));
    // A crane over the quay.
    p.fill(70, 56, 3, 42, kSteel);
    p.line(71, 56, 40, 70, p.colour(kSteel));
    p.line(40, 70, 40, 90, p.colour(kSteel));
    // A ship alongside the pier and a boat in the harbour.
    p.trapezoid(6, kQuay + 4, kQuay + 14, 70, kQuay + 2, kQuay + 14, p.colour(kHull));
    p.fill(28, kQuay - 6, 16, 10, kHull);
    p.fill(34, kQuay - 14, 4, 8, kSteel);
    p.trapezoid(140, 136, 142, 170, 134, 142, p.colour(kHull));
    p.frame(0, 0, kWidth, kHeight, kFrameDark);
}

bool makeEventPictures(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    using Scene = void (*)(Canvas&);
    struct Entry {
        int number;
        Scene scene;
    };
    const std::array<Entry, 10> scenes = {{{0, fleetAtDawn},
                                           {1, harbourAtNight},
                                           {2, aircraftOverClouds},
                                           {3, mapTable},
                                           {4, shipOnTheSlip},
                                           {5, harbourBurning},
                                           {6, conferenceRoom},
                                           {11, leadersOffice},
                                           {12, operationsRoom},
                                           {kBaseEntry, baseByDay}}};
    std::vector<mkdata::Bytes> entries(kBaseEntry + 1);
    for (const Entry& e : scenes) {
        Canvas picture(palette, kWidth, kHeight);
        e.scene(picture);
        entries[static_cast<std::size_t>(e.number)] = picture.bmp();
    }
    return ctx.writeRederContainer(ctx.gameDir() / kContainer, entries);
}

} // namespace

QORV_CONTENT_MAKER(eventpictures, makeEventPictures);
