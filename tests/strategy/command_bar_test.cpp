// The command bar: which buttons each bar mode shows and enables, the date and progress-flag rules,
// the floating button that mirrors the resume or update button, the tool tips, closing and
// resizing; and the map scroll bars beside the view. Pictures of the bar in modes 2 and 6 with the
// scroll bars go to the test output for a person to look at.
#include "strategy/command_bar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/tactical_troop_table.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/png_export.h"
#include "platform/sys/cp932.h"
#include "platform/win/common_controls.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/desktop.h"
#include "platform/win/resources.h"
#include "platform/win_fixture.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "strategy/map_scroll_bars.h"

namespace {

namespace fs = std::filesystem;

// Installed as gInstance for the code under test and also passed to LoadBitmapA to read bitmap 211
// for the picture test.
HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000});
// Screen origin of the frameless main popup; the tests subtract it to get places in the main
// window's coordinates.
constexpr POINT kMainAt{100, 50};

class CommandBarTest : public qorv::test::WindowTest {
  protected:
    // Points the ini at a new scratch file, deleted first so that no setting survives from another
    // run. It installs the instance, allocates the tables and registers the main window in slot 0,
    // which records commands. The float window goes in slot 11; it is created hidden and
    // zero-sized, and the bar places it.
    void SetUp() override {
        WindowTest::SetUp();
        const fs::path dir = qorv::test::makeScratchDir("command_bar");
        savedIni_ = gIniPath;
        gIniPath = (dir / "qorv.ini").string();
        fs::remove(dir / "qorv.ini");
        savedInstance_ = gInstance;
        gInstance = kInstance;
        ASSERT_EQ(allocUserData(), 1);
        ASSERT_EQ(allocTTT(), 1);
        commands().clear();
        registerPlainClass("BarTestMain", recordCommands);
        registerPlainClass("BarTestFloat", floatButtonProc);
        main_ = CreateWindowExA(0, "BarTestMain", "", WS_POPUP | WS_VISIBLE, kMainAt.x, kMainAt.y, 1024, 768,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(main_, nullptr);
        setWindowHandle(0, main_);
        float_ =
            CreateWindowExA(0, "BarTestFloat", "", WS_POPUP, 0, 0, 0, 0, main_, nullptr, nullptr, nullptr);
        setWindowHandle(11, float_);
    }
    // Undoes SetUp in reverse: the bar and scroll bars go before the window slots are cleared and
    // the tables freed, and the globals are restored last.
    void TearDown() override {
        destroyMapScrollBars();
        closeCommandBar();
        setWindowHandle(11, nullptr);
        setWindowHandle(0, nullptr);
        freeTTT();
        freeUserData();
        resetRuntimeState();
        gInstance = savedInstance_;
        gIniPath = savedIni_;
        WindowTest::TearDown();
    }

    // A function-local static lets the static window procedure record commands; SetUp clears it
    // for each test.
    static std::vector<WPARAM>& commands() {
        static std::vector<WPARAM> list;
        return list;
    }
    // The WPARAM of each WM_COMMAND reaching the main window is kept, so a pressed button's id can
    // be compared directly.
    static LRESULT recordCommands(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_COMMAND) commands().push_back(wp);
        return DefWindowProcA(w, m, wp, lp);
    }

    // TB_ISBUTTONHIDDEN returns nonzero for a hidden button, so a shown button compares equal to
    // FALSE.
    static bool shown(int id) { return SendMessageA(getCommandBar(), TB_ISBUTTONHIDDEN, id, 0) == FALSE; }
    static bool enabled(int id) { return SendMessageA(getCommandBar(), TB_ISBUTTONENABLED, id, 0) == TRUE; }
    RECT floatRect() const {
        RECT r{};
        GetWindowRect(float_, &r);
        return r;
    }
    // The day is always 1; the year goes in the date's own small-number form, 16 or 17.
    static void setDate(int year, int month) {
        GameDate date{static_cast<std::uint8_t>(year), static_cast<std::uint8_t>(month), 1, 0, 0, 0};
        setUDdate(&date);
    }
    // The floating button's place relative to the main window's client area, or (-1, -1) hidden.
    POINT floatPlace() const {
        if (!IsWindowVisible(float_)) return POINT{-1, -1};
        const RECT r = floatRect();
        // Each place read also checks the floating button's fixed size of 40 by 22.
        EXPECT_EQ(r.right - r.left, 40);
        EXPECT_EQ(r.bottom - r.top, 22);
        return POINT{r.left - kMainAt.x, r.top - kMainAt.y};
    }

