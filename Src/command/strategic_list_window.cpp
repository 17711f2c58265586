/*
 * Runs the strategic list window: a selector bar child dialog with a page combo and one flagged
 * radio button per country in play, and beneath it a single page child dialog. gList holds the
 * chosen country and page, the bar height, the selector and page handles, the combo and the page
 * behind each combo entry. Choosing a page or a country updates gList and calls layOut, which
 * destroys the old page, sizes the window to the new page plus the bar, keeps the window on the
 * desktop and creates the page from kPageKinds. A country-fell notice rebuilds the selector. When
 * the fallen country was the one shown, it also returns the window to country 0 and its country
 * page. The exported helpers let other code reach the shown page only, and give every page its
 * placement, scrolling and common message answers.
 */
#include "command/strategic_list_window.h"

#include <algorithm>
#include <array>
#include <memory>

#include "Class/control_wrappers.h"
#include "Class/window_handles.h"
#include "command/base_list_page.h"
#include "command/country_info_page.h"
#include "command/fleet_list_page.h"
#include "command/owned_ship_page.h"
#include "command/sightings_page.h"
#include "data/country_table.h"
#include "data/scenario_record.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/startup.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/main_menu.h"
#include "strategy/map_marks.h"
#include "strategy/status_windows.h"

namespace {

// With more than five countries in play the buttons take two rows of five, and the bar grows from
// 28 to 36 pixels.
constexpr int kRowCountries = 5;
constexpr int kBarOneRow = 28;
constexpr int kBarTwoRows = 36;
// Country 4 keeps no fleets of its own to list.
constexpr WORD kFleetPageCountries = 4;

// Indexed by page number; fillCombo reaches these texts through comboPages, never by combo entry.
constexpr std::array<const char*, kListPageCount> kPageTexts = {"国情報", "基地情報", "艦隊情報", "索敵情報",
                                                                "保有艦船"};

struct ListWindowState {
    WORD country = 0;
    int page = kListPageCountry;
    int barHeight = kBarOneRow;
    HWND selector = nullptr;
    std::array<HWND, kListPageCount> pages{};
    // Made in initSelector and released when the selector gets WM_DESTROY; while it is null,
    // fillCombo and choosePage do nothing.
    std::unique_ptr<ComboControl> combo;
    // The page of each combo entry: without the developer key an entry's index is its page, with
    // it a country without a fleet page has the later pages one entry earlier.
    std::vector<int> comboPages;
};

ListWindowState gList;
// The Values reset stage returns the country, the page, the bar height and the combo pages to
// their defaults.
const StateReset kStateReset(ResetStage::Values, [] { gList = ListWindowState{}; });

HWND listWindow() {
    return getWindowHandle(kStrListSlot);
}

struct PageKind {
    int dialog;
    DLGPROC proc;
};

// Must stay in the order of the page constants, because layOut indexes this table by page number.
constexpr std::array<PageKind, kListPageCount> kPageKinds = {{
    {kCountryPageDialog, openInfoCountry},
    {kBaseListDialog, openInfoBaseList},
    {kFleetListDialog, openInfoUnitList},
    {kSightingPageDialog, openInfoSighting},
    {kOwnedShipDialog, ownedShipPageProc},
}};

DialogTemplate selectorTemplate() {
    DialogTemplate t;
    t.id = kListSelectorDialog;
    t.style = WS_CHILD | WS_VISIBLE;
    t.items.push_back({"COMBOBOX", kListPageCombo, "",
                       WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 8, 2, 96, 112});
    // Every country button starts at 0,0; initSelector moves the buttons of countries in play and
    // hides the rest.
    for (int c = 0; c < kMaxCountries; ++c)
        t.items.push_back(
            {"BUTTON", kListCountryButton + c, "", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 0, 0, 12, 12});
    return t;
}

const DialogTemplateRegistration gSelectorTemplate{selectorTemplate()};

// A scenario of fewer countries has no record to ask for the others.
bool inPlay(WORD country) {
    // The short-circuit means checkCDenter is asked only for countries below getSDnumCountry, and
    // a country counts only when it returns 1.
    return country < getSDnumCountry() && checkCDenter(country) == 1;
}

int countriesInPlay() {
    int n = 0;
    for (WORD c = 0; c < kMaxCountries; ++c)
        n += inPlay(c) ? 1 : 0;
    return n;
}

// The place of the n-th country in play (its button; the flag stands 12 pixels to its right).
POINT countrySpot(int n) {
    if (gList.barHeight == kBarOneRow) return POINT{120 + 32 * n, 8};
    return POINT{120 + 32 * (n % kRowCountries), 16 * (n / kRowCountries) + 4};
}

void fillCombo() {
    if (!gList.combo) return;
    gList.combo->resetCombo();
    for (int page : gList.comboPages)
        gList.combo->addComboString(sj(kPageTexts[static_cast<std::size_t>(page)]));
    // Selects the entry whose page is the shown one; when no entry offers it, no selection is set.
    for (std::size_t entry = 0; entry < gList.comboPages.size(); ++entry)
        if (gList.comboPages[entry] == gList.page) gList.combo->setComboSelection(static_cast<int>(entry));
}

void initSelector(HWND selector) {
    registerPalWindow(selector);
    // initSelector runs inside CreateDialogParamA, so the bar height is settled before onCreate
    // calls layOut, which sizes the window with it.
    gList.barHeight = countriesInPlay() > kRowCountries ? kBarTwoRows : kBarOneRow;
    RECT r{};
    GetClientRect(GetParent(selector), &r);
    MoveWindow(selector, 0, 0, r.right, gList.barHeight, FALSE);
    // Position and size are packed low word first: x 8, y 2, width 96, and a dropped-list height
    // of 112.
    const ControlCreateBlock block{0, WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
                                   static_cast<DWORD>(8 | 2 << 16), static_cast<DWORD>(96 | 112 << 16)};
    gList.combo = std::make_unique<ComboControl>(block);
    gList.combo->create(selector, kListPageCombo, 0);
    gList.combo->setWindowFont(gFont16, TRUE);
    // A new bar offers every page until a country is chosen.
    gList.comboPages = {kListPageCountry, kListPageBase, kListPageFleet, kListPageSighting, kListPageShips};
    fillCombo();
    int n = 0;
    for (int c = 0; c < kMaxCountries; ++c) {
        HWND button = GetDlgItem(selector, kListCountryButton + c);
        if (button == nullptr) continue;
        // Countries not in play are hidden and take no place number, so n counts the same way as
        // in paintSelector and each flag lands beside its button.
        if (!inPlay(static_cast<WORD>(c))) {
            ShowWindow(button, SW_HIDE);
            continue;
        }
        const POINT at = countrySpot(n++);
        MoveWindow(button, at.x, at.y, 12, 12, FALSE);
        ShowWindow(button, SW_SHOW);
        // The radio checks follow gList.country, which keeps the check on the shown country when
        // the selector is rebuilt.
        SendMessageA(button, BM_SETCHECK, c == gList.country ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void paintSelector(HWND selector) {
    const PalettePaint scope(selector);
    RECT r{};
    GetClientRect(selector, &r);
    fillWinBack(0, 0, r.right, r.bottom);
    int n = 0;
    for (WORD c = 0; c < kMaxCountries; ++c) {
        if (!inPlay(c)) continue;
        const POINT at = countrySpot(n++);
        // Each flag is drawn 12 pixels to the right of its button.
        drowFlag(at.x + 12, at.y, c);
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
    case WM_ERASEBKGND:
        return TRUE;
    case WM_COMMAND:
        // Combo and button commands are forwarded to the list window, where onCommand handles
        // them.
        SendMessageA(GetParent(selector), WM_COMMAND, wParam, lParam);
        return TRUE;
    case WM_QUERYNEWPALETTE:
        return onQueryNewPalette(selector, message, wParam, lParam);
    case WM_PALETTECHANGED:
        return onPaletteChanged(selector, message, wParam, lParam);
    case WM_DESTROY:
        gList.combo.reset();
        unregisterPalWindow(selector);
        return TRUE;
    default:
        return FALSE;
    }
}

void createSelector(HWND window) {
    gList.selector =
        CreateDialogParamA(gInstance, MAKEINTRESOURCEA(kListSelectorDialog), window, selectorProc, 0);
}

// The window keeps its corner when it takes a page's size, unless the wider or taller page would
// pass the desktop's right or bottom edge: then it moves back just so far, and no further than
// the desktop's left or top edge.
POINT listCornerOnDesktop(const RECT& at, SIZE outer) {
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    POINT corner{at.left, at.top};
    if (corner.x + outer.cx > desktop.right)
        corner.x = std::max<LONG>(desktop.right - outer.cx, std::min<LONG>(corner.x, desktop.left));
    if (corner.y + outer.cy > desktop.bottom)
        corner.y = std::max<LONG>(desktop.bottom - outer.cy, std::min<LONG>(corner.y, desktop.top));
    return corner;
}

void layOut(HWND window) {
    // Every old page is destroyed first, so at most one page window lives at a time.
    for (HWND& page : gList.pages)
        destroyIfAlive(page);
    const SIZE size = strListPageSize(gList.page, gList.country);
    RECT at{};
    GetWindowRect(window, &at);
    RECT outer{0, 0, size.cx, size.cy + gList.barHeight};
    // The client size of page plus bar is turned into the outer size of a captioned popup window.
    AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, 0);
    const SIZE outerSize{outer.right - outer.left, outer.bottom - outer.top};
    const POINT corner = listCornerOnDesktop(at, outerSize);
    MoveWindow(window, corner.x, corner.y, outerSize.cx, outerSize.cy, TRUE);
    // The bar takes the new page's width.
    if (gList.selector != nullptr) MoveWindow(gList.selector, 0, 0, size.cx, gList.barHeight, TRUE);
    const PageKind& kind = kPageKinds[static_cast<std::size_t>(gList.page)];
    HWND page = CreateDialogParamA(gInstance, MAKEINTRESOURCEA(kind.dialog), window, kind.proc, 0);
    gList.pages[static_cast<std::size_t>(gList.page)] = page;
    if (page != nullptr) ShowWindow(page, SW_SHOW);
    // The scrolling pages hand the keys back to the window.
    if (gList.page == kListPageSighting || gList.page == kListPageShips) SetFocus(window);
}

void choosePage(HWND window) {
    if (!gList.combo) return;
    const int entry = gList.combo->getComboSelection();
    // A selection outside the entries, such as -1 when nothing is selected, is ignored.
    if (entry < 0 || entry >= static_cast<int>(gList.comboPages.size())) return;
    const int page = gList.comboPages[static_cast<std::size_t>(entry)];
    if (page == gList.page) return;
    gList.page = page;
    layOut(window);
}

void chooseCountry(HWND window, WORD country) {
    if (country == gList.country) return;
    gList.country = country;
    // The developer key is read at the moment of choosing, and the combo entries are rebuilt from
    // it.
    gList.comboPages = offerStrListPages(country, checkOverrideKey() != 0);
    bool offered = false;
    for (int page : gList.comboPages)
        offered = offered || page == gList.page;
    // For example, leaving country 0 on the sightings page for country 2 without the key leaves no
    // sightings entry, so the window falls back to the country page.
    if (!offered) gList.page = kListPageCountry;
    fillCombo();
    // Repaints the bar, whose flags are drawn only by paintSelector.
    if (gList.selector != nullptr) InvalidateRect(gList.selector, nullptr, FALSE);
    layOut(window);
}

void onCommand(HWND window, WPARAM wParam) {
    const int id = LOWORD(wParam);
    if (id == kListPageCombo) {
        if (HIWORD(wParam) == CBN_SELCHANGE) choosePage(window);
        return;
    }
    // Only clicks on the kMaxCountries buttons choose a country.
    if (id >= kListCountryButton && id < kListCountryButton + kMaxCountries && HIWORD(wParam) == BN_CLICKED)
        chooseCountry(window, static_cast<WORD>(id - kListCountryButton));
}

void onCountryFell(HWND window, WORD country) {
    // Rebuilding the selector re-counts the countries in play, so the fallen country's button and
    // flag drop out and the bar height may shrink.
    destroyIfAlive(gList.selector);
    const bool shown = country == gList.country;
    if (shown) {
        gList.country = 0;
        gList.page = kListPageCountry;
    }
    createSelector(window);
    // The window is laid out again only when the shown country fell; otherwise the shown page
    // stays.
    if (shown) layOut(window);
}

void onCreate(HWND window) {
    onSlotWindowCreate(window, kStrListSlot, kCmdStrList, "LIST");
    // The selector must exist before layOut, since its dialog sets the bar height that the page
    // stands under.
    gList.country = 0;
    gList.page = kListPageCountry;
    gList.pages.fill(nullptr);
    createSelector(window);
    layOut(window);
}

void onDestroy(HWND window) {
    // The selector and any page are destroyed before the slot helper takes the window down.
    destroyIfAlive(gList.selector);
    for (HWND& page : gList.pages)
        destroyIfAlive(page);
    onSlotWindowDestroy(window, kStrListSlot, "LISTPOSX", "LISTPOSY");
}

} // namespace

LRESULT strListWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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
    case WM_COMMAND:
        onCommand(window, wParam);
        return 0;
    case kMsgListCountryFell:
        onCountryFell(window, static_cast<WORD>(wParam));
        return 0;
    default:
        return answerSlotWindow(window, message, wParam, lParam);
    }
}

