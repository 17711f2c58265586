// Windows: classes, geometry, longs and properties, and input routed to the right window.
#include <string>
#include <vector>

#include "platform/sys/cp932.h"
#include "platform/win/message_box.h"
#include "platform/win/system_metrics.h"
#include "platform/win_fixture.h"

namespace {

using qorv::test::WindowTest;
using Kind = platform::InputEvent::Kind;

// One recorded message: the window it went to and its parameters, kept in arrival order in gSeen
// for the tests to compare.
struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Seen> gSeen;

// Records mouse, key, char, command and close messages. It fails WM_CREATE when the creation
// parameter is 1, which makes CreateWindowExA return null for the class-failure test.
LRESULT recordingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if ((m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || m == WM_KEYDOWN || m == WM_KEYUP || m == WM_CHAR ||
        m == WM_SYSKEYDOWN || m == WM_COMMAND || m == WM_CLOSE)
        gSeen.push_back({w, m, wp, lp});
    if (m == WM_CREATE && reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams == reinterpret_cast<void*>(1))
        return -1;
    return DefWindowProcA(w, m, wp, lp);
}

class WindowsTest : public WindowTest {
  protected:
    // gSeen is global, so it is cleared for each test. CS_DBLCLKS lets a quick second click arrive
    // as WM_LBUTTONDBLCLK, and the 8 extra bytes are the bound that the longs test checks against.
    void SetUp() override {
        WindowTest::SetUp();
        gSeen.clear();
        registerPlainClass("Rec", recordingProc, CS_DBLCLKS, 8);
    }
    // The id travels in the HMENU argument, which for a child window is its control id, as
    // GetDlgCtrlID shows.
    HWND make(DWORD style, int x, int y, int w, int h, HWND parent = nullptr, int id = 0) {
        return CreateWindowExA(0, "Rec", "title", style, x, y, w, h, parent,
                               reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    }
};

TEST_F(WindowsTest, ClassesAreUniqueAndCreationCanFail) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "REC"; // names compare without case
    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_EQ(CreateWindowExA(0, "Missing", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(CreateWindowExA(0, "Rec", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              reinterpret_cast<void*>(1)),
              nullptr);
    // A child window with no parent cannot be made.
    EXPECT_EQ(CreateWindowExA(0, "Rec", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    // None of the failed creations leaves a window behind.
    EXPECT_TRUE(platform::windowSystem().windows.empty());
}

TEST_F(WindowsTest, ClientAreaFollowsTheStyle) {
    struct Case {
        DWORD style;
        int clientW, clientH;
    };
    // Outer 400 × 300: frames of 1, 3 and 4, a 19-pixel caption and 16-pixel scroll bars.
    const Case cases[] = {
        {WS_POPUP, 400, 300},
        {WS_POPUP | WS_BORDER, 398, 298},
        {WS_POPUP | WS_DLGFRAME, 394, 294},
        {WS_POPUP | WS_THICKFRAME, 392, 292},
        {WS_POPUP | WS_CAPTION, 392, 273},
        {WS_POPUP | WS_CAPTION | WS_THICKFRAME, 392, 273},
        {WS_POPUP | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 382, 282},
    };
    // Each case also goes back through AdjustWindowRectEx, so the client and outer sizes must
    // agree both ways. For example, WS_CAPTION gives 400 − 2·4 = 392 wide and 300 − 2·4 − 19 = 273
    // high, and border plus both scroll bars gives 400 − 2 − 16 = 382 and 300 − 2 − 16 = 282.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        HWND w = make(c.style, 0, 0, 400, 300);
        RECT r;
        GetClientRect(w, &r);
        EXPECT_EQ(r.right, c.clientW);
        EXPECT_EQ(r.bottom, c.clientH);
        RECT adjusted{0, 0, c.clientW, c.clientH};
        AdjustWindowRectEx(&adjusted, c.style, FALSE, 0);
        EXPECT_EQ(adjusted.right - adjusted.left, 400);
        EXPECT_EQ(adjusted.bottom - adjusted.top, 300);
    }
}

TEST_F(WindowsTest, MainWindowSizeFromTheSystemMetrics) {
    // A sizing frame, caption and menu bar around 1024 × 768, as the main window is made.
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszMenuName = MAKEINTRESOURCEA(1000);
    wc.lpszClassName = "WithMenu";
    RegisterClassA(&wc);
    // Adding twice the frame, the caption and the menu height to 1024 × 768 must give that client
    // size back exactly. So GetClientRect must take off the same metrics for a class with a menu.
    int w = 1024 + 2 * GetSystemMetrics(SM_CXFRAME);
    int h =
        768 + 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU);
    HWND main =
        CreateWindowExA(0, "WithMenu", "", 0x02CE0000, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
    RECT r;
    GetClientRect(main, &r);
    EXPECT_EQ(r.right, 1024);
    EXPECT_EQ(r.bottom, 768);
}

// The child's window rect starts at 111, 221: the top's 100, 200, plus its 1-pixel border, plus
// the child's 10, 20. Client point 1, 2 of the child is then screen 112, 223, and that is 11, 22
// in the top's client area.
TEST_F(WindowsTest, ChildPositionsAndPointConversions) {
    HWND top = make(WS_POPUP | WS_BORDER | WS_VISIBLE, 100, 200, 300, 300);
    HWND child = make(WS_CHILD | WS_VISIBLE, 10, 20, 50, 50, top, 5);
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 111);
    EXPECT_EQ(r.top, 221);
    POINT p{1, 2};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 112);
    EXPECT_EQ(p.y, 223);
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 22);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetDlgCtrlID(child), 5);
    EXPECT_TRUE(IsChild(top, child));
    // WindowFromPoint returns the deepest visible window: 115, 225 falls inside the child, while
    // 105, 205 falls only inside the top window's client area.
    EXPECT_EQ(WindowFromPoint(POINT{115, 225}), child);
    EXPECT_EQ(WindowFromPoint(POINT{105, 205}), top);
}

