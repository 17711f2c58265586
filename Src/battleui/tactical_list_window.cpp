/*
 * Runs the tactical list window: a selector strip across the top, holding a page combo and radio
 * buttons per country group, above a single page dialog. gList holds the chosen page, the country
 * filter and the handles of the strip and the page. onCreate makes the strip and then calls
 * remakePage. Every later page or filter change also goes through remakePage, which destroys the
 * old page, resizes the window and creates the new page. Outside refreshes and show requests reach
 * the page only if it is the one shown. The file also holds helpers the pages share: filtering,
 * scrolling the map to a troop, scroll stepping, common dialog answers, flags and marks.
 */
#include "battleui/tactical_list_window.h"

#include <array>

#include "Class/window_handles.h"
#include "battleui/tactical_fleet_page.h"
#include "battleui/tactical_side_windows.h"
#include "battleui/tactical_unit_pages.h"
#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/list_filters.h"
#include "data/tactical_map.h"
#include "data/troop_accessors.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/owner_draw_button.h"
#include "shell/palette.h"
#include "shell/startup.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/main_menu.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"
#include "strategy/status_windows.h"
#include "tactics/attack_animation.h"
#include "tactics/battle_panels.h"

namespace {

constexpr int kPageCount = 3;
constexpr std::array<const char*, kPageCount> kPageNames = {"艦隊", "航空隊", "師団"};
constexpr int kCountrySpacing = 32;
constexpr int kOtherFlagSpacing = 16;
// Countries 4 to 9 share the single others button and appear as small flags after the country
// buttons.
constexpr WORD kFirstOtherCountry = 4;
constexpr WORD kLastCountry = 9;
// Covers mask bits 4 to 15; if any of them is set, the others button is shown.
constexpr WORD kOtherCountryBits = 0xFFF0;

// Describes one page: its dialog resource, its procedure and the client size it needs below the
// strip.
struct PageKind {
    int dialog;
    DLGPROC proc;
    SIZE size;
};
// Indexed by page number, so its order must match kTacListFleets, kTacListAir, kTacListDivisions
// and the order of kPageNames in the combo.
constexpr std::array<PageKind, kPageCount> kPages = {{
    {kTacFleetPageDialog, tacFleetPageProc, {480, kTacListPageHeight}},
    {kTacAirPageDialog, tacAirPageProc, {672, kTacListPageHeight}},
    {kTacDivisionPageDialog, tacDivisionPageProc, {440, kTacListPageHeight}},
}};

// busy is set only while scrollTacMapToTroop scrolls, so a request made during that scroll returns
// false instead of scrolling again.
struct ListWindowState {
    int page = kTacListFleets;
    WORD filter = 0;
    HWND selector = nullptr;
    HWND page_window = nullptr;
    BYTE busy = 0;
};

ListWindowState gList;
// At the Values stage the page returns to fleets, the filter to country 0, and both handles are
// forgotten.
const StateReset kStateReset(ResetStage::Values, [] { gList = ListWindowState{}; });

// Builds the strip in memory: the combo plus one radio per filter, from the country-0 button to
// the others button. The radios get their real places later in initSelector, because those depend
// on which countries fight.
DialogTemplate selectorTemplate() {
    DialogTemplate t;
    t.id = kTacListSelectorDialog;
    t.style = WS_CHILD | WS_VISIBLE;
    t.items.push_back({"COMBOBOX", kTacListPageCombo, "",
                       WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 8, 2, 88, 96});
    for (int id = kTacListCountryButton; id <= kTacListOthersButton; ++id)
        t.items.push_back({"BUTTON", id, "", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 0, 0, 12, 12});
    return t;
}

const DialogTemplateRegistration gSelectorTemplate{selectorTemplate()};

bool shipTestBattle() {
    return checkUDfGlobal(ProgressFlag::ShipTest) == 1;
}

// The places of the selector's country buttons: 0-3 as the mask has them, then the others'.
struct CountryPlaces {
    std::array<int, 4> x{}; // -1: not shown
    int othersX = -1;
    int next = 0; // the place after the shown buttons
};

// Gives each of countries 0-3 in the battle mask a place 32 pixels apart from x 104, in country
// order; absent countries get -1. For example, mask 1011 in binary gives 104, 136, -1 and 168,
// with next at 200. If any bit from 4 up is set, the others button also sits at 200.
CountryPlaces countryPlaces() {
    const WORD mask = getUDbattleCountries();
    CountryPlaces places;
    int k = 0;
    for (WORD c = 0; c < 4; ++c) {
        places.x[c] = (mask & (1u << c)) != 0 ? 104 + kCountrySpacing * k++ : -1;
    }
    places.next = 104 + kCountrySpacing * k;
    if ((mask & kOtherCountryBits) != 0) places.othersX = places.next;
    return places;
}

// Stretches the strip across the parent's client width at strip height. The combo gets only the
// pages offered, which is one in the ship test, and shows the remembered page.
void initSelector(HWND selector) {
    registerPalWindow(selector);
    RECT r{};
    GetClientRect(GetParent(selector), &r);
    MoveWindow(selector, 0, 0, r.right, kTacListStripHeight, FALSE);
    HWND combo = GetDlgItem(selector, kTacListPageCombo);
    SendMessageA(combo, WM_SETFONT, reinterpret_cast<WPARAM>(gFont16), TRUE);
    for (int n = 0; n < tacListPagesOffered(); ++n)
        SendMessageA(combo, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(sj(kPageNames[static_cast<std::size_t>(n)])));
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(gList.page), 0);
    const CountryPlaces places = countryPlaces();
    // A button's filter is its offset from the country-0 button, 0-4. Buttons of absent countries
    // are hidden, and only the button whose filter equals the remembered one is checked.
    for (int id = kTacListCountryButton; id <= kTacListOthersButton; ++id) {
        HWND button = GetDlgItem(selector, id);
        const int filter = id - kTacListCountryButton;
        const int x = filter < 4 ? places.x[static_cast<std::size_t>(filter)] : places.othersX;
        if (x < 0) {
            ShowWindow(button, SW_HIDE);
            continue;
        }
        MoveWindow(button, x, 8, 12, 12, FALSE);
        ShowWindow(button, SW_SHOW);
        SendMessageA(button, BM_SETCHECK, filter == gList.filter ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

// Draws a flag 12 pixels right of each shown country button. It then draws one flag per country
// 4-9 in the mask, 16 pixels apart, starting just right of the others button.
void paintSelector(HWND selector) {
    const PalettePaint scope(selector);
    RECT r{};
    GetClientRect(selector, &r);
    fillWinBack(0, 0, r.right, r.bottom);
    const CountryPlaces places = countryPlaces();
    for (WORD c = 0; c < 4; ++c) {
        const int x = places.x[c];
        if (x < 0) continue;
        // The ship test battle uses the small ship-test flag numbered 2 * c + 8, placed 2 pixels
        // higher.
        if (shipTestBattle())
            drowSmallSFlag(x + 12, 6, static_cast<WORD>(2 * c + 8));
        else
            drowFlag(x + 12, 8, c);
    }
    const WORD mask = getUDbattleCountries();
    int x = places.next + 12;
    for (WORD c = kFirstOtherCountry; c <= kLastCountry; ++c) {
        if ((mask & (1u << c)) == 0) continue;
        drowFlag(x, 8, c);
        x += kOtherFlagSpacing;
    }
}

INT_PTR selectorProc(HWND selector, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        initSelector(selector);
        return TRUE;
    case WM_PAINT:
        paintSelector(selector);
        return TRUE;
    default:
        return answerToolbarDialog(selector, message, wParam, lParam);
    }
}

// The window takes the page's size under the strip; the page is made anew.
void remakePage(HWND window) {
    // The old page is destroyed first, so two pages never exist at once.
    destroyIfAlive(gList.page_window);
    const PageKind& kind = kPages[static_cast<std::size_t>(gList.page)];
    // The client height is the page's 216 plus the 28-pixel strip, 244 in all; the width is 480,
    // 672 or 440 depending on the page.
    resizeClientArea(window, kind.size.cx, kind.size.cy + kTacListStripHeight);
    InvalidateRect(window, nullptr, FALSE);
    // The strip follows the new width. On the first call from onCreate the strip already exists,
    // because it is made first.
    if (gList.selector != nullptr) MoveWindow(gList.selector, 0, 0, kind.size.cx, kTacListStripHeight, TRUE);
    // If creation fails the handle stays null, and the null checks in showSquadron, showCarried
    // and sendToPage then drop messages meant for the page.
    gList.page_window = CreateDialogParamA(gInstance, MAKEINTRESOURCEA(kind.dialog), window, kind.proc, 0);
    if (gList.page_window != nullptr) ShowWindow(gList.page_window, SW_SHOW);
    // The fleets page has no keys of its own to take.
    if (gList.page == kTacListFleets) SetFocus(window);
}

// Keeps the combo in step when code, not the user, changes the page.
void setCombo(int page) {
    if (gList.selector == nullptr) return;
    SendMessageA(GetDlgItem(gList.selector, kTacListPageCombo), CB_SETCURSEL, static_cast<WPARAM>(page), 0);
}

void choosePage(HWND window) {
    if (gList.selector == nullptr) return;
    const LRESULT entry = SendMessageA(GetDlgItem(gList.selector, kTacListPageCombo), CB_GETCURSEL, 0, 0);
    // Ignores a failed query (negative), an entry beyond the pages offered and the page already
    // shown, so choosing the same entry again does not rebuild.
    if (entry < 0 || entry >= tacListPagesOffered() || entry == gList.page) return;
    gList.page = static_cast<int>(entry);
    remakePage(window);
}

// An unchanged filter does nothing. Otherwise the page is rebuilt so the new filter takes effect,
// and UpdateWindow paints at once instead of waiting for the queue.
void chooseFilter(HWND window, WORD filter) {
    if (filter == gList.filter) return;
    gList.filter = filter;
    InvalidateRect(window, nullptr, FALSE);
    remakePage(window);
    UpdateWindow(window);
}

void onCommand(HWND window, WPARAM wParam) {
    const int id = LOWORD(wParam);
    if (id == kTacListPageCombo) {
        if (HIWORD(wParam) == CBN_SELCHANGE) choosePage(window);
        return;
    }
    // Button ids map to filters by offset: 1061 is country 0 and 1065 is the others group, filter
    // 4.
    if (id >= kTacListCountryButton && id <= kTacListOthersButton && HIWORD(wParam) == BN_CLICKED)
        chooseFilter(window, static_cast<WORD>(id - kTacListCountryButton));
}

// Always switches to the fleets page and rebuilds it before passing the request on. The request is
// posted, so the new page takes it from the queue after its creation has finished.
void showSquadron(HWND window, WPARAM wParam, LPARAM lParam) {
    gList.page = kTacListFleets;
    setCombo(gList.page);
    remakePage(window);
    if (gList.page_window != nullptr)
        PostMessageA(gList.page_window, kMsgTacListShowSquadron, wParam, lParam);
}

void showCarried(HWND window, WPARAM wParam, LPARAM lParam) {
    const auto country = static_cast<WORD>(wParam);
    const auto troop = static_cast<WORD>(lParam);
    std::array<WORD, kCarriedListSize> carried{};
    // With nothing carried the window is left as it is.
    if (listTDcarried(country, troop, carried.data(), 0) == 0) return;
    const WORD first = carried[0];
    const BYTE kind = getUDtype(getTDnoUnit(unitKeyCountry(first), unitKeyIndex(first)));
    // The first carried unit chooses the page: the divisions page for the division kind, the air
    // page for any other kind. Its country and index, taken from the unit key, are posted to that
    // page.
    gList.page = kind == kDivisionKind ? kTacListDivisions : kTacListAir;
    setCombo(gList.page);
    remakePage(window);
    if (gList.page_window != nullptr)
        PostMessageA(gList.page_window, kMsgTacListShowCarried, unitKeyCountry(first), unitKeyIndex(first));
}

// Every opening starts on the fleets page with filter 0, whatever was shown before.
void onCreate(HWND window) {
    onSlotWindowCreate(window, kTacListSlot, kCmdStrList, "LIST");
    gList.page = kTacListFleets;
    gList.filter = 0;
    gList.page_window = nullptr;
    gList.selector =
        CreateDialogParamA(gInstance, MAKEINTRESOURCEA(kTacListSelectorDialog), window, selectorProc, 0);
    remakePage(window);
}

void onDestroy(HWND window) {
    destroyIfAlive(gList.selector);
    destroyIfAlive(gList.page_window);
    onSlotWindowDestroy(window, kTacListSlot, "TACLISTPOSX", "TACLISTPOSY");
}

void paintWindow(HWND window) {
    // The strip and the page cover the client; only a resize in progress can show it.
    const PalettePaint scope(window);
}

void sendToPage(int page, UINT message, WPARAM wParam, LPARAM lParam) {
    // Sends only while the window is open, the named page is the one shown and that page exists;
    // otherwise the message is dropped.
    if (getWindowHandle(kTacListSlot) == nullptr || gList.page != page || gList.page_window == nullptr)
        return;
    SendMessageA(gList.page_window, message, wParam, lParam);
}

} // namespace

LRESULT tacListWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        onCreate(window);
        return 0;
    case WM_CLOSE:
        onSlotWindowClose(window, kCmdStrList, "LIST");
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
    case kMsgTacListShowSquadron:
        showSquadron(window, wParam, lParam);
        return 0;
    case kMsgTacListShowCarried:
        showCarried(window, wParam, lParam);
        return 0;
    default:
        return answerSlotWindow(window, message, wParam, lParam);
    }
}

