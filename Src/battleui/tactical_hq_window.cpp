/*
 * Draws the tactical whole-map window from one shared state, gHq. On creation it draws a base
 * picture (the battle map's terrain or the world-map position, by mode) into one bitmap. It then
 * composes that base with the troop marks and squadron flags into a second bitmap, which painting
 * copies below the toolbar, adding the view frame in overview mode. A refresh message recomposes
 * only when the marks changed, and repaints only the 16-row bands whose pixels differ from a kept
 * copy of what was shown. Dragging moves the frame; releasing sets the main view's origin and asks
 * the main window to repaint.
 */
#include "battleui/tactical_hq_window.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "battleui/tactical_side_windows.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/objects.h"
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
#include "shell/owner_draw_button.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/main_menu.h"
#include "strategy/map_marks.h"
#include "strategy/status_windows.h"
#include "tactics/attack_animation.h"
#include "tactics/battle_panels.h"
#include "tactics/tactical_painter.h"

namespace {

constexpr UINT kSizeButtonFile = 1414;
constexpr UINT kWorldFile = 1379;
constexpr int kSizeButtonCell = 18;
constexpr int kCellPixels = 4;
constexpr int kMapCells = 64;
// The 0x02 high byte makes each a palette-relative RGB (as PALETTERGB builds), matched against the
// selected palette rather than dithered.
constexpr COLORREF kFrameRed = 0x021414C8;
constexpr COLORREF kToolbarLabel = 0x02000000;
constexpr COLORREF kToolbarFace = 0x02C0C0C0;
constexpr COLORREF kMinorColour = 0x02999999;
constexpr int kFlagSide = 16;
// A flag's top-left corner is held in 0..240, so the whole 16-pixel flag stays inside the
// 256-pixel picture.
constexpr int kFlagLimit = kTacHqPicture - kFlagSide;

// Ties each layer switch's ini key, its TacHqSwitches member and its check box, so reading,
// writing, layout and commands all handle the three switches in one loop.
struct SwitchKey {
    const char* key;
    BYTE TacHqSwitches::*field;
    int control;
};
constexpr std::array<SwitchKey, 3> kSwitchKeys = {{
    {"TacHqFleetSwitch", &TacHqSwitches::fleet, kTacHqFleetSwitch},
    {"TacHqAirSwitch", &TacHqSwitches::air, kTacHqAirSwitch},
    {"TacHqArmySwitch", &TacHqSwitches::army, kTacHqArmySwitch},
}};

// Origin and size of a view frame, in cells.
struct Frame {
    // In cells of the 64 x 64 map; at 4 pixels a cell, a frame at x = 10 starts at pixel 40.
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Frame&) const = default;
};

// What the marks layer of the picture shows: each troop's mark (its point and colour) and each
// squadron's flag (its point and picture), in drawing order.
struct HqMarks {
    struct Troop {
        int x = 0, y = 0;
        COLORREF colour = 0;
        bool operator==(const Troop&) const = default;
    };
    struct Flag {
        int x = 0, y = 0;
        WORD picture = 0;
        bool operator==(const Flag&) const = default;
    };
    std::vector<Troop> troops;
    std::vector<Flag> flags;
    bool operator==(const HqMarks&) const = default;
};

// The window's state; view is the main view's frame, drawn is the one last put on screen, and base
// and composed are both 256 x 256 window bitmaps.
struct HqWindowState {
    WORD mode = kTacHqOverview;
    TacHqSwitches switches;
    Frame view;
    Frame drawn;
    // Set by a button press in overview mode; cleared on release, or when the mouse moves after
    // capture was lost.
    BYTE dragging = 0;
    HBITMAP sizeButton = nullptr;
    HBITMAP base = nullptr;
    HBITMAP composed = nullptr;
    // The composed picture as the window last took it, row by row; empty when it is not known.
    std::vector<BYTE> shown;
    // The marks the composed picture holds; none known when it is to be composed afresh.
    std::optional<HqMarks> composedMarks;
    HWND toolbar = nullptr;
};

HqWindowState gHq;

