/*
 * Paints the two grid views of the working design into 8-bit DIB sections by writing game-colour
 * indices straight into their bits. createDesignViews must run first to make the sections. For
 * each rebuild, beginViews fills both views from the hull picture, then drawUpper and drawLower
 * stamp each part in a fixed order: outline mask, optional box frame, part mask. The masks are
 * 1-bit sheets read through DibReader. drawPartPicture reads the same masks but draws onto the
 * current drawing surface through drawPixel, clipped to a rectangle.
 */
#include "shipyard/design_views.h"

#include <algorithm>
#include <array>
#include <span>

#include "platform/gdi/dib.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/surface.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/palette.h"

namespace {

// Kinds 0-24: guns, (spare), high-angle guns, machine guns, torpedoes, depth charges, rockets, the
// ray, boilers and diesels, Walter engines, reactors, motors, turbines, batteries, elevators,
// hangars, bridges, aft bridges, catapults, funnels, searchlights, the three late rockets and
// cannon, guided torpedoes.
constexpr std::array<COLORREF, kPartKinds> kKindColours = {
    0x020033FF, 0x023366FF, 0x023399FF, 0x0200CCFF, 0x02FFCC33, 0x02CC9933, 0x02FF00FF,
    0x02FFFF66, 0x02336699, 0x026699CC, 0x0200FF99, 0x0299CC66, 0x020099CC, 0x02669966,
    0x0299CCCC, 0x02669999, 0x02CCCCCC, 0x02CCCC99, 0x029999CC, 0x02666666, 0x0299FFFF,
    0x029900FF, 0x02FF6633, 0x0299CCFF, 0x02FFCC00};

// A 1- or 8-bit DIB read pixel by pixel.
class DibReader {
  public:
    // A null DIB leaves every size at 0, so valid() is false and set() answers false for every
    // pixel.
    explicit DibReader(const PackedDIB* dib) : dib_(dib) {
        if (!dib_) return;
        const auto& h = dib_->header();
        width_ = h.biWidth;
        // A negative biHeight marks rows stored top-down; the height is kept positive and the
        // direction goes into topDown_.
        height_ = h.biHeight < 0 ? -h.biHeight : h.biHeight;
        topDown_ = h.biHeight < 0;
        bitCount_ = h.biBitCount;
        stride_ = static_cast<int>(platform::dibStride(width_, bitCount_));
    }
    bool valid() const { return dib_ != nullptr && (bitCount_ == 1 || bitCount_ == 8); }
    bool bitCount8() const { return bitCount_ == 8; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Maps a top-based y to the stored row: in a bottom-up DIB 112 rows high, y = 0 is stored row
    // 111.
    const BYTE* row(int y) const {
        return dib_->bits() + static_cast<std::size_t>(topDown_ ? y : height_ - 1 - y) * stride_;
    }
    // A mask's picture bits are its 1 bits.
    bool set(int x, int y) const {
        // Pixels are packed most significant bit first, so x = 10 reads byte 1 at shift 7 - 2 = 5.
        // Out-of-range points and 8-bit sheets read as unset, so an 8-bit sheet used as a mask
        // draws nothing.
        if (x < 0 || y < 0 || x >= width_ || y >= height_ || bitCount_ != 1) return false;
        return ((row(y)[x >> 3] >> (7 - (x & 7))) & 1) != 0;
    }

  private:
    const PackedDIB* dib_;
    int width_ = 0, height_ = 0, bitCount_ = 0, stride_ = 0;
    bool topDown_ = false;
};

// The game colour a palette-relative colour stands for.
BYTE colourIndex(COLORREF colour) {
    // The high byte of the palette-relative colour is dropped, and the nearest of the 256 game
    // colours gives the index.
    return static_cast<BYTE>(platform::nearestColourIndex(std::span<const RGBQUAD>(gGameColors, 256),
                                                          platform::pixelFromColorref(colour & 0xFFFFFF)));
}

// Rows are kHullPictureWidth bytes apart, top row first. Writes outside the view are dropped,
// which clips parts that reach past its edges.
struct View {
    BYTE* pixels;
    void set(int x, int y, BYTE index) const {
        if (x >= 0 && y >= 0 && x < kHullPictureWidth && y < kHullViewHeight)
            pixels[static_cast<std::size_t>(y) * kHullPictureWidth + static_cast<std::size_t>(x)] = index;
    }
};

// Calls set(i, j) for each 1 bit of a mask's picture p within w × h pixels.
template <typename Set> void forEachMaskBit(const DibReader& mask, WORD picture, int w, int h, Set set) {
    if (!mask.valid()) return;
    // Picture p starts at x = (p mod columns) × 8 and y = p div columns. With 80 columns, p = 163
    // gives x = 24 and y = 2. Parts of w × h that run off the sheet read as unset bits.
    const int sx = picture % kPartSheetColumns * 8;
    const int sy = picture / kPartSheetColumns;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (mask.set(sx + i, sy + j)) set(i, j);
}

// The 1 bits of a mask's picture p, w × h pixels, onto the view at (x, y).
void stamp(const View& view, const DibReader& mask, WORD picture, int x, int y, int w, int h, BYTE index) {
    if (!view.pixels) return;
    forEachMaskBit(mask, picture, w, h, [&](int i, int j) { view.set(x + i, y + j, index); });
}

void frame(const View& view, int x, int y, int w, int h, BYTE index) {
    // A width or height of 0 or less draws nothing; a width of 1 draws the same column for both
    // sides.
    if (!view.pixels || w <= 0 || h <= 0) return;
    for (int i = x; i < x + w; ++i) {
        view.set(i, y, index);
        view.set(i, y + h - 1, index);
    }
    for (int j = y; j < y + h; ++j) {
        view.set(x, j, index);
        view.set(x + w - 1, j, index);
    }
}

// Rows [top, top + 112) of the hull picture into the view.
void copyHullRows(const View& view, const PackedDIB* hull, int top) {
    if (!view.pixels) return;
    const DibReader picture(hull);
    for (int y = 0; y < kHullViewHeight; ++y) {
        BYTE* out = view.pixels + static_cast<std::size_t>(y) * kHullPictureWidth;
        // Only an 8-bit hull picture is copied, byte for byte, so its indices are taken as
        // game-colour indices. A wider picture is cut to the view width and a narrower one is
        // padded with 0. Rows past the picture's height, and any other bit depth, become index 0.
        if (picture.valid() && picture.bitCount8() && top + y < picture.height()) {
            const int w = std::min(kHullPictureWidth, picture.width());
            std::copy_n(picture.row(top + y), w, out);
            std::fill(out + w, out + kHullPictureWidth, 0);
        } else {
            std::fill(out, out + kHullPictureWidth, 0);
        }
    }
}

} // namespace

COLORREF defaultPartColour(BYTE kind) {
    // A kind past the table gets kind 0's colour.
    return kind < kPartKinds ? kKindColours[kind] : kKindColours[0];
}

void createDesignViews(WorkingDesign& design) {
    // The header is followed by a 256-entry colour table, laid out as BITMAPINFO expects.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colours[256];
    } info{};
    info.h.biSize = sizeof(BITMAPINFOHEADER);
    info.h.biWidth = kHullPictureWidth;
    // A negative height makes the section top-down, so pixel row y lies at pixels + y × width, as
    // View::set assumes. At 8 bits per pixel that stride equals the section's rows only while the
    // width is a multiple of 4, as 624 is.
    info.h.biHeight = -kHullViewHeight;
    info.h.biPlanes = 1;
    info.h.biBitCount = 8;
    // The colour table is the game colours, so the indices from colourIndex show as those colours.
    std::copy_n(gGameColors, 256, info.colours);
    for (auto [view, pixels] : {std::pair{&design.upperView, &design.upperPixels},
                                std::pair{&design.lowerView, &design.lowerPixels}}) {
        void* bits = nullptr;
        *view = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits,
                                 nullptr, 0);
        // If either section cannot be made, the game ends; the pixel pointer is stored only after
        // success.
        if (*view == nullptr || bits == nullptr) abortGameOnError();
        *pixels = static_cast<BYTE*>(bits);
    }
}

