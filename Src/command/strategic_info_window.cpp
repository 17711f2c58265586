#include "command/strategic_info_window.h"

#include "Class/window_handles.h"
#include "platform/win/message_queue.h"

void notifyStrInfoLines() {
    if (HWND info = getWindowHandle(3)) SendMessageA(info, kMsgStrInfoLines, 0, 0);
}
