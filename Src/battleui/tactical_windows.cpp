#include "battleui/tactical_windows.h"

#include "Class/window_handles.h"
#include "platform/win/message_queue.h"

namespace {

TacInfoProgress gProgress{};

void postToInfoWindow(UINT message) {
    if (HWND info = getWindowHandle(7)) PostMessageA(info, message, 0, 0);
}

} // namespace

// The tactical side windows are not written yet: none opens, so the battle's notices to them
// go nowhere.
void openTacHq() {}

void openTacInfo() {}

void openTacResult() {}

void openTacList() {}

// The list window is not written yet.
void notifyTacListAll() {}

void setTacInfoProgress(WORD n) {
    gProgress = {n, n, 0};
    postToInfoWindow(kMsgTacInfoProgress);
}

void stepTacInfoProgress() {
    if (gProgress.left > 0) --gProgress.left;
    postToInfoWindow(kMsgTacInfoProgress);
}

void setTacInfoProgressRed() {
    gProgress.red = 1;
    postToInfoWindow(kMsgTacInfoProgress);
}

TacInfoProgress getTacInfoProgress() {
    return gProgress;
}
