/*
 * Keeps the strategic HQ window's state in the single global gHq and drives it from the window
 * procedure. reloadMap loads the map picture for the current size and draws the layers into it,
 * clearing and refilling the hit grid as it does so; paintWindow then copies that picture below
 * the toolbar and adds the view frames and the info line. A press captures the mouse, and every
 * move after it shifts the frame through pending and drawn; the release writes pending as the main
 * view and sends kMsgMapRedraw to the main window. The size lives in the ini file and is read
 * again at each use, so stepSize must write it before reloading and laying out.
 */
#include "command/strategic_hq_window.h"

#include <cstring>
#include <memory>

#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/owner_draw.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/bitmap_drawing.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/hot_spots.h"
#include "shell/owner_draw_button.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/main_menu.h"
#include "strategy/main_mode.h"
#include "strategy/map_marks.h"
#include "strategy/status_windows.h"

namespace {

constexpr int kSizeButtonCell = 18;
// The info line sits at window y 348 and is 28 pixels tall; only the large size draws it.
constexpr int kInfoLineTop = 348;
constexpr int kInfoLineHeight = 28;
// A frame whose left is −1 marks an unused slot, and drawFrames and redrawFrames skip every
// rectangle with left < 0.
constexpr std::array<RECT, 2> kNoFrames{RECT{-1, -1, -1, -1}, RECT{-1, -1, -1, -1}};

// Ties each persisted switch's ini key, its field in HqLayerSwitches and its toolbar check box
// together; readSwitches, writeSwitches, layout and onCommand all loop over kSwitchKeys, so one
// entry here covers all four.
struct SwitchKey {
    const char* key;
    BYTE HqLayerSwitches::*field;
    int control;
};
constexpr std::array<SwitchKey, 5> kSwitchKeys = {{
    {"StrHqFleetSwitch", &HqLayerSwitches::fleets, kHqFleetSwitch},
    {"StrHqAirSwitch", &HqLayerSwitches::air, kHqAirSwitch},
    {"StrHqArmySwitch", &HqLayerSwitches::divisions, kHqArmySwitch},
    {"StrHqSupportSwitch", &HqLayerSwitches::supply, kHqSupplySwitch},
    {"StrHqBaseSwitch", &HqLayerSwitches::bases, kHqBaseSwitch},
}};

// pending is the view a drag asks for and the one the release hands over; drawn is the view whose
// frame is on screen; shown is the info text last drawn, compared with info to skip redrawing the
// line when nothing changed.
struct HqWindowState {
    HqLayerSwitches switches;
    BYTE dragging = 0;
    POINT pending{};
    POINT drawn{};
    std::array<RECT, 2> frames = kNoFrames;
    std::array<char, 80> info{};
    std::array<char, 80> shown{};
    WORD infoCountry = 0;
    std::unique_ptr<StrHqHitGrid> grid;
    HBITMAP map = nullptr;
    HBITMAP sizeButton = nullptr;
    HWND toolbar = nullptr;
};

HqWindowState gHq;
// At the Handles reset stage this deletes both bitmaps still held and returns every field to its
// default, which also frees the hit grid.
const StateReset kStateReset(ResetStage::Handles, [] {
    if (gHq.map != nullptr) DeleteObject(gHq.map);
    if (gHq.sizeButton != nullptr) DeleteObject(gHq.sizeButton);
    gHq = HqWindowState{};
});

void writeSizeMode(int mode) {
    // Any mode other than 0 or 1 is stored as "小", which readStrHqSize reads back as 2.
    const char* value = mode == kHqLarge ? "大" : mode == kHqMedium ? "中" : "小";
    rememberIniString("WINDOW", "StrHqWindowSize", sj(value));
}

void readSwitches() {
    for (const SwitchKey& k : kSwitchKeys) {
        char value[16] = {};
        // A missing key reads as "ON"; any value other than exactly "ON" turns the switch off.
        readIniString("WINDOW", k.key, "ON", value, sizeof value);
        gHq.switches.*k.field = std::strcmp(value, "ON") == 0 ? 1 : 0;
    }
}

void writeSwitches() {
    for (const SwitchKey& k : kSwitchKeys)
        rememberIniString("WINDOW", k.key, gHq.switches.*k.field != 0 ? "ON" : "OFF");
}

// The map picture of the size loaded afresh, with the layers drawn into it.
void reloadMap(HWND window) {
    const int mode = readStrHqSize();
    if (gHq.map != nullptr) DeleteObject(gHq.map);
    gHq.map = loadBitmapFile(loadResString(hqSize(mode).picture));
    // The grid is made on first use and cleared even when the picture fails to load, so hovering
    // then finds no marks.
    if (!gHq.grid) gHq.grid = std::make_unique<StrHqHitGrid>();
    gHq.grid->clear();
    // Without a picture no layers are drawn, and paintWindow draws no map.
    if (gHq.map == nullptr) return;
    // While drawing lives, the loaded picture is the drawing target, so the layers are drawn into
    // the picture itself and not onto the window.
    BitmapDrawing drawing(window, gHq.map);
    drawHqLayers(mode, gHq.switches, *gHq.grid);
}

void repaint(HWND window) {
    // Passing FALSE skips erasing the background, since painting covers the whole map area;
    // UpdateWindow then paints at once.
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

void reloadAndRepaint(HWND window) {
    reloadMap(window);
    repaint(window);
}

// ---- View frame ----

SIZE viewSize() {
    WORD size[2] = {};
    // Width and height of the main window's view in strategic map pixels, the units hqViewFrames
    // expects.
    getMapViewPixelSize(size);
    return SIZE{size[0], size[1]};
}

void drawFrames() {
    const int mode = readStrHqSize();
    const SIZE view = viewSize();
    // The frames are stored so that the next redrawFrames knows what to wipe. They are drawn on
    // whatever DC the caller has made current.
    gHq.frames = hqViewFrames(mode, static_cast<WORD>(gHq.drawn.x), static_cast<WORD>(gHq.drawn.y),
                              static_cast<WORD>(view.cx), static_cast<WORD>(view.cy));
    for (const RECT& r : gHq.frames) {
        if (r.left < 0) continue;
        // A frame with zero width is drawn as a vertical line; otherwise drawFrame takes exclusive
        // right and bottom edges, hence the +1.
        if (r.left == r.right)
            drawLine(r.left, r.top, r.left, r.bottom, kPaletteWhite);
        else
            drawFrame(r.left, r.top, r.right + 1, r.bottom + 1, kPaletteWhite);
    }
}

// The old frames wiped with the map picture under them, then the frames of the drawn view.
void redrawFrames(HWND window) {
    PaletteDrawing drawing(window);
    if (gHq.map != nullptr) {
        for (const RECT& r : gHq.frames) {
            if (r.left < 0) continue;
            // Frames are in window pixels and the picture starts 28 rows down. For example, frame
            // {100, 60, 180, 110} copies 81 × 51 pixels from picture point (100, 32).
            blitBitmap(r.left, r.top, gHq.map, r.left, r.top - kHqMapTop, r.right - r.left + 1,
                       r.bottom - r.top + 1);
        }
    }
    drawFrames();
}

// ---- Info line ----

void drawInfoLine(bool forced) {
    if (readStrHqSize() != kHqLarge) return;
    // Painting forces the line because the whole window is redrawn; hovering redraws it only when
    // the text changed.
    if (!forced && gHq.info == gHq.shown) return;
    fillWinBack(0, kInfoLineTop, hqSize(kHqLarge).mapWidth, kInfoLineHeight);
    // An empty text leaves the line blank; otherwise the flag goes at x 8 and the text at x 32
    // after it.
    if (gHq.info[0] != '\0') {
        drawText(32, kInfoLineTop + 6, gHq.info.data(), kPaletteWhite);
        drowFlag(8, kInfoLineTop + 8, gHq.infoCountry);
    }
    gHq.shown = gHq.info;
}

void paintWindow(HWND window) {
    // Order matters: frames and info line go over the picture, which would cover them if drawn
    // last.
    PalettePaint scope(window);
    const HqSize& s = hqSize(readStrHqSize());
    if (gHq.map != nullptr) blitBitmap(0, kHqMapTop, gHq.map, 0, 0, s.mapWidth, s.mapHeight);
    drawFrames();
    drawInfoLine(true);
}

// ---- Toolbar ----

struct ToolbarLabel {
    int x;
    const char* text;
};

// The controls' places by size; a width of 0 hides the control.
struct ControlPlace {
    int id;
    std::array<DlgItemRow, 3> rows;
};
// In the medium size the supply switch is hidden and the base switch and filter button move 72
// pixels left into its place; the small size shows only the size button.
constexpr std::array<ControlPlace, 7> kToolbarPlaces = {{
    {kHqSizeButton,
     {{{kHqSizeButton, 8, 3, 18, 18}, {kHqSizeButton, 8, 3, 18, 18}, {kHqSizeButton, 8, 3, 18, 18}}}},
    {kHqFleetSwitch,
     {{{kHqFleetSwitch, 32, 8, 12, 12}, {kHqFleetSwitch, 32, 8, 12, 12}, {kHqFleetSwitch, 0, 0, 0, 0}}}},
    {kHqAirSwitch,
     {{{kHqAirSwitch, 88, 8, 12, 12}, {kHqAirSwitch, 88, 8, 12, 12}, {kHqAirSwitch, 0, 0, 0, 0}}}},
    {kHqArmySwitch,
     {{{kHqArmySwitch, 160, 8, 12, 12}, {kHqArmySwitch, 160, 8, 12, 12}, {kHqArmySwitch, 0, 0, 0, 0}}}},
    {kHqSupplySwitch,
     {{{kHqSupplySwitch, 216, 8, 12, 12}, {kHqSupplySwitch, 0, 0, 0, 0}, {kHqSupplySwitch, 0, 0, 0, 0}}}},
    {kHqBaseSwitch,
     {{{kHqBaseSwitch, 288, 8, 12, 12}, {kHqBaseSwitch, 216, 8, 12, 12}, {kHqBaseSwitch, 0, 0, 0, 0}}}},
    {kHqFilterButton,
     {{{kHqFilterButton, 338, 4, 20, 20}, {kHqFilterButton, 266, 4, 20, 20}, {kHqFilterButton, 0, 0, 0, 0}}}},
}};

void paintToolbar(HWND toolbar) {
    PalettePaint scope(toolbar);
    const int mode = readStrHqSize();
    fillWinBack(0, 0, hqSize(mode).clientWidth, kHqMapTop);
    // Each label sits 16 pixels right of its check box, e.g. box at 32 and label at 48; the small
    // size draws no labels.
    static constexpr std::array<ToolbarLabel, 5> kLarge = {
        {{48, "艦隊"}, {104, "航空隊"}, {176, "師団"}, {232, "補給線"}, {304, "基地"}}};
    static constexpr std::array<ToolbarLabel, 4> kMedium = {
        {{48, "艦隊"}, {104, "航空隊"}, {176, "師団"}, {232, "基地"}}};
    if (mode == kHqLarge)
        for (const ToolbarLabel& l : kLarge)
            drawText(l.x, 6, sj(l.text), kPaletteWhite);
    else if (mode == kHqMedium)
        for (const ToolbarLabel& l : kMedium)
            drawText(l.x, 6, sj(l.text), kPaletteWhite);
}

void openBaseFilter(HWND window);

INT_PTR toolbarProc(HWND toolbar, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paintToolbar(toolbar);
        return TRUE;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item == nullptr) return FALSE;
        // The size button is drawn from its loaded picture; when that failed to load nothing is
        // drawn. Every other owner-drawn control, here the filter button, goes to drawOwnerButton.
        if (item->CtlID == static_cast<UINT>(kHqSizeButton)) {
            if (gHq.sizeButton != nullptr)
                drawBitmapButton(item, gHq.sizeButton, 0, 0, kSizeButtonCell, 0, kSizeButtonCell,
                                 kSizeButtonCell);
        } else {
            drawOwnerButton(item);
        }
        return TRUE;
    }
    default:
        return answerToolbarDialog(toolbar, message, wParam, lParam);
    }
}

