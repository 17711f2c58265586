/*
 * Drives the ship design screen: the mode procedure turns window messages into design commands,
 * and runDesignModeCommand carries them out against the working design. All state lives in gMode,
 * which is reset on entering the mode and by the state reset. It tracks the interaction state
 * (idle, placing the part in hand, moving a placed part), the hot region under the pointer and the
 * candidate entry drawn as an outline over both grids. Pointer moves choose the hot region and
 * send the grid commands that rebuild the candidate; presses put the candidate, pick up a placed
 * part, or end a drag with a drop or a cancel. Entering runs startDesignMode and ending runs
 * finishDesign, whose result goes out in the exit message.
 */
#include "shipyard/design_mode.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "data/country_table.h"
#include "data/improved_unit_types.h"
#include "data/ship_designs.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/hot_spots.h"
#include "shell/input_dialogs.h"
#include "shell/palette.h"
#include "shell/screen_size.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"
#include "shell/text_cutting.h"
#include "shell/weapon_sheets.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "shipyard/design_completion.h"
#include "shipyard/design_layout.h"
#include "shipyard/design_menu_window.h"
#include "shipyard/design_readout.h"
#include "shipyard/design_requests.h"
#include "shipyard/design_rules.h"
#include "shipyard/design_selections.h"
#include "shipyard/design_views.h"
#include "shipyard/working_design.h"
#include "strategy/main_mode.h"
#include "strategy/opening_screen.h"
#include "strategy/unit_notices.h"

