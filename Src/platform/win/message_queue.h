// The one message queue of the program, its loop functions and the timers.
//
// GetMessageA takes posted messages first (a WM_QUIT from PostQuitMessage once they are gone),
// then input, then a WM_PAINT for a window with something to paint, then one WM_TIMER per due
// timer. When nothing is there it waits for the backend: real time with SDL, a jump of the
// virtual clock to the next input or timer in the headless world.
#pragma once

#include <cstdint>

#include "platform/win/messages.h"

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window's procedure at once (re-entrantly); 0 for a window that does not exist.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// 0 for WM_QUIT, 1 for any other message.
BOOL GetMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// True when input or posted messages wait in the queue.
BOOL WaitMessage();

// Timers: WM_TIMER when due, or a call of the TimerProc. A null window gets a fresh id. Intervals
// below 10 ms count as 10 ms.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);

// Milliseconds since some start, on the backend's clock (virtual in the headless world).
DWORD platformTickCount();

namespace platform {
// Takes one message the way PeekMessage does, without letting time pass when there is none.
bool takeMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, bool remove);
// Dispatches everything that is ready now (no waiting); false when WM_QUIT was met (it stays
// pending). Tests use it to let the windows settle.
bool pumpReadyMessages();
// Runs the program for ms milliseconds of the backend's clock, dispatching everything that
// becomes ready (in the headless world the clock jumps from one due input or timer to the next).
// False when WM_QUIT was met (it stays pending).
bool runFor(std::uint64_t ms);
// While set, SetTimer fails (returns 0) as it does when the system has no timer left, so that
// tests can see how the program copes.
void setTimersFailForTest(bool fail);
} // namespace platform
