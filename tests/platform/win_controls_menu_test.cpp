// Menus: the bar in a window's frame, popups, item states by command and by position, keyboard
// access with mnemonics, TrackPopupMenu and accelerator tables.
#include <filesystem>

#include "platform/sys/cp932.h"
#include "platform/win/accelerators.h"
#include "platform/win/desktop.h"
#include "platform/win/menus.h"
#include "platform/win/system_metrics.h"
#include "platform/win_controls_fixture.h"

namespace {

using qorv::test::ControlTest;
using qorv::test::hostEvents;
using Kind = platform::InputEvent::Kind;

constexpr int kMainMenu = 9301;

const MenuTemplateRegistration kMenu{MenuTemplate{
    kMainMenu,
    "TestMenu",
    {{"&File", 0, 0, {{"&Open\tCtrl+O", 11, 0, {}}, {"", 0, MF_SEPARATOR, {}}, {"E&xit", 12, 0, {}}}},
     {sj("設定(&S)"),
      0,
      0,
      {{"&Speed", 0, 0, {{"&Fast", 21, 0, {}}, {"&Slow", 22, MF_CHECKED, {}}}},
       {"&Grey", 23, MF_GRAYED, {}}}}}}};

class MenuTest : public ControlTest {
  protected:
    HWND framed = nullptr;
    void SetUp() override {
        ControlTest::SetUp();
        framed = CreateWindowExA(0, "ControlHost", "menu", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300,
                                 nullptr, LoadMenuA(nullptr, MAKEINTRESOURCEA(kMainMenu)), nullptr, nullptr);
        ASSERT_NE(framed, nullptr);
        platform::pumpReadyMessages();
        hostEvents().clear();
    }
    // The menu strip's first row, in desktop coordinates.
    POINT barPoint(int xInBar) {
        return POINT{50 + platform::kSizingFrame + xInBar,
                     50 + platform::kSizingFrame + platform::kCaptionHeight + 8};
    }
    // Alt+key, then every message (and the keys scheduled with `later`) handled.
    void pressAlt(int key) {
        platform::setKeyDown(VK_MENU, true);
        inject({Kind::KeyDown, 0, 0, 0, key, {}});
        platform::setKeyDown(VK_MENU, false);
        platform::pumpReadyMessages();
    }
    std::vector<int> commands() {
        std::vector<int> out;
        for (const auto& e : eventsOf(WM_COMMAND))
            out.push_back(e.id);
        return out;
    }
    // Input scheduled ahead, for the menu's own loop to take.
    void later(int ms, Kind kind, int x, int y, int vk = 0) {
        headless().injectAt(headless().now() + static_cast<std::uint64_t>(ms), {kind, x, y, 0, vk, {}});
    }
};

TEST_F(MenuTest, ClickOnTheBarOpensItsPopupAndAnItemCommands) {
    RECT client;
    GetClientRect(framed, &client);
    EXPECT_EQ(client.bottom,
              300 - 2 * platform::kSizingFrame - platform::kCaptionHeight - platform::kMenuHeight);
    POINT file = barPoint(10);
    // The press opens "File"; "Open" is the popup's first row, 2 pixels in, below the strip.
    int openY = 50 + platform::kSizingFrame + platform::kCaptionHeight + platform::kMenuHeight + 1 + 2 + 9;
    later(10, Kind::MouseDown, file.x + 20, openY);
    later(10, Kind::MouseUp, file.x + 20, openY);
    click(file.x, file.y);
    platform::pumpReadyMessages();
    EXPECT_EQ(commands(), std::vector<int>{11});
    // A press outside dismisses the menu without a command.
    hostEvents().clear();
    later(10, Kind::MouseDown, 1000, 900);
    later(10, Kind::MouseUp, 1000, 900);
    click(file.x, file.y);
    platform::pumpReadyMessages();
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(FindWindowA(kPopupMenuClassName, nullptr), nullptr);
}

TEST_F(MenuTest, AGreyedBarMenuDoesNotOpen) {
    EnableMenuItem(GetMenu(framed), 0, MF_BYPOSITION | MF_GRAYED);
    POINT file = barPoint(10);
    static bool popupSeen;
    popupSeen = false;
    headless().scheduleAt(headless().now() + 5,
                          [] { popupSeen = FindWindowA(kPopupMenuClassName, nullptr) != nullptr; });
    later(10, Kind::MouseDown, 1000, 900);
    later(10, Kind::MouseUp, 1000, 900);
    click(file.x, file.y);
    platform::pumpReadyMessages();
    EXPECT_FALSE(popupSeen);
    EXPECT_TRUE(commands().empty());
    // Enabled again, it opens.
    EnableMenuItem(GetMenu(framed), 0, MF_BYPOSITION | MF_ENABLED);
    headless().scheduleAt(headless().now() + 5,
                          [] { popupSeen = FindWindowA(kPopupMenuClassName, nullptr) != nullptr; });
    later(10, Kind::MouseDown, 1000, 900);
    later(10, Kind::MouseUp, 1000, 900);
    click(file.x, file.y);
    platform::pumpReadyMessages();
    EXPECT_TRUE(popupSeen);
}

// Drawn for a person to look at (ctest label gallery).
using MenuGallery = MenuTest;

TEST_F(MenuGallery, OpenMenuIsKeptAsAPicture) {
    SetActiveWindow(framed);
    auto path = qorv::test::testOutputDir() / "controls_menu.png";
    std::filesystem::remove(path);
    // Alt+S, then S for the nested popup; the picture is taken while both are open.
    later(5, Kind::KeyDown, 0, 0, 'S');
    headless().scheduleAt(headless().now() + 10, [path] { EXPECT_TRUE(platform::captureDesktopPng(path)); });
    later(15, Kind::KeyDown, 0, 0, VK_ESCAPE);
    later(16, Kind::KeyDown, 0, 0, VK_ESCAPE);
    later(17, Kind::KeyDown, 0, 0, VK_ESCAPE);
    pressAlt('S');
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(FindWindowA(kPopupMenuClassName, nullptr), nullptr);
}

TEST_F(MenuTest, AltMnemonicsAndArrowsReachNestedItems) {
    SetActiveWindow(framed);
    using K = Kind;
    // Alt+S opens 設定, S again opens Speed, Down moves to Slow, Return chooses it.
    later(5, K::KeyDown, 0, 0, 'S');
    later(6, K::KeyDown, 0, 0, VK_DOWN);
    later(7, K::KeyDown, 0, 0, VK_RETURN);
    pressAlt('S');
    EXPECT_EQ(commands(), std::vector<int>{22});
    // A greyed item is never chosen: Return on it leaves the menu open until Escape.
    hostEvents().clear();
    later(5, K::KeyDown, 0, 0, 'G');
    later(6, K::KeyDown, 0, 0, VK_RETURN);
    later(7, K::KeyDown, 0, 0, VK_ESCAPE);
    later(8, K::KeyDown, 0, 0, VK_ESCAPE);
    pressAlt('S');
    EXPECT_TRUE(commands().empty());
}

TEST_F(MenuTest, ItemStatesByCommandAndByPosition) {
    HMENU menu = GetMenu(framed);
    const struct {
        UINT item;
        UINT flags;
        int previous;
    } enables[] = {
        {23, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED}, // found inside a popup
        {23, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED}, //
        {1, MF_BYPOSITION | MF_GRAYED, MF_ENABLED}, // a top-level menu by position
        {1, MF_BYPOSITION | MF_ENABLED, MF_GRAYED}, //
        {99, MF_BYCOMMAND | MF_GRAYED, -1},         // no such command
        {5, MF_BYPOSITION | MF_GRAYED, -1},         // no such position
    };
    for (const auto& e : enables)
        EXPECT_EQ(EnableMenuItem(menu, e.item, e.flags), e.previous) << e.item << " " << e.flags;
    EXPECT_EQ(CheckMenuItem(menu, 22, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(menu, 21, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(GetMenuState(menu, 21, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 0)), 3);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 0), 2), 12u);
    EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1)); // a popup has no id
    // Menus built by hand work the same way.
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 31, "one");
    AppendMenuA(popup, MF_STRING | MF_GRAYED, 32, "two");
    EXPECT_EQ(GetMenuState(popup, 1, MF_BYPOSITION) & MF_GRAYED, MF_GRAYED);
    EXPECT_TRUE(DestroyMenu(popup));
    EXPECT_FALSE(IsMenu(popup));
}