namespace {

// Windows' sizing message; the handler below puts the current window rectangle back, so dragging
// an edge never changes the size.
constexpr UINT kWmSizing = 0x0214;
constexpr UINT kBackgroundName = 1307; // "HLG55.KTW"
// The number of regions, spots and entries that trackHotSpot and the plain scan in onMouseMove
// walk.
constexpr int kSpotCount = 15;
constexpr WORD kNoHot = 65535;
constexpr WORD kNoType = 65535;
constexpr WORD kNoEntry = 65535;
constexpr std::uint16_t kInverted = 3;
constexpr std::uint16_t kPlain = 0;
// The preview box lies inside the kCmdPreview region, and the state mark covers the kCmdEnd
// region.
constexpr int kPreviewLeft = 24, kPreviewTop = 280, kPreviewWidth = 128, kPreviewHeight = 88;
constexpr int kMarkLeft = 560, kMarkTop = 8, kMarkWidth = 64, kMarkHeight = 16;
// Outline colours chosen in showCandidate: a valid new placement, a valid move, and any invalid
// candidate.
constexpr COLORREF kValidOutline = 0x02FFFFFF;
constexpr COLORREF kValidMoveOutline = 0x02FFFF00;
constexpr COLORREF kInvalidOutline = 0x0200FFFF;

// Inclusive bounds: onMouseMove's plain scan accepts right and bottom themselves.
struct Region {
    std::uint16_t left, top, right, bottom;
    WORD command;
};
// The order fixes the spot indices. The last two regions cover the upper and lower grids, from
// kUpperGridTop and kLowerGridTop. onMouseMove and WM_LBUTTONDOWN treat any command at or above
// kCmdUpperGrid as a grid.
constexpr std::array<Region, kSpotCount> kRegions{{
    {16, 8, 79, 24, kCmdArmament},
    {96, 8, 159, 24, kCmdMachinery},
    {176, 8, 239, 24, kCmdSuperstructure},
    {256, 8, 319, 24, kCmdProtection},
    {336, 8, 399, 24, kCmdName},
    {416, 8, 479, 24, 1131},
    {560, 8, 623, 24, kCmdEnd},
    {592, 282, 615, 297, kCmdReadoutUp},
    {592, 296, 615, 368, kCmdReadoutTrack},
    {592, 368, 615, 383, kCmdReadoutDown},
    {64, 368, 87, 384, kCmdPreviousPart},
    {88, 368, 111, 384, kCmdNextPart},
    {24, 280, 159, 368, kCmdPreview},
    {8, 36, 631, 147, kCmdUpperGrid},
    {8, 152, 631, 263, kCmdLowerGrid},
}};

// The hot regions of the screen: the buttons are highlighted, the boxes and grids are not.
std::array<HotSpot, kSpotCount> makeSpots() {
    std::array<HotSpot, kSpotCount> spots{};
    for (std::size_t i = 0; i < kRegions.size(); ++i) {
        const Region& r = kRegions[i];
        HotSpot& s = spots[i];
        s.left = r.left;
        s.top = r.top;
        s.right = r.right;
        s.bottom = r.bottom;
        // Depends on the command numbering: every command from kCmdPreview up gets the plain
        // state.
        s.state = r.command >= kCmdPreview ? kPlain : kInverted;
        s.id = r.command;
    }
    return spots;
}

// state is tested both for equality and for its kDesignMoving bit.
struct DesignMode {
    BYTE state = kDesignIdle;
    // Set by pickUp and cleared by endDrag. While it is set, pointer moves are routed by the
    // moving bit and a right press does not reopen the design menu.
    BYTE dragArmed = 0;
    // Set by a press on the readout track. Moves over the track then keep scrolling, and the
    // matching release is swallowed instead of ending a drag.
    BYTE swallowNextUp = 0;
    // Index into spots of the region under the pointer, or kNoHot; hotCommand is that region's id,
    // or 0 when there is none.
    WORD hotIndex = kNoHot;
    WORD hotCommand = 0;
    // Message posted to the window when the design ends. When it is zero, startDesignMode keeps
    // the screen down.
    LPARAM exitMessage = 0;
    // The user type a finished design fills, or kNoType.
    WORD designType = kNoType;
    // The part code from the last selection. lastInHand is handed to askTorpedoLoad before the
    // next selection, and handRow is the part-list row currently offered for it.
    PartCode inHand{};
    PartCode lastInHand{};
    WORD handRow = kNoPartRow;
    // The part being moved: its entry, its place before the move and the candidate it would
    // become.
    WORD moving = kNoEntry;
    PlacedPart savedEntry{};
    PlacedPart candidate{};
    bool candidateValid = false;
    // drawPreview shows the lower picture for odd values: 1 or 3 show the lower view, 2 the upper.
    BYTE previewView = 1;
    BYTE developerMode = 0;
    // Set by a restore, so that the next position change passes through unforced.
    bool restorePending = false;
    // Gates every drawing helper. It is false without a main window or exit message, and again
    // once the design is finished.
    bool screenUp = false;
    POINT pointer{};
    // -1 when no outline is on screen; eraseOutline repaints the grids only when it is set.
    int outlineX = -1;
    int outlineLength = 0;
    std::array<HotSpot, kSpotCount> spots = makeSpots();
};
DesignMode gMode;

// Non-zero candidates open the name-candidate dialog for the unit kind. Zero opens free entry of
// up to 5 characters into buffer. nameDesign accepts only a return of 1.
int realName(HWND window, int candidates, BYTE unitKind, char* buffer) {
    if (candidates != 0) return inputUnitName(window, unitKind, buffer);
    InputNameDesc desc{-1, -1, 0, buffer, 5, sj("艦型名入力(全角５文字)")};
    return inputName(window, &desc);
}

// listAll 1 opens the reference list of every design, 0 the list of designs that may be deleted.
WORD realList(HWND window, BYTE listAll) {
    return listAll != 0 ? runReferenceShipList(window) : runDeleteShipList(window);
}

// setDesignModeDialogs can replace these, and the state reset restores them.
constexpr DesignModeDialogs kRealDialogs{.name = realName, .list = realList};
DesignModeDialogs gDialogs = kRealDialogs;

const StateReset kStateReset(ResetStage::Values, [] {
    gMode = DesignMode{};
    gDialogs = kRealDialogs;
});

void notice(const char* utf8) {
    designPrompts().notice(sj(utf8));
}

// RECT right and bottom are exclusive, so the area is exactly width × height. It does nothing
// while the screen is down.
void invalidate(int x, int y, int width, int height) {
    if (!gMode.screenUp || mainWindow() == nullptr) return;
    RECT area{x, y, x + width, y + height};
    InvalidateRect(mainWindow(), &area, FALSE);
}

// The state mark over the end button: what the button ends now.
void drawStateMark() {
    if (!gMode.screenUp) return;
    getMemDC(0);
    fillBox(kMarkLeft, kMarkTop, kMarkWidth, kMarkHeight, 0x02404040);
    drawFrame(kMarkLeft, kMarkTop, kMarkLeft + kMarkWidth - 1, kMarkTop + kMarkHeight - 1, 0x02FFFFFF);
    const char* text =
        gMode.state == kDesignPlacing || gMode.state == kDesignMovingWhilePlacing ? "配置終了" : "設計終了";
    drawText(kMarkLeft + 0, kMarkTop, sj(text), gMode.state == kDesignStarting ? 0x02808080 : 0x0233CCFF);
    // The mark is the end button's face. Under the pointer it takes the highlight the old face had,
    // which the pointer's leaving undoes; left plain, that would invert the new mark instead.
    if (gMode.hotIndex != kNoHot && gMode.spots[gMode.hotIndex].id == kCmdEnd)
        invertRectangle(kMarkLeft, kMarkTop, kMarkWidth, kMarkHeight);
    releaseMemDC(0);
    invalidate(kMarkLeft, kMarkTop, kMarkWidth, kMarkHeight);
}

// Two 16 × 8 arrows, left and right, as one 32 × 8 monochrome pattern (bit 31 the first column).
std::array<std::uint32_t, 8> makeArrowPattern() {
    // Row y takes half = distance from the nearer edge row (0 to 3). Row 0 sets only column 12 of
    // the left arrow and column 3 of the right; rows 3 and 4 set columns 3 to 12 of both. Each
    // arrow is therefore widest at its point and narrows to one column at the far end.
    std::array<std::uint32_t, 8> rows{};
    for (int y = 0; y < 8; ++y) {
        const int half = y < 4 ? y : 7 - y;
        for (int x = 0; x < 16; ++x) {
            const bool left = x >= 3 + 3 * (3 - half) && x < 13;
            const bool right = x >= 3 && x < 13 - 3 * (3 - half);
            if (left) rows[static_cast<std::size_t>(y)] |= 0x80000000u >> x;
            if (right) rows[static_cast<std::size_t>(y)] |= 0x80000000u >> (16 + x);
        }
    }
    return rows;
}

// Scans from from + step in the direction of step for the next part-list row whose code matches
// the part in hand. from -1 with step 1 finds the first match; kNoPartRow is returned when there
// is none.
WORD matchingRow(const WorkingDesign& d, int from, int step) {
    for (int r = from + step; r >= 0 && r < d.hull.listRows; r += step)
        if (matchDesignPattern(gMode.inHand, d.hull.partList[static_cast<std::size_t>(r)].code))
            return static_cast<WORD>(r);
    return kNoPartRow;
}

void drawArrows() {
    const WorkingDesign* d = getWorkingDesign();
    if (!gMode.screenUp || d == nullptr) return;
    // An arrow is lit only while placing and only when a matching row exists in its direction;
    // otherwise it is grey.
    const bool placing = gMode.state == kDesignPlacing && gMode.handRow != kNoPartRow;
    const bool previous = placing && matchingRow(*d, gMode.handRow, -1) != kNoPartRow;
    const bool next = placing && matchingRow(*d, gMode.handRow, 1) != kNoPartRow;
    static const std::array<std::uint32_t, 8> kPattern = makeArrowPattern();
    getMemDC(0);
    for (int side = 0; side < 2; ++side) {
        const int x0 = side == 0 ? 40 : 120;
        const bool bright = side == 0 ? previous : next;
        const COLORREF colour = bright ? 0x02FFFFFF : 0x02808080;
        // Each arrow's 16 × 8 cell is cleared before its pixels are set, and one 96-pixel
        // invalidation from x 40 covers both cells.
        fillBox(x0, 368, 16, 8, 0x02000000);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                if ((kPattern[static_cast<std::size_t>(y)] & (0x80000000u >> (16 * side + x))) != 0)
                    drawPixel(x0 + x, 368 + y, colour);
    }
    releaseMemDC(0);
    invalidate(40, 368, 96, 8);
}

// The part in hand in the preview box, centred and drawn as the grids draw it: its lower-view
// picture while the preview shows the lower view (bit 0), else its upper-view picture.
void drawPreview() {
    const WorkingDesign* d = getWorkingDesign();
    if (!gMode.screenUp || d == nullptr) return;
    getMemDC(0);
    fillBox(kPreviewLeft, kPreviewTop, kPreviewWidth, kPreviewHeight, 0x02000000);
    // The box stays black unless a part is being placed from a valid row. The picture is centred:
    // a 64-pixel-wide picture starts at x 24 + (128 − 64) / 2 = 56. Kinds past kPartKinds are
    // drawn white, and box clips the drawing.
    if (gMode.state == kDesignPlacing && gMode.handRow < d->hull.listRows) {
        const PartListRow& row = d->hull.partList[gMode.handRow];
        const PartShapeRow& shape = d->hull.shapes[row.shape];
        const bool lower = (gMode.previewView & 1) != 0;
        const int w = shape.length * kCellPixels;
        const int h = (lower ? shape.lowerHeight : shape.upperHeight) * kCellPixels;
        const COLORREF colour = row.code[1] < kPartKinds ? d->partColours[row.code[1]] : 0x02FFFFFF;
        const RECT box{kPreviewLeft, kPreviewTop, kPreviewLeft + kPreviewWidth, kPreviewTop + kPreviewHeight};
        drawPartPicture(*d, lower ? shape.lowerPicture : shape.upperPicture,
                        kPreviewLeft + (kPreviewWidth - w) / 2, kPreviewTop + (kPreviewHeight - h) / 2, w, h,
                        colour, box);
    }
    releaseMemDC(0);
    invalidate(kPreviewLeft, kPreviewTop, kPreviewWidth, kPreviewHeight);
}

void redrawScreen() {
    if (!gMode.screenUp) return;
    // The background wipes the highlight of the region under the pointer.
    gMode.hotIndex = kNoHot;
    getMemDC(0);
    drawBackBitmap(loadResString(kBackgroundName));
    releaseMemDC(0);
    // Drawn in layers over the fresh background: grids, readout, mark, arrows, then preview.
    repaintDesignGrids();
    setReadoutShown(true);
    drawStateMark();
    drawArrows();
    drawPreview();
    if (mainWindow() != nullptr) InvalidateRect(mainWindow(), nullptr, FALSE);
}

// Uses the hot command from the last pointer move, not the current pointer position.
bool overGrid() {
    return gMode.hotCommand == kCmdUpperGrid || gMode.hotCommand == kCmdLowerGrid;
}

// The hand-placed entry drawn under a point of a grid view, or 65535.
WORD pickPlacedPart(POINT point) {
    const WorkingDesign* d = getWorkingDesign();
    // The column comes from x alone. In the upper view the scan runs z from the back row forward;
    // in the lower view it runs y from 0 up. The first cell found holding a hand-placed entry
    // (below kHandPlacedParts) wins.
    if (d == nullptr || point.x < kGridLeft || point.x >= kGridLeft + kGridLength * kCellPixels)
        return kNoEntry;
    const int x = (point.x - kGridLeft) / kCellPixels;
    if (point.y >= kUpperGridTop && point.y < kUpperGridTop + kGridRows * kCellPixels) {
        const int y = (point.y - kUpperGridTop) / kCellPixels;
        for (int z = kGridRows - 1; z >= 0; --z)
            if (const BYTE n = d->cell(x, y, z); n < kHandPlacedParts) return n;
    } else if (point.y >= kLowerGridTop && point.y < kLowerGridTop + kGridRows * kCellPixels) {
        const int z = (point.y - kLowerGridTop) / kCellPixels;
        for (int y = 0; y < kGridRows; ++y)
            if (const BYTE n = d->cell(x, y, z); n < kHandPlacedParts) return n;
    }
    return kNoEntry;
}

// The entry is saved, so that a cancel or a refused drop can restore it. The candidate starts as
// that entry, so buildCandidate keeps its coordinate in the view the pointer is not over.
// Capturing the mouse lets the release arrive even off the window.
bool pickUp(POINT point, BYTE newState) {
    WorkingDesign* d = getWorkingDesign();
    const WORD n = pickPlacedPart(point);
    if (d == nullptr || n == kNoEntry) return false;
    gMode.moving = n;
    gMode.savedEntry = d->parts()[n];
    gMode.candidate = gMode.savedEntry;
    gMode.candidateValid = false;
    gMode.dragArmed = 1;
    gMode.state = newState;
    if (mainWindow() != nullptr) SetCapture(mainWindow());
    return true;
}

void endDrag(HWND window, BYTE newState) {
    int handled = 0;
    // The drop or cancel runs while gMode.moving still names the entry, because both commands
    // index the parts with it; the state is cleared only afterwards.
    runDesignModeCommand(window, overGrid() ? kCmdDropMove : kCmdCancelMove, 0, &handled);
    gMode.dragArmed = 0;
    gMode.state = newState;
    gMode.moving = kNoEntry;
    ReleaseCapture();
    drawStateMark();
}

// Outlines the candidate in both views.
void drawOutline(const PlacedPart& part, COLORREF colour) {
    if (!gMode.screenUp) return;
    getMemDC(0);
    // One frame per view at the candidate's x, its y in the upper grid and its z in the lower. The
    // minimum of 1 pixel keeps zero-size parts visible. The invalidation spans 228 rows, from the
    // upper grid's top to the lower grid's end (36 + 228 = 264).
    const int x = kGridLeft + part.x * kCellPixels;
    const int w = std::max(1, part.length * kCellPixels);
    const int upper = kUpperGridTop + part.y * kCellPixels;
    const int lower = kLowerGridTop + part.z * kCellPixels;
    drawFrame(x, upper, x + w - 1, upper + std::max(1, part.upperHeight * kCellPixels) - 1, colour);
    drawFrame(x, lower, x + w - 1, lower + std::max(1, part.lowerHeight * kCellPixels) - 1, colour);
    releaseMemDC(0);
    gMode.outlineX = part.x;
    gMode.outlineLength = part.length;
    invalidate(x, kUpperGridTop, w, 228);
}

void eraseOutline() {
    if (gMode.outlineX < 0) return;
    repaintDesignGrids();
    gMode.outlineX = -1;
}

void showCandidate(WORD command) {
    WorkingDesign* d = getWorkingDesign();
    if (d == nullptr) return;
    // A move uses the saved entry's row and code, while placing uses the hand row and the part in
    // hand. A pointer outside both grids leaves the old candidate and outline as they are.
    const bool moving = gMode.moving != kNoEntry && (gMode.state & kDesignMoving) != 0;
    const WORD row = moving ? gMode.savedEntry.row : gMode.handRow;
    if (row >= d->hull.listRows) return;
    const PartCode code = moving ? gMode.savedEntry.code : gMode.inHand;
    const PartShapeRow& shape = d->hull.shapes[d->hull.partList[row].shape];
    DesignCell cell;
    const WORD hit = hitShipDesignGrid(gMode.pointer, cell, shape);
    if (hit == kHitOutside) return;
    (void)command;
    // The previous candidate is passed in, so its coordinate in the other view carries over.
    // checkPlacement gets the moved entry's index, or kNoPartRow while placing.
    gMode.candidate = buildCandidate(code, row, hit, cell, gMode.candidate);
    gMode.candidateValid =
        !gMode.candidate.empty() && checkPlacement(gMode.candidate, moving ? gMode.moving : kNoPartRow);
    eraseOutline();
    drawOutline(gMode.candidate, !gMode.candidateValid ? kInvalidOutline
                                 : moving              ? kValidMoveOutline
                                                       : kValidOutline);
}

// A new part chosen by one of the three selections becomes the part in hand.
void takeSelection(bool (*select)(PartCode&)) {
    // Runs for the previous part in hand before the new selection replaces it.
    askTorpedoLoad(gMode.lastInHand);
    PartCode chosen = blankPartCode();
    const WorkingDesign* d = getWorkingDesign();
    if (d != nullptr && select(chosen)) {
        gMode.inHand = chosen;
        gMode.lastInHand = chosen;
        // The first list row that takes the chosen part. When the hull has no such row, the mode
        // returns to idle instead of placing.
        gMode.handRow = matchingRow(*d, -1, 1);
        if (gMode.handRow == kNoPartRow) {
            gMode.state = kDesignIdle;
        } else {
            gMode.state = kDesignPlacing;
            // The preview starts on the view named by the row's two low view flags, and 0 is shown
            // as 2.
            gMode.previewView = static_cast<BYTE>(d->hull.partList[gMode.handRow].viewFlags & 3);
            if (gMode.previewView == 0) gMode.previewView = 2;
        }
        // Cleared so the first grid move builds a fresh candidate.
        gMode.candidate = emptyPlacedPart();
        gMode.candidateValid = false;
    } else {
        gMode.state = kDesignIdle;
    }
    drawStateMark();
    drawPreview();
    drawArrows();
}

void freeDesignBuffers() {
    setReadoutShown(false);
    freeWorkingDesign();
}

// A new design of the hull kind: its data loaded, the readout started and everything the design
// adds cleared.
void beginNewDesign(BYTE hullKind) {
    // The hull is loaded first, since the working design read on the next line comes from it. The
    // rebuild at the end redraws everything that was cleared.
    loadDesignHull(hullKind);
    WorkingDesign* d = getWorkingDesign();
    resetDesignColours();
    setDesignPartView(0, kPartKinds - 1, 1);
    startDesignSession(hullKind, gMode.designType);
    d->protection = 0;
    d->electronics = 0;
    d->torpedoLoad.fill(0);
    // The hull's own name is not the new type's: the player names it. A requested design cannot
    // be named by the player and carries the requested class's name instead, without which it
    // could never pass the completion check.
    d->hull.name.fill(0);
    if (designRequestActive()) {
        const std::string_view name = designRequestTypeName();
        std::memcpy(d->hull.name.data(), name.data(), std::min(name.size(), d->hull.name.size()));
    }
    rebuildDesignLayout();
}

void reopenDesignMenu() {
    int isNew = 1;
    // The menu offers deletion only when no user type is free; the mode returns to idle and the
    // screen is redrawn whatever the menu returns.
    const int hull = openDesignMenu(countFreeUserTypes() == 0 ? kDesignMenuDeleteOnly : 0, &isNew);
    if (hull >= 0 && isNew != 0) beginNewDesign(static_cast<BYTE>(hull));
    gMode.state = kDesignIdle;
    redrawScreen();
}

void onMouseMove(HWND window, LPARAM lParam) {
    gMode.pointer = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    int index = -1;
    if (gMode.screenUp) {
        getMemDC(0);
        // trackHotSpot is given the previous hot index so it can move the highlight, and any
        // change of region invalidates the whole screen. With the screen down, a plain inclusive
        // scan finds the region instead.
        index = trackHotSpot(kSpotCount, gMode.spots.data(), gMode.pointer, 0, 0,
                             gMode.hotIndex == kNoHot ? -1 : gMode.hotIndex);
        releaseMemDC(0);
        if (index != (gMode.hotIndex == kNoHot ? -1 : gMode.hotIndex))
            invalidate(0, 0, kScreenWidth, kScreenHeight);
    } else {
        for (int i = 0; i < kSpotCount; ++i) {
            const HotSpot& s = gMode.spots[static_cast<std::size_t>(i)];
            if (gMode.pointer.x >= s.left && gMode.pointer.x <= s.right && gMode.pointer.y >= s.top &&
                gMode.pointer.y <= s.bottom) {
                index = i;
                break;
            }
        }
    }
    gMode.hotIndex = index < 0 ? kNoHot : static_cast<WORD>(index);
    gMode.hotCommand = index < 0 ? 0 : gMode.spots[static_cast<std::size_t>(index)].id;
    // The command the move stands for.
    WORD command = kCmdErase;
    if (gMode.swallowNextUp != 0 && gMode.hotCommand == kCmdReadoutTrack) {
        command = kCmdReadoutTrack;
    } else if (gMode.dragArmed != 0) {
        command = (gMode.state & kDesignMoving) == 0  ? kCmdNone
                  : gMode.hotCommand >= kCmdUpperGrid ? gMode.hotCommand
                                                      : kCmdErase;
    } else {
        command = gMode.state != kDesignPlacing       ? kCmdNone
                  : gMode.hotCommand >= kCmdUpperGrid ? gMode.hotCommand
                                                      : kCmdErase;
    }
    int handled = 0;
    runDesignModeCommand(window, command, lParam, &handled);
}

} // namespace

