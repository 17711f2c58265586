/*
 * Tests the one-, two- and three-line notices, the yes/no questions and the floating-window slots
 * on the headless desktop that PopupTest sets up. A modeless notice returns its window, which the
 * test destroys with destroyGlobalWindow. A modal notice or question runs its own loop until an
 * action queued with later ends it, and that action receives the dialog window. Where a descriptor
 * gives −1 for x or y, the notice is centred, and the function writes the position and width it
 * chose back into the descriptor.
 */
#include "shell/notices.h"

#include <cstring>
#include <string>
#include <vector>

#include "data/scenario_record.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/cp932.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "shell/floating_windows.h"
#include "shell/popup_fixture.h"
#include "strategy/map_marks.h"

namespace {

using qorv::test::PopupTest;

// Palette-relative COLORREFs with a top byte of 2: white, and blue at half intensity, since
// COLORREF stores the blue channel in its high colour byte.
constexpr COLORREF kWhite = 0x02FFFFFF;
constexpr COLORREF kBlue = 0x02800000;

// Twenty characters give a width of 20 × 8 + 32 = 192, and a one-line panel is 40 high. The frame
// adds 6 to each dimension. Centred on the 1024 × 768 desktop, x is 512 − (96 + 6) = 410 and y is
// 384 − (6 + 40) = 338.
TEST_F(PopupTest, NoticesSizeAndPlaceThemselvesFromTheText) {
    const std::string twenty(20, 'A');
    NoticeDesc one{-1, -1, 0, twenty.c_str(), kWhite, kBlue, 0};
    HWND w = showNotice(main_, &one);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(one.width, 192);
    EXPECT_EQ(one.x, 410);
    EXPECT_EQ(one.y, 338);
    RECT r{};
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 410);
    EXPECT_EQ(r.top, 338);
    EXPECT_EQ(r.right - r.left, 192 + 6);
    EXPECT_EQ(r.bottom - r.top, 40 + 6);
    destroyGlobalWindow(w);

    // Pushed left: a one-line notice keeps its frame inside, two and three lines only the panel.
    NoticeDesc far1{2000, 2000, 0, twenty.c_str(), kWhite, kBlue, 0};
    destroyGlobalWindow(showNotice(main_, &far1));
    EXPECT_EQ(far1.x, 1024 - (192 + 6));
    EXPECT_EQ(far1.y, 768 - (6 + 40));
    Notice2Desc far2{2000, -5, 0, "AB", twenty.c_str(), kWhite, kBlue, 0};
    destroyGlobalWindow(showNotice2(main_, &far2));
    EXPECT_EQ(far2.width, 192);
    EXPECT_EQ(far2.x, 1024 - 192);
    EXPECT_EQ(far2.y, 0);
    // Flag 0, the one a game without a scenario has: the placement is what this test is about.
    Notice3Desc far3{2000, 2000, 0, 0, "A", "B", twenty.c_str(), kWhite, kBlue, 0};
    destroyGlobalWindow(showNotice3(main_, &far3));
    EXPECT_EQ(far3.x, 1024 - 192);
    EXPECT_EQ(far3.y, 768 - (6 + 76));
    EXPECT_EQ(countPalWindows(), 0);
}

// The three-line notice of a discovery carries the national flag of its number at (48, 32), drawn
// from the game's flag sheet over the panel; the picture goes to the test output.
TEST_F(PopupTest, TheThreeLineNoticeDrawsItsNationalFlag) {
    // The flag sheet is loaded after a scenario record with its country count set to 10 has been
    // installed; both are freed at the end of the test.
    readInstallPaths();
    ASSERT_EQ(allocScenarioData(), 1);
    std::vector<BYTE> record(viewSDrecord().begin(), viewSDrecord().end());
    record[scenario_field::kNumCountry] = 10;
    ASSERT_TRUE(installSDrecord(record));
    ASSERT_EQ(loadFlagBitmaps(), 1);

    // The flag as drowFlag draws it on a plain 32-bit picture.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, 16, 12);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, picture);
    HDC before = getDrawDC();
    setDrawDC(memory);
    drowFlag(0, 0, 3);
    setDrawDC(before);
    SelectObject(memory, old);
    DeleteDC(memory);
    const auto flag = platform::bitmapSurface(picture);

    // The fourth field, 3, is the flag number that the notice draws at (48, 32) in its client
    // area.
    Notice3Desc three{100,
                      200,
                      0,
                      3,
                      sj("新たな基地を発見"),
                      sj("　　　　位置　東経百五十度"),
                      sj("規模　中"),
                      0x02FFFFFF,
                      0x02800000,
                      0};
    HWND w = showNotice3(main_, &three);
    ASSERT_NE(w, nullptr);
    // Pending messages are pumped so that the notice has painted before the desktop is composed.
    platform::pumpReadyMessages();
    const auto& desktop = platform::composeDesktop();
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    int differing = 0;
    int distinct = 0;
    // Over the 16 × 12 flag area, differing counts desktop pixels that do not match the reference,
    // and distinct counts reference pixels that differ from its top-left corner.
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            differing +=
                desktop.colourAt(origin.x + 48 + x, origin.y + 32 + y) != flag->colourAt(x, y) ? 1 : 0;
            distinct += flag->colourAt(x, y) != flag->colourAt(0, 0) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(distinct, 0); // a real flag, not one colour
    // Beside the flag the panel shows.
    EXPECT_EQ(desktop.colourAt(origin.x + 48 + 16, origin.y + 40),
              desktop.colourAt(origin.x + 200, origin.y + 40));
    const auto out = qorv::test::testOutputDir() / "notices";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(platform::savePng(desktop, out / "three_line_notice_flag.png"));

    destroyGlobalWindow(w);
    DeleteObject(picture);
    freeFlagBitmaps();
    freeScenarioData();
}

