/*
 * Runs the modal weapon list and provides the listing and sorting helpers it uses. runWeaponList
 * keeps a WeaponList on its stack and passes its address through DialogBoxParamA; WM_INITDIALOG
 * stores it in DWLP_USER, and every later message finds it through listOf. A country change
 * refills the class combo and the rows, a class change rebuilds the rows, and a sort button
 * re-sorts them in place. A click opens the detail window over the whole row list, and while it
 * browses it sends kMsgShowListType back so the list can light and scroll to the type shown.
 */
#include "flow/weapon_list_window.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "data/game_state.h"
#include "data/unit_types.h"
#include "flow/weapon_detail.h"
#include "platform/gdi/objects.h"
#include "platform/sys/cp932.h"
#include "platform/win/common_controls.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/resources.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/palette.h"
#include "shell/startup.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"

namespace {

constexpr int kWidth = 176;
constexpr int kRowsTop = 52;
constexpr int kRowHeight = 16;
constexpr int kRowWidth = 160;
// 52 + 10 × 16 = 212: the rows fill the dialog below the combos and toolbar.
constexpr int kHeight = kRowsTop + kWeaponListRows * kRowHeight;
constexpr int kToolBarId = 1168;
constexpr int kSortBitmap = 222;
constexpr int kImageWidth = 32;
constexpr int kImageHeight = 16;
constexpr WORD kNoHighlight = 0xFFFF;
// The 0x02 top byte makes each a palette-relative colour, matched against the selected palette.
constexpr COLORREF kRowColour = 0x02800000;
constexpr COLORREF kHighlightColour = 0x0233CCFF;
constexpr COLORREF kRuleColour = 0x02FF0000;
// Names are shown clipped to this many bytes.
constexpr std::size_t kNameChars = 20;
// Country indices run 0-4 in the order of the country combo's names.
constexpr WORD kListCountryCount = 5;

// Classes by kind: ship kinds from 128, aircraft kinds from 64.
constexpr std::array<BYTE, 24> kShipClasses{1, 1, 0, 0, 0, 2, 2, 3, 3, 1, 1, 0,
                                            2, 2, 3, 0, 9, 1, 0, 0, 0, 0, 0, 0};
// Indexed by kind - 0x40 (aircraft) and, above, kind - 0x80 (ships); a 9 in the ship table is
// kNoWeaponListClass, so that kind is listed in no class.
constexpr std::array<BYTE, 24> kAircraftClasses{5, 5, 5, 5, 5, 8, 8, 8, 8, 7, 8, 6,
                                                8, 8, 6, 6, 6, 6, 7, 7, 8, 8, 6, 7};

// Built at static initialisation; onInit places the two combos again at the same positions through
// layoutDlgItems.
const DialogTemplateRegistration gTemplate{[] {
    DialogTemplate t;
    t.id = kWeaponListDialog;
    t.caption = sj("兵器リスト");
    t.width = kWidth;
    t.height = kHeight;
    t.items.push_back({"COMBOBOX", kWeaponListCountryCombo, "", WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 0,
                       0, 0, 96, 120});
    t.items.push_back({"COMBOBOX", kWeaponListClassCombo, "", WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 0,
                       96, 0, 80, 180});
    return t;
}()};

// The state of one open list. key and mask start at 0 and 1, which is kind order with the first
// sort button checked. classes maps a class combo index to its class number, because the combo
// holds only the classes that have types. types holds the rows in their current order, and
// firstRow is the index of the top row shown.
struct WeaponList {
    HWND window = nullptr;
    HWND bar = nullptr;
    HWND scroll = nullptr;
    HBITMAP barImages = nullptr;
    WORD country = 0;
    BYTE classIndex = 0;
    int firstRow = 0;
    WORD highlight = kNoHighlight;
    int key = 0;
    BYTE mask = 1;
    std::vector<BYTE> classes;
    std::vector<WORD> types;
};

// Null before WM_INITDIALOG and after onDestroy clears it.
WeaponList* listOf(HWND dialog) {
    return reinterpret_cast<WeaponList*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// The top row index that shows a full last page: 25 types give 15, fewer than 10 give 0.
int lastFirstRow(const WeaponList& l) {
    return std::max(static_cast<int>(l.types.size()) - kWeaponListRows, 0);
}

void setScroll(WeaponList& l) {
    if (l.scroll == nullptr) return;
    SetScrollRange(l.scroll, SB_CTL, 0, lastFirstRow(l), FALSE);
    SetScrollPos(l.scroll, SB_CTL, l.firstRow, TRUE);
}

void drawRows(const WeaponList& l) {
    for (int i = 0; i < kWeaponListRows; ++i) {
        const int y = kRowsTop + i * kRowHeight;
        const std::size_t at = static_cast<std::size_t>(l.firstRow + i);
        const bool filled = at < l.types.size();
        const bool lit = filled && l.types[at] == l.highlight;
        fillBox(0, y, kRowWidth, kRowHeight, lit ? kHighlightColour : kRowColour);
        drawLine(0, y + kRowHeight - 1, kRowWidth - 1, y + kRowHeight - 1, kRuleColour);
        if (!filled) continue;
        const BYTE* name = pgetUDsName(l.types[at]);
        if (name == nullptr) continue;
        // Exactly 20 bytes are copied into a buffer one longer, so text ends in a zero even when
        // the name fills the field.
        char text[kNameChars + 1] = {};
        std::copy_n(name, kNameChars, text);
        drawTextN(0, y, text, kPaletteWhite, static_cast<int>(kNameChars));
    }
}

// Only the row strip is invalidated, without erasing, because drawRows paints every row, empty
// ones included. UpdateWindow repaints at once.
void redrawRows(WeaponList& l) {
    RECT rows{0, kRowsTop, kRowWidth, kHeight};
    InvalidateRect(l.window, &rows, FALSE);
    UpdateWindow(l.window);
}

// Class kNoWeaponListClass gives no rows. The current key and mask are applied again, so a chosen
// sort survives a change of class or country, and the view returns to the top.
void rebuildTypes(WeaponList& l) {
    l.types =
        l.classIndex < kWeaponListClassCount ? listWeaponTypes(l.country, l.classIndex) : std::vector<WORD>{};
    sortWeaponList(l.types, l.key, l.mask);
    l.firstRow = 0;
    setScroll(l);
}

void fillClasses(WeaponList& l) {
    HWND combo = GetDlgItem(l.window, kWeaponListClassCombo);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    static constexpr std::array<const char*, kWeaponListClassCount> kNames{
        "空母", "戦艦", "巡洋艦", "駆逐艦", "潜水艦", "艦上機", "水上機", "陸上機", "その他"};
    // For example, a country with only cruisers and land planes gives classes {2, 7}: combo entry
    // 1 then stands for class 7.
    l.classes = listWeaponClasses(l.country);
    for (BYTE c : l.classes)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sj(kNames[c])));
    if (!l.classes.empty()) SendMessageA(combo, CB_SETCURSEL, 0, 0);
    // With no classes the combo stays empty and rebuildTypes yields no rows.
    l.classIndex = l.classes.empty() ? kNoWeaponListClass : l.classes.front();
    rebuildTypes(l);
}

