/*
 * Gives the notice tests a bare main window through NoticeWindow. open resets the window system,
 * registers a plain popup class, makes a 1024 x 768 window at the origin as handle 0 and creates
 * two fonts. It also loads the palette, window backgrounds and flags when the data files are
 * present. close undoes each step. NoticeTest wraps one NoticeWindow around the tiny campaign and
 * forwards its static helpers to NoticeWindow. The later, clickClient and pressItem helpers
 * schedule or inject input on the headless backend's virtual clock, so they act while a dialog's
 * modal loop runs.
 */
#include "support/notice_fixture.h"

#include <gtest/gtest.h>

#include "Class/window_handles.h"
#include "platform/sys/cp932.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "platform/win/window_system.h"
#include "shell/bitmap_files.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/window_registry.h"
#include "strategy/map_marks.h"
#include "support/test_env.h"

namespace qorv::test {

void NoticeTest::SetUp() {
    TinyCampaignTest::SetUp();
    window_.open();
    main_ = window_.main();
    // Copied once after open, so NoticeTest::pictures reports what this window loaded.
    pictures_ = window_.pictures();
}

void NoticeTest::TearDown() {
    window_.close();
    TinyCampaignTest::TearDown();
}

platform::headless::HeadlessBackend& NoticeTest::headless() {
    return NoticeWindow::headless();
}

void NoticeTest::later(std::uint64_t ms, std::function<void(HWND)> action) {
    NoticeWindow::later(ms, std::move(action));
}

void NoticeTest::clickClient(HWND window, int x, int y, int button) {
    NoticeWindow::clickClient(window, x, y, button);
}

void NoticeTest::pressItem(HWND dialog, int id) {
    NoticeWindow::pressItem(dialog, id);
}

SIZE NoticeTest::clientSize(HWND window) {
    return NoticeWindow::clientSize(window);
}

bool NoticeTest::picture(const std::string& name) {
    return NoticeWindow::picture(name);
}

std::vector<std::string> NoticeTest::shownNotices() {
    std::vector<std::string> out;
    // Keeps every log line that starts with "notice" or "question", converted whole from cp932.
    for (const std::string& line : headless().debugLog())
        if (line.rfind("notice", 0) == 0 || line.rfind("question", 0) == 0) out.push_back(cp932ToUtf8(line));
    return out;
}

void NoticeWindow::open() {
    // Starts from an empty window system, so the class registration and handle 0 below do not meet
    // an earlier test's windows.
    platform::resetWindowSystem();
    ASSERT_EQ(allocWindowRegistry(), 1);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "NoticeTestMain";
    ASSERT_NE(RegisterClassA(&wc), 0);
    main_ = CreateWindowExA(0, "NoticeTestMain", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr,
                            nullptr, nullptr);
    ASSERT_NE(main_, nullptr);
    // Handle 0 is the main window the code under test looks up.
    setWindowHandle(0, main_);
    gFont16 = createFixedFont(16);
    gFont12 = createFixedFont(12);
    readInstallPaths();
    const std::filesystem::path game = std::filesystem::path(QORV_DATA_DIR) / "game";
    // Both files must be present; otherwise pictures_ stays false and no pictures are loaded.
    if (std::filesystem::exists(game / "PAL.KTQ") && std::filesystem::exists(game / "WINBACK.KTQ")) {
        ASSERT_EQ(loadGamePalette(), 1);
        // The flags are loaded only when the backgrounds loaded, and pictures_ is true only when
        // both succeeded.
        pictures_ = loadWindowBackgrounds() != 0 && loadFlagBitmaps() != 0;
    }
}

void NoticeWindow::close() {
    // Frees the pictures only when open loaded them.
    if (pictures_) {
        freeFlagBitmaps();
        freeWindowBackgrounds();
    }
    DeleteObject(gFont16);
    DeleteObject(gFont12);
    // Nulled so that no later code draws with fonts that were deleted.
    gFont16 = gFont12 = nullptr;
    setWindowHandle(0, nullptr);
    // Destroys the window only if it still exists, then pumps so its destruction messages are
    // handled before the registry is freed.
    if (IsWindow(main_)) DestroyWindow(main_);
    platform::pumpReadyMessages();
    freeWindowRegistry();
    platform::resetWindowSystem();
}

platform::headless::HeadlessBackend& NoticeWindow::headless() {
    return platform::headless::backend();
}

void NoticeWindow::later(std::uint64_t ms, std::function<void(HWND)> action) {
    // The action is copied into the task, and the active window is read when the task fires, not
    // when it is scheduled.
    headless().scheduleAt(headless().now() + ms, [action] { action(GetActiveWindow()); });
}

void NoticeWindow::clickClient(HWND window, int x, int y, int button) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    using K = platform::InputEvent::Kind;
    const std::uint64_t t = headless().now();
    headless().injectAt(t, {K::MouseMove, p.x, p.y, 0, 0, {}});
    // Move and press at the same virtual time, release 1 ms later, all with the given button.
    headless().injectAt(t, {K::MouseDown, p.x, p.y, button, 0, {}});
    headless().injectAt(t + 1, {K::MouseUp, p.x, p.y, button, 0, {}});
}

void NoticeWindow::pressItem(HWND dialog, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    POINT c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // clickClient takes client coordinates, so the item's screen rectangle centre is converted
    // into the dialog's client space first.
    ScreenToClient(dialog, &c);
    clickClient(dialog, c.x, c.y);
}

SIZE NoticeWindow::clientSize(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

bool NoticeWindow::picture(const std::string& name) {
    return platform::captureDesktopPng(testOutputDir() / (name + ".png"));
}

} // namespace qorv::test
