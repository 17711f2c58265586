/*
 * Runs the base list page as a dialog procedure over one file-wide state, gPage. initPage and
 * fillList load the shown country's bases, the header income and the per-base summaries. paintPage
 * turns that state into a PageDrawing through describeBaseList, so painting only reads it. Clicks,
 * scrolling and the two list messages change the selection or refill the list and then repaint.
 * Every handler that can change the selection or the list calls applyFortifyRule afterwards, so
 * the fortify button follows it. The state is cleared on init, on WM_DESTROY and at the Values
 * reset stage.
 */
#include "command/base_list_page.h"

#include <algorithm>
#include <memory>

#include "Class/window_object.h"
#include "command/building_repair.h"
#include "command/strategic_list_window.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/list_filters.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_status.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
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

// Row geometry shared by entryAt, describeBaseList and initPage: the rows start below a 36-pixel
// header and are 18 high, so nine rows fill the 162-pixel scroll bar beside them.
constexpr int kHeaderHeight = 36;
constexpr int kRowHeight = 18;
constexpr int kRowWidth = 287;
// Only troops of this type are counted at a base as air units or divisions, and for them
// getTDnoCorps is read as the base number.
constexpr WORD kStationedType = 4;
constexpr COLORREF kHeavyDamage = PALETTERGB(200, 20, 20);
constexpr COLORREF kLightDamage = PALETTERGB(204, 102, 0);

// bases holds base numbers in list order and selection indexes it, while summaries is indexed by
// base number rather than by list entry. busy keeps a second double click from starting while one
// is being handled.
struct BaseListState {
    std::vector<BYTE> bases;
    std::vector<BaseSummary> summaries;
    DWORD income = 0;
    int selection = -1;
    BYTE busy = 0;
};

BaseListState gPage;
// The Values reset stage returns the page state to its defaults, as WM_DESTROY does.
const StateReset kStateReset(ResetStage::Values, [] { gPage = BaseListState{}; });

DialogTemplate pageTemplate() {
    DialogTemplate t = strListPageTemplate(kBaseListDialog);
    // initPage moves the scroll bar and both buttons to these same places again after
    // placeStrListPage.
    t.items.push_back({"SCROLLBAR", kBaseListScrollBar, "", WS_VISIBLE | SBS_VERT, 0, 288, 36, 16, 162});
    t.items.push_back(
        {"BUTTON", kBaseStatusButton, sj("状況"), WS_VISIBLE | BS_OWNERDRAW, 0, 196, 18, 36, 18});
    t.items.push_back(
        {"BUTTON", kBaseFortifyButton, sj("要塞化"), WS_VISIBLE | BS_OWNERDRAW, 0, 236, 18, 52, 18});
    return t;
}

// A namespace-scope object, so the template is built and registered during static initialisation,
// before any page is created.
const DialogTemplateRegistration gPageTemplate{pageTemplate()};

HWND scrollBar(HWND page) {
    return GetDlgItem(page, kBaseListScrollBar);
}

// Gives 0 when the bar is absent, so such a page draws and hit-tests from the first entry.
int scrollPosition(HWND page) {
    HWND bar = scrollBar(page);
    return bar != nullptr ? GetScrollPos(bar, SB_CTL) : 0;
}

// Largest scroll position: with 12 bases it is 3, showing entries 3 to 11, and with nine or fewer
// bases it is 0.
int rangeEnd() {
    return std::max(0, static_cast<int>(gPage.bases.size()) - kBaseListRows);
}

void fillList(HWND page) {
    const WORD country = getStrListCountry();
    // The income printed in the header's 収入Ｐ合計 field.
    gPage.income = listBDreachable(country, 1);
    std::vector<BYTE> list(kBaseSummaryCount);
    // The count is clamped to the buffer, so a negative count gives an empty list and a larger one
    // cannot run past the 225 entries.
    const int n = std::clamp(getBDlistEnterable(country, list), 0, static_cast<int>(kBaseSummaryCount));
    list.resize(static_cast<std::size_t>(n));
    gPage.bases = std::move(list);
    gPage.summaries = summariseBases(country, checkOverrideKey() != 0, gPage.bases);
    HWND bar = scrollBar(page);
    if (bar == nullptr) return;
    SetScrollRange(bar, SB_CTL, 0, rangeEnd(), FALSE);
    // A shorter list can leave the thumb past the new end; it is pulled back so the rows never
    // start after the last full page.
    if (GetScrollPos(bar, SB_CTL) > rangeEnd()) SetScrollPos(bar, SB_CTL, rangeEnd(), FALSE);
    InvalidateRect(bar, nullptr, FALSE);
}

