/*
 * Shows a unit type's or a troop's performance sheet in a 640-wide dialog, either as a modal
 * detail window or as the single modeless troop sheet held in gSheet. Each window's SheetView is
 * tied to it through DWLP_USER at WM_INITDIALOG; all drawing goes into the view's picture inside a
 * SheetDrawing scope, and WM_PAINT only copies that picture to the screen. The fixed buttons on
 * the tab row switch between the basic page, the armament page with a button per filled weapon
 * slot and each weapon's page, or browse the view's list; clicks go through spotAt and runSpot.
 * Divisions and transports use the shorter ability layout without the picture band.
 */
#include "flow/weapon_detail.h"

#include <array>
#include <cstring>

#include "Class/window_handles.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "flow/performance_sheets.h"
#include "flow/weapon_list_window.h"
#include "platform/gdi/objects.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/hot_spots.h"
#include "shell/palette.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "shipyard/ship_pictures.h"

namespace {

constexpr UINT kSheetBackgroundName = 1353; // "s_basic.KTQ"
constexpr int kSheetWidth = 640;
constexpr int kWeaponLayoutHeight = 420;
constexpr int kAbilityLayoutHeight = 224;
constexpr int kAbilityBackgroundTop = 184;
// In 8-pixel cells, so the pages start at x 32.
constexpr int kOriginCell = 4;
constexpr int kWeaponLayoutY = 224;
constexpr int kAbilityLayoutY = 40;
constexpr int kBandTop = 16;
constexpr int kBandHeight = 160;

// Registered with the weapon layout's height; onInit resizes the window to the view's own height.
const DialogTemplateRegistration gTemplate{[] {
    DialogTemplate t;
    t.id = kWeaponSheetDialog;
    t.caption = sj("兵器性能");
    t.width = kSheetWidth;
    t.height = kWeaponLayoutHeight;
    return t;
}()};

// One sheet or detail window: what it shows, how, and its drawing.
struct SheetView {
    HWND window = nullptr;
    // A window-sized bitmap that every drawing step paints into and WM_PAINT copies out.
    HBITMAP picture = nullptr;
    HBITMAP background = nullptr;
    bool modal = false;
    bool ability = false;
    const char* title = "兵器詳細";
    SheetSubject subject;
    int page = kSheetBasicPage;
    // The fixed buttons come first, fixedSpots of them, followed by the armament page's weapon
    // buttons.
    std::vector<HotSpot> spots;
    std::size_t fixedSpots = 0;
    int underPointer = -1;
    // Lets drawBand skip rebuilding the frame while the kind stays the same; -1 forces the first
    // build.
    int bandKind = -1; // 0 the small picture area, 1 a design's wide one
    // The detail window's browse list.
    bool browse = false;
    std::vector<WORD> list;
    WORD index = 0;
    HWND listWindow = nullptr;
    // The modeless sheet's copy of its troop's record.
    std::array<BYTE, kTroopRecordSize> record{};