// handled 1 means the message was consumed; the caller handles the rest.
LRESULT designModeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
    *handled = 0;
    switch (message) {
    case kMsgModeEnter:
        *handled = 1;
        // The mode starts fresh with the exit message from lParam. When startDesignMode returns 0,
        // kCmdEnd runs in the starting state, which skips the confirmation and finishes at once.
        gMode = DesignMode{};
        gMode.exitMessage = lParam;
        resizeClientArea(window, kScreenWidth, kScreenHeight);
        gMode.hotIndex = kNoHot;
        gMode.state = kDesignStarting;
        if (startDesignMode() != 0) {
            gMode.state = kDesignIdle;
            drawStateMark();
        } else {
            runDesignModeCommand(window, kCmdEnd, 0, handled);
        }
        return 0;
    case kMsgDesignCommand:
        runDesignModeCommand(window, static_cast<WORD>(wParam), lParam, handled);
        return 0;
    case kWmSizing:
        if (lParam != 0) {
            RECT current{};
            GetWindowRect(window, &current);
            *reinterpret_cast<RECT*>(lParam) = current;
        }
        *handled = 1;
        return 0;
    case WM_SYSCOMMAND:
        // A restore, by system command or WM_QUERYOPEN, lets the next position change through
        // unchanged.
        if ((wParam & 0xFFF0) == SC_RESTORE) gMode.restorePending = true;
        return 0;
    case WM_QUERYOPEN:
        gMode.restorePending = true;
        return 0;
    case WM_WINDOWPOSCHANGING:
        if (gMode.restorePending) {
            gMode.restorePending = false;
        } else if (lParam != 0 && !isResizingClientArea()) {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            RECT outer{}, client{};
            GetWindowRect(window, &outer);
            GetClientRect(window, &client);
            pos->cx = (outer.right - outer.left) - (client.right - client.left) + kScreenWidth;
            pos->cy = (outer.bottom - outer.top) - (client.bottom - client.top) + kScreenHeight;
        }
        return 0;
    case WM_MOUSEMOVE:
        *handled = 1;
        onMouseMove(window, lParam);
        return 0;
    case WM_LBUTTONDOWN:
        *handled = 1;
        // Presses outside every region are ignored.
        if (gMode.hotIndex == kNoHot) return 0;
        gMode.pointer = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // A button runs its command at once, and the move handling then reruns to refresh the hot
        // region and candidate. A grid press puts the candidate while placing, or picks up a
        // placed part for a left drag when idle.
        if (gMode.hotCommand < kCmdUpperGrid) {
            if (gMode.hotCommand == kCmdReadoutTrack) gMode.swallowNextUp = 1;
            runDesignModeCommand(window, gMode.hotCommand, lParam, handled);
            onMouseMove(window, lParam);
        } else if (gMode.state == kDesignPlacing) {
            runDesignModeCommand(window, kCmdPut, lParam, handled);
        } else if (gMode.state == kDesignIdle) {
            pickUp(gMode.pointer, kDesignMoving);
        }
        return 0;
    case WM_LBUTTONUP:
        *handled = 1;
        // This release belongs to a readout-track press and is consumed.
        if (gMode.swallowNextUp != 0) {
            gMode.swallowNextUp = 0;
            return 0;
        }
        // Only a left drag ends here; a move begun during placement ends on the right button and
        // returns to placing.
        if (gMode.state == kDesignMoving) endDrag(window, kDesignIdle);
        return 0;
    case WM_RBUTTONDOWN:
        *handled = 1;
        gMode.pointer = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // A right press over a grid during placement moves a placed part while the part in hand is
        // kept. When idle, the design menu reopens, unless a request is active and its screen does
        // not return 1.
        if (gMode.state == kDesignPlacing && overGrid()) {
            pickUp(gMode.pointer, kDesignMovingWhilePlacing);
        } else if (gMode.state == kDesignIdle && gMode.dragArmed == 0) {
            if (!designRequestActive() || showDesignRequestFromMode(window) == 1) reopenDesignMenu();
        }
        return 0;
    case WM_RBUTTONUP:
        *handled = 1;
        if (gMode.state == kDesignMovingWhilePlacing) endDrag(window, kDesignPlacing);
        return 0;
    default:
        return 0;
    }
}

