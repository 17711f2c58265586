// "HQSIZE.KTQ", the size button of the whole-map windows, 36 × 18 in the game palette: the raised
// face at x 0 and the pressed face at x 18, each an 18 × 18 button showing a large frame with a
// small one inside it (the window steps through its sizes).
#include <cstdint>

#include "canvas.h"
#include "content_registry.h"

namespace {

constexpr int kCell = 18;

constexpr std::uint32_t kFace = 0xC0C0C0, kLight = 0xFFFFFF, kShadow = 0x808080, kDark = 0x404040,
                        kInk = 0x000000, kMap = 0x2060C0;

void sizeButton(mkdata::Canvas& c, int x, bool pressed) {
    c.fill(x, 0, kCell, kCell, kFace);
    c.frame(x, 0, kCell, kCell, kDark);
    if (pressed)
        c.bevel(x + 1, 1, kCell - 2, kCell - 2, kShadow, kFace);
    else
        c.bevel(x + 1, 1, kCell - 2, kCell - 2, kLight, kShadow);
    const int shift = pressed ? 1 : 0;
    // The large picture, and the small one in its corner.
    c.frame(x + 3 + shift, 4 + shift, 11, 9, kInk);
    c.fill(x + 4 + shift, 5 + shift, 9, 7, kMap);
    c.frame(x + 8 + shift, 8 + shift, 6, 5, kInk);
    c.fill(x + 9 + shift, 9 + shift, 4, 3, kLight);
}

bool makeSizeButton(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    mkdata::Canvas sheet(palette, 2 * kCell, kCell);
    sizeButton(sheet, 0, false);
    sizeButton(sheet, kCell, true);
    return ctx.writeGameFile("HQSIZE.KTQ", sheet.bmp());
}

} // namespace

QORV_CONTENT_MAKER(sizebutton, makeSizeButton);