TEST_F(MenuTest, AClassMenuIsLoadedForEachWindowAndGoesWithIt) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszMenuName = "testmenu"; // names are found without case
    wc.lpszClassName = "WithMenu";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND a = CreateWindowExA(0, "WithMenu", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                             nullptr, nullptr);
    HWND b = CreateWindowExA(0, "WithMenu", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                             nullptr, nullptr);
    HMENU menuA = GetMenu(a);
    ASSERT_NE(menuA, nullptr);
    EXPECT_NE(menuA, GetMenu(b)); // each has its own copy
    EXPECT_EQ(GetMenuItemCount(menuA), 2);
    EnableMenuItem(menuA, 11, MF_GRAYED);
    EXPECT_EQ(GetMenuState(GetMenu(b), 11, MF_BYCOMMAND) & MF_GRAYED, 0u);
    DestroyWindow(a);
    EXPECT_FALSE(IsMenu(menuA));
    EXPECT_TRUE(IsMenu(GetMenu(b)));
}

TEST_F(MenuTest, TrackPopupMenuReturnsOrPostsTheChoice) {
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 41, "first");
    AppendMenuA(popup, MF_STRING, 42, "second");
    // Rows are 18 pixels from 2 pixels inside the border.
    later(5, Kind::MouseDown, 220, 200 + 1 + 2 + 18 + 9);
    later(6, Kind::MouseUp, 220, 200 + 1 + 2 + 18 + 9);
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 200, 200, 0, host, nullptr), 42);
    EXPECT_TRUE(commands().empty());
    later(5, Kind::KeyDown, 0, 0, VK_DOWN);
    later(6, Kind::KeyDown, 0, 0, VK_RETURN);
    SetActiveWindow(host);
    EXPECT_EQ(TrackPopupMenu(popup, 0, 200, 200, 0, host, nullptr), TRUE);
    platform::pumpReadyMessages();
    EXPECT_EQ(commands(), std::vector<int>{41});
    later(5, Kind::KeyDown, 0, 0, VK_ESCAPE);
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 200, 200, 0, host, nullptr), 0);
    DestroyMenu(popup);
}