// The shown copy and the known marks describe the composed bitmap, so they are dropped with it;
// otherwise a later compose could skip drawing into a new bitmap.
void deleteBitmaps() {
    for (HBITMAP* b : {&gHq.sizeButton, &gHq.base, &gHq.composed}) {
        if (*b != nullptr) DeleteObject(*b);
        *b = nullptr;
    }
    gHq.shown.clear();
    gHq.composedMarks.reset();
}

// At the handle reset the state returns to its defaults: overview mode and all three layers on.
// The toolbar handle is dropped without destroying the window.
const StateReset kStateReset(ResetStage::Handles, [] {
    deleteBitmaps();
    gHq = HqWindowState{};
});

// Countries past the end of the colour table are drawn grey.
COLORREF countryColour(WORD country) {
    return country < kHqCountryColours.size() ? kHqCountryColours[country] : kMinorColour;
}

bool shipTest() {
    return checkUDfGlobal(ProgressFlag::ShipTest) == 1;
}

// A missing key reads as "ON"; any stored value other than exactly "ON" turns that layer off.
void readSwitches() {
    for (const SwitchKey& k : kSwitchKeys) {
        char value[16] = {};
        readIniString("WINDOW", k.key, "ON", value, sizeof value);
        gHq.switches.*k.field = std::strcmp(value, "ON") == 0 ? 1 : 0;
    }
}

void writeSwitches() {
    for (const SwitchKey& k : kSwitchKeys)
        rememberIniString("WINDOW", k.key, gHq.switches.*k.field != 0 ? "ON" : "OFF");
}

// Origin and size in cells; the size follows the main view's current scale.
Frame readView() {
    BYTE origin[2] = {};
    getViewOrigin(origin);
    BYTE size[2] = {};
    getViewMapSize(getViewScale(), size);
    return {origin[0], origin[1], size[0], size[1]};
}

// Whether a troop's kind shows with the switches: divisions on the army layer, ships on the fleet
// layer, aircraft on the air layer; other kinds always.
bool layerShows(BYTE kind, const TacHqSwitches& s) {
    // Kind 1 goes on the army layer.
    if (kind == 1) return s.army != 0;
    if (isShipKind(kind)) return s.fleet != 0;
    if (isAircraftKind(kind)) return s.air != 0;
    return true;
}

// A troop is skipped when not entered, hidden by its layer, or when checkTDfCarry reports it
// carried. For a country checkJapanEnemy reports as 1, it is also skipped unless scouted.
// Positions are halved into pixels: a troop at (100, 60) is marked at (50, 30).
void collectTroopMarks(const TacHqSwitches& switches, HqMarks& marks) {
    const WORD count = getTTTtroopCount();
    for (WORD i = 0; i < count; ++i) {
        WORD country = 0, troop = 0;
        getTTTtroop(i, &country, &troop);
        if (checkTDenter(country, troop) != 1) continue;
        if (!layerShows(getUDtype(getTDnoUnit(country, troop)), switches)) continue;
        if (checkTDfCarry(country, troop) == 1) continue;
        if (checkJapanEnemy(country) == 1 && checkTDscout(country, troop) != 1) continue;
        WORD at[2] = {};
        getTDposition(country, troop, at);
        marks.troops.push_back({at[0] / 2, at[1] / 2, countryColour(country)});
    }
}

// A fleet's flagship squadron gets picture 2 * country; one in no fleet (fleet index past the
// last) or independent gets 2 * country + 8. Any other squadron in a fleet gets no flag. For
// country 2 that is 4 or 12.
void collectCorpsFlags(HqMarks& marks) {
    const WORD count = getTTTcorpsCount();
    for (WORD i = 0; i < count; ++i) {
        WORD country = 0, corps = 0;
        getTTTcorps(i, &country, &corps);
        if (checkCpDenter(country, corps) != 1) continue;
        const BYTE fleet = getCpDnoFleet(country, corps);
        int picture = 0;
        if (fleet < kFleetsPerCountry && getFDnoFlagship(country, fleet) == corps)
            picture = 2 * country;
        else if (fleet < kFleetsPerCountry && checkCpDindepend(country, corps) != 1)
            continue;
        else
            picture = 2 * country + 8;
        const WORD flagship = getCpDnoFlagship(country, corps);
        // Squadrons of countries other than 0 show only when their flagship is scouted.
        if (country != 0 && checkTDscout(country, flagship) != 1) continue;
        // The flag sheet has no picture for the later countries' squadrons.
        if (!hasTacFlagPicture(picture)) continue;
        WORD at[2] = {};
        getTDposition(country, flagship, at);
        // The flag is centred on the flagship by going back 8 pixels: a flagship at position 10
        // gives 5 - 8 = -3, clamped to 0.
        marks.flags.push_back({std::clamp(at[0] / 2 - 8, 0, kFlagLimit),
                               std::clamp(at[1] / 2 - 8, 0, kFlagLimit), static_cast<WORD>(picture)});
    }
}

