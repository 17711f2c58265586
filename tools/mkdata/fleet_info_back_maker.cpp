// "fi_Back.ktq", the sprite sheet of the fleet information window's pictures: 512 × 144 in the game
// palette, black transparent. Four 128 × 128 picture backgrounds at (128 n, 0): 0 open sea, 1 a
// harbour, 2 the sky of the aircraft page, 3 dry land (a base without a port). Below them, at
// y 128: three 16 × 16 group markers at x 0, 16 and 32 (land air group, seaplane group, division
// group), the 12 × 16 land and sea aircraft icons at x 48 and 60, and from x 72 one 8 × 10 country
// mark for each of the ten countries.
#include <array>
#include <cstdint>

#include "canvas.h"
#include "content_registry.h"

namespace {

constexpr int kPicture = 128;
constexpr int kWidth = 4 * kPicture;
constexpr int kHeight = kPicture + 16;
constexpr int kMarkRow = kPicture;
constexpr int kCountryMarkFirst = 9; // sprite number of country 0's mark (8 pixels a sprite)
constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

// Rows of short wave strokes, every 8 rows and shifted by half a step on odd rows.
void waves(mkdata::Canvas& c, int x0, int y0, int y1, std::uint32_t ink) {
    for (int y = y0 + 4; y < y1; y += 8)
        for (int x = x0 + ((y / 8) % 2) * 8; x + 5 < x0 + kPicture; x += 16) {
            c.fill(x, y, 4, 1, ink);
            c.set(x + 4, y - 1, ink);
        }
}

void openSea(mkdata::Canvas& c) {
    for (int y = 0; y < kPicture; ++y)
        c.fill(0, y, kPicture, 1, mkdata::mixRgb(0x103870, 0x0A2048, y / double(kPicture)));
    waves(c, 0, 0, kPicture, 0x3C6CA8);
}

// The sea with a quay along the top and a pier running down the left.
void harbour(mkdata::Canvas& c) {
    const int x0 = kPicture;
    for (int y = 0; y < kPicture; ++y)
        c.fill(x0, y, kPicture, 1, mkdata::mixRgb(0x1A4A78, 0x0E2E58, y / double(kPicture)));
    waves(c, x0, 24, kPicture, 0x467AAE);
    c.fill(x0, 0, kPicture, 20, 0x6E6A60);
    c.fill(x0, 20, kPicture, 2, 0x3A3830);
    c.fill(x0 + 8, 22, 12, 90, 0x6E6A60);
    c.fill(x0 + 20, 22, 2, 90, 0x3A3830);
    for (int x = x0 + 30; x < x0 + kPicture; x += 24)
        c.fill(x, 4, 12, 10, 0x8C7A58); // sheds on the quay
}

void sky(mkdata::Canvas& c) {
    const int x0 = 2 * kPicture;
    for (int y = 0; y < kPicture; ++y)
        c.fill(x0, y, kPicture, 1, mkdata::mixRgb(0x4A80C8, 0xA8C8E8, y / double(kPicture)));
    const std::array<std::array<int, 3>, 4> clouds{{{12, 20, 36}, {70, 44, 44}, {24, 80, 30}, {84, 104, 34}}};
    for (const auto& cl : clouds) {
        c.ellipse(x0 + cl[0], cl[1], cl[2], 10, c.colour(0xE8F0F8));
        c.ellipse(x0 + cl[0] + cl[2] / 4, cl[1] - 4, cl[2] / 2, 9, c.colour(0xF8F8F8));
    }
}

void dryLand(mkdata::Canvas& c) {
    const int x0 = 3 * kPicture;
    mkdata::Dice dice(0x51A7);
    c.fill(x0, 0, kPicture, kPicture, 0x4E5A2C);
    for (int i = 0; i < 260; ++i)
        c.fill(x0 + dice.roll(0, kPicture - 3), dice.roll(0, kPicture - 2), 3, 2,
               dice.roll(0, 1) == 0 ? 0x5E6A36 : 0x404A24);
    c.fill(x0, 60, kPicture, 6, 0x8A7A58); // a road across
}

// Group markers: a runway (land air group), an anchor-like float (seaplanes), a star (divisions).
void groupMarkers(mkdata::Canvas& c) {
    c.frame(0, kMarkRow, 16, 16, 0xC0C0C0);
    c.fill(3, kMarkRow + 7, 10, 3, 0xE0E0E0);
    c.fill(7, kMarkRow + 3, 2, 10, 0xE0E0E0);
    c.frame(16, kMarkRow, 16, 16, 0xC0C0C0);
    c.ellipse(19, kMarkRow + 9, 10, 4, c.colour(0x60C0FF));
    c.fill(23, kMarkRow + 3, 2, 7, 0xE0E0E0);
    c.frame(32, kMarkRow, 16, 16, 0xC0C0C0);
    for (int i = 0; i < 5; ++i)
        c.fill(40 - i, kMarkRow + 4 + i, 2 * i + 1, 1, 0xF0D040);
    c.fill(36, kMarkRow + 9, 9, 2, 0xF0D040);
}

// An aircraft seen from above: wings, body and tail; a seaplane gets two floats under the wings.
void aircraftIcon(mkdata::Canvas& c, int x, bool seaplane) {
    const std::uint32_t body = seaplane ? 0xC8D8E8 : 0xE0E0C8;
    c.fill(x + 5, kMarkRow + 1, 2, 14, body);
    c.fill(x + 0, kMarkRow + 5, 12, 3, body);
    c.fill(x + 3, kMarkRow + 12, 6, 2, body);
    if (seaplane) {
        c.fill(x + 2, kMarkRow + 9, 2, 3, 0x3070C0);
        c.fill(x + 8, kMarkRow + 9, 2, 3, 0x3070C0);
    }
}

// Ten country colours for the small marks beside the formation's ships.
constexpr std::array<std::uint32_t, 10> kCountryColours{0xE02828, 0x2850E0, 0x28A040, 0xE0C028, 0x8040C0,
                                                        0xE07820, 0x20B0B0, 0xC0C0C0, 0xA06040, 0xE060A0};

void countryMarks(mkdata::Canvas& c) {
    for (int n = 0; n < 10; ++n) {
        const int x = 8 * (kCountryMarkFirst + n);
        c.fill(x, kMarkRow, 8, 10, kCountryColours[static_cast<std::size_t>(n)]);
        c.frame(x, kMarkRow, 8, 10, kWhite);
    }
}

bool makeFleetInfoBack(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    mkdata::Canvas sheet(palette, kWidth, kHeight);
    sheet.fill(0, 0, kWidth, kHeight, kBlack);
    openSea(sheet);
    harbour(sheet);
    sky(sheet);
    dryLand(sheet);
    groupMarkers(sheet);
    aircraftIcon(sheet, 48, false);
    aircraftIcon(sheet, 60, true);
    countryMarks(sheet);
    return ctx.writeGameFile("fi_Back.ktq", sheet.bmp());
}

} // namespace

QORV_CONTENT_MAKER(fleetinfoback, makeFleetInfoBack);
