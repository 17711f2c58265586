/*
 * Runs the message queue over the shared window system. PostMessageA appends to the posted queue,
 * backend input is routed into an input queue, and paint and timer messages are made on demand
 * from windows' update regions and due timers. takeMessage is the single path used by GetMessageA,
 * PeekMessageA and pumpReadyMessages; it polls the backend first and then looks in the order
 * posted, quit, input, paint, timer. When nothing is ready, callers present the desktop if the
 * backend wants frames and wait until the next timer is due. DispatchMessageA hands each message
 * to a timer callback, to dialog key routing or to the window procedure, and DefWindowProcA gives
 * windows their default behaviour.
 */
#include "platform/win/message_queue.h"

#include <algorithm>
#include <cstring>

#include "platform/backend/backend.h"
#include "platform/sys/cp932.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/menus.h"
#include "platform/win/paint.h"
#include "platform/win/single_instance.h"
#include "platform/win/termination.h"
#include "platform/win/window.h"
#include "platform/win/window_system.h"

using platform::windowSystem;

namespace {

// Intervals below this are raised to it, so SetTimer with an elapse of 0 repeats every 10.
inline constexpr UINT kTimerMinimum = 10;
// An all-ones handle that, used as a filter, matches only messages that have no window.
HWND const kThreadOnly = reinterpret_cast<HWND>(~std::uintptr_t{0});

bool windowMatches(HWND filter, HWND window) {
    if (filter == nullptr) return true;
    if (filter == kThreadOnly) return window == nullptr;
    // A window filter also takes messages for any window that IsChild reports under it.
    return window == filter || IsChild(filter, window);
}

bool rangeMatches(UINT lo, UINT hi, UINT message) {
    if (lo == 0 && hi == 0) return true;
    return message >= lo && message <= hi;
}

bool takeFrom(std::deque<MSG>& queue, MSG* msg, HWND filter, UINT lo, UINT hi, bool remove) {
    for (auto it = queue.begin(); it != queue.end();) {
        HWND target = it->hwnd;
        // Messages addressed to the focus are resolved when they are taken, so whichever window
        // has the keyboard focus at that moment receives them.
        if (target == platform::kToFocus) {
            target = platform::keyboardTarget();
            if (target == nullptr) { // nobody takes keys now: the key is lost, as it would be
                it = queue.erase(it);
                continue;
            }
        }
        if (!windowMatches(filter, target) || !rangeMatches(lo, hi, it->message)) {
            ++it;
            continue;
        }
        *msg = *it;
        msg->hwnd = target;
        if (remove) queue.erase(it);
        return true;
    }
    return false;
}

// Parents before their children: handles grow with creation, and a parent exists before its child.
bool takePaint(MSG* msg, HWND filter) {
    auto& ws = windowSystem();
    for (auto& [id, w] : ws.windows) {
        // Nothing is removed here: a visible window keeps producing WM_PAINT for as long as its
        // update region is non-empty.
        if (w->update.empty()) continue;
        if (!platform::reallyVisible(*w) || !windowMatches(filter, w->handle)) continue;
        *msg = MSG{w->handle, WM_PAINT, 0, 0, static_cast<DWORD>(platform::now()), ws.cursorPos};
        return true;
    }
    return false;
}

bool takeTimer(MSG* msg, HWND filter, bool remove) {
    auto& ws = windowSystem();
    std::uint64_t t = platform::now();
    for (auto& timer : ws.timers) {
        if (timer.due > t || !windowMatches(filter, timer.window)) continue;
        *msg = MSG{timer.window,          WM_TIMER,    timer.id, reinterpret_cast<LPARAM>(timer.proc),
                   static_cast<DWORD>(t), ws.cursorPos};
        // One message however late it is: a timer never piles up.
        if (remove) timer.due = t + timer.interval;
        return true;
    }
    return false;
}

} // namespace

