/*
 * Builds and paints the sightings page of the strategic list window: the shown country's scouting
 * reports, ten rows at a time, with a double click centring the strategic map on a report's cell.
 * Reports are read one at a time by index through readReport, and countSightings finds how many
 * there are by reading from index 0 until one fails. describeSightings turns a country and first
 * index into a PageDrawing, which paintPage only hands to drawPageDrawing. The report count and a
 * guard flag for the double click live in gPage; the scroll bar's position is the index of the
 * first shown report.
 */
#include "command/sightings_page.h"

#include <algorithm>
#include <array>

#include "command/strategic_list_window.h"
#include "data/country_table.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/dialog.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/map_geometry.h"

namespace {

constexpr int kRowHeight = 18;
// The row strip's width; the scroll bar sits just right of it at x = 448.
constexpr int kRowWidth = 448;

struct SightingPageState {
    // Reports found by the last countReports; it sets the scroll range.
    int count = 0;
    // Set to 1 while a double click centres the map and blinks the cursor.
    BYTE busy = 0;
};

SightingPageState gPage;
const StateReset kStateReset(ResetStage::Values, [] { gPage = SightingPageState{}; });

DialogTemplate pageTemplate() {
    DialogTemplate t = strListPageTemplate(kSightingPageDialog);
    // The bar stands at 448, 18, 16 wide and 180 tall, the height of ten 18-pixel rows.
    t.items.push_back({"SCROLLBAR", kSightingScrollBar, "", WS_VISIBLE | SBS_VERT, 0, 448, 18, 16, 180});
    return t;
}

const DialogTemplateRegistration gPageTemplate{pageTemplate()};

// The six counts fill the six ship columns in the order of describeSightings' header text.
struct Report {
    BYTE date[3]{};
    DWORD position = 0;
    WORD country = 0;
    std::array<BYTE, 6> counts{};
};

// Countries at or beyond kMajorPowerCount and negative indices give no report; otherwise a report
// exists only when getScoutInfo returns 1.
bool readReport(WORD country, int n, Report& out) {
    if (country >= kMajorPowerCount || n < 0) return false;
    return getScoutInfo(country, static_cast<WORD>(n), out.date, &out.position, &out.country,
                        out.counts.data()) == 1;
}

HWND scrollBar(HWND page) {
    return GetDlgItem(page, kSightingScrollBar);
}

// Returns 0 when the page has no scroll-bar child.
int scrollPosition(HWND page) {
    HWND bar = scrollBar(page);
    return bar != nullptr ? GetScrollPos(bar, SB_CTL) : 0;
}

// The range lets the last report reach the tenth row; a position beyond it is pulled back.
void countReports(HWND page) {
    gPage.count = countSightings(getStrListCountry());
    HWND bar = scrollBar(page);
    if (bar == nullptr) return;
    // With 14 reports the range is 0..4, and a position of 6 is pulled back to 4. With 7 reports
    // the range is 0..0.
    const int end = std::max(0, gPage.count - kSightingRows);
    SetScrollRange(bar, SB_CTL, 0, end, FALSE);
    if (GetScrollPos(bar, SB_CTL) > end) SetScrollPos(bar, SB_CTL, end, FALSE);
    InvalidateRect(bar, nullptr, FALSE);
}

void repaint(HWND page) {
    InvalidateRect(page, nullptr, FALSE);
    UpdateWindow(page);
}

void onScroll(HWND page, WPARAM wParam) {
    // Repaints only when scrollStrListPage reports a change.
    if (scrollStrListPage(scrollBar(page), wParam)) repaint(page);
}

// The map centres on the report under the pointer; the cursor's blinking waits, so a second
// double click meanwhile is let go.
void onDoubleClick(HWND page, LPARAM lParam) {
    if (gPage.busy != 0) return;
    // The high word is read as signed, so a point above the client area gives a negative y and is
    // let go by the next test.
    const int y = static_cast<short>(HIWORD(static_cast<DWORD>(lParam)));
    if (y <= 17) return;
    // Rows start at y 18: y 40 gives (40 − 18) / 18 = row 1, which is the report at the scroll
    // position plus one.
    const int row = (y - 18) / kRowHeight;
    if (row >= kSightingRows) return;
    Report report;
    if (!readReport(getStrListCountry(), row + scrollPosition(page), report)) return;
    gPage.busy = 1;
    // Only the low 15 bits of each half of the position are used for the cell.
    const POINT cell{static_cast<LONG>(report.position & 0x7FFF),
                     static_cast<LONG>((report.position >> 16) & 0x7FFF)};
    centerStrategicView(cell, 1);
    drawStrategicCursor(cell, kCursorBlinks);
    gPage.busy = 0;
}

void paintPage(HWND page) {
    const PalettePaint scope(page);
    RECT r{};
    GetClientRect(page, &r);
    fillWinBack(0, 0, r.right, r.bottom);
    drawPageDrawing(describeSightings(getStrListCountry(), scrollPosition(page)));
}

} // namespace

