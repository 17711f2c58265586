// Where the game's windows open. From a fresh settings file every status window of either map mode
// and the version box open clear of the main window's caption, menu bar, command bar and floating
// button, on the desktop and beside the ones already open; a kept place is used as it is, only
// pulled back so far that the window's caption begins on the desktop.
#include "strategy/window_places.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "battleui/tactical_hq_window.h"
#include "battleui/tactical_info_window.h"
#include "battleui/tactical_list_window.h"
#include "battleui/tactical_result_window.h"
#include "battleui/tactical_side_windows.h"
#include "command/strategic_hq_window.h"
#include "command/strategic_info_window.h"
#include "command/strategic_list_window.h"
#include "command/strategic_result_window.h"
#include "command/strategic_side_windows.h"
#include "game/day_step.h"
#include "game/main_window.h"
#include "game/options_dialog.h"
#include "nations/battle_surrender.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/menus.h"
#include "platform/win/system_metrics.h"
#include "platform/win_fixture.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "shipyard/equipment_news.h"
#include "shipyard/ship_pictures.h"
#include "shipyard/yard_commands.h"
#include "strategy/command_bar.h"
#include "strategy/main_mode.h"
#include "strategy/map_commands.h"
#include "strategy/status_windows.h"
#include "strategy/storms.h"
#include "support/rects.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

constexpr DWORD kMainStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;

using qorv::test::rectsOverlap;
using qorv::test::rectText;

class WindowPlacesTest : public qorv::test::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        const fs::path dir = qorv::test::makeScratchDir("window_places");
        gIniPath = (dir / "qorv.ini").string();
        fs::remove(dir / "qorv.ini");
        registerPlainClass("PlacesMain");
        registerPlainClass("PlacesFloat", floatButtonProc);
        for (int slot = kStrHqSlot; slot <= kTacListSlot; ++slot)
            registerPlainClass(getWindowClassName(slot));
    }
    void TearDown() override {
        for (int slot = kStrHqSlot; slot <= kTacListSlot; ++slot)
            setWindowHandle(slot, nullptr);
        setWindowHandle(11, nullptr);
        setWindowHandle(0, nullptr);
        WindowTest::TearDown();
    }

    // The main window as start-up makes it, with its menu bar and a map's client area, where a fresh
    // settings file puts it (the middle of the desktop), and the floating button on its bar.
    void openMainWindow() {
        HMENU menu = CreateMenu();
        AppendMenuA(menu, MF_STRING, 1, sj("ﾌｧｲﾙ"));
        RECT outer{0, 0, 1024, 768};
        AdjustWindowRectEx(&outer, kMainStyle, TRUE, 0);
        const int width = outer.right - outer.left, height = outer.bottom - outer.top;
        const POINT at =
            mainWindowPosition(width, height, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        main_ = CreateWindowExA(0, "PlacesMain", "Qorv", kMainStyle | WS_VISIBLE, at.x, at.y, width, height,
                                nullptr, menu, nullptr, nullptr);
        ASSERT_NE(main_, nullptr);
        setWindowHandle(0, main_);
        HWND button =
            CreateWindowExA(0, "PlacesFloat", "", WS_POPUP, 0, 0, 0, 0, main_, nullptr, nullptr, nullptr);
        setWindowHandle(11, button);
        SendMessageA(button, kMsgFloatCommand, 0, kCmdStrResume);
        SendMessageA(button, kMsgFloatPlace, 0, 0);
        ShowWindow(button, SW_SHOWNOACTIVATE);
    }

    // What a window opened by the player must leave free, in desktop pixels.
    struct Keep {
        const char* what;
        RECT at;
    };
    std::vector<Keep> mainParts() const {
        RECT outer{}, client{};
        GetWindowRect(main_, &outer);
        GetClientRect(main_, &client);
        POINT origin{0, 0};
        ClientToScreen(main_, &origin);
        RECT button{};
        GetWindowRect(getWindowHandle(11), &button);
        const int menuTop = origin.y - GetSystemMetrics(SM_CYMENU);
        return {
            {"the caption", {outer.left, outer.top, outer.right, menuTop}},
            {"the menu bar", {outer.left, menuTop, outer.right, origin.y}},
            {"the command bar", {origin.x, origin.y, origin.x + client.right, origin.y + kCommandBarHeight}},
            {"the floating button", button}};
    }

    void expectClear(HWND window, const std::vector<RECT>& others) {
        ASSERT_NE(window, nullptr);
        RECT at{};
        GetWindowRect(window, &at);
        SCOPED_TRACE(rectText(at));
        for (const Keep& k : mainParts())
            EXPECT_FALSE(rectsOverlap(at, k.at)) << "covers " << k.what << " " << rectText(k.at);
        EXPECT_GE(at.left, 0);
        EXPECT_GE(at.top, 0);
        EXPECT_LE(at.right, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_LE(at.bottom, GetSystemMetrics(SM_CYSCREEN));
        for (const RECT& other : others)
            EXPECT_FALSE(rectsOverlap(at, other)) << "covers the window at " << rectText(other);
    }

    HWND main_ = nullptr;
};

// Each map mode's four windows opened one after another from the window menu of a first game: each
// clear of the main window's header and of the ones open before it. (The windows' own procedures
// are left out: what places them is the opener.)
TEST_F(WindowPlacesTest, EveryStatusWindowOfAFreshSettingsFileOpensClearOfTheHeaderAndTheOthers) {
    openMainWindow();
    struct Case {
        const char* what;
        int slot;
        HWND (*open)();
    };
    const Case modes[2][4] = {{{"全体マップ", kStrHqSlot, openStrHq},
                               {"情報", kStrInfoSlot, openStrInfo},
                               {"戦歴", kStrResultSlot, openStrResult},
                               {"リスト", kStrListSlot, openStrList}},
                              {{"battle 全体マップ", kTacHqSlot, openTacHq},
                               {"battle 情報", kTacInfoSlot, openTacInfo},
                               {"battle 戦歴", kTacResultSlot, openTacResult},
                               {"battle リスト", kTacListSlot, openTacList}}};
    for (const auto& mode : modes) {
        std::vector<RECT> open;
        for (const Case& c : mode) {
            SCOPED_TRACE(c.what);
            HWND window = c.open();
            ASSERT_NE(window, nullptr);
            setWindowHandle(c.slot, window);
            expectClear(window, open);
            RECT at{};
            GetWindowRect(window, &at);
            open.push_back(at);
        }
        for (const Case& c : mode) {
            DestroyWindow(getWindowHandle(c.slot));
            setWindowHandle(c.slot, nullptr);
        }
    }
}

TEST_F(WindowPlacesTest, TheVersionBoxOpensOverTheMiddleOfTheMainWindow) {
    openMainWindow();
    HWND box = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kAboutDialogId), main_, aboutDialogProc, 0);
    expectClear(box, {});
    DestroyWindow(box);
}