void runDesignModeCommand(HWND window, WORD command, LPARAM lParam, int* handled) {
    *handled = 1;
    (void)lParam;
    WorkingDesign* d = getWorkingDesign();
    switch (command) {
    case kCmdErase:
        eraseOutline();
        return;
    case kCmdArmament:
        takeSelection(selectArmament);
        return;
    case kCmdMachinery:
        takeSelection(selectMachinery);
        return;
    case kCmdSuperstructure:
        takeSelection(selectSuperstructure);
        return;
    case kCmdProtection:
        setProtection();
        return;
    case kCmdName:
        if (!designRequestActive()) nameDesign();
        return;
    case kCmdEnd: {
        // While placing, the end button ends only the placement, after a confirmation; the design
        // stays open.
        if (gMode.state == kDesignPlacing) {
            if (designPrompts().yesNo(sj("配置を終了します")) == 1) {
                gMode.state = kDesignIdle;
                eraseOutline();
                drawStateMark();
                drawPreview();
                drawArrows();
            }
            return;
        }
        // The starting state skips the confirmation. A finishDesign result of 0 keeps the design
        // open; any other result (the type, or -1) takes the screen down and goes out in the exit
        // message.
        if (gMode.state != kDesignStarting && designPrompts().yesNo(sj("設計を終了します")) != 1) return;
        const int result = finishDesign();
        if (result != 0) {
            gMode.screenUp = false;
            PostMessageA(window, static_cast<UINT>(gMode.exitMessage), 0, result);
        }
        return;
    }
    case kCmdPreviousPart:
    case kCmdNextPart:
        // With no matching row in that direction the current row stays, and the arrows are redrawn
        // for their brightness.
        if (gMode.state == kDesignPlacing && d != nullptr && gMode.handRow != kNoPartRow) {
            const WORD row = matchingRow(*d, gMode.handRow, command == kCmdPreviousPart ? -1 : 1);
            if (row != kNoPartRow) gMode.handRow = row;
            drawPreview();
            drawArrows();
        }
        return;
    case kCmdReadoutUp:
        // The readout scroll takes 0 for up, 1 for tracking the pointer's y, and 2 for down.
        scrollDesignReadout(0, gMode.pointer.y);
        return;
    case kCmdReadoutTrack:
        scrollDesignReadout(1, gMode.pointer.y);
        return;
    case kCmdReadoutDown:
        scrollDesignReadout(2, gMode.pointer.y);
        return;
    case kCmdPreview:
        if (gMode.state == kDesignPlacing) {
            // Toggles between 1 and 2; a 3 taken from the row flags becomes 2.
            gMode.previewView = gMode.previewView == 1 ? 2 : 1;
            drawPreview();
        }
        return;
    case kCmdUpperGrid:
    case kCmdLowerGrid:
        // Grid commands reach showCandidate only while placing or moving.
        if (gMode.state == kDesignPlacing || (gMode.state & kDesignMoving) != 0) showCandidate(command);
        return;
    case kCmdCancelMove:
        if (d != nullptr && gMode.moving < kHandPlacedParts) {
            // The saved entry is put back and the layout rebuilt, which redraws the grids without
            // the outline.
            d->parts()[gMode.moving] = gMode.savedEntry;
            rebuildDesignLayout();
        }
        gMode.outlineX = -1;
        return;
    case kCmdDropMove:
        if (d != nullptr && gMode.moving < kHandPlacedParts) {
            // An invalid candidate, or a negative return from addPlacedPart, puts the saved entry
            // back; otherwise the part takes the candidate's place.
            if (!gMode.candidateValid || addPlacedPart(gMode.candidate, gMode.moving) < 0)
                d->parts()[gMode.moving] = gMode.savedEntry;
            rebuildDesignLayout();
        }
        gMode.outlineX = -1;
        gMode.candidateValid = false;
        return;
    case kCmdPut:
        if (gMode.candidateValid && d != nullptr) {
            (void)addPlacedPart(gMode.candidate); // a refusal is shown and changes nothing
            rebuildDesignLayout();
            gMode.outlineX = -1;
        }
        gMode.candidateValid = false;
        return;
    default:
        return;
    }
}

