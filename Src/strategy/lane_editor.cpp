/*
 * Runs the single lane edit, which all functions here share through gEdit. openLaneEditor asks
 * gCalls.chooseSlot for a slot and saves all kMovPoints points of that lane. It then writes point
 * 0 as the base's position and sets next to 1. Each addLanePoint writes the next point with an end
 * mark behind it, until a base is reached, the last point is clicked again, or the lane is full.
 * cancelLaneEdit writes the saved points back. Every way out goes through endLaneEdit, which
 * restores the plain map view. The slot list is a line menu painted here. The calls table lets a
 * test stand in for the list and the notice.
 */
#include "strategy/lane_editor.h"

#include <array>
#include <cstring>
#include <string>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/game_state.h"
#include "data/map_point.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "shell/cursor_keyboard.h"
#include "shell/drawing.h"
#include "shell/notices.h"
#include "shell/popup_menus.h"
#include "shell/state_resets.h"
#include "strategy/main_mode.h"
#include "strategy/map_candidates.h"
#include "strategy/map_commands.h"
#include "strategy/map_orders.h"
#include "strategy/target_picking.h"
#include "strategy/view_sel_map.h"

namespace {

constexpr int kRowHeight = 16;
constexpr int kListWidth = 160;
// 8 pixels of margin above and below one row per slot; six slots give 8 + 96 + 8 = 112.
constexpr int kListHeight = 8 + kMovSlots * kRowHeight + 8;

// editing guards every entry point. next is the index the next click writes, and saved holds the
// lane as it was before the edit, for cancelLaneEdit.
struct LaneEdit {
    bool editing = false;
    WORD base = 0;
    WORD slot = 0;
    WORD next = 1;
    std::array<DWORD, kMovPoints> saved{};
};
LaneEdit gEdit;

// Point k of the lane being edited; a read that sets nothing leaves 0.
DWORD lanePoint(WORD k) {
    DWORD p = 0;
    getMovValue(gEdit.base, gEdit.slot, k, &p);
    return p;
}

void redrawMap() {
    // Posts the redraw rather than drawing, so the map repaints through its own message.
    if (HWND main = mainWindow()) PostMessageA(main, kMsgMapRedraw, 0, 0);
}

// ---- the slot list ----

struct LaneSlotMenu : LineMenuDesc {
    WORD base = 0;
};

void paintSlotMenu(LineMenuDesc* desc) {
    fillBox(0, 0, desc->width, desc->height, kPanelBlack);
    drawBevelFrame(7, 7, desc->width - 8, 8 + kMovSlots * kRowHeight, kPanelDark, kPanelLight);
}

void drawSlotRows(LineMenuDesc* desc, int) {
    const auto* menu = static_cast<LaneSlotMenu*>(desc);
    for (WORD slot = 0; slot < kMovSlots; ++slot) {
        const int y = 8 + kRowHeight * slot;
        fillBox(8, y, desc->width - 16, kRowHeight, kDialogPanel);
        COLORREF colour = kPaletteWhite;
        // A slot without a lane keeps a blank panel row and no name.
        if (laneSlotRow(menu->base, slot, &colour) != 1) continue;
        const BYTE* name = pgetBDnameBase(laneNeighbour(menu->base, slot));
        if (name == nullptr) continue;
        const char* text = reinterpret_cast<const char*>(name);
        // The base name field need not be terminated, so strnlen bounds it to kBaseNameBytes.
        drawTextN(16, y, std::string(text, strnlen(text, kBaseNameBytes)).c_str(), colour, 16);
    }
}

// A row without a lane is passed over: the list stays open until a lane or nothing is chosen.
void slotMenuCallback(HWND menu, int choice, LineMenuDesc* desc) {
    const auto* list = static_cast<LaneSlotMenu*>(desc);
    // A negative choice closes with 0, and a chosen row closes with choice + 1, so 0 keeps meaning
    // "nothing chosen".
    if (choice < 0) {
        EndDialog(menu, 0);
        return;
    }
    if (choice < kMovSlots && laneSlotRow(list->base, static_cast<WORD>(choice), nullptr) == 1)
        EndDialog(menu, choice + 1);
}

constexpr HotSpot kSlotRowSpot{0, 0, kListWidth - 17, kRowHeight - 1, 3, 0, 0, 0, 0};

WORD realChooseSlot(HWND window, int x, int y, WORD base) {
    LaneSlotMenu menu{};
    menu.base = base;
    menu.x = static_cast<std::int16_t>(x);
    menu.y = static_cast<std::int16_t>(y);
    menu.width = kListWidth;
    menu.height = kListHeight;
    menu.rowHeight = kRowHeight;
    menu.visibleRows = kMovSlots;
    menu.totalRows = kMovSlots;
    menu.rowX = 8;
    menu.firstRowY = 8;
    menu.spotsPerRow = 1;
    menu.rowTemplate = &kSlotRowSpot;
    menu.scrollX = -1;
    menu.paint = paintSlotMenu;
    menu.drawItems = drawSlotRows;
    const int chosen = selectLineMenu(window, &menu, slotMenuCallback);
    // Any answer outside 0 to kMovSlots - 1 becomes kNoLaneSlot, which openLaneEditor then
    // rejects.
    return chosen >= 0 && chosen < kMovSlots ? static_cast<WORD>(chosen) : kNoLaneSlot;
}

void realNotice(HWND window, const char* text) {
    NoticeDesc notice{-1, -1, 0, text, kPaletteWhite, kDialogPanel, 1};
    showNotice(window, &notice);
}

constexpr LaneEditorCalls kRealCalls{.chooseSlot = realChooseSlot, .notice = realNotice};
LaneEditorCalls gCalls = kRealCalls;
// At the values reset stage the edit is forgotten and the real calls come back.
const StateReset kStateReset(ResetStage::Values, [] { resetLaneEditor(); });

// A base stands at the clicked cell: the click's code names one, or several things are drawn there
// and one of them is a base at the cell.
bool baseClicked(DWORD code, DWORD cell) {
    if ((code & kSelBase) != 0) return true;
    if (code != kViewSelSeveral) return false;
    const WORD at[2] = {mapCellX(cell), mapCellY(cell)};
    // With several things drawn at the cell, a base counts only if searchBDposition finds one at
    // that cell.
    return searchBDposition(at) != 0;
}

} // namespace

