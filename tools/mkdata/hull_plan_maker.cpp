// "SSTATUS1.KTQ" and "SSTATUS2.KTQ", the hull plan of the damage status window: a 32 × 96 picture
// of a warship seen from above in the game palette, and a 3,072-byte file whose first 384 bytes
// are the matching one-bit mask (4 bytes a row, top row first, bit 7 the leftmost pixel). The
// window paints the mask's bow (0, 0, 32 × 24), port (0, 24, 16 × 48), starboard (16, 24, 16 × 48)
// and stern (0, 72, 32 × 24) parts in the colours of the sections' states, so the mask covers
// the hull's plating and leaves the turrets and the bridge of the picture showing.
#include <cstdint>

#include "canvas.h"
#include "content_registry.h"

namespace {

constexpr int kWidth = 32;
constexpr int kHeight = 96;
constexpr int kMaskFileSize = 3072;

constexpr std::uint32_t kBack = 0x555555, kHull = 0xA0A0A0, kEdge = 0x303030, kTurret = 0x202020,
                        kBridge = 0xE0E0E0;

// The hull's half width at row y: a pointed bow, straight sides, a rounded stern.
int halfWidth(int y) {
    if (y < 24) return 2 + (y * 11) / 24;
    if (y < 80) return 13;
    return 13 - ((y - 80) * (y - 80)) / 24;
}

bool onHull(int x, int y) {
    const int half = halfWidth(y);
    return half > 0 && x >= 16 - half && x < 16 + half && y >= 2 && y < kHeight - 2;
}

// The turrets and the bridge, which stay uncovered by the mask.
struct Box {
    int x, y, w, h;
    std::uint32_t rgb;
};
constexpr Box kFittings[] = {
    {12, 14, 8, 6, kTurret}, {12, 24, 8, 6, kTurret}, {11, 36, 10, 14, kBridge},
    {13, 54, 6, 6, kBridge}, {12, 66, 8, 6, kTurret}, {12, 76, 8, 6, kTurret},
};

bool onFitting(int x, int y) {
    for (const Box& b : kFittings)
        if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return true;
    return false;
}

bool makeHullPlan(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    mkdata::Canvas plan(palette, kWidth, kHeight);
    plan.fill(0, 0, kWidth, kHeight, kBack);
    mkdata::Bytes mask(kMaskFileSize, 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!onHull(x, y)) continue;
            const bool edge =
                !onHull(x - 1, y) || !onHull(x + 1, y) || !onHull(x, y - 1) || !onHull(x, y + 1);
            plan.set(x, y, edge ? kEdge : kHull);
            if (!edge && !onFitting(x, y))
                mask[static_cast<std::size_t>(y * 4 + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
    }
    for (const Box& b : kFittings)
        plan.fill(b.x, b.y, b.w, b.h, b.rgb);
    return ctx.writeGameFile("SSTATUS1.KTQ", plan.bmp()) && ctx.writeGameFile("SSTATUS2.KTQ", mask);
}

} // namespace

QORV_CONTENT_MAKER(hullplan, makeHullPlan);
