/*
 * Runs the fleet and squadron line-up dialogs over one shared state, gLine. Each entry function
 * fills gLine with the ships' unit keys, and runLineUp copies every ship's place, allocates the
 * selection map and runs LineUpDialog, whose initDialog creates a list child window and a grid
 * child window. Each grid paint draws every ship's mark and records key + 1 in the selection map
 * under it; a press reads that map back to pick a ship and start a drag, and the release writes
 * the new place at once. When the dialog ends, runLineUp either compares the places with the
 * copies (決定) or writes the copies back, then frees the map and clears gLine.
 */
#include "command/line_up_dialogs.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "Class/window_object.h"
#include "command/corps_member_dialog.h"
#include "command/damage_status_dialog.h"
#include "command/list_page_drawing.h"
#include "data/corps_table.h"
#include "data/fleet_line_sel_map.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/floating_windows.h"
#include "shell/hot_spots.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"
#include "shell/wait_ticks.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/fleet_organisation.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"
#include "strategy/opening_screen.h"
#include "strategy/window_places.h"

namespace {

// String table entry whose text is the file drawn as the dialog background by drowMakeBack.
constexpr UINT kMakeBackFile = 1317;
// destroyDialog saves the dialog's screen top-left under these INI keys, and initDialog passes the
// same keys to keptOrFirstPlace when it opens.
constexpr const char* kIniSection = "WINDOW";
constexpr const char* kIniKeyX = "MakeLineX";
constexpr const char* kIniKeyY = "MakeLineY";
// Upper bound on the ships gathered by runFleetLineDialog; any key beyond it is dropped.
constexpr std::size_t kShipListSize = 2040;
// A mark is 16 pixels square; the selection map works at half the pixel scale, so a mark covers
// kMarkSize / 2 = 8 map cells each way.
constexpr int kMarkSize = 16;
// Inverting twice restores the pixels, so an even count leaves the mark as it was after the blink.
constexpr int kBlinks = 4;
constexpr int kGridWidth = 144;
constexpr int kGridHeight = 168;
// Grid rule spacing: 128 / 16 gives 8 rules in each direction.
constexpr int kGridCell = 16;
constexpr int kButtonWidth = 48;
constexpr int kButtonHeight = 18;
constexpr int kButtonY = 360;

// The fleet list window: 19 rows of 16 pixels under a title bar, and the scroll bar at its right.
constexpr int kFleetListWidth = 336;
// Rows run from kListTop = 32 down to 32 + 19 × 16 = 336, which fits inside the 344-pixel height.
constexpr int kFleetListHeight = 344;
constexpr int kFleetRows = 19;
constexpr int kFleetRowHeight = 16;
constexpr int kFleetRowLeft = 8;
constexpr int kFleetRowWidth = 288;
constexpr int kListTop = 32;
// Ship names start at this x; the squadron name of a flagship row starts at kFleetRowLeft.
constexpr int kShipNameX = 136;
// The fleet name in the header band is drawn with at most 14 bytes.
constexpr int kFleetNameBytes = 14;

enum class LineKind { Fleet, Corps };

// What differs between the two dialogs.
struct LineLayout {
    int templateId;
    const char* caption;
    const char* gridTitle;
    int status;
    int decide;
    int cancel;
    // listAt and gridAt are offsets in the dialog's client area; initDialog adds clientOrigin to
    // them.
    POINT listAt;
    SIZE listSize;
    POINT gridAt;
};

constexpr LineLayout kFleetLayout{kFleetLineTemplate,
                                  "艦隊隊列",
                                  "    艦隊隊列",
                                  kFleetLineStatus,
                                  kFleetLineDecide,
                                  kFleetLineCancel,
                                  {272, 16},
                                  {kFleetListWidth, kFleetListHeight},
                                  {96, 80}};
// The squadron list window takes the squadron member panel's size, so paintCorpsList can draw the
// panel at once.
constexpr LineLayout kCorpsLayout{
    kCorpsLineTemplate, "戦隊隊列",       "    戦隊隊列", kCorpsLineStatus,
    kCorpsLineDecide,   kCorpsLineCancel, {320, 40},      {kCorpsMemberWidth, kCorpsMemberHeight},
    {144, 80}};

// One global instance serves whichever dialog is open; it is cleared on a value reset, at the
// start of each entry function and at the end of runLineUp.
struct LineState {
    LineKind kind = LineKind::Fleet;
    WORD country = 0;
    WORD unit = 0; // the fleet or the squadron
    std::vector<WORD> ships;
    // Indexed in step with ships; runLineUp writes these back on cancel or compares against them
    // on 決定.
    std::vector<WORD> copies; // each ship's place when the dialog opened
    // The fleet list's scroll bar; runLineUp sets its count to the number of ships.
    ListScrollState scroll{304, 24, 296, 0, kFleetRows, 0};
    // Index into ships, or -1 while no ship is picked.
    int selected = -1;
    // Holds key + 1 exactly as read from the selection map; 0 while nothing is dragged.
    WORD dragged = 0; // the dragged ship's selection map value
    // The drag box's cell, 0 to kLineDragCells - 1, each cell 8 pixels wide.
    int cellX = 0;
    int cellY = 0;
    bool dragging = false;
    // Set while a click is handled (the blink waits let other messages in): the buttons, the
    // close box and the list do nothing meanwhile.
    bool busy = false;
    // Hot spot index returned by trackHotSpot, fed back on the next move; -1 for none.
    int hot = -1;
    HWND dialog = nullptr;
    HWND list = nullptr;
    HWND grid = nullptr;
};
LineState gLine;
const StateReset kStateReset(ResetStage::Values, [] { gLine = LineState{}; });

const LineLayout& layout() {
    return gLine.kind == LineKind::Fleet ? kFleetLayout : kCorpsLayout;
}

// A ship key packs the country and the troop index; these unpack it for the troop accessors.
WORD shipCountry(WORD key) {
    return unitKeyCountry(key);
}
WORD shipTroop(WORD key) {
    return unitKeyIndex(key);
}

// A ship's place: its fleet relation, or in the squadron dialog its place relative to the
// squadron flagship; x in the low byte, y in the high byte.
WORD readPlace(WORD key) {
    // The squadron dialog reads the place as a return value, the fleet dialog through an
    // out-parameter.
    if (gLine.kind == LineKind::Corps) return getTDfFlagship(shipCountry(key), shipTroop(key));
    WORD place = 0;
    getTDrelaFleet(shipCountry(key), shipTroop(key), &place);
    return place;
}
void writePlace(WORD key, WORD place) {
    if (gLine.kind == LineKind::Corps)
        setTDfFlagship(shipCountry(key), shipTroop(key), place);
    else
        setTDrelaFleet(shipCountry(key), shipTroop(key), &place);
}
// Each byte is sign-extended, so a low byte of 0xFC gives x = -4, a place left of the origin.
int placeX(WORD place) {
    return static_cast<std::int8_t>(place & 0xFF);
}
int placeY(WORD place) {
    return static_cast<std::int8_t>(place >> 8);
}
POINT markAt(WORD key) {
    const WORD place = readPlace(key);
    // Marks are drawn at twice the place from the grid corner: place (20, 8) lands at (48, 48).
    return POINT{kLineGridLeft + 2 * placeX(place), kLineGridTop + 2 * placeY(place)};
}

bool hasFlagship(WORD country, WORD squadron) {
    const WORD flagship = getCpDnoFlagship(country, squadron);
    // A squadron counts as having a flagship only when its flagship number is set and
    // checkTDexistence returns 1 for that troop.
    return flagship != kNoTroopNumber && checkTDexistence(country, flagship) == 1;
}

// The ship that leads the grid's drawing: the fleet's flagship ship or the squadron's flagship;
// kNoTroopNumber when there is none.
WORD leadingShip() {
    WORD squadron = gLine.unit;
    if (gLine.kind == LineKind::Fleet) {
        const BYTE flagshipSquadron = getFDnoFlagship(gLine.country, gLine.unit);
        // A fleet flagship squadron number at or above kSquadronsPerPower means the fleet has no
        // flagship squadron.
        if (flagshipSquadron >= kSquadronsPerPower) return kNoTroopNumber;
        squadron = flagshipSquadron;
    }
    return hasFlagship(gLine.country, squadron) ? getCpDnoFlagship(gLine.country, squadron) : kNoTroopNumber;
}

// Linear search; -1 when the key is not among the listed ships.
int indexOfShip(WORD key) {
    const auto it = std::find(gLine.ships.begin(), gLine.ships.end(), key);
    return it == gLine.ships.end() ? -1 : static_cast<int>(it - gLine.ships.begin());
}

void repaint(HWND window) {
    if (window == nullptr) return;
    // FALSE skips erasing, since each paint fills its whole window; UpdateWindow paints before
    // returning.
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

// Draws on the grid's DC outside WM_PAINT; the blink and the drag box both rely on a second
// inversion to erase the first.
void invertOnGrid(int x, int y) {
    if (gLine.grid == nullptr) return;
    PaletteDrawing scope(gLine.grid);
    invertRectangle(x, y, kMarkSize, kMarkSize);
}

void invertDragBox() {
    // The cell is scaled by 8 pixels: cell (3, 5) inverts the 16-pixel box at (32, 72).
    invertOnGrid(kLineGridLeft + 8 * gLine.cellX, kLineGridTop + 8 * gLine.cellY);
}

// The selected ship's mark blinks four times on the grid (a squadron without a flagship shows no
// marks, so nothing blinks).
void blinkSelected() {
    if (gLine.selected < 0) return;
    // Without a squadron flagship paintGrid draws no marks, so there is nothing to blink.
    if (gLine.kind == LineKind::Corps && leadingShip() == kNoTroopNumber) return;
    const POINT at = markAt(gLine.ships[static_cast<std::size_t>(gLine.selected)]);
    for (int i = 0; i < kBlinks; ++i) {
        invertOnGrid(at.x, at.y);
        waitTicks(kBlinkTicks);
    }
}

void selectRow(int index) {
    // busy stays set across the blink's waits, so clicks arriving meanwhile are ignored by every
    // handler.
    gLine.busy = true;
    gLine.selected = index;
    repaint(gLine.list);
    blinkSelected();
    gLine.busy = false;
}

// ---- the grid window ----

void paintGrid() {
    fillWinBack(0, 0, kGridWidth, kGridHeight);
    drowTitleFrame(kGridWidth, sj(layout().gridTitle));
    // The map is rebuilt on every paint, so it only ever holds the marks just drawn.
    clearFleetLineSelMap();
    fillBox(kLineGridLeft, kLineGridTop, kLineGridSize, kLineGridSize, kPageRow);
    for (int i = 0; i < kLineGridSize / kGridCell; ++i) {
        const int x = kLineGridLeft + kGridCell * i;
        const int y = kLineGridTop + kGridCell * i;
        drawLine(x, kLineGridTop, x, kLineGridTop + kLineGridSize - 1, kPageRowRule);
        drawLine(kLineGridLeft, y, kLineGridLeft + kLineGridSize - 1, y, kPageRowRule);
    }
    const WORD lead = leadingShip();
    // A squadron without a flagship leaves an empty grid and an empty map, so nothing can be
    // picked or dragged.
    if (gLine.kind == LineKind::Corps && lead == kNoTroopNumber) return;
    std::vector<WORD> order;
    order.reserve(gLine.ships.size());
    const WORD leadKey = makeUnitKey(gLine.country, lead);
    // The lead is put first only when it is among the listed ships, so it is drawn first and later
    // marks are drawn over it.
    if (lead != kNoTroopNumber && indexOfShip(leadKey) >= 0) order.push_back(leadKey);
    for (WORD key : gLine.ships)
        if (key != leadKey || lead == kNoTroopNumber) order.push_back(key);
    for (WORD key : order) {
        const WORD place = readPlace(key);
        const int x = placeX(place), y = placeY(place);
        drowFormationMark(kLineGridLeft + 2 * x, kLineGridTop + 2 * y,
                          getUDtype(getTDnoUnit(shipCountry(key), shipTroop(key))), 0);
        // A place off the plane (only a damaged record has one) gets no cells: it cannot be picked.
        constexpr int kSpan = kMarkSize / 2;
        // Map cells hold key + 1 so that 0 means empty; place (10, 4) fills cells x 10–17, y 4–11.
        if (x >= 0 && y >= 0 && x + kSpan <= kFleetLineSelMapSide && y + kSpan <= kFleetLineSelMapSide)
            rsetFleetLineSelMap(x, y, kSpan, kSpan, static_cast<WORD>(key + 1));
    }
    // A repaint during a drag would wipe the inverted box, so it is inverted again here.
    if (gLine.dragging)
        invertRectangle(kLineGridLeft + 8 * gLine.cellX, kLineGridTop + 8 * gLine.cellY, kMarkSize,
                        kMarkSize);
}

bool inGrid(int x, int y) {
    return x >= kLineGridLeft && x < kLineGridLeft + kLineGridSize && y >= kLineGridTop &&
           y < kLineGridTop + kLineGridSize;
}

// Pixel to 8-pixel drag cell, clamped to 0–14: x = 100 gives (100 - 8) / 8 = 11; the last cell,
// 14, drops at place 56.
int dragCell(int v, int origin) {
    return std::clamp((v - origin) / 8, 0, kLineDragCells - 1);
}

// Brings the row into view, in the middle of the list when it was out of it.
void showRow(int index) {
    ListScrollState& s = gLine.scroll;
    // The squadron list never scrolls, so there is nothing to bring into view.
    if (gLine.kind == LineKind::Corps) return;
    if (index >= s.top && index < s.top + s.visible) return;
    const int last = std::max(0, static_cast<int>(s.count) - static_cast<int>(s.visible));
    // With 40 ships, 19 visible and index 30, top becomes 30 - 9 = 21, which is also the last
    // allowed top.
    s.top = static_cast<std::uint16_t>(std::clamp(index - s.visible / 2, 0, last));
}

void gridPress(HWND window, int x, int y) {
    if (gLine.busy || gLine.dragging || !inGrid(x, y)) return;
    // Halving the grid offset turns the pixel into a selection map cell, matching the 2 × place
    // drawing scale.
    const WORD value = getFleetLineSelMap((x - kLineGridLeft) / 2, (y - kLineGridTop) / 2);
    if (value == 0) return;
    // The map stores key + 1, so subtracting 1 gives the ship key.
    const int index = indexOfShip(static_cast<WORD>(value - 1));
    if (index < 0) return;
    gLine.selected = index;
    showRow(index);
    repaint(gLine.list);
    gLine.dragged = value;
    gLine.cellX = dragCell(x, kLineGridLeft);
    gLine.cellY = dragCell(y, kLineGridTop);
    gLine.dragging = true;
    // Capturing the mouse keeps move and release messages coming even when the pointer leaves the
    // grid.
    SetCapture(window);
    invertDragBox();
}

void gridMove(int x, int y) {
    if (!gLine.dragging) return;
    const int cx = dragCell(x, kLineGridLeft), cy = dragCell(y, kLineGridTop);
    if (cx == gLine.cellX && cy == gLine.cellY) return;
    // The box is erased by inverting it at the old cell, then drawn at the new one.
    invertDragBox();
    gLine.cellX = cx;
    gLine.cellY = cy;
    invertDragBox();
}

void gridRelease() {
    if (!gLine.dragging) return;
    // Cleared before the repaint so paintGrid no longer draws the box.
    gLine.dragging = false;
    const WORD key = static_cast<WORD>(gLine.dragged - 1);
    // The place is 4 × cell in each axis (cell 11 gives 44) and is written to the record at once;
    // a cancel restores it from copies.
    writePlace(key, formationPlace(static_cast<BYTE>(kLinePlaceStep * gLine.cellX),
                                   static_cast<BYTE>(kLinePlaceStep * gLine.cellY)));
    gLine.dragged = 0;
    repaint(gLine.grid);
    ReleaseCapture();
    // The dropped ship is selected and scrolled into view in the list as well.
    const int index = indexOfShip(key);
    if (index >= 0) {
        gLine.selected = index;
        showRow(index);
        repaint(gLine.list);
    }
}

// ---- the list window ----

std::array<HotSpot, 3> listSpots() {
    // Three hot spots: the up arrow above the scroll track, the track itself and the down arrow
    // below it, identified by ids 0, 1 and 2.
    std::array<HotSpot, 3> spots{};
    const ListScrollState& s = gLine.scroll;
    setHotSpot(&spots[0], s.x, s.y - 16, 24, 16, 3, 0, 0, 0, 0);
    setHotSpot(&spots[1], s.x, s.y, 24, s.height, 1, 1, 0, 0, 0);
    setHotSpot(&spots[2], s.x, s.y + s.height, 24, 16, 3, 2, 0, 0, 0);
    return spots;
}

void paintFleetList() {
    fillWinBack(0, 0, kFleetListWidth, kFleetListHeight);
    const int right = kFleetRowLeft + kFleetRowWidth;
    drawBevelFrame(7, 7, right, 24, kPanelDark, kPanelLight);
    fillBox(8, 8, kFleetRowWidth, 16, kPageHeader);
    drawTextN(8, 8, reinterpret_cast<const char*>(pgetFDsName(gLine.country, gLine.unit)), kPaletteWhite,
              kFleetNameBytes);
    drawBevelFrame(7, kListTop - 1, right, kListTop + kFleetRows * kFleetRowHeight, kPanelDark, kPanelLight);
    drawListScrollButtons(&gLine.scroll);
    fitListScroll(&gLine.scroll);
    for (int r = 0; r < kFleetRows; ++r) {
        const int y = kListTop + kFleetRowHeight * r;
        // Rows past the last ship are still filled and ruled, but hold no text.
        const int index = gLine.scroll.top + r;
        fillBox(kFleetRowLeft, y, kFleetRowWidth, kFleetRowHeight,
                index == gLine.selected ? kPageHeaderText : kPageRow);
        drawLine(kFleetRowLeft, y + kFleetRowHeight - 1, right - 1, y + kFleetRowHeight - 1, kPageRowRule);
        if (index >= static_cast<int>(gLine.ships.size())) continue;
        const WORD key = gLine.ships[static_cast<std::size_t>(index)];
        const WORD c = shipCountry(key), t = shipTroop(key);
        // A flagship-type ship's row also shows its squadron's name in the left column.
        if (getTDtype(c, t) == kFlagshipType) {
            char name[kCorpsNameSize + 1] = {};
            getCpDsName(c, getTDnoCorps(c, t), name);
            drawText(kFleetRowLeft, y, name, kPaletteWhite);
        }
        drawTextN(kShipNameX, y, reinterpret_cast<const char*>(pgetTDsName(c, t)), kPaletteWhite,
                  static_cast<int>(kUnitNameSize));
    }
    // The whole window has just been repainted, so no hot spot is highlighted any more.
    gLine.hot = -1;
}

void fleetListPress(HWND window, int x, int y) {
    if (gLine.busy) return;
    auto spots = listSpots();
    const POINT p{x, y};
    // A press on a scroll hot spot is used up here; the list repaints only when scrollListStep
    // reports a change.
    for (const HotSpot& s : spots) {
        if (x < s.left || x > s.right || y < s.top || y > s.bottom) continue;
        if (scrollListStep(&gLine.scroll, s.id, p) != 0) repaint(window);
        return;
    }
    if (x < kFleetRowLeft || x >= kFleetRowLeft + kFleetRowWidth || y < kListTop ||
        y >= kListTop + kFleetRows * kFleetRowHeight)
        return;
    // Row plus scroll top: y = 100 is row (100 - 32) / 16 = 4, so with top 10 the ship index is
    // 14.
    const int index = (y - kListTop) / kFleetRowHeight + gLine.scroll.top;
    if (index < static_cast<int>(gLine.ships.size())) selectRow(index);
}

void fleetListMove(HWND window, int x, int y) {
    auto spots = listSpots();
    PaletteDrawing scope(window);
    // Only the fleet list has hot spots; listProc never sends moves here for the squadron list.
    gLine.hot = trackHotSpot(static_cast<int>(spots.size()), spots.data(), POINT{x, y}, 0, 0, gLine.hot);
}

void paintCorpsList() {
    drawCorpsMemberPanel(gLine.country, gLine.unit, gLine.ships, gLine.selected, 1);
}

void corpsListPress(int x, int y) {
    if (gLine.busy) return;
    // The squadron panel's rows span x 8 to 167; there is no scrolling, so the row number is the
    // ship index.
    if (x < 8 || x > 167 || y < kListTop || y > kListTop + kCorpsMemberRows * kCorpsMemberRowHeight - 1)
        return;
    const int index = (y - kListTop) / kCorpsMemberRowHeight;
    if (index < static_cast<int>(gLine.ships.size())) selectRow(index);
}

// ---- the two child windows ----

LRESULT childCommon(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Both child windows register with the palette on creation and leave it on destruction, and
    // pass palette changes to the shared handlers.
    switch (message) {
    case WM_CREATE:
        registerPalWindow(window);
        return 0;
    case WM_DESTROY:
        unregisterPalWindow(window);
        return 0;
    case WM_PALETTECHANGED:
        return onPaletteChanged(window, message, wParam, lParam);
    case WM_QUERYNEWPALETTE:
        return onQueryNewPalette(window, message, wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT listProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The coordinates are unpacked for every message, but used only by the mouse cases.
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    const bool fleet = gLine.kind == LineKind::Fleet;
    switch (message) {
    case WM_PAINT: {
        PalettePaint scope(window);
        if (fleet)
            paintFleetList();
        else
            paintCorpsList();
        return 0;
    }
    case WM_MOUSEMOVE:
        if (fleet) fleetListMove(window, x, y);
        return 0;
    case WM_LBUTTONDOWN:
        if (fleet)
            fleetListPress(window, x, y);
        else
            corpsListPress(x, y);
        return 0;
    default:
        return childCommon(window, message, wParam, lParam);
    }
}

LRESULT gridProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_PAINT: {
        PalettePaint scope(window);
        paintGrid();
        return 0;
    }
    case WM_LBUTTONDOWN:
        gridPress(window, x, y);
        return 0;
    case WM_MOUSEMOVE:
        gridMove(x, y);
        return 0;
    case WM_LBUTTONUP:
        gridRelease();
        return 0;
    default:
        return childCommon(window, message, wParam, lParam);
    }
}

// ---- the dialog ----

// The dialog's client origin in the main window's client area, where the child windows are placed
// from.
POINT clientOrigin(HWND dialog) {
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    if (HWND main = mainWindow()) ScreenToClient(main, &origin);
    return origin;
}

class LineUpDialog : public PaletteDialog {
  public:
    LONG onCommand(WindowMessage& msg) override {
        // Every button is ignored while a click is still being handled.
        if (gLine.busy) return 1;
        const int id = LOWORD(msg.wParam);
        const LineLayout& l = layout();
        if (id == l.status) {
            // 状況 does nothing until a ship is selected.
            if (gLine.selected < 0) return 1;
            const WORD key = gLine.ships[static_cast<std::size_t>(gLine.selected)];
            RECT r{};
            GetWindowRect(own, &r);
            // The damage status dialog opens at the line-up dialog's top-left corner.
            showDamageStatusDialog(own, r.left, r.top, shipCountry(key), shipTroop(key), 0);
        } else if (id == l.decide) {
            // The close result is what runLineUp tests: 1 for 決定, 0 for 取消.
            closeWindow(*this, 1);
        } else if (id == l.cancel) {
            closeWindow(*this, 0);
        }
        return 1;
    }
    LONG onClose(WindowMessage&) override {
        // The close box acts like 取消, except while a click is being handled.
        if (!gLine.busy) closeWindow(*this, 0);
        return 1;
    }

  protected:
    LONG initDialog(WindowMessage&) override {
        const LineLayout& l = layout();
        // The full window size for the fixed client size is what keptOrFirstPlace needs to choose
        // a position.
        RECT outer{0, 0, kLineUpClientWidth, kLineUpClientHeight};
        AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongA(own, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongA(own, GWL_EXSTYLE)));
        const POINT at =
            keptOrFirstPlace(kIniKeyX, kIniKeyY, SIZE{outer.right - outer.left, outer.bottom - outer.top});
        placeDialog(own, at.x, at.y, kLineUpClientWidth, kLineUpClientHeight, kPlaceClientSize);
        const DlgItemRow rows[] = {{l.status, 64, kButtonY, kButtonWidth, kButtonHeight},
                                   {l.decide, 128, kButtonY, kButtonWidth, kButtonHeight},
                                   {l.cancel, 192, kButtonY, kButtonWidth, kButtonHeight}};
        layoutDlgItems(own, rows, 3);
        // A damaged sheet is reported by its loader; the dialog then draws without the marks.
        (void)loadFormationBitmap();
        // Set before the children exist, so lineUpView already reports the dialog while they are
        // created.
        gLine.dialog = own;
        // The children are placed from the dialog's client origin in the main window, plus the
        // layout's offsets.
        const POINT origin = clientOrigin(own);
        constexpr DWORD kChild = WS_CHILD;
        gLine.list = createGlobalWindow(origin.x + l.listAt.x, origin.y + l.listAt.y, l.listSize.cx,
                                        l.listSize.cy, own, kChild, listProc);
        gLine.grid = createGlobalWindow(origin.x + l.gridAt.x, origin.y + l.gridAt.y, kGridWidth, kGridHeight,
                                        own, kChild, gridProc);
        for (HWND w : {gLine.list, gLine.grid}) {
            // A child window that could not be created is skipped; its handle stays null.
            if (w == nullptr) continue;
            ShowWindow(w, SW_SHOW);
            UpdateWindow(w);
        }
        return 1;
    }
    void destroyDialog() override {
        // A dialog destroyed mid-drag must give the mouse capture back.
        if (gLine.dragging) ReleaseCapture();
        gLine.dragging = false;
        for (HWND* w : {&gLine.list, &gLine.grid}) {
            if (*w != nullptr) destroyGlobalWindow(*w);
            *w = nullptr;
        }
        freeFormationBitmap();
        RECT r{};
        GetWindowRect(own, &r);
        // The window's screen top-left is saved so the next dialog opens in the same place.
        rememberIniInt(kIniSection, kIniKeyX, r.left);
        rememberIniInt(kIniSection, kIniKeyY, r.top);
        gLine.dialog = nullptr;
    }
    void paint() override { drowMakeBack(); }
};

DialogTemplate lineUpTemplate(const LineLayout& l) {
    DialogTemplate t;
    // Buttons are created at (0, 0); initDialog moves them into their row through layoutDlgItems.
    t.id = l.templateId;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = sj(l.caption);
    t.width = kLineUpClientWidth;
    t.height = kLineUpClientHeight;
    const DWORD button = BS_OWNERDRAW | WS_VISIBLE;
    t.items.push_back({"BUTTON", l.status, sj("状況"), button, 0, 0, 0, kButtonWidth, kButtonHeight});
    t.items.push_back({"BUTTON", l.decide, sj("決定"), button, 0, 0, 0, kButtonWidth, kButtonHeight});
    t.items.push_back({"BUTTON", l.cancel, sj("取消"), button, 0, 0, 0, kButtonWidth, kButtonHeight});
    return t;
}

// Both templates are built and registered during static initialisation, before any dialog can run.
const DialogTemplateRegistration gFleetLineTemplate{lineUpTemplate(kFleetLayout)};
const DialogTemplateRegistration gCorpsLineTemplate{lineUpTemplate(kCorpsLayout)};

// Runs the dialog over the ships listed in gLine: places copied first, compared on 決定, put back
// otherwise.
int runLineUp(HWND owner) {
    gLine.copies.clear();
    for (WORD key : gLine.ships)
        gLine.copies.push_back(readPlace(key));
    // The scroll bar's range is the ship count, set before the dialog can paint.
    gLine.scroll.count = static_cast<std::uint16_t>(gLine.ships.size());
    // The map must exist before the first grid paint and is freed only after the dialog ends.
    allocFleetLineSelMap();
    LineUpDialog dialog;
    const LONG result = runDialog(dialog, owner, layout().templateId);
    // A result of -1 means the dialog could not be made, which ends the game.
    if (result == -1) abortGameOnError();
    int changed = 0;
    for (std::size_t i = 0; i < gLine.ships.size(); ++i) {
        // On 決定 the loop stops at the first ship whose place differs; on any other result it
        // writes every copy back.
        if (result == 1) {
            if (readPlace(gLine.ships[i]) != gLine.copies[i]) {
                changed = 1;
                break;
            }
        } else {
            writePlace(gLine.ships[i], gLine.copies[i]);
        }
    }
    freeFleetLineSelMap();
    // Clearing gLine afterwards makes lineUpView report no open dialog.
    gLine = LineState{};
    return changed;
}

} // namespace