SIZE strListPageSize(int page, WORD country) {
    switch (page) {
    case kListPageCountry:
        // Countries from kMajorPowerCount upward get the smaller country page.
        return country >= kMajorPowerCount ? SIZE{280, 108} : SIZE{320, 216};
    case kListPageFleet:
        return SIZE{432, 198};
    case kListPageSighting:
        return SIZE{464, 198};
    default:
        return SIZE{304, 198};
    }
}

// Country 2 without the key gets {country, base, fleet}; country 5 with the key gets {country,
// base, sightings, ships}.
std::vector<int> offerStrListPages(WORD country, bool developerKey) {
    std::vector<int> pages = {kListPageCountry, kListPageBase};
    if (country < kFleetPageCountries) pages.push_back(kListPageFleet);
    if (country == 0 || developerKey) {
        pages.push_back(kListPageSighting);
        pages.push_back(kListPageShips);
    }
    return pages;
}

WORD getStrListCountry() {
    return gList.country;
}

int getStrListPage() {
    return gList.page;
}

int getStrListBarHeight() {
    return gList.barHeight;
}

HWND getStrListSelector() {
    // Null whenever the list window is not open, whatever handle gList still holds.
    return listWindow() != nullptr ? gList.selector : nullptr;
}

HWND getStrListPageWindow(int page) {
    if (listWindow() == nullptr || page != gList.page) return nullptr;
    return gList.pages[static_cast<std::size_t>(page)];
}