void makeToolBar(WeaponList& l) {
    l.bar = createToolbar(l.window, kToolBarId, kWidth, 28);
    if (l.bar == nullptr) return;
    MoveWindow(l.bar, 0, 24, kWidth, 28, FALSE);
    SendMessageA(l.bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(l.bar, TB_SETBITMAPSIZE, 0, MAKELONG(kImageWidth, kImageHeight));
    // Each button is 7 pixels wider and 6 taller than its 32 × 16 picture.
    SendMessageA(l.bar, TB_SETBUTTONSIZE, 0, MAKELONG(kImageWidth + 7, kImageHeight + 6));
    l.barImages = LoadBitmapA(gInstance, MAKEINTRESOURCEA(kSortBitmap));
    if (l.barImages != nullptr) {
        TBADDBITMAP images{nullptr, reinterpret_cast<UINT_PTR>(l.barImages)};
        SendMessageA(l.bar, TB_ADDBITMAP, kWeaponListSortCount, reinterpret_cast<LPARAM>(&images));
    }
    // The pictures run speed, range, endurance, kind order; the buttons kind order first.
    std::array<TBBUTTON, kWeaponListSortCount> buttons{};
    // Picture (b + 3) % 4 goes to button b: button 0 (kind order) takes picture 3, and buttons 1-3
    // take pictures 0-2. Command ids run 146-149, and only the first starts checked.
    for (int b = 0; b < kWeaponListSortCount; ++b)
        buttons[static_cast<std::size_t>(b)] =
            TBBUTTON{(b + kWeaponListSortCount - 1) % kWeaponListSortCount,
                     kWeaponListFirstSort + b,
                     static_cast<BYTE>(TBSTATE_ENABLED | (b == 0 ? TBSTATE_CHECKED : 0)),
                     TBSTYLE_CHECK,
                     {},
                     0,
                     0};
    SendMessageA(l.bar, TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    ShowWindow(l.bar, SW_SHOW);
}

void onInit(HWND dialog, WeaponList& l) {
    // Stored first, so that any message the dialog receives after this one finds the state.
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&l));
    l.window = dialog;
    registerPalWindow(dialog);
    placeDialog(dialog, 0, 0, kWidth, kHeight, 0x01 | 0x02 | 0x10 | 0x8000 | 0x0100 | 0x0200);
    const DlgItemRow rows[] = {{kWeaponListCountryCombo, 0, 0, 96, 120},
                               {kWeaponListClassCombo, 96, 0, 80, 180}};
    layoutDlgItems(dialog, rows, static_cast<int>(std::size(rows)));
    for (int id : {kWeaponListCountryCombo, kWeaponListClassCombo})
        SendDlgItemMessageA(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(gFont16), 0);
    // Placed right of the rows, 160 pixels tall, which is ten rows of 16.
    l.scroll = createScrollBarWindow(dialog, WS_VISIBLE | SBS_VERT, kRowWidth, kRowsTop, 16, 160);
    makeToolBar(l);
    static constexpr std::array<const char*, kListCountryCount> kCountries{"日本", "アメリカ", "イギリス",
                                                                           "ドイツ", "ソビエト"};
    HWND countries = GetDlgItem(dialog, kWeaponListCountryCombo);
    for (const char* name : kCountries)
        SendMessageA(countries, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sj(name)));
    SendMessageA(countries, CB_SETCURSEL, 0, 0);
    l.country = 0;
    fillClasses(l);
}

