/*
 * Draws the strategic map's picture from pieces loaded out of the scenario's map picture
 * container, and marks the movement map's impassable blocks over it. drawStrMapBackground cuts the
 * visible view into parts along piece borders, wrapping across the map's width, and passes each
 * part to drawStrMapPiece with a running counter as its slot. The piece cache is shared file
 * state: a piece found in the cache is drawn from it, and a piece not found is loaded into the
 * counter's slot, deleting the bitmap that slot held. freeStrMapBitmapCache empties the cache and
 * also runs at the handle reset stage.
 */
#include "strategy/map_picture.h"

#include <algorithm>
#include <array>
#include <string>

#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/scenario_files.h"
#include "data/scenario_record.h"
#include "platform/gdi/objects.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/reder_archive.h"
#include "shell/state_resets.h"
#include "strategy/map_geometry.h"

namespace {

// A cached piece: its bitmap and the entry it came from; a null bitmap with entry -1 is an empty
// slot.
struct PieceSlot {
    HBITMAP bitmap = nullptr;
    int entry = -1;
};
std::array<PieceSlot, kStrMapPieceSlots> gPieceCache;
const StateReset kStateReset(ResetStage::Handles, [] { freeStrMapBitmapCache(); });

// Map size in pixels, 8 to a cell; the horizontal size is the wrap width of the view.
constexpr int kMapPixelWidth = kStrMapWidth * 8;
constexpr int kMapPixelHeight = kStrMapHeight * 8;
// The 0x02 high byte makes these palette-relative RGB colours, as PALETTERGB builds them.
constexpr COLORREF kOverlayBlack = 0x02000000;
constexpr COLORREF kOverlayWhite = 0x02FFFFFF;

} // namespace

void drawStrMapPiece(int entry, int dx, int dy, int sx, int sy, int w, int h, int slot) {
    PieceSlot* hit = nullptr;
    for (PieceSlot& s : gPieceCache)
        if (s.bitmap != nullptr && s.entry == entry) {
            hit = &s;
            break;
        }
    if (hit == nullptr) {
        // A view larger than the main window could ask for more pieces than slots: they reuse
        // the slots of pieces already drawn.
        hit = &gPieceCache[static_cast<std::size_t>(((slot % kStrMapPieceSlots) + kStrMapPieceSlots) %
                                                    kStrMapPieceSlots)];
        if (hit->bitmap != nullptr) DeleteObject(hit->bitmap);
        RederEntry loaded;
        hit->bitmap =
            loadRederBitmap(&loaded, installedScenarioFileName(ScenarioFile::MapPicture).c_str(), entry, 1);
        // A failed load leaves the slot empty (entry -1), so the lookup above never matches it and
        // a later call tries the load again.
        hit->entry = hit->bitmap != nullptr ? entry : -1;
    }
    if (hit->bitmap != nullptr) blitBitmap(dx, dy, hit->bitmap, sx, sy, w, h);
}

void freeStrMapBitmapCache() {
    for (PieceSlot& s : gPieceCache) {
        if (s.bitmap != nullptr) DeleteObject(s.bitmap);
        s = PieceSlot{};
    }
}

void drawStrMapBackground() {
    WORD view[2] = {};
    WORD size[2] = {};
    getUDviewPos(view);
    getMapViewPixelSize(size);
    // Only the left edge is wrapped. The loop's x can run past the map's width and is wrapped for
    // each part, so a view across the seam draws the last pieces and then the first.
    const int left = view[0] % kMapPixelWidth;
    const int top = view[1];
    // The map ends at its bottom edge; a view reaching past it draws nothing there.
    const int bottom = std::min(top + size[1], kMapPixelHeight);
    int counter = 0;
    for (int y = top; y < bottom;) {
        const int bandEnd = std::min((y / kStrMapPieceHeight + 1) * kStrMapPieceHeight, bottom);
        for (int x = left; x < left + size[0];) {
            // Parts end at multiples of 640 in unwrapped pixels, which works because the map width
            // is a whole number of pieces. With left 6300 and width 640, the first part is piece
            // column 9 from source x 540, 100 wide, and the second is column 0 from x 0, 540 wide.
            const int pieceEnd = std::min((x / kStrMapPieceWidth + 1) * kStrMapPieceWidth, left + size[0]);
            const int wrapped = x % kMapPixelWidth;
            const int entry = getSDstrMap(wrapped / kStrMapPieceWidth, y / kStrMapPieceHeight);
            // Each part goes to the view's own pixels, shifted down by kMapViewTop.
            drawStrMapPiece(entry, x - left, y - top + kMapViewTop, wrapped % kStrMapPieceWidth,
                            y % kStrMapPieceHeight, pieceEnd - x, bandEnd - y, counter++);
            x = pieceEnd;
        }
        y = bandEnd;
    }
}

void drawMoveMapOverlay() {
    WORD view[2] = {};
    WORD size[2] = {};
    getUDviewPos(view);
    getMapViewPixelSize(size);
    // One block is 2 x 2 cells (16 pixels), tested by its top-left cell; columns wrap and rows
    // stop at the map's bottom.
    const int leftCell = view[0] / 8;
    const int topCell = view[1] / 8;
    for (int py = 0; py < size[1]; py += 16) {
        const int cy = topCell + py / 8;
        if (cy >= kStrMapHeight) break;
        for (int px = 0; px < size[0]; px += 16) {
            const int cx = (leftCell + px / 8) % kStrMapWidth;
            // A nonzero bit is passable, so no mark is drawn for it.
            if (checkMoveMapBit(static_cast<DWORD>(cx) | static_cast<DWORD>(cy) << 16) != 0) continue;
            const int y = py + kMapViewTop;
            fillBoxCorners(px + 4, y + 4, px + 11, y + 11, kOverlayBlack);
            drawFrame(px, y, px + 16, y + 16, kOverlayWhite);
        }
    }
}