TEST_F(WindowsTest, LongsWordsAndPropertiesStayInsideTheirBounds) {
    HWND w = make(WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(SetWindowWord(w, 0, 0x1234), 0);
    EXPECT_EQ(GetWindowWord(w, 0), 0x1234);
    // Offsets 0 to 7 lie within the 8 extra bytes. Each Set returns the previous value, 0 on a
    // fresh window.
    EXPECT_EQ(SetWindowLongA(w, 4, -7), 0);
    EXPECT_EQ(GetWindowLongA(w, 4), -7);
    EXPECT_EQ(GetWindowLongA(w, 6), 0); // would read past the 8 extra bytes
    // Offset 8 is past the end and -2 is before the start; both are refused with 0.
    EXPECT_EQ(SetWindowLongA(w, 8, 1), 0);
    EXPECT_EQ(GetWindowWord(w, -2), 0);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)) & WS_POPUP, WS_POPUP);
    SetWindowLongPtrA(w, GWL_USERDATA, 77);
    EXPECT_EQ(GetWindowLongPtrA(w, GWL_USERDATA), 77);
    int object = 0;
    EXPECT_TRUE(SetPropA(w, "w+", &object));
    // Property names match without regard to case, as class names do.
    EXPECT_EQ(GetPropA(w, "W+"), &object);
    EXPECT_EQ(RemovePropA(w, "w+"), &object);
    EXPECT_EQ(GetPropA(w, "w+"), nullptr);
    DestroyWindow(w);
    // Once destroyed, the handle reads as 0 and takes no properties.
    EXPECT_EQ(GetWindowLongA(w, GWL_STYLE), 0);
    EXPECT_FALSE(SetPropA(w, "w+", &object));
}

