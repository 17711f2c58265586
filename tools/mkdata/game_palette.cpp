/*
 * Reads the palette source's text into a 256-colour table for the platform, and matches any RGB
 * colour to the entry nearest to it, so the makers can draw in the game palette.
 */
#include "game_palette.h"

#include "platform/gdi/surface.h"
#include "source_files.h"
#include "tables/palette_table.h"

namespace mkdata {

bool readGamePalette(ContentContext& ctx, PaletteTable& out) {
    Bytes text;
    if (!ctx.readSource(kPaletteSource, text)) return false;
    std::array<std::uint32_t, 256> colours{};
    std::string error;
    if (!tables::readPaletteTable(textOf(text), colours, error)) return ctx.fail(error);
    // Each colour keeps its index in the table.
    for (std::size_t i = 0; i < colours.size(); ++i)
        out[i] = platform::quadFromPixel(colours[i]);
    return true;
}

std::uint8_t paletteIndex(const PaletteTable& palette, std::uint32_t rgb) {
    return static_cast<std::uint8_t>(platform::nearestColourIndex(palette, rgb));
}

} // namespace mkdata