TEST_F(MenuTest, AcceleratorsTurnKeysIntoCommands) {
    registerAcceleratorTable({0, "TestAccel", {{FVIRTKEY | FCONTROL, 'O', 11}, {FVIRTKEY, VK_F1 + 4, 51}}});
    HACCEL table = LoadAcceleratorsA(nullptr, "testaccel");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(LoadAcceleratorsA(nullptr, "missing"), nullptr);
    MSG f5{framed, WM_KEYDOWN, static_cast<WPARAM>(VK_F1 + 4), 0, 0, {}};
    MSG plainO{framed, WM_KEYDOWN, 'O', 0, 0, {}};
    EXPECT_EQ(TranslateAcceleratorA(framed, table, &f5), 1);
    EXPECT_EQ(TranslateAcceleratorA(framed, table, &plainO), 0); // Ctrl is not held
    platform::setKeyDown(VK_CONTROL, true);
    EXPECT_EQ(TranslateAcceleratorA(framed, table, &plainO), 1);
    EXPECT_EQ(TranslateAcceleratorA(framed, table, &f5), 0); // and now it is
    platform::setKeyDown(VK_CONTROL, false);
    auto cmds = eventsOf(WM_COMMAND);
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].id, 51);
    EXPECT_EQ(cmds[0].code, 1);
    EXPECT_EQ(cmds[1].id, 11);
    EXPECT_TRUE(DestroyAcceleratorTable(table));
}

} // namespace
