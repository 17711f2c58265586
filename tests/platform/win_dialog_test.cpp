// Dialogs from template records: modal loops, the owner, keyboard commands and item text.
#include <vector>

#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/message_box.h"
#include "platform/win_fixture.h"

namespace {

using qorv::test::WindowTest;
using Kind = platform::InputEvent::Kind;

// SetUp registers this template; 4711 is never registered, so it stands for a missing one.
constexpr int kItemsDialog = 9101;

// The WPARAM of each WM_COMMAND that commandDialog receives, cleared by SetUp and by each case.
std::vector<WPARAM> gCommands;

// Ends with the command's id on IDOK and IDCANCEL; records every command.
INT_PTR commandDialog(HWND dlg, UINT m, WPARAM wp, LPARAM lp) {
    // The creation parameter chooses the behaviour: 1 ends with 55 at once, 2 and 3 post Return or
    // Escape, and any other value does nothing.
    if (m == WM_INITDIALOG) {
        if (lp == 1) EndDialog(dlg, 55); // ends before it is ever shown
        // The key is posted, not sent, so it goes through the dialog's own message loop. That loop
        // turns Return into an IDOK click and Escape into an IDCANCEL click.
        if (lp == 2) PostMessageA(dlg, WM_KEYDOWN, VK_RETURN, 1);
        if (lp == 3) PostMessageA(dlg, WM_KEYDOWN, VK_ESCAPE, 1);
        return TRUE;
    }
    if (m == WM_COMMAND) {
        gCommands.push_back(wp);
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) EndDialog(dlg, LOWORD(wp));
        return TRUE;
    }
    // FALSE leaves the message to the default dialog handling.
    return FALSE;
}

class DialogTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        gCommands.clear();
        registerPlainClass("Item");
        DialogTemplate t;
        t.id = kItemsDialog;
        t.caption = "items";
        t.x = 10;
        t.y = 20;
        t.width = 240;
        t.height = 120;
        // 101 has no WS_TABSTOP, so the tab order skips it.
        t.items = {{"Item", 100, "first", WS_VISIBLE | WS_TABSTOP, 0, 10, 10, 60, 20},
                   {"Item", 101, "12", WS_VISIBLE, 0, 10, 40, 60, 20},
                   {"Item", 102, "third", WS_VISIBLE | WS_TABSTOP, 0, 10, 70, 60, 20}};
        registerDialogTemplate(t);
    }
};

TEST_F(DialogTest, ModalLoopReturnsTheEndDialogValue) {
    struct Case {
        LPARAM param;
        INT_PTR expected;
        std::vector<WPARAM> commands;
    };
    const Case cases[] = {
        {1, 55, {}},
        {2, IDOK, {MAKEWPARAM(IDOK, BN_CLICKED)}},
        {3, IDCANCEL, {MAKEWPARAM(IDCANCEL, BN_CLICKED)}},
    };
    for (const auto& c : cases) {
        gCommands.clear();
        EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kItemsDialog), nullptr, commandDialog, c.param),
                  c.expected);
        EXPECT_EQ(gCommands, c.commands);
        // After each return no top-level window remains, so the dialog is destroyed, including one
        // ended during WM_INITDIALOG.
        EXPECT_TRUE(platform::windowSystem().topLevels.empty());
    }
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(4711), nullptr, commandDialog, 0), -1);
}

TEST_F(DialogTest, OwnerIsDisabledOnlyWhileTheDialogRuns) {
    HWND owner = CreateWindowExA(0, "Item", "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr,
                                 nullptr, nullptr);
    // These are static so the captureless lambda can reach them.
    static HWND sOwner;
    static bool ownerEnabledInside;
    static RECT dialogRect;
    sOwner = owner;
    INT_PTR r = DialogBoxParamA(
        nullptr, MAKEINTRESOURCEA(kItemsDialog), owner,
        [](HWND dlg, UINT m, WPARAM, LPARAM) -> INT_PTR {
            // The check is posted so that it runs inside the modal loop, after creation has
            // finished.
            if (m == WM_INITDIALOG) PostMessageA(dlg, WM_USER, 0, 0);
            if (m == WM_USER) {
                ownerEnabledInside = IsWindowEnabled(sOwner);
                GetWindowRect(dlg, &dialogRect);
                EndDialog(dlg, 3);
            }
            // Only WM_INITDIALOG returns TRUE.
            return m == WM_INITDIALOG;
        },
        0);
    EXPECT_EQ(r, 3);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    // Placed in the owner's client area, sized from the client size with its frame and caption.
    EXPECT_EQ(dialogRect.left, 110);
    EXPECT_EQ(dialogRect.top, 120);
    EXPECT_EQ(dialogRect.right - dialogRect.left, 240 + 8);
    EXPECT_EQ(dialogRect.bottom - dialogRect.top, 120 + 8 + 19);
}

