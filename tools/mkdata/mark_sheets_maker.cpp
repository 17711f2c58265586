// The mark sheets the maps and lists cut their small pictures from, all in the game palette with
// black as the transparent colour of the masked marks:
//   NTFLAG.KTQ   512 × 24: 32 national flags of 16 × 12, a second row (y 12) with a dark border.
//   ICON01.KTQ   48 × 16: the list scroll buttons, up then down, 24 × 16.
//   weather.KTQ  96 × 16: the six weather marks (clear, cloud, fog, rain, snow, storm).
//   HQMARK.KTQ   128 × 8: five headquarters marks, five alternates from x 40, six levels from x 80.
//   SFLG001.KTQ  256 × 80: 16 battle flags of 32 × 32 in two rows, then 16 small ones of 16 × 16:
//                countries 0-3 in two frames each, flagship squadrons' then the other squadrons'.
//   STRMARK.KTQ  416 × 400: the strategic marks. Country c has row 16c: columns 0–7 by state,
//                8–15 the second family, 16 the kind-5 mark, and for c < 4 air marks from x 288.
//                Rows 64–111 are shared: the army marks and fixed cells, the 32 × 16 unit marks
//                (x 112 + 32k at y 64, 32k at y 80) and the small marks (the first two a check box,
//                empty and ticked), directions and dot of y 96 are drawn over the rows of countries
//                4 to 6.
//   UMARKL.KTQ   320 × 1560: tactical marks of 40 × 40, cell 8m + direction, cells 0–305.
//   UMARKS.KTQ   160 × 780: the same marks at 20 × 20.
//   MAKEMARK.KTQ 288 × 48: member marks of 32 × 16 (y 0), formation marks of 16 × 16 in four
//                states (y 16 and 32, x + 128), a cell at (256, 0) and a dot at (272, 0).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "content_registry.h"

namespace {

// A sheet of marks: the shared drawing, plus transparent areas, discs and thin lines.
class Sheet : public mkdata::Canvas {
  public:
    using Canvas::Canvas;