// The window is made small and takes its page's size as it makes the page (the fleets page first).
HWND openTacList() {
    // The fleets page size plus the strip, 480 by 244, is passed as the client size the window
    // will take.
    const SIZE page = tacListPageSize(kTacListFleets);
    return openSlotWindow(kTacListSlot, sj("リスト"), "TACLISTPOSX", "TACLISTPOSY", 100, 100,
                          SIZE{page.cx, page.cy + kTacListStripHeight});
}

void notifyTacListAll() {
    // The lParam carries kAnyCountry in the low word and kAllFleets in the high word. Only the
    // page shown receives its message; the other two are dropped by sendToPage.
    sendToPage(kTacListFleets, kMsgTacListFleets, kAllSquadrons, kAnyCountry | kAllFleets << 16);
    sendToPage(kTacListAir, kMsgTacListAir, 0, kAnyCountry);
    sendToPage(kTacListDivisions, kMsgTacListDivisions, 0, kAnyCountry);
}

SIZE tacListPageSize(int page) {
    // A page number out of range gives a zero size.
    if (page < 0 || page >= kPageCount) return SIZE{0, 0};
    return kPages[static_cast<std::size_t>(page)].size;
}

int tacListPagesOffered() {
    return shipTestBattle() ? 1 : kPageCount;
}