TEST_F(DialogTest, ClicksOnTheDisabledOwnerAreDropped) {
    static std::vector<UINT> ownerMessages;
    ownerMessages.clear();
    registerPlainClass("Owner", [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_LBUTTONDOWN) ownerMessages.push_back(m);
        return DefWindowProcA(w, m, wp, lp);
    });
    HWND owner = CreateWindowExA(0, "Owner", "", WS_POPUP | WS_VISIBLE, 600, 600, 200, 200, nullptr, nullptr,
                                 nullptr, nullptr);
    std::uint64_t t = headless().now();
    // Input is queued before DialogBoxParamA because the call does not return until the dialog
    // ends. The click at 10 ms lands on the owner while it is disabled.
    headless().injectAt(t + 10, {Kind::MouseDown, 650, 650, 0, 0, {}});
    headless().injectAt(t + 10, {Kind::MouseUp, 650, 650, 0, 0, {}});
    headless().injectAt(t + 20, {Kind::KeyDown, 0, 0, 0, VK_ESCAPE, {}});
    INT_PTR r = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kItemsDialog), owner, commandDialog, 0);
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_TRUE(ownerMessages.empty());
}

TEST_F(DialogTest, ItemsTextNumbersAndTabOrder) {
    HWND dlg = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kItemsDialog), nullptr, commandDialog, 0);
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(IsWindowVisible(dlg)); // the template is not WS_VISIBLE
    char text[16];
    // The 5 is the number of characters copied, without the terminator.
    EXPECT_EQ(GetDlgItemTextA(dlg, 100, text, sizeof text), 5u);
    EXPECT_STREQ(text, "first");
    BOOL ok = FALSE;
    EXPECT_EQ(GetDlgItemInt(dlg, 101, &ok, FALSE), 12u);
    EXPECT_TRUE(ok);
    SetDlgItemTextA(dlg, 101, "x9");
    // "x9" is not a number, so ok comes back FALSE.
    GetDlgItemInt(dlg, 101, &ok, FALSE);
    EXPECT_FALSE(ok);
    // Signed values round-trip when TRUE is passed both to set and to read.
    SetDlgItemInt(dlg, 101, static_cast<UINT>(-40), TRUE);
    EXPECT_EQ(static_cast<int>(GetDlgItemInt(dlg, 101, &ok, TRUE)), -40);
    EXPECT_EQ(GetDlgItem(dlg, 999), nullptr);
    HWND first = GetDlgItem(dlg, 100), third = GetDlgItem(dlg, 102);
    // Only 100 and 102 are tab stops, so next from the last wraps to the first, and previous from
    // the first is the third.
    EXPECT_EQ(GetNextDlgTabItem(dlg, first, FALSE), third);
    EXPECT_EQ(GetNextDlgTabItem(dlg, third, FALSE), first);
    EXPECT_EQ(GetNextDlgTabItem(dlg, first, TRUE), third);
    // Text is cut at the buffer without splitting a double-byte character.
    SetDlgItemTextA(dlg, 100, "ab\x88\x9f");
    // A size of 4 leaves room for three bytes, and the third begins a two-byte character, so only
    // "ab" fits.
    EXPECT_EQ(GetDlgItemTextA(dlg, 100, text, 4), 2u);
    EXPECT_STREQ(text, "ab");
}