// A notice or popup that nothing else places opens centred across the main window just below its
// command bar, held on the desktop; with no main window, in the desktop's middle.
TEST_F(WindowPlacesTest, BelowTheHeaderCentredAcrossTheMainWindow) {
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    const POINT alone = belowHeaderPlace(SIZE{200, 100});
    EXPECT_EQ(alone.x, (screenW - 200) / 2);
    EXPECT_EQ(alone.y, (screenH - 100) / 2);
    openMainWindow();
    const RECT header = mainWindowHeader();
    const int across = (header.left + header.right) / 2;
    struct Case {
        const char* what;
        SIZE size;
        POINT at;
    };
    const Case cases[] = {
        {"a small notice", {200, 100}, {across - 100, header.bottom}},
        {"wider than the desktop: from its left edge", {screenW + 40, 100}, {0, header.bottom}},
        {"too tall for the room below: raised to fit", {300, screenH - 100}, {across - 150, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const POINT at = belowHeaderPlace(c.size);
        EXPECT_EQ(at.x, c.at.x);
        EXPECT_EQ(at.y, c.at.y);
    }
}

// The popups and notices of the map that nothing else places stand clear of the main window's
// header: the design menu, the battle's surrender menu and the notice of a type become buildable.
// The options dialog's corner, not its client area, stands at (160, -20) of the main window's
// client area: over the menu and command bars.
TEST_F(WindowPlacesTest, ThePopupsAndNoticesOfTheMapOpenClearOfTheHeader) {
    openMainWindow();
    ASSERT_EQ(allocWindowRegistry(), 1);
    gFont16 = createFixedFont(16);
    gFont12 = createFixedFont(12);
    // What is up once it shows, closed with Escape.
    const auto whileUp = [](const std::function<void()>& open) {
        RECT at{};
        headless().scheduleAt(headless().now() + 20, [&at] {
            GetWindowRect(GetActiveWindow(), &at);
            using K = platform::InputEvent::Kind;
            headless().injectAt(headless().now(), {K::KeyDown, 0, 0, 0, VK_ESCAPE, {}});
            headless().injectAt(headless().now() + 1, {K::KeyUp, 0, 0, 0, VK_ESCAPE, {}});
        });
        open();
        headless().clearScheduled();
        return at;
    };
    const auto expectClearOfHeader = [this](const char* what, const RECT& at) {
        SCOPED_TRACE(what);
        EXPECT_GT(at.right, at.left) << "nothing came up";
        for (const Keep& k : mainParts())
            EXPECT_FALSE(rectsOverlap(at, k.at))
                << rectText(at) << " covers " << k.what << " " << rectText(k.at);
    };
    expectClearOfHeader("開発", whileUp([this] { runDesignCommand(main_); }));
    expectClearOfHeader("降伏", whileUp([this] { selectSurrenderMenu(main_); }));
    // The notice is made without being shown: its place is settled as it opens.
    BuildableNoticeWindow notice(0);
    notice.setPicture(nullptr, kUnitPictureWidth, kUnitPictureHeight);
    createDialog(notice, main_, stormReportTemplate());
    ASSERT_NE(notice.own, nullptr);
    RECT noticeAt{};
    GetWindowRect(notice.own, &noticeAt);
    DestroyWindow(notice.own);
    expectClearOfHeader("…が建造可能になりました。", noticeAt);

    const RECT options = whileUp([this] { openOptionDialog(main_); });
    POINT origin{0, 0};
    ClientToScreen(main_, &origin);
    EXPECT_EQ(options.left, origin.x + 160);
    EXPECT_EQ(options.top, origin.y - 20);

    DeleteObject(gFont16);
    DeleteObject(gFont12);
    gFont16 = gFont12 = nullptr;
    freeWindowRegistry();
}

// A window whose own default is another window's corner (the composition lists open at the list
// window's) is moved below the header when that corner would put it over it; elsewhere it keeps it.
TEST_F(WindowPlacesTest, AFallbackOverTheHeaderMovesBelowIt) {
    openMainWindow();
    const RECT header = mainWindowHeader();
    const SIZE size{704, 180};
    const POINT over = keptOrClearPlace("NoX", "NoY", size, POINT{header.left, header.top});
    EXPECT_EQ(over.x, header.left);
    EXPECT_EQ(over.y, header.bottom);
    const POINT below = keptOrClearPlace("NoX", "NoY", size, POINT{header.left + 10, header.bottom + 40});
    EXPECT_EQ(below.x, header.left + 10);
    EXPECT_EQ(below.y, header.bottom + 40);
}

// A kept place is the player's: used as it stands while the caption begins on the desktop, else
// pulled back just so far, for the main window and a status window alike.
TEST_F(WindowPlacesTest, AKeptPlaceKeepsTheCaptionStartOnTheDesktop) {
    const int frame = GetSystemMetrics(SM_CXFRAME);
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        const char* what;
        int x, y;
        POINT main;   // where a main window of 1032 x 806 goes
        POINT status; // and a status window of 344 x 140
    };
    const Case cases[] = {
        {"on the desktop: as it is", 40, 30, {40, 30}, {40, 30}},
        {"the frame off the left edge: as it is", -frame, 0, {-frame, 0}, {-frame, 0}},
        {"far off to the left: back on, title first", -5000, 20, {-frame, 20}, {-frame, 20}},
        {"above the desktop: down to its top", 40, -300, {40, 0}, {40, 0}},
        {"off to the right: the main window centred, a status window with its grip on",
         screenW + 200,
         30,
         {(screenW - 1032) / 2, 30},
         {screenW - kCaptionGrip, 30}},
        {"below the desktop: the main window centred, a status window with its grip on",
         40,
         screenH + 100,
         {40, (screenH - 806) / 2},
         {40, screenH - kCaptionGrip}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeIniInt("WINDOW", "MAINPOSX", c.x));
        ASSERT_TRUE(writeIniInt("WINDOW", "MAINPOSY", c.y));
        const POINT main = mainWindowPosition(1032, 806, screenW, screenH);
        EXPECT_EQ(main.x, c.main.x);
        EXPECT_EQ(main.y, c.main.y);
        ASSERT_TRUE(writeIniInt("WINDOW", "INFOPOSX", c.x));
        ASSERT_TRUE(writeIniInt("WINDOW", "INFOPOSY", c.y));
        const POINT status = keptOrFirstPlace("INFOPOSX", "INFOPOSY", SIZE{344, 140});
        EXPECT_EQ(status.x, c.status.x);
        EXPECT_EQ(status.y, c.status.y);
    }
}

} // namespace