int laneSlotRow(WORD base, WORD slot, COLORREF* colour) {
    // A base or slot out of range, or a neighbour that is not a base in the table, has no row.
    if (base >= getSDnumBase() || slot >= kMovSlots) return 0;
    if (laneNeighbour(base, slot) >= getSDnumBase()) return 0;
    DWORD first = 0;
    getMovValue(base, slot, 0, &first);
    // Point 0 with x all ones means the lane was never drawn; any other value means it was.
    if (colour != nullptr) *colour = (first & 0xFFFF) == 0xFFFF ? kLaneRowNew : kLaneRowDrawn;
    return 1;
}

void openLaneEditor(HWND window, int x, int y, WORD base) {
    // A second open during an edit is ignored.
    if (gEdit.editing || base >= getSDnumBase()) return;
    const WORD slot = gCalls.chooseSlot(window, x, y, base);
    // A closed list, or a slot laneSlotRow rejects, starts no edit.
    if (laneSlotRow(base, slot, nullptr) != 1) return;
    gEdit.editing = true;
    gEdit.base = base;
    gEdit.slot = slot;
    setSelectedUnit(base, slot);
    setViewMode(kViewFleetPick);
    // The lane is saved before point 0 is overwritten, so a cancel restores it whole.
    for (WORD k = 0; k < kMovPoints; ++k)
        gEdit.saved[k] = lanePoint(k);
    redrawMap();
    WORD at[2] = {0, 0};
    getBDposition(base, at);
    // Point 0 is forced to the base's own cell, so the first leg always starts at the base.
    setMovValue(base, slot, 0, packMapPoint(at[0], at[1]));
    gEdit.next = 1;
}