    // The ability layout is 224 high with its pages from y 40; the weapon layout is 420 high with
    // its pages from y 224, below the picture band.
    int height() const { return ability ? kAbilityLayoutHeight : kWeaponLayoutHeight; }
    int originY() const { return ability ? kAbilityLayoutY : kWeaponLayoutY; }
    WORD type() const { return sheetUnitType(subject); }
};

// Owned here: it is deleted in WM_DESTROY, when its window cannot be made, or by the state reset.
SheetView* gSheet = nullptr; // the modeless sheet
// Destroying the window already deletes the view through WM_DESTROY and leaves gSheet null; the
// delete handles a view whose window is gone.
const StateReset kStateReset(ResetStage::Windows, [] {
    if (gSheet != nullptr && gSheet->window != nullptr) DestroyWindow(gSheet->window);
    delete gSheet;
    gSheet = nullptr;
});

// Null before WM_INITDIALOG and after WM_DESTROY.
SheetView* viewOf(HWND window) {
    return reinterpret_cast<SheetView*>(GetWindowLongPtrA(window, DWLP_USER));
}

bool isAbilityKind(BYTE kind) {
    return kind == kDivisionKind || kind == kTransportKind;
}

// The browse buttons and close sit on the tab row of the layout.
void setFixedSpots(SheetView& v) {
    v.spots.clear();
    const int row = v.originY() - 32;
    auto add = [&](int x, int y, int w, int h, int id) {
        HotSpot s{};
        setHotSpot(&s, x, y, w, h, kInvertedSpot, id, 0, 0, 0);
        v.spots.push_back(s);
    };
    if (v.browse) {
        add(32, row, 24, 17, kSheetBack);
        add(64, row, 24, 17, kSheetForward);
    }
    add(104, row, 64, 16, kSheetBasicPage);
    add(184, row, 64, 16, kSheetArmamentPage);
    if (v.browse || !v.modal) add(576, row, 32, 17, kSheetClose);
    v.fixedSpots = v.spots.size();
}

// On the armament page, a button for each slot that holds a weapon.
void setWeaponSpots(SheetView& v) {
    v.spots.resize(v.fixedSpots);
    const auto weapons = sheetWeapons(v.type());
    int n = 0;
    for (int slot = 0; slot < kSheetSlotCount; ++slot) {
        if (weapons[static_cast<std::size_t>(slot)] == kNoSheetWeapon) continue;
        HotSpot s{};
        setHotSpot(&s, kOriginCell * 8, v.originY() + 32 + 16 * n, 128, 16, kInvertedSpot,
                   kSheetFirstWeaponPage + slot, 0, 0, 0);
        v.spots.push_back(s);
        ++n;
    }
}

// Redirects drawing into the view's picture for its lifetime and ends it once on leaving the
// scope; copying is barred so the end runs only once.
class SheetDrawing {
  public:
    explicit SheetDrawing(SheetView& v) : window_(v.window) { beginMemDC(v.window, v.picture); }
    ~SheetDrawing() { endMemDC(window_); }
    SheetDrawing(const SheetDrawing&) = delete;
    SheetDrawing& operator=(const SheetDrawing&) = delete;

