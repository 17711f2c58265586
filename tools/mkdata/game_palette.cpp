#include "game_palette.h"

#include <cstdlib>

#include "platform/gdi/surface.h"
#include "source_files.h"

namespace mkdata {

namespace {

bool parseHex(const std::string& text, std::uint32_t& out) {
    if (text.size() != 6) return false;
    out = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        out = (out << 4) | static_cast<std::uint32_t>(digit);
    }
    return true;
}

} // namespace

bool readGamePalette(ContentContext& ctx, PaletteTable& out) {
    Bytes text;
    if (!ctx.readSource(kPaletteSource, text)) return false;
    int next = 0;
    int lineNumber = 0;
    for (const auto& line : splitLines(text)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        const std::string where = std::string(kPaletteSource) + ":" + std::to_string(lineNumber);
        auto tab1 = line.find('\t');
        auto tab2 = tab1 == std::string::npos ? std::string::npos : line.find('\t', tab1 + 1);
        std::string index = line.substr(0, tab1);
        std::string hex = tab1 == std::string::npos ? "" : line.substr(tab1 + 1, tab2 - tab1 - 1);
        char* end = nullptr;
        long n = std::strtol(index.c_str(), &end, 10);
        std::uint32_t rgb = 0;
        if (index.empty() || *end != '\0' || !parseHex(hex, rgb))
            return ctx.fail(where + ": expected index, a tab and six hex digits RRGGBB");
        if (n != next)
            return ctx.fail(where + ": index " + index + " where " + std::to_string(next) + " belongs");
        if (next > 255) return ctx.fail(where + ": more than 256 colours");
        out[static_cast<std::size_t>(next++)] = platform::quadFromPixel(rgb);
    }
    if (next != 256)
        return ctx.fail(std::string(kPaletteSource) + ": " + std::to_string(next) + " colours, not 256");
    return true;
}

std::uint8_t paletteIndex(const PaletteTable& palette, std::uint32_t rgb) {
    return static_cast<std::uint8_t>(platform::nearestColourIndex(palette, rgb));
}

} // namespace mkdata
