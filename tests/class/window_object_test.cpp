/*
 * Tests the dialog framework built on WindowObject. The cases cover the default result of every
 * message slot, the order in which dispatchDialogMessage offers each message to the slots, and
 * modeless and modal lifetimes through createDialog, runDialog and closeWindow. They also cover
 * helpers that size and place windows, combine pixel bytes, attach controls, wrap a handle pair
 * and keep a fixed window-handle table. RecordingDialog logs each slot a message reaches and
 * returns results set by the test, and its callbacks let a test act from inside init, user-message
 * and timer handling while a modal loop runs. Dialogs are built from templates registered by id.
 */
#include "Class/window_object.h"

#include <functional>
#include <string>
#include <vector>

#include "Class/control_base.h"
#include "Class/window_handles.h"
#include "platform/sys/cp932.h"
#include "platform/win/system_metrics.h"
#include "platform/win_fixture.h"

namespace {

using qorv::test::WindowTest;

// The template for this id is registered by constructing plainDialog at namespace scope, so it
// exists before any test calls createDialog or runDialog.
constexpr int kPlainDialog = 9001;

const DialogTemplateRegistration plainDialog{[] {
    DialogTemplate t;
    t.id = kPlainDialog;
    t.caption = sj("素の対話"); // registered while the program starts, with a cp932 caption
    t.width = 200;
    t.height = 100;
    return t;
}()};

// Records which slots a message reached and answers with configurable results.
class RecordingDialog : public WindowObject {
  public:
    std::vector<std::string> calls;
    // Results returned by onMouse, onKey and onNotify; the dispatch cases show that a nonzero
    // result ends the offer and becomes the dispatch result.
    LONG mouseResult = 0;
    LONG keyResult = 0;
    LONG notifyResult = 0;
    std::function<void(RecordingDialog&)> onInit;
    std::function<void(RecordingDialog&, WindowMessage&)> onUser;
    std::function<void(RecordingDialog&, WindowMessage&)> onTick;

    // Returns 1, the same as the default onInitDialog, after letting the test act through onInit.
    LONG onInitDialog(WindowMessage&) override {
        calls.push_back("onInitDialog");
        if (onInit) onInit(*this);
        return 1;
    }
    // onPaint, onClose and onDestroy call the base slot, so its default work of closing the dialog
    // and dropping the handle still happens while the call is logged.
    LONG onPaint(WindowMessage& m) override { return note("onPaint", WindowObject::onPaint(m)); }
    LONG onClose(WindowMessage& m) override { return note("onClose", WindowObject::onClose(m)); }
    LONG onDestroy(WindowMessage& m) override { return note("onDestroy", WindowObject::onDestroy(m)); }
    LONG onLButtonDown(WindowMessage&) override { return note("onLButtonDown", 0); }
    LONG onRButtonDown(WindowMessage&) override { return note("onRButtonDown", 0); }
    LONG onLButtonUp(WindowMessage&) override { return note("onLButtonUp", 0); }
    LONG onRButtonUp(WindowMessage&) override { return note("onRButtonUp", 0); }
    LONG onTimer(WindowMessage& m) override {
        calls.push_back("onTimer");
        if (onTick) onTick(*this, m);
        return 0;
    }
    LONG onDrawItem(WindowMessage&) override { return note("onDrawItem", 0); }
    LONG onCommand(WindowMessage&) override { return note("onCommand", 0); }
    LONG onKey(WindowMessage&) override { return note("onKey", keyResult); }
    LONG onMouse(WindowMessage&) override { return note("onMouse", mouseResult); }
    LONG onScroll(WindowMessage&) override { return note("onScroll", 0); }
    LONG onNotify(WindowMessage&) override { return note("onNotify", notifyResult); }
    LONG onMessage(WindowMessage&) override { return note("onMessage", 0); }
    LONG onUserMessage(WindowMessage& m) override {
        calls.push_back("onUserMessage");
        if (onUser) onUser(*this, m);
        return 0;
    }

