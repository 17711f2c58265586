/*
 * Fills the 256-entry palette from its table text, one colour per row line, and requires the
 * indices to run 0, 1, 2 and on with none skipped or repeated.
 */
#include "tables/palette_table.h"

#include <vector>

#include "tables/source_table.h"

namespace tables {

bool readPaletteTable(std::string_view text, std::array<std::uint32_t, 256>& out, std::string& error) {
    int next = 0;
    for (const SourceLine& line : rowLines(text)) {
        const std::string where = std::string(kPaletteSource) + ":" + std::to_string(line.number);
        // splitFields always yields at least one field, so fields[0] exists, and the note field is
        // ignored; "3\t1A2B3C\tsea" stores 0x1A2B3C at index 3.
        const auto fields = splitFields(line.text);
        const std::string index(fields[0]);
        const std::string_view hex = fields.size() > 1 ? fields[1] : std::string_view{};
        long long n = 0, rgb = 0;
        if (!parseInteger(index, n) || hex.size() != 6 || !parseInteger(hex, rgb, 16) || rgb < 0) {
            error = where + ": expected index, a tab and six hex digits RRGGBB";
            return false;
        }
        if (n != next) {
            error = where + ": index " + index + " where " + std::to_string(next) + " belongs";
            return false;
        }
        // An index of 256 passes the order test above and is stopped here.
        if (next > 255) {
            error = where + ": more than 256 colours";
            return false;
        }
        out[static_cast<std::size_t>(next++)] = static_cast<std::uint32_t>(rgb);
    }
    if (next != 256) {
        error = std::string(kPaletteSource) + ": " + std::to_string(next) + " colours, not 256";
        return false;
    }
    return true;
}

} // namespace tables