// Fortifying is the player's own work, and only on an intact base.
void applyFortifyRule(HWND page) {
    HWND button = GetDlgItem(page, kBaseFortifyButton);
    if (button == nullptr) return;
    // With no selection the button is enabled for country 0 alone; onCommand then does nothing
    // because it needs a selection.
    bool enabled = getStrListCountry() == 0;
    if (gPage.selection >= 0) {
        const BYTE base = gPage.bases[static_cast<std::size_t>(gPage.selection)];
        // The selected entry is first turned into its base number, because summaries is indexed by
        // base.
        enabled = enabled && gPage.summaries[base].damage == 0;
    }
    EnableWindow(button, enabled ? TRUE : FALSE);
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
    drawPageDrawing(
        describeBaseList(gPage.bases, gPage.summaries, gPage.income, scrollPosition(page), gPage.selection));
}

void onScroll(HWND page, WPARAM wParam) {
    // Repaints only when scrollStrListPage reports that the position moved.
    if (scrollStrListPage(scrollBar(page), wParam)) repaint(page);
}

// The list entry under a point of the rows, or -1.
int entryAt(HWND page, LPARAM lParam) {
    // Read as a signed value so that a point above the client area is negative and falls into the
    // header test.
    const int y = static_cast<short>(HIWORD(static_cast<DWORD>(lParam)));
    if (y <= 35) return -1;
    // For example, y 54 with scroll position 2 gives row 1 and entry 3. The x coordinate is not
    // checked, so any point across a row's height picks it.
    const int row = (y - kHeaderHeight) / kRowHeight;
    if (row >= kBaseListRows) return -1;
    const int entry = row + scrollPosition(page);
    return entry < static_cast<int>(gPage.bases.size()) ? entry : -1;
}

void onClick(HWND page, LPARAM lParam) {
    const int entry = entryAt(page, lParam);
    // Clicking the header or below the last entry keeps the current selection, and only a real
    // change repaints.
    if (entry >= 0 && entry != gPage.selection) {
        gPage.selection = entry;
        repaint(page);
    }
    applyFortifyRule(page);
}

void onDoubleClick(HWND page, LPARAM lParam) {
    // Returns at once while an earlier double click is still being handled.
    if (gPage.busy != 0) return;
    const int entry = entryAt(page, lParam);
    if (entry < 0) return;
    gPage.busy = 1;
    WORD at[2] = {};
    // Acts on the entry under the pointer, not on the selection. The two words are the cell's x
    // and y on the strategic map.
    getBDposition(gPage.bases[static_cast<std::size_t>(entry)], at);
    const POINT cell{at[0], at[1]};
    centerStrategicView(cell, 1);
    drawStrategicCursor(cell, kCursorBlinks);
    gPage.busy = 0;
}

void onCommand(HWND page, WPARAM wParam) {
    // Both buttons need a selected base, and only click notifications are acted on.
    if (gPage.selection < 0 || HIWORD(wParam) != BN_CLICKED) return;
    const WORD base = gPage.bases[static_cast<std::size_t>(gPage.selection)];
    // Each window runs through an object of its own, gone when the call returns.
    const auto object = std::make_unique<WindowObject>();
    // 状況 opens the repair window; 要塞化 opens the durability window at offset (0, 0) from the page.
    if (LOWORD(wParam) == kBaseStatusButton)
        openBuildingRepairWindow(*object, page, base);
    else if (LOWORD(wParam) == kBaseFortifyButton)
        openDurabilityWindow(*object, page, 0, 0, base);
}

void onBaseChanged(HWND page, LPARAM lParam) {
    const WORD country = LOWORD(static_cast<DWORD>(lParam));
    // Notices for another country are ignored, while kAnyCountry refreshes whichever country is
    // shown.
    if (country != kAnyCountry && country != getStrListCountry()) return;
    fillList(page);
    // The selection index is kept while it still falls inside the refilled list, otherwise it is
    // dropped.
    if (gPage.selection >= static_cast<int>(gPage.bases.size())) gPage.selection = -1;
    applyFortifyRule(page);
    repaint(page);
}