int countFreeUserTypes() {
    int n = 0;
    // Counts user types in the inclusive range kFirstUserType to kLastUserType for which
    // checkUDexistence does not return 1.
    for (WORD type = kFirstUserType; type <= kLastUserType; ++type)
        if (checkUDexistence(type) != 1) ++n;
    return n;
}

int announceRemainingDesigns() {
    const int n = countFreeUserTypes();
    // Gives -1 when no type is free, or when findFreeUserType finds none after the count notice;
    // otherwise it gives the free type.
    if (n == 0) {
        notice("これ以上艦船は作れません");
        return -1;
    }
    char text[64];
    std::snprintf(text, sizeof text, sj("残り%d隻設計可能です"), n);
    designPrompts().notice(text);
    const WORD type = findFreeUserType();
    return type == kNoFreeUnitType ? -1 : type;
}

int startDesignMode() {
    // The background is drawn before the menus open, so they appear over the design screen. A
    // return of 1 means a design is open, and 0 means the mode should end.
    gMode.screenUp = mainWindow() != nullptr && gMode.exitMessage != 0;
    if (gMode.screenUp) {
        getMemDC(0);
        drawBackBitmap(loadResString(kBackgroundName));
        releaseMemDC(0);
        InvalidateRect(mainWindow(), nullptr, FALSE);
        UpdateWindow(mainWindow());
    }
    const int type = announceRemainingDesigns();
    gMode.designType = type < 0 ? kNoType : static_cast<WORD>(type);
    int isNew = 1;
    const int hull = openDesignMenu(type < 0 ? kDesignMenuDeleteOnly : 0, &isNew);
    if (hull < 0) {
        gMode.designType = kNoType;
        return 0;
    }
    // A deletion in the menu may have freed a type.
    if (gMode.designType == kNoType) {
        const WORD free = findFreeUserType();
        if (free == kNoFreeUnitType) return 0;
        gMode.designType = free;
    }
    if (isNew != 0) beginNewDesign(static_cast<BYTE>(hull));
    // Developer mode comes from the override key and opens the tech-points prompt.
    gMode.developerMode = static_cast<BYTE>(checkOverrideKey());
    if (gMode.developerMode != 0) developerTechInput();
    redrawScreen();
    return 1;
}

