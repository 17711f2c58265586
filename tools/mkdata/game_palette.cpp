#include "game_palette.h"

#include "platform/gdi/surface.h"
#include "source_files.h"
#include "tables/source_table.h"

namespace mkdata {

bool readGamePalette(ContentContext& ctx, PaletteTable& out) {
    Bytes text;
    if (!ctx.readSource(kPaletteSource, text)) return false;
    int next = 0;
    for (const tables::SourceLine& line : tables::rowLines(textOf(text))) {
        const std::string where = std::string(kPaletteSource) + ":" + std::to_string(line.number);
        const auto fields = tables::splitFields(line.text);
        const std::string index(fields[0]);
        const std::string_view hex = fields.size() > 1 ? fields[1] : std::string_view{};
        long long n = 0, rgb = 0;
        if (!tables::parseInteger(index, n) || hex.size() != 6 || !tables::parseInteger(hex, rgb, 16) ||
            rgb < 0)
            return ctx.fail(where + ": expected index, a tab and six hex digits RRGGBB");
        if (n != next)
            return ctx.fail(where + ": index " + index + " where " + std::to_string(next) + " belongs");
        if (next > 255) return ctx.fail(where + ": more than 256 colours");
        out[static_cast<std::size_t>(next++)] = platform::quadFromPixel(static_cast<std::uint32_t>(rgb));
    }
    if (next != 256)
        return ctx.fail(std::string(kPaletteSource) + ": " + std::to_string(next) + " colours, not 256");
    return true;
}

std::uint8_t paletteIndex(const PaletteTable& palette, std::uint32_t rgb) {
    return static_cast<std::uint8_t>(platform::nearestColourIndex(palette, rgb));
}

} // namespace mkdata
