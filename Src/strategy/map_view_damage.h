// The cells of the strategic map view that two pictures of it can differ in, worked out from what
// each picture draws (the weather marks and the units layer's steps), so that a picture kept from
// before is brought up to date by drawing those cells again and no others.
//
// The cells are the map's 8-pixel cells as the view shows them, continued over the whole client
// area (the view's top row starts at kMapViewTop): a mark may reach past the view.
#pragma once

#include <span>
#include <vector>

#include "data/movement_map.h"
#include "platform/win/types.h"
#include "strategy/map_geometry.h"
#include "strategy/strategic_map_units.h"

class MapViewDamage {
  public:
    // A grid over a client area of the given size, no cell marked; its cells are the map's cells or
    // squares of a whole number of them (side in pixels).
    MapViewDamage(int width, int height, int side = kStrCellPixels);

    // Marks every cell the pixels of the area lie in (cut to the client area).
    void markArea(const RECT& area);
    // Marks the cells the step may draw in: a mark's rectangle, the cells along a line, the
    // cells a circle's outline passes through.
    void markStep(const StrMapStep& step);

    int markedCells() const { return marked_; }
    int cells() const { return static_cast<int>(bits_.size()); }
    // The marked cells as rectangles of client pixels that do not overlap, cut to the client
    // area: runs of a row, joined with the same run of the rows below.
    std::vector<RECT> areas() const;

  private:
    void mark(int column, int row);
    int columnOf(int x) const;
    int rowOf(int y) const;
    void markLine(const StrMapStep& step);
    void markCircle(const StrMapStep& step);

    int width_ = 0, height_ = 0;
    int side_ = kStrCellPixels, top_ = 0;
    int columns_ = 0, rows_ = 0;
    std::vector<unsigned char> bits_;
    std::vector<int> rowCounts_;
    int marked_ = 0;
};

// The pixels a weather mark may draw.
RECT gridMarkArea(const GridMark& mark);
// Whether the step may draw a pixel in one of the areas (bounds: a rectangle round them all, which
// passes most steps by at one test): false for a step that only registers a mark, and for a circle
// whose outline passes by. With reached, every area it may draw in is added there, in their order.
bool stepReaches(const StrMapStep& step, const RECT& bounds, std::span<const RECT> areas,
                 std::vector<RECT>* reached = nullptr);

// Marks the cells where a picture of the first marks and steps can differ from one of the second,
// over the same map (the same view, size and colours): every weather mark that changed, and every
// drawing step that is not in a longest run the two lists share in the same order (a pixel no
// such step touches is drawn by the same steps in the same order in both). False when the two
// cannot be compared so (weather lists of different lengths).
bool markChangedMarks(const std::vector<GridMark>& oldWeather, const std::vector<GridMark>& newWeather,
                      const StrMapSteps& oldSteps, const StrMapSteps& newSteps, MapViewDamage& damage);
