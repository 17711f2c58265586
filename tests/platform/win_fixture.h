// A clean desktop for each window test: no windows, classes, messages or timers, and a headless
// backend with nothing scheduled.
#pragma once

#include <gtest/gtest.h>

#include "platform/backend/headless/headless_backend.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "platform/win/window_system.h"
#include "support/test_env.h"

namespace qorv::test {

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        freshHeadless();
        platform::headless::backend().reset();
        platform::resetWindowSystem();
    }
    void TearDown() override {
        platform::resetWindowSystem();
        platform::headless::backend().reset();
    }

    static platform::headless::HeadlessBackend& headless() { return platform::headless::backend(); }

    // Registers a class whose procedure is DefWindowProcA unless given.
    static void registerPlainClass(const char* name, WNDPROC proc = DefWindowProcA, UINT style = 0,
                                   int extra = 0) {
        WNDCLASSA wc{};
        wc.style = style;
        wc.lpfnWndProc = proc;
        wc.cbWndExtra = extra;
        wc.lpszClassName = name;
        ASSERT_NE(RegisterClassA(&wc), 0);
    }

    // Input at the current virtual time, then everything that is ready is dispatched.
    static void inject(const platform::InputEvent& e) {
        headless().injectAt(headless().now(), e);
        platform::pumpReadyMessages();
    }
    static void click(int x, int y, int button = 0) {
        using K = platform::InputEvent::Kind;
        inject({K::MouseDown, x, y, button, 0, {}});
        inject({K::MouseUp, x, y, button, 0, {}});
    }
};

} // namespace qorv::test
