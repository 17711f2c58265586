#include "battleui/tactical_info_window.h"

#include "Class/window_handles.h"
#include "platform/win/message_queue.h"
#include "shell/state_resets.h"

namespace {

TacInfoProgress gProgress{};
const StateReset kStateReset(ResetStage::Values, [] { gProgress = {}; });

void postToInfoWindow() {
    if (HWND info = getWindowHandle(7)) PostMessageA(info, kMsgTacInfoProgress, 0, 0);
}

} // namespace

// The information window is not written yet: it never opens, so the battle's notices go nowhere.
void openTacInfo() {}

void setTacInfoProgress(WORD n) {
    gProgress = {n, n, 0};
    postToInfoWindow();
}

void stepTacInfoProgress() {
    if (gProgress.left > 0) --gProgress.left;
    postToInfoWindow();
}

void setTacInfoProgressRed() {
    gProgress.red = 1;
    postToInfoWindow();
}

TacInfoProgress getTacInfoProgress() {
    return gProgress;
}
