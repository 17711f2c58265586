/*
 * Holds the tactical map's multi-selection as two parallel lists in one order: the troop codes
 * (country << 12 | troop) in the shared unit reference list, and each troop's map position in a
 * heap buffer. Adding checks eligibility, stores both entries and draws that troop's frame at
 * once; removing rebuilds both lists from the reference list and redraws every frame; clearing
 * empties both and can repaint the view. Frames are drawn from the stored positions, converted to
 * main-window pixels for the current view origin and scale.
 */
#include "tactics/tactical_selection.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "Class/window_handles.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/unit_types.h"
#include "platform/win/paint.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/state_resets.h"
#include "strategy/map_geometry.h"

namespace {

// getUnitRef returns this code past the last entry; every scan of the list stops on it.
constexpr WORD kListEnd = 0x7F8;
constexpr int kFrameHalf = 4;
constexpr COLORREF kFrameColour = 0x02FFFFFF;

struct SelectionPoint {
    WORD x;
    WORD y;
};

// Created on demand by initTacSelection and freed by exit or a values reset; while it is null,
// nothing is appended.
std::unique_ptr<std::array<SelectionPoint, kTacSelectionCapacity>> gTacSelectionPos;
WORD gTacSelectionCount = 0;
const StateReset kStateReset(ResetStage::Values, [] {
    gTacSelectionPos.reset();
    gTacSelectionCount = 0;
});

BYTE kindOf(WORD country, WORD troop) {
    return getUDtype(getTDnoUnit(country, troop));
}

WORD codeOf(WORD country, WORD troop) {
    // The troop must fit in 12 bits: country 0, troop 5 gives 5.
    return static_cast<WORD>(country << 12 | troop);
}

// Appends without the checks of adding; the list and the buffer stay parallel.
void appendSelection(WORD country, WORD troop) {
    if (!gTacSelectionPos || gTacSelectionCount >= kTacSelectionCapacity) return;
    WORD at[2] = {0, 0};
    // The position is read once here, so a frame stays where the troop stood when it was added
    // until the list is rebuilt.
    getTDposition(country, troop, at);
    addUnitRef(country, troop);
    (*gTacSelectionPos)[gTacSelectionCount] = {at[0], at[1]};
    ++gTacSelectionCount;
}

void repaintMain() {
    HWND main = mainWindow();
    if (main == nullptr) return;
    InvalidateRect(main, nullptr, FALSE);
    UpdateWindow(main);
}

// The frame of a position in main-window pixels; false when the position is out of view.
bool frameOf(WORD x, WORD y, RECT* frame) {
    const WORD scale = getViewScale();
    BYTE origin[2] = {0, 0};
    BYTE size[2] = {0, 0};
    getViewOrigin(origin);
    getViewMapSize(scale, size);
    // The view's bounds in map units, 8 per cell, edges inclusive.
    const int left = origin[0] * 8;
    const int top = origin[1] * 8;
    const int right = (origin[0] + size[0]) * 8 - 1;
    const int bottom = (origin[1] + size[1]) * 8 - 1;
    if (x < left || x > right || y < top || y > bottom) return false;
    // Pixels per map unit: 4 at scale 0, else 2.
    const int pixels = scale == 0 ? 4 : 2;
    const auto clip = [](int v, int lo, int hi) { return std::clamp(v, lo, hi) - lo; };
    // Each side is held inside the view before scaling: with origin x 80 at scale 0, a troop at x
    // 83 gets a left edge of 0 (79 held to 80) and a right edge of 7 × 4 = 28.
    frame->left = clip(x - kFrameHalf, left, right) * pixels;
    frame->right = clip(x + kFrameHalf, left, right) * pixels;
    frame->top = clip(y - kFrameHalf, top, bottom) * pixels + kMapViewTop;
    frame->bottom = clip(y + kFrameHalf, top, bottom) * pixels + kMapViewTop;
    return true;
}

} // namespace

void initTacSelection() {
    if (!gTacSelectionPos)
        gTacSelectionPos = std::make_unique<std::array<SelectionPoint, kTacSelectionCapacity>>();
}

