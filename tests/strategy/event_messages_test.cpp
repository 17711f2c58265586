// The message dialogs and their line breaker: lines and pages as the player reads them, the sizes
// of the looks, the closing by timer, and the picture window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "strategy/event_messages.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"

namespace {

using qorv::test::NoticeTest;

// The line breaker drawing on a surface of its own: which text rows got ink, and where a line's
// ink ends.
class LineBreakerTest : public NoticeTest {
  protected:
    void SetUp() override {
        NoticeTest::SetUp();
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, kWidth, kHeight);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        before_ = getDrawDC();
        setDrawDC(dc_);
    }
    void TearDown() override {
        setDrawDC(before_);
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
        NoticeTest::TearDown();
    }
    // Draws the text (cp932) from (0, 0) and returns the bytes it took.
    std::size_t draw(const std::string& text, int columns, int lines) {
        RECT all{0, 0, kWidth, kHeight};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        const char* rest = drawWrappedText(text.c_str(), 0, 0, columns, lines);
        return static_cast<std::size_t>(rest - text.c_str());
    }
    // The rightmost inked x of text line n and its leftmost, or -1 for a line without ink.
    int inkRight(int line) const { return ink(line, true); }
    int inkLeft(int line) const { return ink(line, false); }

  private:
    int ink(int line, bool right) const {
        int found = -1;
        for (int y = 17 * line; y < 17 * line + 16; ++y)
            for (int x = 0; x < kWidth; ++x)
                if ((GetPixel(dc_, x, y) & 0xFFFFFF) != 0) {
                    if (right ? x > found : (found == -1 || x < found)) found = x;
                }
        return found;
    }
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 17 * 8;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    HDC before_ = nullptr;
};

TEST_F(LineBreakerTest, LinesBreakAtTheirColumnsButAClosingMarkStaysOnItsLine) {
    // Fifteen double-byte characters fill the 30 columns; the full stop still goes onto the line,
    // the next byte starts line 2.
    std::string thirty;
    for (int i = 0; i < 15; ++i)
        thirty += sj("字");
    const std::string maru = sj("。");
    EXPECT_EQ(draw(thirty + maru + "B", 30, 1), 32u);
    EXPECT_GE(inkRight(0), 8 * 30) << "the full stop drawn after the thirtieth byte";
    EXPECT_EQ(draw(thirty + maru + "B", 30, 4), 33u);
    EXPECT_NE(inkRight(1), -1);
    EXPECT_LT(inkRight(1), 8);
    // Any other character after a full line starts the next one; single bytes take no mark along.
    EXPECT_EQ(draw(thirty + sj("字"), 30, 1), 30u);
    EXPECT_EQ(draw(std::string(30, 'A') + maru, 30, 1), 30u);
    // A double-byte character is never split: 29 bytes and one more character make 31.
    EXPECT_EQ(draw(std::string(29, 'A') + sj("字") + "B", 30, 1), 31u);
    // "@0" right behind the mark is taken on the same line.
    EXPECT_EQ(draw(thirty + maru + "@0B", 30, 1), 34u);
}

TEST_F(LineBreakerTest, ControlPairsEndLinesPagesAndSetTheIndent) {
    // "@2" in the middle of the first line ends the page there.
    const std::string text = "AB@2CD@0EF";
    EXPECT_EQ(draw(text, 30, 4), 4u);
    EXPECT_NE(inkRight(0), -1);
    EXPECT_EQ(inkRight(1), -1);
    // "@0" ends a line and goes on; the page takes what fits.
    EXPECT_EQ(draw("AB@0CD@0EF", 30, 2), 8u);
    EXPECT_EQ(draw("AB@0CD@0EF", 30, 4), 10u);
    // "@1" indents the lines that follow by what the line held, 8 pixels a byte.
    draw("EEEE@1" + std::string(30, 'E'), 30, 4);
    EXPECT_EQ(inkLeft(0), inkLeft(1) - 8 * 4);
}

TEST_F(LineBreakerTest, TheEraNameIsDrawnWithoutTouchingTheCallersText) {
    // The four bytes after "@3" stand for the era name; a text that ends sooner is read no further.
    for (const std::string& text : {std::string("X@3____Y"), std::string("X@3_")}) {
        const std::string copy = text;
        EXPECT_EQ(draw(text, 30, 4), text.size());
        EXPECT_EQ(text, copy);
        EXPECT_NE(inkRight(0), -1);
    }
}