// Troop marks come before flags, and drawMarks keeps that order, so flags are drawn over marks.
// Flags are collected only with the fleet layer on.
HqMarks collectMarks(const TacHqSwitches& switches) {
    HqMarks marks;
    collectTroopMarks(switches, marks);
    if (switches.fleet != 0) collectCorpsFlags(marks);
    return marks;
}

// Each troop mark is three nested frames: a black one a pixel outside, then two in the country
// colour that fill the 4 x 4 mark.
void drawMarks(const HqMarks& marks) {
    for (const HqMarks::Troop& t : marks.troops) {
        drawFrame(t.x - 1, t.y - 1, t.x + 5, t.y + 5, kPanelBlack);
        drawFrame(t.x, t.y, t.x + 4, t.y + 4, t.colour);
        drawFrame(t.x + 1, t.y + 1, t.x + 3, t.y + 3, t.colour);
    }
    for (const HqMarks::Flag& f : marks.flags)
        drowSmallSFlag(f.x, f.y, f.picture);
}

// The world bitmap sits at (48, 88) at 160 x 80, with the battle position scaled down by 5.
// Position (400, 200) is marked at (128, 128). If the bitmap file does not load, only the tiled
// ground and the marker are drawn.
void drawWorldPosition() {
    fillRectTiled(0, 0, kTacHqPicture, kTacHqPicture, 1);
    if (HBITMAP world = loadBitmapFile(std::string(loadResString(kWorldFile)).c_str())) {
        blitBitmap(48, 88, world, 0, 0, 160, 80);
        DeleteObject(world);
    }
    const DWORD at = getUDbattlePos();
    const int px = 48 + LOWORD(at) / 5;
    const int py = 88 + HIWORD(at) / 5;
    drawPixel(px, py, kPanelBlack);
    drawFrame(px - 1, py - 1, px + 2, py + 2, kFrameRed);
    drawFrame(px - 2, py - 2, px + 3, py + 3, kFrameRed);
}

// Drawn into the base bitmap, not the window; compose and repaint must follow for it to show.
void drawBase(HWND window) {
    if (gHq.base == nullptr) return;
    BitmapDrawing drawing(window, gHq.base);
    if (gHq.mode == kTacHqOverview)
        drawTacMapOverview();
    else
        drawWorldPosition();
}

// The base with the marks over it, in the composed picture; false when the marks are those it
// already holds (and it was left as it was).
bool compose(HWND window) {
    // In world mode no marks are collected, so composedMarks stays empty and each compose redraws
    // the base. In overview, equal marks leave the bitmap as it is, which lets a refresh skip all
    // painting.
    if (gHq.composed == nullptr) return false;
    std::optional<HqMarks> marks;
    if (gHq.mode == kTacHqOverview) {
        marks = collectMarks(gHq.switches);
        if (gHq.composedMarks && *gHq.composedMarks == *marks) return false;
    }
    BitmapDrawing drawing(window, gHq.composed);
    if (gHq.base != nullptr) blitBitmap(0, 0, gHq.base, 0, 0, kTacHqPicture, kTacHqPicture);
    if (marks) drawMarks(*marks);
    gHq.composedMarks = std::move(marks);
    return true;
}

// The composed picture is to be made afresh at the next compose: its base or switches changed.
void composeAfresh(HWND window) {
    gHq.composedMarks.reset();
    compose(window);
}