TEST_F(DialogTest, TemplateFontReachesTheDialogAndItsItems) {
    // This is a copy of the items template under a new id; only the face and height are added.
    DialogTemplate t = *findDialogTemplate(kItemsDialog);
    t.id = 9103;
    t.fontFace = sj("ＭＳ ゴシック");
    t.fontHeight = 12;
    registerDialogTemplate(t);
    HWND dlg = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(9103), nullptr, commandDialog, 0);
    ASSERT_NE(dlg, nullptr);
    LRESULT font = SendMessageA(dlg, WM_GETFONT, 0, 0);
    EXPECT_NE(font, 0);
    // Item 101 returns the same handle as the dialog; a template without a face gives the dialog
    // no font.
    EXPECT_EQ(SendMessageA(GetDlgItem(dlg, 101), WM_GETFONT, 0, 0), font);
    HWND plain = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kItemsDialog), nullptr, commandDialog, 0);
    EXPECT_EQ(SendMessageA(plain, WM_GETFONT, 0, 0), 0);
}

TEST_F(DialogTest, DialogWithAMissingControlClassFails) {
    DialogTemplate t;
    t.id = 9102;
    t.items = {{"NoSuchControl", 1, "", WS_VISIBLE, 0, 0, 0, 10, 10}};
    registerDialogTemplate(t);
    // The failure reports -1 and leaves no top-level window behind.
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(9102), nullptr, commandDialog, 0), -1);
    EXPECT_TRUE(platform::windowSystem().topLevels.empty());
}

} // namespace

// Windows without a dialog loop of their own get Return and Escape by the same rule from the
// message dispatch: a modeless dialog presses its buttons, an owned tool window closes on Escape as
// its close box would, and the main window keeps its keys.
TEST_F(DialogTest, ModelessWindowsTakeReturnAndEscapeFromTheDispatch) {
    static std::vector<std::pair<HWND, UINT>> seen;
    seen.clear();
    registerPlainClass("Recorder", [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        // Only WM_CLOSE and Escape or Return key-downs are recorded.
        if (m == WM_CLOSE || (m == WM_KEYDOWN && (wp == VK_ESCAPE || wp == VK_RETURN)))
            seen.emplace_back(w, m);
        // WM_CLOSE is swallowed so the tool window survives for the presses that follow.
        if (m == WM_CLOSE) return 0;
        return DefWindowProcA(w, m, wp, lp);
    });
    HWND main = CreateWindowExA(0, "Recorder", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400,
                                nullptr, nullptr, nullptr, nullptr);
    // The tool has a caption and a close box; plain is owned too but has neither.
    HWND tool = CreateWindowExA(0, "Recorder", "tool", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 700,
                                0, 200, 200, main, nullptr, nullptr, nullptr);
    HWND plain = CreateWindowExA(0, "Recorder", "plain", WS_POPUP | WS_VISIBLE, 700, 300, 200, 200, main,
                                 nullptr, nullptr, nullptr);
    DialogTemplate t;
    t.id = 9104;
    t.style = WS_POPUP | WS_DLGFRAME | WS_VISIBLE;
    t.width = 200;
    t.height = 60;
    // The 取消 label begins with a space, yet Escape still finds that button.
    t.items = {{"BUTTON", 300, sj(" 取消"), WS_VISIBLE | BS_OWNERDRAW, 0, 10, 10, 40, 18},
               {"BUTTON", 301, sj("決定"), WS_VISIBLE | BS_OWNERDRAW, 0, 60, 10, 40, 18}};
    registerDialogTemplate(t);
    HWND dlg = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(9104), main, commandDialog, 0);
    ASSERT_NE(dlg, nullptr);

    // Each press moves the focus, empties both logs, then injects a key down and up.
    auto press = [](HWND focus, int vk) {
        SetFocus(focus);
        gCommands.clear();
        seen.clear();
        inject({Kind::KeyDown, 0, 0, 0, vk, {}});
        inject({Kind::KeyUp, 0, 0, 0, vk, {}});
    };
    press(dlg, VK_ESCAPE);
    EXPECT_EQ(gCommands, std::vector<WPARAM>{MAKEWPARAM(300, BN_CLICKED)});
    // With the focus on 決定, Escape still presses 取消.
    press(GetDlgItem(dlg, 301), VK_ESCAPE);
    EXPECT_EQ(gCommands, std::vector<WPARAM>{MAKEWPARAM(300, BN_CLICKED)});
    press(dlg, VK_RETURN);
    EXPECT_EQ(gCommands, std::vector<WPARAM>{MAKEWPARAM(301, BN_CLICKED)});
    // A disabled 取消 takes Escape and does nothing, as a click on it would.
    EnableWindow(GetDlgItem(dlg, 300), FALSE);
    press(dlg, VK_ESCAPE);
    EXPECT_TRUE(gCommands.empty());

    using Seen = std::vector<std::pair<HWND, UINT>>;
    // The tool gets WM_CLOSE in place of the key, as its close box would send.
    press(tool, VK_ESCAPE);
    EXPECT_EQ(seen, (Seen{{tool, WM_CLOSE}}));
    press(tool, VK_RETURN);
    EXPECT_EQ(seen, (Seen{{tool, WM_KEYDOWN}}));
    // Without a caption, plain keeps Escape as an ordinary key.
    press(plain, VK_ESCAPE);
    EXPECT_EQ(seen, (Seen{{plain, WM_KEYDOWN}}));
    press(main, VK_ESCAPE);
    EXPECT_EQ(seen, (Seen{{main, WM_KEYDOWN}}));
}

