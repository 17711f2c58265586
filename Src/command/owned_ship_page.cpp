/*
 * Builds and paints the owned-ship page of the strategic list window: a table of the shown
 * country's ships, one row per type name with a count, scrolled ten rows at a time. WM_INITDIALOG
 * creates the scroll bar and fills the rows through buildOwnedShipRows. WM_PAINT draws from the
 * stored rows starting at the bar's position. A kMsgListShips message for this country, or for any
 * country, rebuilds the rows and repaints. The rows and bar live in the file-wide gPage, cleared
 * on WM_DESTROY and by the Values reset stage.
 */
#include "command/owned_ship_page.h"

#include <cstring>
#include <memory>
#include <utility>

#include "Class/control_wrappers.h"
#include "command/list_page_drawing.h"
#include "command/strategic_list_window.h"
#include "data/list_filters.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/dialog.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/state_resets.h"
#include "shell/window_registry.h"
#include "strategy/map_marks.h"

namespace {

// Rows start below the header at y = 16 + 18 × row, so the tenth row ends at 16 + 180 = 196.
constexpr int kHeaderHeight = 16;
constexpr int kRowHeight = 18;
constexpr int kVisibleRows = 10;
constexpr int kBarWidth = 16;

// Shared by the paint, scroll and rebuild paths; the bar is null before WM_INITDIALOG and after
// WM_DESTROY.
struct OwnedShipPageState {
    std::unique_ptr<ScrollBarControl> bar;
    std::vector<OwnedShipRow> rows;
};

OwnedShipPageState gPage;
// Runs at the Values reset stage and puts the page back to no bar and no rows.
const StateReset kStateReset(ResetStage::Values, [] { gPage = OwnedShipPageState{}; });

const DialogTemplateRegistration gPageTemplate{strListPageTemplate(kOwnedShipDialog)};

// Names are fixed-size fields: at most kUnitNameSize bytes are compared, and a terminator ends the
// comparison earlier.
bool sameName(const BYTE* a, const BYTE* b) {
    return std::strncmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b), kUnitNameSize) ==
           0;
}

// Surface kinds (128 and above) come before the rest; within each, ascending kind code.
bool belongsBefore(const OwnedShipRow& a, const OwnedShipRow& b) {
    const bool aSurface = a.kind >= 128;
    const bool bSurface = b.kind >= 128;
    if (aSurface != bSurface) return aSurface;
    return a.kind < b.kind;
}

// Returns 0 while there is no bar, so painting before init or after destroy starts at the first
// row.
int scrollPosition() {
    return gPage.bar ? gPage.bar->getScrollPos() : 0;
}

void paintPage(HWND page) {
    const PalettePaint scope(page);
    RECT r{};
    GetClientRect(page, &r);
    // The drawing area leaves the bar's 16-pixel strip on the right.
    const int width = r.right - kBarWidth;
    fillWinBack(0, 0, r.right, r.bottom);
    fillBox(0, 0, r.right, kHeaderHeight, kPageHeader);
    drawText(48, 0, sj("艦船型"), kPageHeaderText);
    drawText(224, 0, sj("保有数"), kPageHeaderText);
    const int first = scrollPosition();
    // All ten row backgrounds and rules are drawn even when there are fewer rows, so the empty
    // ones show as blank lines.
    for (int row = 0; row < kVisibleRows; ++row) {
        const int y = kHeaderHeight + kRowHeight * row;
        fillBox(0, y, width, kRowHeight, kPageRow);
        drawLine(0, y + kRowHeight - 1, width - 1, y + kRowHeight - 1, kPageRowRule);
        // With the bar at position 3, screen row 0 shows gPage.rows[3] and screen row 9 shows
        // gPage.rows[12].
        const std::size_t n = static_cast<std::size_t>(first + row);
        if (n >= gPage.rows.size()) continue;
        const OwnedShipRow& shown = gPage.rows[n];
        drowUnitMark(8, y + 1, shown.kind);
        drawText(48, y + 1, pageName(shown.name, static_cast<int>(kUnitNameSize)).c_str(), kPageText);
        drawText(224, y + 1, formatPageText(sj("%4d隻"), static_cast<int>(shown.count)).c_str(), kPageText);
    }
}

