// The services a backend gives the platform layer. Only the backends know SDL or the headless world;
// everything else reaches them through currentBackend().
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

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

// What the media layer asks of the backend, as one record so that the headless world can log it.
struct MediaEvent {
    enum class Kind : std::uint8_t { Wave, WaveStop, Music, MusicStop, Mci, Help };
    Kind kind = Kind::Wave;
    // Wave: the name the program gave; Music: the file played (UTF-8, empty for a silent track);
    // Mci: the device type; Help: the page opened.
    std::string name;
    int track = 0;              // Music: the CD track
    std::uint32_t fromMs = 0;   // Music: where in the file playing starts
    std::uint32_t lengthMs = 0; // Wave, Music: how long it plays
    UINT command = 0;           // Mci: the command, its flags, its device and its result
    DWORD flags = 0;
    UINT device = 0;
    DWORD result = 0;
};

inline MediaEvent mediaEvent(MediaEvent::Kind kind) {
    MediaEvent e;
    e.kind = kind;
    return e;
}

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
    // A backend with a screen wants the composed desktop whenever the program waits: the parts
    // that changed since the last frame (never empty), composed on the desktop picture, whose other
    // pixels are those of the frames before.
    virtual bool wantsFrames() const { return false; }
    virtual void present(const Surface& /*desktop*/, std::span<const RECT> /*changed*/) {}
    // True (once) when the backend lost its picture (a resize, a full-screen toggle, an expose)
    // and wants the whole desktop in the next frame.
    virtual bool takeFullFrameRequest() { return false; }
    // The mouse cursor's image changed.
    virtual void showCursor(HCURSOR /*cursor*/) {}

    // Sound, music and help. A wave is a checked RIFF WAVE image; a new one cuts the old. Music
    // plays event.name from event.fromMs; an empty name is silence. Backends without a sound
    // device do nothing; the headless one logs every call against its clock.
    virtual void playWave(const MediaEvent& /*event*/, std::span<const std::uint8_t> /*wav*/) {}
    virtual void stopWave() {}
    virtual void playMusic(const MediaEvent& /*event*/) {}
    virtual void stopMusic() {}
    virtual void recordMci(const MediaEvent& /*event*/) {}
    // True when the page was handed to something that shows it.
    virtual bool openHelp(const MediaEvent& /*event*/) { return false; }
    // A line of the program's trace output (cp932); only the headless world keeps it.
    virtual void debugOutput(std::string_view /*text*/) {}
};

// The active backend; the headless one unless the program installed another.
Backend& currentBackend();
void installBackend(Backend* backend);

// What must be done however the process ends, the forced exit included (the headless run's log,
// the single-instance files): every backend's exitProcess runs it first, once. Empty for none. It is
// given the exit code the process is ending with and gives the one to end with: a run whose log
// could not be written does not end as a success.
void setProcessExitHook(std::function<int(int code)> hook);
// The hook's exit code for this one (this one when there is no hook, or it already ran).
int runProcessExitHook(int code);

} // namespace platform
