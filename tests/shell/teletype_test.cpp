/*
 * Tests printTeletype, which lays cp932 text out one character at a time on a grid of lines and
 * cells. It reports each step to its window as a kTeletypeNotice message. The test window's
 * procedure logs each notice into the shared Log, so the order of characters, new lines, full
 * pages and clicks can be compared as one string. Between characters the printer pauses on the
 * virtual clock and pumps messages meanwhile, so injected clicks, scheduled state changes and a
 * posted quit all reach it during a print.
 */
#include "shell/teletype.h"

#include <string>
#include <vector>

#include "platform/sys/cp932.h"
#include "platform/win_fixture.h"

namespace {

using qorv::test::WindowTest;

// What the window was told, one entry per notice: "c<line>,<cell>:<char>" (UTF-8), "n<line>",
// "p" (page full), "k" (clicked).
struct Log {
    std::vector<std::string> events;
    // The tick count at each character notice, used to measure the pauses between them.
    std::vector<DWORD> charTimes;
    LRESULT pageAnswer = 0;
    const char* substituteFor = nullptr; // cp932 character to replace
    const char* substitute = nullptr;
    bool quitOnFirstChar = false;
    // The result of the nested print started from the first character notice; 99 means it never
    // ran.
    DWORD nestedResult = 99;
};
// Points at the running test's log, since the window procedure has no other way to reach it.
Log* gLog = nullptr;

LRESULT teletypeWindow(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m != kTeletypeNotice) return DefWindowProcA(w, m, wp, lp);
    Log& log = *gLog;
    switch (wp) {
    case kTeletypeChar: {
        auto* n = reinterpret_cast<TeletypeCharNotice*>(lp);
        log.events.push_back("c" + std::to_string(n->line) + "," + std::to_string(n->cell) + ":" +
                             cp932ToUtf8(n->character));
        log.charTimes.push_back(platformTickCount());
        if (log.substituteFor != nullptr && std::string(n->character) == log.substituteFor) {
            // Asks the printer to print substituteText in the character's place.
            n->substitute = 1;
            n->substituteText = log.substitute;
        }
        // On the first character only, starts a second print from inside the first to check that
        // it is refused, and may post a quit while the first print is still running.
        if (log.charTimes.size() == 1) {
            TeletypeRequest again{1, 16, "x", nullptr, nullptr, 0, kTeletypeNoPause, 0};
            log.nestedResult = printTeletype(w, &again);
            if (log.quitOnFirstChar) PostQuitMessage(7);
        }
        return 0;
    }
    case kTeletypeNewLine:
        log.events.push_back("n" + std::to_string(lp));
        return 0;
    case kTeletypePageFull:
        log.events.push_back("p");
        return log.pageAnswer;
    case kTeletypeClicked:
        log.events.push_back("k");
        return 0;
    default:
        return defaultTeletypeNotice(w, m, wp);
    }
}

class TeletypeTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Set before the window is created, because the procedure dereferences gLog for every
        // notice.
        gLog = &log_;
        registerPlainClass("Teletype", teletypeWindow);
        window_ = CreateWindowExA(0, "Teletype", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        gLog = nullptr;
        WindowTest::TearDown();
    }
    DWORD print(const std::string& utf8, int lines, int cells, std::uint8_t flags = kTeletypeNoPause) {
        // The cp932 text is kept in text_ so the request's pointer stays valid for the whole
        // print.
        text_ = utf8ToCp932(utf8);
        TeletypeRequest r{static_cast<std::uint8_t>(lines),
                          static_cast<std::uint8_t>(cells),
                          text_.c_str(),
                          nullptr,
                          nullptr,
                          0,
                          flags,
                          0};
        return printTeletype(window_, &r);
    }
    std::string events() const {
        std::string s;
        for (const auto& e : log_.events)
            s += (s.empty() ? "" : " ") + e;
        return s;
    }

    Log log_;
    HWND window_ = nullptr;
    std::string text_;
};

// Full-width characters take two cells, so eight fill a 16-cell line and the ninth wraps after n1.
// A pair of carriage returns breaks the line only if the line already holds text.
TEST_F(TeletypeTest, LaysCharactersOutOnLinesAndCells) {
    const struct {
        const char* text; // UTF-8
        int lines, cells;
        const char* events;
    } cases[] = {
        {"", 2, 16, ""},
        {"ab", 2, 16, "c0,0:a c0,1:b"},
        {"あいうえおかきくけ", 2, 16,
         "c0,0:あ c0,2:い c0,4:う c0,6:え c0,8:お c0,10:か c0,12:き c0,14:く n1 c1,0:け"},
        {"ab\r\rc", 2, 16, "c0,0:a c0,1:b n1 c1,0:c"},     // the marker in mid-line
        {"\r\rab", 2, 16, "c0,0:a c0,1:b"},                // at a line's start: nothing else
        {"a\rb", 2, 16, "c0,0:a c0,1:b"},                  // a single carriage return is skipped
        {"abc", 1, 2, "c0,0:a c0,1:b n1 p c0,0:c"},        // page full, answered 0: line 0 again
        {"aあb", 1, 2, "c0,0:a n1 p c0,0:あ n1 p c0,0:b"}, // a double-byte character never splits
    };
    for (const auto& c : cases) {
        // Each case starts with a fresh log, and every print must end with the state back at
        // finished.
        log_ = Log{};
        EXPECT_EQ(print(c.text, c.lines, c.cells), 1u);
        EXPECT_EQ(events(), c.events) << c.text;
        EXPECT_EQ(getTeletypeState(), kTeletypeFinished);
    }
}