// All five switches start stacked at (0, 8); layout moves them for the size.
const DialogTemplateRegistration gToolbarTemplate{[] {
    DialogTemplate t;
    t.id = kHqToolbarDialog;
    t.style = WS_CHILD;
    t.width = 640;
    t.height = kHqMapTop;
    const DWORD check = WS_VISIBLE | BS_AUTOCHECKBOX;
    t.items.push_back({"BUTTON", kHqSizeButton, "", WS_VISIBLE | BS_OWNERDRAW, 0, 8, 3, 18, 18});
    // Relies on the ids 1019 to 1023 being consecutive.
    for (int id = kHqFleetSwitch; id <= kHqBaseSwitch; ++id)
        t.items.push_back({"BUTTON", id, "", check, 0, 0, 8, 12, 12});
    t.items.push_back({"BUTTON", kHqFilterButton, sj("▼"), WS_VISIBLE | BS_OWNERDRAW, 0, 338, 4, 20, 20});
    return t;
}()};

// The window takes the client size of its size and a new toolbar laid out for it.
void layout(HWND window) {
    const int mode = readStrHqSize();
    const HqSize& s = hqSize(mode);
    resizeClientArea(window, s.clientWidth, s.clientHeight);
    // The toolbar is destroyed and made again for every layout. The new one starts with its boxes
    // unchecked, which is why the check states are set again from gHq.switches below.
    if (gHq.toolbar != nullptr && IsWindow(gHq.toolbar)) DestroyWindow(gHq.toolbar);
    gHq.toolbar = CreateDialogParamA(gInstance, MAKEINTRESOURCEA(kHqToolbarDialog), window, toolbarProc, 0);
    if (gHq.toolbar != nullptr) {
        // Moves are made without repainting; the single repaint at the end covers them.
        MoveWindow(gHq.toolbar, 0, 0, s.clientWidth, kHqMapTop, FALSE);
        for (const ControlPlace& p : kToolbarPlaces) {
            HWND control = GetDlgItem(gHq.toolbar, p.id);
            if (control == nullptr) continue;
            const DlgItemRow& r = p.rows[static_cast<std::size_t>(mode)];
            if (r.width == 0) {
                ShowWindow(control, SW_HIDE);
                continue;
            }
            MoveWindow(control, r.x, r.y, r.width, r.height, FALSE);
            ShowWindow(control, SW_SHOW);
        }
        for (const SwitchKey& k : kSwitchKeys)
            CheckDlgButton(gHq.toolbar, k.control, gHq.switches.*k.field != 0 ? BST_CHECKED : BST_UNCHECKED);
        ShowWindow(gHq.toolbar, SW_SHOW);
    }
    repaint(window);
}