// Counting stops at the first missing index or at kScoutReportCount, whichever comes first. A
// country with no reports gives 0.
int countSightings(WORD country) {
    int n = 0;
    Report report;
    while (n < static_cast<int>(kScoutReportCount) && readReport(country, n, report))
        ++n;
    return n;
}

// The header box is 16 pixels wider than the rows, so it also covers the strip above the scroll
// bar. Each of the ten rows is drawn with its background and rule whether or not a report fills
// it. Report `first + row` fills the row if it exists. The position prints as its low word, then
// its high word.
PageDrawing describeSightings(WORD country, int first) {
    PageDrawing out;
    out.box(0, 0, kRowWidth + 16, kRowHeight, kPageHeader);
    out.text(0, 1, sj("発見日時"), kPageHeaderText);
    out.text(80, 1, sj("国"), kPageHeaderText);
    out.text(128, 1, sj("座標"), kPageHeaderText);
    out.text(200, 1, sj("艦船数"), kPageHeaderText);
    for (int row = 0; row < kSightingRows; ++row) {
        const int y = kRowHeight + kRowHeight * row;
        out.box(0, y, kRowWidth, kRowHeight, kPageRow);
        out.box(0, y + kRowHeight - 1, kRowWidth, 1, kPageRowRule);
        Report r;
        if (!readReport(country, first + row, r)) continue;
        out.text(0, y + 1,
                 formatPageText("%2u/%2u/%2u", static_cast<unsigned>(r.date[0]),
                                static_cast<unsigned>(r.date[1]), static_cast<unsigned>(r.date[2])),
                 kPageText);
        out.flag(80, y + 3, r.country);
        // Country names are shown from their first 2 bytes.
        out.text(96, y + 1, pageName(pgetCDnameCountry(r.country), 2), kPageText);
        out.text(128, y + 1,
                 formatPageText("%3u,%3u", static_cast<unsigned>(r.position & 0xFFFF),
                                static_cast<unsigned>(r.position >> 16)),
                 kPageText);
        out.text(200, y + 1,
                 formatPageText(sj("空%2d,戦%2d,巡%2d,駆逐%2d,潜%2d,輸%2d"), r.counts[0], r.counts[1],
                                r.counts[2], r.counts[3], r.counts[4], r.counts[5]),
                 kPageText);
    }
    return out;
}

INT_PTR openInfoSighting(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        placeStrListPage(page);
        // The bar is set to the template's place again and its position to 0 before countReports
        // sets the range.
        if (HWND bar = scrollBar(page)) {
            MoveWindow(bar, kRowWidth, kRowHeight, 16, 180, FALSE);
            SetScrollPos(bar, SB_CTL, 0, FALSE);
        }
        countReports(page);
        return TRUE;
    case WM_PAINT:
        paintPage(page);
        return TRUE;
    case WM_VSCROLL:
        onScroll(page, wParam);
        return TRUE;
    case WM_LBUTTONDBLCLK:
        onDoubleClick(page, lParam);
        return TRUE;
    case kMsgListSighting:
        // The report count is read again whatever the country, then the page repaints.
        countReports(page);
        repaint(page);
        return TRUE;
    default:
        return answerStrListPage(page, message, wParam, lParam);
    }
}
