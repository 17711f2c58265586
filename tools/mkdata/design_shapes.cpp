/*
 * Builds the pictures of ship parts from their ShapeSpec sizes: shapePattern turns a spec into row
 * bit masks for the upper, lower and far views, and the silhouette functions turn those into pixel
 * masks with barrels, masts and tubes added. GroupShapes gathers distinct specs by key through
 * shapeFor, then layOut packs each needed view onto a 640-pixel-wide sheet in shelves and writes
 * each picture's position into its shape's row. partMask, outlineMask and colourSheet draw at the
 * positions layOut stored, so they show nothing before it has run. monoBmp writes any silhouette
 * as a one-bit bitmap file.
 */
#include "design_shapes.h"

#include <algorithm>
#include <numeric>

#include "shell/bitmap_files.h"

namespace mkdata {

namespace {

constexpr int kCell = kCellPixels;
// Pixel rows from the top of one tube to the top of the next: three drawn rows and one gap.
constexpr int kTubePitch = 4;

bool isTubes(const ShapeSpec& spec) {
    return spec.style == ShapeStyle::BowTubes || spec.style == ShapeStyle::SternTubes;
}

// The first pixel row of a tubes picture's top tube.
int tubesTop(const ShapeSpec& spec) {
    // Centres the block of tubes, one gap short of barrels pitches tall, in the box's height; for
    // a 12-pixel-high box and two barrels, (12 - 7) / 2 = 2, so the tubes cover rows 2-4 and 6-8.
    return (spec.ly * kCell - (kTubePitch * spec.barrels - 1)) / 2;
}

// Cells first-last of a footprint row.
std::uint32_t cellsFrom(int first, int last) {
    // Bit 31 stands for column 0; first is clamped to 0, columns from kPatternColumns on are
    // dropped, and first > last gives an empty row. cellsFrom(1, 3) is 0x70000000.
    std::uint32_t bits = 0;
    for (int c = std::max(first, 0); c <= last && c < kPatternColumns; ++c)
        bits |= 0x80000000u >> c;
    return bits;
}

std::uint32_t fullRow(const ShapeSpec& s) {
    return cellsFrom(0, s.lx - 1);
}

// The plan view's rows with the corners towards the bow cut off: a rounded face.
void roundFront(std::array<std::uint32_t, kPatternRows>& rows, const ShapeSpec& s) {
    // Only boxes at least three cells each way are rounded, and only the first and last rows lose
    // their last column.
    if (s.lz >= 3 && s.lx >= 3) {
        rows[0] = cellsFrom(0, s.lx - 2);
        rows[static_cast<std::size_t>(s.lz - 1)] = cellsFrom(0, s.lx - 2);
    }
}

// How many cells a tower row is narrower on each side: the upper third most.
int towerInset(const ShapeSpec& s, int r) {
    // For ly 6 and lx 6, rows 0-1 lose 2 cells a side, rows 2-3 lose 1 and rows 4-5 none; boxes
    // narrower than 4 cells never taper.
    const int most = s.lx >= 6 ? 2 : (s.lx >= 4 ? 1 : 0);
    if (r < s.ly / 3) return most;
    if (r < 2 * s.ly / 3) return std::min(most, 1);
    return 0;
}

Silhouette blank(int w, int h) {
    Silhouette s;
    s.w = w;
    s.h = h;
    s.on.assign(static_cast<std::size_t>(w * h), 0);
    return s;
}

void fillPixels(Silhouette& s, int x, int y, int w, int h) {
    for (int j = std::max(y, 0); j < std::min(y + h, s.h); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, s.w); ++i)
            s.on[static_cast<std::size_t>(j * s.w + i)] = 1;
}

// The footprint rows as 4 × 4 blocks, the box's first row at pixel row top.
void stampRows(Silhouette& s, const std::array<std::uint32_t, kPatternRows>& rows, int count, int top) {
    for (int r = 0; r < count; ++r)
        for (int c = 0; c < kPatternColumns; ++c)
            if (ShapePattern::cell(rows[static_cast<std::size_t>(r)], c))
                fillPixels(s, c * kCell, top + r * kCell, kCell, kCell);
}

// A barrel: three pixels thick from the front of the box to a pixel short of the picture's end.
void barrel(Silhouette& s, const ShapeSpec& spec, int centre) {
    // Starts on the box's last pixel column and runs reach cells, so it stops one pixel before the
    // picture's right edge; it covers rows centre - 1 to centre + 1.
    fillPixels(s, spec.lx * kCell - 1, centre - 1, spec.reach * kCell, 3);
}

} // namespace

