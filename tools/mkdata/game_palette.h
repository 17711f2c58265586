// The game palette source (content/palette/game_palette.tsv), shared by the makers that draw
// pictures in it.
#pragma once

#include <array>
#include <string>

#include "content_registry.h"
#include "platform/gdi/gdi_types.h"

namespace mkdata {

inline constexpr const char* kPaletteSource = "palette/game_palette.tsv";

using PaletteTable = std::array<RGBQUAD, 256>;

// Reads the 256 colours: one a line, "index<TAB>RRGGBB<TAB>note", indices 0 to 255 in order;
// blank lines and lines starting with "#" are skipped. False, with a message through ctx, on any
// other line or a missing or repeated index.
bool readGamePalette(ContentContext& ctx, PaletteTable& out);

// The palette entry nearest to a colour given as 0xRRGGBB.
std::uint8_t paletteIndex(const PaletteTable& palette, std::uint32_t rgb);

} // namespace mkdata