// large → small → medium → large.
void stepSize(HWND window) {
    const int mode = readStrHqSize();
    // The new size must be in the ini file before reloadMap and layout, both of which read it from
    // there.
    writeSizeMode(mode == kHqLarge ? kHqSmall : mode == kHqSmall ? kHqMedium : kHqLarge);
    reloadMap(window);
    layout(window);
}

void onCommand(HWND window, WPARAM wParam) {
    const int id = LOWORD(wParam);
    if (id == kHqSizeButton) {
        stepSize(window);
        return;
    }
    if (id == kHqFilterButton) {
        openBaseFilter(window);
        return;
    }
    for (const SwitchKey& k : kSwitchKeys) {
        if (k.control != id) continue;
        // The auto check box has already toggled, so its state is read back as the switch before
        // the layers are drawn again.
        gHq.switches.*k.field = IsDlgButtonChecked(gHq.toolbar, id) == BST_CHECKED ? 1 : 0;
        reloadAndRepaint(window);
        return;
    }
}

// ---- Base filter and range dialogs ----

// The dialog's client area at the point of the HQ window's client area, kept on the desktop.
void placeAtHqClient(HWND dialog, HWND hq, int x, int y, int width, int height) {
    POINT at{x, y};
    ClientToScreen(hq, &at);
    // AdjustWindowRectEx gives a negative left and top for the border and caption, so adding them
    // puts the dialog's client area at the requested point.
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
    fitWindowToDesktop(dialog, at.x + frame.left, at.y + frame.top, frame.right - frame.left,
                       frame.bottom - frame.top, TRUE, 1);
}