// A pixel survives only if it and its four neighbours are on, which strips a one-pixel border;
// colourSheet paints the stripped pixels as edge and partMask draws only what is left.
Silhouette Silhouette::eroded() const {
    Silhouette e = blank(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(x, y) && at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1))
                e.on[static_cast<std::size_t>(y * w + x)] = 1;
    return e;
}

ShapePattern shapePattern(const ShapeSpec& s) {
    ShapePattern p;
    // Upper rows start full; turrets and sails wide enough lose a cell at each end of the top row,
    // and towers taper row by row through towerInset.
    for (int r = 0; r < s.ly; ++r) {
        std::uint32_t row = fullRow(s);
        if (s.style == ShapeStyle::Turret && r == 0 && s.lx >= 4) row = cellsFrom(1, s.lx - 2);
        if (s.style == ShapeStyle::Tower) row = cellsFrom(towerInset(s, r), s.lx - 1 - towerInset(s, r));
        if (s.style == ShapeStyle::Sail && r == 0 && s.lx >= 3) row = cellsFrom(1, s.lx - 2);
        p.upper[static_cast<std::size_t>(r)] = row;
    }
    for (int r = 0; r < s.lz; ++r)
        p.lower[static_cast<std::size_t>(r)] = fullRow(s);
    switch (s.style) {
    case ShapeStyle::Turret:
    case ShapeStyle::Tower:
    case ShapeStyle::Funnel:
    case ShapeStyle::Sail:
        roundFront(p.lower, s);
        break;
    default:
        break;
    }
    for (int r = 0; r < s.lz; ++r)
        p.far[static_cast<std::size_t>(r)] = p.lower[static_cast<std::size_t>(s.lz - 1 - r)];
    return p;
}

Silhouette upperSilhouette(const ShapeSpec& spec) {
    const ShapePattern pattern = shapePattern(spec);
    Silhouette s = blank((spec.lx + spec.reach) * kCell, (spec.ly + spec.mast) * kCell);
    // Tube parts draw only the tubes, full width, and ignore the pattern, barrel and mast.
    if (isTubes(spec)) {
        // The tubes lie one over another, each three pixels thick, centred in the box's height.
        for (int t = 0; t < spec.barrels; ++t)
            fillPixels(s, 0, tubesTop(spec) + kTubePitch * t, s.w, kTubePitch - 1);
        return s;
    }
    // The box sits mast cells down; the mast is three pixels wide about the box's middle, from
    // pixel row 1 and mast cells tall.
    stampRows(s, pattern.upper, spec.ly, spec.mast * kCell);
    if (spec.reach > 0 && spec.barrels > 0) barrel(s, spec, spec.mast * kCell + spec.ly * kCell / 2);
    if (spec.mast > 0) fillPixels(s, spec.lx * kCell / 2 - 1, 1, 3, spec.mast * kCell);
    return s;
}

Silhouette lowerSilhouette(const ShapeSpec& spec) {
    const ShapePattern pattern = shapePattern(spec);
    Silhouette s = blank((spec.lx + spec.reach) * kCell, spec.lz * kCell);
    stampRows(s, pattern.lower, spec.lz, 0);
    // Barrels spread evenly over the box's height: with a 12-pixel-high box and two barrels the
    // centres are 12 * 1 / 4 = 3 and 12 * 3 / 4 = 9.
    for (int b = 0; spec.reach > 0 && b < spec.barrels; ++b)
        barrel(s, spec, spec.lz * kCell * (2 * b + 1) / (2 * spec.barrels));
    return s;
}

