#include "strategy/strategic_map_view.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

#include "Class/window_handles.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/rect.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "shell/start_up_hooks.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "strategy/command_bar.h"
#include "strategy/day_cycle.h"
#include "strategy/main_mode.h"
#include "strategy/map_commands.h"
#include "strategy/map_geometry.h"
#include "strategy/map_picture.h"
#include "strategy/map_scroll_bars.h"
#include "strategy/map_view_damage.h"
#include "strategy/status_windows.h"
#include "strategy/strategic_map_units.h"
#include "strategy/view_sel_map.h"

namespace {

// Handed over as the program starts (setStrSideWindowOpeners): configuration, which no reset clears.
constinit StrSideWindowOpeners gSideWindowOpenersHook{};
const HookPoint kHookPoint(gSideWindowOpenersHook, "setStrSideWindowOpeners");

constexpr int kViewStep = 16;
constexpr int kScrollBarSide = 16;
// The client area is the view plus the command bar strip and the horizontal scroll bar (28 + 16);
// the default height leaves 4 more, as the view always has.
constexpr int kViewFrameHeight = kCommandBarHeight + kScrollBarSide;
constexpr int kDefaultHeightMargin = 48;

// Whole 16-pixel steps, held to what the view selection map and the piece cache can cover: a
// larger view would draw past both.
int holdViewSide(int pixels, int low, int high) {
    return std::clamp(pixels / kViewStep * kViewStep, low, high);
}

// What a picture of the map shows: everything redrawStrMap reads to draw it, as lists of what it
// draws. Two equal scenes draw the same pixels.
struct StrMapScene {
    // The back buffer drawn in, and its colours.
    HBITMAP backBuffer = nullptr;
    std::array<RGBQUAD, 256> colours{};
    WORD viewAt[2] = {};
    WORD viewSize[2] = {};
    RECT client{};
    std::vector<GridMark> weather;
    StrMapSteps units;
};

// The scene now; none while a pick or a developer overlay is shown, whose drawings change with the
// pointer and are not listed.
std::optional<StrMapScene> sceneNow(HWND main) {
    if (getViewMode() != 0 || getStrMoveMapShown() == 1 || getStrLaneEditor() == 1) return std::nullopt;
    StrMapScene scene;
    scene.backBuffer = getBackBitmap();
    std::copy(std::begin(gGameColors), std::end(gGameColors), scene.colours.begin());
    getUDviewPos(scene.viewAt);
    getMapViewPixelSize(scene.viewSize);
    GetClientRect(main, &scene.client);
    scene.weather = listMapGridMarks();
    scene.units = listStrMapUnits();
    return scene;
}

// The client area as resetStrMapView last drew it (cleared, then the map), with its scene: a reset
// with the same scene copies it back instead of drawing it all again, and one whose units or
// weather changed copies it back and draws again only the cells they changed. Dropped whenever the
// view is opened or closed, so that it never outlives the map pieces and marks it was drawn with.
struct KeptPicture {
    HBITMAP bitmap = nullptr;
    StrMapScene scene;
};
KeptPicture gKept;
int gMapPaintings = 0;
int gCellsRepainted = 0;

void dropKeptPicture() {
    if (gKept.bitmap != nullptr) DeleteObject(gKept.bitmap);
    gKept = {};
}

// Draws the map in the order redrawStrMap gives, from the lists when they are made already.
void paintStrMap(int notify, const StrMapScene* scene) {
    ++gMapPaintings;
    drawStrMapBackground();
    if (getStrMoveMapShown() == 1 || getStrLaneEditor() == 1)
        drawMoveMapOverlay();
    else if (scene != nullptr)
        drawMapGridMarks(scene->weather);
    else
        drawMapGridMarks();
    clearViewSelMap();
    if (scene != nullptr)
        playStrMapSteps(scene->units);
    else
        playStrMapSteps(listStrMapUnits());
    drawStrMapPick();
    setStrategicScrollPos();
    if (notify == 1) {
        if (HWND hq = getWindowHandle(2)) SendMessageA(hq, kMsgMapRedraw, 0, 0);
    }
}

// The same scene but for its marks: the kept picture's pixels outside the marks' cells hold.
bool sameFrame(const StrMapScene& a, const StrMapScene& b) {
    return a.backBuffer == b.backBuffer &&
           std::memcmp(a.colours.data(), b.colours.data(), sizeof a.colours) == 0 &&
           a.viewAt[0] == b.viewAt[0] && a.viewAt[1] == b.viewAt[1] && a.viewSize[0] == b.viewSize[0] &&
           a.viewSize[1] == b.viewSize[1] && a.client.right == b.client.right &&
           a.client.bottom == b.client.bottom;
}

// Draws the areas of the client as paintStrMap draws them there, and nothing outside them:
// cleared, the map, and the weather marks and units' steps that reach into one of them.
void repaintAreas(HWND main, std::span<const RECT> areas, const StrMapScene& scene) {
    RECT bounds = areas.front();
    for (const RECT& r : areas)
        bounds = RECT{std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                      std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
    const auto touched = [&](auto&& touches) {
        return touches(bounds) && std::ranges::any_of(areas, touches);
    };
    platform::gdi::selectClipRects(gDrawDC, areas);
    clearClientArea(main);
    drawStrMapBackground();
    for (const GridMark& m : scene.weather) {
        const RECT mark = gridMarkArea(m);
        if (touched([&](const RECT& r) { return !platform::rectEmpty(platform::rectIntersection(mark, r)); }))
            drawMapGridMarks(std::span<const GridMark>(&m, 1));
    }
    // A line or circle is walked whole and each of its pixels tested: against the areas it reaches
    // only. The clip is chosen again only when a step needs another one than the last.
    std::vector<RECT> reached;
    std::vector<RECT> selected(areas.begin(), areas.end());
    const auto sameAreas = [](std::span<const RECT> a, std::span<const RECT> b) {
        return std::ranges::equal(a, b, [](const RECT& p, const RECT& q) {
            return p.left == q.left && p.top == q.top && p.right == q.right && p.bottom == q.bottom;
        });
    };
    const auto clipTo = [&](std::span<const RECT> wanted) {
        if (sameAreas(wanted, selected)) return;
        platform::gdi::selectClipRects(gDrawDC, wanted);
        selected.assign(wanted.begin(), wanted.end());
    };
    for (const StrMapStep& step : scene.units) {
        const bool outline = step.kind == StrMapStep::Kind::Line || step.kind == StrMapStep::Kind::Circle;
        reached.clear();
        if (!stepReaches(step, bounds, areas, outline ? &reached : nullptr)) continue;
        clipTo(outline ? std::span<const RECT>(reached) : areas);
        playStrMapSteps(std::span<const StrMapStep>(&step, 1));
    }
    SelectClipRgn(gDrawDC, nullptr);
}

// How resetStrMapView brought the picture up: copied back whole, copied back with some cells drawn
// again (areas lists what differs from before in the back buffer, as far as the window shows
// it), or drawn afresh.
struct MapRedraw {
    bool drawn = true;
    std::vector<RECT> areas;
};

// The cells of the client where the back buffer differs from the kept picture (a highlight or a
// drawing since, such as a scroll away and back), as rectangles.
std::vector<RECT> staleAreas(int width, int height) {
    const auto back = platform::bitmapSurface(getBackBitmap());
    const auto kept = platform::bitmapSurface(gKept.bitmap);
    if (!back || !kept || back->format() != kept->format() || back->bitsPerPixel() != 8 ||
        back->width() < width || back->height() < height || kept->width() < width || kept->height() < height)
        return {RECT{0, 0, width, height}};
    MapViewDamage stale(width, height);
    const auto bytes = static_cast<std::size_t>(width);
    for (int y = 0; y < height; ++y) {
        const BYTE* now = back->row(y);
        const BYTE* was = kept->row(y);
        if (std::memcmp(now, was, bytes) == 0) continue;
        for (std::size_t x = 0; x < bytes; x += kStrCellPixels) {
            const std::size_t n = std::min<std::size_t>(kStrCellPixels, bytes - x);
            if (std::memcmp(now + x, was + x, n) != 0)
                stale.markArea({static_cast<LONG>(x), y, static_cast<LONG>(x + n), y + 1});
        }
    }
    return stale.areas();
}

// The kept picture with the cells whose marks changed drawn again, in the back buffer; false when
// the scenes cannot be compared so or too much changed for it to pay.
bool updateKeptPicture(HWND main, StrMapScene& scene, MapRedraw& redraw) {
    const int width = scene.client.right;
    const int height = scene.client.bottom;
    MapViewDamage damage(width, height);
    if (!markChangedMarks(gKept.scene.weather, scene.weather, gKept.scene.units, scene.units, damage))
        return false;
    // Past half the client's cells a whole drawing costs less than the pieces of one.
    if (damage.markedCells() * 2 > damage.cells()) return false;
    redraw.drawn = false;
    for (const RECT& band : staleAreas(width, height)) {
        blitBitmap(band.left, band.top, gKept.bitmap, band.left, band.top, band.right - band.left,
                   band.bottom - band.top);
        redraw.areas.push_back(band);
    }
    if (damage.markedCells() > 0) {
        ++gMapPaintings;
        gCellsRepainted += damage.markedCells();
        const std::vector<RECT> areas = damage.areas();
        repaintAreas(main, areas, scene);
        for (const RECT& area : areas) {
            blitBitmapViaDC(gKept.bitmap, area.left, area.top, area.right - area.left, area.bottom - area.top,
                            area.left, area.top);
            redraw.areas.push_back(area);
        }
    }
    clearViewSelMap();
    playStrMapSteps(scene.units, true);
    setStrategicScrollPos();
    if (HWND hq = getWindowHandle(2)) SendMessageA(hq, kMsgMapRedraw, 0, 0);
    gKept.scene = std::move(scene);
    return true;
}

// The cleared client area and the map in the back buffer, from the kept picture where the scene
// allows.
MapRedraw drawClearedStrMap(HWND main) {
    MapRedraw redraw;
    std::optional<StrMapScene> scene = sceneNow(main);
    const int width = scene ? scene->client.right : 0;
    const int height = scene ? scene->client.bottom : 0;
    if (scene && gKept.bitmap != nullptr && sameFrame(gKept.scene, *scene) &&
        updateKeptPicture(main, *scene, redraw))
        return redraw;
    clearClientArea(main);
    paintStrMap(1, scene ? &*scene : nullptr);
    if (!scene || width <= 0 || height <= 0) {
        dropKeptPicture();
        return redraw;
    }
    if (gKept.bitmap == nullptr || gKept.scene.client.right != width || gKept.scene.client.bottom != height) {
        dropKeptPicture();
        gKept.bitmap = CreateCompatibleBitmap(gDrawDC, width, height);
    }
    if (gKept.bitmap != nullptr) {
        blitBitmapViaDC(gKept.bitmap, 0, 0, width, height, 0, 0);
        gKept.scene = std::move(*scene);
    }
    return redraw;
}

} // namespace

void defaultStrViewSize(int clientWidth, int clientHeight, WORD* out) {
    out[0] = static_cast<WORD>(holdViewSide(clientWidth - kScrollBarSide, kMinViewWidth, kMaxViewSide));
    out[1] =
        static_cast<WORD>(holdViewSide(clientHeight - kDefaultHeightMargin, kMinViewHeight, kMaxViewSide));
}

void openStrMapView() {
    dropKeptPicture();
    // Whatever timer ran belonged to the view before: the mode starts the cycle's timer anew.
    clearDayTimerRunning();
    HWND main = mainWindow();
    RECT client{};
    GetClientRect(main, &client);
    const int width = holdViewSide(readIniInt("WINDOW", "MAINSTRCW", client.right - kScrollBarSide),
                                   kMinViewWidth, kMaxViewSide);
    const int height = holdViewSide(readIniInt("WINDOW", "MAINSTRCH", client.bottom - kDefaultHeightMargin),
                                    kMinViewHeight, kMaxViewSide);
    const WORD view[2] = {static_cast<WORD>(width), static_cast<WORD>(height)};
    setMapViewPixelSize(view);
    resizeClientArea(main, width + kScrollBarSide, height + kViewFrameHeight);
    createMapScrollBars();
    setStrategicScrollRange();
    setStrategicScrollPos();
}

void closeStrMapView() {
    dropKeptPicture();
    if (getDayTimerRunning() == 1) {
        KillTimer(mainWindow(), kDayTimerId);
        clearDayTimerRunning();
    }
    destroyMapScrollBars();
    closeCommandBar();
    WORD view[2] = {};
    getMapViewPixelSize(view);
    rememberIniInt("WINDOW", "MAINSTRCW", view[0]);
    rememberIniInt("WINDOW", "MAINSTRCH", view[1]);
}

void resetStrMapView() {
    setStrCommandBarState();
    setInfoPanelCursor(0, 0, 1);
    clearCursorLines();
    notifyCursorLines();
    HWND main = mainWindow();
    getMemDC(0);
    const MapRedraw redraw = drawClearedStrMap(main);
    // The fresh picture has no highlight frame left on it.
    forgetStrMapHighlight();
    releaseMemDC(0);
    if (redraw.drawn) {
        InvalidateRect(main, nullptr, FALSE);
    } else {
        // Only the view can differ from what the window shows: the bars cover the rest.
        WORD view[2] = {};
        getMapViewPixelSize(view);
        const RECT shown{0, kMapViewTop, view[0], kMapViewTop + view[1]};
        // Handed over in bands: the rectangle round each run of areas whose rows meet, a few
        // rectangles for the window to take rather than many small ones.
        std::vector<RECT> areas;
        for (const RECT& area : redraw.areas)
            if (const RECT part = platform::rectIntersection(area, shown); !platform::rectEmpty(part))
                areas.push_back(part);
        std::ranges::sort(areas, {}, &RECT::top);
        for (std::size_t i = 0; i < areas.size();) {
            RECT band = areas[i++];
            while (i < areas.size() && areas[i].top < band.bottom) {
                band = RECT{std::min(band.left, areas[i].left), band.top,
                            std::max(band.right, areas[i].right), std::max(band.bottom, areas[i].bottom)};
                ++i;
            }
            InvalidateRect(main, &band, FALSE);
        }
    }
    UpdateWindow(main);
}

void setStrSideWindowOpeners(const StrSideWindowOpeners& open) {
    gSideWindowOpenersHook = open;
}

void openStrSubWindows() {
    const StrSideWindowOpeners& o = gSideWindowOpenersHook;
    HWND (*const inSlotOrder[4])() = {o.hq, o.info, o.result, o.list};
    openStatusWindowsFromIni(inSlotOrder);
}

void closeStrSubWindows() {
    for (int slot = 2; slot <= 5; ++slot) {
        HWND window = getWindowHandle(slot);
        if (window && IsWindow(window)) DestroyWindow(window);
    }
}

void redrawStrMap(int notify) {
    paintStrMap(notify, nullptr);
}

int countStrMapPaintings() {
    return gMapPaintings;
}

int countStrMapCellsRepainted() {
    return gCellsRepainted;
}

void resetStrMapViewState() {
    // The platform's objects are gone with the state they belonged to.
    gKept = {};
    gMapPaintings = 0;
    gCellsRepainted = 0;
}

namespace {

constexpr int kMapPixelsWide = kStrMapWidth * 8;
constexpr int kMapPixelsHigh = kStrMapHeight * 8;
constexpr int kLineStep = 80;
constexpr int kPageStep = 320;

// The move a scroll bar asks for along one axis, from the view's pixel position at; the thumb
// counts cells.
int scrollDelta(WORD code, int thumb, int at) {
    switch (code) {
    case SB_LINEUP:
        return -kLineStep;
    case SB_LINEDOWN:
        return kLineStep;
    case SB_PAGEUP:
        return -kPageStep;
    case SB_PAGEDOWN:
        return kPageStep;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return thumb * 8 - at;
    default:
        return 0;
    }
}

} // namespace

void scrollStrMapBy(int dx, int dy) {
    WORD at[2] = {};
    WORD view[2] = {};
    getUDviewPos(at);
    getMapViewPixelSize(view);
    // Whole steps only, truncated toward zero, so that the view stays on the grid of its marks.
    dx = dx / kViewStep * kViewStep;
    dy = dy / kViewStep * kViewStep;
    const int x = ((at[0] + dx) % kMapPixelsWide + kMapPixelsWide) % kMapPixelsWide;
    const int y = std::clamp(at[1] + dy, 0, std::max(0, kMapPixelsHigh - view[1]));
    const WORD moved[2] = {static_cast<WORD>(x), static_cast<WORD>(y)};
    setUDviewPos(moved);
    HWND main = mainWindow();
    getMemDC(0);
    redrawStrMap(1);
    releaseMemDC(0);
    InvalidateRect(main, nullptr, FALSE);
}

void onStrMapScroll(UINT message, WPARAM wParam) {
    WORD at[2] = {};
    getUDviewPos(at);
    const WORD code = LOWORD(wParam);
    const int thumb = HIWORD(wParam);
    if (message == WM_HSCROLL)
        scrollStrMapBy(scrollDelta(code, thumb, at[0]), 0);
    else
        scrollStrMapBy(0, scrollDelta(code, thumb, at[1]));
}

namespace {
POINT gDragFrom{};
bool altHeld() {
    return (GetKeyState(VK_MENU) & 0x8000) != 0;
}
// The pointer's screen position when the message was made: later input may have moved it since.
POINT screenPoint(HWND window, LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(window, &p);
    return p;
}
} // namespace

void beginStrMapDrag(HWND window, LPARAM lParam) {
    gDragFrom = screenPoint(window, lParam);
    SetCapture(window);
}

int dragStrMap(HWND window, LPARAM lParam) {
    if (GetCapture() != window) return 0;
    if (!altHeld()) {
        ReleaseCapture();
        return 0;
    }
    SetCursor(getMainCursor(kMainCursorDrag));
    const POINT at = screenPoint(window, lParam);
    scrollStrMapBy(at.x - gDragFrom.x, at.y - gDragFrom.y);
    gDragFrom = at;
    return 1;
}

void endStrMapDrag(HWND window) {
    if (GetCapture() == window) ReleaseCapture();
}

void onStrMapRedrawRequest(HWND window) {
    if (gMapHold != 0) return;
    setInfoPanelCursor(-1, -1, 0);
    getMemDC(0);
    redrawStrMap(0);
    releaseMemDC(0);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

void onStrMapResize(HWND window) {
    createBackBitmap(window);
    createMapScrollBars();
    setStrategicScrollRange();
    setStrategicScrollPos();
    // A new game's first sizing comes before its map is set up.
    if (checkStrNewGameFlag() == 0) {
        getMemDC(0);
        redrawStrMap(1);
        releaseMemDC(0);
    }
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

void snapStrMapWindow(HWND window, WINDOWPOS* pos) {
    if (getStrRestoring() == 1) {
        setStrRestoring(0);
        return;
    }
    if (pos == nullptr || getStrMinimizing() == 1 || isResizingClientArea() || pos->cx == 0 ||
        (pos->flags & SWP_NOSIZE))
        return;
    RECT client{}, outer{};
    GetClientRect(window, &client);
    GetWindowRect(window, &outer);
    const int frameW = (outer.right - outer.left) - client.right;
    const int frameH = (outer.bottom - outer.top) - client.bottom;
    const int width = holdViewSide(pos->cx - frameW - kScrollBarSide, kMinViewWidth, kMaxViewSide);
    const int height = holdViewSide(pos->cy - frameH - kViewFrameHeight, kMinViewHeight, kMaxViewSide);
    const WORD view[2] = {static_cast<WORD>(width), static_cast<WORD>(height)};
    setMapViewPixelSize(view);
    const WORD clientSize[2] = {static_cast<WORD>(width + kScrollBarSide),
                                static_cast<WORD>(height + kViewFrameHeight)};
    setMainClientSize(clientSize);
    WORD at[2] = {};
    getUDviewPos(at);
    if (at[1] + height > kMapPixelsHigh) {
        at[1] = static_cast<WORD>(kMapPixelsHigh - height);
        setUDviewPos(at);
    }
    pos->cx = width + kScrollBarSide + frameW;
    pos->cy = height + kViewFrameHeight + frameH;
}

void onStrMapSize(HWND window) {
    if (getStrMinimizing() == 1) {
        setStrMinimizing(0);
        return;
    }
    resizeCommandBar();
    if (getStrEnding() == 1) return;
    onStrMapResize(window);
    if (HWND button = getWindowHandle(11)) SendMessageA(button, kMsgFloatPlace, 0, 0);
}

namespace {
BYTE gMoveMapShown = 0;
BYTE gMoveMapEditing = 0;
BYTE gLaneEditor = 0;
const StateReset kStateReset(ResetStage::Values, [] {
    resetStrMapViewState();
    gDragFrom = {};
    gMoveMapShown = 0;
    gMoveMapEditing = 0;
    gLaneEditor = 0;
});
} // namespace

BYTE getStrMoveMapShown() {
    return gMoveMapShown;
}

void setStrMoveMapShown(BYTE on) {
    gMoveMapShown = on;
}

BYTE getStrMoveMapEditing() {
    return gMoveMapEditing;
}

void setStrMoveMapEditing(BYTE on) {
    gMoveMapEditing = on;
}

BYTE getStrLaneEditor() {
    return gLaneEditor;
}

void setStrLaneEditor(BYTE on) {
    gLaneEditor = on;
}

std::uint32_t getStrMapMusicTrack() {
    if (checkUDfGlobal(ProgressFlag::Finale)) return 9;
    if (!checkUDfGlobal(ProgressFlag::AmericaNewLeader)) return 5;
    if (getCDdiplo(0, 1) != kRelationWar) return 6;
    return 5;
}