void onSortButton(WeaponList& l, int button) {
    // A TBSTYLE_CHECK button has already toggled itself when WM_COMMAND arrives, so its state is
    // read rather than assumed. When it is down, the others are unchecked, so at most one stays
    // down. When it is up, mask 0 drops back to kind order while key keeps the button. For
    // example, pressing 148 gives key 2 and mask 4, a sort by range; pressing it again gives kind
    // order. The view keeps its firstRow.
    l.key = button - kWeaponListFirstSort;
    const bool down = SendMessageA(l.bar, TB_ISBUTTONCHECKED, static_cast<WPARAM>(button), 0) != 0;
    if (down) {
        l.mask = static_cast<BYTE>(1 << l.key);
        for (int b = kWeaponListFirstSort; b < kWeaponListFirstSort + kWeaponListSortCount; ++b)
            if (b != button) SendMessageA(l.bar, TB_CHECKBUTTON, static_cast<WPARAM>(b), MAKELONG(FALSE, 0));
    } else {
        l.mask = 0;
    }
    sortWeaponList(l.types, l.key, l.mask);
    redrawRows(l);
}

void onCommand(WeaponList& l, WPARAM wParam) {
    const int id = LOWORD(wParam);
    if (id >= kWeaponListFirstSort && id < kWeaponListFirstSort + kWeaponListSortCount) {
        onSortButton(l, id);
        return;
    }
    // Apart from the sort buttons and combo selection changes, only IDCANCEL is acted on.
    if (HIWORD(wParam) != CBN_SELCHANGE) {
        if (id == IDCANCEL) EndDialog(l.window, 0);
        return;
    }
    if (id == kWeaponListCountryCombo) {
        const auto chosen = SendDlgItemMessageA(l.window, id, CB_GETCURSEL, 0, 0);
        // The clamp keeps CB_ERR (-1) and out-of-range results inside the five countries.
        l.country = static_cast<WORD>(std::clamp<LRESULT>(chosen, 0, kListCountryCount - 1));
        fillClasses(l);
        redrawRows(l);
    } else if (id == kWeaponListClassCombo) {
        const auto chosen = SendDlgItemMessageA(l.window, id, CB_GETCURSEL, 0, 0);
        // CB_ERR or an index past classes selects no class, which empties the rows.
        l.classIndex = chosen >= 0 && static_cast<std::size_t>(chosen) < l.classes.size()
                           ? l.classes[static_cast<std::size_t>(chosen)]
                           : kNoWeaponListClass;
        rebuildTypes(l);
        redrawRows(l);
    }
}