// The composed picture's 8-bit pixels, or null when it has other ones.
std::shared_ptr<platform::Surface> composedPixels() {
    // Only an 8-bit 256 x 256 surface can be compared row by row with the shown copy, which holds
    // one byte a pixel.
    auto picture = platform::bitmapSurface(gHq.composed);
    if (!picture || picture->bitsPerPixel() != 8 || picture->width() != kTacHqPicture ||
        picture->height() != kTacHqPicture)
        return nullptr;
    return picture;
}

// The window is to take the whole composed picture: it is what the window will show.
void keepShown() {
    // With no usable surface the copy stays empty, and the next repaintChanged repaints the whole
    // picture.
    gHq.shown.clear();
    const auto picture = composedPixels();
    if (!picture) return;
    gHq.shown.resize(static_cast<std::size_t>(kTacHqPicture) * kTacHqPicture);
    for (int y = 0; y < kTacHqPicture; ++y)
        std::memcpy(gHq.shown.data() + static_cast<std::size_t>(y) * kTacHqPicture, picture->row(y),
                    kTacHqPicture);
}

// Invalidates the whole client area, toolbar strip included, without erasing, then paints at once.
void repaint(HWND window) {
    keepShown();
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

// The bands of the composed picture whose pixels differ from what the window shows painted again:
// the toolbar and what stayed the same are left as they stand; nothing when nothing changed.
void repaintChanged(HWND window) {
    // Each changed row is narrowed to its first and last differing byte, and the band's rectangle
    // spans the widest of them. Row 20 differing in columns 30..41 gives l = 30, r = 42, so band
    // 16 invalidates {30, 34, 42, 50} once the toolbar's 18 pixels are added.
    constexpr int kBand = 16;
    const auto picture = composedPixels();
    // Without a kept copy of matching size there is nothing to compare, so the whole picture below
    // the toolbar is repainted.
    if (!picture || gHq.shown.size() != static_cast<std::size_t>(kTacHqPicture) * kTacHqPicture) {
        keepShown();
        const RECT whole{0, kTacHqToolbarHeight, kTacHqWidth, kTacHqHeight};
        InvalidateRect(window, &whole, FALSE);
        UpdateWindow(window);
        return;
    }
    bool any = false;
    for (int top = 0; top < kTacHqPicture; top += kBand) {
        int left = kTacHqPicture, right = 0;
        for (int y = top; y < top + kBand; ++y) {
            const BYTE* now = picture->row(y);
            BYTE* was = gHq.shown.data() + static_cast<std::size_t>(y) * kTacHqPicture;
            if (std::memcmp(now, was, kTacHqPicture) == 0) continue;
            // memcmp has found a difference, so both scans stop inside the row.
            int l = 0;
            while (now[l] == was[l])
                ++l;
            int r = kTacHqPicture;
            while (now[r - 1] == was[r - 1])
                --r;
            left = std::min(left, l);
            right = std::max(right, r);
            // The shown copy takes the new row, so the next refresh compares against what this
            // paint puts up.
            std::memcpy(was, now, kTacHqPicture);
        }
        if (left >= right) continue;
        const RECT band{left, top + kTacHqToolbarHeight, right, top + kBand + kTacHqToolbarHeight};
        InvalidateRect(window, &band, FALSE);
        any = true;
    }
    if (any) UpdateWindow(window);
}

// ---- View frame ----

// The last frame wiped with the composed picture under it, then the frame of the view drawn.
void drawViewFrame() {
    // The old frame is wiped first by copying the composed picture back over its cells, then the
    // new one is drawn; the reverse order would erase the new frame where the two overlap.
    const Frame& d = gHq.drawn;
    if (gHq.composed != nullptr && d.w > 0 && d.h > 0)
        blitBitmap(d.x * kCellPixels, d.y * kCellPixels + kTacHqToolbarHeight, gHq.composed,
                   d.x * kCellPixels, d.y * kCellPixels, d.w * kCellPixels, d.h * kCellPixels);
    const Frame& v = gHq.view;
    drawFrame(v.x * kCellPixels, v.y * kCellPixels + kTacHqToolbarHeight, (v.x + v.w) * kCellPixels,
              (v.y + v.h) * kCellPixels + kTacHqToolbarHeight, kPaletteWhite);
    gHq.drawn = v;
}

void redrawViewFrame(HWND window) {
    PaletteDrawing drawing(window);
    drawViewFrame();
}

// The composed bitmap holds no frame, so each paint of the picture must draw the frame over it
// again.
void paintWindow(HWND window) {
    PalettePaint scope(window);
    if (gHq.composed != nullptr)
        blitBitmap(0, kTacHqToolbarHeight, gHq.composed, 0, 0, kTacHqPicture, kTacHqPicture);
    if (gHq.mode == kTacHqOverview) drawViewFrame();
}

// ---- Toolbar ----

void paintToolbar(HWND toolbar) {
    // The labels go with the check boxes, which layout hides outside overview mode.
    PalettePaint scope(toolbar);
    // The labels are black: the strip has the light face of a dialog.
    fillBox(0, 0, kTacHqWidth, kTacHqToolbarHeight, kToolbarFace);
    if (gHq.mode != kTacHqOverview) return;
    drawText(48, 2, sj("艦隊"), kToolbarLabel);
    drawText(104, 2, sj("航空隊"), kToolbarLabel);
    drawText(176, 2, sj("師団"), kToolbarLabel);
}

INT_PTR toolbarProc(HWND toolbar, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paintToolbar(toolbar);
        return TRUE;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item == nullptr) return FALSE;
        // The mode button's face is taken from the size-button bitmap's 18-pixel cells.
        if (item->CtlID == static_cast<UINT>(kTacHqModeButton) && gHq.sizeButton != nullptr)
            drawBitmapButton(item, gHq.sizeButton, 0, 0, kSizeButtonCell, 0, kSizeButtonCell,
                             kSizeButtonCell);
        return TRUE;
    }
    default:
        // Other messages go on to answerToolbarDialog.
        return answerToolbarDialog(toolbar, message, wParam, lParam);
    }
}