Silhouette farSilhouette(const ShapeSpec& spec) {
    const Silhouette lower = lowerSilhouette(spec);
    Silhouette s = blank(lower.w, lower.h);
    // Copies the lower picture's rows in reverse, so the far view is the whole lower picture
    // flipped, barrels included.
    for (int y = 0; y < s.h; ++y)
        std::copy_n(lower.on.begin() + (lower.h - 1 - y) * lower.w, lower.w, s.on.begin() + y * s.w);
    return s;
}

int GroupShapes::shapeFor(const ShapeSpec& spec, bool paired) {
    // A spec seen before returns its first number, and asking for it paired later still turns its
    // far view on.
    const auto found = byKey_.find(spec.key());
    if (found != byKey_.end()) {
        if (paired) shapes_[static_cast<std::size_t>(found->second)].far = true;
        return found->second;
    }
    GroupShape shape;
    shape.spec = spec;
    shape.far = paired;
    shape.pattern = shapePattern(spec);
    // The row gives the box and the whole picture in cells: length and upperHeight include reach
    // and mast, and dy is how far the box sits below the picture's top.
    shape.row.limit = static_cast<BYTE>(spec.limit);
    shape.row.length = static_cast<BYTE>(spec.lx + spec.reach);
    shape.row.upperHeight = static_cast<BYTE>(spec.ly + spec.mast);
    shape.row.lowerHeight = static_cast<BYTE>(spec.lz);
    shape.row.dy = static_cast<BYTE>(spec.mast);
    shape.row.lx = static_cast<BYTE>(spec.lx);
    shape.row.ly = static_cast<BYTE>(spec.ly);
    shape.row.lz = static_cast<BYTE>(spec.lz);
    const int number = static_cast<int>(shapes_.size());
    shapes_.push_back(shape);
    byKey_.emplace(spec.key(), number);
    return number;
}

bool GroupShapes::layOut(std::string& error) {
    struct Item {
        int shape, view, w, h;
    };
    std::vector<Item> items;
    // Each shape yields an upper and a lower picture, and a far one only if paired.
    for (int n = 0; n < static_cast<int>(shapes_.size()); ++n) {
        const ShapeSpec& spec = shapes_[static_cast<std::size_t>(n)].spec;
        const int w = (spec.lx + spec.reach) * kCell;
        items.push_back({n, 0, w, (spec.ly + spec.mast) * kCell});
        items.push_back({n, 1, w, spec.lz * kCell});
        if (shapes_[static_cast<std::size_t>(n)].far) items.push_back({n, 2, w, spec.lz * kCell});
    }
    // Tallest first, so that each shelf wastes little; ties keep their order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.h > b.h; });
    placed_.clear();
    int x = 0, y = 0, shelf = 0;
    for (const Item& item : items) {
        const int w = (item.w + 7) / 8 * 8;
        // Widths are rounded up to whole bytes; a picture that would pass x 640 starts a new shelf
        // below the tallest picture of the current one.
        if (x + w > 640) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        // On failure placed_ and the picture numbers keep what was placed before the item that did
        // not fit.
        if (y + item.h > sheetHeight_) {
            error = "the part pictures do not fit on a sheet of 640 x " + std::to_string(sheetHeight_);
            return false;
        }
        placed_.push_back({item.shape, item.view, x, y});
        // The number is a byte offset into a one-bit plane 80 bytes wide: x 64, y 24 gives 8 +
        // 1920 = 1928.
        const WORD picture = static_cast<WORD>(x / 8 + 80 * y);
        PartShapeRow& row = shapes_[static_cast<std::size_t>(item.shape)].row;
        (item.view == 0 ? row.upperPicture : item.view == 1 ? row.lowerPicture : row.farPicture) = picture;
        x += w;
        shelf = std::max(shelf, item.h);
    }
    return true;
}

namespace {

Silhouette silhouetteOf(const ShapeSpec& spec, int view) {
    return view == 0 ? upperSilhouette(spec) : view == 1 ? lowerSilhouette(spec) : farSilhouette(spec);
}

} // namespace