void onScroll(WeaponList& l, WPARAM wParam) {
    // The page is the ten visible rows; the position asked for is clamped to the valid range, and
    // nothing is redrawn when it does not move.
    const std::optional<int> asked = requestedScrollPosition(wParam, l.firstRow, kWeaponListRows);
    if (!asked) return;
    const int first = std::clamp(*asked, 0, lastFirstRow(l));
    if (first == l.firstRow) return;
    l.firstRow = first;
    setScroll(l);
    redrawRows(l);
}

void onClick(WeaponList& l, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    if (x < 0 || x >= kRowWidth || y < kRowsTop || y >= kHeight) return;
    // For example, y = 100 with firstRow 3 gives row (100 - 52) / 16 = 3, entry 6. Clicks past the
    // last entry are ignored.
    const int at = l.firstRow + (y - kRowsTop) / kRowHeight;
    if (at >= static_cast<int>(l.types.size())) return;
    // Modal: while it browses, its kMsgShowListType messages light and scroll this list. When it
    // closes, the highlight is cleared.
    openWeaponDetailOfList(l.window, l.country, l.types, static_cast<WORD>(at));
    l.highlight = kNoHighlight;
    redrawRows(l);
}

// A type not in the current rows is ignored.
void onShowType(WeaponList& l, WORD type) {
    const auto found = std::find(l.types.begin(), l.types.end(), type);
    if (found == l.types.end()) return;
    l.highlight = type;
    l.firstRow = weaponListFirstRowFor(static_cast<int>(found - l.types.begin()), l.firstRow,
                                       static_cast<int>(l.types.size()));
    setScroll(l);
    redrawRows(l);
}

void onDestroy(HWND dialog, WeaponList& l) {
    // Frees the toolbar and its bitmap, and clears DWLP_USER so that listOf returns null
    // afterwards.
    unregisterPalWindow(dialog);
    if (l.bar != nullptr) DestroyWindow(l.bar);
    if (l.barImages != nullptr) DeleteObject(l.barImages);
    l.bar = nullptr;
    l.barImages = nullptr;
    SetWindowLongPtrA(dialog, DWLP_USER, 0);
}

INT_PTR weaponListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        onInit(dialog, *reinterpret_cast<WeaponList*>(lParam));
        return TRUE;
    }
    WeaponList* l = listOf(dialog);
    // Messages that arrive before WM_INITDIALOG or after WM_DESTROY get default dialog handling.
    if (l == nullptr) return FALSE;
    switch (message) {
    case WM_PAINT: {
        PalettePaint scope(dialog);
        drawRows(*l);
        return TRUE;
    }
    case WM_COMMAND:
        onCommand(*l, wParam);
        return TRUE;
    case WM_VSCROLL:
        onScroll(*l, wParam);
        return TRUE;
    case WM_LBUTTONDOWN:
        onClick(*l, lParam);
        return TRUE;
    case kMsgShowListType:
        onShowType(*l, static_cast<WORD>(lParam));
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    case WM_DESTROY:
        onDestroy(dialog, *l);
        return TRUE;
    case WM_QUERYNEWPALETTE:
        return onQueryNewPalette(dialog, message, wParam, lParam);
    case WM_PALETTECHANGED:
        return onPaletteChanged(dialog, message, wParam, lParam);
    default:
        return FALSE;
    }
}

// Compared as a tuple: kind byte, then the getUDnEnter value, then the type number, so two
// different types never tie.
std::tuple<BYTE, WORD, WORD> kindOrder(WORD type) {
    return {getUDtype(type), getUDnEnter(type), type};
}

