// Resource 213 ("res/213.bmp"), the small buttons that several dialogs share, 72 × 72 in the game
// palette: four 18 × 18 arrow buttons at x 0, 18, 36 and 54 (all the way left, one step left, one
// step right, all the way right), raised in row 0 and pressed in row 18; below them the 36 × 18
// OK button, raised at (0, 36) and pressed at (0, 54).
//
// Resource 215 ("res/215.bmp"), the 16 × 16 row button of the unit lists that opens a unit's
// load menu, 32 × 16: raised at x 0 and pressed at x 16, a small triangle pointing down on it.
//
// Resource 222 ("res/222.bmp"), the weapon list's four sort buttons, 128 × 16: at x 0, 32, 64 and 96
// the pictures of speed (motion lines and an arrow), range (a route between two marks), endurance
// (a shield) and kind order (stacked bars of three lengths).
//
// Resource 244 ("res/244.bmp"), the parts of the message dialogs, 36 × 72: the 16 × 16 arrow that
// says more text follows at (0, 0), on black (drawn with black transparent), and the same OK
// button at (0, 36) and (0, 54).
#include <array>
#include <cstdint>

#include "canvas.h"
#include "content_registry.h"

namespace {

constexpr int kCell = 18;
constexpr int kWidth = 4 * kCell;
constexpr int kHeight = 4 * kCell;

constexpr std::uint32_t kFace = 0xC0C0C0, kLight = 0xFFFFFF, kShadow = 0x808080, kDark = 0x404040,
                        kInk = 0x000000;

constexpr mkdata::Glyph5x7 kLetterO = {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E};
constexpr mkdata::Glyph5x7 kLetterK = {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11};

// A button face: raised, or sunk while pressed.
void face(mkdata::Canvas& c, int x, int y, int w, int h, bool pressed) {
    c.fill(x, y, w, h, kFace);
    c.frame(x, y, w, h, kDark);
    if (pressed) {
        c.bevel(x + 1, y + 1, w - 2, h - 2, kShadow, kFace);
    } else {
        c.bevel(x + 1, y + 1, w - 2, h - 2, kLight, kShadow);
    }
}

// A solid triangle pointing left (dir -1) or right (dir 1) with its tip at (tipX, midY).
void arrowHead(mkdata::Canvas& c, int tipX, int midY, int dir) {
    for (int i = 0; i < 5; ++i)
        c.fill(dir < 0 ? tipX + i : tipX - i, midY - i, 1, 2 * i + 1, kInk);
}

void arrowButton(mkdata::Canvas& c, int n, bool pressed) {
    const int x = n * kCell;
    const int y = pressed ? kCell : 0;
    face(c, x, y, kCell, kCell, pressed);
    const int shift = pressed ? 1 : 0;
    const int mid = y + 8 + shift;
    const int dir = n < 2 ? -1 : 1;
    const bool twice = n == 0 || n == 3;
    if (twice) {
        arrowHead(c, dir < 0 ? x + 3 + shift : x + 10 + shift, mid, dir);
        arrowHead(c, dir < 0 ? x + 8 + shift : x + 15 + shift, mid, dir);
    } else {
        arrowHead(c, dir < 0 ? x + 5 + shift : x + 12 + shift, mid, dir);
        c.fill(dir < 0 ? x + 9 + shift : x + 5 + shift, mid - 1, 4, 3, kInk);
    }
}

void okButton(mkdata::Canvas& c, int y, bool pressed) {
    face(c, 0, y, 2 * kCell, kCell, pressed);
    const int shift = pressed ? 1 : 0;
    c.glyph5x7(kLetterO, 11 + shift, y + 5 + shift, 1, 1, kInk);
    c.glyph5x7(kLetterK, 19 + shift, y + 5 + shift, 1, 1, kInk);
}

bool makeSmallButtons(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    mkdata::Canvas sheet(palette, kWidth, kHeight);
    sheet.fill(0, 0, kWidth, kHeight, kFace);
    for (int n = 0; n < 4; ++n) {
        arrowButton(sheet, n, false);
        arrowButton(sheet, n, true);
    }
    okButton(sheet, 2 * kCell, false);
    okButton(sheet, 3 * kCell, true);
    return ctx.writeFile(ctx.outputDir() / "res" / "213.bmp", sheet.bmp());
}

constexpr int kRowButton = 16;

void rowButton(mkdata::Canvas& c, bool pressed) {
    const int x = pressed ? kRowButton : 0;
    face(c, x, 0, kRowButton, kRowButton, pressed);
    const int shift = pressed ? 1 : 0;
    for (int row = 0; row < 4; ++row)
        c.fill(x + 4 + row + shift, 6 + row + shift, 7 - 2 * row, 1, kInk);
}

bool makeRowButtons(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    mkdata::Canvas sheet(palette, 2 * kRowButton, kRowButton);
    rowButton(sheet, false);
    rowButton(sheet, true);
    return ctx.writeFile(ctx.outputDir() / "res" / "215.bmp", sheet.bmp());
}

// A gold triangle pointing down, on black, with a darker rim so that it reads on any panel.
void moreTextArrow(mkdata::Canvas& c) {
    constexpr std::uint32_t kGold = 0xFFD040, kRim = 0x806010;
    for (int row = 0; row < 7; ++row) {
        const int half = 6 - row;
        c.fill(8 - half - 1, 4 + row, 2 * half + 2, 1, kRim);
        c.fill(8 - half, 4 + row, 2 * half, 1, kGold);
    }
    c.fill(7, 11, 2, 1, kRim);
}

bool makeMessageParts(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    mkdata::Canvas sheet(palette, 2 * kCell, kHeight);
    sheet.fill(0, 0, 2 * kCell, kHeight, kInk);
    moreTextArrow(sheet);
    okButton(sheet, 2 * kCell, false);
    okButton(sheet, 3 * kCell, true);
    return ctx.writeFile(ctx.outputDir() / "res" / "244.bmp", sheet.bmp());
}

constexpr int kSortImage = 32;

void sortPictures(mkdata::Canvas& c) {
    constexpr std::uint32_t kBlue = 0x2050A0, kRed = 0xB02020, kGreen = 0x208040;
    // Speed.
    for (int row : {4, 8, 12})
        c.fill(3 + row / 2, row, 12, 1, kInk);
    arrowHead(c, 27, 8, 1);
    c.fill(16, 7, 8, 3, kInk);
    // Range: a dotted route between two posts.
    const int x = kSortImage;
    c.fill(x + 3, 3, 2, 11, kRed);
    c.fill(x + 27, 3, 2, 11, kRed);
    for (int d = x + 7; d < x + 26; d += 4)
        c.fill(d, 8, 2, 2, kBlue);
    // Endurance: a shield.
    const int s = 2 * kSortImage;
    for (int row = 0; row < 13; ++row) {
        const int half = row < 7 ? 7 : 7 - (row - 6);
        c.fill(s + 16 - half, 2 + row, 2 * half, 1, row < 7 ? kGreen : 0x30A050);
    }
    c.fill(s + 15, 3, 2, 11, kLight);
    // Kind order: three bars.
    const int k = 3 * kSortImage;
    c.fill(k + 6, 3, 20, 3, kInk);
    c.fill(k + 6, 7, 14, 3, kInk);
    c.fill(k + 6, 11, 8, 3, kInk);
}

bool makeSortButtons(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    mkdata::Canvas sheet(palette, 4 * kSortImage, 16);
    sheet.fill(0, 0, 4 * kSortImage, 16, kFace);
    sortPictures(sheet);
    return ctx.writeFile(ctx.outputDir() / "res" / "222.bmp", sheet.bmp());
}

} // namespace

QORV_CONTENT_MAKER(sortbuttons, makeSortButtons);
QORV_CONTENT_MAKER(smallbuttons, makeSmallButtons);
QORV_CONTENT_MAKER(messageparts, makeMessageParts);
QORV_CONTENT_MAKER(rowbuttons, makeRowButtons);