  private:
    HWND window_;
};

// Types 525 to 588 get the full-width band with drawDesignPreview, every other type a 256 × 144
// box at x 192 with drawUDgraph. The band is restored from the background and framed only when the
// kind changes; the black inside is cleared on every call.
void drawBand(SheetView& v) {
    if (v.ability || v.background == nullptr) return;
    const WORD type = v.type();
    const int kind = type >= 525 && type <= 588 ? 1 : 0;
    const int x = kind == 1 ? 0 : 192;
    const int w = kind == 1 ? kSheetWidth : 256;
    const int h = kind == 1 ? kBandHeight : 144;
    if (kind != v.bandKind) {
        blitBitmap(0, kBandTop, v.background, 0, kBandTop, kSheetWidth, kBandHeight);
        fillRectTiled(x, kBandTop, w, h, 0);
        drawBevelFrame(x, kBandTop, x + w - 1, kBandTop + h - 1, kPanelLight, kPanelDark);
        drawBevelFrame(x + 7, kBandTop + 7, x + w - 8, kBandTop + h - 8, kPanelDark, kPanelLight);
        v.bandKind = kind;
    }
    fillBox(x + 8, kBandTop + 8, w - 16, h - 16, kPanelBlack);
    if (kind == 1)
        drawDesignPreview(type);
    else
        drawUDgraph(v.subject.country, v.subject.troop, type, v.subject.troopMode ? 1 : 0);
}

// The basic page drops the weapon buttons and the armament page rebuilds them; a weapon page keeps
// them, so another weapon can be picked directly.
void drawPage(SheetView& v) {
    const SheetSubject& s = v.subject;
    const int y = v.originY();
    if (v.page == kSheetBasicPage) {
        drawBasicPage(kOriginCell, y, s.country, s.troop, s.type, s.troopMode ? 1 : 0);
        v.spots.resize(v.fixedSpots);
    } else if (v.page == kSheetArmamentPage) {
        drawArmamentPage(s.country, kOriginCell, y, v.type());
        setWeaponSpots(v);
    } else {
        drawWeaponPage(s.country, kOriginCell, y, v.type(), v.page);
    }
}

// Repaints only the page area, from 40 above the origin, 186 high; the lit button is forgotten
// because the repaint clears its inversion.
void repaintPageBand(SheetView& v) {
    v.underPointer = -1;
    RECT band{kOriginCell * 8, v.originY() - 40, kOriginCell * 8 + kSheetPageWidth, v.originY() - 40 + 186};
    InvalidateRect(v.window, &band, FALSE);
    UpdateWindow(v.window);
}

void repaintAll(SheetView& v) {
    v.underPointer = -1;
    InvalidateRect(v.window, nullptr, FALSE);
    UpdateWindow(v.window);
}

// The drawing scope closes before the repaint, so WM_PAINT copies the finished picture.
void showPage(SheetView& v, int page) {
    v.page = page;
    {
        SheetDrawing drawing(v);
        drawPage(v);
    }
    repaintPageBand(v);
}

// Used after the type changes: a weapon page falls back to the armament page, since the new type's
// slots can differ.
void redrawWhole(SheetView& v) {
    {
        SheetDrawing drawing(v);
        drawBand(v);
        // Back on the basic page or the armament page with its buttons.
        if (v.page != kSheetBasicPage) v.page = kSheetArmamentPage;
        drawPage(v);
    }
    repaintAll(v);
}

// The view is attached first, since every later message finds it through DWLP_USER. The ability
// layout copies the background from row 184, so its lower part fills the shorter window.
void onInit(HWND dialog, SheetView& v) {
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&v));
    v.window = dialog;
    registerPalWindow(dialog);
    placeDialog(dialog, 0, 0, kSheetWidth, v.height(), 0x01 | 0x02 | 0x10 | 0x8000 | 0x0100 | 0x0200);
    v.picture = createWindowBitmap(dialog, kSheetWidth, v.height(), gGameColors);
    v.background = loadBitmapFile(loadResString(kSheetBackgroundName));
    if (v.picture == nullptr || v.background == nullptr) abortGameOnError();
    SetWindowTextA(dialog, sj(v.title));
    setFixedSpots(v);
    {
        SheetDrawing drawing(v);
        blitBitmap(0, 0, v.background, 0, v.ability ? kAbilityBackgroundTop : 0, kSheetWidth, v.height());
        drawBand(v);
        v.page = kSheetBasicPage;
        drawPage(v);
    }
}

// Detaching the view makes any later message return FALSE.
void onDestroy(HWND dialog, SheetView& v) {
    unregisterPalWindow(dialog);
    if (v.picture != nullptr) DeleteObject(v.picture);
    if (v.background != nullptr) DeleteObject(v.background);
    v.picture = nullptr;
    v.background = nullptr;
    SetWindowLongPtrA(dialog, DWLP_USER, 0);
    v.window = nullptr;
}

void close(SheetView& v) {
    if (v.modal)
        EndDialog(v.window, 0);
    else
        DestroyWindow(v.window);
}

// weaponDetailBrowse gives -1 past either end, and then nothing changes; a list window is told the
// new type so it can follow.
void browse(SheetView& v, int step) {
    const int next = weaponDetailBrowse(v.index, step, static_cast<int>(v.list.size()));
    if (next < 0) return;
    v.index = static_cast<WORD>(next);
    v.subject.type = v.list[v.index];
    if (v.listWindow != nullptr) SendMessageA(v.listWindow, kMsgShowListType, 0, v.subject.type);
    redrawWhole(v);
}