// Key 3 falls to the default (endurance). Key 0 never reaches here, because sortWeaponList handles
// it itself.
DWORD sortValue(WORD type, int key) {
    switch (key) {
    case 1:
        return getUDspMax(type, 4);
    case 2:
        return weaponListRange(type);
    default:
        return getUDendurance(type);
    }
}

} // namespace

// The tests run in order, so a kind with both 0x80 and 0x40 counts as a ship. For example, 0x45
// gives kAircraftClasses[5] = 8, and 0x98 (index 24) is past the table and gives no class.
BYTE weaponListClassOf(BYTE kind) {
    if (kind >= 0x80) return kind - 0x80 < 24 ? kShipClasses[kind - 0x80u] : kNoWeaponListClass;
    if ((kind & 0x40) != 0) return kind - 0x40 < 24 ? kAircraftClasses[kind - 0x40u] : kNoWeaponListClass;
    if ((kind & 0x20) != 0) return 4;
    return kNoWeaponListClass;
}

std::vector<WORD> listWeaponTypes(WORD country, BYTE classIndex) {
    std::vector<WORD> types;
    // Classes 0-3 need the ship bit 0x80, class 4 needs 0x20, and classes 5-8 need 0x40.
    const BYTE required = classIndex < 4 ? 0x80 : classIndex == 4 ? 0x20 : 0x40;
    // Scanning types in ascending order makes the result ascending by type number.
    for (WORD t = 0; t < kUnitTypeCount; ++t) {
        const BYTE kind = getUDtype(t);
        // Division and transport kinds are never listed, whatever their bits.
        if (kind == kDivisionKind || kind == kTransportKind) continue;
        if (getUDfCountry(t) != country || checkUDfInfoUnit(t) == 0 || (kind & required) == 0) continue;
        if (weaponListClassOf(kind) != classIndex || checkUDevolution(t) == 0) continue;
        types.push_back(t);
    }
    return types;
}

std::vector<BYTE> listWeaponClasses(WORD country) {
    std::vector<BYTE> classes;
    // Each class runs a full scan of all unit types, so one country change scans them nine times.
    for (BYTE c = 0; c < kWeaponListClassCount; ++c)
        if (!listWeaponTypes(country, c).empty()) classes.push_back(c);
    return classes;
}

WORD weaponListRange(WORD type) {
    const DWORD fuel = getUDnFPoint(type);
    // Unlimited fuel passes through as 0xFFFF, so those types sort last by range.
    if (fuel == 0xFFFF) return 0xFFFF;
    // Consumption is at least 1 to avoid division by zero. For example, fuel 300 with consumption
    // 4 gives 750.
    const DWORD use = std::max<DWORD>(getUDfconv(type, 0x4000), 1);
    return static_cast<WORD>(fuel * 10 / use);
}

void sortWeaponList(std::vector<WORD>& list, int key, BYTE mask) {
    // The key is used only when it is 1-3 and its bit is in the mask; otherwise kind order is
    // used. The sort is stable, so types with equal values keep their previous order.
    const int by = key >= 1 && key <= 3 && (mask & (1 << key)) != 0 ? key : 0;
    std::stable_sort(list.begin(), list.end(), [by](WORD a, WORD b) {
        if (by == 0) return kindOrder(a) < kindOrder(b);
        return sortValue(a, by) < sortValue(b, by);
    });
}

int weaponListFirstRowFor(int index, int firstRow, int count) {
    // A visible index leaves the view as it is. Otherwise the entry goes to the top, capped at the
    // last full page: index 14 of 20 with firstRow 0 gives min(14, 10) = 10.
    if (index >= firstRow && index < firstRow + kWeaponListRows) return firstRow;
    return std::min(index, std::max(count - kWeaponListRows, 0));
}

void runWeaponList(HWND parent) {
    // The state lives on this stack frame for exactly as long as the dialog runs.
    WeaponList list;
    // DialogBoxParamA returning -1 means the dialog could not be created, which ends the game
    // through abortGameOnError.
    if (DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kWeaponListDialog), parent, weaponListProc,
                        reinterpret_cast<LPARAM>(&list)) == -1)
        abortGameOnError();
}