int getTacListPage() {
    return gList.page;
}

WORD getTacListFilter() {
    return gList.filter;
}

HWND getTacListSelector() {
    // Checks the window's slot handle, so callers get null while the window is closed.
    return getWindowHandle(kTacListSlot) != nullptr ? gList.selector : nullptr;
}

HWND getTacListPageWindow() {
    return getWindowHandle(kTacListSlot) != nullptr ? gList.page_window : nullptr;
}

bool passesTacListFilter(WORD country, WORD filter) {
    // Filter 4 passes countries 4 to 9; any other filter passes only the country equal to it, so
    // filter 2 passes country 2 alone.
    return filter == kTacListOthers ? country >= kFirstOtherCountry && country <= kLastCountry
                                    : country == filter;
}

bool isHiddenEnemy(WORD country, WORD troop) {
    // Country 0 never counts. For other countries, the country must be an enemy and the troop
    // unscouted.
    return country != 0 && checkJapanEnemy(country) == 1 && checkTDscout(country, troop) != 1;
}

// A troop outside the battle has no point. An uncarried troop uses its own position. A carrier
// value is one past an index, 0 meaning none; with kCarrierIsBuilding set it names a base
// building, and otherwise a ship, which must itself be on the map.
std::optional<POINT> tacTroopViewPoint(WORD country, WORD troop) {
    if (checkTDenter(country, troop) != 1) return std::nullopt;
    WORD at[2] = {};
    if (checkTDfCarry(country, troop) != 1) {
        getTDposition(country, troop, at);
        return POINT{at[0], at[1]};
    }
    const WORD carrier = getTDnoCarrier(country, troop);
    if (carrier == 0) return std::nullopt;
    if ((carrier & kCarrierIsBuilding) != 0) {
        // A building carrier resolves only in a base battle, where getBattleBase names the base.
        if (!isBaseBattle()) return std::nullopt;
        BYTE cell[2] = {};
        getBdDposition(getBattleBase(), static_cast<WORD>((carrier & ~kCarrierIsBuilding) - 1), cell);
        // Cell coordinates become map units 4 units into the cell instead of at its corner.
        return POINT{cell[0] * kUnitsPerCell + 4, cell[1] * kUnitsPerCell + 4};
    }
    const auto ship = static_cast<WORD>(carrier - 1);
    if (checkTDentryMap(country, ship) != 1) return std::nullopt;
    getTDposition(country, ship, at);
    return POINT{at[0], at[1]};
}