    HWND main_ = nullptr;
    HWND float_ = nullptr;
    HINSTANCE savedInstance_ = nullptr;
    std::string savedIni_;
};

struct ButtonCase {
    int mode;
    int id;
    bool shown;
    bool enabled;
};

TEST_F(CommandBarTest, EachBarModeShowsAndEnablesItsButtons) {
    // A date past 16/12 keeps the order phase's date rule from closing any button.
    setDate(17, 1);
    const ButtonCase cases[] = {
        {6, 121, true, true},   {6, 122, false, false}, {6, 154, true, true},   {6, 115, true, true},
        {2, 122, true, true},   {2, 154, false, false}, {2, 114, false, false}, {4, 121, true, false},
        {4, 122, true, true},   {8, 122, true, false},  {9, 119, true, true},   {7, 144, true, false},
        {1, 123, true, true},   {1, 124, true, true},   {1, 115, false, false}, {5, 136, true, true},
        {5, 116, false, false}, {3, 111, true, false},  {3, 107, true, true},   {3, 153, false, false},
        {0, 111, true, true},   {0, 152, true, true},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " button " + std::to_string(c.id));
        refreshCommandBar(c.mode);
        ASSERT_NE(getCommandBar(), nullptr);
        // Shown and enabled are separate: mode 4 shows 121 but keeps it disabled.
        EXPECT_EQ(shown(c.id), c.shown);
        EXPECT_EQ(enabled(c.id), c.enabled);
    }
    // The count is the same in every mode, so buttons are hidden rather than removed.
    EXPECT_EQ(SendMessageA(getCommandBar(), TB_BUTTONCOUNT, 0, 0), kCommandBarEntries);
}

TEST_F(CommandBarTest, TheWarDateTheTroopsToEnterAndFlag200CloseTheirButtons) {
    struct DateCase {
        int year;
        int month;
        bool operations;
    };
    for (const DateCase& c :
         {DateCase{15, 12, false}, DateCase{16, 11, false}, DateCase{16, 12, true}, DateCase{17, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.month));
        setDate(c.year, c.month);
        refreshCommandBar(2);
        // Button 117 opens in mode 2 only from 16/12 on: 15/12 and 16/11 keep it closed.
        EXPECT_EQ(enabled(117), c.operations);
        refreshCommandBar(6); // the rule is the order phase's alone
        EXPECT_TRUE(enabled(117));
    }
    // No troop of the player waits to enter the battle map: nothing to send by air.
    refreshCommandBar(0);
    EXPECT_FALSE(enabled(109));
    EXPECT_TRUE(enabled(111));

    // The ShipTest flag closes 111 and 152 in mode 0 and 152 in mode 3. Buttons 107 and 150 stay
    // open.
    setUDfGlobal(ProgressFlag::ShipTest);
    refreshCommandBar(0);
    EXPECT_FALSE(enabled(111));
    EXPECT_FALSE(enabled(152));
    EXPECT_TRUE(enabled(107));
    refreshCommandBar(3);
    EXPECT_FALSE(enabled(152));
    EXPECT_TRUE(enabled(150));
}

TEST_F(CommandBarTest, TheFloatingButtonMirrorsItsCommandAndSendsItOnRelease) {
    struct FloatCase {
        int mode;
        POINT place;
    };
    // Modes 2, 6 and 8 put the floating button at x 398, modes 0 and 3 at x 250, and mode 1 hides
    // it.
    for (const FloatCase& c : {FloatCase{2, {398, 4}}, FloatCase{0, {250, 4}}, FloatCase{6, {398, 4}},
                               FloatCase{8, {398, 4}}, FloatCase{1, {-1, -1}}, FloatCase{3, {250, 4}}}) {
        SCOPED_TRACE(c.mode);
        refreshCommandBar(c.mode);
        const POINT at = floatPlace();
        EXPECT_EQ(at.x, c.place.x);
        EXPECT_EQ(at.y, c.place.y);
    }

    setDate(17, 1);
    refreshCommandBar(2);
    const RECT r = floatRect();
    using K = platform::InputEvent::Kind;
    // Pressing at the centre of the 40 by 22 button captures the mouse and shows 122 pressed on
    // the bar, but sends nothing yet.
    inject({K::MouseDown, r.left + 20, r.top + 11, 0, 0, {}});
    EXPECT_EQ(GetCapture(), float_);
    EXPECT_EQ(SendMessageA(getCommandBar(), TB_ISBUTTONPRESSED, 122, 0), TRUE);
    EXPECT_TRUE(commands().empty());
    // Release frees the capture, lifts the bar's button and sends exactly one 122 to the main
    // window.
    inject({K::MouseUp, r.left + 20, r.top + 11, 0, 0, {}});
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SendMessageA(getCommandBar(), TB_ISBUTTONPRESSED, 122, 0), FALSE);
    EXPECT_EQ(commands(), std::vector<WPARAM>{122});

    // Dialogs disable only the floating button.
    enableCommandBar(0);
    EXPECT_FALSE(IsWindowEnabled(float_));
    EXPECT_TRUE(IsWindowEnabled(getCommandBar()));
    // Enabling the bar again enables the floating button again.
    enableCommandBar(1);
    EXPECT_TRUE(IsWindowEnabled(float_));
}