constexpr std::array<const char*, 2> kRangeTitles = {"備蓄", "生産力"};
// Row 0 is the stockpile and row 1 production; label i matches range i of hqBaseRange and bit i of
// ranges.
constexpr std::array<std::array<const char*, 4>, 2> kRangeLabels = {{
    {"10000～", "5000～9999", "1～4999", "0"},
    {"500～", "200～499", "1～199", "0"},
}};

// Edits the tick bits for the filter chosen: filter 2 uses ranges[1] (production), and any other
// value uses ranges[0] (stockpile). Box i is ticked when bit i is set, and the boxes are written
// back on close, e.g. boxes 0 and 2 ticked gives 0b0101 = 5.
class RangeDialog : public PaletteDialog {
  public:
    explicit RangeDialog(HWND hq) : hq_(hq) {}

  protected:
    LONG initDialog(WindowMessage&) override {
        placeAtHqClient(own, hq_, 336, 108, 96, 80);
        const BYTE ranges = gHq.switches.ranges[rangeIndex()];
        for (int i = 0; i < 4; ++i)
            CheckDlgButton(own, kHqFirstRangeBox + i, (ranges >> i & 1) != 0 ? BST_CHECKED : BST_UNCHECKED);
        return 1;
    }
    void paint() override {
        fillBox(0, 0, 96, 80, kDialogPanel);
        // A 16-pixel title band; label i at y 16(i + 1) lines up with box i at y 18 + 16i in the
        // template.
        fillBox(0, 0, 96, 16, kDialogTitle);
        const std::size_t r = rangeIndex();
        drawText(16, 0, sj(kRangeTitles[r]), kPaletteWhite);
        for (int i = 0; i < 4; ++i)
            drawText(16, 16 * (i + 1), sj(kRangeLabels[r][static_cast<std::size_t>(i)]), kPaletteWhite);
    }
    void destroyDialog() override {
        BYTE ranges = 0;
        for (int i = 0; i < 4; ++i)
            if (IsDlgButtonChecked(own, kHqFirstRangeBox + i) == BST_CHECKED)
                ranges = static_cast<BYTE>(ranges | 1 << i);
        gHq.switches.ranges[rangeIndex()] = ranges;
    }

