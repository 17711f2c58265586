// Scroll bars: the SCROLLBAR control and a window's own bars, clicked and dragged.
#include "platform/win_controls_fixture.h"

namespace {

using qorv::test::ControlTest;
using qorv::test::HostEvent;
using qorv::test::hostEvents;
using Kind = platform::InputEvent::Kind;

class ScrollBarTest : public ControlTest {
  protected:
    // A vertical bar at (300, 0), 16 × 200: arrows of 16, a track of 168.
    HWND bar = nullptr;
    void SetUp() override {
        ControlTest::SetUp();
        bar = make("SCROLLBAR", "", SBS_VERT, 80, 300, 0, 16, 200);
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
        SetScrollInfo(bar, SB_CTL, &info, TRUE);
        hostEvents().clear();
    }
    std::vector<std::pair<int, int>> requests() {
        std::vector<std::pair<int, int>> out;
        for (const auto& e : eventsOf(WM_VSCROLL)) {
            EXPECT_EQ(e.from, bar);
            out.emplace_back(e.code, e.value);
        }
        return out;
    }
};

TEST_F(ScrollBarTest, PartsOfTheBarAskForTheirRequests) {
    const struct {
        int y;
        WORD code;
    } cases[] = {{5, SB_LINEUP}, {195, SB_LINEDOWN}, {150, SB_PAGEDOWN}};
    for (const auto& c : cases) {
        hostEvents().clear();
        clickAt(305, c.y);
        auto r = requests();
        ASSERT_EQ(r.size(), 2u) << c.y;
        EXPECT_EQ(r[0].first, c.code) << c.y;
        EXPECT_EQ(r[1].first, SB_ENDSCROLL);
    }
    // The bar does not move by itself: the owner sets the position.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
    SetScrollPos(bar, SB_CTL, 50, TRUE);
    hostEvents().clear();
    clickAt(305, 20); // above the thumb now
    EXPECT_EQ(requests().front().first, SB_PAGEUP);
}

TEST_F(ScrollBarTest, HeldArrowRepeatsUntilReleased) {
    mouse(Kind::MouseDown, 305, 195);
    platform::runFor(390); // the first request only, until the pause is over
    EXPECT_EQ(requests().size(), 1u);
    platform::runFor(210);
    std::size_t held = requests().size();
    EXPECT_GE(held, 4u);
    for (const auto& r : requests())
        EXPECT_EQ(r.first, SB_LINEDOWN);
    // Off the arrow it pauses; released it stops.
    mouse(Kind::MouseMove, 305, 100);
    platform::runFor(200);
    EXPECT_EQ(requests().size(), held);
    mouse(Kind::MouseMove, 305, 195);
    mouse(Kind::MouseUp, 305, 195);
    std::size_t done = requests().size();
    EXPECT_EQ(requests().back().first, SB_ENDSCROLL);
    platform::runFor(500);
    EXPECT_EQ(requests().size(), done);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenSetsThePosition) {
    // Range 0..99 with a page of 10: positions 0..90, the thumb 16 pixels long at the track's top.
    mouse(Kind::MouseDown, 305, 20);
    mouse(Kind::MouseMove, 305, 20 + 76);
    mouse(Kind::MouseMove, 305, 500); // far below: held at the end
    mouse(Kind::MouseUp, 305, 500);
    auto r = requests();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0], (std::pair<int, int>{SB_THUMBTRACK, 45}));
    EXPECT_EQ(r[1], (std::pair<int, int>{SB_THUMBTRACK, 90}));
    EXPECT_EQ(r[2], (std::pair<int, int>{SB_THUMBPOSITION, 90}));
    EXPECT_EQ(r[3].first, SB_ENDSCROLL);
}

TEST_F(ScrollBarTest, PositionsAreHeldToTheRangeLessThePage) {
    const struct {
        int set;
        int got;
    } cases[] = {{-5, 0}, {45, 45}, {91, 90}, {1000, 90}};
    for (const auto& c : cases) {
        SetScrollPos(bar, SB_CTL, c.set, FALSE);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.got) << c.set;
    }
    SetScrollRange(bar, SB_CTL, 0, 20, TRUE);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 11); // the page still counts
    int lo = -1, hi = -1;
    SendMessageA(bar, SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 20);
    // An empty range or a disabled bar asks for nothing.
    SetScrollRange(bar, SB_CTL, 0, 0, TRUE);
    clickAt(305, 195);
    EnableWindow(bar, FALSE);
    SetScrollRange(bar, SB_CTL, 0, 50, TRUE);
    clickAt(305, 195);
    EXPECT_TRUE(requests().empty());
}

TEST_F(ScrollBarTest, WindowsOwnBarTellsTheWindowItself) {
    // A child with WS_VSCROLL: its bar lies right of its client area and asks the child.
    static std::vector<std::pair<int, LPARAM>> seen;
    seen.clear();
    registerPlainClass("Scrolled", [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_VSCROLL || m == WM_HSCROLL) {
            seen.emplace_back(LOWORD(wp) + (m == WM_HSCROLL ? 100 : 0), lp);
            if (LOWORD(wp) == SB_THUMBTRACK || LOWORD(wp) == SB_THUMBPOSITION) {
                EXPECT_EQ(HIWORD(wp), 5);
            }
            return 0;
        }
        return DefWindowProcA(w, m, wp, lp);
    });
    HWND child = make("Scrolled", "", WS_VSCROLL | WS_HSCROLL, 81, 10, 10, 200, 150);
    SetScrollRange(child, SB_VERT, 0, 10, TRUE);
    SetScrollRange(child, SB_HORZ, 0, 10, TRUE);
    clickAt(10 + 200 - 8, 10 + 134 - 4); // the vertical bar's down arrow
    clickAt(10 + 4, 10 + 150 - 8);       // the horizontal bar's left arrow
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], (std::pair<int, LPARAM>{SB_LINEDOWN, 0}));
    EXPECT_EQ(seen[1].first, SB_ENDSCROLL);
    EXPECT_EQ(seen[2], (std::pair<int, LPARAM>{100 + SB_LINEUP, 0}));
    RECT client;
    GetClientRect(child, &client);
    EXPECT_EQ(client.right, 200 - 16);
    EXPECT_EQ(client.bottom, 150 - 16);

    // The thumb of the vertical bar (16 long on a track of 102 for positions 0..10) dragged down.
    seen.clear();
    mouse(Kind::MouseDown, 10 + 192, 10 + 16 + 4);
    mouse(Kind::MouseMove, 10 + 192, 10 + 16 + 4 + 43);
    mouse(Kind::MouseUp, 10 + 192, 10 + 16 + 4 + 43);
    std::vector<int> codes;
    for (const auto& s : seen)
        codes.push_back(s.first);
    EXPECT_EQ(codes, (std::vector<int>{SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(child, SB_VERT, &info);
    EXPECT_EQ(info.nPos, 0); // the window moves its bar itself
    EXPECT_EQ(info.nTrackPos, 0);
}

} // namespace