std::vector<int> getStrListComboPages() {
    return gList.comboPages;
}

LRESULT sendStrListPage(int page, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND target = getStrListPageWindow(page);
    // Returns 0 when the page is not the one shown.
    return target != nullptr ? SendMessageA(target, message, wParam, lParam) : 0;
}

void postStrListWindow(UINT message, WPARAM wParam, LPARAM lParam) {
    if (HWND window = listWindow()) PostMessageA(window, message, wParam, lParam);
}

void placeStrListPage(HWND page) {
    registerPalWindow(page);
    RECT r{};
    GetClientRect(GetParent(page), &r);
    // The page stands under the bar and fills the client area below it.
    MoveWindow(page, 0, gList.barHeight, r.right, r.bottom - gList.barHeight, FALSE);
}

INT_PTR answerStrListPage(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return TRUE;
    case WM_QUERYNEWPALETTE:
        return onQueryNewPalette(page, message, wParam, lParam);
    case WM_PALETTECHANGED:
        return onPaletteChanged(page, message, wParam, lParam);
    case WM_DESTROY:
        unregisterPalWindow(page);
        return TRUE;
    default:
        return FALSE;
    }
}

bool scrollStrListPage(HWND bar, WPARAM wParam) {
    constexpr int kPageStep = 5;
    if (bar == nullptr) return false;
    int delta = 0;
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        delta = -1;
        break;
    case SB_LINEDOWN:
        delta = 1;
        break;
    case SB_PAGEUP:
        delta = -kPageStep;
        break;
    case SB_PAGEDOWN:
        delta = kPageStep;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The thumb's target comes from the signed high word: for example, a target of 12 with the
        // bar at 9 gives a step of +3.
        delta = static_cast<short>(HIWORD(wParam)) - GetScrollPos(bar, SB_CTL);
        break;
    default:
        return false;
    }
    return stepScrollBar(bar, delta) == 1;
}

DialogTemplate strListPageTemplate(int id) {
    DialogTemplate t;
    t.id = id;
    // No items: each page places itself through placeStrListPage.
    t.style = WS_CHILD | WS_VISIBLE;
    return t;
}