void addLanePoint(int x, int y) {
    if (!gEdit.editing) return;
    // The mask clears bit 15 of x and of y, the base and west flags, leaving the bare cell.
    const DWORD cell = mapPointAtPixel(x, y) & 0x7FFF7FFF;
    const DWORD prev = lanePoint(static_cast<WORD>(gEdit.next - 1));
    // Checked before the full lane is refused, so that a lane of nine points can be kept too.
    if (mapCellX(prev) == mapCellX(cell) && mapCellY(prev) == mapCellY(cell)) {
        endLaneEdit();
        redrawMap();
        return;
    }
    // With next at 9 every point is used; from then on only the repeat click above still ends the
    // edit.
    if (gEdit.next >= kLaneFull) return;
    const bool atBase = baseClicked(codeAtPixel(x, y), cell);
    // The new point carries the west flag worked out against the previous point.
    DWORD p = withWestFlag(prev, cell);
    // When checkRouteLine refuses the leg, nothing is written and next is unchanged, so the user
    // can click elsewhere.
    if (checkRouteLine(prev, p) != 1) {
        gCalls.notice(mainWindow(), sj("移動不可能な場所が航路にあります"));
        return;
    }
    if (atBase) p |= kLaneAtBase;
    setMovValue(gEdit.base, gEdit.slot, gEdit.next, p);
    ++gEdit.next;
    // The end mark after the new point stops the drawn lane there. For example, at next 1 a click
    // writes point 1, next becomes 2, and point 2 becomes the end mark. Once the ninth point is
    // written, no mark follows.
    if (gEdit.next < kLaneFull) setMovValue(gEdit.base, gEdit.slot, gEdit.next, kLaneEndMark);
    // A lane reaching a base is done. The edit ends here as every edit does: ending it as a unit's
    // pick would put a unit's saved route back into whatever the base and slot name as a unit.
    if (atBase) endLaneEdit();
    redrawMap();
}

void cancelLaneEdit() {
    if (!gEdit.editing) return;
    // All points are restored, point 0 included, since openLaneEditor overwrote it.
    for (WORD k = 0; k < kMovPoints; ++k)
        setMovValue(gEdit.base, gEdit.slot, k, gEdit.saved[k]);
    endLaneEdit();
    redrawMap();
}

void endLaneEdit() {
    gEdit.editing = false;
    setViewMode(kViewPlainMap);
    // Clicks queued during the edit are dropped, so none of them act on the plain map.
    flushInput();
    setStrCommandBarState();
}

void drawEditedLane() {
    if (!gEdit.editing) return;
    WORD view[2] = {0, 0};
    getUDviewPos(view);
    // The first visible cell, in cells, from the view's pixel position.
    const POINT first{view[0] / kStrCellPixels, view[1] / kStrCellPixels};
    DWORD prev = lanePoint(0);
    for (WORD k = 1; k < kMovPoints; ++k) {
        const DWORD p = lanePoint(k);
        // Drawing stops at the first point with either half all ones, such as kLaneEndMark.
        if ((p & 0xFFFF) == 0xFFFF || (p >> 16) == 0xFFFF) break;
        drawRouteLeg(prev, p, first);
        prev = p;
    }
}

int isLaneEdited() {
    return gEdit.editing ? 1 : 0;
}

WORD getLanePointIndex() {
    return gEdit.next;
}

void setLaneEditorCallsForTest(const LaneEditorCalls* calls) {
    gCalls = calls != nullptr ? *calls : kRealCalls;
}

void resetLaneEditor() {
    gEdit = LaneEdit{};
    gCalls = kRealCalls;
}
