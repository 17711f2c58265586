// The part shapes of one picture group: their cells (the footprints of "bit_pat.ktq"), the
// silhouettes drawn from the same cells at four pixels a cell, and the sheets the silhouettes are
// laid out on (the masks of "h_parts.ktq", the coloured pictures of "s_pts.ktq").
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "canvas.h"
#include "shipyard/design_parts.h"

namespace mkdata {

enum class ShapeStyle : std::uint8_t {
    Turret, // a gun house with its barrels reaching ahead
    Mount,  // a small open mount
    Room,   // machinery, magazines, hangars: a block
    Tower,  // bridges: narrowing upward, a mast above the box
    Funnel,
    Tubes, // a torpedo mount
    Flat,  // catapults and elevators
    Sail,  // a submarine's conning tower
    // A submarine's torpedo tubes in its picture, `barrels` of them, their muzzles towards the
    // bow or the stern.
    BowTubes,
    SternTubes,
};

struct ShapeSpec {
    ShapeStyle style = ShapeStyle::Room;
    int lx = 1, ly = 1, lz = 1; // the solid box
    int reach = 0;              // cells the picture runs ahead of the box (barrels)
    int barrels = 0;
    int mast = 0; // rows the picture rises above the box
    int limit = 255;

    auto key() const { return std::tuple(style, lx, ly, lz, reach, barrels, mast, limit); }
};

// A silhouette of w × h pixels, row by row.
struct Silhouette {
    int w = 0, h = 0;
    std::vector<std::uint8_t> on;
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < w && y < h && on[static_cast<std::size_t>(y * w + x)] != 0;
    }
    // The pixels whose four neighbours are on too: the picture inside its outline.
    Silhouette eroded() const;
};

struct GroupShape {
    ShapeSpec spec;
    bool far = false; // used by a paired part: it has a far picture
    ShapePattern pattern;
    PartShapeRow row; // pictures filled by layOut
};

class GroupShapes {
  public:
    explicit GroupShapes(int sheetHeight) : sheetHeight_(sheetHeight) {}

    // The number of the shape (made on first use); a paired part's shape gets a far picture.
    int shapeFor(const ShapeSpec& spec, bool paired);
    const std::vector<GroupShape>& shapes() const { return shapes_; }
    int sheetHeight() const { return sheetHeight_; }

    // Places every picture on the sheets and fills the shapes' picture indices; false with a
    // message when they do not fit.
    bool layOut(std::string& error);
    // The sheets: the pictures' inner pixels, their silhouettes, and the coloured pictures (black
    // where there is none) in the palette.
    Silhouette partMask() const;
    Silhouette outlineMask() const;
    Canvas colourSheet(const PaletteTable& palette) const;

  private:
    struct Placed {
        int shape;
        int view; // 0 upper, 1 lower, 2 far
        int x, y;
    };
    int sheetHeight_;
    std::vector<GroupShape> shapes_;
    std::map<decltype(ShapeSpec{}.key()), int> byKey_;
    std::vector<Placed> placed_;
};

// The footprints of a shape (rows of its box, bit 31 the first cell).
ShapePattern shapePattern(const ShapeSpec& spec);
// The silhouettes of the upper picture, the lower one and the far copy.
Silhouette upperSilhouette(const ShapeSpec& spec);
Silhouette lowerSilhouette(const ShapeSpec& spec);
Silhouette farSilhouette(const ShapeSpec& spec);

// A 1-bit BMP file of a silhouette: 1 bits where it is on.
Bytes monoBmp(const Silhouette& s);

} // namespace mkdata
