// "CALCU.KTQ": the numeric input's picture, 88 × 152 in the game palette. Its top 16 rows are
// eleven 8 × 16 digit cells (a blank, then 0 to 9, lit segments on a dark display); below them the
// 88 × 136 keypad: a display window for seven digits and twelve 24 × 24 keys (7 8 9 / 4 5 6 /
// 1 2 3 / 0 C ↵) on a raised case.
#include <array>
#include <cstdint>

#include "canvas.h"
#include "content_registry.h"

namespace {

constexpr int kWidth = 88;
constexpr int kHeight = 152;
constexpr int kPadTop = 16;

// 5 × 7 glyphs, one row a byte, bit 4 the leftmost pixel: the digits, then C and the enter arrow.
constexpr std::array<mkdata::Glyph5x7, 12> kGlyphs = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}, // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}, // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}, // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}, // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}, // 9
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, // C
    {0x01, 0x01, 0x05, 0x09, 0x1F, 0x08, 0x04}, // enter
}};

constexpr std::uint32_t kDisplay = 0x102018, kLit = 0x60F070, kCase = 0x707880, kCaseLight = 0xC0C8D0,
                        kCaseDark = 0x303438, kKey = 0xA0A8B0, kKeyText = 0x101010, kClearKey = 0xC06040,
                        kEnterKey = 0x4070C0, kWhite = 0xFFFFFF;

bool makeCalculator(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    mkdata::Canvas p(palette, kWidth, kHeight);

    // The digit cells: the same dark display as the keypad's window, so a blank cell erases.
    p.fill(0, 0, 11 * 8, 16, kDisplay);
    for (int d = 0; d < 10; ++d)
        p.glyph5x7(kGlyphs[static_cast<std::size_t>(d)], (d + 1) * 8 + 1, 1, 1, 2, kLit);

    // The keypad.
    p.fill(0, kPadTop, kWidth, 136, kCase);
    p.bevel(0, kPadTop, kWidth, 136, kCaseLight, kCaseDark);
    p.bevel(1, kPadTop + 1, kWidth - 2, 134, kCaseLight, kCaseDark);
    p.fill(14, kPadTop + 6, 60, 20, kDisplay);
    p.bevel(13, kPadTop + 5, 62, 22, kCaseDark, kCaseLight); // sunken window around the digits
    const int keys[4][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {0, 10, 11}};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            const int x = 8 + col * 24;
            const int y = kPadTop + 32 + row * 24;
            const int key = keys[row][col];
            const std::uint32_t face = key == 10 ? kClearKey : key == 11 ? kEnterKey : kKey;
            p.fill(x + 1, y + 1, 22, 22, face);
            p.bevel(x + 1, y + 1, 22, 22, kCaseLight, kCaseDark);
            p.glyph5x7(kGlyphs[static_cast<std::size_t>(key)], x + 7, y + 5, 2, 2,
                       key >= 10 ? kWhite : kKeyText);
        }
    }
    return ctx.writeGameFile("CALCU.KTQ", p.bmp());
}

} // namespace

QORV_CONTENT_MAKER(calculator, makeCalculator);
