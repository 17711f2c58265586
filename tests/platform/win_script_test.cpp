// Input scripts: parsing, and a whole run that clicks a dialog's button and captures the desktop.
#include <fstream>

#include "Class/window_object.h"
#include "platform/backend/script_runner.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/gdi/surface.h"
#include "platform/win/desktop.h"
#include "platform/win/message_box.h"
#include "platform/win_fixture.h"

namespace {

using platform::ScriptStep;
using qorv::test::WindowTest;

TEST(Script, ParsesEveryCommand) {
    const char* text = "# a comment\n"
                       "wait 120\n"
                       "move 1 2\r\n"
                       "click 3 4\n"
                       "\n"
                       "rclick 5 6\n"
                       "dclick 7 8\n"
                       "drag 1 2 30 40\n"
                       "key Shift+F2\n"
                       "key Return\n"
                       "text 日本 語\n"
                       "answer Retry\n"
                       "shot out/a.png\n"
                       "quit\n"
                       "drag 1 2 30 40 32\n"
                       "hold Shift\n"
                       "release ctrl";
    std::vector<ScriptStep> steps;
    platform::ScriptError error;
    ASSERT_TRUE(platform::parseScript(text, steps, error)) << error.line << ": " << error.message;
    // Seventeen source lines give 15 steps: the comment line and the empty line yield none, CRLF
    // endings are accepted, and steps may follow quit. Index 5 is the first drag, 6 and 7 the
    // keys, 8 text, 9 answer, 10 shot, 11 quit, 12 the second drag, 13 hold and 14 release.
    ASSERT_EQ(steps.size(), 15u);
    EXPECT_EQ(steps[0].op, ScriptStep::Op::Wait);
    EXPECT_EQ(steps[0].args[0], 120);
    // line counts source lines from 1, comment lines included, so the wait on the second line has
    // 2.
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[5].op, ScriptStep::Op::Drag);
    EXPECT_EQ(steps[5].args[3], 40);
    EXPECT_EQ(steps[5].args[4], 8); // the step a drag takes unless told
    EXPECT_EQ(steps[12].args[4], 32);
    // Shift+F2 splits into the key, VK_F1 + 1, and its modifier list.
    EXPECT_EQ(steps[6].vk, VK_F1 + 1);
    EXPECT_EQ(steps[6].modifiers, std::vector<int>{VK_SHIFT});
    EXPECT_EQ(steps[7].vk, VK_RETURN);
    // text keeps the rest of the line, inner space included.
    EXPECT_EQ(steps[8].text, "日本 語");
    EXPECT_EQ(steps[9].args[0], IDRETRY);
    EXPECT_EQ(steps[10].text, "out/a.png");
    EXPECT_EQ(steps[11].op, ScriptStep::Op::Quit);
    EXPECT_EQ(steps[13].op, ScriptStep::Op::Hold);
    EXPECT_EQ(steps[13].vk, VK_SHIFT);
    EXPECT_EQ(steps[14].op, ScriptStep::Op::Release);
    // Modifier names are read without regard to case, so ctrl gives VK_CONTROL.
    EXPECT_EQ(steps[14].vk, VK_CONTROL);
}

