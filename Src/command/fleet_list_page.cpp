/*
 * Builds and runs the fleet list page of the strategic list window for the country the list window
 * shows. fillList collects the page's entries into gPage.units: the country's fleets, then its
 * squadrons that belong to no fleet. paintPage draws them through describeFleetList, ten rows from
 * the scroll bar's position. A click selects an entry and a double click centres the strategic map
 * on it. The status button opens the composition list of the selection. Two list messages rebuild
 * the entries or move the selection. gPage is the only state, and it is cleared when the page is
 * created, when it is destroyed and by the state reset.
 */
#include "command/fleet_list_page.h"

#include <algorithm>

#include "command/composition_list.h"
#include "command/strategic_list_window.h"
#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/list_filters.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/owner_draw.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/owner_draw_button.h"
#include "shell/palette.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/map_geometry.h"

namespace {

// The header takes the first 18-pixel row, so member row r starts at y = 18 + 18 × r.
constexpr int kRowHeight = 18;
constexpr int kRowWidth = 416;
constexpr COLORREF kFleetName = PALETTERGB(0, 255, 255);

// units holds encoded entries (country << 12 | index, with bit 0x100 for a squadron); selection
// indexes units or is -1; busy is set while a double click is handled.
struct FleetPageState {
    std::vector<WORD> units;
    int selection = -1;
    BYTE busy = 0;
};

FleetPageState gPage;
const StateReset kStateReset(ResetStage::Values, [] { gPage = FleetPageState{}; });

// Adds the status button and the scroll bar to the shared list page template; the bar's height of
// 180 is the ten 18-pixel rows.
DialogTemplate pageTemplate() {
    DialogTemplate t = strListPageTemplate(kFleetListDialog);
    t.items.push_back(
        {"BUTTON", kFleetStatusButton, sj("状況"), WS_VISIBLE | BS_OWNERDRAW, 0, 392, 0, 36, 18});
    t.items.push_back({"SCROLLBAR", kFleetListScrollBar, "", WS_VISIBLE | SBS_VERT, 0, 416, 18, 16, 180});
    return t;
}

const DialogTemplateRegistration gPageTemplate{pageTemplate()};

// Country from the top four bits and index from the low byte, which leaves out the squadron bit:
// squadronEntry(2, 5) = 0x2105 gives country 2, index 5, and isSquadron true.
WORD entryCountry(WORD entry) {
    return static_cast<WORD>(entry >> 12);
}
WORD entryIndex(WORD entry) {
    return static_cast<WORD>(entry & 0xFF);
}
bool isSquadron(WORD entry) {
    return (entry & kSquadronEntryBit) != 0;
}

HWND scrollBar(HWND page) {
    return GetDlgItem(page, kFleetListScrollBar);
}

int scrollPosition(HWND page) {
    HWND bar = scrollBar(page);
    return bar != nullptr ? GetScrollPos(bar, SB_CTL) : 0;
}

// The largest first row that still fills the page: 14 entries give 4, and 10 or fewer give 0.
int rangeEnd() {
    return std::max(0, static_cast<int>(gPage.units.size()) - kFleetListRows);
}

// Rereads the entries. When the list shrank, the scroll position is pulled back into the new range
// so the page does not start past its last entry.
void fillList(HWND page) {
    gPage.units = listFleetPageUnits(getStrListCountry(), checkOverrideKey() != 0);
    HWND bar = scrollBar(page);
    if (bar == nullptr) return;
    SetScrollRange(bar, SB_CTL, 0, rangeEnd(), FALSE);
    if (GetScrollPos(bar, SB_CTL) > rangeEnd()) SetScrollPos(bar, SB_CTL, rangeEnd(), FALSE);
    InvalidateRect(bar, nullptr, FALSE);
}

void repaint(HWND page) {
    InvalidateRect(page, nullptr, FALSE);
    UpdateWindow(page);
}

void paintPage(HWND page) {
    const PalettePaint scope(page);
    RECT r{};
    GetClientRect(page, &r);
    fillWinBack(0, 0, r.right, r.bottom);
    drawPageDrawing(describeFleetList(gPage.units, scrollPosition(page), gPage.selection));
}

void onScroll(HWND page, WPARAM wParam) {
    if (scrollStrListPage(scrollBar(page), wParam)) repaint(page);
}

// Maps a click's client y to an entry index. y 0–17 is the header; y = 40 gives row (40 − 18) / 18
// = 1, plus the scroll position. A row past the ten shown, or past the last entry, gives -1. The
// cast to short keeps a negative y negative.
int entryAt(HWND page, LPARAM lParam) {
    const int y = static_cast<short>(HIWORD(static_cast<DWORD>(lParam)));
    if (y <= 17) return -1;
    const int row = (y - kRowHeight) / kRowHeight;
    if (row >= kFleetListRows) return -1;
    const int entry = row + scrollPosition(page);
    return entry < static_cast<int>(gPage.units.size()) ? entry : -1;
}

// The cell of a unit: its base's when it stays at one, else its own.
POINT unitCell(WORD entry) {
    const WORD c = entryCountry(entry);
    const WORD n = entryIndex(entry);
    DWORD at = 0;
    bool stays = false;
    if (isSquadron(entry)) {
        getCpDposition(c, n, &at);
        stays = checkCpDstay(c, n) == 1;
    } else {
        getFDposition(c, n, &at);
        stays = checkFDstay(c, n) == 1;
    }
    // A unit staying at a base stores the base's number in the low word of its position, so the
    // cell comes from the base record; at sea the low and high words are the cell itself.
    if (stays) {
        WORD cell[2] = {};
        getBDposition(LOWORD(at), cell);
        return POINT{cell[0], cell[1]};
    }
    return POINT{LOWORD(at), HIWORD(at)};
}

// A click outside the rows, or on the entry already selected, leaves the page without a repaint.
void onClick(HWND page, LPARAM lParam) {
    const int entry = entryAt(page, lParam);
    if (entry < 0 || entry == gPage.selection) return;
    gPage.selection = entry;
    repaint(page);
}

// busy is raised while the map is centred and the cursor blinks, so this handler cannot run again
// before those calls return.
void onDoubleClick(HWND page, LPARAM lParam) {
    if (gPage.busy != 0) return;
    const int entry = entryAt(page, lParam);
    if (entry < 0) return;
    gPage.busy = 1;
    const POINT cell = unitCell(gPage.units[static_cast<std::size_t>(entry)]);
    centerStrategicView(cell, 1);
    drawStrategicCursor(cell, kCursorBlinks);
    gPage.busy = 0;
}

// lParam carries the country in its low word (kAnyCountry matches every country) and a fleet in
// its high word. The entries are rebuilt only when the fleet equals kFleetsPerCountry or wParam's
// low word equals kSquadronsPerPower, numbers that no real fleet or squadron has. A selection past
// the new end is dropped. The message always goes on to the composition list.
void onFleetChanged(HWND page, WPARAM wParam, LPARAM lParam) {
    const WORD country = LOWORD(static_cast<DWORD>(lParam));
    if (country != kAnyCountry && country != getStrListCountry()) return;
    const WORD fleet = HIWORD(static_cast<DWORD>(lParam));
    if (fleet == kFleetsPerCountry || LOWORD(wParam) == kSquadronsPerPower) {
        fillList(page);
        if (gPage.selection >= static_cast<int>(gPage.units.size())) gPage.selection = -1;
        repaint(page);
    }
    notifyCompositionList(wParam, lParam);
}

// wParam 0 names a squadron and any other value a fleet. When the entry is found off screen, the
// bar scrolls to it, capped by rangeEnd: selection 12 of 14 entries scrolls to min(12, 4) = 4,
// which shows entries 4–13. When it is not found, the selection stays as it was.
void onSelectUnit(HWND page, WPARAM wParam, LPARAM lParam) {
    const WORD country = LOWORD(static_cast<DWORD>(lParam));
    if (country != getStrListCountry()) return;
    const WORD index = HIWORD(static_cast<DWORD>(lParam));
    const WORD key = wParam == 0 ? squadronEntry(country, index) : fleetEntry(country, index);
    const auto found = std::find(gPage.units.begin(), gPage.units.end(), key);
    if (found != gPage.units.end()) {
        gPage.selection = static_cast<int>(found - gPage.units.begin());
        const int first = scrollPosition(page);
        if (gPage.selection < first || gPage.selection >= first + kFleetListRows)
            if (HWND bar = scrollBar(page))
                SetScrollPos(bar, SB_CTL, std::min(gPage.selection, rangeEnd()), TRUE);
    }
    repaint(page);
}

void initPage(HWND page) {
    placeStrListPage(page);
    gPage = FleetPageState{};
    if (HWND button = GetDlgItem(page, kFleetStatusButton)) MoveWindow(button, 392, 0, 36, 18, FALSE);
    if (HWND bar = scrollBar(page)) {
        MoveWindow(bar, kRowWidth, kRowHeight, 16, 180, FALSE);
        SetScrollPos(bar, SB_CTL, 0, FALSE);
    }
    fillList(page);
}

std::string placeText(bool stays, DWORD at) {
    if (stays) return pageName(pgetBDnameBase(LOWORD(at)), static_cast<int>(kBaseNameBytes));
    return formatPageText(sj("航海中[%3u,%3u]"), static_cast<unsigned>(LOWORD(at)),
                          static_cast<unsigned>(HIWORD(at)));
}

} // namespace

