// Dialogs from template records: modal loops, the owner, keyboard commands and item text.
#include <vector>

#include "platform/sys/cp932.h"
#include "platform/win/message_box.h"
#include "platform/win_fixture.h"

namespace {

using qorv::test::WindowTest;
using Kind = platform::InputEvent::Kind;

constexpr int kItemsDialog = 9101;

std::vector<WPARAM> gCommands;

// Ends with the command's id on IDOK and IDCANCEL; records every command.
INT_PTR commandDialog(HWND dlg, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_INITDIALOG) {
        if (lp == 1) EndDialog(dlg, 55); // ends before it is ever shown
        if (lp == 2) PostMessageA(dlg, WM_KEYDOWN, VK_RETURN, 1);
        if (lp == 3) PostMessageA(dlg, WM_KEYDOWN, VK_ESCAPE, 1);
        return TRUE;
    }
    if (m == WM_COMMAND) {
        gCommands.push_back(wp);
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) EndDialog(dlg, LOWORD(wp));
        return TRUE;
    }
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
        EXPECT_TRUE(platform::windowSystem().topLevels.empty());
    }
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(4711), nullptr, commandDialog, 0), -1);
}

TEST_F(DialogTest, OwnerIsDisabledOnlyWhileTheDialogRuns) {
    HWND owner = CreateWindowExA(0, "Item", "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr,
                                 nullptr, nullptr);
    static HWND sOwner;
    static bool ownerEnabledInside;
    static RECT dialogRect;
    sOwner = owner;
    INT_PTR r = DialogBoxParamA(
        nullptr, MAKEINTRESOURCEA(kItemsDialog), owner,
        [](HWND dlg, UINT m, WPARAM, LPARAM) -> INT_PTR {
            if (m == WM_INITDIALOG) PostMessageA(dlg, WM_USER, 0, 0);
            if (m == WM_USER) {
                ownerEnabledInside = IsWindowEnabled(sOwner);
                GetWindowRect(dlg, &dialogRect);
                EndDialog(dlg, 3);
            }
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
    EXPECT_EQ(GetDlgItemTextA(dlg, 100, text, sizeof text), 5u);
    EXPECT_STREQ(text, "first");
    BOOL ok = FALSE;
    EXPECT_EQ(GetDlgItemInt(dlg, 101, &ok, FALSE), 12u);
    EXPECT_TRUE(ok);
    SetDlgItemTextA(dlg, 101, "x9");
    GetDlgItemInt(dlg, 101, &ok, FALSE);
    EXPECT_FALSE(ok);
    SetDlgItemInt(dlg, 101, static_cast<UINT>(-40), TRUE);
    EXPECT_EQ(static_cast<int>(GetDlgItemInt(dlg, 101, &ok, TRUE)), -40);
    EXPECT_EQ(GetDlgItem(dlg, 999), nullptr);
    HWND first = GetDlgItem(dlg, 100), third = GetDlgItem(dlg, 102);
    EXPECT_EQ(GetNextDlgTabItem(dlg, first, FALSE), third);
    EXPECT_EQ(GetNextDlgTabItem(dlg, third, FALSE), first);
    EXPECT_EQ(GetNextDlgTabItem(dlg, first, TRUE), third);
    // Text is cut at the buffer without splitting a double-byte character.
    SetDlgItemTextA(dlg, 100, "ab\x88\x9f");
    EXPECT_EQ(GetDlgItemTextA(dlg, 100, text, 4), 2u);
    EXPECT_STREQ(text, "ab");
}

TEST_F(DialogTest, TemplateFontReachesTheDialogAndItsItems) {
    DialogTemplate t = *findDialogTemplate(kItemsDialog);
    t.id = 9103;
    t.fontFace = sj("ＭＳ ゴシック");
    t.fontHeight = 12;
    registerDialogTemplate(t);
    HWND dlg = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(9103), nullptr, commandDialog, 0);
    ASSERT_NE(dlg, nullptr);
    LRESULT font = SendMessageA(dlg, WM_GETFONT, 0, 0);
    EXPECT_NE(font, 0);
    EXPECT_EQ(SendMessageA(GetDlgItem(dlg, 101), WM_GETFONT, 0, 0), font);
    HWND plain = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kItemsDialog), nullptr, commandDialog, 0);
    EXPECT_EQ(SendMessageA(plain, WM_GETFONT, 0, 0), 0);
}

TEST_F(DialogTest, DialogWithAMissingControlClassFails) {
    DialogTemplate t;
    t.id = 9102;
    t.items = {{"NoSuchControl", 1, "", WS_VISIBLE, 0, 0, 0, 10, 10}};
    registerDialogTemplate(t);
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(9102), nullptr, commandDialog, 0), -1);
    EXPECT_TRUE(platform::windowSystem().topLevels.empty());
}

} // namespace