const DialogTemplateRegistration gToolbarTemplate{[] {
    DialogTemplate t;
    t.id = kTacHqToolbarDialog;
    t.style = WS_CHILD;
    t.width = kTacHqWidth;
    t.height = kTacHqToolbarHeight;
    // The check boxes sit at x 32, 88 and 160, just left of the labels paintToolbar draws at 48,
    // 104 and 176.
    t.items.push_back({"BUTTON", kTacHqModeButton, "", WS_VISIBLE | BS_OWNERDRAW, 0, 8, 1, 18, 18});
    const DWORD check = WS_VISIBLE | BS_AUTOCHECKBOX;
    t.items.push_back({"BUTTON", kTacHqFleetSwitch, "", check, 0, 32, 4, 12, 12});
    t.items.push_back({"BUTTON", kTacHqAirSwitch, "", check, 0, 88, 4, 12, 12});
    t.items.push_back({"BUTTON", kTacHqArmySwitch, "", check, 0, 160, 4, 12, 12});
    return t;
}()};

// The window at its client size with a toolbar made for the mode.
void layout(HWND window) {
    // The toolbar is destroyed and made anew on each call. Its check boxes take the current
    // switches and show only in overview mode.
    resizeClientArea(window, kTacHqWidth, kTacHqHeight);
    if (gHq.toolbar != nullptr && IsWindow(gHq.toolbar)) DestroyWindow(gHq.toolbar);
    gHq.toolbar =
        CreateDialogParamA(gInstance, MAKEINTRESOURCEA(kTacHqToolbarDialog), window, toolbarProc, 0);
    if (gHq.toolbar == nullptr) return;
    MoveWindow(gHq.toolbar, 0, 0, kTacHqWidth, kTacHqToolbarHeight, FALSE);
    for (const SwitchKey& k : kSwitchKeys) {
        HWND box = GetDlgItem(gHq.toolbar, k.control);
        if (box == nullptr) continue;
        CheckDlgButton(gHq.toolbar, k.control, gHq.switches.*k.field != 0 ? BST_CHECKED : BST_UNCHECKED);
        ShowWindow(box, gHq.mode == kTacHqOverview ? SW_SHOW : SW_HIDE);
    }
    // Under the ship test the mode button is hidden, so the window stays in its current mode.
    if (shipTest())
        if (HWND button = GetDlgItem(gHq.toolbar, kTacHqModeButton)) ShowWindow(button, SW_HIDE);
    ShowWindow(gHq.toolbar, SW_SHOW);
}