  private:
    LONG note(const char* name, LONG result) {
        calls.push_back(name);
        return result;
    }
};

class FrameworkTest : public WindowTest {};

TEST_F(FrameworkTest, DefaultSlotResults) {
    WindowObject object;
    // An all-zero message is enough here, since the default slots only return their fixed results.
    WindowMessage m{0, 0, 0, 0};
    MessageTarget& t = object;
    EXPECT_EQ(t.onInitDialog(m), 1);
    // onInitDialog and onDestroy default to 1, and the loop below checks that every other slot
    // defaults to 0; a new object has no parent or own window, result 0 and modal 0.
    EXPECT_EQ(t.onDestroy(m), 1);
    for (auto slot : {&MessageTarget::onPaint, &MessageTarget::onClose, &MessageTarget::onLButtonDown,
                      &MessageTarget::onRButtonDown, &MessageTarget::onLButtonUp, &MessageTarget::onRButtonUp,
                      &MessageTarget::onTimer, &MessageTarget::onDrawItem, &MessageTarget::onCommand,
                      &MessageTarget::onKey, &MessageTarget::onMouse, &MessageTarget::onScroll,
                      &MessageTarget::onNotify, &MessageTarget::onMessage, &MessageTarget::onUserMessage})
        EXPECT_EQ((t.*slot)(m), 0);
    EXPECT_EQ(object.parent, nullptr);
    EXPECT_EQ(object.own, nullptr);
    EXPECT_EQ(object.result, 0);
    EXPECT_EQ(object.modal, 0u);
}

// The offer order of the shared dialog procedure, message by message.
TEST_F(FrameworkTest, DispatchReachesSlotsInOfferOrder) {
    struct Case {
        UINT message;
        LONG mouse, key, notify;
        std::vector<std::string> calls;
        INT_PTR result;
    };
    // Each case gives the message, the onMouse, onKey and onNotify results, the slots expected in
    // order, and the dispatch result. Mouse messages go to onMouse first, and if it answers 0,
    // button down and up go to their own slot while move and double-click go to onMessage. Keys,
    // scrolls and notifies fall back to onMessage the same way. WM_USER through 0x7FFF reach only
    // onUserMessage, and drawitem, command and timer reach only their slot.
    const std::vector<Case> cases = {
        {WM_LBUTTONDOWN, 1, 0, 0, {"onMouse"}, 1},
        {WM_LBUTTONDOWN, 0, 0, 0, {"onMouse", "onLButtonDown"}, 0},
        {WM_RBUTTONUP, 0, 0, 0, {"onMouse", "onRButtonUp"}, 0},
        {WM_MOUSEMOVE, 0, 0, 0, {"onMouse", "onMessage"}, 0},
        {WM_LBUTTONDBLCLK, 0, 0, 0, {"onMouse", "onMessage"}, 0},
        {WM_KEYDOWN, 0, 1, 0, {"onKey"}, 1},
        {WM_KEYUP, 0, 0, 0, {"onKey", "onMessage"}, 0},
        {WM_VSCROLL, 0, 0, 0, {"onScroll", "onMessage"}, 0},
        {WM_USER, 0, 0, 0, {"onUserMessage"}, 0},
        {0x7FFF, 0, 0, 0, {"onUserMessage"}, 0},
        {WM_NOTIFY, 0, 0, 1, {"onNotify"}, 1},
        {WM_NOTIFY, 0, 0, 0, {"onNotify", "onMessage"}, 0},
        {WM_DRAWITEM, 0, 0, 0, {"onDrawItem"}, 0},
        {WM_COMMAND, 0, 0, 0, {"onCommand"}, 0},
        {WM_TIMER, 0, 0, 0, {"onTimer"}, 0},
        {WM_CHAR, 0, 0, 0, {"onMessage"}, 0},
    };
    RecordingDialog dialog;
    createDialog(dialog, nullptr, kPlainDialog);
    ASSERT_NE(dialog.own, nullptr);
    char caption[32];
    // The caption set by the cp932 template must read back byte for byte.
    GetWindowTextA(dialog.own, caption, sizeof caption);
    EXPECT_STREQ(caption, sj("素の対話"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The log and results are reset for each case, so a case sees only its own calls.
        dialog.calls.clear();
        dialog.mouseResult = c.mouse;
        dialog.keyResult = c.key;
        dialog.notifyResult = c.notify;
        EXPECT_EQ(dispatchDialogMessage(dialog.own, c.message, 0, 0), c.result);
        EXPECT_EQ(dialog.calls, c.calls);
    }
}

TEST_F(FrameworkTest, WindowWithoutTheBindingAnswersZero) {
    // A window made directly from a plain class has no WindowObject bound to it: dispatch answers
    // 0 and WM_CLOSE leaves the window alive.
    registerPlainClass("Plain");
    HWND plain = CreateWindowExA(0, "Plain", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(dispatchDialogMessage(plain, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(dispatchDialogMessage(plain, WM_USER, 0, 0), 0);
    EXPECT_TRUE(IsWindow(plain));
}

TEST_F(FrameworkTest, DefaultCloseEndsModelessDialogWithZeroAndForgetsTheDeadHandle) {
    RecordingDialog dialog;
    dialog.result = 5;
    createDialog(dialog, nullptr, kPlainDialog);
    HWND window = dialog.own;
    ASSERT_NE(window, nullptr);
    // The default close destroys a modeless dialog and answers 1, replacing the result 5 with 0;
    // destruction clears own and removes the w+ window property.
    EXPECT_EQ(dispatchDialogMessage(window, WM_CLOSE, 0, 0), 1);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(dialog.result, 0);
    EXPECT_EQ(dialog.own, nullptr);
    EXPECT_EQ(GetPropA(window, "w+"), nullptr);
    // A second close after WM_DESTROY must not touch the old handle.
    closeWindow(dialog, 3);
    EXPECT_EQ(dialog.result, 3);
}

TEST_F(FrameworkTest, RunDialogReturnsTheValueGivenToCloseWindow) {
    RecordingDialog dialog;
    // modal is 1 while the dialog runs modally; the posted WM_USER + 1 reaches onUser after init,
    // and closeWindow there ends the loop with 42.
    dialog.onInit = [](RecordingDialog& d) {
        EXPECT_EQ(d.modal, 1u);
        PostMessageA(d.own, WM_USER + 1, 0, 0);
    };
    dialog.onUser = [](RecordingDialog& d, WindowMessage&) { closeWindow(d, 42); };
    EXPECT_EQ(runDialog(dialog, nullptr, kPlainDialog), 42);
    EXPECT_EQ(dialog.result, 42);
    EXPECT_EQ(dialog.own, nullptr);
    // onDestroy is the last slot reached, so the window is gone before runDialog returns.
    EXPECT_EQ(dialog.calls.back(), "onDestroy");
}

TEST_F(FrameworkTest, WmCloseOfModalDialogReturnsZero) {
    RecordingDialog dialog;
    dialog.onInit = [](RecordingDialog& d) { PostMessageA(d.own, WM_CLOSE, 0, 0); };
    dialog.result = 9;
    // The default close of a modal dialog ends it with 0, overwriting the earlier result 9.
    EXPECT_EQ(runDialog(dialog, nullptr, kPlainDialog), 0);
    EXPECT_NE(std::find(dialog.calls.begin(), dialog.calls.end(), "onClose"), dialog.calls.end());
}

TEST_F(FrameworkTest, UnknownTemplateGivesMinusOneOrNoHandle) {
    RecordingDialog modal;
    // An unregistered id makes runDialog return -1, while createDialog still returns 1 but leaves
    // own null.
    EXPECT_EQ(runDialog(modal, nullptr, 424242), -1);
    RecordingDialog modeless;
    EXPECT_EQ(createDialog(modeless, nullptr, 424242), 1);
    EXPECT_EQ(modeless.own, nullptr);
}

// The outer dialog is owned by main and the inner one by the outer dialog; each owner must be
// disabled while its dialog runs and enabled again afterwards, with main active at the end.
TEST_F(FrameworkTest, NestedModalDialogsDisableTheirOwnersAndReturnInOrder) {
    registerPlainClass("Main");
    HWND main = CreateWindowExA(0, "Main", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                nullptr, nullptr, nullptr);
    RecordingDialog outer, inner;
    bool outerDisabledDuringInner = false;
    bool mainDisabledDuringOuter = false;
    inner.onInit = [](RecordingDialog& d) { PostMessageA(d.own, WM_USER + 2, 0, 0); };
    inner.onUser = [&](RecordingDialog& d, WindowMessage&) {
        outerDisabledDuringInner = !IsWindowEnabled(outer.own);
        closeWindow(d, 7);
    };
    outer.onInit = [](RecordingDialog& d) { PostMessageA(d.own, WM_USER + 1, 0, 0); };
    outer.onUser = [&](RecordingDialog& d, WindowMessage&) {
        mainDisabledDuringOuter = !IsWindowEnabled(main);
        LONG r = runDialog(inner, d.own, kPlainDialog);
        EXPECT_TRUE(IsWindowEnabled(d.own));
        // r is the inner result 7, so the outer dialog ends with 8.
        closeWindow(d, r + 1);
    };
    EXPECT_EQ(runDialog(outer, main, kPlainDialog), 8);
    EXPECT_EQ(inner.result, 7);
    EXPECT_TRUE(outerDisabledDuringInner);
    EXPECT_TRUE(mainDisabledDuringOuter);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(GetActiveWindow(), main);
}

TEST_F(FrameworkTest, TimerFiresOnVirtualTimeWhileModalDialogRuns) {
    RecordingDialog dialog;
    int ticks = 0;
    std::uint64_t start = headless().now();
    // Timer id 3 at 100 ms; after five ticks the virtual clock must have moved exactly 5 × 100 =
    // 500.
    dialog.onInit = [](RecordingDialog& d) { SetTimer(d.own, 3, 100, nullptr); };
    dialog.onTick = [&](RecordingDialog& d, WindowMessage& m) {
        EXPECT_EQ(m.wParam, 3u);
        if (++ticks == 5) closeWindow(d, ticks);
    };
    EXPECT_EQ(runDialog(dialog, nullptr, kPlainDialog), 5);
    EXPECT_EQ(headless().now() - start, 500u);
}

TEST_F(FrameworkTest, QuitInsideModalDialogReachesTheOuterLoop) {
    RecordingDialog dialog;
    // WM_QUIT posted inside the modal loop must still be there after runDialog returns, so the
    // next GetMessageA returns FALSE with code 7.
    dialog.onInit = [](RecordingDialog&) { PostQuitMessage(7); };
    runDialog(dialog, nullptr, kPlainDialog);
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(FrameworkTest, FitWindowToClientFlagCases) {
    registerPlainClass("Frame");
    const DWORD popup = WS_POPUP | WS_CAPTION | WS_SYSMENU; // frame 2 × (1 + 3), caption 19, menu 19
    HWND parent =
        CreateWindowExA(0, "Frame", "", WS_POPUP, 100, 50, 1024, 768, nullptr, nullptr, nullptr, nullptr);
    // The usable screen width, for the cases that run past its right edge.
    const int screenW = GetSystemMetrics(SM_CXFULLSCREEN);
    struct Case {
        const char* what;
        int x, y, width, height;
        DWORD flags;
        RECT expected;
    };
    // Flags 0x3 add only the frame: 200 × 100 becomes 208 × 108, so from (10, 20) the right is 218
    // and the bottom 128. Adding 0x30 adds caption and menu, 108 + 19 + 19 = 146, bottom 166. When
    // centred over the parent at (100, 50), 208 × 127 gives left 100 + 408 = 508 and top 50 + 320
    // = 370. With 0xC000, (300, 200) is the centre of 100 × 50, so the left is 250 and the top
    // 175. With 0x4003000, 200 × 100 is centred in 1024 × 768 from (0, 0): (412, 334).
    const std::vector<Case> cases = {
        {"frame only, placed as given", 10, 20, 200, 100, 0x3, {10, 20, 218, 128}},
        {"frame, caption and menu", 10, 20, 200, 100, 0x33, {10, 20, 218, 166}},
        {"0x2000000 alone places nothing", 2000, -40, 200, 100, 0x2000000, {2000, -40, 2200, 60}},
        {"too wide for the screen ends at 0",
         0,
         0,
         screenW + 120,
         100,
         0x2001000,
         {0, 0, screenW + 120, 100}},
        {"centred over the parent",
         0,
         0,
         200,
         100,
         0x800301F,
         {100 + (1024 - 208) / 2, 50 + (768 - 127) / 2, 100 + (1024 - 208) / 2 + 208,
          50 + (768 - 127) / 2 + 127}},
        {"x, y given as the centre", 300, 200, 100, 50, 0xC000, {250, 175, 350, 225}},
        {"the parent's size from (0, 0), as for a child", 0, 0, 200, 100, 0x4003000, {412, 334, 612, 434}},
        {"kept on the screen", screenW - 50, 10, 100, 50, 0x2004000, {screenW - 100, 10, screenW, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WindowHandlePair pair;
        pair.parent = parent;
        // Each case uses a new window, so no earlier placement carries over.
        pair.own = CreateWindowExA(0, "Frame", "", popup, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
        fitWindowToClient(pair, c.x, c.y, c.width, c.height, c.flags);
        RECT r;
        GetWindowRect(pair.own, &r);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
        DestroyWindow(pair.own);
    }
}

TEST_F(FrameworkTest, FitWindowToClientMatchesTheFrameTheLayerDraws) {
    registerPlainClass("Frame");
    struct Case {
        DWORD style;
        DWORD flags;
    };
    // For each style, the flags that add exactly the decorations the style has.
    const std::vector<Case> cases = {
        {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0x13},
        {WS_POPUP | WS_DLGFRAME, 0x3},
        {WS_POPUP | WS_BORDER, 0x3},
        {WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VSCROLL | WS_HSCROLL, 0x1F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        WindowHandlePair pair;
        pair.own = CreateWindowExA(0, "Frame", "", c.style, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        // Whatever the style, the client area must come out at exactly 320 × 200, which holds only
        // if the flags add the same frame sizes the window layer takes off.
        fitWindowToClient(pair, 5, 5, 320, 200, c.flags);
        RECT client;
        GetClientRect(pair.own, &client);
        EXPECT_EQ(client.right, 320);
        EXPECT_EQ(client.bottom, 200);
    }
}

TEST_F(FrameworkTest, KeepPlaceFlagsUseTheChildsPositionInItsParent) {
    registerPlainClass("Frame");
    HWND parent = CreateWindowExA(0, "Frame", "", WS_POPUP | WS_VISIBLE, 300, 200, 400, 300, nullptr, nullptr,
                                  nullptr, nullptr);
    WindowHandlePair pair;
    pair.parent = parent;
    pair.own = CreateWindowExA(0, "Frame", "", WS_CHILD, 30, 40, 10, 10, parent, nullptr, nullptr, nullptr);
    // 0x30000 keeps the child where it is: (30, 40) inside a parent at (300, 200) is (330, 240) on
    // screen, and the width still comes from the call.
    fitWindowToClient(pair, 0, 0, 50, 60, 0x30000);
    RECT r;
    GetWindowRect(pair.own, &r);
    EXPECT_EQ(r.left, 330);
    EXPECT_EQ(r.top, 240);
    EXPECT_EQ(r.right - r.left, 50);
}

TEST_F(FrameworkTest, CombinePixelByte) {
    struct Case {
        BYTE dst, src;
        DWORD flags;
        BYTE expected;
    };
    // dst 0xF0 and src 0x3C: flags 0 copy src, 0x1 gives F0 | 3C = FC, 0x2 gives F0 & 3C = 30, and
    // 0x4 gives F0 ^ 3C = CC; 0x5 also gives CC, so 0x4 takes precedence over 0x1.
    const std::vector<Case> cases = {
        {0xF0, 0x3C, 0x0, 0x3C}, {0xF0, 0x3C, 0x4, 0xCC}, {0xF0, 0x3C, 0x1, 0xFC},
        {0xF0, 0x3C, 0x2, 0x30}, {0xF0, 0x3C, 0x8, 0xF0}, {0xF0, 0x3C, 0xC, 0x33},
        {0xF0, 0x3C, 0x5, 0xCC}, {0xF0, 0x3C, 0xA, 0xC0}, {0xF0, 0x3C, 0x10, 0xF0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(combinePixelByte(c.dst, c.src, c.flags), c.expected) << c.flags;
}

TEST_F(FrameworkTest, CreateControlAttachesToTheDialogItemOrCreatesIt) {
    registerPlainClass("TestCtl");
    DialogTemplate t;
    t.id = 9002;
    t.width = 300;
    t.height = 200;
    // Item 50 has a border and a client edge at (10, 10); item 51 has neither and sits at (10,
    // 40).
    t.items.push_back({"TestCtl", 50, "", WS_VISIBLE | WS_BORDER, WS_EX_CLIENTEDGE, 10, 10, 40, 20});
    t.items.push_back({"TestCtl", 51, "", WS_VISIBLE, 0, 10, 40, 40, 20});
    registerDialogTemplate(t);
    RecordingDialog dialog;
    createDialog(dialog, nullptr, 9002);
    ASSERT_NE(dialog.own, nullptr);

    ControlBase attached;
    attached.x = 100;
    attached.y = 110;
    attached.width = 60;
    attached.height = 30;
    // Id 50 already exists, so createControl attaches to that item instead of creating one. The
    // control gains WS_CHILD, takes the item's styles and moves to its own rectangle; 60 wide less
    // a one-pixel border on each side leaves a client width of 58.
    EXPECT_EQ(createControl(attached, "TestCtl", dialog.own, 50, 0), 1);
    EXPECT_EQ(attached.own, GetDlgItem(dialog.own, 50));
    EXPECT_EQ(attached.style & (WS_VISIBLE | WS_BORDER | WS_CHILD), WS_VISIBLE | WS_BORDER | WS_CHILD);
    EXPECT_EQ(attached.exStyle, WS_EX_CLIENTEDGE);
    RECT r;
    GetClientRect(attached.own, &r);
    EXPECT_EQ(r.right, 58); // 60 less the border

    ControlBase keepsPlace; // 0 × 0: the item stays where the template put it
    EXPECT_EQ(createControl(keepsPlace, "TestCtl", dialog.own, 51, 0), 1);
    POINT p{0, 0};
    // Maps the control's origin into dialog coordinates, to check that it was left where the
    // template placed it.
    MapWindowPoints(keepsPlace.own, dialog.own, &p, 1);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 40);

    ControlBase made;
    made.x = 5;
    made.y = 6;
    made.width = 70;
    made.height = 20;
    // No template item has id 60, so a new child window is created with that id.
    EXPECT_EQ(createControl(made, "TestCtl", dialog.own, 60, 0), 1);
    EXPECT_EQ(GetDlgItem(dialog.own, 60), made.own);

    ControlBase missingClass;
    // An unregistered class makes creation fail, and createControl returns 0.
    EXPECT_EQ(createControl(missingClass, "NoSuchClass", dialog.own, 61, 0), 0);
}

TEST_F(FrameworkTest, HandlePairWrappersActOnTheOwnWindow) {
    registerPlainClass("Frame");
    WindowHandlePair pair;
    pair.own = CreateWindowExA(0, "Frame", "", WS_POPUP | WS_BORDER, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                               nullptr);
    pair.setWindowText("abc");
    char text[8];
    GetWindowTextA(pair.own, text, sizeof text);
    EXPECT_STREQ(text, "abc");
    // moveWindowRect takes x, y, width and height, so the bottom is 8 + 40 = 48.
    pair.moveWindowRect(7, 8, 30, 40, FALSE);
    RECT r;
    pair.getWindowRect(&r);
    EXPECT_EQ(r.left, 7);
    EXPECT_EQ(r.bottom, 48);
    pair.setWindowVisible(1);
    EXPECT_TRUE(IsWindowVisible(pair.own));
    pair.setWindowVisible(2); // only 1 means show
    EXPECT_FALSE(IsWindowVisible(pair.own));
    pair.disableWindow();
    EXPECT_FALSE(IsWindowEnabled(pair.own));
    pair.enableWindow(TRUE);
    EXPECT_TRUE(IsWindowEnabled(pair.own));
    EXPECT_EQ(static_cast<DWORD>(pair.readWindowLong(GWL_STYLE)) & WS_BORDER, WS_BORDER);
}

TEST(WindowHandles, SlotsOutsideTheTableReadAsNoWindowAndAreNotWritten) {
    HWND marker = reinterpret_cast<HWND>(std::uintptr_t{0x1234});
    // Slot 29 is the last one the table keeps; 30 and -1 are ignored on write and read as null.
    // Slot 29 is reset at the end so the marker does not reach other tests.
    setWindowHandle(29, marker);
    EXPECT_EQ(getWindowHandle(29), marker);
    setWindowHandle(30, marker);
    setWindowHandle(-1, marker);
    EXPECT_EQ(getWindowHandle(30), nullptr);
    EXPECT_EQ(getWindowHandle(-1), nullptr);
    setWindowHandle(29, nullptr);
}

} // namespace