TEST(Script, ErrorsNameTheirLine) {
    struct Case {
        const char* text;
        int line;
    };
    // Each case fails on the line given, and blank lines count, so the drag one number short on
    // the third line reports 3. The cases cover an unknown command, missing, negative, non-numeric
    // or surplus arguments, unknown key names and answers, a zero or negative drag step, and
    // coordinates of 2000000000 and -40000.
    const Case cases[] = {
        {"jump 3", 1},
        {"wait", 1},
        {"wait -5", 1},
        {"click 1", 1},
        {"click 1 x", 1},
        {"wait 1\nkey Hyper", 2},
        {"key Shift+", 1},
        {"answer Maybe", 1},
        {"shot", 1},
        {"quit now", 1},
        {"text", 1},
        {"\n\ndrag 1 2 3", 3},
        {"hold Hyper", 1},
        {"hold", 1},
        {"release Shift Ctrl", 1},
        {"wait 1\nrelease Meta", 2},
        {"drag 1 2 3 4 0", 1},
        {"drag 1 2 3 4 -8", 1},
        {"drag 1 2 3 4 5 6", 1},
        {"drag 1 2 3 4 x", 1},
        {"drag 0 0 2000000000 0 1", 1},
        {"click -40000 5", 1},
    };
    for (const auto& c : cases) {
        std::vector<ScriptStep> steps;
        platform::ScriptError error;
        EXPECT_FALSE(platform::parseScript(c.text, steps, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_FALSE(error.message.empty());
    }
}

TEST(Script, LoadsAScriptFile) {
    auto dir = qorv::test::makeScratchDir("script-file");
    qorv::test::writeFileBytes(dir / "a.txt", "wait 5\nquit\n");
    std::vector<ScriptStep> steps;
    platform::ScriptError error;
    EXPECT_TRUE(platform::loadScript(dir / "a.txt", steps, error));
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_FALSE(platform::loadScript(dir / "missing.txt", steps, error));
    EXPECT_EQ(error.line, 0);
}

TEST(Script, KeyNames) {
    struct Case {
        const char* name;
        int vk;
        std::vector<int> modifiers;
    };
    // Names match without regard to case, letters and digits map to their character codes,
    // modifiers come back in the order written, and F13 and Super are rejected.
    const Case cases[] = {{"Escape", VK_ESCAPE, {}},
                          {"f12", VK_F12, {}},
                          {"a", 'A', {}},
                          {"7", '7', {}},
                          {"Ctrl+Alt+Delete", VK_DELETE, {VK_CONTROL, VK_MENU}},
                          {"PageDown", VK_NEXT, {}}};
    for (const auto& c : cases) {
        int vk = 0;
        std::vector<int> mods;
        ASSERT_TRUE(platform::parseKeyName(c.name, vk, mods)) << c.name;
        EXPECT_EQ(vk, c.vk);
        EXPECT_EQ(mods, c.modifiers);
    }
    int vk;
    std::vector<int> mods;
    EXPECT_FALSE(platform::parseKeyName("F13", vk, mods));
    EXPECT_FALSE(platform::parseKeyName("Super+A", vk, mods));
}

// A push button of the test's own: grey, and a click tells the parent.
LRESULT testButtonProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        RECT r;
        GetClientRect(w, &r);
        // The grey 192,192,192 is the 0xC0C0C0 the capture check looks for.
        HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
        FillRect(dc, &r, grey);
        DeleteObject(grey);
        EndPaint(w, &ps);
        return 0;
    }
    // Only the button up counts as a click. It sends WM_COMMAND with the control id and BN_CLICKED
    // to the parent, so the parent's handler runs before this returns.
    case WM_LBUTTONUP:
        SendMessageA(GetParent(w), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), BN_CLICKED),
                     reinterpret_cast<LPARAM>(w));
        return 0;
    default:
        return DefWindowProcA(w, m, wp, lp);
    }
}

constexpr int kScriptDialog = 9201;
constexpr int kButton = 300;
// Reads back from the composed desktop as 0x00A040.
constexpr COLORREF kClientColour = RGB(0, 160, 64);

// Counts WM_COMMAND from kButton, and paints the client area in kClientColour through its own
// handle.
class ButtonDialog : public WindowObject {
  public:
    int clicks = 0;
    LONG onCommand(WindowMessage& m) override {
        if (LOWORD(m.wParam) == kButton) ++clicks;
        return 1;
    }
    LONG onPaint(WindowMessage&) override {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(own, &ps);
        RECT r;
        GetClientRect(own, &r);
        HBRUSH brush = CreateSolidBrush(kClientColour);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        EndPaint(own, &ps);
        return 1;
    }
};

class ScriptRunTest : public WindowTest {};