TEST_F(TeletypeTest, OneCellModeSwapsTheSizesAndThePositionFields) {
    // Byte 0 is now the cells per line: 2 cells, 3 lines; every character takes one cell and the
    // notice names the cell first.
    EXPECT_EQ(print("あいう", 2, 3, kTeletypeNoPause | kTeletypeOneCell), 1u);
    EXPECT_EQ(events(), "c0,0:あ c1,0:い n1 c0,1:う");
}

TEST_F(TeletypeTest, ANonZeroAnswerToAFullPageEndsThePrinting) {
    // One line of two cells fills after "ab"; answering 1 stops the print before "c".
    log_.pageAnswer = 1;
    EXPECT_EQ(print("abcdef", 1, 2), 1u);
    EXPECT_EQ(events(), "c0,0:a c0,1:b n1 p");
}

TEST_F(TeletypeTest, SubstituteTextIsPrintedInTheCharactersPlace) {
    log_.substituteFor = "A";
    log_.substitute = "xy";
    EXPECT_EQ(print("AB", 2, 16), 1u);
    // The substitute text starts at the replaced character's own cell, and the next character
    // follows it.
    EXPECT_EQ(events(), "c0,0:A c0,0:x c0,1:y c0,2:B");
}

TEST_F(TeletypeTest, PausesFollowTheTableOnTheVirtualClock) {
    // Flags 0 turns pauses on: a plain character is followed by 3 ticks and 。 by 61.
    EXPECT_EQ(print("あ。い、", 2, 16, 0), 1u);
    ASSERT_EQ(log_.charTimes.size(), 4u);
    // n ticks of pause end after n + 1 firings of the 16 ms timer.
    const struct {
        int after;
        int ticks;
    } cases[] = {{0, 3}, {1, 61}, {2, 3}};
    // For 3 ticks the gap must fall in [48, 64) ms, at least 3 × 16 and below 4 × 16.
    for (const auto& c : cases) {
        const DWORD elapsed = log_.charTimes[static_cast<std::size_t>(c.after + 1)] -
                              log_.charTimes[static_cast<std::size_t>(c.after)];
        EXPECT_GE(elapsed, static_cast<DWORD>(c.ticks * 16)) << c.after;
        EXPECT_LT(elapsed, static_cast<DWORD>((c.ticks + 1) * 16)) << c.after;
    }
    EXPECT_EQ(log_.nestedResult, 0u); // a printing started meanwhile is refused
}

TEST_F(TeletypeTest, AClickDuringAPauseIsReportedBeforeTheNextCharacter) {
    const std::uint64_t t = headless().now();
    using K = platform::InputEvent::Kind;
    // The press and release land at (150, 150), inside the 200 by 100 window at (100, 100), during
    // the long pause after 。.
    headless().injectAt(t + 200, {K::MouseDown, 150, 150, 0, 0, {}});
    headless().injectAt(t + 201, {K::MouseUp, 150, 150, 0, 0, {}});
    EXPECT_EQ(print("。あ", 2, 16, 0), 1u);
    EXPECT_EQ(events(), "c0,0:。 k c0,2:あ");
}

TEST_F(TeletypeTest, HoldWaitsAndAbortStops) {
    const std::uint64_t t = headless().now();
    // Hold is set at 10 ms and lifted at 500 ms, so the second character comes at least 490 ms
    // after the first.
    headless().scheduleAt(t + 10, [] { setTeletypeState(kTeletypeHold); });
    headless().scheduleAt(t + 500, [] { setTeletypeState(kTeletypeRunning); });
    EXPECT_EQ(print("ab", 2, 16, 0), 1u);
    EXPECT_EQ(events(), "c0,0:a c0,1:b");
    EXPECT_GE(log_.charTimes[1] - log_.charTimes[0], 490u);

    log_ = Log{};
    // An abort during the pause after "a" ends the print, still returning 1, with the state reset
    // to finished.
    headless().scheduleAt(headless().now() + 10, [] { setTeletypeState(kTeletypeAbort); });
    EXPECT_EQ(print("abc", 2, 16, 0), 1u);
    EXPECT_EQ(events(), "c0,0:a");
    EXPECT_EQ(getTeletypeState(), kTeletypeFinished);
}

TEST_F(TeletypeTest, AQuitDuringAPauseEndsThePrintingAndIsKeptForTheProgram) {
    // The quit is posted from the first character notice; the print stops without a second
    // character and leaves WM_QUIT queued with its code 7.
    log_.quitOnFirstChar = true;
    EXPECT_EQ(print("abc", 2, 16, 0), 1u);
    EXPECT_EQ(events(), "c0,0:a");
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
}

} // namespace