// Pressing the floating button makes it the active window for the press; after its command the
// keyboard belongs to the main window again, so that its menu's Alt keys work without a click.
TEST_F(CommandBarTest, TheFloatingButtonGivesTheKeyboardBackAfterItsCommand) {
    refreshCommandBar(2);
    // The main window has the focus beforehand, so the checks after release show the focus was
    // given back, not merely left alone.
    SetFocus(main_);
    const RECT r = floatRect();
    using K = platform::InputEvent::Kind;
    inject({K::MouseDown, r.left + 20, r.top + 11, 0, 0, {}});
    EXPECT_EQ(GetActiveWindow(), float_) << "the press activates the button";
    inject({K::MouseUp, r.left + 20, r.top + 11, 0, 0, {}});
    EXPECT_EQ(commands(), std::vector<WPARAM>{122});
    EXPECT_EQ(GetActiveWindow(), main_);
    EXPECT_EQ(GetFocus(), main_);
}

// A running battle can be paused only through the floating button: under every StrategyTurn
// setting it offers the pause (153) while the battle runs and the resume (114) while it waits.
TEST_F(CommandBarTest, TheBattlesFloatingButtonPausesAndResumesUnderEverySetting) {
    // Clicks the centre of the floating button and returns the one command it sent, or -1 if it
    // sent none or more than one.
    const auto pressed = [this] {
        commands().clear();
        const RECT at = floatRect();
        using K = platform::InputEvent::Kind;
        inject({K::MouseDown, at.left + 20, at.top + 11, 0, 0, {}});
        inject({K::MouseUp, at.left + 20, at.top + 11, 0, 0, {}});
        return commands().size() == 1 ? static_cast<int>(commands()[0]) : -1;
    };
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        ASSERT_TRUE(setStrategyTurn(turn));
        refreshCommandBar(0);
        EXPECT_EQ(pressed(), 114) << "the battle waits for orders";
        // Swap B with 0 puts the pause button in place, and the floating button moves to x 250
        // with it.
        swapBarButtonsB(0);
        EXPECT_EQ(floatPlace().x, 250);
        EXPECT_EQ(pressed(), 153) << "the battle runs";
        swapBarButtonsB(1);
        EXPECT_EQ(pressed(), 114) << "the break was asked for";
    }
    // Setting 0 is put back so later tests start from it.
    ASSERT_TRUE(setStrategyTurn(0));
}

