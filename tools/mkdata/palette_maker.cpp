// The game palette "PAL.KTQ": a BMP whose 256 colours the game reads, made from
// content/palette/game_palette.tsv. Its picture is a 16 × 16 swatch of the colours in index
// order, so the file also shows the palette to a person.
#include <vector>

#include "content_registry.h"
#include "game_palette.h"
#include "shell/bitmap_files.h"

namespace {

bool makePalette(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette;
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    constexpr int kSide = 16;
    std::vector<std::uint8_t> bits(kSide * kSide);
    // DIB rows are bottom-up: index 0 goes in the top-left corner.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            bits[static_cast<std::size_t>((kSide - 1 - y) * kSide + x)] =
                static_cast<std::uint8_t>(y * kSide + x);
    auto dib = makePackedDIB(kSide, kSide, 8, palette, bits);
    return ctx.writeGameFile("PAL.KTQ", dibFileBytes(*dib));
}

} // namespace

QORV_CONTENT_MAKER(palette, makePalette);