    void clear(int x, int y, int w, int h) { fillIndex(x, y, w, h, 0); }
    // A filled disc of radius r (in pixels, may be fractional) around (cx, cy).
    void disc(double cx, double cy, double r, std::uint32_t rgb) {
        for (int j = static_cast<int>(cy - r); j <= static_cast<int>(cy + r) + 1; ++j)
            for (int i = static_cast<int>(cx - r); i <= static_cast<int>(cx + r) + 1; ++i)
                if ((i + 0.5 - cx) * (i + 0.5 - cx) + (j + 0.5 - cy) * (j + 0.5 - cy) <= r * r)
                    fill(i, j, 1, 1, rgb);
    }
    void line(double x0, double y0, double x1, double y1, std::uint32_t rgb) {
        const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
        for (int s = 0; s <= steps; ++s) {
            const double t = static_cast<double>(s) / steps;
            fill(static_cast<int>(std::floor(x0 + (x1 - x0) * t)),
                 static_cast<int>(std::floor(y0 + (y1 - y0) * t)), 1, 1, rgb);
        }
    }
};

constexpr std::uint32_t kWhite = 0xF0F0F0, kDark = 0x202020, kGrey = 0x909090, kLight = 0xD0D0D0,
                        kRed = 0xC82020, kYellow = 0xF0D040, kBlue = 0x3060C0, kSky = 0x80B0E0,
                        kGreen = 0x40A040, kOutline = 0x101818;

// The countries' own colours: a main colour and an emblem colour each, none of them black.
constexpr std::array<std::array<std::uint32_t, 2>, 32> kCountryColours = {{
    {0xE8E8E8, 0xC02020}, {0x2050B0, 0xF0F0F0}, {0xB02020, 0xF0D040}, {0x208040, 0xF0F0F0},
    {0xD08020, 0x203080}, {0x603090, 0xF0E080}, {0x30A0C0, 0xF0F0F0}, {0x905020, 0xE0E0A0},
    {0xC0C040, 0x204020}, {0x404090, 0xE04040}, {0x80A030, 0xF0F0F0}, {0xA03060, 0xF0F0F0},
    {0x50A0A0, 0x402010}, {0xE0A0A0, 0x2040A0}, {0x707070, 0xF0D040}, {0x20A070, 0xC02020},
    {0xF0F0F0, 0x2050B0}, {0xC06030, 0x208040}, {0x3070E0, 0xF0D040}, {0x902020, 0x20A0A0},
    {0xA0A0E0, 0x603090}, {0x408020, 0xE0A020}, {0xD0D0A0, 0x904040}, {0x205070, 0xE8E8E8},
    {0xE06080, 0x305030}, {0x60C060, 0x503080}, {0xB08050, 0x2060A0}, {0x8090A0, 0xC03030},
    {0x40C0E0, 0x804000}, {0xC0A0E0, 0x206040}, {0xE0C080, 0x3030A0}, {0x90B0D0, 0x702050},
}};

// A flag of w × h at (x, y): the main colour with one of four emblems.
void drawFlag(Sheet& s, int x, int y, int w, int h, int country) {
    const auto [main, emblem] = kCountryColours[static_cast<std::size_t>(country) % kCountryColours.size()];
    s.fill(x, y, w, h, main);
    switch (country % 4) {
    case 0:
        s.disc(x + w / 2.0, y + h / 2.0, h / 3.5, emblem);
        break;
    case 1:
        s.fill(x, y + h / 3, w, h - 2 * (h / 3), emblem);
        break;
    case 2:
        s.fill(x, y, w / 3, h, emblem);
        break;
    default:
        s.fill(x + w / 3, y, std::max(1, w / 8), h, emblem);
        s.fill(x, y + h / 2 - std::max(1, h / 12), w, std::max(2, h / 6), emblem);
        break;
    }
}

void makeFlagSheet(Sheet& s) {
    for (int n = 0; n < 32; ++n) {
        drawFlag(s, 16 * n, 0, 16, 12, n);
        drawFlag(s, 16 * n, 12, 16, 12, n);
        s.frame(16 * n, 12, 16, 12, kDark);
    }
}

void makeIconSheet(Sheet& s) {
    for (int n = 0; n < 2; ++n) {
        const int x = 24 * n;
        s.fill(x, 0, 24, 16, kGrey);
        s.fill(x, 0, 24, 1, kLight);
        s.fill(x, 0, 1, 16, kLight);
        s.fill(x, 15, 24, 1, kDark);
        s.fill(x + 23, 0, 1, 16, kDark);
        for (int row = 0; row < 5; ++row) {
            const int y = n == 0 ? 5 + row : 10 - row;
            s.fill(x + 12 - row - 1, y, 2 * row + 2, 1, kDark);
        }
    }
}

void makeWeatherSheet(Sheet& s) {
    auto cloud = [&](int x, int y, std::uint32_t rgb) {
        s.disc(x + 5, y + 8, 3.5, rgb);
        s.disc(x + 9, y + 6, 4.5, rgb);
        s.disc(x + 12, y + 9, 3, rgb);
        s.fill(x + 3, y + 9, 10, 3, rgb);
    };
    // 0 clear
    s.disc(8, 8, 4, kYellow);
    for (int k = 0; k < 8; ++k) {
        const double a = k * 3.14159265 / 4;
        s.line(8 + 5.5 * std::cos(a), 8 + 5.5 * std::sin(a), 8 + 7 * std::cos(a), 8 + 7 * std::sin(a),
               kYellow);
    }
    // 1 cloud
    cloud(16, 0, kLight);
    // 2 fog
    for (int row = 0; row < 4; ++row)
        s.fill(32 + 2 + (row % 2) * 2, 3 + row * 3, 10, 1, kGrey);
    // 3 rain
    cloud(48, -2, kGrey);
    for (int k = 0; k < 4; ++k)
        s.line(48 + 4 + 3 * k, 12, 48 + 3 + 3 * k, 15, kSky);
    // 4 snow
    for (int k = 0; k < 3; ++k) {
        const double cx = 64 + 4 + 4 * k, cy = 5 + (k % 2) * 6;
        s.line(cx - 2, cy, cx + 2, cy, kWhite);
        s.line(cx, cy - 2, cx, cy + 2, kWhite);
        s.line(cx - 1.5, cy - 1.5, cx + 1.5, cy + 1.5, kWhite);
    }
    // 5 storm
    cloud(80, -2, 0x606068);
    s.line(80 + 9, 10, 80 + 6, 13, kYellow);
    s.line(80 + 6, 13, 80 + 9, 13, kYellow);
    s.line(80 + 9, 13, 80 + 6, 16, kYellow);
}

void makeHqSheet(Sheet& s) {
    const std::uint32_t colours[5] = {kRed, kBlue, kGreen, kYellow, kWhite};
    for (int n = 0; n < 5; ++n) {
        // A pennant, then the same pennant boxed as the alternate.
        s.fill(8 * n + 1, 1, 1, 7, kLight);
        s.fill(8 * n + 2, 1, 5, 3, colours[n]);
        s.frame(40 + 8 * n, 0, 8, 8, kLight);
        s.fill(40 + 8 * n + 2, 2, 4, 4, colours[n]);
    }
    for (int level = 0; level < 6; ++level) {
        // Level bars: one more lit than the last.
        for (int bar = 0; bar < 5; ++bar)
            s.fill(80 + 8 * level + 1 + bar, 7 - (bar + 1), 1, bar + 1, bar < level ? kYellow : 0x404040);
    }
}

// A battle flag of w × h at (x, y): the country's flag, the second frame of its waving with a fold
// across the middle; the other squadrons' flag has its fly cut into a swallowtail.
void drawBattleFlag(Sheet& s, int x, int y, int w, int h, int country, int frame, bool swallowtail,
                    bool outline) {
    drawFlag(s, x, y, w, h, country);
    if (outline) s.frame(x, y, w, h, kOutline);
    if (frame == 1) s.fill(x + w / 2, y, 1, h, kOutline);
    if (!swallowtail) return;
    for (int row = 0; row < h; ++row) {
        const int cut = std::max(0, h / 2 - std::abs(2 * row - (h - 1)) / 2);
        s.clear(x + w - cut, y + row, cut, 1);
    }
}

// Picture n shows country (n mod 8) / 2 in frame n mod 2: the first row the flagship squadrons'
// flags of countries 0 to 3, the second the other squadrons' of the same four; the battle flips the
// frame every minute.
void makeShipFlagSheet(Sheet& s) {
    for (int n = 0; n < 16; ++n) {
        const int country = (n % 8) / 2, frame = n % 2;
        const bool other = n >= 8;
        const int x = 32 * (n % 8), y = 32 * (n / 8);
        s.fill(x + 3, y + 2, 2, 28, kLight); // the staff
        drawBattleFlag(s, x + 5, y + 4, 24, 16, country, frame, other, true);
        s.fill(x + 5, y + 4 - 1, 24, 1, kOutline);
        s.fill(16 * n + 1, 64 + 2, 1, 13, kLight);
        drawBattleFlag(s, 16 * n + 2, 64 + 3, 13, 9, country, frame, other, false);
    }
}

// A small ship or unit silhouette in a w × h box; family k (0–7) sets its build.
void drawHull(Sheet& s, int x, int y, int w, int h, int k, std::uint32_t rgb) {
    const int length = w - 2 - (7 - k) * w / 32;
    const int left = x + (w - length) / 2;
    const int deck = y + h / 2;
    s.fill(left, deck, length, std::max(2, h / 4), rgb);
    s.fill(left + 1, deck + std::max(2, h / 4), length - 2, 1, rgb);
    const int towers = 1 + k % 3;
    for (int t = 0; t < towers; ++t)
        s.fill(left + length * (t + 1) / (towers + 1) - 1, deck - 2 - (k % 2), 3, 2 + (k % 2), rgb);
    if (k == 7) s.fill(left, deck - 1, length, 1, rgb); // a flat deck
}

// A submarine: a low, rounded hull with a small tower.
void drawSub(Sheet& s, int x, int y, int w, int h, std::uint32_t rgb) {
    const int deck = y + h / 2 + 1;
    s.fill(x + w / 8 + 1, deck, w - 2 * (w / 8) - 2, std::max(2, h / 5), rgb);
    s.fill(x + w / 8, deck + 1, 1, std::max(1, h / 5 - 1), rgb);
    s.fill(x + w / 2 - 1, deck - std::max(2, h / 6), std::max(2, w / 8), std::max(2, h / 6), rgb);
}

// A ground-unit box symbol with the family's sign.
void drawUnitBox(Sheet& s, int x, int y, int w, int h, int k, std::uint32_t rgb) {
    s.frame(x + 1, y + 2, w - 2, h - 4, rgb);
    if ((k / 4) % 2 == 1) s.fill(x + 1, y + h - 4, w - 2, 1, rgb); // the second four: a heavier base
    const int cx = x + w / 2, cy = y + h / 2;
    switch (k % 4) {
    case 0:
        s.line(x + 1, y + 2, x + w - 2, y + h - 3, rgb);
        s.line(x + 1, y + h - 3, x + w - 2, y + 2, rgb);
        break;
    case 1:
        s.disc(cx, cy, std::max(1.5, h / 6.0), rgb);
        break;
    case 2:
        s.line(x + 1, y + h - 3, x + w - 2, y + 2, rgb);
        break;
    default:
        s.fill(x + 2, cy, w - 4, 1, rgb);
        break;
    }
}

void drawPlane(Sheet& s, int x, int y, int size, std::uint32_t rgb) {
    const int c = x + size / 2;
    s.fill(c - 1, y + 2, 2, size - 4, rgb);
    s.fill(x + 2, y + size / 2 - 2, size - 4, 2, rgb);
    s.fill(c - 3, y + size - 4, 6, 1, rgb);
}

// The eight directions, north first and clockwise.
constexpr int kDirX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDirY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

void drawArrow(Sheet& s, double cx, double cy, int d, double length, std::uint32_t rgb) {
    const double len = std::hypot(kDirX[d], kDirY[d]);
    const double ux = kDirX[d] / len, uy = kDirY[d] / len;
    const double tx = cx + ux * length, ty = cy + uy * length;
    s.line(cx, cy, tx, ty, rgb);
    s.line(tx, ty, tx - ux * length / 3 - uy * length / 4, ty - uy * length / 3 + ux * length / 4, rgb);
    s.line(tx, ty, tx - ux * length / 3 + uy * length / 4, ty - uy * length / 3 - ux * length / 4, rgb);
}

void makeStrMarkSheet(Sheet& s) {
    for (int c = 0; c < 25; ++c) {
        const auto [main, emblem] = kCountryColours[static_cast<std::size_t>(c)];
        const int y = 16 * c;
        for (int col = 0; col < 8; ++col) {
            // States 0–7: a disc whose ring fills up with the state, in the country's colours.
            s.disc(16 * col + 8, y + 8, 6, main);
            s.disc(16 * col + 8, y + 8, 2.5, emblem);
            for (int k = 0; k < col; ++k)
                s.fill(16 * col + 2 + k * 12 / 7, y + 14, 1, 2, emblem);
            // The second family: the same in a square.
            s.fill(128 + 16 * col + 2, y + 2, 12, 12, main);
            s.fill(128 + 16 * col + 6, y + 6, 4, 4, emblem);
            for (int k = 0; k < col; ++k)
                s.fill(128 + 16 * col + 2 + k * 12 / 7, y + 14, 1, 2, emblem);
        }
        // The kind-5 mark: a diamond.
        for (int r = 0; r < 7; ++r) {
            s.fill(256 + 8 - r, y + 1 + r, 2 * r, 1, main);
            s.fill(256 + 8 - r, y + 14 - r, 2 * r, 1, main);
        }
        if (c < 4)
            for (int n = 0; n < 7; ++n)
                drawPlane(s, 288 + 16 * n, y, 16, n == 0 ? main : emblem);
    }
    // The shared rows.
    s.clear(0, 64, 416, 48);
    for (int k = 0; k < 6; ++k)
        drawUnitBox(s, 16 * k, 64, 16, 16, k, kCountryColours[static_cast<std::size_t>(k)][0]);
    s.disc(96 + 8, 64 + 8, 5, kYellow); // fixed cell (96, 64)
    s.disc(96 + 8, 64 + 8, 2, kRed);
    for (int k = 0; k < 6; ++k)
        drawHull(s, 112 + 32 * k, 64, 32, 16, k + 2, kLight); // the ship kinds
    drawSub(s, 336, 64, 32, 16, kLight);                      // submarines
    drawPlane(s, 400, 64, 16, kGrey);                         // air mark of the minor countries
    for (int k = 0; k < 8; ++k)
        drawUnitBox(s, 32 * k + 6, 80, 20, 16, k, kLight);
    s.disc(4, 100, 2.5, kWhite); // the dot
    // Small marks 0 and 1 are the check box of a list row, empty and ticked; 2–7 spare squares.
    for (int n = 0; n < 2; ++n) {
        const int x = 16 + 16 * n;
        s.frame(x + 1, 96 + 1, 14, 14, kGrey);
        s.fill(x + 2, 96 + 2, 12, 12, kWhite);
    }
    for (int t = 0; t < 2; ++t) { // the tick, two pixels thick
        s.line(32 + 4, 96 + 7 + t, 32 + 7, 96 + 10 + t, kRed);
        s.line(32 + 7, 96 + 10 + t, 32 + 12, 96 + 4 + t, kRed);
    }
    for (int n = 2; n < 8; ++n) {
        s.frame(16 + 16 * n + 3, 96 + 3, 10, 10, kCountryColours[static_cast<std::size_t>(n)][0]);
        s.fill(16 + 16 * n + 7, 96 + 7, 2, 2, kWhite);
    }
    s.frame(144 + 1, 96 + 1, 14, 14, kRed); // fixed cell (144, 96)
    s.frame(144 + 2, 96 + 2, 12, 12, kRed);
    for (int d = 0; d < 8; ++d)
        drawArrow(s, 160 + 16 * d + 7.5, 96 + 7.5, d, 6, kYellow);
}

// Tactical marks of cell size `size`: cell 8m + d shows unit type mark m facing direction d. The
// content's unit types use 0–3 for warships (largest first), 4 submarines, 5 transports, 6 aircraft,
// 7 ground units and 19 and 32 the two strategic bombers; the rest are spare symbols.
void makeTacticalSheet(Sheet& s, int size) {
    for (int n = 0; n < 306; ++n) {
        const int m = n / 8, d = n % 8;
        const int x = size * (n % 8) + size / 8, y = size * (n / 8) + size / 8, box = size * 3 / 4;
        const std::uint32_t rgb = kCountryColours[static_cast<std::size_t>(m) % kCountryColours.size()][0];
        if (m <= 3 || (m >= 8 && m < 16))
            drawHull(s, x, y, box, box, m <= 3 ? 7 - m : m - 8, m <= 3 ? kLight : rgb);
        else if (m == 4)
            drawSub(s, x, y, box, box, kLight);
        else if (m == 5)
            drawHull(s, x, y, box, box, 1, kYellow);
        else if (m == 6 || m == 19 || (m >= 28 && m < 37))
            drawPlane(s, x, y, box, m == 6 ? kSky : rgb);
        else
            drawUnitBox(s, x, y, box, box, m, m == 7 ? kGreen : rgb);
        drawArrow(s, size * (n % 8) + size / 2.0, size * (n / 8) + size / 2.0, d, size * 0.45, kWhite);
    }
}

void makeFormationSheet(Sheet& s) {
    for (int k = 0; k < 8; ++k) {
        auto member = [&](int x, int y, int w, std::uint32_t rgb) {
            if (k == 7)
                drawSub(s, x, y, w, 16, rgb);
            else
                drawHull(s, x, y, w, 16, k + 2, rgb);
        };
        member(32 * k, 0, 32, kLight);
        for (int state = 0; state < 4; ++state) {
            const int dx = (state == 1 || state == 3) ? 128 : 0, dy = state >= 2 ? 16 : 0;
            const std::uint32_t colours[4] = {kLight, kYellow, kSky, kRed};
            member(16 * k + dx, 16 + dy, 16, colours[state]);
        }
    }
    s.clear(256, 0, 32, 16);
    s.frame(256 + 1, 1, 14, 14, kYellow);
    s.disc(272 + 4, 4, 2.5, kYellow);
}

struct SheetRecipe {
    std::string_view file;
    int width;
    int height;
    void (*draw)(Sheet&);
};

const SheetRecipe kRecipes[] = {
    {"NTFLAG.KTQ", 512, 24, makeFlagSheet},
    {"ICON01.KTQ", 48, 16, makeIconSheet},
    {"weather.KTQ", 96, 16, makeWeatherSheet},
    {"HQMARK.KTQ", 128, 8, makeHqSheet},
    {"SFLG001.KTQ", 256, 80, makeShipFlagSheet},
    {"STRMARK.KTQ", 416, 400, makeStrMarkSheet},
    {"UMARKL.KTQ", 320, 1560, [](Sheet& s) { makeTacticalSheet(s, 40); }},
    {"UMARKS.KTQ", 160, 780, [](Sheet& s) { makeTacticalSheet(s, 20); }},
    {"MAKEMARK.KTQ", 288, 48, makeFormationSheet},
};

bool makeMarkSheets(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    for (const SheetRecipe& recipe : kRecipes) {
        Sheet sheet(palette, recipe.width, recipe.height);
        recipe.draw(sheet);
        if (!ctx.writeGameFile(recipe.file, sheet.bmp())) return false;
    }
    return true;
}

} // namespace

QORV_CONTENT_MAKER(mark_sheets, makeMarkSheets);
