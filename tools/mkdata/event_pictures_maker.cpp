// "EVGRP01.KTQ": the event pictures, a REDER container of 240 × 160 BMP entries in the game
// palette. Entry 14 is the base picture the occupation report shows: a harbour with its quay,
// warehouses, a crane and the headquarters under its pennant. The entries before it are the event
// scenes, still to be drawn: until then they are empty, which the game treats as no picture.
#include <cstdint>
#include <vector>

#include "canvas.h"
#include "content_registry.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 160;
constexpr int kBaseEntry = 14;
constexpr int kHorizon = 70;
constexpr int kQuay = 112;

constexpr std::uint32_t kSkyTop = 0x3868A8, kSkyLow = 0xD8E4F0, kSeaTop = 0x3D6AA0, kSeaLow = 0x0C2048,
                        kHill = 0x56703A, kHillFar = 0x7A8C68, kConcrete = 0x9C9C94, kConcreteDark = 0x5C5C58,
                        kWall = 0xC8B890, kRoof = 0x8A3A2A, kRoofDark = 0x5A2418, kWindow = 0x283040,
                        kSteel = 0x404850, kPennant = 0xD8A020, kWhite = 0xFFFFFF, kHull = 0x4A5262,
                        kFrameDark = 0x202020;

void building(mkdata::Canvas& p, int x, int y, int w, int h) {
    p.fill(x, y, w, h, kWall);
    p.trapezoid(x - 2, y - 2, y, x + w + 1, y - 2, y, p.colour(kRoofDark));
    p.fill(x, y - 8, w, 6, kRoof);
    for (int wx = x + 4; wx + 4 < x + w; wx += 9)
        p.fill(wx, y + 4, 4, 5, kWindow);
    p.frame(x, y, w, h, kConcreteDark);
}

mkdata::Bytes basePicture(const mkdata::PaletteTable& palette) {
    mkdata::Canvas p(palette, kWidth, kHeight);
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
    return p.bmp();
}

bool makeEventPictures(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    std::vector<mkdata::Bytes> entries(kBaseEntry + 1);
    entries[kBaseEntry] = basePicture(palette);
    return ctx.writeRederContainer(ctx.gameDir() / "EVGRP01.KTQ", entries);
}

} // namespace

QORV_CONTENT_MAKER(eventpictures, makeEventPictures);
