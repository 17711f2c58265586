// The game palette source (content/palette/game_palette.tsv): one colour a line,
// "index<TAB>RRGGBB<TAB>note", indices 0 to 255 in order; blank lines and lines starting with "#"
// are skipped.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tables {

inline constexpr const char* kPaletteSource = "palette/game_palette.tsv";

// The 256 colours as 0xRRGGBB. False, with a message naming the file and line, on any other line
// or a missing or repeated index.
bool readPaletteTable(std::string_view text, std::array<std::uint32_t, 256>& out, std::string& error);

} // namespace tables
