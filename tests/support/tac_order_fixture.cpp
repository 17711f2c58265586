/*
 * Gives the tactical order tests a main window of their own in the headless backend, whose
 * procedure hands left presses to the order entry and paints from the back buffer. Windows that
 * come up over it are answered from a queue by a callback polled every 10 ms of virtual time.
 * SetUp allocates the window registry and work buffers before the window and back bitmap exist,
 * and TearDown frees them in reverse order. The notices and questions shown are read back from the
 * backend's debug log, from a position that each read moves forward.
 */
#include "support/tac_order_fixture.h"

#include <gtest/gtest.h>

#include "Class/window_handles.h"
#include "battleui/tactical_order_entry.h"
#include "data/base_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/objects.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/notices.h"
#include "shell/palette.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "shell/work_buffers.h"
#include "strategy/view_sel_map.h"
#include "support/menu_clicks.h"
#include "tactics/tactical_selection.h"

namespace qorv::test {

namespace {
// The main window hands a left press to the order entry as the tactical mode does while the
// order input is open.
LRESULT tacOrderWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) {
        // Returning 0 here keeps the press from DefWindowProcA.
        forwardTacClick(window, wParam, lParam);
        return 0;
    }
    if (message == WM_PAINT) {
        // What needs painting is copied from the back buffer, as the game's main window does.
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, gBackBitmap);
        // The whole 1024 × 768 buffer is copied whatever the paint rectangle; the old object goes
        // back into the memory DC before it is deleted.
        BitBlt(dc, 0, 0, 1024, 768, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
} // namespace

void TacOrderTest::SetUp() {
    BattleSetupTest::SetUp();
    // A fatal failure of the base fixture stops here, with main_ still null.
    if (HasFatalFailure()) return;
    ASSERT_EQ(allocWindowRegistry(), 1);
    ASSERT_EQ(allocWorkBuffers(), 1);
    WNDCLASSA wc{};
    wc.lpfnWndProc = tacOrderWindow;
    wc.lpszClassName = "TacOrderTestMain";
    RegisterClassA(&wc);
    main_ = CreateWindowExA(0, "TacOrderTestMain", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(main_, nullptr);
    // Handle slot 0 is where the game code finds its main window.
    setWindowHandle(0, main_);
    const WORD client[2] = {1024, 768};
    setMainClientSize(client);
    // A grey ramp: the palette's white is white and its black black.
    for (int i = 0; i < 256; ++i)
        gGameColors[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    createBackBitmap(main_);
    getMemDC(0);
    // The back buffer starts as palette index 0, black on the grey ramp.
    fillBox(0, 0, 1024, 768, PALETTEINDEX(0));
    releaseMemDC(0);
    const BYTE viewCells[2] = {48, 32};
    setViewMapSize(viewCells);
    clearViewSelMap();
    baseBattle(0);
    initTacSelection();
    keepDrawnMenus();
    // Remembered so that takeShown reports only what is shown after SetUp.
    logFrom_ = platform::headless::backend().debugLog().size();
}

void TacOrderTest::TearDown() {
    exitTacSelection();
    setViewMode(0);
    resetMenuDrawProc();
    // A callback still pending returns without acting once watching_ is false, and clearScheduled
    // drops it as well.
    watching_ = false;
    platform::headless::backend().clearScheduled();
    setWindowHandle(0, nullptr);
    if (main_ != nullptr) DestroyWindow(main_);
    DeleteObject(gBackBitmap);
    gBackBitmap = nullptr;
    freeWorkBuffers();
    freeWindowRegistry();
    BattleSetupTest::TearDown();
}

void TacOrderTest::answer(std::initializer_list<TacAnswer> answers) {
    answers_.insert(answers_.end(), answers.begin(), answers.end());
    // Only the first call starts the polling; later calls only lengthen the queue, so one chain of
    // callbacks runs at a time.
    if (!watching_) {
        watching_ = true;
        watch();
    }
}

// Every 10 ms of virtual time: a window over the main window gets the next answer.
void TacOrderTest::watch() {
    auto& headless = platform::headless::backend();
    headless.scheduleAt(headless.now() + 10, [this] {
        if (!watching_) return;
        HWND up = GetActiveWindow();
        // Only an active window other than the main one takes an answer; with none up, the queue
        // is left as it is and the callback only reschedules.
        if (up != nullptr && up != main_) {
            const TacAnswer a = answers_.empty() ? TacAnswer::Dismiss : answers_.front();
            if (!answers_.empty()) answers_.pop_front();
            switch (a) {
            case TacAnswer::Ok:
                PostMessageA(up, WM_COMMAND, kNoticeOkId, 0);
                break;
            case TacAnswer::Yes:
                PostMessageA(up, WM_COMMAND, kYesId, 0);
                break;
            case TacAnswer::No:
                PostMessageA(up, WM_COMMAND, kNoId, 0);
                break;
            case TacAnswer::Row0:
            case TacAnswer::Row1:
            case TacAnswer::Row2:
                // The menu row is the answer's distance from Row0 in the enum's order, e.g. Row2
                // gives item 2.
                clickMenuItem(up, static_cast<int>(a) - static_cast<int>(TacAnswer::Row0));
                break;
            case TacAnswer::Dismiss:
                // A notice takes its OK; a menu or a question is closed.
                PostMessageA(up, WM_COMMAND, kNoticeOkId, 0);
                PostMessageA(up, WM_CLOSE, 0, 0);
                break;
            }
        }
        // Each run schedules the next, so the polling lasts until TearDown clears it.
        watch();
    });
}

std::vector<std::string> TacOrderTest::takeShown() {
    const auto& log = platform::headless::backend().debugLog();
    std::vector<std::string> shown;
    for (std::size_t i = logFrom_; i < log.size(); ++i)
        if (log[i].rfind("notice: ", 0) == 0 || log[i].rfind("question: ", 0) == 0)
            shown.push_back(cp932ToUtf8(log[i]));
    // Moving the mark to the end makes the next call return only newer lines.
    logFrom_ = log.size();
    return shown;
}

void TacOrderTest::showAt(int mx, int my, WORD country, WORD index) {
    // A building (country 10) sets the top bit; a troop sets bit 30, the country from bit 12 up,
    // and in both cases the index plus one is in the low bits, e.g. country 2, index 4 gives
    // 0x40002005.
    const DWORD code = country == 10
                           ? 0x80000000u | static_cast<DWORD>(index + 1)
                           : 0x40000000u | static_cast<DWORD>(country) << 12 | static_cast<DWORD>(index + 1);
    setViewSelCell(static_cast<WORD>(mx), static_cast<WORD>(my), code);
}

} // namespace qorv::test