int openDesignMenu(DWORD mask, int* isNew) {
    *isNew = 1;
    HWND window = mainWindow();
    for (;;) {
        int classRow = -1;
        if (designRequestActive()) {
            classRow = designRequestClassKind() == 128 ? 1 : 0;
        } else if (hasPlayerDesign() != 0) {
            const DWORD enable = mask != 0                   ? mask
                                 : hasDeletableDesign() != 0 ? kDesignMenuAll
                                                             : kDesignMenuNewOnly;
            // Item i is enabled by bit i of the mask, the menus by bit 31 - i.
            DWORD bits = 0;
            // For example, enable 0b011 gives bits 0x80000000 | 0x40000000 = 0xC0000000, which
            // enables the new and reference items and leaves delete disabled.
            for (int i = 0; i < 3; ++i)
                if ((enable & (1u << i)) != 0) bits |= 0x80000000u >> i;
            const int choice = designPrompts().menu({sj("新規設計"), sj("参照設計"), sj("艦船削除")}, bits);
            if (choice < 0) return -1;
            if (choice == 1) {
                const WORD record = gDialogs.list(window, 1);
                // A cancelled or out-of-range reference choice returns to the first menu.
                if (record == kNoDesignChosen || record >= kShipDesignCount) continue;
                loadReferenceDesign(record);
                *isNew = 0;
                return getShipDesignHull(record);
            }
            if (choice == 2) {
                const WORD record = gDialogs.list(window, 0);
                // A cancelled list deletes nothing.
                if (record != kNoDesignChosen && record < kShipDesignCount)
                    killUnitUser(static_cast<WORD>(kFirstDesignType + record));
                // After a delete a type may be free, so a delete-only mask opens to the full
                // choice. With no designs left and no free type, it gives up.
                if (mask == kDesignMenuDeleteOnly) mask = 0;
                if (mask == 0 && hasPlayerDesign() == 0 && countFreeUserTypes() == 0) return -1;
                continue;
            }
        }
        // A delete-only mask never reaches the class or hull menus.
        if (mask == kDesignMenuDeleteOnly) return -1;
        if (classRow < 0) {
            classRow = designPrompts().menu(
                {sj(" 空母 "), sj(" 戦艦 "), sj("巡洋艦"), sj("駆逐艦"), sj("潜水艦")}, 0xF8000000u);
            if (classRow < 0) return -1;
        }
        // Inclusive hull ranges per class row. Row 2 covers hulls 14 to 22, nine items with bits
        // 31 to 23, and choice 3 returns hull 17. Cancelling the hull menu returns to the top of
        // the loop.
        static constexpr std::array<std::array<BYTE, 2>, 5> kClassHulls{
            {{0, 5}, {6, 13}, {14, 22}, {23, 26}, {27, 31}}};
        const auto& range = kClassHulls[static_cast<std::size_t>(classRow)];
        std::vector<std::string> names;
        DWORD bits = 0;
        for (BYTE h = range[0]; h <= range[1]; ++h) {
            names.emplace_back(sj(hullMenuName(h)));
            bits |= 0x80000000u >> (h - range[0]);
        }
        const int choice = designPrompts().menu(names, bits);
        if (choice >= 0) return range[0] + choice;
    }
}