bool scrollTacMapToTroop(WORD country, WORD troop) {
    // Refuses while an attack animation runs or another scroll is under way.
    if (gAnimating != 0 || gList.busy != 0) return false;
    const std::optional<POINT> point = tacTroopViewPoint(country, troop);
    if (!point) return false;
    gList.busy = 1;
    // The view scrolls by cell, so the point is divided back by kUnitsPerCell. The cursor is drawn
    // only while tactical input is open.
    scrollViewToPoint(POINT{point->x / kUnitsPerCell, point->y / kUnitsPerCell}, 1);
    if (gTacInputOpen == 1) drawTacticalCursor(*point, kCursorBlinks);
    gList.busy = 0;
    return true;
}

bool scrollTacListPage(HWND bar, WPARAM wParam) {
    if (bar == nullptr) return false;
    const int current = GetScrollPos(bar, SB_CTL);
    // The request becomes an absolute position, with kTacFleetRows given to the rule, and the bar
    // is stepped by the difference. A request that yields no position returns false.
    const std::optional<int> asked = requestedScrollPosition(wParam, current, kTacFleetRows);
    if (!asked) return false;
    return stepScrollBar(bar, *asked - current) == 1;
}

INT_PTR answerTacListDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return TRUE;
    case WM_DRAWITEM:
        return ownerDrawButtonProc(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_CLOSE:
        DestroyWindow(dialog);
        return TRUE;
    case WM_QUERYNEWPALETTE:
        return onQueryNewPalette(dialog, message, wParam, lParam);
    case WM_PALETTECHANGED:
        return onPaletteChanged(dialog, message, wParam, lParam);
    default:
        return FALSE;
    }
}

void drawTacListFlag(int x, int y, WORD country) {
    if (shipTestBattle())
        drowSmallSFlag(x, y, static_cast<WORD>(2 * country + 8));
    else
        drowFlag(x, y, country);
}

int tacAircraftMark(WORD country) {
    static constexpr std::array<int, kMajorPowerCount> kMarks = {69, 133, 189, 237, 341};
    // A country beyond the major powers falls back to country 0's mark.
    return kMarks[country < kMajorPowerCount ? country : 0];
}

int tacDivisionMark(WORD country) {
    static constexpr std::array<int, kMajorPowerCount> kMarks = {125, 181, 229, 293, 317};
    return kMarks[country < kMajorPowerCount ? country : 0];
}
