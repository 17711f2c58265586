// The reference sheets' pictures, in the game palette:
// - "s_basic.KTQ" (640 × 420), the performance sheet's background: a title strip, the picture band
//   (0, 16, 640 × 160) as a framed panel, on y 192 the browse buttons (back at x 32, forward at 64,
//   24 × 17), two tab plates (104 and 184, 64 × 16) and the close button (576, 32 × 17), and below
//   them the page area. The ability layout shows it from y 184 down.
// - "IMPROV.KTQ" (640 × 400), the aircraft improvement's backdrop: a hangar under an evening sky
//   with an aircraft's outline.
// - "REPAIR.KTQ" (640 × 400), the ship repair and refit backdrop: a dry dock under a grey sky with
//   a warship's hull on its blocks and a crane over it.
#include <cstdint>

#include "canvas.h"
#include "content_registry.h"

namespace {

constexpr int kWidth = 640;
constexpr int kSheetHeight = 420;
constexpr int kImproveHeight = 400;
constexpr int kButtonRow = 192;
constexpr std::uint32_t kFace = 0xB0B0B8, kLight = 0xFFFFFF, kShadow = 0x606068, kInk = 0x000000;

void button(mkdata::Canvas& c, int x, int w) {
    c.fill(x, kButtonRow, w, 17, kFace);
    c.frame(x, kButtonRow, w, 17, kInk);
    c.bevel(x + 1, kButtonRow + 1, w - 2, 15, kLight, kShadow);
}

// A solid triangle pointing left (dir -1) or right (1) with its tip at (tipX, midY).
void arrow(mkdata::Canvas& c, int tipX, int midY, int dir) {
    for (int i = 0; i < 6; ++i)
        c.fill(dir < 0 ? tipX + i : tipX - i, midY - i, 1, 2 * i + 1, kInk);
}

bool makeSheetBackground(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    mkdata::Canvas c(palette, kWidth, kSheetHeight);
    c.gradient(0, kSheetHeight, 0x283850, 0x101828);
    // Title strip and the picture band's panel with a faint grid.
    c.fill(0, 0, kWidth, 16, 0x404858);
    c.fill(0, 15, kWidth, 1, 0x8090A8);
    c.fill(0, 16, kWidth, 160, 0x1C2A40);
    for (int x = 0; x < kWidth; x += 32)
        c.fill(x, 16, 1, 160, 0x24344C);
    for (int y = 16; y < 176; y += 32)
        c.fill(0, y, kWidth, 1, 0x24344C);
    c.bevel(0, 16, kWidth, 160, 0x8090A8, 0x101820);
    // The button row.
    button(c, 32, 24);
    arrow(c, 38, kButtonRow + 8, -1);
    button(c, 64, 24);
    arrow(c, 81, kButtonRow + 8, 1);
    for (int x : {104, 184}) {
        c.fill(x, kButtonRow, 64, 16, 0x8C94A0);
        c.bevel(x, kButtonRow, 64, 16, 0xD0D8E0, 0x404850);
    }
    button(c, 576, 32);
    for (int i = 0; i < 9; ++i) {
        c.set(587 + i, kButtonRow + 4 + i, kInk);
        c.set(588 + i, kButtonRow + 4 + i, kInk);
        c.set(595 - i, kButtonRow + 4 + i, kInk);
        c.set(596 - i, kButtonRow + 4 + i, kInk);
    }
    // The page area and its frame.
    c.fill(32, 224, 576, 146, kInk);
    c.frame(30, 222, 580, 150, 0x8090A8);
    c.fill(0, 404, kWidth, 16, 0x404858);
    return ctx.writeGameFile("s_basic.KTQ", c.bmp());
}

bool makeImproveBackdrop(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    mkdata::Canvas c(palette, kWidth, kImproveHeight);
    c.gradient(0, 260, 0x30205A, 0xD07838);
    // The hangar: a low arched roof, its open door and the apron.
    c.fill(0, 260, kWidth, 140, 0x38342C);
    c.fill(0, 300, kWidth, 100, 0x5A564C);
    for (int x = 0; x < kWidth; x += 80)
        c.fill(x, 300, 2, 100, 0x46423A);
    c.ellipse(80, 150, 480, 220, c.colour(0x4A4640));
    c.fill(80, 260, 480, 40, 0x4A4640);
    c.fill(150, 200, 340, 100, 0x181612);
    // An aircraft's outline in the door: fuselage, wings and tail.
    const std::uint8_t body = c.colour(0xA8A8A0);
    c.trapezoid(220, 244, 252, 420, 246, 250, body);
    c.trapezoid(290, 240, 256, 330, 236, 260, body);
    c.trapezoid(400, 230, 248, 420, 228, 248, body);
    c.ellipse(212, 242, 16, 12, body);
    c.line(206, 236, 206, 260, c.colour(0xE0E0D8));
    return ctx.writeGameFile("IMPROV.KTQ", c.bmp());
}

bool makeRepairBackdrop(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    mkdata::Canvas c(palette, kWidth, kImproveHeight);
    c.gradient(0, 200, 0x506070, 0x98A0A8);
    // The quay and the dock's stepped walls.
    c.fill(0, 200, kWidth, 200, 0x5C5A54);
    for (int step = 0; step < 4; ++step)
        c.fill(40 + 12 * step, 220 + 16 * step, kWidth - 80 - 24 * step, 16,
               step % 2 == 0 ? 0x4A4842 : 0x54524C);
    c.fill(88, 284, kWidth - 176, 96, 0x2C2A26);
    // Keel blocks and the hull on them: a long grey shape with a red bottom, bridge and funnel.
    for (int x = 140; x < 500; x += 40)
        c.fill(x, 348, 16, 20, 0x6A5A40);
    c.trapezoid(120, 300, 330, 520, 290, 330, c.colour(0x707880));
    c.trapezoid(130, 330, 348, 510, 330, 348, c.colour(0x803028));
    c.fill(290, 262, 60, 38, 0x808890);
    c.fill(360, 270, 18, 30, 0x606870);
    // A crane: its tower on the quay and its jib over the ship.
    c.fill(560, 80, 12, 150, 0xC89830);
    c.fill(380, 80, 200, 8, 0xC89830);
    c.line(400, 88, 400, 250, c.colour(0x303030));
    return ctx.writeGameFile("REPAIR.KTQ", c.bmp());
}

} // namespace

QORV_CONTENT_MAKER(sheetbackground, makeSheetBackground);
QORV_CONTENT_MAKER(improvebackdrop, makeImproveBackdrop);
QORV_CONTENT_MAKER(repairbackdrop, makeRepairBackdrop);