// A modeless notice registers one pal window and survives a click. A modal notice, while it runs,
// makes two registered windows, ends on a click anywhere on its panel and returns nullptr, and
// leaves the modeless one open.
TEST_F(PopupTest, AModalNoticeEndsOnAClickAnywhereAModelessOneIgnoresClicks) {
    NoticeDesc modeless{100, 100, 0, "modeless", kWhite, kBlue, 0};
    HWND w = showNotice(main_, &modeless);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(countPalWindows(), 1);
    clickClient(w, 20, 20);
    platform::pumpReadyMessages();
    EXPECT_TRUE(IsWindow(w));

    NoticeDesc modal{-1, -1, 0, "modal", kWhite, kBlue, 1};
    HWND seen = nullptr;
    int registered = 0;
    later(10, [&](HWND d) {
        seen = d;
        registered = countPalWindows();
        clickClient(d, 12, 12); // on the panel, away from the button
    });
    EXPECT_EQ(showNotice(main_, &modal), nullptr);
    EXPECT_NE(seen, nullptr);
    EXPECT_NE(seen, w);
    EXPECT_EQ(registered, 2);
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_TRUE(IsWindow(w));
    destroyGlobalWindow(w);
    EXPECT_EQ(countPalWindows(), 0);
}

// The two-line text "first line" gives a width of 10 × 8 + 32 = 112, so the 36-wide OK button sits
// 48 in from the right edge, at x 64, and 50 down.
TEST_F(PopupTest, TheOkButtonSitsAtTheRightAndEndsTheNotice) {
    Notice2Desc two{10, 20, 0, "first line", "second", kWhite, kBlue, 1};
    RECT ok{};
    POINT origin{0, 0};
    later(10, [&](HWND d) {
        GetWindowRect(GetDlgItem(d, kNoticeOkId), &ok);
        ClientToScreen(d, &origin);
        clickItem(d, kNoticeOkId);
    });
    EXPECT_EQ(showNotice2(main_, &two), nullptr);
    EXPECT_EQ(ok.left - origin.x, 112 - 48);
    EXPECT_EQ(ok.top - origin.y, 50);
    EXPECT_EQ(ok.right - ok.left, 36);
}

// The descriptors are static so that the capture-free window procedure can reach inner.
TEST_F(PopupTest, NestedNoticesKeepTheirOwnTexts) {
    // A message dispatched by the outer notice's loop opens another notice; the outer one keeps
    // its own size and text afterwards.
    static NoticeDesc outer, inner;
    outer = {-1, -1, 0, "an outer notice with a long text", kWhite, kBlue, 1};
    inner = {-1, -1, 0, "in", kWhite, kBlue, 1};
    // Posting WM_USER + 1 to this window from inside the outer notice's loop opens the inner
    // notice.
    registerPlainClass("Nester", [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_USER + 1) showNotice(w, &inner);
        return DefWindowProcA(w, m, wp, lp);
    });
    HWND nester =
        CreateWindowExA(0, "Nester", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND outerDialog = nullptr;
    later(10, [&](HWND d) {
        outerDialog = d;
        PostMessageA(nester, WM_USER + 1, 0, 0);
    });
    HWND innerDialog = nullptr;
    later(20, [&](HWND d) {
        innerDialog = d;
        clickClient(d, 10, 10);
    });
    // The action at 40 runs after the inner notice was closed at 20. It must see the outer dialog
    // again, with its client width still 32 × 8 + 32 = 288.
    int outerWidthAfter = 0;
    later(40, [&](HWND d) {
        EXPECT_EQ(d, outerDialog);
        RECT r{};
        GetClientRect(d, &r);
        outerWidthAfter = r.right;
        clickItem(d, kNoticeOkId);
    });
    showNotice(main_, &outer);
    EXPECT_NE(innerDialog, outerDialog);
    EXPECT_EQ(outer.width, 32 * 8 + 32);
    EXPECT_EQ(inner.width, 2 * 8 + 32);
    EXPECT_EQ(outerWidthAfter, outer.width);
    // Each notice is traced once, when it opens, for a scripted run's log.
    const std::vector<std::string> traced = {"notice: an outer notice with a long text", "notice: in"};
    EXPECT_EQ(platform::headless::backend().debugLog(), traced);
}

