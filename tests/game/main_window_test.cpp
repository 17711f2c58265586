/*
 * Drives the game's main window on a headless platform through posted and sent messages, menu
 * queries and injected mouse input. Each test gets a fresh window: SetUp opens it after the
 * platform fixture is ready, and TearDown closes it before that fixture is torn down. Tests that
 * need to see mode traffic install recorder handlers, which append each application-range message
 * they receive to gSeen and tag it with their mode. Posted messages only take effect after pump
 * drains the queue, so a test that posts must pump before it checks the result.
 */
#include "game/main_window.h"
#include "strategy/main_mode.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "game/game_modes.h"
#include "platform/gdi/png_export.h"
#include "platform/sys/cp932.h"
#include "platform/win/desktop.h"
#include "platform/win/menus.h"
#include "platform/win/system_metrics.h"
#include "platform/win_fixture.h"
#include "shell/data_files.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "strategy/command_bar.h"
#include "strategy/main_menu.h"
#include "strategy/opening_screen.h"
#include "support/env_guard.h"
#include "support/main_window_fixture.h"

namespace {

namespace fs = std::filesystem;

class MainWindowTest : public qorv::test::MainWindowFixture {
  protected:
    void SetUp() override {
        // The platform has to be up before the window can be created.
        WindowTest::SetUp();
        openMainWindow("main_window");
    }
    void TearDown() override {
        // The window is closed while the platform still exists; the reverse order would leave the
        // window's teardown with nothing to run against.
        closeMainWindow();
        WindowTest::TearDown();
    }
    // Dispatches until the queue is empty, so a posted mode change and any messages it posts in
    // turn are all handled before pump returns.
    static void pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    SIZE clientSize() const {
        RECT r{};
        GetClientRect(main_, &r);
        // The client rectangle starts at 0,0, so its right and bottom edges are its width and
        // height.
        return SIZE{r.right, r.bottom};
    }
    // Searches every submenu of the bar, so an entry appended twice anywhere would count 2.
    int countCommand(UINT id) const {
        int n = 0;
        HMENU bar = GetMenu(main_);
        for (int i = 0; i < GetMenuItemCount(bar); ++i) {
            HMENU sub = GetSubMenu(bar, i);
            for (int j = 0; j < GetMenuItemCount(sub); ++j)
                n += GetMenuItemID(sub, j) == id ? 1 : 0;
        }
        return n;
    }
};

struct Seen {
    int mode;
    UINT message;
    LPARAM lParam;
};
std::vector<Seen> gSeen;

// One instantiation per mode, so every entry records which mode's handler received it. Only
// messages from 1024 up are kept, which leaves out ordinary window traffic. Only enter and leave
// are claimed as handled; everything else is reported as unhandled back to the window.
template <int Mode> LRESULT recorder(HWND, UINT message, WPARAM, LPARAM lParam, int* handled) {
    if (message >= 1024) gSeen.push_back({Mode, message, lParam});
    *handled = message == kMsgModeEnter || message == kMsgModeLeave;
    return 0;
}

TEST_F(MainWindowTest, AModeChangeTakesLeaveOfTheOldModeThenEntersTheNewOne) {
    gSeen.clear();
    setGameModeHandlerForTest(0, recorder<0>);
    setGameModeHandlerForTest(3, recorder<3>);
    // The mode change is posted, so nothing switches until the queue is pumped.
    postModeChange(3, 77);
    EXPECT_EQ(gMainMode, 0) << "the switch waits for the posted message";
    pump();
    EXPECT_EQ(gMainMode, 3);
    ASSERT_EQ(gSeen.size(), 3u);
    EXPECT_EQ(gSeen[0].mode, 0);
    EXPECT_EQ(gSeen[0].message, kMsgModeLeave);
    EXPECT_EQ(gSeen[1].mode, 0);
    // The set-mode message still reaches the old mode's handler, after it has been told to leave
    // and before the new mode is entered.
    EXPECT_EQ(gSeen[1].message, kMsgSetMode);
    EXPECT_EQ(gSeen[2].mode, 3);
    EXPECT_EQ(gSeen[2].message, kMsgModeEnter);
    // The value given to postModeChange reaches the new mode with its enter message.
    EXPECT_EQ(gSeen[2].lParam, 77);
}

TEST_F(MainWindowTest, ResentMessagesReachTheModeTheyBelongTo) {
    struct Case {
        UINT message;
        int mode;
    };
    // Each message is paired with the mode that owns it; the window is expected to switch to that
    // mode and resend the message there.
    const Case cases[] = {{kMsgDesignDone, 1},     {kMsgOpenMapView, 1},    {kMsgBattleDone, 1},
                          {kMsgTestDesignDone, 4}, {kMsgTestBattleDone, 4}, {kMsgExerciseBattleDone, 5}};
    setGameModeHandlerForTest(1, recorder<1>);
    setGameModeHandlerForTest(4, recorder<4>);
    setGameModeHandlerForTest(5, recorder<5>);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Starting every case in mode 0 makes each message force a switch.
        gMainMode = 0;
        gSeen.clear();
        SendMessageA(main_, c.message, 0, 9);
        EXPECT_EQ(gMainMode, c.mode);
        ASSERT_FALSE(gSeen.empty());
        EXPECT_EQ(gSeen.back().mode, c.mode);
        EXPECT_EQ(gSeen.back().message, c.message);
        // Already in that mode, a message its handler leaves is not sent round again.
        gSeen.clear();
        SendMessageA(main_, c.message, 0, 9);
        // The recorder leaves the message unhandled, yet it is recorded only once, so the window
        // does not resend it again.
        EXPECT_EQ(gSeen.size(), 1u);
    }
}

