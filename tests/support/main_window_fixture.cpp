/*
 * Every 20 ms of virtual time, posts an OK command and a left click to any active window that is
 * not the main window.
 */
#include "support/main_window_fixture.h"

#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/notices.h"

namespace qorv::test {

void MainWindowFixture::acknowledgeNotices() {
    headless().scheduleAt(headless().now() + 20, [this] {
        HWND active = GetActiveWindow();
        if (active != nullptr && active != main_) {
            PostMessageA(active, WM_COMMAND, kNoticeOkId, 0);
            PostMessageA(active, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        }
        // Re-arms itself without condition, so the chain runs until the test clears the backend's
        // scheduled work.
        acknowledgeNotices();
    });
}

} // namespace qorv::test
