// The pictures of the ship-design data set other than the part sheets: each hull on the design
// screen (its side view above its plan view, the cells shaded by what they admit), each hull at sea
// for the notice of a new type, the design screen's common sheet and the design screen itself.
#pragma once

#include "canvas.h"
#include "shipyard/design_hull.h"

namespace mkdata {

// 624 × 228: rows 0-111 the upper grid, 116-227 the lower grid, 4 pixels a cell.
Canvas hullDesignPicture(const PaletteTable& palette, const DesignHull& hull);
// 640 × 256: the hull's side view at 4 pixels a cell, afloat under a sky.
Canvas hullNoticePicture(const PaletteTable& palette, const DesignHull& hull);
// 640 × 32: the seven buttons of the top row lit (64 × 16 each from the left, in screen order),
// then the two state marks (nothing in hand, a part in hand) at 0, 16 and 64, 16.
Canvas designCommonSheet(const PaletteTable& palette);
// 640 × 400: the design screen with its button faces, the frames of the two grids, the preview box,
// the part-list buttons, the readout and its scroll bar.
Canvas designScreen(const PaletteTable& palette);

} // namespace mkdata
