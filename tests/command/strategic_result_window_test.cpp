// The strategic result window over the notice fixture's main window: the scroll range and the first
// shown entry as entries are added while it is open, the lines an entry takes, scrolling, clicks
// on its lines and the list it reopens on.
#include "command/strategic_result_window.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "command/strategic_side_windows.h"
#include "data/game_state.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "strategy/map_geometry.h"
#include "strategy/status_windows.h"
#include "strategy/strategic_result_log.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"
#include "support/window_pixels.h"

namespace {

constexpr BYTE kDate[3] = {16, 12, 8};

class StrResultWindowTest : public qorv::test::NoticeTest {
  protected:
    void SetUp() override {
        NoticeTest::SetUp();
        const auto dir = qorv::test::makeScratchDir("str_result_window");
        gIniPath = (dir / "qorv.ini").string();
        std::filesystem::remove(dir / "qorv.ini");
        ASSERT_EQ(allocStrResultLog(), 1);
        WNDCLASSA wc{};
        wc.lpfnWndProc = strResultWindowProc;
        wc.lpszClassName = getWindowClassName(kStrResultSlot);
        RegisterClassA(&wc);
    }
    void TearDown() override {
        if (HWND window = getWindowHandle(kStrResultSlot)) DestroyWindow(window);
        freeStrResultLog();
        NoticeTest::TearDown();
    }
    void open() {
        window_ = openStrResult();
        ASSERT_NE(window_, nullptr);
    }
    // n convoy entries of two lines each.
    static void addConvoys(int n) {
        for (int i = 0; i < n; ++i)
            addStrResultEvent(1, 0, static_cast<DWORD>(i), kDate);
    }
    static int rangeEnd() {
        int lo = 0, hi = 0;
        GetScrollRange(getStrResultScrollBar(), SB_CTL, &lo, &hi);
        return hi;
    }
    static int position() { return GetScrollPos(getStrResultScrollBar(), SB_CTL); }
    void scroll(WORD code, WORD thumb = 0) { SendMessageA(window_, WM_VSCROLL, MAKEWPARAM(code, thumb), 0); }
    static std::array<WORD, kStrResultLines> lines() {
        std::array<WORD, kStrResultLines> out{};
        for (int k = 0; k < kStrResultLines; ++k)
            out[static_cast<std::size_t>(k)] = getStrResultLineEntry(k);
        return out;
    }
    HWND window_ = nullptr;
};

constexpr WORD E = kNoResultLine;

TEST_F(StrResultWindowTest, WhileOpenTheRangeGrowsWithTheRingAndStaysAt999OnceItIsFull) {
    open();
    EXPECT_EQ(rangeEnd(), 0);
    addConvoys(999);
    EXPECT_EQ(rangeEnd(), 998);
    EXPECT_EQ(position(), getStrResultFirstShown());
    // The thousandth fills the ring: from then on the position counts from the oldest entry.
    addConvoys(1);
    EXPECT_EQ(rangeEnd(), 999);
    addConvoys(1);
    EXPECT_EQ(rangeEnd(), 999);
    EXPECT_EQ(getStrResultNext(), 1);
    // The newest four (two lines each, the last not counted whole) show from the newest down.
    EXPECT_EQ(lines(), (std::array<WORD, 8>{998, 998, 999, 999, 0, 0, E, E}));
    EXPECT_EQ(position(), 997);
    // The top of the range is the oldest entry, which is the next one to be written over.
    scroll(SB_THUMBPOSITION, 0);
    EXPECT_EQ(getStrResultFirstShown(), 1);
    EXPECT_EQ(lines(), (std::array<WORD, 8>{1, 1, 2, 2, 3, 3, 4, 4}));
}

TEST_F(StrResultWindowTest, AnAddFollowsTheNewestOnlyWhileTheNewestIsInView) {
    addConvoys(10);
    open();
    // Opened on the newest: entries 7 to 9.
    EXPECT_EQ(getStrResultFirstShown(), 7);
    EXPECT_EQ(position(), 7);
    struct Case {
        const char* what;
        int thumb;  // scrolled there first
        WORD first; // first shown after one more add
    };
    const Case cases[] = {
        {"older entries in view", 0, 0},
        {"the newest in view", 9, 9},
        {"the newest on the last line", 8, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scroll(SB_THUMBPOSITION, static_cast<WORD>(c.thumb));
        addConvoys(1);
        EXPECT_EQ(getStrResultFirstShown(), c.first);
        EXPECT_EQ(position(), c.first);
        EXPECT_EQ(rangeEnd(), getStrResultNext() - 1);
    }
}

TEST_F(StrResultWindowTest, ScrollingStepsByLineAndPageWithinTheRange) {
    addConvoys(10);
    open();
    struct Case {
        WORD code;
        WORD thumb;
        int expected;
    };
    const Case cases[] = {
        {SB_LINEUP, 0, 6},     {SB_PAGEUP, 0, 4},   {SB_LINEDOWN, 0, 5},
        {SB_PAGEDOWN, 0, 7},   {SB_PAGEDOWN, 0, 9}, {SB_LINEDOWN, 0, 9},
        {SB_THUMBTRACK, 1, 1}, {SB_PAGEUP, 0, 0},   {SB_LINEUP, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " to " + std::to_string(c.expected));
        scroll(c.code, c.thumb);
        EXPECT_EQ(position(), c.expected);
        EXPECT_EQ(getStrResultFirstShown(), c.expected);
        EXPECT_EQ(getStrResultLineEntry(0), c.expected);
    }
}

TEST_F(StrResultWindowTest, AFourLineEntryFromTheSeventhLineShowsItsFirstTwoLines) {
    if (!pictures()) QORV_MISSING("the build's data tree is not made");
    addConvoys(3);
    addStrResultBase(0, 1, 2, 0x0007, kDate); // an owner changed: four lines
    open();
    scroll(SB_THUMBPOSITION, 0);
    EXPECT_EQ(lines(), (std::array<WORD, 8>{0, 0, 1, 1, 2, 2, 3, 3}));
    // Its two lines are drawn on the last two.
    const auto cut = qorv::test::windowPixels(window_, 0, 108, 240, 36);
    EXPECT_NE(cut,
              qorv::test::referencePixels(window_, 0, 108, 240, 36, [] { fillWinBack(0, 108, 240, 36); }));
    scroll(SB_THUMBPOSITION, 2);
    EXPECT_EQ(lines(), (std::array<WORD, 8>{2, 2, 3, 3, 3, 3, E, E}));
}

TEST_F(StrResultWindowTest, AClickOnAnEntryCentresTheMapAndOnAnEmptyLineDoesNothing) {
    addStrResultEvent(1, 3, 400 | (200u << 16), kDate);
    open();
    gMapHold = 1; // no map to draw here
    const WORD start[2] = {16, 32};
    struct Case {
        const char* what;
        int y;
        bool moves;
    };
    const Case cases[] = {
        {"the empty fourth line", 3 * 18 + 5, false},
        {"below the last line", 143, false},
        {"the entry's second line", 18 + 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setUDviewPos(start);
        SendMessageA(window_, WM_LBUTTONDOWN, 0, MAKELPARAM(20, c.y));
        WORD at[2] = {};
        getUDviewPos(at);
        EXPECT_EQ(at[0] != start[0] || at[1] != start[1], c.moves);
    }
    gMapHold = 0;
}

TEST_F(StrResultWindowTest, ReopenedTheListStandsWhereItWasLeft) {
    addConvoys(5);
    open();
    scroll(SB_THUMBPOSITION, 1);
    toggleStrResult();
    EXPECT_EQ(getStrResultScrollBar(), nullptr);
    toggleStrResult();
    window_ = getWindowHandle(kStrResultSlot);
    ASSERT_NE(window_, nullptr);
    EXPECT_EQ(position(), 1);
    EXPECT_EQ(rangeEnd(), 4);
    EXPECT_EQ(lines(), (std::array<WORD, 8>{1, 1, 2, 2, 3, 3, 4, 4}));
}

} // namespace