TEST_F(MainWindowTest, TheOpeningScreenKeepsItsClientOnDragButNotOnRestore) {
    // wParam 0 selects mode 0, the opening screen, which fixes its client size.
    PostMessageA(main_, kMsgSetMode, 0, 0);
    pump();
    EXPECT_EQ(clientSize().cx, kOpeningClientWidth);
    EXPECT_EQ(clientSize().cy, kOpeningClientHeight);
    // Dragging the frame: the size asked for is bent back.
    SetWindowPos(main_, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(clientSize().cx, kOpeningClientWidth);
    EXPECT_EQ(clientSize().cy, kOpeningClientHeight);
    // A restore takes the size it brings as it is, once.
    SendMessageA(main_, WM_QUERYOPEN, 0, 0);
    SetWindowPos(main_, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_GT(clientSize().cx, kOpeningClientWidth);
    // The allowance has been used up, so this resize is bent back to the opening width again.
    SetWindowPos(main_, nullptr, 0, 0, 1000, 760, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(clientSize().cx, kOpeningClientWidth);
    // A system restore command gives the same single allowance as WM_QUERYOPEN.
    SendMessageA(main_, WM_SYSCOMMAND, SC_RESTORE, 0);
    SetWindowPos(main_, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_GT(clientSize().cy, kOpeningClientHeight);
}

TEST_F(MainWindowTest, TheExtraEntriesAreAppendedOnceWhateverTheModeChanges) {
    for (int mode : {0, 1, 0, 2, 0}) {
        gMainMode = static_cast<BYTE>(mode);
        // Rebuilt in a different mode each time: two rebuilds back into mode 0 must not append the
        // extra entries again.
        setupMainMenu();
    }
    EXPECT_EQ(countCommand(kCmdExtraGame), 1);
    EXPECT_EQ(countCommand(kCmdGuide), 1);
}

TEST_F(MainWindowTest, TheMenuFollowsTheMode) {
    HMENU menu = GetMenu(main_);
    auto greyed = [&](UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
    struct Row {
        UINT id;
        bool opening, running, other;
    };
    const Row rows[] = {
        {kCmdOpenGame, false, false, true}, {kCmdSaveGame, true, false, true},
        {kCmdBgmTest, false, true, true},   {kCmdMainMenu, true, false, true},
        {kCmdQuit, false, false, false},    {kCmdExtraGame, false, false, true},
        {kCmdStrHq, true, false, true},     {kCmdWeaponTable, true, false, true},
        {kCmdOptions, false, false, false}, {kCmdAbout, false, false, false},
    };
    for (int mode : {0, 1, 2, 3, 4, 5}) {
        gMainMode = static_cast<BYTE>(mode);
        setupMainMenu();
        for (const Row& r : rows) {
            SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(r.id));
            // Picks the column that matches the mode's group.
            EXPECT_EQ(greyed(r.id), mode == 0 ? r.opening : mode <= 2 ? r.running : r.other);
        }
    }
}

TEST_F(MainWindowTest, HelpCommandsOpenTheManualPages) {
    struct Case {
        UINT id;
        const char* page; // a part of the page's name
    };
    const Case cases[] = {{kCmdHelpContents, "qorvwin"},
                          {kCmdHelpSearch, "qorvwin"},
                          {kCmdHelpOnHelp, "help"},
                          {kCmdGuide, "handbook"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each command must add exactly one Help event, so the log is cleared first.
        headless().clearMediaLog();
        EXPECT_EQ(SendMessageA(main_, WM_COMMAND, c.id, 0), 0);
        ASSERT_EQ(headless().mediaLog().size(), 1u);
        EXPECT_EQ(headless().mediaLog()[0].event.kind, platform::MediaEvent::Kind::Help);
        EXPECT_NE(headless().mediaLog()[0].event.name.find(c.page), std::string::npos)
            << headless().mediaLog()[0].event.name;
    }
    EXPECT_TRUE(headless().messageBoxLog().empty());
    char text[32] = {};
    GetMenuStringA(GetMenu(main_), kCmdHelpContents, text, sizeof text, MF_BYCOMMAND);
    // The menu text is stored in CP932 and converted before it is compared.
    EXPECT_EQ(cp932ToUtf8(text), "目次(&C)");
}

// Where no browser shows the manual, or its page is missing (a folder in its place is no page), the
// player learns it from a box that names the manual's file: to open by hand, or missing.
TEST_F(MainWindowTest, AManualThatCannotBeOpenedIsNamedInABox) {
    struct Case {
        const char* what;
        bool browser;
        bool page;
        UINT id;
        const char* file;
        // Only the last case sets this; it points the data folder at a folder that holds a
        // directory named like the page.
        bool folder = false; // a folder of the page's name in a data folder of its own
    };
    const Case cases[] = {
        {"no browser", false, true, kCmdHelpContents, "help/qorvwin.html"},
        {"no page", true, false, kCmdHelpContents, "help/qorvwin.html"},
        {"no browser for the guide", false, true, kCmdGuide, "help/handbook.html"},
        {"a folder in the page's place", true, false, kCmdHelpContents, "help/qorvwin.html", true},
    };
    // An empty data folder, in which no manual page exists.
    const fs::path empty = qorv::test::makeScratchDir("main_window_no_manual");
    const fs::path folders = qorv::test::makeScratchDir("main_window_manual_folder");
    fs::create_directories(folders / "help/qorvwin.html");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path& dataDir = c.folder ? folders : empty;
        std::optional<qorv::test::EnvGuard> src;
        // Declared inside the loop body, so the override of the source path lasts for one case
        // only. It is applied only where the page should be missing.
        if (!c.page) src.emplace("QORV_SRCPATH", dataDir.c_str());
        headless().setHelpOpens(c.browser);
        headless().clearMessageBoxLog();
        EXPECT_EQ(SendMessageA(main_, WM_COMMAND, c.id, 0), 0);
        // Help opening is switched back on before the asserts, so a failed ASSERT cannot leave
        // later cases without a browser.
        headless().setHelpOpens(true);
        ASSERT_EQ(headless().messageBoxLog().size(), 1u);
        const std::string text = cp932ToUtf8(headless().messageBoxLog()[0].text);
        EXPECT_NE(text.find("開けませんでした"), std::string::npos) << text;
        EXPECT_NE(text.find(c.file), std::string::npos) << text;
        // Exactly one of the two wordings appears: the open-by-hand text when the page exists, the
        // missing-file text when it does not.
        EXPECT_EQ(text.find("ブラウザで次のファイルを開いてください") != std::string::npos, c.page) << text;
        EXPECT_EQ(text.find("次のファイルがありません") != std::string::npos, !c.page) << text;
        if (!c.page) {
            // For a missing page the box gives the full normalized path inside the data folder
            // being used.
            EXPECT_NE(text.find((dataDir / c.file).lexically_normal().string()), std::string::npos) << text;
        }
    }
}

// The version box shows the project's version, the one `qorv --version` prints.
TEST_F(MainWindowTest, TheVersionBoxShowsTheProjectsVersion) {
    std::vector<std::string> texts;
    // The version box is modal, so the send below does not return until the box closes. This
    // callback runs 10 ms later inside the box's loop, copies the text of each child control and
    // then posts command 1 to close the box.
    headless().scheduleAt(headless().now() + 10, [&texts] {
        HWND box = GetActiveWindow();
        for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            char text[128] = {};
            GetWindowTextA(child, text, sizeof text);
            texts.push_back(cp932ToUtf8(text));
        }
        PostMessageA(box, WM_COMMAND, 1, 0);
    });
    SendMessageA(main_, WM_COMMAND, kCmdAbout, 0);
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string("ver.") + QORV_VERSION), texts.end())
        << ::testing::PrintToString(texts);
    // The text checked above and the version the program reports come from the same QORV_VERSION.
    EXPECT_STREQ(gameVersion(), QORV_VERSION);
}

// The floating button is a window of its own over the command bar: dragging the main window by its
// caption takes it along.
TEST_F(MainWindowTest, TheFloatingButtonMovesWithTheMainWindow) {
    HWND button = getWindowHandle(11);
    ASSERT_NE(button, nullptr);
    // The button is given a command and placed before the offset is measured.
    SendMessageA(button, kMsgFloatCommand, 0, kCmdStrResume);
    SendMessageA(button, kMsgFloatPlace, 0, 0);
    const auto offset = [&] {
        RECT b{};
        GetWindowRect(button, &b);
        POINT origin{0, 0};
        ClientToScreen(main_, &origin);
        // Measured from the client origin in screen coordinates, so the offset stays the same when
        // the whole window moves.
        return POINT{b.left - origin.x, b.top - origin.y};
    };
    const POINT before = offset();
    EXPECT_EQ(before.x, 398);
    EXPECT_EQ(before.y, 4);
    RECT r{};
    GetWindowRect(main_, &r);
    using K = platform::InputEvent::Kind;
    const int x = r.left + 300;
    // Halfway down the caption, below the top frame, so the press grabs the caption rather than a
    // sizing edge.
    const int y = r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    inject({K::MouseDown, x, y, 0, 0, {}});
    inject({K::MouseMove, x - 40, y + 30, 0, 0, {}});
    inject({K::MouseUp, x - 40, y + 30, 0, 0, {}});
    RECT moved{};
    GetWindowRect(main_, &moved);
    // Checked first; otherwise an unchanged button offset would prove nothing.
    ASSERT_EQ(moved.left, r.left - 40) << "the caption drag moved the window";
    const POINT after = offset();
    EXPECT_EQ(after.x, 398);
    EXPECT_EQ(after.y, 4);
}

// The caption shows the game's name, as a person can see in the picture saved beside the tests.
TEST_F(MainWindowTest, TheCaptionReadsQorv) {
    char title[64] = {};
    GetWindowTextA(main_, title, sizeof title);
    EXPECT_STREQ(title, "Qorv");
    pump();
    RECT r{};
    GetWindowRect(main_, &r);
    // The caption's first row, directly below the top frame.
    const int top = r.top + GetSystemMetrics(SM_CYFRAME);
    // Samples a strip of the caption from 24 to 200 pixels right of the window's left edge, on the
    // composed desktop that the PNG is saved from.
    auto captionPixels = [&] {
        const auto& desktop = platform::composeDesktop();
        std::vector<std::uint32_t> pixels;
        for (int y = top; y < top + GetSystemMetrics(SM_CYCAPTION); ++y)
            for (int x = r.left + 24; x < r.left + 200; ++x)
                pixels.push_back(desktop.colourAt(x, y));
        return pixels;
    };
    const auto withName = captionPixels();
    const auto out = qorv::test::testOutputDir() / "main_window";
    fs::create_directories(out);
    EXPECT_TRUE(platform::savePng(platform::composeDesktop(), out / "caption.png"));
    // Without its text the caption looks different: the name is really drawn there.
    SetWindowTextA(main_, "");
    EXPECT_NE(captionPixels(), withName);
    // The title is put back, so teardown sees the window as it was opened.
    SetWindowTextA(main_, title);
}

TEST_F(MainWindowTest, UnknownCommandsAreAnsweredWithZero) {
    EXPECT_EQ(SendMessageA(main_, WM_COMMAND, 12345, 0), 0);
    EXPECT_TRUE(IsWindow(main_));
}

TEST_F(MainWindowTest, EndingTheProgramWritesThePositionButNotTheMapSizeFromTheOpening) {
    PostMessageA(main_, kMsgSetMode, 0, 0);
    pump();
    RECT r{};
    GetWindowRect(main_, &r);
    // Ending the program destroys the window and writes its settings.
    SendMessageA(main_, kMsgEndProgram, 0, 0);
    EXPECT_FALSE(IsWindow(main_));
    EXPECT_EQ(readIniInt("WINDOW", "MAINPOSX", -9999), r.left);
    EXPECT_EQ(readIniInt("WINDOW", "MAINPOSY", -9999), r.top);
    // -9999 stands for an absent key: the map's size is not stored when the program ends on the
    // opening screen.
    EXPECT_EQ(readIniInt("WINDOW", "MAINSTRCW", -9999), -9999);
    MSG msg;
    // The end message must also post a quit message.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
}

} // namespace