namespace platform {

bool takeMessage(MSG* msg, HWND filter, UINT lo, UINT hi, bool remove) {
    auto& ws = windowSystem();
    // Input that is due joins its own queue now; it still comes after posted messages. (An action
    // the backend runs here may post messages or the quit.)
    InputEvent event;
    while (currentBackend().pollInput(event))
        routeInput(event);
    // Other-instance requests and termination requests are handled on every take, before any queue
    // is examined.
    checkSingleInstanceRequests();
    actOnTerminationRequest();
    if (takeFrom(ws.posted, msg, filter, lo, hi, remove)) return true;
    // Quit comes after posted messages but before input, paint and timers; peeking leaves it
    // pending.
    if (ws.quitPending) {
        *msg = MSG{nullptr,     WM_QUIT, static_cast<WPARAM>(ws.quitCode), 0, static_cast<DWORD>(now()),
                   ws.cursorPos};
        if (remove) ws.quitPending = false;
        return true;
    }
    if (takeFrom(ws.input, msg, filter, lo, hi, remove)) return true;
    // Paint and timer messages are made only when the range admits them, so a key-only range never
    // sees them.
    if (rangeMatches(lo, hi, WM_PAINT) && takePaint(msg, filter)) return true;
    if (rangeMatches(lo, hi, WM_TIMER) && takeTimer(msg, filter, remove)) return true;
    return false;
}

bool pumpReadyMessages() {
    MSG msg;
    while (takeMessage(&msg, nullptr, 0, 0, true)) {
        if (msg.message == WM_QUIT) {
            // Quit is posted again, so the caller's own loop still sees it after this pump stops.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

bool runFor(std::uint64_t ms) {
    const std::uint64_t end = now() + ms;
    while (true) {
        if (!pumpReadyMessages()) return false;
        if (now() >= end) return true;
        // Waits for input, but no later than the earlier of the next timer and the deadline.
        currentBackend().waitForInput(std::min(nextTimerDue(), end));
    }
}

} // namespace platform

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& ws = windowSystem();
    // Posting to an unknown window fails; a message posted with a null window reaches no window
    // procedure.
    if (window != nullptr && ws.find(window) == nullptr) return FALSE;
    ws.posted.push_back(
        MSG{window, message, wParam, lParam, static_cast<DWORD>(platform::now()), ws.cursorPos});
    return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Sends bypass the queues: the window procedure runs at once, ahead of any posted message.
    return platform::callWindowProc(window, message, wParam, lParam);
}

BOOL GetMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
    // Returns -1 for a null msg or an unknown window, as distinct from FALSE for WM_QUIT.
    if (msg == nullptr) return -1;
    if (window != nullptr && window != kThreadOnly && windowSystem().find(window) == nullptr) return -1;
    // Blocks until a message is taken; between tries it presents frames when the backend wants
    // them and waits for the next timer.
    while (!platform::takeMessage(msg, window, filterMin, filterMax, true)) {
        auto& backend = platform::currentBackend();
        if (backend.wantsFrames()) platform::presentDesktop();
        backend.waitForInput(platform::nextTimerDue());
    }
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (msg == nullptr) return FALSE;
    // Only PM_REMOVE takes the message off its queue; without it, the next look returns the same
    // message again.
    if (platform::takeMessage(msg, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0)) return TRUE;
    auto& backend = platform::currentBackend();
    if (backend.wantsFrames()) platform::presentDesktop();
    backend.idlePoll();
    return FALSE;
}

BOOL WaitMessage() {
    auto& ws = windowSystem();
    // Returns at once when a queued message or a quit is already waiting; pending paints and due
    // timers do not count here.
    if (!ws.posted.empty() || !ws.input.empty() || ws.quitPending) return TRUE;
    auto& backend = platform::currentBackend();
    if (backend.wantsFrames()) platform::presentDesktop();
    backend.waitForInput(platform::nextTimerDue());
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    // Printable characters arrive as text input; only the control keys make characters here.
    WPARAM ch = 0;
    switch (static_cast<int>(msg->wParam)) {
    case VK_RETURN:
        ch = 0x0D;
        break;
    case VK_ESCAPE:
        ch = 0x1B;
        break;
    case VK_BACK:
        ch = 0x08;
        break;
    case VK_TAB:
        ch = 0x09;
        break;
    default:
        return FALSE;
    }
    // The character is posted, so it follows earlier posted messages but precedes queued input;
    // VK_RETURN in WM_KEYDOWN gives WM_CHAR 0x0D.
    PostMessageA(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, ch, msg->lParam);
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (msg == nullptr) return 0;
    // A timer with a callback calls that callback with the current tick count instead of calling
    // the window procedure.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, platformTickCount());
        return 0;
    }
    if (msg->hwnd == nullptr) return 0;
    // Dialog key handling may take the message first, and then the window procedure never sees it.
    if (platform::routeDialogKey(*msg)) return 0;
    return platform::callWindowProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) {
    auto& ws = windowSystem();
    ws.quitPending = true;
    ws.quitCode = exitCode;
}