// The basic and armament buttons redraw only when their page is not already shown; a weapon button
// always redraws its page.
void runSpot(SheetView& v, int id) {
    switch (id) {
    case kSheetBack:
        browse(v, -1);
        return;
    case kSheetForward:
        browse(v, 1);
        return;
    case kSheetClose:
        close(v);
        return;
    case kSheetBasicPage:
    case kSheetArmamentPage:
        if (v.page != id) showPage(v, id);
        return;
    default:
        if (id >= kSheetFirstWeaponPage && id < kSheetFirstWeaponPage + kSheetSlotCount) showPage(v, id);
        return;
    }
}

// The first spot whose inclusive bounds hold the point, fixed buttons before weapon buttons.
int spotAt(const SheetView& v, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    for (std::size_t i = 0; i < v.spots.size(); ++i) {
        const HotSpot& s = v.spots[i];
        if (x >= s.left && x <= s.right && y >= s.top && y <= s.bottom) return static_cast<int>(i);
    }
    return -1;
}

// The troop's whole record is compared with the copy kept at the last redraw; only a change
// redraws, and it goes back to the basic page.
void onTroopChanged(SheetView& v) {
    std::array<BYTE, kTroopRecordSize> now{};
    getTroopRecord(v.subject.country, v.subject.troop, now.data());
    if (now == v.record) return;
    v.record = now;
    {
        SheetDrawing drawing(v);
        v.page = kSheetBasicPage;
        drawPage(v);
    }
    repaintAll(v);
}

// WM_INITDIALOG's lParam is the SheetView to attach; until then and after WM_DESTROY the messages
// go to default processing.
INT_PTR sheetProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        onInit(dialog, *reinterpret_cast<SheetView*>(lParam));
        return TRUE;
    }
    SheetView* v = viewOf(dialog);
    if (v == nullptr) return FALSE;
    switch (message) {
    case WM_PAINT: {
        v->underPointer = -1;
        PalettePaint scope(dialog);
        if (v->picture != nullptr) blitBitmap(0, 0, v->picture, 0, 0, kSheetWidth, v->height());
        return TRUE;
    }
    case WM_ERASEBKGND:
        // Erasing is skipped because the picture covers the whole client area.
        return TRUE;
    case WM_MOUSEMOVE: {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        PaletteDrawing drawing(dialog);
        v->underPointer =
            trackHotSpot(static_cast<int>(v->spots.size()), v->spots.data(), point, 0, 0, v->underPointer);
        return TRUE;
    }
    case WM_LBUTTONDOWN: {
        const int spot = spotAt(*v, lParam);
        if (spot >= 0) runSpot(*v, v->spots[static_cast<std::size_t>(spot)].id);
        return TRUE;
    }
    case WM_RBUTTONDOWN:
        // A right click on a weapon page goes back to the armament page.
        if (v->page >= kSheetFirstWeaponPage) showPage(*v, kSheetArmamentPage);
        return TRUE;
    case kMsgTroopChanged:
        if (!v->modal) onTroopChanged(*v);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) close(*v);
        return TRUE;
    case WM_CLOSE:
        close(*v);
        return TRUE;
    case WM_DESTROY:
        onDestroy(dialog, *v);
        // Only the modeless view is deleted here; a modal view belongs to the caller of runDetail.
        if (v == gSheet) {
            delete gSheet;
            gSheet = nullptr;
        }
        return TRUE;
    case WM_QUERYNEWPALETTE:
        return onQueryNewPalette(dialog, message, wParam, lParam);
    case WM_PALETTECHANGED:
        return onPaletteChanged(dialog, message, wParam, lParam);
    default:
        return FALSE;
    }
}

// Blocks until the dialog ends; v is the caller's local and must live that long. -1 means the
// dialog could not be made and ends the game.
void runDetail(HWND parent, SheetView& v) {
    v.modal = true;
    const INT_PTR result = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kWeaponSheetDialog), parent, sheetProc,
                                           reinterpret_cast<LPARAM>(&v));
    if (result == -1) abortGameOnError();
}

// A troop subject with type 0; the title is the ability one only for a division in the ability
// layout.
void openTroopDetail(HWND owner, WORD country, WORD troop, bool ability) {
    SheetView v;
    v.subject = {country, troop, 0, true};
    v.ability = ability;
    v.title = ability && getUDtype(v.type()) == kDivisionKind ? "能力" : "兵器詳細";
    runDetail(owner, v);
}

} // namespace

