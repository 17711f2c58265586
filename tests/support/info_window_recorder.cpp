/*
 * Puts a popup window of its own class in window slot 3 and records the information-window notices
 * it receives into one process-wide list. open registers the class, makes the window, puts it in
 * the slot and clears the list; the static accessors read that shared list whichever recorder
 * filled it, and close empties the slot again.
 */
#include "support/info_window_recorder.h"

#include "Class/window_handles.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "strategy/status_windows.h"

namespace qorv::test {

namespace {

std::vector<InfoWindowRecorder::Notice>& kept() {
    static std::vector<InfoWindowRecorder::Notice> notices;
    return notices;
}

// Only the seven pane notices are kept, with their parameters, and answered with 0; every other
// message goes to the default procedure and is not recorded.
LRESULT recordNotices(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kMsgInfoDatePane:
    case kMsgInfoPositionPane:
    case kMsgInfoCursorLines:
    case kMsgInfoModePane:
    case kMsgInfoStatusPane:
    case kMsgInfoRoutePane:
    case kMsgInfoDistancePane:
        kept().push_back({message, wParam, lParam});
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

constexpr const char* kClassName = "QorvTestInfoRecorder";

} // namespace

void InfoWindowRecorder::open() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = recordNotices;
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc); // already there after an earlier open in the same window system
    window_ =
        CreateWindowExA(0, kClassName, "", WS_POPUP, 0, 0, 336, 112, nullptr, nullptr, nullptr, nullptr);
    setWindowHandle(3, window_);
    // The list is cleared on each open, so notices from an earlier test do not carry over.
    forget();
}

void InfoWindowRecorder::close() {
    if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
    window_ = nullptr;
    // The slot is emptied even when the window was already gone or never made.
    setWindowHandle(3, nullptr);
}

const std::vector<InfoWindowRecorder::Notice>& InfoWindowRecorder::notices() {
    return kept();
}

void InfoWindowRecorder::forget() {
    kept().clear();
}

int InfoWindowRecorder::count(UINT message) {
    int n = 0;
    for (const Notice& notice : kept())
        n += notice.message == message ? 1 : 0;
    return n;
}

} // namespace qorv::test
