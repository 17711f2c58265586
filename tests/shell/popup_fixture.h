// A main window of 1024 × 768 client pixels at the screen's origin, with the window registry, for
// the popup tests; and helpers to act on the dialog that is up while a modal loop runs.
#pragma once

#include <functional>

#include "Class/window_handles.h"
#include "platform/win_fixture.h"
#include "shell/startup.h"
#include "shell/window_registry.h"

namespace qorv::test {

class PopupTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_EQ(allocWindowRegistry(), 1);
        ASSERT_EQ(registerGlobalClasses(nullptr), 1);
        registerPlainClass("PopupTestMain");
        main_ = CreateWindowExA(0, "PopupTestMain", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                                nullptr, nullptr, nullptr);
        ASSERT_NE(main_, nullptr);
        setWindowHandle(0, main_);
    }
    void TearDown() override {
        setWindowHandle(0, nullptr);
        freeWindowRegistry();
        WindowTest::TearDown();
    }

    // Runs the action on the active window after ms of virtual time (inside a modal loop).
    void later(std::uint64_t ms, std::function<void(HWND)> action) {
        headless().scheduleAt(headless().now() + ms, [action] { action(GetActiveWindow()); });
    }
    // A click at a point of the window's client area, at the current virtual time.
    static void clickClient(HWND window, int x, int y, int button = 0) {
        POINT p{x, y};
        ClientToScreen(window, &p);
        using K = platform::InputEvent::Kind;
        const std::uint64_t t = headless().now();
        headless().injectAt(t, {K::MouseDown, p.x, p.y, button, 0, {}});
        headless().injectAt(t + 1, {K::MouseUp, p.x, p.y, button, 0, {}});
    }
    static void clickItem(HWND dialog, int id) {
        RECT r{};
        HWND item = GetDlgItem(dialog, id);
        GetWindowRect(item, &r);
        POINT c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ScreenToClient(dialog, &c);
        clickClient(dialog, c.x, c.y);
    }

    HWND main_ = nullptr;
};

} // namespace qorv::test
