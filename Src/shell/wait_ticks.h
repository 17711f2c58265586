// Waiting while the windows stay alive, and the timer window with its tick counter.
#pragma once

#include "platform/win/messages.h"

// Keeps taking and dispatching messages for n sixtieths of a second (n × 1000 / 60 ms); 0
// returns at once. A WM_QUIT met meanwhile is put back for the main loop and ends the wait.
void waitTicks(int n);

// The procedure of the timer window ("QorvTimerWindowClass", window slot 1): timer 4 counts ticks.
LRESULT timerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Starts and stops timer 4 of the timer window, and reads or sets its tick counter.
void startTickTimer(UINT intervalMs);
void stopTickTimer();
DWORD getTickCounter();
void setTickCounter(DWORD value);