void loadReferenceDesign(WORD record) {
    if (getShipDesign(record) == nullptr) return;
    const BYTE hull = getShipDesignHull(record);
    if (hull >= kHullKindCount) return;
    // beginNewDesign clears the design for the record's hull before its parts, protection (clamped
    // to the last setting), electronics and torpedo loads are copied in.
    beginNewDesign(hull);
    WorkingDesign* d = getWorkingDesign();
    (void)enterShipDesignParts(record); // the parts it drops are reported, naming the record
    d->protection = std::min<BYTE>(getShipDesignArmour(record), kProtectionSettings - 1);
    d->electronics = getShipDesignElectronics(record);
    for (WORD k = 0; k < kArmamentGroups; ++k)
        d->torpedoLoad[k] = getShipDesignTorpedoLoad(record, k);
    rebuildDesignLayout();
}

void nameDesign() {
    WorkingDesign* d = getWorkingDesign();
    if (d == nullptr) return;
    // Choice 0 opens free entry, and choice 1 opens the name candidates.
    const int choice = designPrompts().menu({sj("艦型名入力"), sj("艦型名候補")}, 0xC0000000u);
    if (choice < 0) return;
    char buffer[kUnitNameBufferSize + 2] = {};
    std::memcpy(buffer, d->hull.name.data(),
                std::min<std::size_t>(d->hull.name.size(), kUnitNameBufferSize - 1));
    // The name without its "型".
    const std::size_t length = std::strlen(buffer);
    if (length >= 2) buffer[length - 2] = 0;
    if (gDialogs.name(mainWindow(), choice, designUnitKind(d->hullKind), buffer) != 1) return;
    buffer[kUnitNameBufferSize - 1] = 0;
    // The given name is cut to 10 bytes before "型" is appended and its uniqueness is checked; a
    // clash leaves the old name.
    cutTextToLimit(buffer, 10);
    // The candidates are padded to their width: the class is named by the name alone, and nothing
    // but blanks makes no name.
    const std::string_view given = withoutPadding(buffer);
    if (given.empty()) return;
    std::string name = std::string(given) + sj("型");
    if (checkNameUnique(name.c_str(), 0) == 0) {
        notice("同名称の艦船が存在します");
        return;
    }
    d->hull.name.fill(0);
    std::memcpy(d->hull.name.data(), name.data(), std::min(name.size(), d->hull.name.size()));
    drowDesignPerformance();
}

