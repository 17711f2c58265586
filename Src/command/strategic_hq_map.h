// The picture of the strategic HQ window (the whole map shrunk to one of three sizes): what its
// layers draw over the map picture (bases with their supply lines and the player's objectives,
// fleets and squadrons, air units, divisions), the grid that says which mark lies under the mouse,
// the frame of the main window's view, the view a click asks for and the description of a mark.
//
// Everything here draws on the current drawing DC in map-area pixels (the window adds the 28 pixels
// of its toolbar) and reads the tables; the window itself is in strategic_hq_window.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win/types.h"

// The sizes: 0 large, 1 medium, 2 small.
inline constexpr int kHqLarge = 0;
inline constexpr int kHqMedium = 1;
inline constexpr int kHqSmall = 2;
// The toolbar's height above the map area.
inline constexpr int kHqMapTop = 28;

struct HqSize {
    UINT picture; // string id of the map picture's file
    int clientWidth;
    int clientHeight;
    int mapWidth;
    int mapHeight;
    int viewDivisor; // map pixels of the strategic map (8 a cell) to one pixel here
};
// The size of a mode; a mode past 2 is the small size.
const HqSize& hqSize(int mode);

// A map cell (0-799, 0-399) in the map area's pixels of the size.
POINT scaleHqCell(int mode, int x, int y);

// Mark kinds of the hit grid.
inline constexpr BYTE kHqHitFleet = 0;
inline constexpr BYTE kHqHitAir = 1;
inline constexpr BYTE kHqHitDivisions = 2;
inline constexpr BYTE kHqHitBase = 3;
// Codes: country << 12 | (fleet + 1); a squadron adds this mark; a division overrunning a base
// is entered as its troop plus kHqOverrunCode.
inline constexpr WORD kHqSquadronCode = 0x100;
inline constexpr WORD kHqOverrunCode = 226;

struct HqHit {
    BYTE kind = 0;
    WORD code = 0; // 0: nothing here
};

// Which mark lies under each 4 × 4-pixel cell of the map area: 160 columns × 88 rows of 3 bytes
// (kind, then the code little-endian). Writes and reads off the grid are let go: a mark at the
// east edge reaches past column 159, and a captured mouse reports points outside the window.
class StrHqHitGrid {
  public:
    static constexpr int kColumns = 160;
    static constexpr int kRows = 88;
    static constexpr std::size_t kBytes = static_cast<std::size_t>(kColumns) * kRows * 3;

    void clear() { cells_.fill(0); }
    // The mark at (x, y): the cells of (x − 2, y), (x + 2, y), (x, y + 2) and (x, y − 2).
    void mark(int x, int y, BYTE kind, WORD code);
    // The mark of the cell under the pixel; empty off the grid.
    HqHit at(int x, int y) const;
    const std::array<BYTE, kBytes>& bytes() const { return cells_; }

  private:
    void put(int x, int y, BYTE kind, WORD code);
    std::array<BYTE, kBytes> cells_{};
};

// What the layers show: the five switches, the base filter (0 all, 1 by stockpile, 2 by production)
// and the ranges ticked for the stockpile and for production (bits 0-3).
struct HqLayerSwitches {
    BYTE fleets = 1;
    BYTE air = 1;
    BYTE divisions = 1;
    BYTE supply = 1;
    BYTE bases = 1;
    BYTE filter = 0;
    std::array<BYTE, 2> ranges{};
};

// The range (0-3) of a base's stockpile (filter 1: from 10000, from 5000, from 1, none) or its
// production (filter 2: from 500, from 200, from 1, none).
int hqBaseRange(int filter, WORD base);

// A supply line between two points of the map area (W × H), the shorter way east or west: one
// segment, or two meeting the map's east and west edges at the same height when going across the
// date line is strictly shorter. from and to are cells (0-799); the segments are in pixels.
struct HqSegment {
    POINT a;
    POINT b;
    friend bool operator==(const HqSegment& l, const HqSegment& r) {
        return l.a.x == r.a.x && l.a.y == r.a.y && l.b.x == r.b.x && l.b.y == r.b.y;
    }
};
std::vector<HqSegment> hqSupplySegments(int mode, POINT fromCell, POINT toCell);

// The layers over the map picture of the size, into the drawing DC, with the hit grid cleared and
// filled. The small size draws nothing.
void drawHqLayers(int mode, const HqLayerSwitches& switches, StrHqHitGrid& grid);

// The frame of the view (px, py in strategic map pixels, w × h) in window pixels of the size: one
// rectangle, or two when the view passes the east edge (the second is then {-1, -1, -1, -1}
// otherwise). Right and bottom are inclusive.
std::array<RECT, 2> hqViewFrames(int mode, WORD px, WORD py, WORD w, WORD h);

// The view position a press at window point (x, y) asks for: in strategic map pixels, both down to
// a multiple of 16, the top at most 3200 − viewHeight.
POINT hqViewAt(int mode, int x, int y, int viewHeight);

// The description of the mark (empty for an empty cell) and the country whose flag stands before
// it.
struct HqInfo {
    std::array<char, 80> text{};
    WORD country = 0;
};
HqInfo hqInfoText(const HqHit& hit);