void onCommand(HWND window, WPARAM wParam) {
    const int id = LOWORD(wParam);
    // The base is redrawn for the new mode after layout; composeAfresh then forces the composed
    // bitmap to take the new base even where the marks would compare equal.
    if (id == kTacHqModeButton) {
        gHq.mode = gHq.mode == kTacHqOverview ? kTacHqWorld : kTacHqOverview;
        layout(window);
        drawBase(window);
        composeAfresh(window);
        repaint(window);
        return;
    }
    for (const SwitchKey& k : kSwitchKeys) {
        if (k.control != id || gHq.toolbar == nullptr) continue;
        // The stored switch follows the box's checked state; the picture is recomposed and
        // repainted whole.
        gHq.switches.*k.field = IsDlgButtonChecked(gHq.toolbar, id) == BST_CHECKED ? 1 : 0;
        composeAfresh(window);
        repaint(window);
        return;
    }
}

// ---- Dragging ----

// The frame centred on the pointer, held within the map; redrawn only when it moved.
void placeFrame(HWND window, LPARAM lParam) {
    // With the mouse captured the pointer can leave the client area; a set bit 15 means a negative
    // coordinate, taken as 0.
    int x = LOWORD(static_cast<DWORD>(lParam));
    int y = HIWORD(static_cast<DWORD>(lParam));
    if ((x & 0x8000) != 0) x = 0;
    if ((y & 0x8000) != 0) y = 0;
    // Points above the picture count as row 0. At pixel (100, 118) the cell is (25, 25), and a
    // 16-cell-wide frame then starts at x = 17, clamped to 0..64 - w.
    y = y < kTacHqToolbarHeight ? 0 : (y - kTacHqToolbarHeight) / kCellPixels;
    x /= kCellPixels;
    Frame next = gHq.view;
    next.x = std::clamp(x - next.w / 2, 0, std::max(0, kMapCells - next.w));
    next.y = std::clamp(y - next.h / 2, 0, std::max(0, kMapCells - next.h));
    if (next == gHq.drawn) return;
    gHq.view = next;
    redrawViewFrame(window);
}

void onLButtonDown(HWND window, LPARAM lParam) {
    // Presses are ignored while gAnimating is non-zero.
    if (gHq.mode != kTacHqOverview || gAnimating != 0) return;
    gHq.dragging = 1;
    placeFrame(window, lParam);
    // Capture keeps moves and the release coming to this window when the pointer leaves it.
    SetCapture(window);
}

void onMouseMove(HWND window, LPARAM lParam) {
    if (gHq.mode != kTacHqOverview || gHq.dragging == 0) return;
    // Capture lost elsewhere ends the drag.
    if (GetCapture() != window) {
        gHq.dragging = 0;
        return;
    }
    placeFrame(window, lParam);
}

void onLButtonUp(HWND window) {
    if (gHq.mode != kTacHqOverview || GetCapture() != window) return;
    // The new origin reaches the main view only when no animation runs; the frame itself has
    // already moved. The values fit a BYTE, being clamped to 0..64.
    if (gAnimating == 0) {
        gHq.dragging = 0;
        const BYTE origin[2] = {static_cast<BYTE>(gHq.view.x), static_cast<BYTE>(gHq.view.y)};
        setViewOrigin(origin);
        if (HWND main = mainWindow()) SendMessageA(main, kMsgTacRepaint, 0, 0);
    }
    ReleaseCapture();
    gHq.dragging = 0;
}

// ---- Life ----