  private:
    static std::size_t rangeIndex() { return gHq.switches.filter == 2 ? 1 : 0; }
    HWND hq_;
};

const DialogTemplateRegistration gRangeTemplate{[] {
    DialogTemplate t;
    t.id = kHqRangeDialog;
    t.caption = sj("範囲指定");
    t.width = 96;
    t.height = 80;
    for (int i = 0; i < 4; ++i)
        t.items.push_back(
            {"BUTTON", kHqFirstRangeBox + i, "", WS_VISIBLE | BS_AUTOCHECKBOX, 0, 2, 18 + 16 * i, 12, 12});
    return t;
}()};

constexpr std::array<const char*, 3> kFilterLabels = {"全て", "備蓄", "生産力"};

// Picks the base filter from three hot-spot rows. "全て" sets filter 0 and reloads the HQ map only
// if it changed; the other two rows set the filter, run RangeDialog nested in this dialog, and
// reload the HQ map once it closes. A right click closes the dialog.
class BaseFilterDialog : public PaletteDialog {
  public:
    explicit BaseFilterDialog(HWND hq) : hq_(hq) {}

  protected:
    LONG initDialog(WindowMessage&) override {
        placeAtHqClient(own, hq_, 336, 28, 72, 64);
        for (int i = 0; i < 3; ++i)
            setHotSpot(&spots_[static_cast<std::size_t>(i)], 16, 8 + 16 * i, 48, 16, 3, i, 0, 0, 0);
        underPointer_ = -1;
        return 1;
    }
    void paint() override {
        // Repainting draws no hover highlight, so the tracked row starts over.
        underPointer_ = -1;
        fillBox(0, 0, 72, 64, kDialogPanel);
        for (int i = 0; i < 3; ++i)
            drawText(16, 8 + 16 * i, sj(kFilterLabels[static_cast<std::size_t>(i)]), kPaletteWhite);
        drawMark();
    }
    LONG onMouse(WindowMessage& msg) override {
        if (msg.message != WM_MOUSEMOVE) return 0;
        PaletteDrawing drawing(own);
        underPointer_ = trackHotSpot(
            3, spots_.data(), POINT{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)}, 0, 0, underPointer_);
        return 1;
    }
    LONG onLButtonDown(WindowMessage& msg) override {
        const POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        int chosen = -1;
        for (int i = 0; i < 3; ++i) {
            const HotSpot& s = spots_[static_cast<std::size_t>(i)];
            // Bounds are inclusive on all sides.
            if (p.x >= s.left && p.x <= s.right && p.y >= s.top && p.y <= s.bottom) chosen = i;
        }
        if (chosen < 0) return 0;
        if (chosen == 0) {
            if (gHq.switches.filter != 0) {
                gHq.switches.filter = 0;
                redrawMark();
                reloadAndRepaint(hq_);
            }
        } else {
            gHq.switches.filter = static_cast<BYTE>(chosen);
            redrawMark();
            RangeDialog ranges(hq_);
            ranges.parent = own;
            // runDialog returning −1 aborts the game.
            if (runDialog(ranges, own, kHqRangeDialog) == -1) abortGameOnError();
            // The mark is drawn again once the nested dialog has closed.
            redrawMark();
            reloadAndRepaint(hq_);
        }
        repaintWindow();
        return 1;
    }
    LONG onRButtonDown(WindowMessage&) override {
        closeWindow(*this, 0);
        return 1;
    }

  private:
    void drawMark() const {
        for (int i = 0; i < 3; ++i) {
            // Each row's 10-pixel mark column is wiped before the X goes on the chosen row.
            fillBox(4, 8 + 16 * i, 10, 16, kDialogPanel);
            if (gHq.switches.filter == i) drawText(4, 8 + 16 * i, "X", kPaletteWhite);
        }
    }
    void redrawMark() {
        PaletteDrawing drawing(own);
        drawMark();
        underPointer_ = -1;
    }
    HWND hq_;
    std::array<HotSpot, 3> spots_{};
    int underPointer_ = -1;
};