// The next index, or -1 when it leaves 0 to count − 1, e.g. index 0 with step −1, or index 2 with
// step 1 and count 3; with count 0 every step gives -1.
int weaponDetailBrowse(int index, int step, int count) {
    const int next = index + step;
    return next >= 0 && next < count ? next : -1;
}

void openWeaponDetailFromMenu(HWND window) {
    runWeaponList(window);
}

void openWeaponDetail(HWND parent, WORD country, WORD type, BYTE /*classIndex*/, BYTE browseFlag) {
    // A list of one: the type as its first entry (690, "the list's first", names nothing here).
    if (type >= kListFirstEntry) return;
    // The list holds just the type, so the browse buttons, when present, never move.
    const std::vector<WORD> list{type};
    SheetView v;
    v.subject = {country, 0, list.front(), false};
    v.list = list;
    v.browse = browseFlag != 0;
    const BYTE kind = getUDtype(v.subject.type);
    v.ability = isAbilityKind(kind);
    v.title = kind == kDivisionKind ? "能力" : "兵器詳細";
    runDetail(parent, v);
}

// An index outside the list opens nothing; the parent receives kMsgShowListType whenever browsing
// changes the type.
void openWeaponDetailOfList(HWND parent, WORD country, const std::vector<WORD>& list, WORD index) {
    if (index >= list.size()) return;
    SheetView v;
    v.list = list;
    v.index = index;
    v.subject = {country, 0, list[index], false};
    v.browse = true;
    v.listWindow = parent;
    const BYTE kind = getUDtype(v.subject.type);
    v.ability = isAbilityKind(kind);
    v.title = kind == kDivisionKind ? "能力" : "兵器詳細";
    runDetail(parent, v);
}

// An open sheet is switched to the new troop, its record copy refreshed and redrawn, keeping the
// layout and title it opened with. Otherwise a new view is made and set in gSheet before the
// dialog is created; a failed creation deletes it and returns null.
HWND openTroopSheet(HWND parent, WORD country, WORD troop) {
    if (gSheet != nullptr && gSheet->window != nullptr) {
        gSheet->subject = {country, troop, 0, true};
        getTroopRecord(country, troop, gSheet->record.data());
        {
            SheetDrawing drawing(*gSheet);
            drawBand(*gSheet);
            if (gSheet->page != kSheetBasicPage) gSheet->page = kSheetArmamentPage;
            drawPage(*gSheet);
        }
        repaintAll(*gSheet);
        return gSheet->window;
    }
    auto* v = new SheetView;
    v->subject = {country, troop, 0, true};
    const BYTE kind = getUDtype(v->type());
    v->ability = isAbilityKind(kind);
    v->title = kind == kDivisionKind ? "能力" : "兵器性能";
    getTroopRecord(country, troop, v->record.data());
    gSheet = v;
    HWND window = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kWeaponSheetDialog), parent, sheetProc,
                                     reinterpret_cast<LPARAM>(v));
    if (window == nullptr) {
        delete gSheet;
        gSheet = nullptr;
        return nullptr;
    }
    ShowWindow(window, SW_SHOW);
    return window;
}

// Country 0 and no browse buttons.
void openTypeDetail(HWND parent, WORD type) {
    openWeaponDetail(parent, 0, type, 0, 0);
}

void openTroopAbility(HWND owner, WORD country, WORD troop) {
    openTroopDetail(owner, country, troop, true);
}
// Divisions and transports, by the kind of the troop's unit type, get the ability layout; every
// other troop the weapon layout.
void openTroopDetailOf(HWND owner, WORD country, WORD troop) {
    const BYTE kind = getUDtype(getTDnoUnit(country, troop));
    if (isAbilityKind(kind)) {
        openTroopAbility(owner, country, troop);
        return;
    }
    openTroopDetail(owner, country, troop, false);
}
