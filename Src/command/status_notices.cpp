#include "command/status_notices.h"

#include "Class/window_handles.h"
#include "command/strategic_hq_window.h"
#include "platform/win/message_queue.h"

// The strategic list and headquarters windows are not written yet: there is nobody to tell.
void notifyStrListAll() {}

// The strategic list window is not written yet: there is nobody to tell.
void notifyStrListCountry(WORD) {}

void notifyStrHq() {
    if (HWND hq = getWindowHandle(kStrHqSlot)) PostMessageA(hq, kMsgStrHqRedraw, 0, 0);
}

// The strategic list window is not written yet: there is nobody to tell.
void selectStrListFleet(WORD, WORD, WORD) {}

// The strategic list window is not written yet: there is nobody to tell.
void notifyStrListBase(WORD, WORD) {}

// The strategic list window is not written yet: there is nobody to tell.
void notifyStrListFleet(WORD, WORD, WORD) {}
