#include "shell/column_text.h"

#include <cstddef>

#include "platform/sys/cp932.h"
#include "shell/drawing.h"
#include "shell/text_cutting.h"

namespace {

// The game's fonts are fixed-pitch: a half-width character (one byte) is half the font's height
// wide, a full-width one (two bytes) the whole height.
constexpr int kNormalCell = 8;
constexpr int kSmallCell = 6;
constexpr int kSmallDrop = 2; // (16 - 12) / 2

// The text up to its last whole character: a lead byte whose trail byte is missing is left out.
std::string_view wholeCharacters(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t step = isCp932LeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        if (i + step > text.size()) break;
        i += step;
    }
    return text.substr(0, i);
}

bool fits(std::string_view text, int cell, int width) {
    return static_cast<int>(text.size()) * cell + cell <= width;
}

} // namespace

ColumnText fitColumnText(std::string_view text, int width) {
    text = withoutPadding(wholeCharacters(text.substr(0, text.find('\0'))));
    ColumnText out;
    if (fits(text, kNormalCell, width)) {
        out.text = std::string(text);
        return out;
    }
    out.small = true;
    out.offsetY = kSmallDrop;
    const std::size_t figure = text.find_first_not_of(' ');
    const bool padded = figure != 0 && figure != std::string_view::npos;
    if (padded) text.remove_prefix(figure);
    if (fits(text, kSmallCell, width)) {
        out.text = std::string(text);
        // A padded figure stays against the column's right, as its padding held it.
        if (padded) out.offsetX = width - kSmallCell - static_cast<int>(text.size()) * kSmallCell;
        return out;
    }
    const int room = width / kSmallCell - 1;
    std::string cut(text);
    cut.push_back('\0');
    cut.resize(static_cast<std::size_t>(cutTextToLimit(cut.data(), room < 0 ? 0 : room)));
    out.text = std::move(cut);
    return out;
}

void drawColumnText(int x, int y, std::string_view text, COLORREF colour, int width) {
    const ColumnText fitted = fitColumnText(text, width);
    if (fitted.text.empty()) return;
    if (fitted.small)
        drawTextAlt(x + fitted.offsetX, y + fitted.offsetY, fitted.text.c_str(), colour);
    else
        drawText(x, y, fitted.text.c_str(), colour);
}