void clearTacSelection(int redraw) {
    // The count is taken before zeroing so an empty selection skips the repaint.
    const WORD had = gTacSelectionCount;
    setMultiSelect(0);
    clearUnitRefList();
    gTacSelectionCount = 0;
    if (redraw != 1 || had == 0) return;
    if (mainWindow() != nullptr) getMemDC(0);
    redrawViewAt(0);
    if (mainWindow() != nullptr) releaseMemDC(0);
    repaintMain();
}

void exitTacSelection() {
    clearTacSelection(0);
    gTacSelectionPos.reset();
}

int addTacSelection(WORD country, WORD troop) {
    if (country == kBuildingCountry) return 2;
    const BYTE kind = kindOf(country, troop);
    // Only country 0 troops without any ship kind bits may be selected.
    if ((kind & kShipKindBits) != 0 || country != 0) return 2;
    if (gTacSelectionCount != 0) {
        const WORD first = getUnitRef(0);
        const bool firstAir = (kindOf(first >> 12, first & 0xFFF) & kAircraftKindBit) != 0;
        // The first selected troop fixes the group: aircraft take only aircraft, anything else
        // only divisions.
        if (firstAir ? (kind & kAircraftKindBit) == 0 : kind != kDivisionKind) return 2;
        if (checkTacSelected(country, troop) == 1) return 0;
    } else {
        // Emptying the reference list first puts the new code at index 0, which later additions
        // read as the group's first.
        clearUnitRefList();
    }
    initTacSelection();
    if (gTacSelectionCount >= kTacSelectionCapacity) return 2;
    appendSelection(country, troop);
    const SelectionPoint& at = (*gTacSelectionPos)[gTacSelectionCount - 1];
    const WORD position[2] = {at.x, at.y};
    drawTacSelectionMarker(position);
    return 1;
}

void removeTacSelection(WORD country, WORD troop) {
    const WORD dropped = codeOf(country, troop);
    // Surviving codes are copied out first, since the clear below empties the reference list they
    // are read from.
    std::vector<WORD> kept;
    for (WORD i = 0;; ++i) {
        const WORD code = getUnitRef(i);
        if (code == kListEnd) break;
        if (code != dropped) kept.push_back(code);
    }
    clearTacSelection(1);
    // Re-appending reads each troop's position anew, so kept frames move to where their troops
    // stand now.
    for (WORD code : kept)
        appendSelection(code >> 12, code & 0xFFF);
    // Without a main window the lists are rebuilt but nothing is drawn.
    if (mainWindow() == nullptr) return;
    getMemDC(0);
    drawTacSelectionMarkers();
    releaseMemDC(0);
    repaintMain();
}

int checkTacSelected(WORD country, WORD troop) {
    const WORD code = codeOf(country, troop);
    for (WORD i = 0;; ++i) {
        const WORD at = getUnitRef(i);
        if (at == kListEnd) return 0;
        if (at == code) return 1;
    }
}

WORD getTacSelectionCount() {
    return gTacSelectionCount;
}

void drawTacSelectionMarkers() {
    if (!gTacSelectionPos) return;
    for (WORD i = 0; i < gTacSelectionCount; ++i) {
        RECT frame{};
        const SelectionPoint& at = (*gTacSelectionPos)[i];
        // Positions outside the current view get no frame.
        if (frameOf(at.x, at.y, &frame))
            drawFrame(frame.left, frame.top, frame.right, frame.bottom, kFrameColour);
    }
}

void drawTacSelectionMarker(const WORD* position) {
    RECT frame{};
    HWND main = mainWindow();
    if (position == nullptr || main == nullptr || !frameOf(position[0], position[1], &frame)) return;
    getMemDC(0);
    drawFrame(frame.left, frame.top, frame.right, frame.bottom, kFrameColour);
    releaseMemDC(0);
    // InvalidateRect treats right and bottom as exclusive; adding one takes in the column and row
    // at frame.right and frame.bottom.
    RECT dirty{frame.left, frame.top, frame.right + 1, frame.bottom + 1};
    InvalidateRect(main, &dirty, FALSE);
    UpdateWindow(main);
}
