/*
 * Runs one modeless list window of the troops under a squadron, picked through a combo from the
 * squadrons of a fleet entry or fixed to a single squadron entry. All functions share the one
 * global state, gList. openCompositionList either creates the dialog, whose WM_INITDIALOG places
 * it and fills it, or re-aims an open one at a new entry. From then on, combo changes, row clicks
 * and fleet notices each refill gList.squadrons and gList.members and repaint the rows through
 * describeComposition. The Status and Performance buttons open windows for the selected troop, and
 * those windows are closed when the list is closed.
 */
#include "command/composition_list.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Class/window_handles.h"
#include "command/damage_status_dialog.h"
#include "command/fleet_list_page.h"
#include "command/strategic_list_window.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/list_filters.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/owner_draw.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/owner_draw_button.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/state_resets.h"
#include "shell/weapon_sheets.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/label_text.h"
#include "strategy/window_places.h"

namespace {

// Rows start below this band, so onClick ignores any y of 41 or less.
constexpr int kHeaderHeight = 42;
// A click maps to row (y - 42) / 18: y = 80 gives row 2.
constexpr int kRowHeight = 18;

// gList.squadrons holds the combo's items in combo order. shown is the squadron whose members are
// listed, or kAllSquadrons when there is none. selection is a row index into members, or -1.
// damage and sheet are the windows opened from the two buttons.
struct CompositionState {
    HWND window = nullptr;
    HWND fleetPage = nullptr;
    WORD entry = 0;
    std::vector<WORD> squadrons;
    WORD shown = 0;
    std::vector<MemberRow> members;
    int selection = -1;
    HWND damage = nullptr;
    HWND sheet = nullptr;
};

CompositionState gList;

// The Windows stage destroys the window, whose WM_DESTROY also clears gList. The Values stage then
// zeroes gList even if no window was open.
const StateReset kWindowReset(ResetStage::Windows, [] { destroyIfAlive(gList.window); });
const StateReset kStateReset(ResetStage::Values, [] { gList = CompositionState{}; });

// The controls' coordinates here are set again by initList through MoveWindow, so a change must be
// made in both places.
DialogTemplate compositionTemplate() {
    DialogTemplate t;
    t.id = kCompositionDialog;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    t.caption = sj("戦隊構成部隊一覧");
    t.width = kCompositionWidth;
    t.height = kCompositionHeight;
    t.items.push_back(
        {"COMBOBOX", kCompositionCombo, "", WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 0, 200, 144});
    t.items.push_back(
        {"BUTTON", kCompositionStatus, sj("状況"), WS_VISIBLE | BS_OWNERDRAW, 0, 264, 3, 36, 18});
    t.items.push_back(
        {"BUTTON", kCompositionSheet, sj("性能"), WS_VISIBLE | BS_OWNERDRAW, 0, 304, 3, 36, 18});
    return t;
}

const DialogTemplateRegistration gTemplate{compositionTemplate()};

// The top four bits of an entry give the country and the low byte gives the index: 0x2105 is
// country 2, index 5.
WORD entryCountry(WORD entry) {
    return static_cast<WORD>(entry >> 12);
}

HWND combo() {
    return gList.window != nullptr ? GetDlgItem(gList.window, kCompositionCombo) : nullptr;
}

std::string squadronName(WORD country, WORD squadron) {
    char name[kCorpsNameSize + 1] = {};
    getCpDsName(country, squadron, name);
    return name;
}

// Returns empty when there is no window or the index is negative, as with CB_ERR from CB_GETCURSEL
// when nothing is chosen.
std::string comboText(int index) {
    HWND box = combo();
    if (box == nullptr || index < 0) return {};
    char text[64] = {};
    SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

// Refills the combo; on a refresh the entry of the text chosen before is chosen again, else the
// first.
void fillCombo(bool keepChoice) {
    HWND box = combo();
    if (box == nullptr) return;
    const std::string before =
        keepChoice ? comboText(static_cast<int>(SendMessageA(box, CB_GETCURSEL, 0, 0))) : "";
    SendMessageA(box, CB_RESETCONTENT, 0, 0);
    const WORD country = entryCountry(gList.entry);
    gList.squadrons = listCompositionSquadrons(gList.entry);
    int chosen = 0;
    for (std::size_t i = 0; i < gList.squadrons.size(); ++i) {
        const std::string name = squadronName(country, gList.squadrons[i]);
        SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        // Matching is by name, so with duplicate names the last match is chosen, and with no match
        // index 0 is kept.
        if (keepChoice && name == before) chosen = static_cast<int>(i);
    }
    SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    // An empty combo sets shown to kAllSquadrons, which listMembers turns into an empty member
    // list.
    gList.shown = gList.squadrons.empty() ? kAllSquadrons : gList.squadrons[static_cast<std::size_t>(chosen)];
}

void listMembers() {
    gList.members = gList.shown < kAllSquadrons
                        ? listCompositionMembers(entryCountry(gList.entry), gList.shown)
                        : std::vector<MemberRow>{};
    // Keeps selection a valid index into members, which onCommand relies on when a button is
    // pressed.
    if (gList.selection >= static_cast<int>(gList.members.size())) gList.selection = -1;
}

void setTitle() {
    const WORD country = entryCountry(gList.entry);
    const WORD index = static_cast<WORD>(gList.entry & 0xFF);
    // A squadron entry titles the window with the squadron's name, and a fleet entry uses the
    // fleet's name passed through pageName with 16.
    const std::string name = (gList.entry & kSquadronEntryBit) != 0
                                 ? squadronName(country, index)
                                 : pageName(pgetFDsName(country, index), 16);
    SetWindowTextA(gList.window, formatPageText(sj("%s 構成リスト"), name.c_str()).c_str());
}

void repaintRows() {
    if (gList.window == nullptr) return;
    // Only the area below the header is invalidated. FALSE skips erasing, which WM_ERASEBKGND
    // suppresses anyway.
    RECT rows{0, kHeaderHeight, kCompositionWidth, kCompositionHeight};
    InvalidateRect(gList.window, &rows, FALSE);
    UpdateWindow(gList.window);
}

void initList(HWND window) {
    registerPalWindow(window);
    // This must come before combo() is called, because combo() reads gList.window.
    gList.window = window;
    RECT list{};
    GetWindowRect(getWindowHandle(kStrListSlot), &list);
    RECT outer{0, 0, kCompositionWidth, kCompositionHeight};
    AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, 0);
    const SIZE size{outer.right - outer.left, outer.bottom - outer.top};
    // The window returns to its position saved in onDestroy or, failing that, to the strategic
    // list window's top-left corner. Its size is the client size grown to the outer size by
    // AdjustWindowRectEx.
    const POINT at =
        keptOrClearPlace("StrListConstiDetailX", "StrListConstiDetailY", size, POINT{list.left, list.top});
    fitWindowToDesktop(window, at.x, at.y, size.cx, size.cy, FALSE, 1);
    setTitle();
    if (HWND box = combo()) {
        MoveWindow(box, 0, 0, 200, 144, FALSE);
        SendMessageA(box, WM_SETFONT, reinterpret_cast<WPARAM>(gFont16), 0);
    }
    if (HWND b = GetDlgItem(window, kCompositionStatus)) MoveWindow(b, 264, 3, 36, 18, FALSE);
    if (HWND b = GetDlgItem(window, kCompositionSheet)) MoveWindow(b, 304, 3, 36, 18, FALSE);
    // fillCombo sets shown, which listMembers then reads, so the order of these two calls matters.
    fillCombo(false);
    listMembers();
    gList.selection = -1;
}

void paintList(HWND window) {
    const PalettePaint scope(window);
    drawPageDrawing(describeComposition(entryCountry(gList.entry), gList.members, gList.selection));
}

void onClick(LPARAM lParam) {
    // The y value is cast through short so that a negative coordinate stays negative.
    const int y = static_cast<short>(HIWORD(static_cast<DWORD>(lParam)));
    if (y <= 41) return;
    const int row = (y - kHeaderHeight) / kRowHeight;
    // A row beyond the drawn rows or the member count is ignored, and clicking the row already
    // selected changes nothing.
    if (row >= kCompositionRows || row >= static_cast<int>(gList.members.size()) || row == gList.selection)
        return;
    gList.selection = row;
    repaintRows();
}

void onCommand(WPARAM wParam) {
    const int id = LOWORD(wParam);
    if (id == kCompositionCombo) {
        // Only a completed selection change counts, and choosing the squadron already shown does
        // nothing.
        if (HIWORD(wParam) != CBN_SELCHANGE) return;
        const int chosen = static_cast<int>(SendMessageA(combo(), CB_GETCURSEL, 0, 0));
        if (chosen < 0 || chosen >= static_cast<int>(gList.squadrons.size())) return;
        const WORD squadron = gList.squadrons[static_cast<std::size_t>(chosen)];
        if (squadron == gList.shown) return;
        gList.shown = squadron;
        gList.selection = -1;
        listMembers();
        repaintRows();
        return;
    }
    // Both buttons act on the selected troop, so they do nothing while no row is selected.
    if (HIWORD(wParam) != BN_CLICKED || gList.selection < 0) return;
    const WORD country = entryCountry(gList.entry);
    const WORD troop = gList.members[static_cast<std::size_t>(gList.selection)].troop;
    if (id == kCompositionStatus) {
        // An open status window is closed before its replacement opens, so only one exists at a
        // time.
        destroyIfAlive(gList.damage);
        gList.damage = openDamageStatusWindow(mainWindow(), -1, -1, country, troop);
    } else if (id == kCompositionSheet) {
        gList.sheet = showWeaponSheet(mainWindow(), country, troop);
    }
}

void onFleetNotice(WPARAM wParam) {
    const WORD squadron = LOWORD(wParam);
    // A notice for every squadron (kAllSquadrons) or for the shown one refills the combo while
    // keeping the chosen name. The child windows are told to refresh on any notice.
    if (squadron == kAllSquadrons || squadron == gList.shown) {
        fillCombo(true);
        listMembers();
        repaintRows();
    }
    for (HWND target : {gList.damage, gList.sheet})
        if (target != nullptr && IsWindow(target)) SendMessageA(target, kMsgDamageRefresh, 0, 0);
}

void onDestroy(HWND window) {
    destroyIfAlive(gList.damage);
    destroyIfAlive(gList.sheet);
    RECT at{};
    GetWindowRect(window, &at);
    // Saves the position read back by initList through keptOrClearPlace on the next opening.
    rememberIniInt("WINDOW", "StrListConstiDetailX", at.left);
    rememberIniInt("WINDOW", "StrListConstiDetailY", at.top);
    // Clearing the state also nulls gList.window, so the next openCompositionList creates a new
    // dialog.
    gList = CompositionState{};
    unregisterPalWindow(window);
}

} // namespace