TEST_F(CommandBarTest, TipsNameTheButtonsAndTheSwapsTradePlaces) {
    refreshCommandBar(6);
    struct TipCase {
        int id;
        const char* text;
    };
    for (const TipCase& c : {TipCase{121, "政策"}, TipCase{122, "更新"}, TipCase{107, "視野"},
                             TipCase{153, ""}, TipCase{154, ""}, TipCase{999, ""}}) {
        SCOPED_TRACE(c.id);
        NMTTDISPINFOA info{};
        info.hdr.code = TTN_NEEDTEXTA;
        info.hdr.idFrom = static_cast<UINT_PTR>(c.id);
        // The tip handler writes lpszText into the NMTTDISPINFOA passed as the LPARAM.
        getCommandBarTip(main_, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
        ASSERT_NE(info.lpszText, nullptr);
        EXPECT_STREQ(info.lpszText, sj(c.text));
    }

    // Turn by day: the update and end-of-turn buttons share a place and the floating button follows.
    ASSERT_TRUE(setStrategyTurn(1));
    refreshCommandBar(2);
    swapBarButtonsA(1);
    EXPECT_TRUE(shown(154) && enabled(154));
    EXPECT_FALSE(shown(122));
    // Update and end of turn share one place, so the floating button stays at x 398 after either
    // swap.
    EXPECT_EQ(floatPlace().x, 398);
    swapBarButtonsA(0);
    EXPECT_TRUE(shown(122) && enabled(122));
    EXPECT_FALSE(shown(154));
    EXPECT_EQ(floatPlace().x, 398);
    // Swap B shows resume instead of pause and moves the floating button to x 250.
    swapBarButtonsB(1);
    EXPECT_TRUE(shown(114));
    EXPECT_FALSE(shown(153));
    EXPECT_EQ(floatPlace().x, 250);
    // Turn by phase: only the second button is switched on or off.
    ASSERT_TRUE(setStrategyTurn(0));
    refreshCommandBar(2);
    swapBarButtonsA(1);
    EXPECT_TRUE(shown(122));
    // Under turn by phase, swap A only disables 122; 154 stays hidden.
    EXPECT_FALSE(enabled(122));
    EXPECT_FALSE(shown(154));
    swapBarButtonsA(0);
    EXPECT_TRUE(enabled(122));
}

TEST_F(CommandBarTest, ClosingDeletesTheBitmapAndResizingFollowsTheClientArea) {
    const std::size_t before = platform::gdi::liveObjectCount();
    refreshCommandBar(2);
    HWND bar = getCommandBar();
    ASSERT_NE(bar, nullptr);
    // The bar's one GDI object is the bitmap of button pictures.
    EXPECT_EQ(platform::gdi::liveObjectCount(), before + 1); // the pictures of bitmap 211
    refreshCommandBar(6);
    EXPECT_EQ(getCommandBar(), bar); // made once
    // Refreshing in another mode reuses the bar and its bitmap, so the count does not grow.
    EXPECT_EQ(platform::gdi::liveObjectCount(), before + 1);

    MoveWindow(main_, kMainAt.x, kMainAt.y, 800, 600, TRUE);
    resizeCommandBar();
    RECT r{};
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.right - r.left, 800);
    // The bar takes the new client width of 800 and keeps its fixed height.
    EXPECT_EQ(r.bottom - r.top, kCommandBarHeight);

    closeCommandBar();
    EXPECT_EQ(getCommandBar(), nullptr);
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_FALSE(IsWindowVisible(float_));
    // Closing destroys the bar, hides the floating button and frees the bitmap, bringing the count
    // back to its start.
    EXPECT_EQ(platform::gdi::liveObjectCount(), before);
}

TEST_F(CommandBarTest, TheMapScrollBarsSitBesideTheViewWithTheirRanges) {
    createMapScrollBars();
    struct Place {
        HWND window;
        RECT rect;
    };
    for (const Place& p :
         {Place{getMapVScrollBar(), {1008, 28, 1024, 752}}, Place{getMapHScrollBar(), {0, 752, 1008, 768}},
          Place{getMapCornerBox(), {1008, 752, 1024, 768}}}) {
        ASSERT_NE(p.window, nullptr);
        EXPECT_TRUE(IsWindowVisible(p.window));
        RECT r{};
        GetWindowRect(p.window, &r);
        EXPECT_EQ(r.left - kMainAt.x, p.rect.left);
        EXPECT_EQ(r.top - kMainAt.y, p.rect.top);
        EXPECT_EQ(r.right - kMainAt.x, p.rect.right);
        EXPECT_EQ(r.bottom - kMainAt.y, p.rect.bottom);
    }
    auto range = [](HWND bar) {
        int lo = -1, hi = -1;
        GetScrollRange(bar, SB_CTL, &lo, &hi);
        return std::pair{lo, hi};
    };

    const WORD view[2] = {1008, 720};
    setMapViewPixelSize(view);
    const WORD position[2] = {6160, 80};
    setUDviewPos(position);
    setStrategicScrollRange();
    setStrategicScrollPos();
    // The expected positions are the view position divided by 8: 6160 / 8 = 770 and 80 / 8 = 10.
    EXPECT_EQ(range(getMapHScrollBar()), (std::pair{0, 799}));
    EXPECT_EQ(range(getMapVScrollBar()), (std::pair{0, 310}));
    EXPECT_EQ(GetScrollPos(getMapHScrollBar(), SB_CTL), 770);
    EXPECT_EQ(GetScrollPos(getMapVScrollBar(), SB_CTL), 10);

    const BYTE size[2] = {30, 22};
    setViewMapSize(size);
    const BYTE origin[2] = {3, 7};
    setViewOrigin(origin);
    for (WORD scale : {WORD{0}, WORD{1}}) {
        SCOPED_TRACE(scale);
        setViewScale(scale);
        setTacticalScrollRange();
        setTacticalScrollPos();
        const int factor = scale == 1 ? 2 : 1;
        // The ranges are 64 less the view size times the scale factor: 34 and 42 at scale 0, 4 and
        // 20 at scale 1. The positions are the origin, 3 and 7, at both scales.
        EXPECT_EQ(range(getMapHScrollBar()), (std::pair{0, 64 - 30 * factor}));
        EXPECT_EQ(range(getMapVScrollBar()), (std::pair{0, 64 - 22 * factor}));
        EXPECT_EQ(GetScrollPos(getMapHScrollBar(), SB_CTL), 3);
        EXPECT_EQ(GetScrollPos(getMapVScrollBar(), SB_CTL), 7);
    }

    // Made again, the old windows go.
    HWND oldBar = getMapHScrollBar();
    // Creating the bars again destroys the old windows; destroying them clears the handles.
    createMapScrollBars();
    EXPECT_FALSE(IsWindow(oldBar));
    destroyMapScrollBars();
    EXPECT_EQ(getMapHScrollBar(), nullptr);
}