namespace {
// While set, every SetTimer call fails and returns 0.
bool gTimersFail = false;
} // namespace

void platform::setTimersFailForTest(bool fail) {
    gTimersFail = fail;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (gTimersFail) return 0;
    auto& ws = windowSystem();
    if (window != nullptr && ws.find(window) == nullptr) return 0;
    // Timers without a window get a fresh id from the counter, and the id the caller passed is
    // ignored.
    if (window == nullptr) id = ws.nextTimerId++;
    UINT interval = std::max(elapse, kTimerMinimum);
    std::uint64_t due = platform::now() + interval;
    // Setting an existing (window, id) timer again restarts it with the new interval and callback
    // instead of adding a second timer.
    for (auto& t : ws.timers) {
        if (t.window == window && t.id == id) {
            t.interval = interval;
            t.due = due;
            t.proc = proc;
            // Returns the id, or 1 when the id is 0, so a success never reads as 0.
            return id == 0 ? 1 : id;
        }
    }
    ws.timers.push_back(platform::TimerRecord{window, id, interval, due, proc});
    return id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    auto& timers = windowSystem().timers;
    // Only the first timer with the same window and id is removed.
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const platform::TimerRecord& t) { return t.window == window && t.id == id; });
    if (it == timers.end()) return FALSE;
    timers.erase(it);
    return TRUE;
}

DWORD platformTickCount() {
    return static_cast<DWORD>(platform::now());
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& ws = windowSystem();
    platform::WindowRecord* w = ws.find(window);
    if (w == nullptr) return 0;
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // The name is copied only when it is a real string, not an integer resource value.
        if (cs != nullptr && cs->lpszName != nullptr && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessageA(window, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(window, SW_MINIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(window, SW_RESTORE);
            break;
        default:
            break;
        }
        return 0;
    case WM_SYSKEYDOWN: {
        // VK_F1 + 3 with Alt on a top-level window posts SC_CLOSE, which this procedure turns into
        // WM_CLOSE and then DestroyWindow.
        if (wParam == static_cast<WPARAM>(VK_F1 + 3) && !w->isChild()) {
            PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        }
        // Alt with a letter opens the menu bar item of that mnemonic.
        int vk = static_cast<int>(wParam);
        // Digits count as mnemonics too, and the menu bar searched belongs to the top-level window
        // even when a child received the key.
        if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
            platform::trackMenuBarKey(platform::topLevelOf(window), vk);
        return 0;
    }
    case WM_NCLBUTTONDOWN:
        if (wParam == HTMENU)
            platform::trackMenuBarAt(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        return TRUE;
    case WM_GETTEXT: {
        if (wParam == 0 || lParam == 0) return 0;
        auto* out = reinterpret_cast<char*>(lParam);
        // cp932CutLength picks the byte count from a limit of wParam - 1, which leaves room for
        // the terminator written after the bytes; a size of 1 yields an empty string.
        std::size_t n = cp932CutLength(w->text, static_cast<std::size_t>(wParam) - 1);
        std::memcpy(out, w->text.data(), n);
        out[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT:
        w->font = reinterpret_cast<HGDIOBJ>(wParam);
        // A non-zero low word of lParam asks for a redraw with the new font.
        if (LOWORD(static_cast<std::uintptr_t>(lParam))) InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(w->font);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return platform::eraseBackground(window, reinterpret_cast<HDC>(wParam)) ? 1 : 0;
    case WM_ACTIVATE:
        // Activation gives the window focus unless it is minimized or focus already lies in it or
        // one of its children.
        if (LOWORD(wParam) != WA_INACTIVE && !w->iconic && !(ws.focus == window || IsChild(window, ws.focus)))
            SetFocus(window);
        return 0;
    case WM_QUERYOPEN:
        return TRUE;
    case WM_MOUSEACTIVATE:
        return 1; // MA_ACTIVATE
    default:
        return 0;
    }
}
