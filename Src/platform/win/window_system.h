// The window system's own records: classes, windows, the queue, timers and input state. The
// Windows-named functions in window.cpp, message_queue.cpp, paint.cpp and dialog.cpp work on them.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/rect_list.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace platform {

class Surface;

struct WindowClassRecord {
    std::string name; // cp932
    UINT style = 0;
    WNDPROC proc = nullptr;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    std::uintptr_t menuId = 0;
};

struct DialogState {
    DLGPROC proc = nullptr;
    LONG_PTR msgResult = 0;
    LONG_PTR user = 0;
    bool ended = false;
    INT_PTR result = 0;
    HWND defaultFocus = nullptr;
    int templateId = 0; // the template it was made from
    bool modal = false; // run by DialogBoxParam, whose loop gives it its keys
};

// The range, page and position of a scroll bar, of a SCROLLBAR control or of a window's own bars.
struct ScrollBarState {
    int min = 0;
    int max = 100;
    int page = 0;
    int pos = 0;
    int trackPos = 0;
    bool tracking = false;
    bool disabled = false;
};

// The most rectangles a window's update area keeps apart.
inline constexpr std::size_t kUpdateRectangles = 16;

struct WindowRecord {
    HWND handle = nullptr;
    std::shared_ptr<const WindowClassRecord> windowClass;
    WNDPROC proc = nullptr;
    std::string text; // cp932
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr; // children only
    HWND owner = nullptr;  // top-level windows only
    RECT rect{};           // children: in the parent's client coordinates; others: desktop coordinates
    UINT_PTR id = 0;
    HMENU menu = nullptr;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;
    std::vector<std::pair<std::string, HANDLE>> props;
    std::vector<HWND> children; // top of the z-order first
    bool destroying = false;
    bool iconic = false;
    HGDIOBJ font = nullptr;
    // What still needs painting, in client coordinates; empty when valid. A few rectangles, so that
    // small changes far apart are painted (and shown) as themselves.
    RectList update{kUpdateRectangles};
    bool eraseBackground = false;
    bool painting = false;
    std::unique_ptr<DialogState> dialog;
    // Top-level windows keep their picture here (created when drawing first needs it).
    std::shared_ptr<Surface> surface;
    // What a control of the layer keeps (its items, text, state), released with the window.
    std::shared_ptr<void> control;
    // The window's own scroll bars (WS_HSCROLL, WS_VSCROLL): horizontal first.
    ScrollBarState scrollBars[2];

    bool isChild() const { return (style & WS_CHILD) != 0; }
};

// What a point on the desktop falls on.
struct HitResult {
    HWND window = nullptr; // the deepest enabled, visible window under the point
    HWND topLevel = nullptr;
    int area = HTNOWHERE;
};

struct TimerRecord {
    HWND window;
    UINT_PTR id;
    UINT interval;
    std::uint64_t due;
    TIMERPROC proc;
};

// The non-client parts a window's style asks for, in pixels.
struct FrameMetrics {
    int frameX = 0;
    int frameY = 0;
    int caption = 0;
    int menu = 0;
    int vscroll = 0;
    int hscroll = 0;
};

struct InputEvent;

class WindowSystem {
  public:
    // Records.
    WindowRecord* find(HWND window);
    std::shared_ptr<WindowRecord> hold(HWND window);
    std::shared_ptr<const WindowClassRecord> findClass(std::string_view name) const;
    HWND newHandle();

    std::map<std::uintptr_t, std::shared_ptr<WindowRecord>> windows; // by handle value
    std::vector<std::shared_ptr<const WindowClassRecord>> classes;
    std::vector<HWND> topLevels; // top of the z-order first

    // Queue and timers.
    std::deque<MSG> posted;
    std::deque<MSG> input;
    bool quitPending = false;
    int quitCode = 0;
    std::vector<TimerRecord> timers;
    UINT_PTR nextTimerId = 0x7F00;

    // Focus and input.
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    std::array<BYTE, 256> keys{}; // bit 0x80 down, bit 0x01 toggled
    POINT cursorPos{};
    HCURSOR cursor = nullptr;

    // Double clicks: the last button press.
    HWND lastClickWindow = nullptr;
    UINT lastClickMessage = 0;
    std::uint64_t lastClickTime = 0;
    POINT lastClickPos{};

    // A caption drag or a close box pressed, handled by the layer itself.
    HWND movingWindow = nullptr;
    POINT moveGrab{};
    HWND closeBoxWindow = nullptr;
    // A sizing frame being dragged: the window, the hit area and where it started.
    HWND sizingWindow = nullptr;
    int sizingArea = 0;
    POINT sizingGrab{};
    RECT sizingStart{};
    // A non-client part that follows the mouse until its button comes up (a window's scroll bar
    // being dragged): it sees every mouse event first and answers true to keep it.
    std::function<bool(const InputEvent&)> mouseGrab;
};

WindowSystem& windowSystem();

// Forgets every window, class, message, timer and input state without sending anything: tests
// start from a clean desktop.
void resetWindowSystem();

// Desktop geometry.
int desktopWidth();
int desktopHeight();

FrameMetrics frameMetrics(const WindowRecord& w);
// The client area relative to the window's own top-left corner.
RECT clientArea(const WindowRecord& w);
// The window's outer rectangle in desktop coordinates.
RECT screenRect(const WindowRecord& w);
// The origin of the window's client area in desktop coordinates.
POINT clientOrigin(const WindowRecord& w);
// A window and all its ancestors are visible.
bool reallyVisible(const WindowRecord& w);
// The top-level window that holds this one (itself for a top-level window).
HWND topLevelOf(HWND window);
// Where the close box sits in a window with a caption and a system menu, window-relative.
RECT closeBoxRect(const WindowRecord& w);
HitResult hitTest(POINT desktopPoint);

// Adds a rectangle (client coordinates, null for all) to a window's update region.
void invalidate(WindowRecord& w, const RECT* rect, bool erase);

// The first window made that owns no other: the program's main window, to which a request from
// the outside world to close goes.
HWND mainWindow();

// Where keys go: the focus, else the active window; null when that window's top level is disabled.
HWND keyboardTarget();
// Queued keys are addressed to this stand-in and go to keyboardTarget() when they are taken.
inline HWND const kToFocus = reinterpret_cast<HWND>(std::uintptr_t{1});

// The time on the backend's clock, in milliseconds.
std::uint64_t now();

// Turns a backend input event into queued messages (hit-testing, capture, key state).
struct InputEvent;
void routeInput(const InputEvent& event);

// The next due time of any timer, or UINT64_MAX.
std::uint64_t nextTimerDue();

// Calls a window procedure (or a dialog's) with the record kept alive through the call.
LRESULT callWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform
