#include "platform/win/termination.h"

#include <atomic>
#include <csignal>

#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "platform/win/window_system.h"

namespace platform {

namespace {

// Set from the signal handler: a lock-free atomic is all it may touch.
std::atomic<bool> gRequested{false};
std::atomic<unsigned> gRequestCount{0};
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<unsigned>::is_always_lock_free);

void onTerminationSignal(int) {
    gRequested.store(true, std::memory_order_relaxed);
    gRequestCount.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

void installTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool terminationRequested() {
    return gRequested.load(std::memory_order_relaxed);
}

unsigned terminationRequestCount() {
    return gRequestCount.load(std::memory_order_relaxed);
}

bool programEnding() {
    return terminationRequested() || windowSystem().quitPending;
}

void actOnTerminationRequest() {
    if (!gRequested.exchange(false, std::memory_order_relaxed)) return;
    // Destroying the main window takes its dialogs with it (their loops end) and runs the
    // program's own WM_DESTROY, which writes the settings and posts the quit.
    if (HWND main = mainWindow()) DestroyWindow(main);
    if (!windowSystem().quitPending) PostQuitMessage(0);
}

} // namespace platform
