/*
 * Waits on the tick clock while pumping messages, and counts WM_TIMER ticks of timer 4 on the
 * window in slot 1. The counter advances only while startTickTimer's timer runs and
 * timerWindowProc receives it. A reset at the Values stage sets it back to 0.
 */
#include "shell/wait_ticks.h"

#include <cstdlib>

#include "Class/window_handles.h"
#include "platform/win/message_queue.h"
#include "shell/state_resets.h"

namespace {

constexpr UINT_PTR kTickTimer = 4;
DWORD gTickCounter = 0;
const StateReset kStateReset(ResetStage::Values, [] { gTickCounter = 0; });

} // namespace

void waitTicks(int n) {
    if (n <= 0) return;
    // For n = 3 the span is 3000 / 60 = 50 ms; the product is formed in long before the division.
    const long span = static_cast<long>(n) * 1000 / 60;
    const DWORD start = platformTickCount();
    MSG msg;
    // The unsigned difference is read as a signed 32-bit value and its magnitude compared, so a
    // wrapped tick count still yields the elapsed milliseconds.
    while (std::labs(static_cast<long>(static_cast<std::int32_t>(platformTickCount() - start))) < span) {
        // With no message waiting, the loop goes straight back to the clock check.
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) continue;
        if (msg.message == WM_QUIT) {
            // Dispatching it would lose it, and the game could never end.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

LRESULT timerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
    case WM_DESTROY:
        return 0;
    case WM_TIMER:
        if (wParam == kTickTimer) ++gTickCounter;
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void startTickTimer(UINT intervalMs) {
    SetTimer(getWindowHandle(1), kTickTimer, intervalMs, nullptr);
}
void stopTickTimer() {
    KillTimer(getWindowHandle(1), kTickTimer);
}
DWORD getTickCounter() {
    return gTickCounter;
}
void setTickCounter(DWORD value) {
    gTickCounter = value;
}
