// The game palette source (content/palette/game_palette.tsv), shared by the makers that draw
// pictures in it.
#pragma once

#include <array>
#include <string>

#include "content_registry.h"
#include "platform/gdi/gdi_types.h"
#include "tables/palette_table.h"

namespace mkdata {

inline constexpr const char* kPaletteSource = tables::kPaletteSource;

using PaletteTable = std::array<RGBQUAD, 256>;

// Reads the 256 colours (readPaletteTable); false, with the message through ctx, on a source out
// of form.
bool readGamePalette(ContentContext& ctx, PaletteTable& out);

// The palette entry nearest to a colour given as 0xRRGGBB.
std::uint8_t paletteIndex(const PaletteTable& palette, std::uint32_t rgb);

} // namespace mkdata
