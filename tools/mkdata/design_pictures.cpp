/*
 * Paints the hull pictures and the design screen's panels onto Canvas objects built with a palette
 * table, using fills, frames and bevels in fixed colours. The two hull pictures read the hull's
 * plan and side grids cell by cell and scale each cell to kCell pixels. Both take the waterline
 * from waterlineRow, so the line on the design picture and the sky/sea boundary of the notice
 * picture come from the same row. button draws a face, a bevel and one 16 × 12 icon centred on it,
 * and kTopButtons gives the screen and the common sheet the same top-row icons in the same order.
 */
#include "design_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "design_sources.h"
#include "shipyard/working_design.h"

namespace mkdata {

namespace {

constexpr int kCell = kCellPixels;

constexpr std::uint32_t kBlueprint = 0x000080, kGap = 0x081840, kGridLine = 0x1F3C6B, kDeck = 0xA3ABBB,
                        kUnderDeck = 0x6F7787, kInner = 0x545C6C, kBeam = 0x6F7787, kCentre = 0x7C8494,
                        kEdge = 0x969EAE, kWaterline = 0x4E85C0;
constexpr std::uint32_t kPanel = 0x202838, kPanelTop = 0x2D3545, kFace = 0x6F7787, kFaceLit = 0xA3ABBB,
                        kBevelLight = 0xB0B8C8, kBevelDark = 0x101010, kIcon = 0x101010, kIconLit = 0x000080,
                        kWell = 0x000080, kTrack = 0x3D3D3D;

// The row the waterline of a hull stands on: a little over half way down from deck to keel.
int waterlineRow(const DesignHull& hull) {
    // Scans down the plan's middle column for the first filled cell and puts the waterline 11/20
    // of the way from there to the bottom; with 28 rows and a first filled row of 8, that is 8 +
    // 20 * 11 / 20 = 19.
    for (int y = 0; y < kGridRows; ++y)
        if (hull.plan(y, kGridLength / 2) != 0) return y + (kGridRows - y) * 11 / 20;
    // A plan with nothing in its middle column falls back to three quarters of the way down.
    return kGridRows * 3 / 4;
}

// Cells are bit sets: the deck bit wins over the under-deck bit, and a cell with neither is drawn
// as inner; sideColour likewise ranks edge over centre over beam.
std::uint32_t planColour(BYTE cell) {
    if (cell & kClassDeck) return kDeck;
    if (cell & kClassUnderDeck) return kUnderDeck;
    return kInner;
}

std::uint32_t sideColour(BYTE cell) {
    if (cell & kClassEdge) return kEdge;
    if (cell & kClassCentre) return kCentre;
    return kBeam;
}

// Paints one view of kHullViewHeight rows from pixel row top, with one-pixel lines every four
// cells both ways, counted from the view's left and top edges.
void gridBackground(Canvas& p, int top) {
    p.fill(0, top, kHullPictureWidth, kHullViewHeight, kBlueprint);
    for (int x = 0; x < kHullPictureWidth; x += 4 * kCell)
        p.fill(x, top, 1, kHullViewHeight, kGridLine);
    for (int y = 0; y < kHullViewHeight; y += 4 * kCell)
        p.fill(0, top + y, kHullPictureWidth, 1, kGridLine);
}

// The pictograms of the buttons, 16 × 12, drawn in one colour.
enum class Icon { Turret, Engine, Mast, Shield, Name, Sheet, Flag, Up, Down, Left, Right };

void drawIcon(Canvas& p, Icon icon, int x, int y, std::uint32_t c) {
    switch (icon) {
    case Icon::Turret:
        p.fill(x + 1, y + 6, 8, 5, c);
        p.fill(x + 3, y + 4, 5, 2, c);
        p.fill(x + 9, y + 7, 7, 1, c);
        p.fill(x + 9, y + 9, 7, 1, c);
        break;
    case Icon::Engine:
        // Eight 2 × 2 dots on a circle of radius 5 about (7, 6), one every 45 degrees: a = 0 lands
        // at x + 12, y + 6 and a = 2 at x + 7, y + 11.
        for (int a = 0; a < 8; ++a) {
            const double t = a * 3.14159265358979 / 4;
            p.fill(x + 7 + static_cast<int>(std::lround(5 * std::cos(t))),
                   y + 6 + static_cast<int>(std::lround(5 * std::sin(t))), 2, 2, c);
        }
        p.frame(x + 5, y + 4, 5, 5, c);
        break;
    case Icon::Mast:
        p.fill(x + 7, y, 2, 12, c);
        p.fill(x + 3, y + 3, 10, 1, c);
        p.fill(x + 5, y + 7, 6, 1, c);
        p.frame(x + 1, y, 4, 3, c);
        break;
    case Icon::Shield:
        p.fill(x + 3, y, 10, 6, c);
        for (int r = 0; r < 6; ++r)
            p.fill(x + 3 + r, y + 6 + r, 10 - 2 * r, 1, c);
        break;
    case Icon::Name:
        p.frame(x + 1, y + 2, 14, 8, c);
        p.fill(x + 3, y + 4, 6, 1, c);
        p.fill(x + 3, y + 7, 10, 1, c);
        break;
    case Icon::Sheet:
        p.frame(x + 3, y, 10, 12, c);
        for (int r = 3; r < 11; r += 3)
            p.fill(x + 5, y + r, 6, 1, c);
        break;
    case Icon::Flag:
        p.fill(x + 3, y, 1, 12, c);
        p.fill(x + 4, y, 9, 6, c);
        break;
    case Icon::Up:
    case Icon::Down:
        // Row r is 2r + 2 pixels wide, centred on columns 7-8; Up stacks the rows narrowest first
        // from the top and Down reverses them, so the point faces the arrow's way.
        for (int r = 0; r < 5; ++r) {
            const int row = icon == Icon::Up ? r : 4 - r;
            p.fill(x + 7 - r, y + 3 + row, 2 * r + 2, 1, c);
        }
        break;
    case Icon::Left:
    case Icon::Right:
        // The same triangle turned: column r is 2r + 1 pixels tall about row 6, and Left puts the
        // narrowest column at x + 5.
        for (int r = 0; r < 5; ++r) {
            const int column = icon == Icon::Left ? r : 4 - r;
            p.fill(x + 5 + column, y + 6 - r, 1, 2 * r + 1, c);
        }
        break;
    }
}

void button(Canvas& p, int x, int y, int w, int h, Icon icon, bool lit) {
    p.fill(x, y, w, h, lit ? kFaceLit : kFace);
    p.bevel(x, y, w, h, kBevelLight, kBevelDark);
    // The icon is centred in the face, so a face smaller than 16 × 12 leaves it partly outside; a
    // lit face also switches the icon colour.
    drawIcon(p, icon, x + (w - 16) / 2, y + (h - 12) / 2, lit ? kIconLit : kIcon);
}

void sunken(Canvas& p, int x, int y, int w, int h, std::uint32_t fill) {
    p.fill(x, y, w, h, fill);
    // The bevel sits one pixel outside the filled area and takes its two colours in the opposite
    // order from button.
    p.bevel(x - 1, y - 1, w + 2, h + 2, kBevelDark, kBevelLight);
}

// The top row of the design screen: armament, machinery, superstructure, protection, name, the
// idle button and the end of placement or design.
struct TopButton {
    int left;
    Icon icon;
};
// The left edges are used only by designScreen; designCommonSheet places the same icons at
// 64-pixel steps in this order.
constexpr std::array<TopButton, 7> kTopButtons = {{{16, Icon::Turret},
                                                   {96, Icon::Engine},
                                                   {176, Icon::Mast},
                                                   {256, Icon::Shield},
                                                   {336, Icon::Name},
                                                   {416, Icon::Sheet},
                                                   {560, Icon::Flag}}};

} // namespace

Canvas hullDesignPicture(const PaletteTable& palette, const DesignHull& hull) {
    Canvas p(palette, kHullPictureWidth, kHullPictureHeight);
    gridBackground(p, 0);
    // The strip between the views and the lower view go down before any cells, so the cells cover
    // grid lines.
    p.fill(0, kHullViewHeight, kHullPictureWidth, kLowerViewTop - kHullViewHeight, kGap);
    gridBackground(p, kLowerViewTop);
    const int waterline = waterlineRow(hull) * kCell;
    // Laid before the cells, so filled plan cells paint over the waterline and it shows only where
    // the plan row is empty.
    p.fill(0, waterline, kHullPictureWidth, 1, kWaterline);
    for (int y = 0; y < kGridRows; ++y)
        for (int x = 0; x < kGridLength; ++x) {
            if (const BYTE cell = hull.plan(y, x))
                p.fill(x * kCell, y * kCell, kCell, kCell, planColour(cell));
            if (const BYTE cell = hull.side(y, x))
                p.fill(x * kCell, kLowerViewTop + y * kCell, kCell, kCell, sideColour(cell));
        }
    return p;
}

Canvas hullNoticePicture(const PaletteTable& palette, const DesignHull& hull) {
    constexpr int kWidth = 640, kHeight = 256;
    constexpr std::uint32_t kSkyTop = 0x87ADDB, kSkyLow = 0xE1E1E1, kSeaTop = 0x4373AB, kSeaDeep = 0x142A55,
                            kHull = 0x545C6C, kHullDeck = 0x969EAE, kFoam = 0xF0F0F0;
    Canvas p(palette, kWidth, kHeight);
    const int waterline = waterlineRow(hull) * kCell;
    // Each row above the waterline mixes the two sky colours by its fraction of the way down; a
    // waterline of 0 skips the loop, so there is no division by zero.
    for (int y = 0; y < waterline; ++y)
        p.fill(0, y, kWidth, 1, mixRgb(kSkyTop, kSkyLow, static_cast<double>(y) / waterline));
    for (int y = waterline; y < kHeight; ++y)
        p.fill(0, y, kWidth, 1,
               mixRgb(kSeaTop, kSeaDeep, static_cast<double>(y - waterline) / (kHeight - waterline)));
    // Only plan cells above the waterline are drawn, a cell that straddles it is cut to the pixels
    // above it, and deck cells take the lighter hull colour.
    for (int x = 0; x < kGridLength; ++x)
        for (int y = 0; y * kCell < waterline && y < kGridRows; ++y)
            if (const BYTE cell = hull.plan(y, x))
                p.fill(x * kCell, y * kCell, kCell, std::min(kCell, waterline - y * kCell),
                       (cell & kClassDeck) ? kHullDeck : kHull);
    // A one-pixel foam line marks each column whose plan cell in the waterline's row is filled.
    for (int x = 0; x < kGridLength; ++x)
        if (hull.plan(waterline / kCell, x) != 0) p.fill(x * kCell, waterline, kCell, 1, kFoam);
    return p;
}

Canvas designCommonSheet(const PaletteTable& palette) {
    Canvas p(palette, 640, 32);
    // The seven buttons lit, at 64-pixel steps in kTopButtons order, fill 448 pixels of the first
    // 16 rows.
    for (std::size_t i = 0; i < kTopButtons.size(); ++i)
        button(p, static_cast<int>(i) * 64, 0, 64, 16, kTopButtons[i].icon, true);
    // The state marks: a dark lamp with nothing in hand, a lit one with a part in hand.
    for (int mark = 0; mark < 2; ++mark) {
        const int x = mark * 64;
        p.fill(x, 16, 64, 16, kPanelTop);
        p.bevel(x, 16, 64, 16, kBevelDark, kBevelLight);
        const std::uint32_t lamp = mark == 0 ? 0x336633 : 0xFFCC00;
        p.fill(x + 26, 20, 12, 8, lamp);
        p.frame(x + 25, 19, 14, 10, kBevelDark);
    }
    return p;
}

Canvas designScreen(const PaletteTable& palette) {
    Canvas p(palette, 640, 400);
    p.fill(0, 0, 640, 400, kPanel);
    p.fill(0, 0, 640, 32, kPanelTop);
    for (const TopButton& b : kTopButtons)
        button(p, b.left, 8, 64, 17, b.icon, false);
    // The two grids; the views are drawn over their wells.
    sunken(p, 8, 36, 624, 112, kWell);
    sunken(p, 8, 152, 624, 112, kWell);
    // The part preview and the buttons that step through the part list under it.
    sunken(p, 24, 280, 128, 88, kWell);
    button(p, 64, 368, 24, 17, Icon::Left, false);
    button(p, 88, 368, 24, 17, Icon::Right, false);
    // The readout and its scroll bar.
    sunken(p, 192, 284, 384, 96, kWell);
    // The up button, the track and the down button stack without gaps from row 282 to row 384,
    // right of the readout.
    button(p, 592, 282, 24, 15, Icon::Up, false);
    sunken(p, 592, 297, 24, 71, kTrack);
    button(p, 592, 368, 24, 16, Icon::Down, false);
    return p;
}

} // namespace mkdata