void openCompositionList(HWND fleetPage, WORD entry) {
    // The entry is stored first because WM_INITDIALOG, sent during CreateDialogParamA, reads it.
    gList.entry = entry;
    if (gList.window == nullptr || !IsWindow(gList.window)) {
        gList.fleetPage = fleetPage;
        gList.window = nullptr;
        CreateDialogParamA(gInstance, MAKEINTRESOURCEA(kCompositionDialog), fleetPage, compositionListProc,
                           0);
        return;
    }
    // An open window is re-aimed instead: the child windows close, the combo restarts at its first
    // squadron, and the whole window repaints.
    destroyIfAlive(gList.damage);
    destroyIfAlive(gList.sheet);
    setTitle();
    fillCombo(false);
    gList.selection = -1;
    listMembers();
    InvalidateRect(gList.window, nullptr, FALSE);
    UpdateWindow(gList.window);
}

INT_PTR compositionListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        initList(window);
        return TRUE;
    case WM_PAINT:
        paintList(window);
        return TRUE;
    // Returning TRUE skips erasing, because paintList draws the whole client area.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_DRAWITEM:
        return ownerDrawButtonProc(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_LBUTTONDOWN:
        onClick(lParam);
        return TRUE;
    case WM_COMMAND:
        onCommand(wParam);
        return TRUE;
    // The window is modeless, so it is closed by destroying it, not by EndDialog.
    case WM_CLOSE:
        DestroyWindow(window);
        return TRUE;
    case WM_DESTROY:
        onDestroy(window);
        return TRUE;
    case WM_QUERYNEWPALETTE:
        return onQueryNewPalette(window, message, wParam, lParam);
    case WM_PALETTECHANGED:
        return onPaletteChanged(window, message, wParam, lParam);
    default:
        return FALSE;
    }
}