void onSelectBase(HWND page, LPARAM lParam) {
    const WORD base = LOWORD(static_cast<DWORD>(lParam));
    // A base number past the table, one owned by another country, or one the list does not hold is
    // ignored.
    if (base >= kBaseSummaryCount || getBDnoCountry(base) != getStrListCountry()) return;
    const auto found = std::find(gPage.bases.begin(), gPage.bases.end(), static_cast<BYTE>(base));
    if (found == gPage.bases.end()) return;
    gPage.selection = static_cast<int>(found - gPage.bases.begin());
    const int first = scrollPosition(page);
    // Scrolls only when the entry is off the nine visible rows, making it the top row unless that
    // would pass rangeEnd. With 20 bases (end 11), selecting entry 15 sets position 11 and shows
    // entries 11 to 19.
    if (gPage.selection < first || gPage.selection >= first + kBaseListRows) {
        if (HWND bar = scrollBar(page))
            SetScrollPos(bar, SB_CTL, std::min(gPage.selection, rangeEnd()), TRUE);
    }
    applyFortifyRule(page);
    repaint(page);
}

void initPage(HWND page) {
    placeStrListPage(page);
    // Reset before fillList so that no list or selection from an earlier page survives.
    gPage = BaseListState{};
    if (HWND bar = scrollBar(page)) {
        // 162 high: nine rows of 18.
        MoveWindow(bar, 288, kHeaderHeight, 16, 162, FALSE);
        SetScrollPos(bar, SB_CTL, 0, FALSE);
    }
    if (HWND button = GetDlgItem(page, kBaseStatusButton)) MoveWindow(button, 196, 18, 36, 18, FALSE);
    if (HWND button = GetDlgItem(page, kBaseFortifyButton)) MoveWindow(button, 236, 18, 52, 18, FALSE);
    fillList(page);
    gPage.selection = -1;
    applyFortifyRule(page);
}

// The base a ship troop's fleet, else its squadron, stays at; kBaseSummaryCount for none.
WORD shipBase(WORD country, WORD troop) {
    // For a ship troop the corps field is its squadron.
    const WORD squadron = getTDnoCorps(country, troop);
    if (squadron >= kSquadronsPerPower) return kBaseSummaryCount;
    const WORD fleet = getCpDnoFleet(country, squadron);
    DWORD at = 0;
    // A staying fleet decides the base. The squadron's own position is used only when it has no
    // fleet or the fleet is not staying; the low word of either position is the base number.
    if (fleet < kFleetsPerCountry && checkFDstay(country, fleet) == 1) {
        getFDposition(country, fleet, &at);
        return LOWORD(at);
    }
    if (checkCpDstay(country, squadron) == 1) {
        getCpDposition(country, squadron, &at);
        return LOWORD(at);
    }
    return kBaseSummaryCount;
}

void countTroop(std::vector<BaseSummary>& out, WORD country, WORD troop) {
    const BYTE kind = getUDtype(getTDnoUnit(country, troop));
    const BYTE type = getTDtype(country, troop);
    if ((kind & kShipKindBits) != 0) {
        const WORD base = shipBase(country, troop);
        // A base number read from the records may be out of the table: such a unit is left out.
        if (base >= kBaseSummaryCount) return;
        BaseSummary& s = out[base];
        ++s.ships;
        // Once the base owner's ships are recorded the mark keeps the owner's country. Until then
        // each counted troop overwrites it, so without owner ships the last country counted wins,
        // which is the lowest number given summariseBases' order.
        if (s.shipsCountry == kAnyCountry || s.shipsCountry != getBDnoCountry(base)) s.shipsCountry = country;
        return;
    }
    if (type != kStationedType) return;
    const WORD base = getTDnoCorps(country, troop);
    if (base >= kBaseSummaryCount) return;
    BaseSummary& s = out[base];
    // Air strength adds the troop's number rather than one per troop. airCountry and
    // divisionsCountry simply take the last country counted.
    if ((kind & kAircraftKindBit) != 0) {
        s.air = static_cast<WORD>(s.air + getTDnum(country, troop));
        s.airCountry = country;
    } else if (checkTDarmyOverrun(country, troop) != 1) {
        ++s.divisions;
        s.divisionsCountry = country;
    }
}

} // namespace