void rebuild() {
    // Each rebuild recounts from the troop tables; the scroll maximum follows the row count so the
    // bar covers every row.
    gPage.rows = buildOwnedShipRows(getStrListCountry());
    if (gPage.bar) gPage.bar->setScrollMax(static_cast<int>(gPage.rows.size()));
}

void initPage(HWND page) {
    placeStrListPage(page);
    RECT r{};
    GetClientRect(page, &r);
    // The packed words hold x | y << 16 and width | height << 16: the bar stands at the right edge
    // below the header and runs to the bottom.
    const ControlCreateBlock block{0, WS_VISIBLE | SBS_VERT,
                                   static_cast<DWORD>((r.right - kBarWidth) | kHeaderHeight << 16),
                                   static_cast<DWORD>(kBarWidth | (r.bottom - kHeaderHeight) << 16)};
    gPage.bar = std::make_unique<ScrollBarControl>(block);
    gPage.bar->create(page, kOwnedShipScrollBar, 0);
    // The bar must exist before rebuild(), which sets the scroll maximum only when a bar is
    // present.
    gPage.bar->setScrollPage(kVisibleRows, 1);
    rebuild();
    gPage.bar->setScrollPosition(0);
}

void repaint(HWND page) {
    // No background erase is asked for because paintPage fills the whole client area; UpdateWindow
    // paints at once.
    InvalidateRect(page, nullptr, FALSE);
    UpdateWindow(page);
}

} // namespace

// Only troops whose existence check returns 1 and whose kind passes isShipKind with a non-null
// name are counted. A troop whose name matches an existing row adds one to that row, which keeps
// the kind of the first troop seen under that name. The search is linear per troop.
std::vector<OwnedShipRow> buildOwnedShipRows(WORD country) {
    std::vector<OwnedShipRow> rows;
    const WORD troops = getMaxTroop(country);
    for (WORD troop = 0; troop < troops; ++troop) {
        if (checkTDexistence(country, troop) != 1) continue;
        const WORD type = getTDnoUnit(country, troop);
        const BYTE kind = getUDtype(type);
        const BYTE* name = pgetUDsName(type);
        if (!isShipKind(kind) || name == nullptr) continue;
        bool counted = false;
        for (OwnedShipRow& row : rows) {
            if (!sameName(row.name, name)) continue;
            ++row.count;
            counted = true;
            break;
        }
        if (!counted) rows.push_back({kind, name, 1});
    }
    // Each row is compared with every later one, the later one moved up when it belongs first.
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            if (belongsBefore(rows[j], rows[i])) std::swap(rows[i], rows[j]);
    // Rows point into the unit-type records, not copies, so the names stay only as valid as those
    // records.
    return rows;
}

// The reference stays valid until the next rebuild or WM_DESTROY, which clear or replace the
// vector.
const std::vector<OwnedShipRow>& getOwnedShipRows() {
    return gPage.rows;
}

INT_PTR ownedShipPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        initPage(page);
        return TRUE;
    case WM_PAINT:
        paintPage(page);
        return TRUE;
    case WM_VSCROLL:
        // Repaints only when handleScrollBar returns 1.
        if (gPage.bar && gPage.bar->handleScrollBar(wParam, lParam) == 1) repaint(page);
        return TRUE;
    case kMsgListShips: {
        // The low word carries the country, as packed by notifyStrListShips; the base in the high
        // word is not read here.
        const WORD country = LOWORD(static_cast<DWORD>(lParam));
        if (country == kAnyCountry || country == getStrListCountry()) {
            rebuild();
            repaint(page);
        }
        return TRUE;
    }
    case WM_DESTROY:
        // Clears the state before the shared handler sees the message, so later paints or scrolls
        // find no bar and no rows.
        gPage.rows.clear();
        gPage.bar.reset();
        [[fallthrough]];
    default:
        return answerStrListPage(page, message, wParam, lParam);
    }
}