const DialogTemplateRegistration gBaseFilterTemplate{[] {
    DialogTemplate t;
    t.id = kHqBaseFilterDialog;
    t.caption = sj("表示基地");
    t.width = 72;
    t.height = 64;
    return t;
}()};

void openBaseFilter(HWND window) {
    BaseFilterDialog dialog(window);
    dialog.parent = window;
    // Runs modally with the HQ window as parent; −1 from runDialog aborts the game.
    if (runDialog(dialog, window, kHqBaseFilterDialog) == -1) abortGameOnError();
}

// ---- Mouse ----

void moveFrameTo(HWND window, int x, int y) {
    // pending follows every point, but the frame is redrawn only when the view changes; hqViewAt
    // rounds to multiples of 16, so small moves leave it unchanged.
    const POINT view = hqViewAt(readStrHqSize(), x, y, viewSize().cy);
    gHq.pending = view;
    if (view.x == gHq.drawn.x && view.y == gHq.drawn.y) return;
    gHq.drawn = view;
    redrawFrames(window);
}

void onLButtonDown(HWND window, LPARAM lParam) {
    gHq.dragging = 1;
    moveFrameTo(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // Capturing after the first move means moves outside the window still reach onMouseMove during
    // the drag.
    SetCapture(window);
}

void hover(HWND window, int x, int y) {
    // Cleared first, so without a grid the text stays empty.
    gHq.info.fill('\0');
    if (gHq.grid) {
        // The window point is shifted up by the toolbar height into map-area pixels; a point off
        // the grid gives an empty hit and so an empty text.
        const HqInfo info = hqInfoText(gHq.grid->at(x, y - kHqMapTop));
        gHq.info = info.text;
        gHq.infoCountry = info.country;
    }
    if (gHq.info == gHq.shown) return;
    PaletteDrawing drawing(window);
    drawInfoLine(false);
}

void onMouseMove(HWND window, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    if (gHq.dragging != 0) {
        if (GetCapture() != window) {
            // The capture went elsewhere: the drag ends where it began, the main view unmoved.
            gHq.dragging = 0;
        } else {
            const HqSize& s = hqSize(readStrHqSize());
            // While dragging, the point is held inside the client width and the map area's rows,
            // so the frame never asks for a view beyond the map.
            const int cx = std::clamp(x, 0, s.clientWidth - 1);
            const int cy = std::clamp(std::max(y, 0), kHqMapTop, kHqMapTop + s.mapHeight - 1);
            moveFrameTo(window, cx, cy);
        }
    }
    hover(window, x, y);
}

void onLButtonUp(HWND window) {
    // Only a drag that still holds this window's capture is finished; otherwise onMouseMove has
    // already ended it.
    if (gHq.dragging == 0 || GetCapture() != window) return;
    ReleaseCapture();
    gHq.dragging = 0;
    const WORD view[2] = {static_cast<WORD>(gHq.pending.x), static_cast<WORD>(gHq.pending.y)};
    setUDviewPos(view);
    // This window answers the same message in onViewMoved, where it takes the main view back as
    // drawn.
    if (HWND main = mainWindow()) SendMessageA(main, kMsgMapRedraw, 0, 0);
}

void onViewMoved(HWND window) {
    // The main view moved from elsewhere, so it becomes both pending and drawn; the frames are
    // redrawn even when they did not change.
    WORD view[2] = {};
    getUDviewPos(view);
    gHq.pending = POINT{view[0], view[1]};
    gHq.drawn = gHq.pending;
    redrawFrames(window);
}

// ---- Life ----

void onCreate(HWND window) {
    onSlotWindowCreate(window, kStrHqSlot, kCmdStrHq, "HQ");
    // The size button's picture.
    gHq.sizeButton = loadBitmapFile(loadResString(1414));
    gHq.grid = std::make_unique<StrHqHitGrid>();
    WORD view[2] = {};
    getUDviewPos(view);
    gHq.pending = POINT{view[0], view[1]};
    gHq.drawn = gHq.pending;
    gHq.frames = kNoFrames;
    // Switches go back to their defaults before the ini is read, so the filter and ranges, which
    // are not stored, start at 0 each time the window opens.
    gHq.switches = HqLayerSwitches{};
    readSwitches();
    gHq.info.fill('\0');
    gHq.shown.fill('\0');
    // The map is loaded before layout, whose repaint then shows it.
    reloadMap(window);
    layout(window);
}

void onDestroy(HWND window) {
    if (gHq.toolbar != nullptr && IsWindow(gHq.toolbar)) DestroyWindow(gHq.toolbar);
    gHq.toolbar = nullptr;
    if (gHq.map != nullptr) DeleteObject(gHq.map);
    gHq.map = nullptr;
    // With the grid freed, readStrHqGrid returns empty hits until the window opens again.
    gHq.grid.reset();
    if (gHq.sizeButton != nullptr) DeleteObject(gHq.sizeButton);
    gHq.sizeButton = nullptr;
    gHq.dragging = 0;
    // Only the five switches are stored; the filter and ranges are lost on close.
    writeSwitches();
    onSlotWindowDestroy(window, kStrHqSlot, "HQPOSX", "HQPOSY");
}

} // namespace