int finishDesign() {
    // A verdict of 0 keeps the design open and returns 0 with the screen still up. A verdict of 1
    // completes the design into designType. Any other verdict, including the -1 left when there is
    // no type or no design, discards it. An active request is told the outcome either way.
    int verdict = -1;
    if (gMode.designType != kNoType && getWorkingDesign() != nullptr) {
        drowDesignPerformance();
        verdict = checkDesign(!designRequestActive());
        if (verdict == 0) return 0;
    }
    if (verdict == 1)
        completeDesign(gMode.designType);
    else
        gMode.designType = kNoType;
    if (designRequestActive()) storeDesignRequestResult(gMode.designType == kNoType ? -1 : gMode.designType);
    freeDesignBuffers();
    gMode.screenUp = false;
    if (gMode.designType == kNoType) return -1;
    if (designPrompts().yesNo(sj("詳細を表示します")) == 1) openWeaponDetail(mainWindow(), gMode.designType);
    return gMode.designType;
}

void developerTechInput() {
    // A negative answer leaves the points unchanged.
    if (checkOverrideKey() == 0) return;
    const long points = designPrompts().number(sj("技術力を入力してください。"), 3000, getCDsPoint(0));
    if (points >= 0) setCDsPoint(0, static_cast<WORD>(points));
}

void repaintDesignGrids() {
    const WorkingDesign* d = getWorkingDesign();
    if (!gMode.screenUp || d == nullptr || d->upperView == nullptr || d->lowerView == nullptr) return;
    getMemDC(0);
    // Both view bitmaps go to the grid origins, and one invalidation covers the span from the
    // upper grid's top to the lower grid's bottom.
    blitBitmap(kGridLeft, kUpperGridTop, d->upperView, 0, 0, kHullPictureWidth, kHullViewHeight);
    blitBitmap(kGridLeft, kLowerGridTop, d->lowerView, 0, 0, kHullPictureWidth, kHullViewHeight);
    releaseMemDC(0);
    invalidate(kGridLeft, kUpperGridTop, kHullPictureWidth, kLowerGridTop + kHullViewHeight - kUpperGridTop);
}

BYTE getDesignState() {
    return gMode.state;
}

WORD getDesignType() {
    return gMode.designType;
}

WORD getDesignHotCommand() {
    return gMode.hotCommand;
}

BYTE getDesignDragArmed() {
    return gMode.dragArmed;
}

WORD getDesignHandRow() {
    return gMode.handRow;
}

void setDesignModeDialogs(const DesignModeDialogs* dialogs) {
    // Null restores the real dialogs.
    gDialogs = dialogs != nullptr ? *dialogs : kRealDialogs;
}
