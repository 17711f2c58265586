/*
 * Runs a modal, owner-drawn dialog that lists ship design records by class and returns the record
 * the player picks. runList passes a DesignMenu on its own stack through DialogBoxParamA.
 * WM_INITDIALOG stores its address in DWLP_USER, and every later message reaches it through menuOf
 * until WM_DESTROY clears it. The combo box holds the class rows that have listable designs, and
 * each class change refills the list box with that class's records, padded with blank rows. The
 * chosen record is written into the DesignMenu before EndDialog, so runList can still return it
 * after the dialog is gone.
 */
#include "shipyard/design_menu_window.h"

#include <array>
#include <string>

#include "Class/window_handles.h"
#include "data/ship_designs.h"
#include "flow/weapon_detail.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/controls_listbox.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/owner_draw.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/list_colours.h"
#include "shell/owner_draw_button.h"
#include "shell/palette.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"

namespace {

constexpr int kRowHeight = 16;
// Item data of the padding rows; drawRow paints a row carrying it with no name and no selection
// highlight.
constexpr LPARAM kEmptyRow = 0xFFFF;
constexpr COLORREF kPickedRow = 0x0233CCFF;

// The buttons sit side by side in 48-pixel steps along the bottom 24 pixels, the combo at the top
// and the list from y 24; onInit lays out the same positions again with layoutDlgItems, so the two
// tables must agree.
const DialogTemplateRegistration gTemplate{[] {
    DialogTemplate t;
    t.id = kDesignMenuDialog;
    t.caption = sj("参照艦船");
    t.width = kDesignMenuWidth;
    t.height = kDesignMenuHeight;
    const int bottom = kDesignMenuHeight - 24;
    t.items.push_back({"BUTTON", kDesignMenuOk, sj("決定"), WS_VISIBLE | BS_OWNERDRAW, 0, 0, bottom, 48, 24});
    t.items.push_back(
        {"BUTTON", kDesignMenuCancel, sj("取消"), WS_VISIBLE | BS_OWNERDRAW, 0, 48, bottom, 48, 24});
    t.items.push_back(
        {"BUTTON", kDesignMenuDetail, sj("詳細"), WS_VISIBLE | BS_OWNERDRAW, 0, 96, bottom, 48, 24});
    t.items.push_back({"COMBOBOX", kDesignMenuCombo, "", WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 0,
                       kDesignMenuWidth, 144});
    t.items.push_back({"LISTBOX", kDesignMenuList, "",
                       WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, 0, 0,
                       24, kDesignMenuWidth, 160});
    return t;
}()};

// Per-dialog state that lives for the dialog's lifetime in runList's frame. classes maps a combo
// index to a class row, and records maps a list row to a design record for the named rows only, so
// padding rows lie past its end. result starts at none, so a close without a choice returns 65535.
struct DesignMenu {
    BYTE listAll = 1;
    WORD result = kNoDesignChosen;
    std::vector<WORD> classes;
    std::vector<WORD> records;
};
// Null before WM_INITDIALOG and after WM_DESTROY; designMenuProc answers FALSE to every message
// while it is null.
DesignMenu* menuOf(HWND dialog) {
    return reinterpret_cast<DesignMenu*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// The selected record, or 65535 for none or an empty row.
WORD selectedRecord(HWND dialog, const DesignMenu& menu) {
    // LB_GETCURSEL's -1 for no selection fails row < 0, and a picked padding row fails the size
    // test, so both give none.
    const auto row = SendDlgItemMessageA(dialog, kDesignMenuList, LB_GETCURSEL, 0, 0);
    if (row < 0 || static_cast<std::size_t>(row) >= menu.records.size()) return kNoDesignChosen;
    return menu.records[static_cast<std::size_t>(row)];
}

// Builds the rows for the combo's current class: the class's records first, then blank rows up to
// kDesignMenuRows. For example, a class with 3 records gets 3 named rows and 7 blank ones, while
// one with 12 gets 12 and no padding. With no class selected, records is emptied and only blank
// rows show.
void fillRows(HWND dialog, DesignMenu& menu) {
    HWND list = GetDlgItem(dialog, kDesignMenuList);
    if (list == nullptr) return;
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    const auto chosen = SendDlgItemMessageA(dialog, kDesignMenuCombo, CB_GETCURSEL, 0, 0);
    menu.records = chosen >= 0 && static_cast<std::size_t>(chosen) < menu.classes.size()
                       ? listClassDesigns(menu.classes[static_cast<std::size_t>(chosen)], menu.listAll)
                       : std::vector<WORD>{};
    int rows = 0;
    for (WORD record : menu.records) {
        const auto item = SendMessageA(list, LB_ADDSTRING, 0, 0);
        SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(item), record);
        ++rows;
    }
    for (; rows < kDesignMenuRows; ++rows) {
        const auto item = SendMessageA(list, LB_ADDSTRING, 0, 0);
        SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(item), kEmptyRow);
    }
    InvalidateRect(list, nullptr, FALSE);
}

