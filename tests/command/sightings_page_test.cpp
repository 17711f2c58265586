// The sightings page: its scroll range by the number of reports the ring holds, the rows of a
// country without reports, a report's row, and the count taken anew when told of a new report.
#include "command/sightings_page.h"

#include <gtest/gtest.h>

#include "command/status_notices.h"
#include "command/strategic_list_window.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "strategy/map_geometry.h"
#include "support/list_fixture.h"

namespace {

class SightingsPageTest : public qorv::test::StrListWindowTest {
  protected:
    void SetUp() override {
        StrListWindowTest::SetUp();
        // An American fleet of no ships at sea at (321, 45), seen by the player.
        fleet_ = newFleetData(1);
        // x is in the low word and y in the high word; the report row later shows it as 321, 45.
        const DWORD at = 321 | 45u << 16;
        setFDposition(1, fleet_, &at);
    }
    // Each call adds one report of fleet_ to country 0's ring, as countSightings shows.
    void report(int n) {
        for (int i = 0; i < n; ++i)
            setScoutInfo(0, 1, fleet_, 1);
    }
    void openSightings() {
        open();
        chooseEntry(kListPageSighting);
        page_ = getStrListPageWindow(kListPageSighting);
        ASSERT_NE(page_, nullptr);
    }
    HWND bar() const { return GetDlgItem(page_, kSightingScrollBar); }
    int rangeEnd() const {
        int lo = 0, hi = -1;
        GetScrollRange(bar(), SB_CTL, &lo, &hi);
        return hi;
    }
    int scrollTo(int position) {
        SendMessageA(page_, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position),
                     reinterpret_cast<LPARAM>(bar()));
        return GetScrollPos(bar(), SB_CTL);
    }
    WORD fleet_ = 0;
    HWND page_ = nullptr;
};

TEST_F(SightingsPageTest, TheRangeLetsTheLastReportReachTheTenthRow) {
    struct Case {
        int reports; // in all so far
        int rangeEnd;
    };
    // The ring keeps at most 16 reports and ten rows show, so the range ends at the count less
    // ten, never below 0: 11 gives 1, 16 gives 6, and 20 still gives 6.
    const Case cases[] = {{0, 0}, {10, 0}, {11, 1}, {16, 6}, {20, 6}};
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reports);
        // Reports pile up across cases, so only the difference to this case's total is added.
        report(c.reports - made);
        made = c.reports;
        openSightings();
        EXPECT_EQ(countSightings(0), std::min(c.reports, 16));
        EXPECT_EQ(rangeEnd(), c.rangeEnd);
        // Asking for position 20 stops at the range end.
        EXPECT_EQ(scrollTo(20), c.rangeEnd);
        EXPECT_EQ(scrollTo(0), 0);
        // The window is destroyed so the next case opens the page afresh with the new count.
        DestroyWindow(window_);
    }
}

TEST_F(SightingsPageTest, WithoutReportsTenEmptyRowsStandUnderTheHeader) {
    const PageDrawing page = describeSightings(0, 0);
    ASSERT_EQ(page.texts.size(), 4u);
    EXPECT_EQ(page.texts[0].text, sj("発見日時"));
    EXPECT_TRUE(page.flags.empty());
    int rows = 0;
    for (const PageBox& b : page.boxes)
        rows += b.height == 18 && b.colour == kPageRow ? 1 : 0;
    EXPECT_EQ(rows, 10);
}

TEST_F(SightingsPageTest, AReportsRowGivesDateCountryCellAndEveryCountTwoWide) {
    const GameDate day{17, 3, 4, 6, 0, 0};
    setUDdate(&day);
    report(1);
    const PageDrawing page = describeSightings(0, 0);
    // The first row's texts sit at y 19, just below the header, and the second row's would sit at
    // 37.
    const PageText* date = page.textAt(0, 19);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->text, "17/ 3/ 4");
    ASSERT_NE(page.textAt(128, 19), nullptr);
    EXPECT_EQ(page.textAt(128, 19)->text, "321, 45");
    ASSERT_NE(page.textAt(200, 19), nullptr);
    // The reported fleet has no ships, so each count is 0, printed two wide.
    EXPECT_EQ(page.textAt(200, 19)->text, sj("空 0,戦 0,巡 0,駆逐 0,潜 0,輸 0"));
    ASSERT_EQ(page.flags.size(), 1u);
    EXPECT_EQ(page.flags[0].country, 1);
    EXPECT_EQ(page.flags[0].y, 21);
    // The second row is empty.
    EXPECT_EQ(page.textAt(0, 37), nullptr);
}

TEST_F(SightingsPageTest, TheNoticeCountsTheReportsAnew) {
    report(3);
    openSightings();
    // Three reports allow no scrolling. Ten more change nothing until the notice recounts 13 and
    // the range end becomes 3.
    EXPECT_EQ(rangeEnd(), 0);
    report(10);
    EXPECT_EQ(rangeEnd(), 0);
    notifyStrListSighting();
    EXPECT_EQ(rangeEnd(), 3);
}

TEST_F(SightingsPageTest, ADoubleClickOnAReportCentresTheMapAndElsewhereDoesNothing) {
    report(2);
    openSightings();
    gMapHold = 1; // no map to draw here
    const WORD start[2] = {16, 32};
    struct Case {
        const char* what;
        int y;
        bool moves;
    };
    // With 18-high rows under an 18-high header, y 20 and 38 fall in the two reports' rows, 59 in
    // the empty third row and 10 in the header.
    const Case cases[] = {
        {"the header", 10, false},
        {"the empty third row", 2 * 18 + 18 + 5, false},
        {"the second report", 18 + 18 + 2, true},
        {"the first report", 18 + 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setUDviewPos(start);
        SendMessageA(page_, WM_LBUTTONDBLCLK, 0, MAKELPARAM(40, c.y));
        WORD at[2] = {};
        getUDviewPos(at);
        // The map counts as moved only if the view position differs from start.
        EXPECT_EQ(at[0] != start[0] || at[1] != start[1], c.moves);
    }
    gMapHold = 0;
}

} // namespace