class MessageDialogTest : public NoticeTest {
  protected:
    // The message dialog that is up, or null.
    static HWND messageDialog() {
        HWND active = GetActiveWindow();
        return active != nullptr && dialogTemplateId(active) == kMessageTemplate ? active : nullptr;
    }
    // Clicks the OK button of the dialog up, after ms.
    static void clickOkLater(std::uint64_t ms, std::vector<SIZE>* sizes = nullptr) {
        later(ms, [sizes](HWND window) {
            if (dialogTemplateId(window) != kMessageTemplate) return;
            if (sizes != nullptr) sizes->push_back(clientSize(window));
            HWND button = GetDlgItem(window, kMessageButtonId);
            RECT r{};
            GetWindowRect(button, &r);
            POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            ScreenToClient(window, &p);
            clickClient(window, p.x, p.y);
        });
    }
};

TEST_F(MessageDialogTest, EachLookHasItsSizeAndNullTextsShowNothing) {
    std::vector<SIZE> sizes;
    clickOkLater(100, &sizes);
    showPortraitMessageWide(main_, 0, 0, 40, -1, 26, sj("四十桁"));
    clickOkLater(100, &sizes);
    showPortraitMessageWide(main_, 0, 0, -1, -1, 26, sj("既定"));
    clickOkLater(100, &sizes);
    showMessageDialog(main_, sj("見出し"), sj("本文"));
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[0].cx, 456);
    EXPECT_EQ(sizes[0].cy, 128);
    EXPECT_EQ(sizes[1].cx, 376);
    EXPECT_EQ(sizes[2].cx, 376);
    EXPECT_EQ(sizes[2].cy, 128);

    // No text, no dialog: nothing waits (a wait would end the test run).
    showMessageDialog(main_, sj("見出し"), nullptr);
    showPortraitMessageEx(main_, 0, 0, 26, nullptr, 1);
    showPortraitMessageAt(main_, -1, -1, 26, nullptr, 0);
    showPortraitMessageWide(main_, 0, 0, 40, -1, 26, nullptr);
    EXPECT_EQ(headless().debugLog().size(), 3u);
}

TEST_F(MessageDialogTest, ALongTextTurnsItsPagesAndTheLastClickCloses) {
    // Three lines of 30 bytes in a 4-line page, a page end, then one more line.
    const std::string text = std::string(90, 'A') + "@2" + std::string(10, 'B');
    int clicks = 0;
    // Clicks further apart than a double click.
    for (int i = 1; i <= 3; ++i)
        later(700 * i, [&clicks](HWND window) {
            if (dialogTemplateId(window) != kMessageTemplate) return;
            ++clicks;
            clickClient(window, 200, 60);
        });
    showPortraitMessage(main_, 26, text.c_str());
    EXPECT_EQ(clicks, 2) << "one click turns the page, the second closes";
}

TEST_F(MessageDialogTest, AnAutoClosingMessageClosesOnItsTimerUnlessThePauseIsOn) {
    // The pause off: timer 6 at the fast speed (500 ms) turns the page and closes.
    setStrMessPause(0);
    const auto start = headless().now();
    showPortraitMessageEx(main_, 0, 0, 26, sj("自動"), 1);
    EXPECT_GE(headless().now() - start, 500u);
    EXPECT_LT(headless().now() - start, 1000u);
    // Two pages: two ticks.
    const auto second = headless().now();
    showPortraitMessageEx(main_, 0, 0, 26, (std::string("A@2") + "B").c_str(), 1);
    EXPECT_GE(headless().now() - second, 1000u);

    // The pause on: nothing closes it but the player, however long it stands.
    setStrMessPause(1);
    bool stillUp = false;
    later(10000, [&stillUp](HWND window) { stillUp = dialogTemplateId(window) == kMessageTemplate; });
    clickOkLater(10100);
    showPortraitMessageEx(main_, 0, 0, 26, sj("待つ"), 1);
    EXPECT_TRUE(stillUp);
}

TEST_F(MessageDialogTest, ThePictureWindowIsReusedAndClosedByItsOwnCall) {
    ASSERT_EQ(registerGlobalClasses(nullptr), 1);
    openEventPicture(0);
    HWND window = getEventPictureWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(getEventPictureNumber(), 0);
    EXPECT_EQ(clientSize(window).cx, 240);
    EXPECT_EQ(clientSize(window).cy, 160);
    openEventPicture(2);
    EXPECT_EQ(getEventPictureWindow(), window) << "the open window shows the next picture";
    EXPECT_EQ(getEventPictureNumber(), 2);
    closeEventPicture();
    EXPECT_EQ(getEventPictureWindow(), nullptr);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(getEventPictureNumber(), -1);
}

} // namespace
