// The services a backend gives the platform layer. Only the backends know SDL or the headless world;
// everything else reaches them through currentBackend().
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/types.h"

namespace platform {

class Surface;

struct MessageBoxRequest {
    HWND owner;
    std::string text;    // cp932
    std::string caption; // cp932
    UINT type;
};

// Input as the backend sees it, in desktop pixels; the window system turns it into messages.
struct InputEvent {
    enum class Kind : std::uint8_t { MouseMove, MouseDown, MouseUp, KeyDown, KeyUp, Text, Quit };
    Kind kind = Kind::MouseMove;
    int x = 0;
    int y = 0;
    int button = 0;   // 0 left, 1 right, 2 middle
    int vk = 0;       // a virtual-key code for key events
    std::string text; // UTF-8, for Text
};

class Backend {
  public:
    virtual ~Backend() = default;
    // Runs a modal message box and returns the IDxxx of the button pressed. A backend that draws
    // returns -1 to have the window system show the box as a real dialog.
    virtual int showMessageBox(const MessageBoxRequest& request) = 0;
    // Ends the process (the game's fatal exit); never returns.
    [[noreturn]] virtual void exitProcess(int code) = 0;

    // Milliseconds on this backend's clock (virtual in the headless world).
    virtual std::uint64_t ticks() = 0;
    // The next input event that is due now, if any.
    virtual bool pollInput(InputEvent& out) = 0;
    // Blocks until input may be due or the clock reaches `until` (UINT64_MAX: no deadline).
    virtual void waitForInput(std::uint64_t until) = 0;
    // A poll of the queue found nothing: let a little time pass so that busy waits move on.
    virtual void idlePoll() = 0;
    // The desktop's size in pixels.
    virtual int desktopWidth() const { return 1280; }
    virtual int desktopHeight() const { return 1024; }
    // A backend with a screen wants the composed desktop whenever the program waits.
    virtual bool wantsFrames() const { return false; }
    virtual void present(const Surface& /*desktop*/) {}
};

// The active backend; the headless one unless the program installed another.
Backend& currentBackend();
void installBackend(Backend* backend);

} // namespace platform