// The DesignMenu pointer is stored first, so messages the controls send during the setup below
// already find it. The class list is read before the combo is filled so that combo index i is
// classes[i].
void onInit(HWND dialog, DesignMenu& menu) {
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&menu));
    registerPalWindow(dialog);
    placeDialog(dialog, 0, 0, kDesignMenuWidth, kDesignMenuHeight, 0x01 | 0x02 | 0x10 | 0x0100 | 0x0200);
    const int bottom = kDesignMenuHeight - 24;
    const DlgItemRow rows[] = {
        {kDesignMenuOk, 0, bottom, 48, 24},
        {kDesignMenuCancel, 48, bottom, 48, 24},
        {kDesignMenuDetail, 96, bottom, 48, 24},
        {kDesignMenuCombo, 0, 0, kDesignMenuWidth, 144},
        {kDesignMenuList, 0, 24, kDesignMenuWidth, 160},
    };
    layoutDlgItems(dialog, rows, static_cast<int>(std::size(rows)));
    HWND combo = GetDlgItem(dialog, kDesignMenuCombo);
    SendMessageA(combo, WM_SETFONT, reinterpret_cast<WPARAM>(gFont16), 0);
    SendDlgItemMessageA(dialog, kDesignMenuList, LB_SETITEMHEIGHT, 0, kRowHeight);
    menu.classes = listDesignClasses(menu.listAll);
    for (WORD row : menu.classes)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sj(designClassName(row))));
    // With no classes the combo stays without a selection, and fillRows then shows only blank
    // rows.
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    fillRows(dialog, menu);
}

// The three owner-drawn buttons are passed on to ownerDrawButtonProc; only list rows are drawn
// here. The shared drawing layer is pointed at the item's DC and restored afterwards, and a blank
// row never shows as picked even when it is selected.
LONG drawRow(const DRAWITEMSTRUCT* item) {
    if (item == nullptr) return 0;
    if (item->CtlID != static_cast<UINT>(kDesignMenuList)) return ownerDrawButtonProc(item);
    const HDC before = getDrawDC();
    setDrawDC(item->hDC);
    const int x = item->rcItem.left;
    const int y = item->rcItem.top;
    const bool empty = static_cast<LPARAM>(item->itemData) == kEmptyRow;
    const bool picked = !empty && (item->itemState & ODS_SELECTED) != 0;
    fillBox(x, y, kDesignMenuWidth, kRowHeight, picked ? kPickedRow : kDialogPanel);
    drawLine(x, y + kRowHeight - 1, x + kDesignMenuWidth - 1, y + kRowHeight - 1, kRowRule);
    if (!empty) {
        // One byte more than the name size, zero-filled, so the name stays terminated even when it
        // fills every byte.
        std::array<BYTE, kShipDesignNameSize + 1> name{};
        copyShipDesignName(static_cast<WORD>(item->itemData), name.data());
        drawText(x, y, reinterpret_cast<const char*>(name.data()), picked ? 0x02000000 : 0x02FFFFFF);
    }
    setDrawDC(before);
    return 1;
}

// result is set before EndDialog, so runList reads it once DialogBoxParamA returns.
void close(HWND dialog, DesignMenu& menu, WORD result) {
    menu.result = result;
    EndDialog(dialog, 0);
}

void onCommand(HWND dialog, DesignMenu& menu, WPARAM wParam) {
    switch (LOWORD(wParam)) {
    case kDesignMenuOk:
        // With no selection or a blank row picked, OK closes with 65535, just as cancel does.
        close(dialog, menu, selectedRecord(dialog, menu));
        return;
    case kDesignMenuCancel:
        close(dialog, menu, kNoDesignChosen);
        return;
    case kDesignMenuDetail:
        if (const WORD record = selectedRecord(dialog, menu); record != kNoDesignChosen)
            openWeaponDetail(dialog, static_cast<WORD>(kFirstDesignType + record));
        return;
    case kDesignMenuCombo:
        // Only a selection change refills the list; other combo notifications are ignored.
        if (HIWORD(wParam) == CBN_SELCHANGE) fillRows(dialog, menu);
        return;
    default:
        return;
    }
}

INT_PTR designMenuProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        onInit(dialog, *reinterpret_cast<DesignMenu*>(lParam));
        return TRUE;
    }
    DesignMenu* menu = menuOf(dialog);
    if (menu == nullptr) return FALSE;
    switch (message) {
    case WM_PAINT: {
        // Because WM_ERASEBKGND reports the erase as done, this panel fill is the only background
        // the dialog gets.
        PalettePaint scope(dialog);
        fillBox(0, 0, kDesignMenuWidth, kDesignMenuHeight, kDialogPanel);
        return TRUE;
    }
    case WM_ERASEBKGND:
        return TRUE;
    case WM_DRAWITEM:
        return drawRow(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_COMMAND:
        onCommand(dialog, *menu, wParam);
        return TRUE;
    case WM_CLOSE:
        close(dialog, *menu, kNoDesignChosen);
        return TRUE;
    case WM_DESTROY:
        unregisterPalWindow(dialog);
        SetWindowLongPtrA(dialog, DWLP_USER, 0);
        return TRUE;
    case WM_QUERYNEWPALETTE:
        return onQueryNewPalette(dialog, message, wParam, lParam);
    case WM_PALETTECHANGED:
        return onPaletteChanged(dialog, message, wParam, lParam);
    default:
        return FALSE;
    }
}

// A -1 from DialogBoxParamA means the dialog could not be run, and the game is aborted; otherwise
// the result closing left in menu is returned.
WORD runList(HWND parent, BYTE listAll) {
    DesignMenu menu;
    menu.listAll = listAll;
    if (DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kDesignMenuDialog), parent, designMenuProc,
                        reinterpret_cast<LPARAM>(&menu)) == -1)
        abortGameOnError();
    return menu.result;
}

} // namespace

// Class rows in ascending order, which is also the combo's order.
std::vector<WORD> listDesignClasses(BYTE listAll) {
    std::vector<WORD> rows;
    for (WORD row = 0; row < kDesignClassCount; ++row)
        if (classHasDesigns(row, listAll)) rows.push_back(row);
    return rows;
}

std::vector<WORD> listClassDesigns(WORD classRow, BYTE listAll) {
    std::vector<WORD> records;
    for (WORD n = 0; n < kShipDesignCount; ++n)
        if (isDesignOfClass(n, classRow, listAll)) records.push_back(n);
    return records;
}

// An out-of-range row gives an empty name.
const char* designClassName(WORD classRow) {
    static constexpr std::array<const char*, kDesignClassCount> kNames{"空母", "戦艦", "巡洋艦", "駆逐艦",
                                                                       "潜水艦"};
    return classRow < kDesignClassCount ? kNames[classRow] : "";
}

// listAll 1: every player design is listed.
WORD runReferenceShipList(HWND parent) {
    return runList(parent, 1);
}

// listAll 0: only designs not in use are listed.
WORD runDeleteShipList(HWND parent) {
    return runList(parent, 0);
}