WORD getBaseDamage(WORD base) {
    WORD damage = 0;
    for (WORD b = 0; b < kBuildingsPerBase; ++b) {
        // Only buildings that exist are looked at.
        if (checkBdDenter(base, b) != 1) continue;
        const unsigned endurance = getBdDendurance(base, b);
        const unsigned max = getBdDmaxEndu(base, b);
        // Heavy damage returns at once. At 49 of 100, 98 < 100 gives 2; at 50 of 100, 100 is not
        // less, so that building only makes the result 1.
        if (endurance * 2 < max) return 2;
        if (endurance != max) damage = 1;
    }
    return damage;
}

std::vector<BaseSummary> summariseBases(WORD country, bool developerKey, const std::vector<BYTE>& bases) {
    std::vector<BaseSummary> out(kBaseSummaryCount);
    // Countries are visited from the last number down to 0, and that order decides shipsCountry in
    // countTroop. Troops of type 3 are skipped.
    if (country == 0 || getCDdiplo(country, 0) == 0 || developerKey) {
        for (int c = static_cast<int>(getSDnumCountry()) - 1; c >= 0; --c) {
            const WORD from = static_cast<WORD>(c);
            if (checkCDenter(from) != 1) continue;
            const WORD troops = getMaxTroop(from);
            for (WORD t = 0; t < troops; ++t)
                if (checkTDexistence(from, t) == 1 && getTDtype(from, t) != 3) countTroop(out, from, t);
        }
    }
    // Damage is filled in for the listed bases even when the units are not counted.
    for (BYTE base : bases)
        out[base].damage = getBaseDamage(base);
    return out;
}

PageDrawing describeBaseList(const std::vector<BYTE>& bases, const std::vector<BaseSummary>& summaries,
                             DWORD income, int first, int selection) {
    PageDrawing out;
    // The header spans the row width plus the scroll bar column.
    out.box(0, 0, kRowWidth + 17, kHeaderHeight, kPageHeader);
    out.text(0, 1,
             formatPageText(sj("保有基地合計 %3u個    収入Ｐ合計%6lu"), static_cast<unsigned>(bases.size()),
                            static_cast<unsigned long>(income)),
             kPageText);
    out.text(0, 19, sj("略称 基地名"), kPageHeaderText);
    // All nine row boxes and rules are drawn even past the list's end, so the grid stays whole;
    // only entries in range get text and marks.
    for (int row = 0; row < kBaseListRows; ++row) {
        const int y = kHeaderHeight + kRowHeight * row;
        const int entry = first + row;
        // The selected row is filled with the header text colour.
        out.box(0, y, kRowWidth, kRowHeight, entry == selection ? kPageHeaderText : kPageRow);
        out.box(0, y + kRowHeight - 1, kRowWidth, 1, kPageRowRule);
        if (entry < 0 || entry >= static_cast<int>(bases.size())) continue;
        const BYTE base = bases[static_cast<std::size_t>(entry)];
        const BaseSummary& s = summaries[base];
        // The damage from getBaseDamage picks the name colour: red for 2, orange for 1.
        const COLORREF colour = s.damage == 2 ? kHeavyDamage : s.damage == 1 ? kLightDamage : kPageText;
        out.text(0, y + 1, pageName(pgetBDnamebase(base), 3) + " " + pageName(pgetBDnameBase(base), 15),
                 colour);
        // Marks sit at fixed columns 168, 184 and 200, each with the country recorded for it in
        // the summary.
        if (s.ships != 0) out.mark(168, y + 1, PageMarkKind::Ships, s.shipsCountry);
        if (s.air != 0) out.mark(184, y + 1, PageMarkKind::Air, s.airCountry);
        if (s.divisions != 0) out.mark(200, y + 1, PageMarkKind::Army, s.divisionsCountry);
    }
    return out;
}

const std::vector<BYTE>& getBaseListBases() {
    return gPage.bases;
}

int getBaseListSelection() {
    return gPage.selection;
}

const std::vector<BaseSummary>& getBaseListSummaries() {
    return gPage.summaries;
}

INT_PTR openInfoBaseList(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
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
        onCommand(page, wParam);
        return TRUE;
    case kMsgListBase:
        onBaseChanged(page, lParam);
        return TRUE;
    case kMsgListSelectBase:
        onSelectBase(page, lParam);
        return TRUE;
    case WM_DESTROY:
        // The state is cleared on destroy, and the message still goes on to the shared list page
        // handler.
        gPage = BaseListState{};
        [[fallthrough]];
    default:
        return answerStrListPage(page, message, wParam, lParam);
    }
}