void notifyCompositionList(WPARAM wParam, LPARAM /*lParam*/) {
    // Notices are dropped when no live window exists.
    if (gList.window != nullptr && IsWindow(gList.window)) onFleetNotice(wParam);
}

void closeCompositionList() {
    destroyIfAlive(gList.window);
}

std::vector<WORD> listCompositionSquadrons(WORD entry) {
    const WORD country = entryCountry(entry);
    const WORD index = static_cast<WORD>(entry & 0xFF);
    // A squadron entry lists only itself. A fleet entry lists its subordinate squadrons, with the
    // returned count clamped to 0 through kAllSquadrons, so a negative count gives an empty list.
    if ((entry & kSquadronEntryBit) != 0) return {index};
    std::vector<WORD> out(kAllSquadrons);
    const int n = std::clamp(getCpDlistSubordFor(country, index, out, 1), 0, static_cast<int>(kAllSquadrons));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// Each row is a subordinate troop and its load. A troop carrying nothing gets zero divisions and
// zero aircraft. Otherwise the carried count, capped at kCarriedListSize, goes to divisions or air
// depending on the first carried unit's type.
std::vector<MemberRow> listCompositionMembers(WORD country, WORD squadron) {
    std::vector<WORD> keys(kAllSquadrons);
    const int n =
        std::clamp(getTDlistSubordFor(country, squadron, keys, 1), 0, static_cast<int>(kAllSquadrons));
    keys.resize(static_cast<std::size_t>(n));
    std::vector<MemberRow> out;
    std::vector<WORD> carried(kCarriedListSize);
    for (WORD key : keys) {
        const WORD troop = unitKeyIndex(key);
        const WORD count = std::min<WORD>(listTDcarried(country, troop, carried.data(), 0), kCarriedListSize);
        MemberRow row{troop, 0, 0};
        if (count == 0) {
            out.push_back(row);
            continue;
        }
        // The load is told by what is aboard: the carrier flag's bit 0x08 marks the ships that
        // carry aircraft, so it cannot stand for divisions.
        const WORD first = carried[0];
        if (getUDtype(getTDnoUnit(unitKeyCountry(first), unitKeyIndex(first))) == kDivisionKind)
            row.divisions = count;
        else
            row.air = count;
        out.push_back(row);
    }
    return out;
}

// Draws the header with column titles at y 25, then every one of kCompositionRows rows, including
// those without a member, so the rows fully replace what was there before. Row 3, for example,
// starts at 42 + 18 * 3 = 96. The selected row is filled in the header text colour, and each row
// ends in a one-pixel rule.
PageDrawing describeComposition(WORD country, const std::vector<MemberRow>& members, int selection) {
    PageDrawing out;
    out.box(0, 0, kCompositionWidth, kHeaderHeight, kPageHeader);
    struct Title {
        int x;
        const char* text;
    };
    for (const Title& t :
         {Title{56, "部隊名"}, Title{168, "状態"}, Title{232, "耐久"}, Title{304, "燃料"}, Title{344, "士気"},
          Title{384, "練度"}, Title{432, "位置"}, Title{496, "搭載"}, Title{536, "行動"}})
        out.text(t.x, 25, sj(t.text), kPageHeaderText);
    for (int row = 0; row < kCompositionRows; ++row) {
        const int y = kHeaderHeight + kRowHeight * row;
        out.box(0, y, kCompositionWidth, kRowHeight, row == selection ? kPageHeaderText : kPageRow);
        out.box(0, y + kRowHeight - 1, kCompositionWidth, 1, kPageRowRule);
        if (row >= static_cast<int>(members.size())) continue;
        const MemberRow& m = members[static_cast<std::size_t>(row)];
        const WORD t = m.troop;
        out.text(0, y + 1, pageName(pgetTDsName(country, t), 20), kPageText);
        COLORREF stateColour = kPageText;
        // The state text comes with its own colour. A null name leaves the cell blank.
        const char* state = getDamageStateName(country, t, 0xFFFF, &stateColour, 0);
        out.text(168, y + 1, state != nullptr ? state : "", stateColour);
        // Shows the current endurance over the unit type's maximum, each in five places.
        out.text(208, y + 1,
                 formatPageText("%5d/%5d", static_cast<int>(compTDminEndurance(country, t)),
                                static_cast<int>(getUDendurance(getTDnoUnit(country, t)))),
                 kPageText);
        out.text(304, y + 1, formatPageText("%5u", static_cast<unsigned>(compTDfuelRange(country, t))),
                 kPageText);
        // Morale is shown only for country 0.
        if (country == 0)
            out.text(352, y + 1, formatPageText("%2u", static_cast<unsigned>(getTDmorale(country, t))),
                     kPageText);
        out.text(392, y + 1, getTDexpGrade(country, t), kPageText);
        // Divisions take precedence over aircraft. Aircraft are drawn as a mark followed by "×n".
        if (m.divisions != 0) {
            out.mark(480, y + 1, PageMarkKind::Army, country);
        } else if (m.air != 0) {
            out.mark(488, y + 1, PageMarkKind::Air, country);
            out.text(504, y + 1, formatPageText(sj("×%d"), static_cast<int>(m.air)), kPageText);
        }
    }
    return out;
}

HWND getCompositionWindow() {
    return gList.window;
}

WORD getCompositionSquadron() {
    return gList.shown;
}

// The reference points into gList and changes with the next listMembers call or the next reset.
const std::vector<MemberRow>& getCompositionMembers() {
    return gList.members;
}