TEST_F(ScriptRunTest, ScriptClicksTheDialogsButtonAndCapturesFrameCaptionAndClient) {
    registerPlainClass("TestButton", testButtonProc);
    registerPlainClass("TestMain");
    DialogTemplate t;
    t.id = kScriptDialog;
    t.style |= WS_VISIBLE;
    t.caption = "Script dialog";
    t.x = 40;
    t.y = 30;
    t.width = 240;
    t.height = 120;
    // One visible TestButton control, with id kButton and caption OK.
    t.items = {{"TestButton", kButton, "OK", WS_VISIBLE, 0, 80, 80, 80, 24}};
    registerDialogTemplate(t);

    HWND main = CreateWindowExA(0, "TestMain", "Main window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 500,
                                400, nullptr, nullptr, nullptr, nullptr);
    ButtonDialog dialog;
    // Built from the template just registered under kScriptDialog; own must be set once the dialog
    // exists.
    createDialog(dialog, main, kScriptDialog);
    ASSERT_NE(dialog.own, nullptr);
    RECT d;
    GetWindowRect(dialog.own, &d);
    RECT b;
    GetWindowRect(GetDlgItem(dialog.own, kButton), &b);

    auto out = qorv::test::testOutputDir();
    // The click lands 10 pixels inside the button's top-left corner, in screen coordinates, at
    // +50. The shot and the quit both come at +100, the sum of the waits, which endTime confirms.
    std::string script = "wait 50\n"
                         "click " +
                         std::to_string(b.left + 10) + " " + std::to_string(b.top + 10) +
                         "\n"
                         "wait 50\n"
                         "shot scripted_dialog.png\n"
                         "quit\n";
    std::vector<ScriptStep> steps;
    platform::ScriptError error;
    ASSERT_TRUE(platform::parseScript(script, steps, error)) << error.message;
    platform::ScriptRunner runner;
    std::uint64_t start = headless().now();
    runner.schedule(steps, headless(), out);
    EXPECT_EQ(runner.endTime(), start + 100);

    MSG msg;
    // The loop ends when the script's quit posts WM_QUIT; the click and the capture happen inside
    // it.
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(dialog.clicks, 1);
    // Two events are recorded, and the first names the shot.
    ASSERT_EQ(runner.events().size(), 2u);
    EXPECT_NE(runner.events()[0].find(" shot "), std::string::npos) << runner.events()[0];

    auto png = qorv::test::readFileBytes(out / "scripted_dialog.png");
    ASSERT_GT(png.size(), 8u);
    // The PNG signature holds the letters PNG at bytes 1 to 3.
    EXPECT_EQ(png.substr(1, 3), "PNG");

    // What the picture shows: the dialog's border, its navy caption, its painted client area and
    // the button, over the main window and the desktop.
    const platform::Surface& desk = platform::composeDesktop();
    auto at = [&](int x, int y) { return desk.colourAt(x, y); };
    // The offsets assume a one-pixel border, a frame 4 pixels thick and a caption 19 pixels high,
    // so the client starts at d.left + 4, d.top + 23.
    EXPECT_EQ(at(d.left, d.top + 40), 0x000000u);                 // the one-pixel border
    EXPECT_EQ(at(d.left + 1, d.top + 40), 0xFFFFFFu);             // the frame's light edge
    EXPECT_EQ(at(d.left + 20, d.top + 4 + 2), 0x000080u);         // the active caption
    EXPECT_EQ(at(d.left + 4 + 5, d.top + 4 + 19 + 5), 0x00A040u); // the client area
    EXPECT_EQ(at(b.left + 2, b.top + 2), 0xC0C0C0u);              // the button
    EXPECT_EQ(at(5, 5), platform::kDesktopColour);                // the desktop
    RECT m;
    GetWindowRect(main, &m);
    // The dialog is active, so the main window's caption shows the inactive grey.
    EXPECT_EQ(at(m.left + 20, m.top + 6), 0x808080u); // the main window's caption is inactive

    const auto path = out / "scripted_dialog.log";
    platform::LogFile log;
    std::string why;
    ASSERT_TRUE(log.open(path, why)) << why;
    // The log the runner writes must mention the quit.
    EXPECT_TRUE(runner.writeLog(log, headless(), why)) << why;
    EXPECT_NE(qorv::test::readFileBytes(path).find("quit"), std::string::npos);
}

// What a window saw of the mouse, with the keys the program read as each message came.
struct MouseSeen {
    UINT message;
    WPARAM wParam;
    int x, y;
    // Only the high bit, 0x8000, of GetKeyState counts as held.
    bool shift, alt;
};
std::vector<MouseSeen> gMouseSeen;

LRESULT mouseRecorderProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // The range covers the move and the left, right and middle button messages, double clicks
    // included.
    if (m >= WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK)
        gMouseSeen.push_back({m, wp, GET_X_LPARAM(lp), GET_Y_LPARAM(lp),
                              (GetKeyState(VK_SHIFT) & 0x8000) != 0, (GetKeyState(VK_MENU) & 0x8000) != 0});
    return DefWindowProcA(w, m, wp, lp);
}

class ScriptInputTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        gMouseSeen.clear();
        registerPlainClass("MouseRecorder", mouseRecorderProc);
        window = CreateWindowExA(0, "MouseRecorder", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                 nullptr, nullptr, nullptr);
        // origin is the client's top-left on screen, and run adds it to the script's points.
        ClientToScreen(window, &origin);
    }
    // Runs a script whose points are in the recorder's client area, then a quit, to its end.
    void run(const std::string& script) {
        std::vector<ScriptStep> steps;
        platform::ScriptError error;
        // The appended quit ends the GetMessageA loop below.
        ASSERT_TRUE(platform::parseScript(script + "\nquit", steps, error))
            << error.line << ": " << error.message;
        // Every step but wait gets its first four arguments shifted, x for even indices and y for
        // odd ones. A drag's fifth argument, the step, stays as written.
        for (auto& s : steps)
            if (s.op != ScriptStep::Op::Wait)
                for (int i = 0; i < 4; ++i)
                    s.args[i] += i % 2 == 0 ? origin.x : origin.y;
        platform::ScriptRunner runner;
        runner.schedule(steps, headless(), ".");
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0))
            DispatchMessageA(&msg);
    }
    std::vector<MouseSeen> seen(UINT message) const {
        std::vector<MouseSeen> out;
        for (const auto& s : gMouseSeen)
            if (s.message == message) out.push_back(s);
        return out;
    }
    HWND window = nullptr;
    POINT origin{0, 0};
};

TEST_F(ScriptInputTest, HeldShiftReachesKeyStateAndClicksUntilReleased) {
    run("hold Shift\nwait 10\nclick 20 30\nwait 10\nrelease Shift\nwait 10\nclick 40 50\nwait 10");
    auto downs = seen(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 2u);
    // While Shift is held, the down carries MK_SHIFT with MK_LBUTTON, and the up carries MK_SHIFT
    // alone because the left button is up by then. After release, neither has the shift bit.
    EXPECT_EQ(downs[0].wParam, MK_LBUTTON | MK_SHIFT);
    EXPECT_TRUE(downs[0].shift);
    EXPECT_EQ(downs[0].x, 20);
    EXPECT_EQ(downs[1].wParam, MK_LBUTTON);
    EXPECT_FALSE(downs[1].shift);
    auto ups = seen(WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[0].wParam, MK_SHIFT);
    EXPECT_EQ(ups[1].wParam, 0u);
    EXPECT_FALSE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
}

TEST_F(ScriptInputTest, HeldCtrlAndAltAcrossADragAreLetGoWhenTheScriptEnds) {
    run("hold Ctrl\nhold Alt\nwait 10\ndrag 10 10 100 10\nwait 10");
    ASSERT_FALSE(gMouseSeen.empty());
    for (const auto& s : gMouseSeen) {
        EXPECT_TRUE(s.alt) << s.message << " at " << s.x;
        // Ctrl shows as MK_CONTROL in wParam, while Alt has no MK_ flag and is read through
        // GetKeyState.
        EXPECT_TRUE(s.wParam & MK_CONTROL) << s.message << " at " << s.x;
        EXPECT_FALSE(s.shift);
    }
    EXPECT_EQ(seen(WM_LBUTTONUP).size(), 1u);
    // No release in the script: both are up once it has run.
    EXPECT_FALSE(GetKeyState(VK_MENU) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);
}

// press keeps the button down over the wait (a control shows itself pressed), lift lets it up.
TEST_F(ScriptInputTest, PressHoldsTheLeftButtonDownUntilLift) {
    run("press 20 30\nwait 10\nmove 25 30\nwait 10\nlift 25 30\nwait 10");
    ASSERT_EQ(seen(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(seen(WM_LBUTTONDOWN)[0].x, 20);
    const auto moves = seen(WM_MOUSEMOVE);
    ASSERT_GE(moves.size(), 2u);
    // The check is on the second move, the one taken while the button is held.
    EXPECT_EQ(moves[1].wParam, MK_LBUTTON) << "still down while it moves";
    const auto ups = seen(WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    // The button comes up where lift says, at 25, not where it went down.
    EXPECT_EQ(ups[0].x, 25);
}

TEST_F(ScriptInputTest, ADragMovesThePointerInItsSteps) {
    struct Case {
        const char* line;
        std::vector<POINT> moves; // after the button goes down
    };
    // The cases fit a move count of the longer side over the step, rounded down but at least one,
    // with evenly spaced points. 10 to 138 by 32 is 4 moves of 32, and 10 to 30 by 8 is 20 / 8 = 2
    // moves of 10. 100,100 to 97,94 by 2 is 6 / 2 = 3 moves, x falling by 1 and y by 2, and a
    // zero-length drag still makes one move.
    const Case cases[] = {
        {"drag 10 20 138 20 32", {{42, 20}, {74, 20}, {106, 20}, {138, 20}}},
        {"drag 10 20 30 20", {{20, 20}, {30, 20}}}, // 8 by default: 20 pixels in two moves
        {"drag 100 100 97 94 2", {{99, 98}, {98, 96}, {97, 94}}},
        {"drag 5 5 5 5 1", {{5, 5}}},
    };
    for (const auto& c : cases) {
        gMouseSeen.clear();
        run(std::string(c.line) + "\nwait 10");
        // The move to the first point, the button down there, the moves, the button up at the end.
        ASSERT_EQ(gMouseSeen.size(), c.moves.size() + 3) << c.line;
        // Index 0 is the move to the start, so the button down is index 1 and the moves begin at
        // 2.
        EXPECT_EQ(gMouseSeen[1].message, WM_LBUTTONDOWN) << c.line;
        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            const auto& s = gMouseSeen[i + 2];
            EXPECT_EQ(s.message, WM_MOUSEMOVE) << c.line;
            EXPECT_EQ(s.wParam, MK_LBUTTON) << c.line;
            EXPECT_EQ(s.x, c.moves[i].x) << c.line << " move " << i;
            EXPECT_EQ(s.y, c.moves[i].y) << c.line << " move " << i;
        }
        EXPECT_EQ(gMouseSeen.back().message, WM_LBUTTONUP) << c.line;
    }
}

TEST_F(ScriptRunTest, AnswersGoToTheNextMessageBoxAtTheirTime) {
    std::vector<ScriptStep> steps;
    platform::ScriptError error;
    // The answer falls due at 10 and goes to the next box shown after that.
    ASSERT_TRUE(platform::parseScript("wait 10\nanswer No\nwait 10\nquit", steps, error));
    platform::ScriptRunner runner;
    runner.schedule(steps, headless(), ".");
    static int answers[2];
    // This box comes at 15, after the answer's time, and gets No. The timer kills itself, so only
    // one box is shown.
    SetTimer(nullptr, 0, 15, [](HWND, UINT, UINT_PTR id, DWORD) {
        answers[0] = MessageBoxA(nullptr, "q", "c", MB_YESNO);
        KillTimer(nullptr, id);
    });
    // Shown at the start, before the answer is due, so the answer does not reach it.
    answers[1] = MessageBoxA(nullptr, "before", "c", MB_YESNO); // before the answer's time: the default
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0))
        DispatchMessageA(&msg);
    EXPECT_EQ(answers[1], IDYES);
    EXPECT_EQ(answers[0], IDNO);
}

} // namespace