TEST_F(WindowsTest, DestroyingAnOwnerTakesItsOwnedWindowsAndChildrenFirst) {
    static std::vector<HWND> destroyed;
    destroyed.clear();
    registerPlainClass("D", [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_DESTROY) destroyed.push_back(w);
        return DefWindowProcA(w, m, wp, lp);
    });
    HWND owner = CreateWindowExA(0, "D", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND owned = CreateWindowExA(0, "D", "", WS_POPUP, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExA(0, "D", "", WS_CHILD, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    DestroyWindow(owner);
    // WM_DESTROY arrives first at the owned window, then at the owner, then at its child.
    EXPECT_EQ(destroyed, (std::vector<HWND>{owned, owner, child}));
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowsTest, ClicksReachTheWindowUnderThePointInClientCoordinates) {
    HWND top = make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 300, 200);
    HWND child = make(WS_CHILD | WS_VISIBLE, 20, 30, 40, 40, top, 1);
    // Screen 129, 158 is the top's left 100, its 4-pixel frame, 19 of caption vertically, and then
    // the child's offset 20, 30 plus 5.
    click(100 + 4 + 25, 100 + 4 + 19 + 35); // inside the child, 5, 5 into it
    ASSERT_EQ(gSeen.size(), 2u);
    EXPECT_EQ(gSeen[0].window, child);
    EXPECT_EQ(gSeen[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(GET_X_LPARAM(gSeen[0].lParam), 5);
    EXPECT_EQ(GET_Y_LPARAM(gSeen[0].lParam), 5);
    EXPECT_EQ(gSeen[0].wParam & MK_LBUTTON, MK_LBUTTON);
    EXPECT_EQ(gSeen[1].message, WM_LBUTTONUP);
    // On button-up the left button is no longer among the held keys in wParam.
    EXPECT_EQ(gSeen[1].wParam & MK_LBUTTON, 0u);

    // A disabled child passes its clicks to its parent.
    gSeen.clear();
    EnableWindow(child, FALSE);
    // The third argument picks the right button, as WM_RBUTTONDOWN shows.
    click(100 + 4 + 25, 100 + 4 + 19 + 35, 1);
    ASSERT_EQ(gSeen.size(), 2u);
    EXPECT_EQ(gSeen[0].window, top);
    EXPECT_EQ(gSeen[0].message, WM_RBUTTONDOWN);
    // 25 is the click in the top's client coordinates: the child's 20 plus the 5 into it.
    EXPECT_EQ(GET_X_LPARAM(gSeen[0].lParam), 25);
}

TEST_F(WindowsTest, CaptureDoubleClicksAndDisabledWindows) {
    HWND a = make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND b = make(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    SetCapture(a);
    // While a holds the capture, a move over b goes to a, with x = 250 measured from a's client
    // origin at 0, 0.
    inject({Kind::MouseMove, 250, 10, 0, 0, {}});
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(gSeen[0].window, a);
    EXPECT_EQ(GET_X_LPARAM(gSeen[0].lParam), 250);
    ReleaseCapture();

    gSeen.clear();
    click(210, 10);
    // Two clicks 100 ms and one pixel apart form a double click, so the second button-down, the
    // third message, arrives as WM_LBUTTONDBLCLK.
    headless().advanceClock(100);
    click(211, 11);
    ASSERT_EQ(gSeen.size(), 4u);
    EXPECT_EQ(gSeen[2].message, WM_LBUTTONDBLCLK);
    EXPECT_EQ(gSeen[2].window, b);

    gSeen.clear();
    // The long gap keeps the next click from pairing with the earlier ones.
    headless().advanceClock(1000);
    EnableWindow(b, FALSE);
    click(210, 10);
    // A disabled top-level window swallows the click, unlike a disabled child, which passes it to
    // its parent.
    EXPECT_TRUE(gSeen.empty());
}

// A control turned off or on paints again (it draws its greyed state); a top-level window, turned
// off and on by every modal dialog it owns, keeps its picture and its children theirs.
TEST_F(WindowsTest, OnlyAControlPaintsAgainWhenTurnedOffOrOn) {
    HWND top = make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
    HWND child = make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, top, 1);
    // Painting first empties both update regions, so any update rect found later comes from the
    // enable change.
    UpdateWindow(top);
    UpdateWindow(child);
    RECT area{};
    ASSERT_FALSE(GetUpdateRect(top, &area, FALSE));
    ASSERT_FALSE(GetUpdateRect(child, &area, FALSE));

    for (BOOL enable : {FALSE, TRUE}) {
        EnableWindow(top, enable);
        EXPECT_EQ(IsWindowEnabled(top), enable);
        EXPECT_FALSE(GetUpdateRect(top, &area, FALSE));
        EXPECT_FALSE(GetUpdateRect(child, &area, FALSE));
    }
    EnableWindow(child, FALSE);
    EXPECT_FALSE(GetUpdateRect(top, &area, FALSE));
    // The child's whole 50 × 20 area is marked for repaint.
    ASSERT_TRUE(GetUpdateRect(child, &area, FALSE));
    EXPECT_EQ(area.right - area.left, 50);
    EXPECT_EQ(area.bottom - area.top, 20);
}

TEST_F(WindowsTest, KeysGoToTheFocusAndTextArrivesAsCp932Characters) {
    HWND top = make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND edit = make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, top, 3);
    SetFocus(edit);
    // Focusing the child also makes its top-level window the active one.
    EXPECT_EQ(GetActiveWindow(), top);
    inject({Kind::KeyDown, 0, 0, 0, VK_SHIFT, {}});
    // The high bit of GetKeyState is set while the key is down.
    EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
    inject({Kind::KeyDown, 0, 0, 0, VK_RETURN, {}});
    // The text becomes one WM_CHAR per CP932 byte: 'a' and the two bytes of ア. With the character
    // that Return makes, that gives the four WM_CHAR messages expected below.
    inject({Kind::Text, 0, 0, 0, 0, "aア"});
    inject({Kind::KeyUp, 0, 0, 0, VK_SHIFT, {}});
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
    std::vector<UINT> messages;
    std::string text;
    for (const auto& s : gSeen) {
        EXPECT_EQ(s.window, edit);
        messages.push_back(s.message);
        // 0x0D is the carriage return from VK_RETURN; leaving it out keeps only the typed text.
        if (s.message == WM_CHAR && s.wParam != 0x0D) text += static_cast<char>(s.wParam);
    }
    // Return makes its own character; the text comes byte by byte.
    EXPECT_EQ(messages,
              (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_CHAR, WM_CHAR, WM_CHAR, WM_KEYUP}));
    EXPECT_EQ(text, std::string("a") + sj("ア"));
}

TEST_F(WindowsTest, CloseBoxClosesAndCaptionDragMoves) {
    HWND w = make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100, 100, 300, 200);
    // Drag by the caption.
    inject({Kind::MouseDown, 150, 110, 0, 0, {}});
    // The press at 150, 110 is on the caption, so moving to 180, 150 shifts the window by 30, 40,
    // to 130, 140.
    inject({Kind::MouseMove, 180, 150, 0, 0, {}});
    inject({Kind::MouseUp, 180, 150, 0, 0, {}});
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 130);
    EXPECT_EQ(r.top, 140);
    // A caption drag is handled by the window system and sends none of the recorded messages.
    EXPECT_TRUE(gSeen.empty());
    // The close box sits at the caption's right end.
    RECT box = platform::closeBoxRect(*platform::windowSystem().find(w));
    // closeBoxRect is measured from the window's top-left, so adding r.left and r.top gives the
    // screen point of its centre.
    click(r.left + (box.left + box.right) / 2, r.top + (box.top + box.bottom) / 2);
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(gSeen[0].message, WM_CLOSE);
    // WM_CLOSE, passed on to DefWindowProcA, destroys the window.
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowsTest, FindWindowAndIconicRestore) {
    HWND w = make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    // The class name matches without regard to case. A given title must also match, so "other"
    // finds nothing.
    EXPECT_EQ(FindWindowA("rec", nullptr), w);
    EXPECT_EQ(FindWindowA("Rec", "title"), w);
    EXPECT_EQ(FindWindowA("Rec", "other"), nullptr);
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsIconic(w));
    // Restoring also activates the window.
    EXPECT_EQ(GetActiveWindow(), w);
}