void drawPartPicture(const WorkingDesign& design, WORD picture, int x, int y, int w, int h, COLORREF colour,
                     const RECT& clip) {
    // The inner lambda takes c by value because onto's parameter ends when onto returns, while the
    // returned callback is used afterwards.
    const auto onto = [&](COLORREF c) {
        return [&, c](int i, int j) {
            const int px = x + i, py = y + j;
            if (px >= clip.left && px < clip.right && py >= clip.top && py < clip.bottom)
                drawPixel(px, py, c);
        };
    };
    // The outline goes first, so the part colour covers it wherever both masks are set.
    forEachMaskBit(DibReader(design.outlineMask.get()), picture, w, h, onto(kPartOutlineColour));
    forEachMaskBit(DibReader(design.partMask.get()), picture, w, h, onto(colour));
}

DesignViewPainter::DesignViewPainter(WorkingDesign& design) : design_(design) {}

void DesignViewPainter::beginViews() {
    // Each call overwrites the whole view, so it must come before any part is drawn. The lower
    // view takes the hull rows from kLowerViewTop.
    copyHullRows(View{design_.upperPixels}, design_.hullPicture.get(), 0);
    copyHullRows(View{design_.lowerPixels}, design_.hullPicture.get(), kLowerViewTop);
}

void DesignViewPainter::drawUpper(const PlacedPart& part) {
    const View view{design_.upperPixels};
    const PartShapeRow& shape = design_.shapeOf(part);
    const PartListRow& row = design_.rowOf(part);
    // Grid cells become pixels at kCellPixels per cell.
    const int x = part.x * kCellPixels, y = part.y * kCellPixels;
    const int w = part.length * kCellPixels, h = part.upperHeight * kCellPixels;
    // The box frame is drawn between the outline and the part mask, so the part covers the frame
    // where they meet.
    if ((row.viewFlags & kViewNoUpperOutline) == 0)
        stamp(view, DibReader(design_.outlineMask.get()), shape.upperPicture, x, y, w, h,
              colourIndex(kPartOutlineColour));
    if ((row.placeFlags & kPlaceBoxOutline) != 0)
        frame(view, part.boxX * kCellPixels, part.boxY * kCellPixels, part.lx * kCellPixels,
              part.ly * kCellPixels, colourIndex(kPartBoxColour));
    // The colour is the design's partColours entry for code byte 1, mapped to the nearest game
    // colour.
    stamp(view, DibReader(design_.partMask.get()), shape.upperPicture, x, y, w, h,
          colourIndex(design_.partColours[part.code[1]]));
}