// The bar as the player sees it: every shown button carries its own picture of bitmap 211 (the k-th
// button the k-th picture), with the scroll bars along the view.
TEST_F(CommandBarTest, PicturesOfTheBarInModes2And6ShowEachButtonsOwnPictogram) {
    setDate(17, 1);
    // The test loads its own copy of the picture sheet. Picture k is the 32 by 16 block at x = k ×
    // 32.
    HBITMAP sheet = LoadBitmapA(kInstance, MAKEINTRESOURCEA(211));
    ASSERT_NE(sheet, nullptr);
    const auto pictures = platform::bitmapSurface(sheet);
    // The bar's button ids in the order of their pictures in bitmap 211.
    constexpr int kOrder[kCommandBarButtons] = {107, 150, 151, 111, 109, 152, 114, 153, 123, 124, 115,
                                                116, 121, 143, 117, 118, 144, 120, 119, 122, 154, 136};
    createMapScrollBars();
    for (int mode : {2, 6}) {
        SCOPED_TRACE(mode);
        refreshCommandBar(mode);
        // Ready messages are pumped so that the bar and scroll bars have painted before the
        // desktop is composed.
        platform::pumpReadyMessages();
        const auto& desktop = platform::composeDesktop();
        const RECT floating = floatRect();
        int checked = 0;
        for (int k = 0; k < kCommandBarButtons; ++k) {
            // Only buttons that are both shown and enabled are compared.
            if (!shown(kOrder[k]) || !enabled(kOrder[k])) continue;
            const int index =
                static_cast<int>(SendMessageA(getCommandBar(), TB_COMMANDTOINDEX, kOrder[k], 0));
            RECT b{};
            ASSERT_TRUE(SendMessageA(getCommandBar(), TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&b)));
            // Where the floating button lies over the bar, it shows its own picture.
            const RECT onScreen{b.left + kMainAt.x, b.top + kMainAt.y, b.right + kMainAt.x,
                                b.bottom + kMainAt.y};
            // A button under the floating button is skipped, since the floating button covers it.
            if (onScreen.left < floating.right && floating.left < onScreen.right &&
                onScreen.top < floating.bottom && floating.top < onScreen.bottom)
                continue;
            // The 32 by 16 picture is expected centred in the button's rectangle.
            const int ix = kMainAt.x + b.left + (b.right - b.left - 32) / 2;
            const int iy = kMainAt.y + b.top + (b.bottom - b.top - 16) / 2;
            int differing = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 32; ++x)
                    differing +=
                        desktop.colourAt(ix + x, iy + y) != pictures->colourAt(k * 32 + x, y) ? 1 : 0;
            EXPECT_EQ(differing, 0) << "button " << kOrder[k];
            ++checked;
        }
        // At least seven buttons must have been compared in each mode, so the check cannot pass
        // with nothing compared.
        EXPECT_GE(checked, 7);
        // The floating button shows the picture of the command it mirrors: update in mode 2, end of
        // turn in mode 6.
        const int mirrored = mode == 2 ? 19 : 20;
        int differing = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                differing += desktop.colourAt(floating.left + 4 + x, floating.top + 3 + y) !=
                                     pictures->colourAt(mirrored * 32 + x, y)
                                 ? 1
                                 : 0;
        EXPECT_EQ(differing, 0);
        const fs::path out = qorv::test::testOutputDir() / "command_bar";
        fs::create_directories(out);
        // The picture is saved under the test output folder for a person to look at; the check
        // only asks that saving worked.
        EXPECT_TRUE(platform::savePng(desktop, out / ("bar_mode" + std::to_string(mode) + ".png")));
    }
    // Frees the test's own copy of the sheet; the bar's copy was already counted and freed through
    // closeCommandBar.
    DeleteObject(sheet);
}

} // namespace
