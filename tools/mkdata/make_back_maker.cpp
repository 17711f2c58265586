// "MKBACK1.KTQ", the production background of the line-up dialogs: 640 × 400 in the game palette.
// A drafting board: a dark blue sheet with a fine grid every 16 pixels and a stronger one every 64,
// a darker plate along the top, and a steel tray along the bottom where the dialogs' buttons stand
// (from y 352), the whole framed by a bevel.
#include <cstdint>

#include "canvas.h"
#include "content_registry.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;
constexpr int kTrayTop = 352;
constexpr int kPlateHeight = 12;

void board(mkdata::Canvas& c) {
    c.gradient(0, kTrayTop, 0x1C3458, 0x0E1E38);
    for (int x = 0; x < kWidth; x += 16)
        c.fill(x, kPlateHeight, 1, kTrayTop - kPlateHeight, x % 64 == 0 ? 0x4A6C9C : 0x284468);
    for (int y = kPlateHeight + 4; y < kTrayTop; y += 16)
        c.fill(0, y, kWidth, 1, (y - kPlateHeight - 4) % 64 == 0 ? 0x4A6C9C : 0x284468);
    // Small crosses where the strong lines meet, like the registration marks of a plan.
    for (int x = 64; x < kWidth; x += 64)
        for (int y = kPlateHeight + 4 + 64; y < kTrayTop; y += 64) {
            c.fill(x - 3, y, 7, 1, 0x9CB8DC);
            c.fill(x, y - 3, 1, 7, 0x9CB8DC);
        }
}

void plate(mkdata::Canvas& c) {
    c.fill(0, 0, kWidth, kPlateHeight, 0x303840);
    c.fill(0, kPlateHeight, kWidth, 1, 0x101418);
    for (int x = 8; x < kWidth; x += 80)
        c.ellipse(x, 3, 6, 6, c.colour(0x8C949C)); // rivets
}

void tray(mkdata::Canvas& c) {
    c.gradient(kTrayTop, kHeight, 0x5A626A, 0x2E3438);
    c.fill(0, kTrayTop, kWidth, 1, 0xC8D0D8);
    c.fill(0, kTrayTop + 1, kWidth, 1, 0x1A1E22);
    // The recess the buttons sit in.
    c.fill(56, 356, 192, 26, 0x23282C);
    c.bevel(56, 356, 192, 26, 0x1A1E22, 0xA8B0B8);
}

bool makeMakeBack(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    mkdata::Canvas back(palette, kWidth, kHeight);
    board(back);
    plate(back);
    tray(back);
    back.bevel(0, 0, kWidth, kHeight, 0xC8D0D8, 0x101418);
    return ctx.writeGameFile("MKBACK1.KTQ", back.bmp());
}

} // namespace

QORV_CONTENT_MAKER(makeback, makeMakeBack);