void setTitle(HWND window) {
    char title[80];
    // The selected base is stored one higher, 0 meaning none. Its code (up to 3 bytes) and name
    // are cut with strnlen, so names without a terminator still stop.
    if (getUDselBase() != 0) {
        const WORD base = static_cast<WORD>(getUDselBase() - 1);
        const BYTE* code = pgetBDnamebase(base);
        const BYTE* name = pgetBDnameBase(base);
        const std::string c = code ? std::string(reinterpret_cast<const char*>(code),
                                                 strnlen(reinterpret_cast<const char*>(code), 3))
                                   : std::string();
        const std::string n = name ? std::string(reinterpret_cast<const char*>(name),
                                                 strnlen(reinterpret_cast<const char*>(name), kBaseNameBytes))
                                   : std::string();
        std::snprintf(title, sizeof title, sj("全体マップ %s %s"), c.c_str(), n.c_str());
    } else {
        // With no base selected, the title shows the battle's world position.
        const DWORD at = getUDbattlePos();
        std::snprintf(title, sizeof title, sj("全体マップ [%d,%d]"), static_cast<int>(LOWORD(at)),
                      static_cast<int>(HIWORD(at)));
    }
    SetWindowTextA(window, title);
}

// Switches are read before the first compose and layout, which both use them. Without either
// bitmap the game aborts.
void onCreate(HWND window) {
    onSlotWindowCreate(window, kTacHqSlot, kCmdStrHq, "HQ");
    gHq.sizeButton = loadBitmapFile(std::string(loadResString(kSizeButtonFile)).c_str());
    gHq.mode = kTacHqOverview;
    gHq.view = readView();
    gHq.drawn = Frame{};
    gHq.dragging = 0;
    readSwitches();
    setTitle(window);
    gHq.base = createWindowBitmap(window, kTacHqPicture, kTacHqPicture, gGameColors);
    gHq.composed = createWindowBitmap(window, kTacHqPicture, kTacHqPicture, gGameColors);
    if (gHq.base == nullptr || gHq.composed == nullptr) abortGameOnError();
    drawBase(window);
    composeAfresh(window);
    layout(window);
    repaint(window);
}

// The switches are saved to the ini file so the next opening restores the layers.
void onDestroy(HWND window) {
    deleteBitmaps();
    writeSwitches();
    if (gHq.toolbar != nullptr && IsWindow(gHq.toolbar)) DestroyWindow(gHq.toolbar);
    gHq.toolbar = nullptr;
    gHq.dragging = 0;
    onSlotWindowDestroy(window, kTacHqSlot, "TACHQPOSX", "TACHQPOSY");
}

} // namespace

// Cell (x, y) is drawn at pixel (4x, 4y), filling 256 x 256 pixels.
void drawTacMapOverview() {
    for (WORD y = 0; y < kMapCells; ++y)
        for (WORD x = 0; x < kMapCells; ++x)
            drowMGoverview(x * kCellPixels, y * kCellPixels, getMCcode(x, y));
}

// Marks are collected afresh and drawn into the current drawing DC, without touching the window's
// kept state.
void drawTacHqMarks(const TacHqSwitches& switches) {
    drawMarks(collectMarks(switches));
}

LRESULT tacHqWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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
    case kMsgTacRepaint:
        // The frame drawn again only when the view moved: under a frame that stays, every paint
        // of the picture draws it.
        if (gHq.mode == kTacHqOverview) {
            gHq.view = readView();
            if (!(gHq.view == gHq.drawn)) redrawViewFrame(window);
        }
        return 0;
    // In world mode refreshes are ignored. In overview, unchanged marks mean nothing is repainted.
    case kMsgTacHqRefresh:
        if (gHq.mode == kTacHqOverview) {
            if (compose(window)) repaintChanged(window);
        }
        return 0;
    default:
        return answerSlotWindow(window, message, wParam, lParam);
    }
}

WORD getTacHqMode() {
    return gHq.mode;
}

TacHqSwitches getTacHqSwitches() {
    return gHq.switches;
}

// The RECT's fields carry origin and size in cells, not right and bottom edges.
RECT getTacHqFrame() {
    return RECT{gHq.drawn.x, gHq.drawn.y, gHq.drawn.w, gHq.drawn.h};
}

HWND getTacHqToolbar() {
    return gHq.toolbar;
}