void DesignViewPainter::drawLower(const PlacedPart& part) {
    const View view{design_.lowerPixels};
    const PartShapeRow& shape = design_.shapeOf(part);
    const PartListRow& row = design_.rowOf(part);
    const DibReader outline(design_.outlineMask.get());
    const DibReader mask(design_.partMask.get());
    // The colour is converted once and shared by both copies.
    const BYTE colour = colourIndex(design_.partColours[part.code[1]]);
    const int x = part.x * kCellPixels, w = part.length * kCellPixels, h = part.lowerHeight * kCellPixels;
    // A paired part is drawn again on the far side of the middle plane from its far picture.
    struct Copy {
        WORD picture;
        int z, boxZ;
    };
    std::array<Copy, 2> copies = {Copy{shape.lowerPicture, part.z, part.boxZ}};
    std::size_t count = 1;
    // A second copy is made only for a paired row whose far picture is not 65535.
    if ((row.placeFlags & kPlacePaired) != 0 && shape.farPicture != 65535)
        copies[count++] = Copy{shape.farPicture, kGridRows - (part.z + part.lowerHeight),
                               kGridRows - (part.boxZ + part.lz)};
    for (std::size_t c = 0; c < count; ++c) {
        // Only the vertical place differs between the copies; x, w and h are shared.
        const int y = copies[c].z * kCellPixels;
        if ((row.viewFlags & kViewNoLowerOutline) == 0)
            stamp(view, outline, copies[c].picture, x, y, w, h, colourIndex(kPartOutlineColour));
        if ((row.placeFlags & kPlaceBoxOutline) != 0)
            frame(view, part.boxX * kCellPixels, copies[c].boxZ * kCellPixels, part.lx * kCellPixels,
                  part.lz * kCellPixels, colourIndex(kPartBoxColour));
        stamp(view, mask, copies[c].picture, x, y, w, h, colour);
    }
}