TEST_F(WindowsTest, DraggingASizingFrameResizesThroughWindowPosChanging) {
    // The window keeps its width a multiple of 16, as the map windows do.
    registerPlainClass("Snap", [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_WINDOWPOSCHANGING) {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
            pos->cx = pos->cx / 16 * 16;
        }
        return DefWindowProcA(w, m, wp, lp);
    });
    HWND w = CreateWindowExA(0, "Snap", "", WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, 100, 100, 320,
                             200, nullptr, nullptr, nullptr, nullptr);
    struct Case {
        POINT from, to;
        RECT expected;
    };
    const Case cases[] = {
        {{419, 299}, {459, 329}, {100, 100, 452, 330}}, // bottom-right corner: 360 wide, snapped to 352
        {{101, 200},
         {141, 210},
         {140, 100, 444, 330}},                       // left edge: 312 wide, snapped to 304 from the new left
        {{300, 100}, {300, 80}, {140, 80, 444, 330}}, // top edge
    };
    // The cases run in order on the same window, each starting from the rectangle the one before
    // left. Dragging the corner by 40, 30 asks for 360 × 230, and the class snaps the width to
    // 352. Dragging the left edge by 40 asks for 312 and gets 304 from the new left, so the right
    // edge moves to 444.
    for (const auto& c : cases) {
        inject({Kind::MouseDown, c.from.x, c.from.y, 0, 0, {}});
        inject({Kind::MouseMove, c.to.x, c.to.y, 0, 0, {}});
        inject({Kind::MouseUp, c.to.x, c.to.y, 0, 0, {}});
        RECT r;
        GetWindowRect(w, &r);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
    // A fixed frame does not size.
    HWND fixed = CreateWindowExA(0, "Snap", "", WS_POPUP | WS_CAPTION | WS_VISIBLE, 600, 100, 200, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    // 799, 199 is the bottom-right corner of the 200 × 100 window at 600, 100. Without
    // WS_THICKFRAME it does not size, so the right edge stays at 800.
    inject({Kind::MouseDown, 799, 199, 0, 0, {}});
    inject({Kind::MouseMove, 850, 250, 0, 0, {}});
    inject({Kind::MouseUp, 850, 250, 0, 0, {}});
    RECT r;
    GetWindowRect(fixed, &r);
    EXPECT_EQ(r.right, 800);
}

TEST_F(WindowsTest, SystemCursors) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(wait, nullptr);
    EXPECT_NE(arrow, wait);
    // systemCursorId gives back the numeric id that the shared cursor was loaded by.
    EXPECT_EQ(platform::systemCursorId(wait), 32514);
    SetCursor(arrow);
    // SetCursor returns the cursor it replaces.
    EXPECT_EQ(SetCursor(wait), arrow);
    EXPECT_EQ(GetCursor(), wait);
    // An id that names no system cursor loads nothing.
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
}

} // namespace
