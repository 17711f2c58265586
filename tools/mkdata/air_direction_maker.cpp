// "AIRDIR.KTQ", the direction picker of the battle's air entry, 96 × 112 in the game palette: a
// navy field with an aircraft in the middle and, round it, the eight 16 × 16 marks of the sides
// the units fly in from (direction 0 below, then clockwise as the battle map's headings run), each
// an arrow pointing to the middle.
#include <array>
#include <cstdint>

#include "canvas.h"
#include "content_registry.h"

namespace {

constexpr int kWidth = 96, kHeight = 112, kMark = 16;
constexpr std::array<std::array<int, 2>, 8> kPlaces{
    {{40, 80}, {16, 80}, {16, 56}, {16, 32}, {40, 32}, {64, 32}, {64, 56}, {64, 80}}};
constexpr std::uint32_t kField = 0x000080, kFace = 0xC0C0C0, kLight = 0xFFFFFF, kShadow = 0x404040,
                        kArrow = 0xC81414, kPlane = 0xFFCC33;

void mark(mkdata::Canvas& c, int x, int y) {
    c.fill(x, y, kMark, kMark, kFace);
    c.bevel(x, y, kMark, kMark, kLight, kShadow);
    // From the mark's middle toward the picture's middle (48, 64): a line and a head.
    const int cx = x + 8, cy = y + 8;
    const int dx = (48 > cx) - (48 < cx), dy = (64 > cy) - (64 < cy);
    const std::uint8_t ink = c.colour(kArrow);
    c.line(cx - 5 * dx, cy - 5 * dy, cx + 5 * dx, cy + 5 * dy, ink);
    c.line(cx - 5 * dx + dy, cy - 5 * dy + dx, cx + 5 * dx + dy, cy + 5 * dy + dx, ink);
    c.fillIndex(cx + 4 * dx - 1, cy + 4 * dy - 1, 3, 3, ink);
}

bool makeAirDirection(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    mkdata::Canvas picture(palette, kWidth, kHeight);
    picture.fill(0, 0, kWidth, kHeight, kField);
    picture.bevel(0, 0, kWidth, kHeight, kLight, kShadow);
    // The aircraft seen from above in the middle: fuselage, wings and tail.
    picture.fill(46, 50, 4, 28, kPlane);
    picture.fill(36, 58, 24, 4, kPlane);
    picture.fill(42, 72, 12, 3, kPlane);
    for (const auto& p : kPlaces)
        mark(picture, p[0], p[1]);
    return ctx.writeGameFile("AIRDIR.KTQ", picture.bmp());
}

} // namespace

QORV_CONTENT_MAKER(airdirection, makeAirDirection);