int readStrHqSize() {
    char value[16] = {};
    // A missing key reads as the large size.
    readIniString("WINDOW", "StrHqWindowSize", sj("大"), value, sizeof value);
    if (std::strcmp(value, sj("大")) == 0) return kHqLarge;
    if (std::strcmp(value, sj("中")) == 0) return kHqMedium;
    return kHqSmall;
}

LRESULT strHqWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        onCreate(window);
        return 0;
    case WM_CLOSE:
        onSlotWindowClose(window, kCmdStrHq, "HQ");
        return 0;
    case WM_DESTROY:
        onDestroy(window);
        return 0;
    case WM_PAINT:
        paintWindow(window);
        return 0;
    case WM_COMMAND:
        onCommand(window, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        onLButtonDown(window, lParam);
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(window, lParam);
        return 0;
    case WM_LBUTTONUP:
        onLButtonUp(window);
        return 0;
    case kMsgMapRedraw:
        onViewMoved(window);
        return 0;
    // Sent when what the layers show has changed: the picture and grid are rebuilt and repainted.
    case kMsgStrHqRedraw:
        reloadAndRepaint(window);
        return 0;
    default:
        return answerSlotWindow(window, message, wParam, lParam);
    }
}

HqLayerSwitches getStrHqSwitches() {
    return gHq.switches;
}

const char* getStrHqInfoText() {
    // Points into the global state; the text changes with the next hover.
    return gHq.info.data();
}

POINT getStrHqDrawnView() {
    return gHq.drawn;
}

std::array<RECT, 2> getStrHqFrames() {
    return gHq.frames;
}

HWND getStrHqToolbar() {
    return gHq.toolbar;
}

HqHit readStrHqGrid(int x, int y) {
    // An empty hit while no grid exists.
    return gHq.grid ? gHq.grid->at(x, y) : HqHit{};
}