// Screening applies when getCDdiplo(0, country) is nonzero and the developer key is not held; then
// only units whose scout status is set are listed. A squadron is listed only when it exists,
// checkCpDsubord gives 0 and it is deployed.
std::vector<WORD> listFleetPageUnits(WORD country, bool developerKey) {
    std::vector<WORD> out;
    const bool screened = !developerKey && getCDdiplo(0, country) != 0;
    for (WORD f = 0; f < kFleetsPerCountry; ++f) {
        if (checkFDexistence(country, f) != 1 || checkFDnondeploy(country, f) == 1) continue;
        if (screened && checkFDstatusScout(country, f, 0) == 0) continue;
        out.push_back(fleetEntry(country, f));
    }
    for (WORD s = 0; s < kSquadronsPerPower; ++s) {
        if (checkCpDexistence(country, s) != 1 || checkCpDsubord(country, s) != 0 ||
            checkCpDnondeploy(country, s) == 1)
            continue;
        if (screened && checkCpDstatusScout(country, s, 0) == 0) continue;
        out.push_back(squadronEntry(country, s));
    }
    return out;
}

// The header box also covers the 16-pixel scroll bar. All ten rows are drawn, with their bottom
// rule, even when no entry fills them. The selected row takes the header text colour as its fill.
// Squadrons show no commander. A fleet's admiral number is stored plus one, so 0 means none and
// admiral n + 1 is read as n.
PageDrawing describeFleetList(const std::vector<WORD>& units, int first, int selection) {
    PageDrawing out;
    out.box(0, 0, kRowWidth + 16, kRowHeight, kPageHeader);
    out.text(24, 1, sj("部隊名称"), kPageHeaderText);
    out.text(184, 1, sj("所在位置"), kPageHeaderText);
    out.text(320, 1, sj("艦隊司令"), kPageHeaderText);
    for (int row = 0; row < kFleetListRows; ++row) {
        const int y = kRowHeight + kRowHeight * row;
        const int entry = first + row;
        out.box(0, y, kRowWidth, kRowHeight, entry == selection ? kPageHeaderText : kPageRow);
        out.box(0, y + kRowHeight - 1, kRowWidth, 1, kPageRowRule);
        if (entry < 0 || entry >= static_cast<int>(units.size())) continue;
        const WORD key = units[static_cast<std::size_t>(entry)];
        const WORD c = entryCountry(key);
        const WORD n = entryIndex(key);
        DWORD at = 0;
        if (isSquadron(key)) {
            char name[kCorpsNameSize + 1] = {};
            getCpDsName(c, n, name);
            out.text(0, y + 1, name, kPageText);
            getCpDposition(c, n, &at);
            out.text(128, y + 1, placeText(checkCpDstay(c, n) == 1, at), kPageText);
            continue;
        }
        out.text(0, y + 1, pageName(pgetFDsName(c, n), 14), kFleetName);
        getFDposition(c, n, &at);
        out.text(128, y + 1, placeText(checkFDstay(c, n) == 1, at), kPageText);
        const BYTE admiral = getFDnoAdmiral(c, n);
        if (admiral != 0)
            out.text(320, y + 1, pageName(pgetADname(static_cast<WORD>(admiral - 1)), 12), kPageText);
    }
    return out;
}