// Only interiors are set, from the eroded silhouettes; outlineMask uses the same placement with
// whole silhouettes.
Silhouette GroupShapes::partMask() const {
    Silhouette sheet = blank(640, sheetHeight_);
    for (const Placed& p : placed_) {
        const Silhouette s = silhouetteOf(shapes_[static_cast<std::size_t>(p.shape)].spec, p.view).eroded();
        for (int j = 0; j < s.h; ++j)
            for (int i = 0; i < s.w; ++i)
                if (s.at(i, j)) sheet.on[static_cast<std::size_t>((p.y + j) * sheet.w + p.x + i)] = 1;
    }
    return sheet;
}

Silhouette GroupShapes::outlineMask() const {
    Silhouette sheet = blank(640, sheetHeight_);
    for (const Placed& p : placed_) {
        const Silhouette s = silhouetteOf(shapes_[static_cast<std::size_t>(p.shape)].spec, p.view);
        for (int j = 0; j < s.h; ++j)
            for (int i = 0; i < s.w; ++i)
                if (s.at(i, j)) sheet.on[static_cast<std::size_t>((p.y + j) * sheet.w + p.x + i)] = 1;
    }
    return sheet;
}

Canvas GroupShapes::colourSheet(const PaletteTable& palette) const {
    constexpr std::uint32_t kEdge = 0x202838, kSteel = 0x8991A1, kLight = 0xB0B8C8, kShade = 0x616979,
                            kGunMetal = 0x474F5F, kSoot = 0x2E2E2E;
    Canvas sheet(palette, 640, sheetHeight_);
    for (const Placed& p : placed_) {
        const ShapeSpec& spec = shapes_[static_cast<std::size_t>(p.shape)].spec;
        const Silhouette s = silhouetteOf(spec, p.view);
        const Silhouette inner = s.eroded();
        const int boxLeft = 0, boxRight = spec.lx * kCell;
        for (int j = 0; j < s.h; ++j)
            for (int i = 0; i < s.w; ++i) {
                if (!s.at(i, j)) continue;
                std::uint32_t colour = kSteel;
                // Border pixels take the edge colour and interior pixels right of the box take gun
                // metal; the rest are lit along their top, shaded along their bottom and steel
                // otherwise.
                if (!inner.at(i, j))
                    colour = kEdge;
                else if (i >= boxRight || i < boxLeft)
                    colour = kGunMetal;
                else if (!inner.at(i, j - 1))
                    colour = kLight;
                else if (!inner.at(i, j + 1))
                    colour = kShade;
                // A funnel's top cell row of interior pixels in the upper view is sooted.
                if (spec.style == ShapeStyle::Funnel && p.view == 0 && j < kCell && inner.at(i, j))
                    colour = kSoot;
                // Tubes replace every colour chosen above, border included, by each pixel's row
                // within its tube pitch.
                if (isTubes(spec) && p.view == 0) {
                    // Lit above, shaded below, the muzzle dark at the end that faces out of the hull.
                    const int row = (j - tubesTop(spec)) % kTubePitch;
                    colour = row == 0 ? kLight : (row == 1 ? kSteel : kShade);
                    const bool bow = spec.style == ShapeStyle::BowTubes;
                    // Bow tubes darken their last two columns, stern tubes their first two.
                    if (bow ? i >= s.w - 2 : i < 2) colour = kSoot;
                }
                sheet.set(p.x + i, p.y + j, colour);
            }
    }
    return sheet;
}

Bytes monoBmp(const Silhouette& s) {
    // DIB rows are padded to 4 bytes: a 100-pixel width gives (131 / 32) * 4 = 16 bytes.
    const int stride = (s.w + 31) / 32 * 4;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride * s.h), 0);
    // DIB rows run bottom up, and within a byte the leftmost pixel is the high bit.
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            if (s.at(x, y))
                bits[static_cast<std::size_t>((s.h - 1 - y) * stride + x / 8)] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
    // Colour 0 is black and colour 1 white, so set pixels come out white.
    const RGBQUAD colours[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    return dibFileBytes(*makePackedDIB(s.w, s.h, 1, colours, bits));
}

} // namespace mkdata