// WM_CLOSE and IDCANCEL do not end the question; only the No click at 30 does, and it gives 0. The
// two-byte text "OK" is still given the minimum width of 104 + 32 = 136.
TEST_F(PopupTest, YesNoAnswersOnlyThroughItsButtons) {
    YesNoDesc q{-1, -1, 0, "OK", kWhite, kBlue};
    later(10, [](HWND d) {
        PostMessageA(d, WM_CLOSE, 0, 0);
        PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
    });
    later(30, [](HWND d) { clickItem(d, kNoId); });
    EXPECT_EQ(confirmYesNo(main_, &q), 0);
    EXPECT_EQ(q.width, 136); // a 2-byte question is still 104 + 32 wide

    later(10, [](HWND d) { clickItem(d, kYesId); });
    EXPECT_EQ(confirmYesNo(main_, &q), 1);
}

// The question width is its byte length × 8 + 32, and a question panel is 31 high. The dialog is
// centred at 512 − (width / 2 + 6) and 384 − (6 + 31).
TEST_F(PopupTest, ModeChangeQuestionsAreCentredYesNoDialogs) {
    RECT r{};
    later(10, [&](HWND d) {
        GetWindowRect(d, &r);
        clickItem(d, kYesId);
    });
    EXPECT_EQ(confirmModeChange(main_), 1);
    const int width =
        static_cast<int>(std::strlen(sj("現在のゲームモードを中断し、他のモードを開始しますか"))) * 8 + 32;
    EXPECT_EQ(r.left, 512 - (width / 2 + 6));
    EXPECT_EQ(r.top, 384 - (6 + 31));
    later(10, [](HWND d) { clickItem(d, kNoId); });
    EXPECT_EQ(confirmReturnToMenu(main_), 0);
}

// Each floating window stores its slot index in window word 0, so the first free slot is taken:
// once slot 3 is freed, the next window reuses it. While every slot is full, createGlobalWindow
// and showNotice both return nullptr.
TEST_F(PopupTest, TheEleventhFloatingWindowIsRefused) {
    HWND windows[kFloatingWindowSlots]{};
    for (auto& w : windows) {
        w = createGlobalWindow(0, 0, 10, 10, main_, WS_POPUP, DefWindowProcA);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(GetWindowWord(w, 0), &w - windows);
    }
    EXPECT_EQ(createGlobalWindow(0, 0, 10, 10, main_, WS_POPUP, DefWindowProcA), nullptr);
    NoticeDesc n{0, 0, 0, "x", kWhite, kBlue, 0};
    EXPECT_EQ(showNotice(main_, &n), nullptr); // no slot: not shown, and no error
    destroyGlobalWindow(windows[3]);
    HWND again = createGlobalWindow(0, 0, 10, 10, main_, WS_POPUP, DefWindowProcA);
    EXPECT_EQ(GetWindowWord(again, 0), 3);
    destroyGlobalWindow(again);
    for (HWND w : windows)
        destroyGlobalWindow(w);
    EXPECT_EQ(countGlobalWindows(), 0);
}

// With the main window at (100, 50), both a child of an inner holder window and a popup given (50,
// 60) land at (150, 110). Their coordinates count from the main client area, not from the holder.
TEST_F(PopupTest, FloatingChildWindowsArePlacedFromTheMainClientArea) {
    MoveWindow(main_, 100, 50, 1024, 768, FALSE);
    registerPlainClass("Holder");
    HWND holder = CreateWindowExA(0, "Holder", "", WS_CHILD | WS_VISIBLE, 30, 40, 200, 200, main_, nullptr,
                                  nullptr, nullptr);
    HWND child = createGlobalWindow(50, 60, 10, 10, holder, WS_CHILD, DefWindowProcA);
    HWND popup = createGlobalWindow(50, 60, 10, 10, main_, WS_POPUP, DefWindowProcA);
    RECT c{}, p{};
    GetWindowRect(child, &c);
    GetWindowRect(popup, &p);
    EXPECT_EQ(c.left, 150);
    EXPECT_EQ(c.top, 110);
    EXPECT_EQ(p.left, 150);
    EXPECT_EQ(p.top, 110);
    destroyGlobalWindow(child);
    destroyGlobalWindow(popup);
}

} // namespace