int runFleetLineDialog(HWND owner, WORD country, WORD fleet) {
    gLine = LineState{};
    gLine.kind = LineKind::Fleet;
    gLine.country = country;
    gLine.unit = fleet;
    for (WORD squadron : listSquadronsOf(country, fleet, 1))
        for (WORD key : corpsShipsInSequence(country, squadron))
            if (gLine.ships.size() < kShipListSize) gLine.ships.push_back(key);
    return runLineUp(owner);
}

int runCorpsLineDialog(HWND owner, WORD country, WORD squadron) {
    gLine = LineState{};
    gLine.kind = LineKind::Corps;
    gLine.country = country;
    gLine.unit = squadron;
    gLine.ships = corpsShipsInSequence(country, squadron);
    // Trimmed to the panel's row count so that each listed ship has a row.
    if (gLine.ships.size() > static_cast<std::size_t>(kCorpsMemberRows)) gLine.ships.resize(kCorpsMemberRows);
    return runLineUp(owner);
}

void drowMakeBack() {
    drawBackBitmap(loadResString(kMakeBackFile));
}

void drowTitleFrame(int width, const char* title) {
    // A light-over-dark outer bevel, a filled band, then a dark-over-light inner bevel; the title
    // goes at (8, 7).
    drawBevelFrame(3, 3, width - 4, 26, kPanelLight, kPanelDark);
    fillBoxCorners(4, 4, width - 5, 25, kPageHeader);
    drawBevelFrame(5, 5, width - 6, 24, kPanelDark, kPanelLight);
    if (title != nullptr) drawText(8, 7, title, kPaletteWhite);
}

LineUpView lineUpView() {
    LineUpView v;
    // Without an open dialog the defaults are returned: null handles, selection -1 and zero
    // counts.
    if (gLine.dialog == nullptr) return v;
    v.dialog = gLine.dialog;
    v.list = gLine.list;
    v.grid = gLine.grid;
    v.selected = gLine.selected;
    v.first = gLine.scroll.top;
    v.count = static_cast<int>(gLine.ships.size());
    v.dragging = gLine.dragging;
    return v;
}