// A modal dialog takes the keyboard while it runs, also when a window it does not own kept the
// focus: Return presses its button, not the other window's.
TEST_F(DialogTest, AModalDialogTakesTheKeysFromAToolWindowThatKeptTheFocus) {
    static std::vector<UINT> toolKeys;
    toolKeys.clear();
    registerPlainClass("Tool", [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_KEYDOWN || m == WM_CLOSE) toolKeys.push_back(m);
        return DefWindowProcA(w, m, wp, lp);
    });
    HWND owner = CreateWindowExA(0, "Item", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                 nullptr, nullptr);
    // The tool is owned by the dialog's owner, not by the dialog.
    HWND tool = CreateWindowExA(0, "Tool", "tool", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 500, 0,
                                200, 200, owner, nullptr, nullptr, nullptr);
    static HWND dialog;
    dialog = nullptr;
    const std::uint64_t t = headless().now();
    // At 10 ms the focus moves to the tool while the dialog runs, and Return follows at 20 ms.
    headless().scheduleAt(t + 10, [tool] { SetFocus(tool); });
    headless().injectAt(t + 20, {Kind::KeyDown, 0, 0, 0, VK_RETURN, {}});
    // Should the key go astray, the dialog still ends (a posted message wakes its loop).
    headless().scheduleAt(t + 100, [] {
        EndDialog(dialog, 99);
        PostMessageA(dialog, WM_USER, 0, 0);
    });
    const INT_PTR r = DialogBoxParamA(
        nullptr, MAKEINTRESOURCEA(kItemsDialog), owner,
        [](HWND dlg, UINT m, WPARAM wp, LPARAM lp) -> INT_PTR {
            // The handle is kept for the fallback.
            if (m == WM_INITDIALOG) dialog = dlg;
            return commandDialog(dlg, m, wp, lp);
        },
        0);
    EXPECT_EQ(r, IDOK);
    EXPECT_TRUE(toolKeys.empty());
    // The tool still exists, so it never got Return or a close.
    EXPECT_TRUE(IsWindow(tool));
}

namespace {

// What reached which window of a tab dialog and its pages.
struct PageCommand {
    // Index into gTabWindows for the window that received the command.
    int window; // 0 the tab dialog, 1 the page shown, 2 the page hidden
    int id;
    bool operator==(const PageCommand&) const = default;
};
std::vector<PageCommand> gPageCommands;
// [0] is the dialog, [1] the shown page, [2] the hidden page; WM_INITDIALOG of each case sets
// them.
HWND gTabWindows[3];

// A command is recorded under the index of the window that got it, so commands to any other window
// are dropped. TRUE is returned for creation and commands.
INT_PTR recordingPage(HWND dlg, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_COMMAND)
        for (int i = 0; i < 3; ++i)
            if (gTabWindows[i] == dlg) gPageCommands.push_back({i, LOWORD(wp)});
    return m == WM_INITDIALOG || m == WM_COMMAND;
}

} // namespace

// The keys reach the buttons of a tab dialog's shown page as the dialog's own (決定 and 取消 live in
// the page), never those of a hidden page; Space in a dialog with nothing focused is Return; a
// notice's one 確認 takes Escape, a lone button of another kind does not.
TEST_F(DialogTest, TheKeysReachTheShownPagesButtonsAndANoticesOneButton) {
    DialogTemplate tab;
    tab.id = 9105;
    tab.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    tab.width = 300;
    tab.height = 200;
    registerDialogTemplate(tab);
    DialogTemplate page;
    page.id = 9106;
    // Pages are children without WS_VISIBLE, so each starts hidden.
    page.style = WS_CHILD;
    page.width = 280;
    page.height = 160;
    page.items = {{"BUTTON", 400, sj("→"), WS_VISIBLE | BS_OWNERDRAW, 0, 10, 10, 40, 18},
                  {"BUTTON", 401, sj("決定"), WS_VISIBLE | BS_OWNERDRAW, 0, 60, 10, 40, 18},
                  {"BUTTON", 402, sj("取消"), WS_VISIBLE | BS_OWNERDRAW, 0, 110, 10, 40, 18}};
    registerDialogTemplate(page);
    DialogTemplate notice;
    notice.id = 9107;
    notice.style = WS_POPUP | WS_DLGFRAME;
    notice.width = 120;
    notice.height = 40;
    notice.items = {{"BUTTON", 500, sj("確認"), WS_VISIBLE | BS_OWNERDRAW, 0, 70, 10, 40, 18}};
    registerDialogTemplate(notice);
    DialogTemplate other = notice;
    other.id = 9108;
    other.items = {{"BUTTON", 501, sj("攻撃"), WS_VISIBLE | BS_OWNERDRAW, 0, 70, 10, 40, 18}};
    registerDialogTemplate(other);
    HWND owner = CreateWindowExA(0, "Item", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                 nullptr, nullptr);

    struct Case {
        const char* what;
        int templateId;
        int vk;
        std::vector<PageCommand> seen;
    };
    const Case cases[] = {
        {"Return presses the shown page's 決定", 9105, VK_RETURN, {{1, 401}}},
        {"Escape its 取消 before the close box", 9105, VK_ESCAPE, {{1, 402}}},
        {"Space with nothing focused is Return", 9105, VK_SPACE, {{1, 401}}},
        {"a notice's Escape presses its 確認", 9107, VK_ESCAPE, {{0, 500}}},
        {"a notice's Return too", 9107, VK_RETURN, {{0, 500}}},
        {"a lone 攻撃 takes no Escape", 9108, VK_ESCAPE, {{0, IDCANCEL}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gPageCommands.clear();
        const std::uint64_t t = headless().now();
        headless().injectAt(t + 10, {Kind::KeyDown, 0, 0, 0, c.vk, {}});
        headless().injectAt(t + 11, {Kind::KeyUp, 0, 0, 0, c.vk, {}});
        // Ending the dialog at 50 ms, with a posted message to wake its loop, lets every case
        // finish.
        headless().scheduleAt(t + 50, [] {
            EndDialog(gTabWindows[0], 1);
            PostMessageA(gTabWindows[0], WM_USER, 0, 0);
        });
        DialogBoxParamA(
            nullptr, MAKEINTRESOURCEA(c.templateId), owner,
            [](HWND dlg, UINT m, WPARAM wp, LPARAM lp) -> INT_PTR {
                if (m == WM_INITDIALOG) {
                    gTabWindows[0] = dlg;
                    gTabWindows[1] = gTabWindows[2] = nullptr;
                    // The template id is passed as the parameter, so only the tab dialog builds
                    // pages.
                    if (lp == 9105) {
                        // Two pages, the second hidden behind the first.
                        gTabWindows[2] =
                            CreateDialogParamA(nullptr, MAKEINTRESOURCEA(9106), dlg, recordingPage, 0);
                        gTabWindows[1] =
                            CreateDialogParamA(nullptr, MAKEINTRESOURCEA(9106), dlg, recordingPage, 0);
                        ShowWindow(gTabWindows[1], SW_SHOW);
                    }
                    return TRUE;
                }
                return recordingPage(dlg, m, wp, lp);
            },
            c.templateId);
        // Whatever is still scheduled is dropped so it cannot reach the next case.
        headless().clearScheduled();
        EXPECT_EQ(gPageCommands, c.seen);
    }
}