const std::vector<WORD>& getFleetListUnits() {
    return gPage.units;
}

int getFleetListSelection() {
    return gPage.selection;
}

// WM_DESTROY closes the composition list and clears the state, then falls through so the shared
// page handler also sees the message.
INT_PTR openInfoUnitList(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        initPage(page);
        return TRUE;
    case WM_PAINT:
        paintPage(page);
        return TRUE;
    case WM_DRAWITEM:
        return ownerDrawButtonProc(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_VSCROLL:
        onScroll(page, wParam);
        return TRUE;
    case WM_LBUTTONDOWN:
        onClick(page, lParam);
        return TRUE;
    case WM_LBUTTONDBLCLK:
        onDoubleClick(page, lParam);
        return TRUE;
    case WM_COMMAND:
        // "状況" does nothing until an entry is selected.
        if (LOWORD(wParam) == kFleetStatusButton && HIWORD(wParam) == BN_CLICKED && gPage.selection >= 0)
            openCompositionList(page, gPage.units[static_cast<std::size_t>(gPage.selection)]);
        return TRUE;
    case kMsgListFleet:
        onFleetChanged(page, wParam, lParam);
        return TRUE;
    case kMsgListSelectFleet:
        onSelectUnit(page, wParam, lParam);
        return TRUE;
    case WM_DESTROY:
        closeCompositionList();
        gPage = FleetPageState{};
        [[fallthrough]];
    default:
        return answerStrListPage(page, message, wParam, lParam);
    }
}
